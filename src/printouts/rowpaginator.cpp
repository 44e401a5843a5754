#include "rowpaginator.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <algorithm>
#include <cmath>
#include <limits>

namespace kb {
namespace {

// Each pagination relays out the document once a round; a bound keeps a pathological document
// from taking forever.
constexpr int kMaxRounds = 60;

// Groups the edits of a scope into one, so the document lays itself out once for all of them.
class EditBlock {
public:
    explicit EditBlock(QTextDocument &doc) : m_cursor(&doc) { m_cursor.beginEditBlock(); }
    ~EditBlock() { m_cursor.endEditBlock(); }
    EditBlock(const EditBlock &) = delete;
    EditBlock &operator=(const EditBlock &) = delete;

private:
    QTextCursor m_cursor;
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
            LaidOutRow row{table, r, {}, std::numeric_limits<double>::max()};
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

void setRowPush(QTextTable *table, int row, const QList<int> &columns, double push) {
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

} // namespace

RowPaginator::RowPaginator(QTextDocument &doc) : m_doc(doc) {}

RowPaginator::~RowPaginator() = default;

int RowPaginator::page(double y) const {
    return int(std::floor(y / m_pageHeight));
}

bool RowPaginator::splits(double top, double bottom) const {
    return bottom - top <= m_pageHeight / 2 && page(top) != page(bottom - 0.5);
}

// Planned on the rows without page breaks: a line also moves on when it reaches into the
// padding and border below a cell at the end of the page.
bool RowPaginator::wouldSplit(const LaidOutRow &r, double shift) const {
    const QTextTableFormat f = r.table->format();
    return splits(r.top + shift, r.bottom + shift + f.cellPadding() + f.border() + f.cellSpacing());
}

// A row whose row above ends right at the foot of a page lands lower than a row moved on
// otherwise.
bool RowPaginator::atFoot(qsizetype i, double shift) const {
    const QTextTableFormat f = m_natural[i].table->format();
    return i > 0 && m_natural[i - 1].table == m_natural[i].table &&
           m_natural[i - 1].bottom + shift + f.cellPadding() + f.border() >=
               (page(m_natural[i - 1].top + shift) + 1) * m_pageHeight;
}

// Pushes a row whose text starts at top just far enough that its first line no longer fits.
double RowPaginator::push(const LaidOutRow &r, double top) {
    const double p = std::max(1.0, (page(top) + 1) * m_pageHeight - top - r.firstLine + 1);
    setRowPush(r.table, r.row, r.columns, p);
    m_pushedRows.append({r.table, r.row, r.columns, p});
    return p;
}

void RowPaginator::unpushFrom(qsizetype first) {
    {
        EditBlock edit(m_doc);
        for (qsizetype k = first; k < m_pushedRows.size(); ++k)
            setRowPush(m_pushedRows[k].table, m_pushedRows[k].row, m_pushedRows[k].columns, 0);
    }
    m_pushedRows.resize(std::min(first, m_pushedRows.size()));
}

// Undoes the pushes of the rows below this one.
void RowPaginator::unpushAfter(qsizetype row) {
    qsizetype keep = 0;
    for (qsizetype i = 0; i <= row; ++i)
        keep += m_pushOf[i] > 0 ? 1 : 0;
    unpushFrom(keep);
    for (qsizetype i = row + 1; i < m_pushOf.size(); ++i)
        m_pushOf[i] = 0;
}

// The first row split, or the first on a new page (which moves below the repeated heading);
// -1 for none.
qsizetype RowPaginator::firstToMove() const {
    for (qsizetype i = 0; i < m_natural.size(); ++i)
        if (wouldSplit(m_natural[i], 0) || (i > 0 && page(m_natural[i].top) != page(m_natural[i - 1].top)))
            return i;
    return -1;
}

// Plans and makes the pushes of the rows below the settled one, from where that row lies now;
// returns the planned top of each moved row's text (0 for rows not moved).
QList<double> RowPaginator::planFrom(qsizetype settled) {
    QList<double> expected(m_natural.size(), 0);
    double shift = m_rows[settled].top - m_natural[settled].top;
    EditBlock edit(m_doc);
    for (qsizetype i = settled + 1; i < m_natural.size(); ++i) {
        const double top = m_natural[i].top + shift;
        if (m_pushOf[i] == 0 && page(top) != page(m_natural[i - 1].top + shift) &&
            !wouldSplit(m_natural[i], shift)) {
            m_footCase[i] = atFoot(i, shift);
            expected[i] = page(top) * m_pageHeight + m_landing[m_footCase[i]]; // first on a new page
            shift = expected[i] - m_natural[i].top;
            continue;
        }
        if (m_pushOf[i] == 0 && !wouldSplit(m_natural[i], shift) &&
            page(top + m_natural[i].firstLine) == page(top))
            continue;
        const double nextPage = (page(top) + 1) * m_pageHeight;
        if (m_pushOf[i] == 0 &&
            top + m_natural[i].firstLine <= nextPage) // its first lines fit: it would be split
            m_pushOf[i] = push(m_natural[i], top);
        m_footCase[i] = false;
        expected[i] = nextPage + m_landing[0] + m_pushOf[i];
        shift = expected[i] - m_natural[i].top;
    }
    return expected;
}

// The first row below the settled one that is split or not where the plan put it; -1 for none.
qsizetype RowPaginator::firstOffPlan(qsizetype settled, const QList<double> &expected) const {
    for (qsizetype i = settled + 1; i < m_rows.size(); ++i)
        if ((expected[i] > 0 && std::abs(m_rows[i].top - expected[i]) > 2) ||
            splits(m_rows[i].top, m_rows[i].bottom))
            return i;
    return -1;
}

// Reads the rows from the real layout; false when they no longer match the planned ones.
bool RowPaginator::relayout() {
    m_rows = laidOutRows(m_doc);
    return m_rows.size() == m_natural.size();
}

void RowPaginator::paginate(const QSizeF &pageSize) {
    // Every relayout of a long list is costly, so the rows are measured once without page
    // breaks, the pushes are planned on those positions and made together, and each plan is
    // checked on one real layout.
    m_pageHeight = pageSize.height();
    if (!m_pushedRows.isEmpty())
        unpushFrom(0);

    // The rows without page breaks, worked out from the pages: a change of the page size lays
    // out all text anew, which costs more than the relayouts of the pushes.
    if (m_doc.pageSize() != pageSize)
        m_doc.setPageSize(pageSize);
    m_natural = withoutPageBreaks(m_doc, laidOutRows(m_doc), m_pageHeight);
    const qsizetype first = firstToMove();
    if (first < 0)
        return;
    m_pushOf = QList<double>(m_natural.size(), 0);
    if (wouldSplit(m_natural[first], 0)) {
        EditBlock edit(m_doc);
        m_pushOf[first] = push(m_natural[first], m_natural[first].top);
    }

    // The first push shows where a moved row's text lands below the top of its new page; the
    // pushes of the following rows are planned from there on the rows without page breaks and
    // checked on the real layout. From the first row off the plan on, the plan is made again
    // from where that row really lies, or with that row pushed from there.
    if (!relayout())
        return;
    // Each landing is learnt from the first row that shows it.
    m_landing[0] = m_landing[1] =
        m_rows[first].top - page(m_rows[first].top) * m_pageHeight - m_pushOf[first];
    m_footCase = QList<bool>(m_natural.size(), false);
    qsizetype settled = first; // rows up to here lie where they belong
    for (int round = 0; round < kMaxRounds; ++round) {
        const QList<double> expected = planFrom(settled);
        if (!relayout())
            return;
        const qsizetype bad = firstOffPlan(settled, expected);
        if (bad < 0)
            return;
        if (expected[bad] > 0 && !splits(m_rows[bad].top, m_rows[bad].bottom)) {
            // Moved whole, but not where planned: the next rows are planned from where it lies,
            // with its landing.
            m_landing[m_footCase[bad]] =
                m_rows[bad].top - page(m_rows[bad].top) * m_pageHeight - m_pushOf[bad];
            unpushAfter(bad);
            settled = bad;
        } else {
            // Split where the plan saw none: pushed from where it lies, the rows before it stay.
            unpushAfter(bad - 1);
            {
                EditBlock edit(m_doc);
                m_pushOf[bad] = push(m_rows[bad], m_rows[bad].top);
            }
            settled = bad - 1;
            if (!relayout())
                return;
        }
    }
}

} // namespace kb
