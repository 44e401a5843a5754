/*
 * Presents a TeamSeries as a coloured table. Column 0 holds the captions and the game columns
 * start at 1; gameAt maps a cell to an index into the games, and background and data work from
 * that index. The model shows its own copy of the series, which setSeries replaces as a whole.
 */
#include "seriesgrid.h"

#include <QFont>

namespace kb::league {

const QColor SeriesGridModel::won(188, 235, 199);
const QColor SeriesGridModel::drawn(255, 255, 170);
const QColor SeriesGridModel::lost(255, 202, 202);
// Also stands for a cell without outcome: data compares with it to decide whether a home or away
// cell gets a hint.
const QColor SeriesGridModel::white(255, 255, 255);
const QColor SeriesGridModel::separator(192, 192, 192);

void SeriesGridModel::setSeries(const TeamSeries &series) {
    // A full reset is needed because another series can change the number of columns as well as
    // the contents.
    beginResetModel();
    m_series = series;
    endResetModel();
}

bool SeriesGridModel::isRunRow(int row) {
    return row == AlleOhneNiederlage || row == AlleOhneSieg || row == HeimOhneNiederlage ||
           row == HeimOhneSieg || row == AuswOhneNiederlage || row == AuswOhneSieg;
}

int SeriesGridModel::rowHeight(int row) {
    if (isSeparator(row))
        return 8;
    if (isSpacer(row))
        return 40;
    if (isRunRow(row))
        return 14;
    return 0;
}

int SeriesGridModel::gameAt(int row, int column) const {
    if (column < 1)
        return -1;
    // Strip positions count from 0 while game columns count from 1. With the home strip 0, 2,
    // column 2 of a home row is position 1 and shows game 2.
    const int c = column - 1;
    // The strip of all games needs no index list, since position and index are the same. A column
    // past the end of a strip gives -1, which happens often in the shorter home and away strips.
    if (row >= AlleRow && row <= AlleOhneSieg && row != AlleSep)
        return c < m_series.games.size() ? c : -1;
    if (row >= HeimRow && row <= HeimOhneSieg && row != HeimSep)
        return c < m_series.home.size() ? m_series.home[c] : -1;
    if (row >= AuswRow && row <= AuswOhneSieg && row != AuswSep)
        return c < m_series.away.size() ? m_series.away[c] : -1;
    return -1;
}

QColor SeriesGridModel::background(int row, int column) const {
    // Tested before the game lookup, so a separator is grey over its full width, even where no
    // game lies above it.
    if (isSeparator(row))
        return separator;
    const int game = gameAt(row, column);
    if (game < 0)
        return white;
    const SeriesGame &g = m_series.games[game];
    // The outcome rows use three colours, the run rows just one each. A draw is therefore coloured
    // in both run rows of its block.
    switch (row) {
    case AlleRow:
    case HeimRow:
    case AuswRow:
        return g.guv == u'G' ? won : g.guv == u'U' ? drawn : g.guv == u'V' ? lost : white;
    case AlleOhneNiederlage:
    case HeimOhneNiederlage:
    case AuswOhneNiederlage:
        return g.unbeaten() ? won : white;
    case AlleOhneSieg:
    case HeimOhneSieg:
    case AuswOhneSieg:
        return g.winless() ? lost : white;
    default:
        return white;
    }
}

int SeriesGridModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : RowCount;
}

int SeriesGridModel::columnCount(const QModelIndex &parent) const {
    // The extra column is the one for the captions.
    return parent.isValid() ? 0 : 1 + m_series.columns;
}

QVariant SeriesGridModel::data(const QModelIndex &index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int row = index.row(), column = index.column();
    const bool strip = row == AlleRow || row == HeimRow || row == AuswRow;
    // Captions are settled first, so everything below deals with game columns only.
    if (column == 0) {
        if (role == Qt::DisplayRole && strip)
            return row == AlleRow   ? SeriesTexts::alleSpiele
                   : row == HeimRow ? SeriesTexts::heimspiele
                                    : SeriesTexts::auswaertsspiele;
        if (role == Qt::FontRole && strip) {
            QFont f;
            f.setBold(true);
            return f;
        }
        if (role == Qt::BackgroundRole && isSeparator(row))
            return separator;
        return {};
    }
    // May be -1; the roles that read the game list directly test for this first.
    const int game = gameAt(row, column);
    switch (role) {
    case Qt::DisplayRole:
        if (game < 0)
            return {};
        if (row == AlleRow)
            return m_series.games[game].ha();
        // The position in the strip of all games, written in the cell's own colour: there for the hint only.
        if (row == HeimRow || row == AuswRow)
            return QString::number(game + 1);
        return {};
    case Qt::BackgroundRole:
        return background(row, column);
    case Qt::ForegroundRole:
        return (row == HeimRow || row == AuswRow) ? background(row, column) : QColor(Qt::black);
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    case Qt::ToolTipRole:
        if (game < 0)
            return {};
        // In this row a game without outcome has a hint too, whereas the home and away rows give
        // one only for coloured cells.
        if (row == AlleRow)
            return gameHint(m_series.games[game]);
        if (strip)
            return background(row, column) == white ? QVariant() : QVariant(gameHint(m_series.games[game]));
        // The run rows show their hint on each cell that has a game, coloured or not.
        if (row == AlleOhneNiederlage || row == HeimOhneNiederlage || row == AuswOhneNiederlage)
            return unbeatenHint();
        if (row == AlleOhneSieg || row == HeimOhneSieg || row == AuswOhneSieg)
            return winlessHint();
        return {};
    default:
        return {};
    }
}

} // namespace kb::league
