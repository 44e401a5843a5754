#pragma once
// The exchange file list: file name, date and description of each list file of a folder.
#include "lists/listfiles.h"

#include <QAbstractTableModel>

namespace kb::ui {

class ExportDateienModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setFiles(QList<ExportDatei> files);
    const ExportDatei &file(int row) const { return m_files.at(row); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<ExportDatei> m_files;
};

} // namespace kb::ui
