#pragma once
// A printout's scratch table built in one go: re-created with its columns, then filled with one
// row per item (filling way 1) in a few statements.
#include "report/reportoutput.h"

namespace kb::ReportOutput {

// `rowOf` turns each item into the row's values, in the column order of the table.
template <class List, class RowOf>
Status buildScratch(Scratch table, const QString &columns, const List &items, RowOf rowOf) {
    if (Status s = RecreateScratchTable(table, columns); !s.ok())
        return s;
    QList<QVariantList> rows;
    rows.reserve(items.size());
    for (const auto &item : items)
        rows << rowOf(item);
    return insertRows(table, rows);
}

} // namespace kb::ReportOutput
