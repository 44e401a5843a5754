/*
 * Installs files in two phases, so that a bad download never touches a local file. Staging::add()
 * fetches each file into a hidden temporary file beside its target and checks it;
 * Staging::commit() then moves all of them into place by renaming, with the old files kept as .BAK
 * and used to undo the work when a later file fails. m_parts connects the two phases and owns the
 * waiting downloads until commit() succeeds. The two free functions at the end tidy up after a run
 * that broke off in either phase.
 */
#include "installer.h"

#include "httpclient.h"
#include "updateinfo.h"
#include "updatesettings.h"

#include "core/fileutil.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QUrl>

namespace kb::update {
namespace {

QString bakOf(const QString &path) {
    return path + QStringLiteral(".BAK");
}

QString native(const QString &path) {
    return QDir::toNativeSeparators(path);
}

// An existing target keeps its rights, a new one becomes readable by everyone and writable by its
// owner. For the main program the execute rights are added: 0644 turns into 0755.
QFileDevice::Permissions permissionsFor(const QFileInfo &target, bool program) {
    QFileDevice::Permissions p = target.exists() ? target.permissions()
                                                 : QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                       QFileDevice::ReadUser | QFileDevice::WriteUser |
                                                       QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (program) // the main program must stay startable
        p |= QFileDevice::ExeOwner | QFileDevice::ExeUser | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    return p;
}

// One target already replaced, as needed to put it back.
struct Replaced {
    QString target;
    // False for a file that was not there before: it has no .BAK copy, and undoing means deleting
    // it.
    bool hadTarget = false;
};

// Puts the replaced targets back, the last first; the names that could not be put back.
QStringList putBack(const QList<Replaced> &replaced) {
    QStringList failed;
    for (auto it = replaced.rbegin(); it != replaced.rend(); ++it) {
        const bool back =
            it->hadTarget ? renameOver(bakOf(it->target), it->target) : QFile::remove(it->target);
        // A failure does not end the loop, so as many targets as possible are restored.
        if (!back)
            failed << native(it->target);
    }
    return failed;
}

} // namespace

QUrl fileUrl(const Settings &settings, const QString &name) {
    QUrl url(settings.baseUrl + serverFolder);
    // Setting the path in decoded form keeps special characters in the name part of the path: a
    // '#' is sent as %23 instead of starting a fragment.
    url.setPath(url.path(QUrl::FullyDecoded) + name, QUrl::DecodedMode);
    return url;
}

Staging::~Staging() {
    // Empty after a successful commit(), so only downloads that were not installed are removed.
    for (const Part &part : std::as_const(m_parts))
        removeQuietly(part.path);
}

Status Staging::add(HttpClient &http, const QUrl &url, const InfoRow &row, const QString &targetPath) {
    const QFileInfo target(targetPath);
    const QString dir = target.absolutePath();
    // The result is not needed: if the folder is missing, open() below fails and reports it.
    QDir().mkpath(dir);
    // In the target's own folder commit() can simply rename within one file system. Until
    // auto-remove is switched off, each early return deletes the file; the name prefix is the one
    // removePartialDownloads() looks for.
    QTemporaryFile part(dir + QStringLiteral("/.kbupdate-XXXXXX"));
    if (!part.open())
        return Status::failure(QStringLiteral("Im Ordner \"%1\" kann keine Datei angelegt werden: %2")
                                   .arg(native(dir), part.errorString()));
    // The size only caps the body; one that is too short gets through here and fails at the
    // checksum.
    if (Status s = http.get(url, part, row.size); !s.ok())
        return s;
    if (!part.flush())
        return Status::failure(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2")
                                   .arg(row.name, part.errorString()));

    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Hashing starts at the current position, which is the end of the file after the download,
    // hence the seek.
    if (!part.seek(0) || !hash.addData(&part))
        return Status::failure(u"Die Datei \"" + row.name + u"\" kann nicht gelesen werden.");
    // toHex() yields lower-case digits, so row.sha256 has to be lower case as well.
    if (QString::fromLatin1(hash.result().toHex()) != row.sha256)
        return Status::failure(u"Die Datei \"" + row.name +
                               u"\" ist nicht die veröffentlichte Datei (die Prüfsumme stimmt nicht) "
                               u"und wurde nicht installiert.");

    // The published date as file time makes the next check find the file current.
    const QDateTime stamp(row.date, QTime(0, 0));
    // The part is created readable by its owner alone; it gets the target's rights only now, after
    // it was checked.
    if (!part.setPermissions(permissionsFor(target, row.line == 1)))
        return Status::failure(u"Die Zugriffsrechte der Datei \"" + row.name +
                                   u"\" können nicht gesetzt werden.",
                               part.errorString());
    if (!part.setFileTime(stamp, QFileDevice::FileModificationTime) ||
        !part.setFileTime(stamp, QFileDevice::FileAccessTime))
        return Status::failure(u"Das Datum der Datei \"" + row.name + u"\" kann nicht gesetzt werden.");
    // From here on m_parts is responsible for the file, no longer `part`.
    part.setAutoRemove(false);
    m_parts << Part{part.fileName(), targetPath};
    part.close();
    return Status::success();
}

Status Staging::commit() {
    QList<Replaced> replaced;
    const auto fail = [&](const QString &what) {
        // If the third of three files fails, the second and then the first are put back. If the
        // first one fails, `replaced` is empty and the message stays as it is.
        const QStringList notBack = putBack(replaced);
        QString text = what;
        if (!replaced.isEmpty() && notBack.isEmpty())
            text +=
                QStringLiteral("\nDie bereits ersetzten Dateien wurden aus ihren .BAK-Kopien zurückgeholt.");
        for (const QString &name : notBack)
            text += u"\nDie Datei \"" + name +
                    u"\" konnte nicht aus ihrer .BAK-Kopie zurückgeholt werden; "
                    u"bitte benennen Sie die .BAK-Datei von Hand um.";
        return Status::failure(text);
    };
    for (const Part &part : std::as_const(m_parts)) {
        const QString bak = bakOf(part.target);
        // QFile::rename() does not overwrite, so an older .BAK has to go first.
        if (QFileInfo::exists(bak) && !QFile::remove(bak))
            return fail(u"Die Datei \"" + native(bak) + u"\" kann nicht gelöscht werden.");
        const bool hadTarget = QFileInfo::exists(part.target);
        if (hadTarget && !QFile::rename(part.target, bak))
            return fail(u"Die Datei \"" + native(part.target) + u"\" kann nicht umbenannt werden.");
        if (!QFile::rename(part.path, part.target)) {
            QString text = u"Die Datei \"" + native(part.target) + u"\" kann nicht ersetzt werden.";
            // The current file is not in `replaced` yet, so putBack() would miss it and it is
            // renamed back here.
            if (hadTarget && !QFile::rename(bak, part.target))
                text += u"\nSie liegt noch als \"" + native(bak) +
                        u"\" vor und konnte nicht zurückbenannt werden; bitte benennen Sie sie von Hand um.";
            return fail(text);
        }
        replaced << Replaced{part.target, hadTarget};
    }
    m_parts.clear();
    return Status::success();
}

void removePartialDownloads(const Places &places) {
    // Every match is deleted, including downloads of a Staging still waiting for commit(), so this
    // must not run in between. The names start with a dot, hence the Hidden filter.
    for (const QString &dir : {places.programDir, places.reportDir})
        for (const QFileInfo &part : QDir(dir).entryInfoList({QStringLiteral(".kbupdate-*")},
                                                             QDir::Files | QDir::Hidden | QDir::System))
            removeQuietly(part.filePath());
}

bool restoreMainProgram(const Places &places) {
    const QString program = places.mainProgram();
    // This is the state between the two renames in commit(). A program file that exists is left
    // alone, even with a .BAK beside it.
    if (!QFileInfo::exists(program) && QFileInfo::exists(bakOf(program)))
        return QFile::rename(bakOf(program), program);
    return true;
}

} // namespace kb::update
