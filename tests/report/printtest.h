#pragma once
// Shared helpers of the printout tests: fixtures, shipped templates, text of a PDF.
#include "report/reportdocument.h"
#include "report/reportoutput.h"
#include "testutil.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace kbtest {

// The templates as shipped, in the program folder's ReportDir.
inline void installTemplates(const kb::Folders &folders) {
    QDir().mkpath(folders.reportDir);
    const QDir source(QStringLiteral(KB_TEMPLATE_DIR));
    for (const QString &name : source.entryList({QStringLiteral("*.fr3")}, QDir::Files))
        QFile::copy(source.filePath(name), folders.reportDir + name);
}

inline void setClub(const QString &name, const QString &number) {
    exec(QStringLiteral("UPDATE Lizenz SET Verein = ?, VereinNr = ?"), {name, number});
}

// The text of a PDF file as pdftotext reads it (reading order, no layout; with `layout` the rows of
// a table stay on one line each).
inline QString pdfText(const QString &pdf, bool layout = false) {
    QProcess p;
    QStringList args = {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")};
    if (layout)
        args.prepend(QStringLiteral("-layout"));
    p.start(QStringLiteral("pdftotext"), args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext failed: %1>").arg(QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The words of a PDF with their right edge and the width of their page, in points.
struct PdfWord {
    QString text;
    double right = 0;
    double pageWidth = 0;
    double height = 0; // of the word's box: its type size
    int page = 0;      // from 1
};
inline QList<PdfWord> pdfWords(const QString &pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-enc"),
                                          QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    QList<PdfWord> words;
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return words;
    static const QRegularExpression page(QStringLiteral(R"x(<page width="([0-9.]+)")x"));
    static const QRegularExpression word(QStringLiteral(
        R"x(<word xMin="[0-9.]+" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)"[^>]*>([^<]*)</word>)x"));
    double width = 0;
    int pages = 0;
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n')) {
        if (const QRegularExpressionMatch m = page.match(line); m.hasMatch()) {
            width = m.captured(1).toDouble();
            ++pages;
        } else if (const QRegularExpressionMatch w = word.match(line); w.hasMatch()) {
            words.append({w.captured(4), w.captured(2).toDouble(), width,
                          w.captured(3).toDouble() - w.captured(1).toDouble(), pages});
        }
    }
    return words;
}

// Renders a prepared report to a PDF in `dir` and returns its text.
inline QString renderedText(const kb::Result<kb::PreparedReport> &report, const QString &dir,
                            bool layout = false) {
    if (!report)
        return QStringLiteral("<error: %1>").arg(report.error());
    kb::ReportDocument doc(report.value());
    const QString file = dir + QStringLiteral("/out.pdf");
    const kb::Status s = doc.writePdf(file);
    if (!s.ok())
        return QStringLiteral("<error: %1>").arg(s.error());
    return pdfText(file, layout);
}

// Positions of the names in the text, in the given order; fails when one is missing or out of order.
inline bool inOrder(const QString &text, const QStringList &names) {
    qsizetype at = -1;
    for (const QString &n : names) {
        const qsizetype next = text.indexOf(n);
        if (next <= at)
            return false;
        at = next;
    }
    return true;
}

} // namespace kbtest
