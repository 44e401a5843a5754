#pragma once
// The plan list of the load page: twelve columns, of which the window shows three.
#include "league/plans.h"

#include <QAbstractTableModel>

namespace kb::ui {

class PlanListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setRows(const QList<league::PlanListRow> &rows);
    const league::PlanListRow *row(int r) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<league::PlanListRow> m_rows;
};

} // namespace kb::ui
