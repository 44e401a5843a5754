#pragma once
// The body rows of a long list, painted row by row. Qt reads and lays out only a few sample rows
// of the list (every kind of cell once, with marker texts, and the widest rows); their cell
// formats, column positions and spacing then serve every row of the list, each laid out with its
// own text. A list whose samples Qt lays out differently from this model stays with Qt's layout.
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QPainter;
class QPaintDevice;
class QTextDocument;
class QTextTable;

namespace kb::listrows {

struct Cell {
    QString key;        // the row's and cell's tags and the tags inside: equal keys, equal formats
    QString markerHtml; // the cell with every text replaced by a marker
    int column = 0;
    int span = 1;
    QList<QStringList> blocks;       // per paragraph the texts between tags, white space as printed
    QList<QStringList> markerBlocks; // the same with a marker for every text
};

struct Row {
    QString trOpen;
    QList<Cell> cells;
    QString html; // as written in the template's output
};

// The body of the first list of a filled template with at least `minRows` rows whose rows are
// made of cells with text, inline tags, paragraphs and line breaks only.
struct LongList {
    qsizetype bodyStart = 0; // just after <tbody ...>
    qsizetype bodyEnd = 0;   // at </tbody>
    int tableIndex = 0;      // of the list among the document's tables, in document order
    QList<Row> rows;
};
std::optional<LongList> findLongList(const QString &html, int minRows);

// The text of the probe document: the template's output with the list body replaced by sample
// rows (`widerRows` among them); `probeRows` receives the rows the probe holds, in order.
QString probeHtml(const QString &html, const LongList &list, QList<Row> &probeRows,
                  const QList<int> &widerRows = {});

class Painter {
public:
    ~Painter();
    Painter(const Painter &) = delete;
    Painter &operator=(const Painter &) = delete;

    // Learns the list's formats and geometry from the probe document (the text of probeHtml(),
    // laid out), or returns nothing when the probe does not match the model. The painter keeps
    // using `list`, which must outlive it. When rows beyond the samples are wider than their
    // columns, their indexes go to `widerRows`: a probe with them among its samples may fit.
    static std::unique_ptr<Painter> build(QTextDocument &probe, const QPaintDevice *device,
                                          const LongList &list, const QList<Row> &probeRows,
                                          QList<int> *widerRows = nullptr);

    // In the probe document: the list's table, the top of its body and the bottom of its rows.
    QTextTable *table() const;
    double probeBodyTop() const;
    double probeBodyBottom() const;
    // The rows of the whole list, from the top of the body.
    double height() const;
    const QList<double> &rowTops() const; // each row's top, then the bottom of the last row
    bool keptWithNext(int row) const;

    // Paints the rows that lie within [from, to) of the body (body coordinates) at their place,
    // with the painter's origin at the top of the body.
    void paint(QPainter &painter, double from, double to) const;

private:
    struct Model;
    explicit Painter(std::unique_ptr<Model> model);
    std::unique_ptr<Model> m;
};

} // namespace kb::listrows
