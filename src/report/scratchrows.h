#pragma once
// A printout's scratch table built in one go: re-created with its columns, then filled row by row
// (filling way 1) in one transaction.
#include "core/database.h"
#include "report/reportoutput.h"

namespace kb::ReportOutput {

// `rowOf` turns each item into the row's values, in the column order of the table.
template <class List, class RowOf>
Status buildScratch(Scratch table, const QString &columns, const List &items, RowOf rowOf) {
    if (Status s = RecreateScratchTable(table, columns); !s.ok())
        return s;
    return Database::transaction([&]() -> Status {
        for (const auto &item : items)
            if (Status s = insertRow(table, rowOf(item)); !s.ok())
                return s;
        return Status::success();
    });
}

} // namespace kb::ReportOutput
