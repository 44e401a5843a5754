#pragma once
// The read-only list beside a record page: one row per record, in German name order.
#include <QAbstractTableModel>
#include <QCollator>
#include <QCollatorSortKey>
#include <QStringList>
#include <initializer_list>
#include <vector>

class QSqlQuery;

namespace kb {

struct ListRow {
    qint64 id = 0;     // the record's key
    QStringList cells; // one text per column
};

// The rows of a query that has run: the key from the column `key`, the cells from the columns
// `cells`, each read by its name.
QList<ListRow> readListRows(QSqlQuery &query, const char *key, std::initializer_list<const char *> cells);

class RecordListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Rows are ordered by the surname column, then the first-name column: umlauts with their base
    // letters, case ignored.
    RecordListModel(const QStringList &headers, int surnameColumn, int firstNameColumn,
                    QObject *parent = nullptr);

    void setRows(QList<ListRow> rows);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    qint64 idAt(int row) const;
    int rowOfId(qint64 id) const; // -1 when not listed
    // The first row whose surname equals the text or comes after it; the last row when none does,
    // -1 for an empty list.
    int nearest(const QString &surname) const;

    static QCollator germanCollator();

private:
    struct Entry {
        ListRow row;
        QCollatorSortKey surname;
        QCollatorSortKey firstName;
    };
    QStringList m_headers;
    int m_surname;
    int m_firstName;
    QCollator m_collator;
    std::vector<Entry> m_entries;
};

} // namespace kb
