#pragma once
// A throw-away program folder for tests.
#include "core/database.h"
#include "core/folders.h"
#include "session/session.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace kbtest {

struct ProgramFolder {
    QTemporaryDir dir;
    kb::Folders folders = kb::Folders::under(dir.path());
    // A fresh session per folder; it closes the database when the folder goes.
    kb::Session session{folders};

    // Opens the folder as the command-line companion does: databases, tables, repairs, club data.
    bool open() {
        const kb::Result<kb::OpenFolderReport> r = kb::openProgramFolder(session);
        if (!r.ok())
            qWarning().noquote() << r.error();
        return r.ok();
    }
};

// The first column of the first row of a query, or an invalid variant.
inline QVariant scalar(const QString &sql, const QVariantList &values = {}) {
    QSqlQuery q(kb::Database::connection());
    if (!kb::Database::run(q, sql, values) || !q.next())
        return {};
    return q.value(0);
}

inline void exec(const QString &sql, const QVariantList &values = {}) {
    const kb::Status s = kb::Database::exec(sql, values);
    QVERIFY2(s.ok(), qPrintable(s.error()));
}

} // namespace kbtest
