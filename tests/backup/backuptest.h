#pragma once
// Program folders with players for the backup tests.
#include "testutil.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace kbtest {

// Opens the folder, stores `players` players named by `prefix` and the club name, and closes the
// database again, as the backup window finds it.
inline bool fillClub(ProgramFolder &pf, const QString &club, int players,
                     const QString &prefix = QStringLiteral("P")) {
    if (!pf.open())
        return false;
    bool ok = kb::Database::exec(QStringLiteral("UPDATE Lizenz SET Verein = ?"), {club}).ok();
    ok =
        ok &&
        kb::Database::transaction([&] {
            for (int i = 0; i < players; ++i)
                if (kb::Status s = kb::Database::exec(
                        QStringLiteral(
                            "INSERT INTO Spieler (Passnummer, Name, Vorname, Bemerkung) VALUES (?, ?, ?, ?)"),
                        {QStringLiteral("%1%2").arg(prefix).arg(i, 6, 10, QChar(u'0')),
                         QString(prefix + QString::number(i)), QStringLiteral("Vorname"),
                         QString(40, QChar(u'a' + i % 26))});
                    !s.ok())
                    return s;
            return kb::Status::success();
        }).ok();
    kb::Database::close();
    return ok;
}

// Club name and player count as the program reads them after opening the folder anew.
inline QPair<QString, int> openedClub(ProgramFolder &pf) {
    if (!pf.open())
        return {};
    const QPair<QString, int> r{scalar(QStringLiteral("SELECT Verein FROM Lizenz")).toString(),
                                scalar(QStringLiteral("SELECT count(*) FROM Spieler")).toInt()};
    kb::Database::close();
    return r;
}

// A folder on another file system than the temporary folders, when this machine has one.
inline QString otherFileSystemDir() {
    for (const QString &candidate : {QStringLiteral("/dev/shm")})
        if (QFileInfo(candidate).isDir() && QFileInfo(candidate).isWritable())
            return candidate;
    return {};
}

} // namespace kbtest
