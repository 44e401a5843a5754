/*
 * Turns query results into text rows and serves them as a read-only table sorted by name. setRows
 * computes a collation key for both names of a row, sorts by these keys and swaps the whole list
 * in under a model reset. The lookup by surname is a binary search, so it depends on that order
 * and on the same collator building its key.
 */
#include "recordlistmodel.h"

#include "core/sqlrows.h"

#include <QLocale>
#include <QSqlQuery>
#include <algorithm>

namespace kb {

// The column numbers are looked up once, before the loop. The cells keep the order of `cells`,
// which therefore has to match the headers of the model that shows them.
QList<ListRow> readListRows(QSqlQuery &query, const char *key, std::initializer_list<const char *> cells) {
    const Database::Columns c(query);
    const int keyColumn = c[key];
    QList<int> cellColumns;
    for (const char *cell : cells)
        cellColumns << c[cell];
    QList<ListRow> rows;
    while (query.next()) {
        ListRow row{query.value(keyColumn).toLongLong(), {}};
        row.cells.reserve(cellColumns.size());
        for (const int column : std::as_const(cellColumns))
            row.cells << query.value(column).toString();
        rows.append(row);
    }
    return rows;
}

QCollator RecordListModel::germanCollator() {
    QCollator c(QLocale(QLocale::German, QLocale::Germany));
    c.setCaseSensitivity(Qt::CaseInsensitive);
    // Digits are compared one by one, so "Team 10" sorts before "Team 9".
    c.setNumericMode(false);
    return c;
}

RecordListModel::RecordListModel(const QStringList &headers, int surnameColumn, int firstNameColumn,
                                 QObject *parent)
    : QAbstractTableModel(parent), m_headers(headers), m_surname(surnameColumn), m_firstName(firstNameColumn),
      m_collator(germanCollator()) {}

void RecordListModel::setRows(QList<ListRow> rows) {
    std::vector<Entry> entries;
    entries.reserve(rows.size());
    for (ListRow &r : rows) {
        // value() gives an empty text when a row has too few cells, so a short row is still
        // sorted. Both names are copied out before the row is moved away.
        const QString surname = r.cells.value(m_surname);
        const QString firstName = r.cells.value(m_firstName);
        entries.push_back({std::move(r), m_collator.sortKey(surname), m_collator.sortKey(firstName)});
    }
    // Stable, so rows with equal names keep the order of the query.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        const int bySurname = a.surname.compare(b.surname);
        return bySurname != 0 ? bySurname < 0 : a.firstName.compare(b.firstName) < 0;
    });
    // The reset makes the indexes held by views invalid; a record is found again by its id through
    // rowOfId.
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

int RecordListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_entries.size());
}

int RecordListModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_headers.size());
}

QVariant RecordListModel::data(const QModelIndex &index, int role) const {
    // checkIndex also rejects a row or column out of range, so the entry can be read without a
    // further test.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return m_entries[size_t(index.row())].row.cells.value(index.column());
    return {};
}

QVariant RecordListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return m_headers.value(section);
    return section + 1;
}

Qt::ItemFlags RecordListModel::flags(const QModelIndex &index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

// A row outside the list gives 0, also for the -1 that rowOfId and nearest return when they find
// nothing.
qint64 RecordListModel::idAt(int row) const {
    return row >= 0 && row < rowCount() ? m_entries[size_t(row)].row.id : 0;
}

int RecordListModel::rowOfId(qint64 id) const {
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].row.id == id)
            return int(i);
    return -1;
}

int RecordListModel::nearest(const QString &surname) const {
    if (m_entries.empty())
        return -1;
    const QCollatorSortKey key = m_collator.sortKey(surname);
    // Skips the surnames that sort before the text. With Adam, Bauer and Meier, "C" gives row 2;
    // "Z" runs past the end and gives the last row, also 2.
    const auto it = std::partition_point(m_entries.begin(), m_entries.end(),
                                         [&](const Entry &e) { return e.surname.compare(key) < 0; });
    return it == m_entries.end() ? int(m_entries.size()) - 1 : int(it - m_entries.begin());
}

} // namespace kb
