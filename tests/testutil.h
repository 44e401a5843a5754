#pragma once
// A throw-away program folder for tests.
#include "core/database.h"
#include "core/folders.h"
#include "core/serveraddress.h"
#include "session/session.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

namespace kbtest {

// True when the test runs against a server (KADERBLATT_DATENBANK, the `_pg` ctest entries).
inline bool onServer() {
    return !kb::serverUriFromEnvironment().isEmpty();
}

// On a server, empties its database, as a new program folder starts with none: every table goes.
inline bool emptyServerDatabase() {
    if (!onServer())
        return true;
    const kb::Result<kb::ServerAddress> address = kb::parseServerUri(kb::serverUriFromEnvironment());
    if (!address.ok())
        return false;
    const QString name = QStringLiteral("kbtest-empty");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        address.value().configure(db);
        QSqlQuery q(db);
        ok = db.open() && q.exec(QStringLiteral("SET client_min_messages = warning")) &&
             q.exec(QStringLiteral("DROP SCHEMA public CASCADE")) &&
             q.exec(QStringLiteral("CREATE SCHEMA public"));
        if (!ok)
            qWarning().noquote() << db.lastError().text() << q.lastError().text();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// On the test server: runs the grants for `role` on the open database, and gives the address
// under which that role logs in; empty when a grant fails.
inline QByteArray roleUri(const QString &role, std::initializer_list<const char *> grants) {
    for (const char *grant : grants)
        if (!kb::Database::exec(QString::fromLatin1(grant).arg(role)).ok())
            return {};
    kb::ServerAddress address = kb::parseServerUri(kb::serverUriFromEnvironment()).value();
    address.user = role;
    return address.shown().toUtf8();
}

// The role "kbleser", granted reading every table.
inline QByteArray readingRoleUri() {
    return roleUri(QStringLiteral("kbleser"), {"GRANT USAGE ON SCHEMA public TO %1",
                                               "GRANT SELECT ON ALL TABLES IN SCHEMA public TO %1"});
}

// The role "kbschreiber", granted what the README gives a further official who changes data.
inline QByteArray writingRoleUri() {
    return roleUri(QStringLiteral("kbschreiber"),
                   {"GRANT USAGE ON SCHEMA public TO %1",
                    "GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO %1",
                    "GRANT USAGE ON ALL SEQUENCES IN SCHEMA public TO %1"});
}

struct ProgramFolder {
    QTemporaryDir dir;
    kb::Folders folders = kb::Folders::under(dir.path());
    // A program folder's database starts empty on a server too (before the session opens it).
    bool serverEmptied = emptyServerDatabase();
    // A fresh session per folder; it closes the database when the folder goes.
    kb::Session session{folders};

    // Opens the folder as the command-line companion does: databases, tables, repairs, club data.
    bool open() {
        if (!serverEmptied) {
            qWarning("The server's database could not be emptied.");
            return false;
        }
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

// Every row of a query, its values joined by ',' with their kind: NULL, a whole number, a real
// number always with a point ("3.0"), a text in quotes; the same on both backends, for comparisons
// of stored content and of values in the order a query gives them.
inline QStringList rows(const QString &sql, const QVariantList &values = {}) {
    QSqlQuery q(kb::Database::connection());
    QStringList result;
    if (!kb::Database::run(q, sql, values))
        return {QStringLiteral("<") + q.lastError().text() + u'>'};
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < q.record().count(); ++i) {
            const QVariant v = q.value(i);
            if (q.isNull(i)) {
                row << QStringLiteral("NULL");
            } else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
                QString number = QString::number(v.toDouble(), 'g', 17);
                if (!number.contains(u'.') && !number.contains(u'e') && !number.contains(u'n'))
                    number += QStringLiteral(".0");
                row << number;
            } else if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray) {
                row << u'\'' + v.toString() + u'\'';
            } else {
                row << v.toString();
            }
        }
        result << row.join(u',');
    }
    return result;
}

// Runs one statement on a connection of its own to the database of `folders` (its file, or the
// server's), as another program working on the same data would.
inline bool execElsewhere(const kb::Folders &folders, const QString &sql) {
    const QString name = QStringLiteral("kbtest-elsewhere");
    bool ok = false;
    {
        QSqlDatabase db;
        if (onServer()) {
            const kb::Result<kb::ServerAddress> address = kb::parseServerUri(kb::serverUriFromEnvironment());
            if (!address.ok())
                return false;
            db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            address.value().configure(db);
        } else {
            db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(folders.mainDatabase());
        }
        QSqlQuery q(db);
        ok = db.open() && q.exec(sql);
        if (!ok)
            qWarning().noquote() << db.lastError().text() << q.lastError().text();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// Notes the key column `key` of every row an UPDATE writes in `table` into a new temporary table
// `log` (one column, named as the key): a trigger, in the form each backend takes.
inline void logUpdates(const QString &table, const QString &key, const QString &log) {
    exec(QStringLiteral("CREATE TEMP TABLE %1 (%2 INTEGER)").arg(log, key));
    if (!onServer()) {
        exec(QStringLiteral("CREATE TEMP TRIGGER %1Trigger AFTER UPDATE ON %2 BEGIN "
                            "INSERT INTO %1 VALUES (new.%3); END")
                 .arg(log, table, key));
        return;
    }
    exec(QStringLiteral("CREATE FUNCTION %1Note() RETURNS trigger LANGUAGE plpgsql AS "
                        "$$ BEGIN INSERT INTO %1 VALUES (NEW.%2); RETURN NULL; END $$")
             .arg(log, key));
    exec(QStringLiteral("CREATE TRIGGER %1Trigger AFTER UPDATE ON %2 FOR EACH ROW EXECUTE FUNCTION %1Note()")
             .arg(log, table));
}

#ifdef KB_TEST_DATA
// Runs the statements of a fixture file under tests/data ("masterdata/spieler_2017.sql"), one per
// line; lines starting with "--" are comments.
inline void loadFixture(const QString &relative) {
    QFile f(QStringLiteral(KB_TEST_DATA "/") + relative);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
    for (const QString &line : QString::fromUtf8(f.readAll()).split(u'\n')) {
        const QString sql = line.trimmed();
        if (!sql.isEmpty() && !sql.startsWith(QStringLiteral("--")))
            exec(sql.chopped(sql.endsWith(u';') ? 1 : 0));
    }
}
#endif

// The bytes of a file; empty when it cannot be read.
inline QByteArray fileBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes a whole file, making its folder; with a valid `modified`, that becomes its modification time.
[[nodiscard]] inline bool writeBytes(const QString &path, const QByteArray &bytes,
                                     const QDateTime &modified = {}) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size() || !f.flush())
        return false;
    return !modified.isValid() || f.setFileTime(modified, QFileDevice::FileModificationTime);
}

inline QDate ymd(int y, int m, int d) {
    return QDate(y, m, d);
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
