/*
 * Serves a list of plan rows to a table view for reading, one view line per plan and one column
 * per cell: setRows swaps the whole list inside a model reset, and row() gives the window the
 * complete row behind a line, with the cells of hidden columns too.
 */
#include "planlistmodel.h"

#include <QColor>

namespace kb::ui {

void PlanListModel::setRows(const QList<league::PlanListRow> &rows) {
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

// The pointer leads into m_rows and holds until the next setRows; a number outside the list, such
// as 0 on an empty list, gives null.
const league::PlanListRow *PlanListModel::row(int r) const {
    return r >= 0 && r < m_rows.size() ? &m_rows[r] : nullptr;
}

int PlanListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int PlanListModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(league::PlanListRow::ColumnCount);
}

QVariant PlanListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size() ||
        index.column() >= league::PlanListRow::ColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return m_rows[index.row()].cells[size_t(index.column())];
    if (role == Qt::ForegroundRole && index.column() == league::PlanListRow::Bezeichnung)
        return QColor(Qt::blue);
    return {};
}

QVariant PlanListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // Picked by column number, so a column added to PlanListRow needs its title at the same
    // position here.
    static const char *const titles[] = {
        "Staffel / Pokal", "Spielzeit",  "Typ",       "IDNr",       "Spieltage",          "Spiele",
        "Kennung",         "Aufsteiger", "Absteiger", "Relegation", "Relegation Abstieg", "Vereine"};
    return section >= 0 && section < league::PlanListRow::ColumnCount ? QString::fromUtf8(titles[section])
                                                                      : QVariant();
}

} // namespace kb::ui
