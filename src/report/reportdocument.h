#pragma once
// A prepared report laid out on pages with header and footer, and its exports.
#include "core/result.h"
#include "report/reportoutput.h"

#include <QImage>
#include <QPageLayout>
#include <memory>

class QPainter;
class QPagedPaintDevice;
class QTextDocument;

namespace kb::listrows {
class Painter;
struct LongList;
} // namespace kb::listrows

namespace kb {

class ReportDocument {
public:
    // Long lists are painted row by row where their rows allow it; InDocument leaves every list
    // to Qt's layout of the whole report (for comparison).
    enum class LongLists { RowByRow, InDocument };
    explicit ReportDocument(PreparedReport report, LongLists longLists = LongLists::RowByRow);
    ~ReportDocument();
    ReportDocument(const ReportDocument &) = delete;
    ReportDocument &operator=(const ReportDocument &) = delete;

    const PreparedReport &report() const { return m_report; }
    bool paintsRowsItself() const { return m_list != nullptr; }

    // A4 in the template's orientation with the program's margins.
    QPageLayout defaultPageLayout() const { return pageLayoutFor(m_report.landscape); }
    static QPageLayout pageLayoutFor(bool landscape);

    // Lays out the pages for a page layout and returns their number.
    int layout(const QPageLayout &pageLayout);
    int pageCount() const;

    // Paints every page on a paged device (printer, PDF writer) whose painting origin is the
    // top left corner of the page layout's paint rectangle.
    void print(QPagedPaintDevice &device, const QPageLayout &pageLayout);

    // Exports; the file is overwritten.
    Status writePdf(const QString &fileName);
    Status writeOdt(const QString &fileName) const;
    Status writeHtml(const QString &fileName) const;
    Status writeText(const QString &fileName) const;
    Status writeCsv(const QString &fileName) const;
    // One PNG per page: "name.png" for one page, else "name-1.png", "name-2.png", ...
    Result<QStringList> writePng(const QString &fileName, int dpi = 150);
    QImage pageImage(int page, int dpi);

    // The document as plain text: tables with aligned columns, no frames, no empty lines or
    // empty columns.
    QString plainText() const;
    // The first dataset as CSV: ";" between fields, quotes only where needed.
    QString csv() const;

private:
    // A band of the document laid out in one long column, and the page boxes it goes to.
    struct Slice {
        double top = 0;
        double bottom = 0;
    };
    using Page = QList<Slice>;

    void readHtml();
    void paginate();
    void paintPage(QPainter &painter, int page, double scale);
    void paintColumn(QPainter &painter, double from, double to, double columnWidth, double inset);
    const QTextDocument &fullDocument() const;

    PreparedReport m_report;
    // The document laid out: the whole report, or for a long list the report with a few sample
    // rows of the list, whose rows m_list then lays out and paints.
    std::unique_ptr<QTextDocument> m_doc;
    std::unique_ptr<listrows::LongList> m_longList;
    std::unique_ptr<listrows::Painter> m_list;
    mutable std::unique_ptr<QTextDocument> m_fullDoc; // for exports that need every row
    QImage m_layoutDevice;
    QSizeF m_paintSize;       // in layout units (1/96 inch)
    double m_bodyHeight = 0;  // of a page, between header and footer
    double m_fit = 1;         // scale that fits the widest part into the page width
    QPageLayout m_pageLayout; // of the current layout
    bool m_laidOut = false;
    QList<Page> m_pages;
};

// Adds author and subject to the information dictionary of a PDF written by Qt, keeping the
// cross-reference table valid. Returns the data unchanged when it has no such dictionary.
QByteArray addPdfInfo(const QByteArray &pdf, const QString &author, const QString &subject);

} // namespace kb
