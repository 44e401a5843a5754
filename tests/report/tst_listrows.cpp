// Long lists painted row by row look as Qt lays out the whole report: the same rows in the same
// order, the same number of pages, the same first page; rows the painter does not know stay with Qt.
#include "core/clock.h"
#include "masterdata/spielerliste.h"
#include "report/printtest.h"

#include <QImage>
#include <QSet>

using namespace kb;
using LongLists = ReportDocument::LongLists;

namespace {

const QString kPage = QStringLiteral(
    "<html><head><title>Probe</title><meta name=\"kopfzeile\" content=\"Verein\"><style>"
    "table { %1 } td { padding-left: 2px; padding-right: 2px; border-bottom: 1px solid #c8c8c8; %2 }"
    "th { text-align: left; border-bottom: 1px solid #444444; }"
    "td.zahl { text-align: right; white-space: nowrap; } td.kopf { font-weight: bold; background-color: "
    "#dfe6ef; }"
    "span.klein { font-size: 7pt; color: #555555; }"
    "</style></head><body><h1>Liste</h1><table width=\"100%\" cellspacing=\"0\" cellpadding=\"3\">"
    "<thead><tr><th>Name</th><th>Text</th><th>Nr.</th></tr></thead><tbody>"
    "{{#frxDBTemp}}%3{{/frxDBTemp}}</tbody></table><p>{{frxDBTemp_Anzahl}} Zeilen</p></body></html>");

// Names with umlauts and markup characters, texts empty, short, long enough to wrap, with a line
// break, with a word longer than the column's other words (not the widest text); a heading flag
// on every tenth row.
ReportDataset dataset(int rows) {
    ReportDataset ds;
    ds.name = QStringLiteral("frxDBTemp");
    ds.columns = {"Name", "Text", "Zahl", "Kopf"};
    ds.types = {"VARCHAR(30)", "MEMO", "SMALLINT", "LOGICAL"};
    const QStringList names = {"Müller", "Özdemir & Söhne", "<Gäste>", "Schmidt-Großkreutz", "Lee"};
    const QStringList texts = {"",
                               "kurz",
                               "Trikot 12",
                               "ein längerer Text, der in der Spalte auf mehrere Zeilen umbrechen muss, "
                               "weil er so lang ist",
                               "erste Zeile\nzweite Zeile",
                               "Vereinsmeisterschaftsendspielteilnahmeurkunde"};
    for (int r = 0; r < rows; ++r) {
        // Numbered, so that no line of a row is the same on every page, like a page's heading.
        const QString text = texts[(r * 7) % texts.size()];
        ds.rows << QVariantList{QVariant(names[r % names.size()] + QString::number(r)),
                                QVariant(text.isEmpty() ? text : text + u' ' + QString::number(r)),
                                QVariant(r * 37), QVariant(r % 10 == 0)};
    }
    return ds;
}

struct Rendering {
    bool rowByRow = false;
    int pages = 0;
    QStringList rows; // the text without page headers, footers and list headings
    QImage firstPage;
};

Rendering render(const PreparedReport &report, LongLists mode, const QString &dir) {
    ReportDocument doc(report, mode);
    Rendering out;
    out.rowByRow = doc.paintsRowsItself();
    out.pages = doc.pageCount();
    const QString pdf = dir + (mode == LongLists::RowByRow ? "/zeilen.pdf" : "/ganz.pdf");
    if (!doc.writePdf(pdf).ok())
        return out;
    // Lines on every page are the page header and the list heading.
    const QStringList pages = kbtest::pdfText(pdf, true).split(u'\f');
    QHash<QString, int> onPages;
    for (const QString &page : pages) {
        QSet<QString> lines;
        for (const QString &line : page.split(u'\n'))
            lines.insert(line.simplified());
        for (const QString &line : std::as_const(lines))
            ++onPages[line];
    }
    for (const QString &page : pages)
        for (const QString &line : page.split(u'\n')) {
            const QString t = line.simplified();
            if (!t.isEmpty() && !t.startsWith("gedruckt am") && !t.startsWith("Seite ") &&
                (onPages[t] < out.pages || out.pages == 1))
                out.rows << t;
        }
    out.firstPage = doc.pageImage(0, 60);
    return out;
}

// Share of the pixels that differ between two page images.
double difference(const QImage &a, const QImage &b) {
    if (a.size() != b.size())
        return 1;
    qint64 differ = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differ += qGray(a.pixel(x, y)) / 16 != qGray(b.pixel(x, y)) / 16;
    return double(differ) / (a.width() * a.height());
}

void compareRenderings(const PreparedReport &report, bool rowByRow) {
    QTemporaryDir dir;
    const Rendering rows = render(report, LongLists::RowByRow, dir.path());
    const Rendering whole = render(report, LongLists::InDocument, dir.path());
    QCOMPARE(rows.rowByRow, rowByRow);
    QVERIFY(!whole.rowByRow);
    QCOMPARE(rows.rows, whole.rows);
    // Pages may break a row apart: the whole document's page cuts lie a few points off the rows'
    // edges.
    QVERIFY2(std::abs(rows.pages - whole.pages) <= 1,
             qPrintable(QString("%1 / %2").arg(rows.pages).arg(whole.pages)));
    const double diff = difference(rows.firstPage, whole.firstPage);
    QVERIFY2(diff < 0.01, qPrintable(QString("first page differs in %1% of its pixels").arg(diff * 100)));
}

} // namespace

class TestListRows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { Clock::setFixed(QDateTime(QDate(2017, 6, 1), QTime(12, 0))); }
    void cleanup() { Clock::setFixed({}); }

    void rowsLookAsInTheWholeDocument_data() {
        QTest::addColumn<QString>("tableStyle");
        QTest::addColumn<QString>("cellStyle");
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("rowByRow");
        const QString plain = "<tr><td>{{Name}}</td><td>{{Text}}</td><td class=\"zahl\">{{Zahl}}</td></tr>";
        QTest::newRow("plain cells") << ""
                                     << "vertical-align: top;" << plain << true;
        QTest::newRow("bold and plain in a cell, paragraphs, shaded rows")
            << ""
            << "vertical-align: top;"
            << "<tr{{#_gerade?}} bgcolor=\"#f3f5f8\"{{/_gerade?}}><td><b>{{Name}}</b>{{#Text?}}, "
               "{{Text}}{{/Text?}}</td><td>{{#Text?}}<div>{{Text}}</div>{{/Text?}}<div>Nr. &#8211; "
               "{{Zahl}}</div></td><td class=\"zahl\">{{_Nr}}</td></tr>"
            << true;
        QTest::newRow("headings over the whole width, empty rows, small print after a line break")
            << ""
            << "vertical-align: top;"
            << "{{#Kopf?}}<tr><td class=\"kopf\" colspan=\"3\">Gruppe {{Zahl}}</td></tr>"
               "<tr><td colspan=\"3\" bgcolor=\"#eef1f5\"></td></tr>{{/Kopf?}}"
               "<tr><td>{{Name}}<br/><span class=\"klein\">{{Text}}</span></td><td>{{Text}}</td>"
               "<td class=\"zahl\">{{Zahl}}</td></tr>"
            << true;
        QTest::newRow("cells in the middle of the row") << ""
                                                        << "vertical-align: middle;" << plain << true;
        QTest::newRow("words longer than their column, broken as Qt breaks them")
            << ""
            << "vertical-align: top;"
            << "<tr><td>{{Text}}</td><td>{{Name}} {{Text}}</td><td>{{Text}}</td></tr>" << true;
        // Samples are chosen by the width of plain text: the names in large print turn out wider
        // and join the samples.
        QTest::newRow("a row wider than the samples")
            << ""
            << "vertical-align: top;"
            << "<tr><td class=\"zahl\">{{#Kopf?}}<span style=\"font-size: 24pt\">{{/Kopf?}}{{Name}}"
               "{{#Kopf?}}</span>{{/Kopf?}}</td><td>{{Text}}</td><td class=\"zahl\">{{Zahl}}</td></tr>"
            << true;
        // Rows the painter does not know are left to Qt.
        QTest::newRow("a list inside a cell")
            << ""
            << ""
            << "<tr><td><ul><li>{{Name}}</li></ul></td><td>{{Text}}</td><td>{{Zahl}}</td></tr>" << false;
        QTest::newRow("collapsed borders") << "border-collapse: collapse;"
                                           << "" << plain << false;
    }
    void rowsLookAsInTheWholeDocument() {
        QFETCH(QString, tableStyle);
        QFETCH(QString, cellStyle);
        QFETCH(QString, row);
        QFETCH(bool, rowByRow);
        const Result<PreparedReport> report =
            ReportOutput::fill(kPage.arg(tableStyle, cellStyle, row), {}, {dataset(90)});
        QVERIFY2(report.ok(), qPrintable(report.error()));
        compareRenderings(report.value(), rowByRow);
    }

    // The shipped template of the longest list, on real data.
    void playerListWithPrivateData() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        kbtest::installTemplates(pf.folders);
        for (int i = 0; i < 70; ++i)
            kbtest::exec(
                "INSERT INTO Spieler (Passnummer, Name, Vorname, GebDat, Aktiv, Geschlecht, Status, "
                "Strasse, PLZ, Ort, Telefon1, TelMobil, EMail, Bemerkung) VALUES (?, ?, ?, '1990-05-04', "
                "1, ?, 'Amateur', ?, '70173', 'Stuttgart', '0711 1', ?, ?, ?)",
                QVariantList{QVariant(QString::number(1000 + i)), QVariant("Müller" + QString::number(i)),
                             QVariant(QStringLiteral("Jörg")), QVariant(i % 2),
                             QVariant(i % 3 ? "Hauptstraße " + QString::number(i) : QString()),
                             QVariant(QString(i % 2 ? "0170 2" : "")),
                             QVariant(QString(i % 4 ? "j@example.org" : "")),
                             QVariant(QString(i % 5 ? "" : "Trikot & Hose"))});
        const Result<PreparedReport> report =
            Spielerliste::vorbereiten(pf.session.reportContext(), spielerDruckAuswahl(0, 2, 2, true));
        QVERIFY2(report.ok(), qPrintable(report.error()));
        compareRenderings(report.value(), true);
    }
};

QTEST_MAIN(TestListRows)
#include "tst_listrows.moc"
