/*
 * Lays out and paints the body rows of a long HTML table without Qt having to lay out every row.
 * findLongList reads the rows, and probeHtml replaces them by a few samples, from which the caller
 * makes a QTextDocument. Painter::build measures that document and returns a painter only if its
 * own model puts the samples where Qt did; if only column widths stand in the way, it names rows
 * for another probe. The painter keeps pointers to the list's rows, the device and the probe's
 * table, so these must outlive its use.
 */
#include "listrows.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <algorithm>
#include <cmath>
#include <functional>

namespace kb::listrows {
namespace {

// Layout positions agree when they differ by less than this (units of 1/96 inch).
constexpr double kTolerance = 0.05;
// Replaces each visible text in a marker cell, so build can find in Qt's document which character
// format a text received.
const QChar kMarker = u'.';
// Qt turns a br tag into this character within the same paragraph, so the texts here use it too.
const QString kLineBreak = QString(QChar::LineSeparator);

// The no-break space is left out on purpose: it must survive the folding of white space.
bool isSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// The character an entity stands for, or nothing for one this reader does not know.
std::optional<QString> entity(QStringView name) {
    if (name.startsWith(u'#')) {
        bool ok = false;
        // Both forms give the same character: "#228" is read with base 10 and "#xE4" with base 16,
        // each 228, "ä".
        const uint code = name.startsWith(u"#x", Qt::CaseInsensitive) ? name.mid(2).toUInt(&ok, 16)
                                                                      : name.mid(1).toUInt(&ok, 10);
        if (!ok || code == 0 || code > 0x10FFFF)
            return std::nullopt;
        const char32_t c = code;
        // Characters above 0xFFFF need two QChars, which fromUcs4 produces.
        return QString::fromUcs4(&c, 1);
    }
    // Names are case-sensitive: "auml" and "Auml" are different letters.
    static const QHash<QString, QString> named = {
        {QStringLiteral("amp"), QStringLiteral("&")},      {QStringLiteral("lt"), QStringLiteral("<")},
        {QStringLiteral("gt"), QStringLiteral(">")},       {QStringLiteral("quot"), QStringLiteral("\"")},
        {QStringLiteral("apos"), QStringLiteral("'")},     {QStringLiteral("nbsp"), QString(QChar::Nbsp)},
        {QStringLiteral("ndash"), QString(QChar(0x2013))}, {QStringLiteral("mdash"), QString(QChar(0x2014))},
        {QStringLiteral("auml"), QStringLiteral("ä")},     {QStringLiteral("ouml"), QStringLiteral("ö")},
        {QStringLiteral("uuml"), QStringLiteral("ü")},     {QStringLiteral("Auml"), QStringLiteral("Ä")},
        {QStringLiteral("Ouml"), QStringLiteral("Ö")},     {QStringLiteral("Uuml"), QStringLiteral("Ü")},
        {QStringLiteral("szlig"), QStringLiteral("ß")},    {QStringLiteral("euro"), QString(QChar(0x20AC))},
        {QStringLiteral("bull"), QString(QChar(0x2022))},  {QStringLiteral("middot"), QString(QChar(0x00B7))},
        {QStringLiteral("hellip"), QString(QChar(0x2026))}};
    const auto it = named.constFind(name.toString());
    if (it == named.constEnd())
        return std::nullopt;
    return *it;
}

// Text between tags as printed: entities read, white space folded to one space.
std::optional<QString> decodeText(QStringView raw) {
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        if (isSpace(c)) {
            // Folds within one text only; spaces that meet across a tag are handled by normalized.
            if (!out.endsWith(u' '))
                out += u' ';
        } else if (c == u'&') {
            const qsizetype semi = raw.indexOf(u';', i);
            // Allows names of up to nine characters. A bare "&" without a near semicolon makes the
            // text unreadable, and with it the whole list.
            if (semi < 0 || semi - i > 10)
                return std::nullopt;
            const std::optional<QString> e = entity(raw.mid(i + 1, semi - i - 1));
            if (!e)
                return std::nullopt;
            out += *e;
            i = semi;
        } else {
            out += c;
        }
    }
    return out;
}

// Gives "td" for "<TD class=x>" as well as for "</td>", and "br" for "<br/>". A comment or
// declaration gives an empty name, which the parsers reject.
QString tagName(QStringView tag) {
    qsizetype i = 1;
    if (i < tag.size() && tag[i] == u'/')
        ++i;
    const qsizetype start = i;
    while (i < tag.size() && tag[i].isLetterOrNumber())
        ++i;
    return tag.mid(start, i - start).toString().toLower();
}

bool isClosing(QStringView tag) {
    return tag.size() > 1 && tag[1] == u'/';
}

// Where the tag starting at `from` ends (after '>'), quotes respected; -1 if it does not.
qsizetype tagEnd(const QString &html, qsizetype from) {
    // A null quote means outside of quotes. Inside them ">" does not end the tag, as in
    // title="a>b"; a "<" outside them means the tag was never closed.
    QChar quote;
    for (qsizetype i = from + 1; i < html.size(); ++i) {
        const QChar c = html[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'>') {
            return i + 1;
        } else if (c == u'<') {
            return -1;
        }
    }
    return -1;
}

// Skips the seven letters, then "=", quotes and spaces, and reads the digits: colspan="3" gives 3.
// A missing, unreadable or zero value gives 1, so the column count of a row moves on with every
// cell.
int colspanOf(QStringView tdOpen) {
    const qsizetype at = tdOpen.indexOf(u"colspan", 0, Qt::CaseInsensitive);
    if (at < 0)
        return 1;
    qsizetype i = at + 7;
    while (i < tdOpen.size() &&
           (tdOpen[i] == u'=' || tdOpen[i] == u'"' || tdOpen[i] == u'\'' || isSpace(tdOpen[i])))
        ++i;
    qsizetype end = i;
    while (end < tdOpen.size() && tdOpen[end].isDigit())
        ++end;
    return std::max(1, tdOpen.mid(i, end - i).toInt());
}

// Paragraphs as Qt makes them: white space at the start and end of a paragraph and doubled
// across tags dropped, empty paragraphs left out (one empty paragraph stays). Every text keeps
// its place, emptied or not, so cells of one kind have their texts at the same places.
QList<QStringList> normalized(const QList<QStringList> &raw) {
    // For the texts "Name " and " Ort" the first ends in a space, so the second loses its own and
    // becomes "Ort".
    QList<QStringList> blocks;
    for (const QStringList &runs : raw) {
        QStringList out;
        bool lastSpace = true; // at the start of a paragraph
        bool empty = true;
        for (QString run : runs) {
            if (lastSpace && run.startsWith(u' '))
                run.remove(0, 1);
            if (!run.isEmpty()) {
                // A text that was emptied leaves the flag as it was. A line break counts as a
                // space, so the next line starts without one.
                lastSpace = run.endsWith(u' ') || run.endsWith(QChar::LineSeparator);
                empty = false;
            }
            out << run;
        }
        if (!empty && !out.join(QString()).isEmpty())
            blocks << out;
    }
    // An empty cell still has one paragraph in Qt, and build and lay rely on every cell having at
    // least one.
    if (blocks.isEmpty())
        blocks << QStringList();
    return blocks;
}

// Tags that leave the paragraph running. Apart from these, div, p and br, every tag inside a cell,
// such as an image or a nested table, makes parseCell give up.
const QStringList kInline = {QStringLiteral("b"),    QStringLiteral("strong"), QStringLiteral("i"),
                             QStringLiteral("em"),   QStringLiteral("u"),      QStringLiteral("s"),
                             QStringLiteral("span"), QStringLiteral("font"),   QStringLiteral("small"),
                             QStringLiteral("big"),  QStringLiteral("sub"),    QStringLiteral("sup"),
                             QStringLiteral("code"), QStringLiteral("a")};

// One cell's content from `from` to its end tag; `end` is set past it.
std::optional<Cell> parseCell(const QString &html, const QString &tdOpen, qsizetype from, qsizetype &end) {
    // raw takes the real texts and markers the same places with a marker for each visible text,
    // while skeleton keeps the tags. "<b>Meier</b> Ulm" gives the texts "Meier" and " Ulm", two
    // markers and the skeleton "<b>.</b>.".
    QList<QStringList> raw{QStringList()};
    QList<QStringList> markers{QStringList()};
    QString skeleton;
    qsizetype i = from;
    while (i < html.size()) {
        if (html[i] == u'<') {
            const qsizetype close = tagEnd(html, i);
            if (close < 0)
                return std::nullopt;
            const QStringView tag = QStringView(html).mid(i, close - i);
            const QString name = tagName(tag);
            if (name == u"td" || name == u"tr") { // the cell ends (its end tag may be left out)
                // Only the cell's own end tag is consumed. At a new td or at a tr tag, end stays
                // before that tag so that parseRow reads it.
                end = isClosing(tag) && name == u"td" ? close : i;
                Cell cell;
                cell.span = colspanOf(tdOpen);
                cell.blocks = normalized(raw);
                // Cells that differ only in their visible text get the same key and later share
                // one CellModel. The separator keeps the parts of the key apart.
                cell.key = tdOpen + u'\x1f' + skeleton;
                cell.markerHtml = tdOpen + skeleton + QStringLiteral("</td>");
                cell.markerBlocks = normalized(markers);
                // Marker cells must reach Qt with the same paragraphs as the cell itself.
                if (cell.markerBlocks.size() != cell.blocks.size())
                    return std::nullopt;
                return cell;
            }
            if (name == u"div" || name == u"p") {
                // Opening and closing tags both begin a new paragraph; normalized drops the empty
                // ones, so "<p>A</p><p>B</p>" ends up as two paragraphs.
                raw << QStringList();
                markers << QStringList();
            } else if (name == u"br") {
                raw.last() << kLineBreak;
                markers.last() << kLineBreak;
            } else if (!kInline.contains(name)) {
                return std::nullopt;
            }
            skeleton += tag;
            i = close;
        } else {
            qsizetype next = html.indexOf(u'<', i);
            if (next < 0)
                next = html.size();
            const std::optional<QString> text = decodeText(QStringView(html).mid(i, next - i));
            if (!text)
                return std::nullopt;
            // trimmed also removes no-break spaces, hence the second test: a text of only these
            // takes up room and gets a marker. Plain white space stays as it is, so it folds in
            // the marker cell just as in the real one.
            if (text->trimmed().isEmpty() && !text->contains(QChar::Nbsp)) {
                raw.last() << *text;
                markers.last() << *text;
                skeleton += *text;
            } else {
                raw.last() << *text;
                markers.last() << QString(kMarker);
                skeleton += kMarker;
            }
            i = next;
        }
    }
    return std::nullopt;
}

// Reads the row whose tag starts at `from`; `end` is set past it. Text between cells, header cells
// and rows without cells make it fail.
std::optional<Row> parseRow(const QString &html, qsizetype from, qsizetype &end) {
    const qsizetype openEnd = tagEnd(html, from);
    if (openEnd < 0)
        return std::nullopt;
    Row row;
    row.trOpen = html.mid(from, openEnd - from);
    qsizetype i = openEnd;
    int column = 0;
    while (i < html.size()) {
        if (isSpace(html[i])) {
            ++i;
            continue;
        }
        if (html[i] != u'<')
            return std::nullopt;
        const qsizetype close = tagEnd(html, i);
        if (close < 0)
            return std::nullopt;
        const QStringView tag = QStringView(html).mid(i, close - i);
        const QString name = tagName(tag);
        if (name == u"tr") {
            // A row without an end tag stops before the next row's tag, and the missing tag is
            // added so that the row can be placed anywhere in the probe.
            end = isClosing(tag) ? close : i;
            row.html = html.mid(from, end - from);
            if (!isClosing(tag))
                row.html += QStringLiteral("</tr>");
            return row.cells.isEmpty() ? std::nullopt : std::optional<Row>(row);
        }
        // A cell reaching down from another row would shift the columns counted here, so row spans
        // are refused.
        if (name != u"td" || isClosing(tag) || tag.contains(u"rowspan", Qt::CaseInsensitive))
            return std::nullopt;
        qsizetype cellEnd = 0;
        std::optional<Cell> cell = parseCell(html, tag.toString(), close, cellEnd);
        if (!cell)
            return std::nullopt;
        // Row tag and column join the key because the same td can look different in another kind
        // of row and has another left edge in another column.
        cell->key.prepend(row.trOpen + u'\x1f' + QString::number(column) + u'\x1f');
        cell->column = column;
        // Counts table columns, not cells: after a cell of span 2 in column 1 the next one is in
        // column 3.
        column += cell->span;
        row.cells << *cell;
        i = cellEnd;
    }
    return std::nullopt;
}

// Stacks the lines from 0 downwards and returns their total height. The width must be set before
// the height is read, since it decides what fits on the line.
double layoutLines(QTextLayout &layout, double lineWidth) {
    double y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

} // namespace

namespace {

// Reads the table body at `tbody` completely or not at all; one unreadable row rejects it, because
// the painter must cover every row.
std::optional<LongList> listAt(const QString &html, qsizetype tbody) {
    const qsizetype bodyStart = tagEnd(html, tbody);
    const qsizetype bodyEnd = html.indexOf(QStringLiteral("</tbody"), tbody, Qt::CaseInsensitive);
    if (bodyStart < 0 || bodyEnd < 0)
        return std::nullopt;
    LongList list;
    list.bodyStart = bodyStart;
    list.bodyEnd = bodyEnd;
    // Place of the table in document order, counted from 0: with two table tags before the body
    // the index is 1. build numbers the tables of the probe in the same order.
    list.tableIndex =
        int(QStringView(html).left(tbody).count(QStringLiteral("<table"), Qt::CaseInsensitive)) - 1;
    if (list.tableIndex < 0)
        return std::nullopt;
    qsizetype i = bodyStart;
    while (i < bodyEnd) {
        if (isSpace(html[i])) {
            ++i;
            continue;
        }
        if (!QStringView(html).mid(i).startsWith(u"<tr", Qt::CaseInsensitive))
            return std::nullopt;
        qsizetype end = 0;
        std::optional<Row> row = parseRow(html, i, end);
        // A row that runs past the end of the body would take markup along that probeHtml keeps
        // after the rows.
        if (!row || end > bodyEnd)
            return std::nullopt;
        list.rows << *row;
        i = end;
    }
    return list;
}

} // namespace

// Bodies that are too short or unreadable are passed over, and the search goes on behind their
// tag.
std::optional<LongList> findLongList(const QString &html, int minRows) {
    for (qsizetype tbody = html.indexOf(QStringLiteral("<tbody"), 0, Qt::CaseInsensitive); tbody >= 0;
         tbody = html.indexOf(QStringLiteral("<tbody"), tbody + 6, Qt::CaseInsensitive)) {
        std::optional<LongList> list = listAt(html, tbody);
        // Only the first long list it can read: the samples of two would need two probes.
        if (list && list->rows.size() >= minRows)
            return list;
    }
    return std::nullopt;
}

// Fills probeRows in exactly the order in which the rows stand in the returned HTML, since build
// matches them to table rows by index. widerRows are rows of the list that an earlier build asked
// for.
QString probeHtml(const QString &html, const LongList &list, QList<Row> &probeRows,
                  const QList<int> &widerRows) {
    probeRows.clear();
    // Every kind of cell once, with markers: the rows of one shape (row tag, cell spans) take the
    // kinds of each column in turn.
    QHash<QString, int> shapeOf;              // row tag and spans -> index into shapes
    QList<QList<QList<const Cell *>>> shapes; // shape -> column slot -> distinct cells
    QList<const Row *> shapeRows;
    QSet<QString> seen;
    for (const Row &row : list.rows) {
        // Three cells with spans 1, 1 and 2 in a plain row give "<tr>|1|1|2". Rows of one shape
        // have equally many cells, so a column slot means the same in each.
        QString shape = row.trOpen;
        for (const Cell &c : row.cells)
            shape += u'|' + QString::number(c.span);
        auto it = shapeOf.constFind(shape);
        if (it == shapeOf.constEnd()) {
            it = shapeOf.insert(shape, int(shapes.size()));
            shapes << QList<QList<const Cell *>>(row.cells.size());
            shapeRows << &row;
        }
        for (int c = 0; c < row.cells.size(); ++c)
            if (!seen.contains(row.cells[c].key)) {
                seen.insert(row.cells[c].key);
                shapes[*it][c] << &row.cells[c];
            }
    }
    QString body;
    for (int s = 0; s < shapes.size(); ++s) {
        qsizetype count = 0;
        for (const auto &slot : shapes[s])
            count = std::max(count, slot.size());
        // One marker row for each kind in the fullest slot: slots with 2, 1 and 1 kinds give two
        // rows, the short slots repeating their last kind.
        for (qsizetype k = 0; k < count; ++k) {
            Row marker;
            marker.trOpen = shapeRows[s]->trOpen;
            marker.html = marker.trOpen;
            for (int c = 0; c < shapes[s].size(); ++c) {
                const QList<const Cell *> &slot = shapes[s][c];
                // A slot is empty when its kinds were already collected under another shape with
                // the same row tag; the first row's cell then fills the place to keep the row
                // complete.
                const Cell &cell =
                    slot.isEmpty() ? shapeRows[s]->cells[c] : *slot[std::min(k, slot.size() - 1)];
                Cell m = cell;
                // build compares a sample's blocks with Qt's paragraphs, so the copy has to carry
                // the marker texts that stand in its HTML.
                m.blocks = cell.markerBlocks;
                marker.cells << m;
                marker.html += cell.markerHtml;
            }
            marker.html += QStringLiteral("</tr>");
            probeRows << marker;
        }
    }
    // The widest rows of each column, as far as plain text shows it, set the column widths as
    // in the whole list; the first row shows the spacing of real text.
    // Cells with bold text are measured bold throughout, which ranks them well enough.
    QFont font(QStringLiteral("DejaVu Sans"));
    // This font only ranks the rows. If the ranking misses a wider row, build notices it by the
    // real widths and reports the row.
    font.setPointSizeF(9);
    const QFontMetricsF metrics(font);
    font.setBold(true);
    const QFontMetricsF boldMetrics(font);
    // The combined key is unambiguous for spans below 64.
    QHash<int, std::pair<double, int>> widest; // column * 64 + span -> width, row
    for (int r = 0; r < list.rows.size(); ++r)
        for (const Cell &c : list.rows[r].cells) {
            const bool bold = c.markerHtml.contains(QStringLiteral("<b"), Qt::CaseInsensitive) ||
                              c.markerHtml.contains(QStringLiteral("<strong"), Qt::CaseInsensitive);
            double w = 0;
            for (const QStringList &block : c.blocks)
                for (const QString &line : block.join(QString()).split(QChar::LineSeparator))
                    w = std::max(w, (bold ? boldMetrics : metrics).horizontalAdvance(line));
            const int key = c.column * 64 + c.span;
            // Of equally wide rows the first stays. The contains test also enters cells without
            // text, whose width is 0.
            if (!widest.contains(key) || w > widest[key].first)
                widest[key] = {w, r};
        }
    QList<int> samples = widerRows;
    samples << 0;
    for (const auto &[w, r] : std::as_const(widest))
        if (!samples.contains(r))
            samples << r;
    // The order of a QHash is not fixed; sorting makes the probe the same each time and keeps the
    // samples in list order.
    std::sort(samples.begin(), samples.end());
    for (const int r : samples)
        probeRows << list.rows[r];
    for (const Row &row : std::as_const(probeRows))
        body += row.html;
    // Everything outside the body stays, including headings and other tables, so tableIndex still
    // fits the probe.
    return html.left(list.bodyStart) + body + html.mid(list.bodyEnd);
}

// The measures taken from the probe and the row positions computed from them. A CellModel holds
// for all cells with the same key; only the text changes from row to row.
struct Painter::Model {
    struct Block {
        double x = 0;      // left edge in the document
        double relTop = 0; // below the cell's first paragraph
        // Qt's height of the paragraph with its marker text; markerHeight is the height of the
        // same text laid out here. lay adds the difference between real text and marker.
        double qtHeight = 0;
        double markerHeight = 0;
        double lineWidth = 0;
        QTextOption option;
        QFont font;
        QList<QTextCharFormat> runFormats; // per text of the cell's paragraph
    };
    struct CellModel {
        QTextTableCellFormat format;
        double align = 0; // 0 top, 0.5 middle, 1 bottom
        QList<Block> blocks;
    };
    // A row laid out: per cell the height of its content, the tops of its paragraphs below the
    // first, and (when asked for) the paragraphs' layouts.
    struct Laid {
        QList<double> heights;
        QList<QList<double>> blockTops;
        std::vector<std::vector<std::unique_ptr<QTextLayout>>> layouts;
    };

    const QPaintDevice *device = nullptr;
    QTextTable *table = nullptr;
    QHash<QString, CellModel> cells;
    QList<double> columnLeft; // and the right edge of the last column
    double inset = 0;         // from the top of a row to its text
    double rowChrome = 0;     // added to the tallest cell content of a row
    double probeTop = 0, probeBottom = 0;
    const QList<Row> *rows = nullptr; // of the list, which outlives the painter
    // Has one entry more than there are rows, the last being the bottom of the list.
    QList<double> tops;
    QList<bool> kept;

    std::unique_ptr<QTextLayout> layoutFor(const Block &b, const QStringList &runs) const;
    // With `all`, every paragraph is laid out; else only those that may take more than one line.
    Laid lay(const Row &row, bool all) const;
    // The least and the most width of a paragraph, as Qt sizes table columns: its widest word and
    // its width on one line. `layout` is the paragraph laid out in its column.
    struct Widths {
        double least = 0, most = 0;
        void expandTo(const Widths &o) {
            least = std::max(least, o.least);
            most = std::max(most, o.most);
        }
    };
    Widths widths(const Block &b, const QStringList &runs, const QTextLayout &layout) const;
};

// Joins the texts and gives each its format by position: lengths 5, 0 and 3 give ranges at 0 and
// 5, none for the empty one. This works only because normalized keeps emptied texts in their
// places.
std::unique_ptr<QTextLayout> Painter::Model::layoutFor(const Block &b, const QStringList &runs) const {
    auto layout = std::make_unique<QTextLayout>(runs.join(QString()), b.font, device);
    layout->setTextOption(b.option);
    QList<QTextLayout::FormatRange> ranges;
    int start = 0;
    for (qsizetype i = 0; i < runs.size() && i < b.runFormats.size(); ++i) {
        if (!runs[i].isEmpty())
            ranges.append({start, int(runs[i].size()), b.runFormats[i]});
        start += int(runs[i].size());
    }
    layout->setFormats(ranges);
    layoutLines(*layout, b.lineWidth);
    return layout;
}

Painter::Model::Widths Painter::Model::widths(const Block &b, const QStringList &runs,
                                              const QTextLayout &layout) const {
    // Laid out on one line, a paragraph shows its widest word and its whole width; one broken
    // into lines is laid out again on one line.
    if (layout.lineCount() <= 1)
        return {layout.minimumWidth(), layout.maximumWidth()};
    // Wide enough that only forced line breaks remain.
    Block oneLine = b;
    oneLine.lineWidth = 1e6;
    const std::unique_ptr<QTextLayout> whole = layoutFor(oneLine, runs);
    return {whole->minimumWidth(), whole->maximumWidth()};
}

// Starts from the marker paragraphs and shifts by what the real text adds. With two paragraphs of
// 15 at 0 and 15, a first one wrapping to two lines is 30 high: extra becomes 15, the second moves
// to 30 and the cell is 45 high.
Painter::Model::Laid Painter::Model::lay(const Row &row, bool all) const {
    Laid laid;
    for (const Cell &cell : row.cells) {
        const CellModel &m = cells[cell.key];
        double extra = 0;
        QList<double> blockTop;
        std::vector<std::unique_ptr<QTextLayout>> layouts;
        for (qsizetype k = 0; k < m.blocks.size(); ++k) {
            const Block &b = m.blocks[k];
            // Cells with one key have equally many paragraphs, which parseCell made sure of.
            const QStringList runs = cell.blocks.value(k);
            blockTop << b.relTop + extra;
            // A paragraph kept on one line is one line high, whatever its text.
            const bool oneLine = b.option.wrapMode() == QTextOption::NoWrap &&
                                 !runs.join(QString()).contains(QChar::LineSeparator);
            // The pointer stays null for a one-line paragraph unless all is set; its height then
            // comes from markerHeight, so only callers that passed all may use the layouts.
            std::unique_ptr<QTextLayout> layout = all || !oneLine ? layoutFor(b, runs) : nullptr;
            double h = b.markerHeight;
            if (!oneLine) {
                h = 0;
                for (int i = 0; i < layout->lineCount(); ++i)
                    h += layout->lineAt(i).height();
            }
            extra += h - b.markerHeight;
            layouts.push_back(std::move(layout));
        }
        laid.blockTops << blockTop;
        laid.heights << m.blocks.last().relTop + m.blocks.last().qtHeight + extra;
        laid.layouts.push_back(std::move(layouts));
    }
    return laid;
}

Painter::Painter(std::unique_ptr<Model> model) : m(std::move(model)) {}
Painter::~Painter() = default;

// Takes the probe apart, rebuilds every sample with the model and compares. A null result means
// the model does not apply; widerRows receives rows only when wider columns were the sole
// obstacle, and a probe made with these rows can then be tried.
std::unique_ptr<Painter> Painter::build(QTextDocument &probe, const QPaintDevice *device,
                                        const LongList &list, const QList<Row> &probeRows,
                                        QList<int> *widerRows) {
    QList<QTextTable *> tables;
    // Adds a table before the tables nested in it, which is the order of the table tags that
    // listAt counted.
    const std::function<void(QTextFrame *)> collect = [&](QTextFrame *frame) {
        for (QTextFrame *child : frame->childFrames()) {
            if (auto *t = qobject_cast<QTextTable *>(child))
                tables << t;
            collect(child);
        }
    };
    collect(probe.rootFrame());
    QTextTable *table = tables.value(list.tableIndex);
    if (!table)
        return nullptr;
    const QTextTableFormat tf = table->format();
    const int heading = tf.headerRowCount();
    // The arithmetic below knows no table borders, spacing, margins or padding of the table frame.
    // Two samples are the minimum, because the space between rows is measured from one row to the
    // next.
    if (table->rows() != heading + probeRows.size() || tf.border() > 0 || tf.cellSpacing() > 0 ||
        tf.borderCollapse() || tf.topMargin() > 0 || tf.padding() > 0 || probeRows.size() < 2)
        return nullptr;

    auto model = std::make_unique<Model>();
    model->device = device;
    model->table = table;
    // -1 marks an edge not measured yet.
    model->columnLeft = QList<double>(table->columns() + 1, -1);
    QAbstractTextDocumentLayout *docLayout = probe.documentLayout();
    const QRectF frame = docLayout->frameBoundingRect(table);

    // What Qt made of every sample cell: its paragraphs in place.
    struct QtCell {
        QList<QTextBlock> blocks;
        QList<QRectF> rects;
    };
    QList<QList<QtCell>> qtRows;
    for (int r = 0; r < probeRows.size(); ++r) {
        QList<QtCell> qtCells;
        for (const Cell &cell : probeRows[r].cells) {
            const QTextTableCell tc = table->cellAt(heading + r, cell.column);
            // cellAt also answers for a place covered by a spanning cell, so position and span
            // must match to be sure that Qt built the same grid.
            if (tc.row() != heading + r || tc.column() != cell.column || tc.columnSpan() != cell.span)
                return nullptr;
            QtCell qc;
            for (auto it = tc.begin(); !it.atEnd(); ++it) {
                if (it.currentFrame())
                    return nullptr;
                qc.blocks << it.currentBlock();
                qc.rects << docLayout->blockBoundingRect(it.currentBlock());
            }
            // From here on paragraphs are matched by index, which needs equal counts.
            if (qc.blocks.size() != cell.blocks.size())
                return nullptr;
            qtCells << qc;
        }
        qtRows << qtCells;
    }

    // Formats from the marker cells: the n-th marker of a paragraph carries its n-th text's format.
    for (int r = 0; r < probeRows.size(); ++r)
        for (int c = 0; c < probeRows[r].cells.size(); ++c) {
            const Cell &cell = probeRows[r].cells[c];
            const QtCell &qc = qtRows[r][c];
            // The marker rows come first in the probe and contain every kind of cell, so formats
            // are read from markers and not from the real samples.
            if (model->cells.contains(cell.key))
                continue;
            Model::CellModel cm;
            cm.format = table->cellAt(heading + r, cell.column).format().toTableCellFormat();
            switch (cm.format.verticalAlignment()) {
            case QTextCharFormat::AlignMiddle:
                // The share of the free height that lies above the text: in a row 45 high, a cell
                // 15 high moves down by 15 at 0.5 and by 30 at 1.
                cm.align = 0.5;
                break;
            case QTextCharFormat::AlignBottom:
                cm.align = 1;
                break;
            default:
                break;
            }
            // A left border would shift the text, and the column edges computed below do not allow
            // for it.
            if (cm.format.leftBorderStyle() != QTextFrameFormat::BorderStyle_None &&
                cm.format.leftBorder() > 0)
                return nullptr;
            for (int k = 0; k < qc.blocks.size(); ++k) {
                const QTextBlock &qb = qc.blocks[k];
                Model::Block b;
                b.x = qc.rects[k].left();
                b.relTop = qc.rects[k].top() - qc.rects[0].top();
                b.qtHeight = qc.rects[k].height();
                const QTextLayout *ql = qb.layout();
                b.option = ql->textOption();
                // The width available to the line, not that of its text, so real text wraps at the
                // same place.
                b.lineWidth = ql->lineCount() > 0 ? ql->lineAt(0).width() : 0;
                // Fills in whatever the character format leaves open from the document's default
                // font.
                b.font = qb.charFormat().font().resolve(probe.defaultFont());
                // Counted by character, because Qt joins neighbouring texts of equal format into
                // one fragment that may hold several markers.
                QList<QTextCharFormat> marks;
                for (auto f = qb.begin(); !f.atEnd(); ++f)
                    for (const QChar ch : f.fragment().text())
                        if (ch == kMarker)
                            marks << f.fragment().charFormat();
                qsizetype next = 0;
                for (const QString &run : cell.blocks[k]) {
                    if (run == kMarker) {
                        if (next >= marks.size())
                            return nullptr;
                        b.runFormats << marks[next++];
                    } else {
                        // White space and line breaks have no marker; they take the format of the
                        // marker before them, or the first one's, or else the paragraph's.
                        b.runFormats << (next > 0 ? marks[next - 1] : marks.value(0, qb.charFormat()));
                    }
                }
                // A marker left over means the texts and Qt's formats are not paired correctly.
                if (next != marks.size())
                    return nullptr;
                const std::unique_ptr<QTextLayout> own = model->layoutFor(b, cell.blocks[k]);
                b.markerHeight = 0;
                for (int i = 0; i < own->lineCount(); ++i)
                    b.markerHeight += own->lineAt(i).height();
                cm.blocks << b;
            }
            const QVariant pad = cm.format.property(QTextFormat::TableCellLeftPadding);
            // Goes back from the text to the column's edge: text at 14 with padding 4 and no
            // margin gives 10. Padding set on the cell takes precedence over the table's.
            const double left = qc.rects[0].left() - (pad.isNull() ? tf.cellPadding() : pad.toReal()) -
                                qc.blocks[0].blockFormat().leftMargin();
            // The right edge of a column: its text's width and the cell's right padding.
            const QVariant rightPad = cm.format.property(QTextFormat::TableCellRightPadding);
            const double right = qc.rects[0].left() + cm.blocks[0].lineWidth +
                                 (rightPad.isNull() ? tf.cellPadding() : rightPad.toReal()) +
                                 qc.blocks[0].blockFormat().rightMargin();
            // Each kind of cell yields a left and a right edge, and neighbours share one; they
            // must agree, or one set of column edges would not serve all rows.
            for (const auto &[edge, value] :
                 {std::pair{cell.column, left}, std::pair{cell.column + cell.span, right}}) {
                double &known = model->columnLeft[edge];
                if (known < 0)
                    known = value;
                else if (std::abs(known - value) > kTolerance)
                    return nullptr;
            }
            model->cells.insert(cell.key, cm);
        }
    // An edge that no cell starts or ends at stays unknown, for example inside a span used by
    // every row.
    for (const double left : std::as_const(model->columnLeft))
        if (left < 0)
            return nullptr;

    // Rows: the text of every row lies `rowChrome` below the tallest content of the row above,
    // which must hold for every sample.
    QList<double> textTops; // of each sample row's tallest cell
    QList<QList<double>> heights;
    QList<Model::Widths> widest(table->columns()); // of the samples' columns
    for (int r = 0; r < probeRows.size(); ++r) {
        const Model::Laid laid = model->lay(probeRows[r], true);
        heights << laid.heights;
        // The tallest cell fills the row, so its text starts at the row's text top whatever its
        // vertical alignment; this makes it the reference for the other cells.
        const qsizetype tallest = std::max_element(heights[r].begin(), heights[r].end()) - heights[r].begin();
        textTops << qtRows[r][tallest].rects[0].top();
        // Every paragraph where the model puts it, its width as Qt measured it.
        const double maxHeight = heights[r][tallest];
        for (int c = 0; c < probeRows[r].cells.size(); ++c) {
            const Model::CellModel &cm = model->cells[probeRows[r].cells[c].key];
            const double offset = cm.align * (maxHeight - heights[r][c]);
            for (int k = 0; k < laid.blockTops[c].size(); ++k) {
                if (std::abs(textTops[r] + offset + laid.blockTops[c][k] - qtRows[r][c].rects[k].top()) >
                    kTolerance)
                    return nullptr;
                const QTextLayout &own = *laid.layouts[c][k];
                // A difference in width reveals a wrong font or format even where the positions
                // agree.
                if (std::abs(own.maximumWidth() - qtRows[r][c].blocks[k].layout()->maximumWidth()) >
                    kTolerance)
                    return nullptr;
                const Cell &cell = probeRows[r].cells[c];
                // Cells that span several columns say nothing definite about one column and are
                // left out of the widths.
                if (cell.span == 1)
                    widest[cell.column].expandTo(model->widths(cm.blocks[k], cell.blocks[k], own));
            }
        }
    }
    for (int r = 0; r + 1 < probeRows.size(); ++r) {
        // Text tops at 104 and 127 with content 15 high leave 8 for paddings and borders. The same
        // value must come out between all neighbouring samples, since the whole list is stacked
        // with it.
        const double chrome =
            textTops[r + 1] - textTops[r] - *std::max_element(heights[r].begin(), heights[r].end());
        if (r == 0)
            model->rowChrome = chrome;
        else if (std::abs(chrome - model->rowChrome) > kTolerance)
            return nullptr;
    }
    // The text of a cell lies its top padding below the top of the row.
    const Model::CellModel &firstCell = model->cells[probeRows[0].cells[0].key];
    // The first cell stands for its row here: text top less its top padding and top border is the
    // top of the row.
    const QVariant topPadding = firstCell.format.property(QTextFormat::TableCellTopPadding);
    model->inset = topPadding.isNull() ? tf.cellPadding() : topPadding.toReal();
    if (firstCell.format.topBorderStyle() != QTextFrameFormat::BorderStyle_None)
        model->inset += firstCell.format.topBorder();
    model->probeTop = textTops[0] - model->inset;
    // For a last text at 127, inset 4, chrome 8 and content 15, the body ends at 146.
    model->probeBottom = textTops.last() - model->inset + model->rowChrome +
                         *std::max_element(heights.last().begin(), heights.last().end());
    if (model->probeBottom > frame.bottom() + kTolerance)
        return nullptr;

    // The whole list. Qt sizes a column by the widest word and the widest text of its cells: where
    // a row has them wider than the samples', Qt would size the column differently and the model
    // does not apply.
    model->rows = &list.rows;
    // Row positions start at 0 at the top of the list, not at the table's place in the probe.
    double y = 0;
    QHash<int, std::pair<double, int>> wider; // column -> the widest text beyond the samples, its row
    for (int r = 0; r < model->rows->size(); ++r) {
        const Row &row = (*model->rows)[r];
        for (const Cell &cell : row.cells)
            if (!model->cells.contains(cell.key))
                return nullptr;
        const Model::Laid laid = model->lay(row, true);
        for (int c = 0; c < row.cells.size(); ++c) {
            const Cell &cell = row.cells[c];
            const Model::CellModel &cm = model->cells[cell.key];
            for (qsizetype k = 0; k < cm.blocks.size() && cell.span == 1; ++k) {
                const Model::Widths w = model->widths(cm.blocks[k], cell.blocks[k], *laid.layouts[c][k]);
                // Either measure can widen a column: one long word as well as a long text that
                // would wrap.
                const double excess =
                    std::max(w.least - widest[cell.column].least, w.most - widest[cell.column].most);
                // Keeps the worst row of each column. The loop runs on through all rows, so one
                // further probe can cover every column that was too narrow.
                if (excess > kTolerance && excess > wider.value(cell.column).first)
                    wider[cell.column] = {excess, r};
            }
        }
        model->tops << y;
        // A single cell across the whole of a table with several columns marks the row as one to
        // keep with the row after it.
        model->kept << (row.cells.size() == 1 && row.cells[0].span == table->columns() &&
                        table->columns() > 1);
        y += model->rowChrome + *std::max_element(laid.heights.begin(), laid.heights.end());
    }
    // Closes the last row, so tops[r + 1] exists for every row and the last entry is the total
    // height.
    model->tops << y;
    if (!wider.isEmpty()) {
        if (widerRows)
            for (const auto &[excess, row] : std::as_const(wider))
                *widerRows << row;
        return nullptr;
    }
    return std::unique_ptr<Painter>(new Painter(std::move(model)));
}

QTextTable *Painter::table() const {
    return m->table;
}

// In the probe document's coordinates, unlike rowTops, which counts from the top of the list.
double Painter::probeBodyTop() const {
    return m->probeTop;
}

double Painter::probeBodyBottom() const {
    return m->probeBottom;
}

double Painter::height() const {
    return m->tops.last();
}

const QList<double> &Painter::rowTops() const {
    return m->tops;
}

// Answers false for a row outside the list.
bool Painter::keptWithNext(int row) const {
    return m->kept.value(row);
}

// `from` and `to` are measured from the top of the list, while x stays in document coordinates, so
// the caller must translate the painter vertically. Rows are not clipped: one that begins before
// `to` is painted whole.
void Painter::paint(QPainter &p, double from, double to) const {
    p.save();
    p.setPen(Qt::black);
    // Finds the first row starting after `from` and steps back one. With tops 0, 23, 46 and 69, 46
    // leads to the row at 46; the tolerance does the same for 45.97, so the row that ends there is
    // not painted again.
    const auto first = std::upper_bound(m->tops.begin(), m->tops.end(), from + kTolerance);
    for (qsizetype r = std::max<qsizetype>(0, first - m->tops.begin() - 1); r + 1 < m->tops.size(); ++r) {
        const double top = m->tops[r];
        if (top >= to - kTolerance)
            break;
        const double bottom = m->tops[r + 1];
        const Row &row = (*m->rows)[r];
        // Laid out anew for each painting; keeping the layouts of a long list would cost far more
        // memory than its tops.
        const Model::Laid laid = m->lay(row, true);
        const double tallest = *std::max_element(laid.heights.begin(), laid.heights.end());
        for (int c = 0; c < row.cells.size(); ++c) {
            const Cell &cell = row.cells[c];
            const Model::CellModel &cm = m->cells[cell.key];
            // The right edge comes from the column after the span, so a spanning cell covers all
            // its columns.
            const QRectF rect(m->columnLeft[cell.column], top,
                              m->columnLeft[cell.column + cell.span] - m->columnLeft[cell.column],
                              bottom - top);
            // The background comes first, as borders and text lie on top of it.
            const QBrush background = cm.format.background();
            if (background.style() != Qt::NoBrush)
                p.fillRect(rect, background);
            // Borders are filled rectangles inside the cell, black when the format names no brush;
            // the bottom one is therefore moved up by its own width.
            const auto edge = [&](QTextFrameFormat::BorderStyle style, double width, QBrush brush, double y) {
                if (style == QTextFrameFormat::BorderStyle_None || width <= 0)
                    return;
                if (brush.style() == Qt::NoBrush)
                    brush = Qt::black;
                p.fillRect(QRectF(rect.left(), y, rect.width(), width), brush);
            };
            edge(cm.format.topBorderStyle(), cm.format.topBorder(), cm.format.topBorderBrush(), rect.top());
            edge(cm.format.bottomBorderStyle(), cm.format.bottomBorder(), cm.format.bottomBorderBrush(),
                 rect.bottom() - cm.format.bottomBorder());
            // The same formula that build checked against Qt's positions; a change here must be
            // made there too.
            const double textTop = top + m->inset + cm.align * (tallest - laid.heights[c]);
            for (int k = 0; k < cm.blocks.size(); ++k)
                laid.layouts[c][k]->draw(&p, QPointF(cm.blocks[k].x, textTop + laid.blockTops[c][k]));
        }
    }
    p.restore();
}

} // namespace kb::listrows
