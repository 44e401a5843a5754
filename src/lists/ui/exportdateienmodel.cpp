/*
 * Serves a list of files to a Qt table view as three read-only text columns. setFiles swaps the
 * whole list inside a model reset, after which an attached view asks again for row count, headers
 * and cell text.
 */
#include "exportdateienmodel.h"

namespace kb::ui {

void ExportDateienModel::setFiles(QList<ExportDatei> files) {
    beginResetModel();
    m_files = std::move(files);
    endResetModel();
}

int ExportDateienModel::rowCount(const QModelIndex &parent) const {
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : int(m_files.size());
}

int ExportDateienModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : 3;
}

QVariant ExportDateienModel::data(const QModelIndex &index, int role) const {
    // Turns away an invalid or foreign index, so the at() below gets a row inside the list.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ExportDatei &f = m_files.at(index.row());
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        switch (index.column()) {
        case 0:
            return f.datei;
        case 1:
            return f.datum.date().toString(QStringLiteral("dd.MM.yyyy"));
        default:
            return f.beschreibung;
        }
    }
    return {};
}

QVariant ExportDateienModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > 2)
        return {};
    static const char *titles[] = {"Datei", "Datum", "Beschreibung"};
    return QString::fromLatin1(titles[section]);
}

} // namespace kb::ui
