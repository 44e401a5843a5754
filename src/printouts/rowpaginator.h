#pragma once
// Keeps the body rows of a document's list tables whole on the pages.
#include <QList>
#include <QSizeF>

class QTextDocument;
class QTextTable;

namespace kb {

// A body row of a list table as laid out: the top and bottom of its cells' text.
struct LaidOutRow {
    QTextTable *table;
    int row;
    QList<int> columns;
    double top = 0;
    double bottom = 0;
    double firstLine = 0; // height of the lowest first line, the least that must not fit
};

// A row of a list that would be split between two pages is pushed down, by a top padding of
// its cells, until its first lines no longer fit: the layout then starts the whole row on the
// next page below the repeated heading.
class RowPaginator {
public:
    explicit RowPaginator(QTextDocument &doc);
    ~RowPaginator();
    RowPaginator(const RowPaginator &) = delete;
    RowPaginator &operator=(const RowPaginator &) = delete;

    // Lays the document out on pages of this size with no list row split; the pushes of an
    // earlier call are undone first.
    void paginate(const QSizeF &pageSize);

private:
    struct PushedRow {
        QTextTable *table;
        int row;
        QList<int> columns;
        double push;
    };

    int page(double y) const;
    bool splits(double top, double bottom) const;
    bool wouldSplit(const LaidOutRow &r, double shift) const;
    bool atFoot(qsizetype i, double shift) const;
    double push(const LaidOutRow &r, double top);
    void unpushFrom(qsizetype first);
    void unpushAfter(qsizetype row);
    qsizetype firstToMove() const;
    QList<double> planFrom(qsizetype settled);
    qsizetype firstOffPlan(qsizetype settled, const QList<double> &expected) const;
    bool relayout();

    QTextDocument &m_doc;
    QList<PushedRow> m_pushedRows;
    // State of one pagination.
    double m_pageHeight = 0;
    QList<LaidOutRow> m_natural; // the rows without page breaks
    QList<LaidOutRow> m_rows;    // the rows as laid out now
    QList<double> m_pushOf;      // the push of each row, 0 for none
    QList<bool> m_footCase;      // the row's landing is the one below a row ending at the foot
    double m_landing[2] = {0, 0};
};

} // namespace kb
