#pragma once
// The series grid of a team: 14 rows (all games, home games, away games, each with its outcome
// strip, a separator, the run rows without defeat and without win) and one column per game.
#include "series.h"

#include <QAbstractTableModel>
#include <QColor>

namespace kb::league {

class SeriesGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Row {
        AlleRow = 0,
        AlleSep = 1,
        AlleOhneNiederlage = 2,
        AlleOhneSieg = 3,
        Spacer1 = 4,
        HeimRow = 5,
        HeimSep = 6,
        HeimOhneNiederlage = 7,
        HeimOhneSieg = 8,
        Spacer2 = 9,
        AuswRow = 10,
        AuswSep = 11,
        AuswOhneNiederlage = 12,
        AuswOhneSieg = 13,
        RowCount = 14
    };
    static const QColor won, drawn, lost, white, separator;

    using QAbstractTableModel::QAbstractTableModel;
    void setSeries(const TeamSeries &series);
    const TeamSeries &series() const { return m_series; }

    static bool isSeparator(int row) { return row == AlleSep || row == HeimSep || row == AuswSep; }
    static bool isSpacer(int row) { return row == Spacer1 || row == Spacer2; }
    static bool isRunRow(int row);
    static int rowHeight(int row); // 0 for the default height

    // The game shown in a cell (index into series().games), or -1.
    int gameAt(int row, int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QColor background(int row, int column) const;
    TeamSeries m_series;
};

} // namespace kb::league
