#pragma once
// A throw-away program folder for tests.
#include "core/database.h"
#include "core/folders.h"
#include "session/session.h"

#include <QProcess>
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

#ifdef KBTOOL
// What one run of the command-line companion gave back.
struct ToolRun {
    int code = -1;
    QString out, err;
};

// Runs kbtool on the program folder `home` as a scheduled job would (tests that use it call
// kb_test_uses_kbtool in their tests.cmake).
inline ToolRun kbtool(const QString &home, const QStringList &args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KADERBLATT_HOME"), home);
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KBTOOL), args);
    if (!p.waitForFinished(120000))
        return {-1, {}, QStringLiteral("<kbtool did not finish: ") + p.errorString() + u'>'};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}
inline ToolRun kbtool(const ProgramFolder &pf, const QStringList &args) {
    return kbtool(pf.dir.path(), args);
}
#endif

} // namespace kbtest
