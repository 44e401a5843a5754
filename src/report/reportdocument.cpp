#include "reportdocument.h"

#include "core/calendar.h"
#include "core/clock.h"
#include "report/listrows.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <algorithm>
#include <cmath>
#include <limits>

namespace kb {
namespace {

// Pages are laid out in units of 1/96 inch and scaled to each device, so preview, PDF, print and
// images break the pages in the same places.
constexpr double kLayoutDpi = 96.0;
constexpr double kHeaderHeight = 42.0;
constexpr double kFooterHeight = 30.0;
// From this many rows on, a list is laid out and painted row by row rather than by Qt.
constexpr int kLongList = 40;
const QString kFont = QStringLiteral("DejaVu Sans");

void setUpDocument(QTextDocument &doc) {
    doc.setUseDesignMetrics(true);
    doc.setDocumentMargin(0);
    QFont font(kFont);
    font.setPointSizeF(9);
    doc.setDefaultFont(font);
}

// A word longer than this many characters (longer than German compounds; a name without a break,
// pasted or damaged text) gets
// break opportunities, so that it wraps inside its column instead of widening the table until the
// whole page has to be shown smaller.
constexpr int kLongWord = 60;
constexpr int kWordPiece = 10;
// No word of any language is longer: beyond this a word is shown cut off with "…", so that one
// damaged value cannot fill pages (a name of 100,000 letters would take over a hundred).
constexpr int kLongestWord = 300;

bool isHtmlSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// The report's HTML with zero-width spaces every few characters of each over-long word of its text
// (entities kept whole, words beyond the longest cut off), and the cells holding such a word
// allowed to wrap.
QString breakLongWords(const QString &html) {
    QString out;
    qsizetype lastCellTagEnd = -1; // in `out`, just before the '>' of the last <td ...>
    bool cellOpened = false;       // that cell already allows wrapping
    qsizetype i = 0;
    const qsizetype n = html.size();
    out.reserve(n);
    while (i < n) {
        if (html[i] == u'<') {
            qsizetype close = html.indexOf(u'>', i);
            if (close < 0)
                close = n - 1;
            const QStringView tag = QStringView(html).mid(i, close - i + 1);
            // Style sheets and scripts are no text.
            for (const char *raw : {"style", "script"}) {
                const QString name = QLatin1String(raw);
                if (!tag.startsWith(QString(u'<' + name), Qt::CaseInsensitive))
                    continue;
                const qsizetype endAt = html.indexOf(QStringLiteral("</") + name, close, Qt::CaseInsensitive);
                close = endAt < 0 ? n - 1 : html.indexOf(u'>', endAt);
                if (close < 0)
                    close = n - 1;
            }
            const QStringView whole = QStringView(html).mid(i, close - i + 1);
            out += whole;
            if (whole.size() > 3 && whole.startsWith(QLatin1StringView("<td"), Qt::CaseInsensitive) &&
                (isHtmlSpace(whole[3]) || whole[3] == u'>')) {
                lastCellTagEnd = out.size() - 1;
                cellOpened = false;
            } else if (whole.startsWith(QLatin1StringView("</td"), Qt::CaseInsensitive) ||
                       whole.startsWith(QLatin1StringView("</tr"), Qt::CaseInsensitive) ||
                       whole.startsWith(QLatin1StringView("</table"), Qt::CaseInsensitive)) {
                lastCellTagEnd = -1;
            }
            i = close + 1;
            continue;
        }
        // A word: up to the next space or tag; an entity counts as one character.
        if (isHtmlSpace(html[i])) {
            out += html[i++];
            continue;
        }
        qsizetype end = i, chars = 0;
        QList<qsizetype> pieceEnds;
        while (end < n && html[end] != u'<' && !isHtmlSpace(html[end])) {
            qsizetype next = end + 1;
            if (html[end] == u'&') {
                const qsizetype semi = html.indexOf(u';', end);
                if (semi > end && semi - end <= 10)
                    next = semi + 1;
            }
            end = next;
            if (++chars % kWordPiece == 0)
                pieceEnds << end;
        }
        if (chars <= kLongWord) {
            out += QStringView(html).mid(i, end - i);
            i = end;
            continue;
        }
        if (lastCellTagEnd >= 0 && !cellOpened) {
            // Inline style wins over the template's "white-space: nowrap" for the cell.
            const QString attribute = QStringLiteral(" style=\"white-space: normal\"");
            const qsizetype tagStart = out.lastIndexOf(u'<', lastCellTagEnd);
            if (!QStringView(out)
                     .mid(tagStart, lastCellTagEnd - tagStart)
                     .contains(u"style=", Qt::CaseInsensitive)) {
                const qsizetype at = out[lastCellTagEnd - 1] == u'/' ? lastCellTagEnd - 1 : lastCellTagEnd;
                out.insert(at, attribute);
            }
            cellOpened = true;
        }
        qsizetype from = i;
        for (qsizetype k = 0; k < pieceEnds.size() && k < kLongestWord / kWordPiece; ++k) {
            out += QStringView(html).mid(from, pieceEnds[k] - from);
            if (pieceEnds[k] < end)
                out += QChar(0x200B);
            from = pieceEnds[k];
        }
        out += chars > kLongestWord ? QString(QChar(0x2026))
                                    : QStringView(html).mid(from, end - from).toString();
        i = end;
    }
    return out;
}

double mmToLayout(double mm) {
    return mm * kLayoutDpi / 25.4;
}

QString writeError(const QString &fileName, const QString &detail) {
    return QStringLiteral("Die Datei\n%1\nkann nicht geschrieben werden.\n\n%2")
        .arg(QDir::toNativeSeparators(fileName), detail);
}

Status writeBytes(const QString &fileName, const QByteArray &bytes) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return Status::failure(writeError(fileName, file.errorString()));
    return Status::success();
}

QString cellText(const QTextTableCell &cell) {
    QTextCursor c = cell.firstCursorPosition();
    c.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return c.selectedText()
        .replace(QChar::ParagraphSeparator, u' ')
        .replace(QChar::LineSeparator, u' ')
        .simplified();
}

void tableLines(QTextTable *table, QStringList &lines) {
    QList<QStringList> cells;
    for (int r = 0; r < table->rows(); ++r) {
        QStringList row;
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            row << (cell.row() == r && cell.column() == c ? cellText(cell) : QString());
        }
        cells << row;
    }
    QList<int> widths(table->columns(), 0);
    for (const QStringList &row : cells)
        for (int c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], int(row[c].size()));
    for (const QStringList &row : cells) {
        QStringList parts;
        for (int c = 0; c < row.size(); ++c)
            if (widths[c] > 0) // empty columns are left out
                parts << row[c].leftJustified(widths[c]);
        const QString line = parts.join(QStringLiteral("  ")).trimmed();
        if (!line.isEmpty())
            lines << line;
    }
}

void frameLines(QTextFrame *frame, QStringList &lines) {
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame *child = it.currentFrame()) {
            if (auto *table = qobject_cast<QTextTable *>(child))
                tableLines(table, lines);
            else
                frameLines(child, lines);
        } else {
            const QString text = it.currentBlock().text().replace(QChar::LineSeparator, u'\n');
            for (const QString &line : text.split(u'\n'))
                if (!line.trimmed().isEmpty())
                    lines << line.trimmed();
        }
    }
}

QString csvField(const QString &value) {
    if (!value.contains(u';') && !value.contains(u'"') && !value.contains(u'\n') && !value.contains(u'\r'))
        return value;
    return u'"' + QString(value).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QByteArray pdfText(const QString &text) {
    // UTF-16BE with byte order mark, written as a hex string: safe for every character.
    QByteArray bytes("<FEFF");
    for (const QChar c : text)
        bytes += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return bytes + '>';
}

// A place where a page may end: between two parts of the flow, or between two body rows of a
// list, whose heading is then repeated at the top of the next page.
struct Cut {
    double y = 0;
    QTextTable *list = nullptr;
};

// The top of a row's cells: the highest text of the row less the distance of the text from the
// top of its cell, which is the same for every row of a list. `right` grows to the right edge of
// the row's text.
double textTop(QTextDocument &doc, QTextTable *table, int row, double &right) {
    double top = std::numeric_limits<double>::max();
    QAbstractTextDocumentLayout *layout = doc.documentLayout();
    for (int c = 0; c < table->columns(); ++c) {
        const QTextTableCell cell = table->cellAt(row, c);
        if (cell.row() != row || cell.column() != c)
            continue;
        // Blocks by position: cheaper than cursors, which the document keeps track of.
        const QRectF text = layout->blockBoundingRect(doc.findBlock(cell.firstPosition()));
        top = std::min(top, text.top());
        right = std::max(right, text.right());
    }
    return top;
}

// A row of one cell over the whole width is a heading or a separator within the list (a matchday,
// a date): a page never ends right below it.
bool spansWholeRow(QTextTable *table, int row) {
    return table->columns() > 1 && table->cellAt(row, 0).columnSpan() == table->columns();
}

struct ListBands {
    QList<double> rowTops;    // of the body rows, then the bottom of the table
    QList<bool> keptWithNext; // of the body rows
    double headingTop = 0;
    double headingBottom = 0;
    double right = 0; // of the widest row, which may reach beyond the page
};

ListBands listBands(QTextDocument &doc, QTextTable *table) {
    ListBands b;
    const QRectF frame = doc.documentLayout()->frameBoundingRect(table);
    const int heading = std::min(table->format().headerRowCount(), table->rows());
    // The text of the first row shows how far the text lies below the top of its cell.
    const double inset = table->rows() > 0 ? textTop(doc, table, 0, b.right) - frame.top() : 0;
    for (int r = heading; r < table->rows(); ++r) {
        b.rowTops << textTop(doc, table, r, b.right) - inset;
        b.keptWithNext << spansWholeRow(table, r);
    }
    b.rowTops << frame.bottom();
    b.headingTop = frame.top();
    b.headingBottom = heading > 0 ? b.rowTops.first() : frame.top();
    b.right = std::max(b.right + table->format().cellPadding(), frame.right());
    return b;
}

} // namespace

ReportDocument::ReportDocument(PreparedReport report, LongLists longLists)
    : m_report(std::move(report)), m_doc(std::make_unique<QTextDocument>()),
      m_layoutDevice(8, 8, QImage::Format_RGB32) {
    m_report.html = breakLongWords(m_report.html);
    const int dotsPerMeter = qRound(kLayoutDpi / 0.0254);
    m_layoutDevice.setDotsPerMeterX(dotsPerMeter);
    m_layoutDevice.setDotsPerMeterY(dotsPerMeter);
    m_doc->documentLayout()->setPaintDevice(&m_layoutDevice);
    setUpDocument(*m_doc);
    // The width first: reading the HTML then lays the text out once, in one long column that
    // paginate() cuts into pages. Qt's own pages would be laid out again for every row kept whole.
    const QRectF paint = defaultPageLayout().paintRect(QPageLayout::Millimeter);
    m_doc->setTextWidth(mmToLayout(paint.width()));
    if (longLists == LongLists::RowByRow)
        if (std::optional<listrows::LongList> list = listrows::findLongList(m_report.html, kLongList))
            m_longList = std::make_unique<listrows::LongList>(std::move(*list));
    readHtml();
    layout(defaultPageLayout());
}

// Reads the report at the document's width: a long list as sample rows, which give its rows their
// formats and places; the whole report where the samples do not fit that model.
void ReportDocument::readHtml() {
    m_list.reset();
    // Samples are chosen by plain text width; the rows that turn out wider join them once.
    QList<int> wider;
    for (int attempt = 0; m_longList && attempt < 2; ++attempt) {
        QList<listrows::Row> probeRows;
        m_doc->setHtml(listrows::probeHtml(m_report.html, *m_longList, probeRows, wider));
        const qsizetype known = wider.size();
        m_list = listrows::Painter::build(*m_doc, &m_layoutDevice, *m_longList, probeRows, &wider);
        if (m_list)
            return;
        if (wider.size() == known)
            break;
    }
    m_longList.reset();
    m_doc->setHtml(m_report.html);
    m_doc->setMetaInformation(QTextDocument::DocumentTitle, m_report.title);
}

const QTextDocument &ReportDocument::fullDocument() const {
    if (!m_list)
        return *m_doc;
    if (!m_fullDoc) {
        m_fullDoc = std::make_unique<QTextDocument>();
        setUpDocument(*m_fullDoc);
        m_fullDoc->setHtml(m_report.html);
        m_fullDoc->setMetaInformation(QTextDocument::DocumentTitle, m_report.title);
    }
    return *m_fullDoc;
}

ReportDocument::~ReportDocument() = default;

QPageLayout ReportDocument::pageLayoutFor(bool landscape) {
    return QPageLayout(QPageSize(QPageSize::A4), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(15, 12, 15, 12), QPageLayout::Millimeter);
}

int ReportDocument::layout(const QPageLayout &pageLayout) {
    if (m_laidOut && pageLayout.isEquivalentTo(m_pageLayout))
        return pageCount();
    m_laidOut = true;
    m_pageLayout = pageLayout;
    const QRectF paint = pageLayout.paintRect(QPageLayout::Millimeter);
    m_paintSize = QSizeF(mmToLayout(paint.width()), mmToLayout(paint.height()));
    m_bodyHeight = m_paintSize.height() - kHeaderHeight - kFooterHeight;
    if (m_doc->textWidth() != m_paintSize.width()) {
        m_doc->setTextWidth(m_paintSize.width());
        if (m_list)
            readHtml(); // the sample rows at the new width
    }
    paginate();
    return pageCount();
}

int ReportDocument::pageCount() const {
    return int(m_pages.size());
}

// Cuts the column into pages: each page takes the parts of the flow and the list rows that fit
// whole, below the repeated heading of a list continued from the page before. A part taller than
// a page is cut where the page ends. One layout and one pass over the rows, however long the list.
void ReportDocument::paginate() {
    QAbstractTextDocumentLayout *layout = m_doc->documentLayout();
    // A long list's rows replace its sample rows: what follows them moves by the difference.
    const double rowsTop = m_list ? m_list->probeBodyTop() : 0;
    const double samplesEnd = m_list ? m_list->probeBodyBottom() : 0;
    const double shift = m_list ? m_list->height() - (samplesEnd - rowsTop) : 0;
    bool afterList = false;
    const auto inColumn = [&](double y) { return afterList ? y + shift : y; };
    // (A list at the very end may reach a little below the document's reported height.)
    const double end = std::max(layout->documentSize().height(), samplesEnd) + shift;
    QList<Cut> cuts;
    QHash<QTextTable *, ListBands> lists;
    // A list whose columns need more than the page width (long words, columns kept on one line)
    // is shown smaller rather than cut off at the right edge.
    double widest = m_paintSize.width();
    double frameBottom = 0; // of the last frame, in the column
    for (auto it = m_doc->rootFrame()->begin(); !it.atEnd(); ++it) {
        if (QTextFrame *frame = it.currentFrame()) {
            const QRectF box = layout->frameBoundingRect(frame);
            widest = std::max(widest, box.right());
            cuts.append({inColumn(box.top()), nullptr});
            frameBottom = inColumn(box.bottom());
            auto *table = qobject_cast<QTextTable *>(frame);
            if (!table)
                continue;
            ListBands b = listBands(*m_doc, table);
            if (m_list && table == m_list->table()) {
                b.rowTops.clear();
                b.keptWithNext.clear();
                const QList<double> &tops = m_list->rowTops();
                for (qsizetype r = 0; r + 1 < tops.size(); ++r) {
                    b.rowTops << rowsTop + tops[r];
                    b.keptWithNext << m_list->keptWithNext(int(r));
                }
                b.rowTops << rowsTop + tops.last();
                b.headingBottom = rowsTop;
                afterList = true;
                frameBottom = b.rowTops.last();
            }
            widest = std::max(widest, b.right);
            lists.insert(table, b);
            // Not above the first row: the heading stays with it.
            for (qsizetype r = 1; r + 1 < b.rowTops.size(); ++r)
                if (!b.keptWithNext[r - 1])
                    cuts.append({b.rowTops[r], table});
        } else {
            // Qt places the empty paragraph that may follow a table inside the table's last row.
            const double top = inColumn(layout->blockBoundingRect(it.currentBlock()).top());
            if (top >= frameBottom - 0.5)
                cuts.append({top, nullptr});
        }
    }
    cuts.append({end, nullptr});
    // A cell's own padding may be smaller than the table's that the width above assumes.
    m_fit = widest > m_paintSize.width() + 2 ? m_paintSize.width() / widest : 1;

    m_pages.clear();
    double start = 0;
    QTextTable *continued = nullptr; // the list whose heading opens the page
    qsizetype next = 0;              // the first cut below the start
    while (start < end - 0.5) {
        while (next < cuts.size() && cuts[next].y <= start + 0.01)
            ++next;
        Page page;
        double room = m_bodyHeight / m_fit;
        if (continued) {
            const ListBands &b = lists[continued];
            if (b.headingBottom > b.headingTop) {
                page.append({b.headingTop, b.headingBottom});
                room -= b.headingBottom - b.headingTop;
            }
        }
        qsizetype last = -1;
        for (qsizetype i = next; i < cuts.size() && cuts[i].y - start <= room + 0.01; ++i)
            last = i;
        double stop = 0;
        if (last < 0) {
            stop = start + room; // a part taller than the page
            continued = nullptr;
        } else if (last + 1 < cuts.size() && cuts[last + 1].y - cuts[last].y > m_bodyHeight / m_fit + 0.01) {
            // What follows fits no page: it starts here rather than leaving the rest of this page empty.
            stop = start + room;
            continued = nullptr;
        } else {
            stop = cuts[last].y;
            continued = cuts[last].list;
        }
        page.append({start, std::min(stop, end)});
        m_pages.append(page);
        start = stop;
    }
    if (m_pages.isEmpty())
        m_pages.append(Page{Slice{0, 0}});
}

void ReportDocument::paintPage(QPainter &p, int page, double scale) {
    const double w = m_paintSize.width();
    const double bodyH = m_bodyHeight;
    p.save();
    p.scale(scale, scale);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QFont bold(kFont);
    bold.setPixelSize(13);
    bold.setBold(true);
    QFont normal(kFont);
    normal.setPixelSize(11);
    p.setPen(Qt::black);
    const QRectF headerText(0, 0, w, kHeaderHeight - 12);
    p.setFont(bold);
    p.drawText(headerText, Qt::AlignLeft | Qt::AlignBottom, m_report.header);
    p.setFont(normal);
    p.drawText(headerText, Qt::AlignRight | Qt::AlignBottom, m_report.title);
    p.setPen(QPen(QColor(60, 60, 60), 1.0));
    p.drawLine(QPointF(0, kHeaderHeight - 8), QPointF(w, kHeaderHeight - 8));

    // Each band of the column in its place on the page. Text outside a band is not drawn at
    // all (not only clipped), so exported text holds every row once.
    double y = kHeaderHeight;
    const double columnWidth = w / m_fit;
    for (const Slice &band : m_pages.value(page)) {
        const double h = band.bottom - band.top;
        p.save();
        p.translate(0, y);
        p.scale(m_fit, m_fit);
        p.setClipRect(QRectF(0, 0, columnWidth, h));
        p.translate(0, -band.top);
        // Qt draws every cell that reaches into the clip, with all its text: a clip a little inside
        // the band keeps the cells of the neighbouring rows, which only touch it, out of the page.
        paintColumn(p, band.top, band.bottom, columnWidth, std::min(1.5, h / 4));
        p.restore();
        y += h * m_fit;
    }

    const double footerTop = kHeaderHeight + bodyH;
    p.setPen(QPen(QColor(60, 60, 60), 1.0));
    p.drawLine(QPointF(0, footerTop + 8), QPointF(w, footerTop + 8));
    p.setPen(Qt::black);
    p.setFont(normal);
    const QRectF footerText(0, footerTop + 12, w, kFooterHeight - 12);
    p.drawText(footerText, Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("gedruckt am %1").arg(formatGermanDate(Clock::today())));
    p.drawText(footerText, Qt::AlignRight | Qt::AlignTop,
               QStringLiteral("Seite %1 von %2").arg(page + 1).arg(pageCount()));
    p.restore();
}

// Paints [from, to) of the long column at its place: the document, and a long list's rows in
// place of its sample rows.
void ReportDocument::paintColumn(QPainter &p, double from, double to, double columnWidth, double inset) {
    const auto drawDocument = [&](double top, double bottom, double shift) {
        if (bottom - top <= 2 * inset)
            return;
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.clip = QRectF(0, top - shift + inset, columnWidth, bottom - top - 2 * inset);
        ctx.palette.setColor(QPalette::Text, Qt::black);
        p.save();
        // Qt draws the borders of rows just outside its clip too: those of the sample rows stay
        // off the page.
        p.setClipRect(QRectF(0, top, columnWidth, bottom - top), Qt::IntersectClip);
        p.translate(0, shift);
        m_doc->documentLayout()->draw(&p, ctx);
        p.restore();
    };
    if (!m_list) {
        drawDocument(from, to, 0);
        return;
    }
    const double rowsTop = m_list->probeBodyTop();
    const double rowsEnd = rowsTop + m_list->height();
    const double shift = rowsEnd - m_list->probeBodyBottom();
    if (from < rowsTop)
        drawDocument(from, std::min(to, rowsTop), 0);
    if (to > rowsTop && from < rowsEnd) {
        p.save();
        p.translate(0, rowsTop);
        m_list->paint(p, std::max(from, rowsTop) - rowsTop, std::min(to, rowsEnd) - rowsTop);
        p.restore();
    }
    if (to > rowsEnd)
        drawDocument(std::max(from, rowsEnd), to, shift);
}

void ReportDocument::print(QPagedPaintDevice &device, const QPageLayout &pageLayout) {
    const int pages = layout(pageLayout);
    QPainter p(&device);
    const double scale = device.logicalDpiX() / kLayoutDpi;
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            device.newPage();
        paintPage(p, i, scale);
    }
}

QImage ReportDocument::pageImage(int page, int dpi) {
    const QPageLayout pl = defaultPageLayout();
    layout(pl);
    const double px = dpi / 25.4;
    const QRectF full = pl.fullRect(QPageLayout::Millimeter);
    QImage img(qRound(full.width() * px), qRound(full.height() * px), QImage::Format_RGB32);
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    img.fill(Qt::white);
    QPainter p(&img);
    const QMarginsF m = pl.margins(QPageLayout::Millimeter);
    p.translate(m.left() * px, m.top() * px);
    paintPage(p, page, dpi / kLayoutDpi);
    return img;
}

Status ReportDocument::writePdf(const QString &fileName) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        writer.setCreator(m_report.context.settings.pdfAuthor);
        writer.setTitle(m_report.title);
        const QPageLayout pl = defaultPageLayout();
        writer.setPageLayout(pl);
        print(writer, pl);
    }
    return writeBytes(fileName, addPdfInfo(buffer.data(), m_report.context.settings.pdfAuthor,
                                           m_report.context.settings.pdfSubject));
}

Status ReportDocument::writeOdt(const QString &fileName) const {
    QTextDocumentWriter writer(fileName, "odf");
    if (!writer.write(&fullDocument()))
        return Status::failure(
            writeError(fileName, writer.device() ? writer.device()->errorString() : QString()));
    return Status::success();
}

Status ReportDocument::writeHtml(const QString &fileName) const {
    return writeBytes(fileName, m_report.html.toUtf8());
}

Status ReportDocument::writeText(const QString &fileName) const {
    return writeBytes(fileName, plainText().toUtf8());
}

Status ReportDocument::writeCsv(const QString &fileName) const {
    // With a byte order mark, so spreadsheet programs read the umlauts right.
    return writeBytes(fileName, QByteArray("\xEF\xBB\xBF") + csv().toUtf8());
}

Result<QStringList> ReportDocument::writePng(const QString &fileName, int dpi) {
    QStringList written;
    const int pages = layout(defaultPageLayout());
    QString base = fileName;
    if (base.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
        base.chop(4);
    for (int i = 0; i < pages; ++i) {
        const QString number = pages == 1 ? QString() : u'-' + QString::number(i + 1);
        const QString name = base + number + QStringLiteral(".png");
        if (!pageImage(i, dpi).save(name, "PNG"))
            return Status::failure(writeError(name, QString()));
        written << name;
    }
    return written;
}

QString ReportDocument::plainText() const {
    QStringList lines;
    frameLines(fullDocument().rootFrame(), lines);
    return lines.join(u'\n') + u'\n';
}

QString ReportDocument::csv() const {
    if (m_report.datasets.isEmpty())
        return {};
    const ReportDataset &ds = m_report.datasets.first();
    QStringList lines;
    QStringList head;
    for (const QString &c : ds.columns)
        head << csvField(c);
    lines << head.join(u';');
    for (int r = 0; r < ds.rows.size(); ++r) {
        QStringList fields;
        for (int c = 0; c < ds.columns.size(); ++c)
            fields << csvField(ds.text(r, c));
        lines << fields.join(u';');
    }
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QByteArray addPdfInfo(const QByteArray &pdf, const QString &author, const QString &subject) {
    // Qt writes the information dictionary with /Creator but offers no author or subject.
    const qsizetype creator = pdf.indexOf("\n/Creator ");
    const qsizetype xref = pdf.lastIndexOf("\nxref\n");
    const qsizetype startxref = pdf.lastIndexOf("startxref");
    if (creator < 0 || xref < 0 || startxref < xref)
        return pdf;
    const qsizetype dictStart = pdf.lastIndexOf("<<", creator);
    if (dictStart < 0)
        return pdf;
    const qsizetype insertAt = dictStart + 2;
    const QByteArray extra = "\n/Author " + pdfText(author) + "\n/Subject " + pdfText(subject);
    const qsizetype delta = extra.size();

    QByteArray out = pdf.left(insertAt) + extra + pdf.mid(insertAt, xref + 1 - insertAt);
    // The cross-reference table: "xref", then sections "first count" with 20-byte entries.
    qsizetype pos = xref + 6;
    QByteArray table;
    static const QRegularExpression section(QStringLiteral(R"(^(\d+) (\d+)\s*$)"));
    while (pos < startxref) {
        const qsizetype eol = pdf.indexOf('\n', pos);
        if (eol < 0)
            return pdf;
        const QByteArray line = pdf.mid(pos, eol + 1 - pos);
        const QRegularExpressionMatch m = section.match(QString::fromLatin1(line));
        if (m.hasMatch()) {
            table += line;
            pos = eol + 1;
            const int count = m.captured(2).toInt();
            for (int i = 0; i < count; ++i) {
                QByteArray entry = pdf.mid(pos, 20);
                if (entry.size() != 20)
                    return pdf;
                const qsizetype offset = entry.left(10).toLongLong();
                if (entry.at(17) == 'n' && offset > insertAt)
                    entry.replace(0, 10, QByteArray::number(offset + delta).rightJustified(10, '0'));
                table += entry;
                pos += 20;
            }
        } else {
            table += pdf.mid(pos, startxref - pos); // the trailer
            pos = startxref;
        }
    }
    out += "xref\n" + table;
    // "startxref", the offset of the table, "%%EOF".
    out += "startxref\n" + QByteArray::number(xref + 1 + delta) + "\n%%EOF\n";
    return out;
}

} // namespace kb
