#include "reportdocument.h"

#include "core/calendar.h"
#include "core/clock.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextBlock>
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
constexpr int kMaxRowPushes = 60;
const QString kFont = QStringLiteral("DejaVu Sans");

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

} // namespace

ReportDocument::ReportDocument(PreparedReport report)
    : m_report(std::move(report)), m_doc(std::make_unique<QTextDocument>()),
      m_layoutDevice(8, 8, QImage::Format_RGB32) {
    const int dotsPerMeter = qRound(kLayoutDpi / 0.0254);
    m_layoutDevice.setDotsPerMeterX(dotsPerMeter);
    m_layoutDevice.setDotsPerMeterY(dotsPerMeter);
    m_doc->documentLayout()->setPaintDevice(&m_layoutDevice);
    m_doc->setUseDesignMetrics(true);
    m_doc->setDocumentMargin(0);
    QFont font(kFont);
    font.setPointSizeF(9);
    m_doc->setDefaultFont(font);
    // The page size first: reading the HTML then lays the pages out once.
    const QRectF paint = defaultPageLayout().paintRect(QPageLayout::Millimeter);
    m_doc->setPageSize(
        QSizeF(mmToLayout(paint.width()), mmToLayout(paint.height()) - kHeaderHeight - kFooterHeight));
    m_doc->setHtml(m_report.html);
    m_doc->setMetaInformation(QTextDocument::DocumentTitle, m_report.title);
    layout(defaultPageLayout());
}

ReportDocument::~ReportDocument() = default;

QPageLayout ReportDocument::pageLayoutFor(bool landscape) {
    return QPageLayout(QPageSize(QPageSize::A4), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(15, 12, 15, 12), QPageLayout::Millimeter);
}

int ReportDocument::layout(const QPageLayout &pageLayout) {
    if (m_laidOut && pageLayout.isEquivalentTo(m_pageLayout))
        return m_doc->pageCount();
    m_laidOut = true;
    m_pageLayout = pageLayout;
    const QRectF paint = pageLayout.paintRect(QPageLayout::Millimeter);
    m_paintSize = QSizeF(mmToLayout(paint.width()), mmToLayout(paint.height()));
    keepRowsTogether();
    return m_doc->pageCount();
}

namespace {

// A body row of a list table as laid out: the top and bottom of its cells' text.
struct LaidOutRow {
    QTextTable *table;
    int row;
    QList<int> columns;
    double top = std::numeric_limits<double>::max();
    double bottom = 0;
    double firstLine = 0; // height of the lowest first line, the least that must not fit
};

QList<LaidOutRow> laidOutRows(QTextDocument &doc) {
    QList<LaidOutRow> rows;
    QAbstractTextDocumentLayout *layout = doc.documentLayout();
    const QList<QTextFrame *> frames = doc.rootFrame()->childFrames();
    for (QTextFrame *frame : frames) {
        auto *table = qobject_cast<QTextTable *>(frame);
        if (!table)
            continue;
        for (int r = table->format().headerRowCount(); r < table->rows(); ++r) {
            LaidOutRow row{table, r, {}};
            double line = std::numeric_limits<double>::max();
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                if (cell.row() != r || cell.column() != c)
                    continue;
                // Blocks by position: cheaper than cursors, which the document keeps track of.
                const QTextBlock first = doc.findBlock(cell.firstPosition());
                const QTextBlock last = doc.findBlock(cell.lastPosition());
                const QRectF firstRect = layout->blockBoundingRect(first);
                row.top = std::min(row.top, firstRect.top());
                row.bottom = std::max(row.bottom, last == first ? firstRect.bottom()
                                                                : layout->blockBoundingRect(last).bottom());
                if (first.layout() && first.layout()->lineCount() > 0)
                    line = std::min(line, first.layout()->lineAt(0).height());
                row.columns << c;
            }
            row.firstLine = line == std::numeric_limits<double>::max() ? 0 : line;
            if (!row.columns.isEmpty())
                rows << row;
        }
    }
    return rows;
}

// The height of a cell's text without page breaks: its lines and the margins between its blocks.
double textHeight(QTextDocument &doc, const QTextTableCell &cell) {
    double height = 0;
    const QTextBlock last = doc.findBlock(cell.lastPosition());
    for (QTextBlock b = doc.findBlock(cell.firstPosition()); b.isValid(); b = b.next()) {
        if (const QTextLayout *tl = b.layout())
            for (int i = 0; i < tl->lineCount(); ++i)
                height += tl->lineAt(i).height();
        if (b == last)
            break;
        height += b.blockFormat().bottomMargin() + b.next().blockFormat().topMargin();
    }
    return height;
}

// The rows as they would lie without page breaks: each list's rows follow their first one at the
// distance two rows on one page keep. Unchanged where no such pair shows the distance.
QList<LaidOutRow> withoutPageBreaks(QTextDocument &doc, QList<LaidOutRow> rows, double pageHeight) {
    const auto page = [&](double y) { return int(std::floor(y / pageHeight)); };
    for (qsizetype start = 0; start < rows.size();) {
        qsizetype end = start;
        while (end < rows.size() && rows[end].table == rows[start].table)
            ++end;
        QList<double> heights;
        for (qsizetype i = start; i < end; ++i) {
            double h = 0;
            for (const int c : rows[i].columns)
                h = std::max(h, textHeight(doc, rows[i].table->cellAt(rows[i].row, c)));
            heights << h;
        }
        double gap = -1;
        for (qsizetype i = start; i + 1 < end && gap < 0; ++i)
            if (page(rows[i].top) == page(rows[i + 1].top) &&
                page(rows[i + 1].top) == page(rows[i + 1].bottom) &&
                std::abs(rows[i].bottom - rows[i].top - heights[i - start]) < 0.01)
                gap = rows[i + 1].top - rows[i].bottom;
        if (gap >= 0) {
            for (qsizetype i = start; i < end; ++i) {
                if (i > start)
                    rows[i].top = rows[i - 1].bottom + gap;
                rows[i].bottom = rows[i].top + heights[i - start];
            }
        }
        start = end;
    }
    return rows;
}

} // namespace

void ReportDocument::setRowPush(QTextTable *table, int row, const QList<int> &columns, double push) {
    for (const int c : columns) {
        QTextTableCell cell = table->cellAt(row, c);
        QTextTableCellFormat f = cell.format().toTableCellFormat();
        if (push > 0)
            f.setTopPadding(table->format().cellPadding() + push);
        else
            f.clearProperty(QTextFormat::TableCellTopPadding);
        cell.setFormat(f);
    }
}

void ReportDocument::keepRowsTogether() {
    // A row of a list that would be split between two pages is pushed down, by a top padding of
    // its cells, until its first lines no longer fit: the layout then starts the whole row on the
    // next page below the repeated heading. Every relayout of a long list is costly, so the rows
    // are measured once without page breaks, the pushes are planned on those positions and made
    // together, and each plan is checked on one real layout.
    const double pageHeight = m_paintSize.height() - kHeaderHeight - kFooterHeight;
    const QSizeF pageSize(m_paintSize.width(), pageHeight);
    QTextCursor cursor(m_doc.get());
    const auto unpushFrom = [&](qsizetype first) {
        cursor.beginEditBlock();
        for (qsizetype k = first; k < m_pushedRows.size(); ++k)
            setRowPush(m_pushedRows[k].table, m_pushedRows[k].row, m_pushedRows[k].columns, 0);
        cursor.endEditBlock();
        m_pushedRows.resize(std::min(first, m_pushedRows.size()));
    };
    if (!m_pushedRows.isEmpty())
        unpushFrom(0);

    const auto page = [&](double y) { return int(std::floor(y / pageHeight)); };
    const auto splits = [&](double top, double bottom) {
        return bottom - top <= pageHeight / 2 && page(top) != page(bottom - 0.5);
    };
    // Planned on the rows without page breaks: a line also moves on when it reaches into the
    // padding and border below a cell at the end of the page.
    const auto wouldSplit = [&](const LaidOutRow &r, double shift) {
        const QTextTableFormat f = r.table->format();
        return splits(r.top + shift, r.bottom + shift + f.cellPadding() + f.border() + f.cellSpacing());
    };
    const auto push = [&](const LaidOutRow &r, double top) {
        const double p = std::max(1.0, (page(top) + 1) * pageHeight - top - r.firstLine + 1);
        setRowPush(r.table, r.row, r.columns, p);
        m_pushedRows.append({r.table, r.row, r.columns, p});
        return p;
    };

    // The rows without page breaks, worked out from the pages: a change of the page size lays
    // out all text anew, which costs more than the relayouts of the pushes.
    if (m_doc->pageSize() != pageSize)
        m_doc->setPageSize(pageSize);
    const QList<LaidOutRow> natural = withoutPageBreaks(*m_doc, laidOutRows(*m_doc), pageHeight);
    qsizetype first = -1;
    // The first row split, or the first on a new page (which moves below the repeated heading).
    for (qsizetype i = 0; i < natural.size() && first < 0; ++i)
        if (wouldSplit(natural[i], 0) || (i > 0 && page(natural[i].top) != page(natural[i - 1].top)))
            first = i;

    cursor.beginEditBlock();
    if (first >= 0 && wouldSplit(natural[first], 0))
        push(natural[first], natural[first].top);
    cursor.endEditBlock();
    if (first < 0)
        return;

    // The first push shows where a moved row's text lands below the top of its new page; the
    // pushes of the following rows are planned from there on the rows without page breaks and
    // checked on the real layout. From the first row off the plan on, the plan is made again
    // from where that row really lies, or with that row pushed from there.
    QList<LaidOutRow> rows = laidOutRows(*m_doc);
    if (rows.size() != natural.size())
        return;
    QList<double> pushOf(natural.size(), 0); // the push of each row, 0 for none
    pushOf[first] = m_pushedRows.isEmpty() ? 0 : m_pushedRows.last().push;
    // A row whose row above ends right at the foot of a page lands lower than a row moved on
    // otherwise; each landing is learnt from the first row that shows it.
    const auto atFoot = [&](qsizetype i, double shift) {
        const QTextTableFormat f = natural[i].table->format();
        return i > 0 && natural[i - 1].table == natural[i].table &&
               natural[i - 1].bottom + shift + f.cellPadding() + f.border() >=
                   (page(natural[i - 1].top + shift) + 1) * pageHeight;
    };
    double landing[2];
    landing[0] = landing[1] = rows[first].top - page(rows[first].top) * pageHeight - pushOf[first];
    QList<bool> footCase(natural.size(), false);
    qsizetype settled = first; // rows up to here lie where they belong
    const auto unpushAfter = [&](qsizetype row) {
        qsizetype keep = 0;
        for (qsizetype i = 0; i <= row; ++i)
            keep += pushOf[i] > 0 ? 1 : 0;
        unpushFrom(keep);
        for (qsizetype i = row + 1; i < pushOf.size(); ++i)
            pushOf[i] = 0;
    };
    for (int round = 0; round < kMaxRowPushes; ++round) {
        QList<double> expected(natural.size(), 0); // planned top of each moved row's text
        double shift = rows[settled].top - natural[settled].top;
        cursor.beginEditBlock();
        for (qsizetype i = settled + 1; i < natural.size(); ++i) {
            const double top = natural[i].top + shift;
            if (pushOf[i] == 0 && page(top) != page(natural[i - 1].top + shift) &&
                !wouldSplit(natural[i], shift)) {
                footCase[i] = atFoot(i, shift);
                expected[i] = page(top) * pageHeight + landing[footCase[i]]; // first on a new page
                shift = expected[i] - natural[i].top;
                continue;
            }
            if (pushOf[i] == 0 && !wouldSplit(natural[i], shift) &&
                page(top + natural[i].firstLine) == page(top))
                continue;
            const double nextPage = (page(top) + 1) * pageHeight;
            if (pushOf[i] == 0 &&
                top + natural[i].firstLine <= nextPage) // its first lines fit: it would be split
                pushOf[i] = push(natural[i], top);
            footCase[i] = false;
            expected[i] = nextPage + landing[0] + pushOf[i];
            shift = expected[i] - natural[i].top;
        }
        cursor.endEditBlock();

        rows = laidOutRows(*m_doc);
        if (rows.size() != natural.size())
            return;
        qsizetype bad = -1;
        for (qsizetype i = settled + 1; i < rows.size() && bad < 0; ++i)
            if ((expected[i] > 0 && std::abs(rows[i].top - expected[i]) > 2) ||
                splits(rows[i].top, rows[i].bottom))
                bad = i;
        if (bad < 0)
            return;
        if (expected[bad] > 0 && !splits(rows[bad].top, rows[bad].bottom)) {
            // Moved whole, but not where planned: the next rows are planned from where it lies,
            // with its landing.
            landing[footCase[bad]] = rows[bad].top - page(rows[bad].top) * pageHeight - pushOf[bad];
            unpushAfter(bad);
            settled = bad;
        } else {
            // Split where the plan saw none: pushed from where it lies, the rows before it stay.
            unpushAfter(bad - 1);
            cursor.beginEditBlock();
            pushOf[bad] = push(rows[bad], rows[bad].top);
            cursor.endEditBlock();
            settled = bad - 1;
            rows = laidOutRows(*m_doc);
            if (rows.size() != natural.size())
                return;
        }
    }
}

int ReportDocument::pageCount() const {
    return m_doc->pageCount();
}

void ReportDocument::paintPage(QPainter &p, int page, double scale) {
    const double w = m_paintSize.width();
    const double bodyH = m_doc->pageSize().height();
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

    p.save();
    p.translate(0, kHeaderHeight);
    p.setClipRect(QRectF(0, 0, w, bodyH));
    p.translate(0, -page * bodyH);
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.clip = QRectF(0, page * bodyH, w, bodyH);
    ctx.palette.setColor(QPalette::Text, Qt::black);
    m_doc->documentLayout()->draw(&p, ctx);
    p.restore();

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
    if (!writer.write(m_doc.get()))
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
        const QString name =
            pages == 1 ? base + QStringLiteral(".png") : QStringLiteral("%1-%2.png").arg(base).arg(i + 1);
        if (!pageImage(i, dpi).save(name, "PNG"))
            return Status::failure(writeError(name, QString()));
        written << name;
    }
    return written;
}

QString ReportDocument::plainText() const {
    QStringList lines;
    frameLines(m_doc->rootFrame(), lines);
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
