/*
 * Manages registration list files in their folders: it lists them, finds free names, converts
 * plain files to scrambled ones, and moves or deletes them. Paths are formed by joining folder and
 * name directly, so the folder texts must end with a separator. Name checks ignore letter case, so
 * names differing only in case count as the same even where the file system would keep them apart.
 * A free name is determined from a folder listing and holds only as long as nobody else writes
 * there. Failures come back as German texts for the user.
 */
#include "listfiles.h"

#include "masterdata/ageclasses.h"
#include "meldung.h"
#include "scrambler.h"

#include "core/log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace kb {
namespace {

// Folders, hidden and system entries are included, because any of them can occupy a name that a
// new file would need.
QSet<QString> lowerNames(const QString &folder) {
    QSet<QString> names;
    for (const QString &n :
         QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        names.insert(n.toLower());
    return names;
}

QString numbered(const QString &name, int n) {
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString extension = dot < 0 ? QString() : name.mid(dot);
    // Cutting four characters from "a.SKBc" leaves "a.", so number 1 gives "a.1.SKBc". The lower
    // bound of 0 covers names shorter than four characters: "abc" has no extension and becomes
    // just "1".
    return name.left(qMax<qsizetype>(0, name.size() - 4)) + QString::number(n) + extension;
}

QString native(const QString &path) {
    return QDir::toNativeSeparators(path);
}

} // namespace

QStringList listFileNames(const QString &folder) {
    QStringList names;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &fi : entries) {
        const QString name = fi.fileName();
        const qsizetype dot = name.lastIndexOf(u'.');
        // The extension is compared from the last point on, so "a.b.skbc" is listed while "a.SKB"
        // and a name without a point are not.
        if (dot >= 0 && QStringView(name).mid(dot + 1).compare(u"SKBc", Qt::CaseInsensitive) == 0)
            names << name;
    }
    return names;
}

bool fileExistsNoCase(const QString &folder, const QString &name) {
    // The direct lookup answers the common case; the folder is listed only when the exact spelling
    // is not found.
    return QFileInfo::exists(folder + name) || lowerNames(folder).contains(name.toLower());
}

QString freeNumberedName(const QString &folder, const QString &name) {
    // The folder is read once and all numbers are tried against that snapshot.
    const QSet<QString> taken = lowerNames(folder);
    for (int n = 1;; ++n) {
        const QString candidate = numbered(name, n);
        if (!taken.contains(candidate.toLower()))
            return candidate;
    }
}

Status convertOldListFiles(const QString &folder) {
    return convertOldListFiles(folder, listFileKey());
}

Status convertOldListFiles(const QString &folder, const QString &key) {
    QStringList errors;
    const QStringList plain =
        QDir(folder).entryList({QStringLiteral("*.SKB")}, QDir::Files | QDir::CaseSensitive);
    for (const QString &name : plain) {
        // Checks the exact letter case again, independently of how the name filter treats it.
        if (!name.endsWith(QStringLiteral(".SKB"), Qt::CaseSensitive))
            continue;
        QFile in(folder + name);
        if (!in.open(QIODevice::ReadOnly)) {
            // A file that fails is noted and skipped, so one bad file does not keep the others
            // from being converted.
            errors << QStringLiteral("%1: %2").arg(native(folder + name), in.errorString());
            continue;
        }
        QByteArray bytes = in.readAll();
        in.close();
        // The bytes are scrambled in place and before the target is chosen, because an existing
        // copy can only be compared in its scrambled form.
        DateiCodieren(bytes, keyBytes(key));

        QString target = name + u'c';
        if (fileExistsNoCase(folder, target)) {
            // Converted before, but the plain file could not be removed then: nothing to write.
            QFile existing(folder + target);
            // Identical content means the copy from an earlier run is already there. If it differs
            // or cannot be opened, it counts as another list and the new copy gets a numbered
            // name.
            const bool same = existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes;
            if (!same)
                target = freeNumberedName(folder, target);
        }
        // The target still exists here only when it is the identical copy; writing is then skipped
        // and only the plain file remains to be removed.
        if (!QFileInfo::exists(folder + target)) {
            if (const QString failure = saveWhole(folder + target, bytes); !failure.isEmpty()) {
                errors << QStringLiteral("%1: %2").arg(native(folder + target), failure);
                // Skipping the rest of the loop keeps the plain file, which is the only copy when
                // writing has failed.
                continue;
            }
        }
        // A failed removal is passed over: the next start finds the copy.
        if (QFile old(folder + name); !old.remove())
            qCInfo(lcLists).noquote() << QStringLiteral("Übergangen: die Datei %1 bleibt liegen (%2)")
                                             .arg(folder + name, old.errorString());
    }
    if (errors.isEmpty())
        return Status::success();
    return Status::failure(QStringLiteral("Alte Kaderblatt-Dateien konnten nicht umgewandelt werden:\n\n") +
                           errors.join(u'\n'));
}

QList<ExportDatei> listExportDateien(const QString &folder, const QString &key) {
    // Real descriptions are a club name and a remark of at most 255 characters; a garbage file
    // must not put megabytes into one cell.
    constexpr qsizetype maxDescription = 400;
    QList<ExportDatei> rows;
    for (const QString &name : listFileNames(folder)) {
        ExportDatei row;
        row.datei = name;
        row.datum = QFileInfo(folder + name).lastModified();
        // Each file is read to get its header. A failure affects only the description, so the file
        // keeps its row and can still be chosen.
        const Result<MeldungTabelle> t = MeldungLesen(folder + name, key);
        if (t.ok())
            row.beschreibung =
                QString(t->kopf(KopfZeile::Verein) + QStringLiteral(", ") + t->kopf(KopfZeile::Bemerkung))
                    .left(maxDescription);
        else
            row.beschreibung = QStringLiteral("(Datei kann nicht gelesen werden)");
        rows << row;
    }
    return rows;
}

Result<QString> moveListFile(const QString &fromDir, const QString &toDir, const QString &name) {
    return moveListFileAs(fromDir, toDir, name,
                          fileExistsNoCase(toDir, name) ? freeNumberedName(toDir, name) : name);
}

Result<QString> moveListFileAs(const QString &fromDir, const QString &toDir, const QString &name,
                               const QString &targetName) {
    const QString source = fromDir + name;
    const QFileInfo info(source);
    if (!info.exists())
        return Status::failure(
            QStringLiteral("Die Datei\n\n%1\n\nist nicht mehr vorhanden.").arg(native(source)));
    // The result is not evaluated here; a folder that could not be created shows up as a failed
    // rename below.
    QDir().mkpath(toDir);
    const QString target = toDir + targetName;
    // The time has to be taken before the rename, because afterwards nothing is left under the
    // source path.
    const QDateTime time = info.lastModified();
    QFile file(source);
    // QFile::rename does not overwrite: if the target name has been taken in the meantime, the
    // move fails and the source stays.
    if (!file.rename(target))
        return Status::failure(
            QStringLiteral("Die Datei\n\n%1\n\nkonnte nicht nach\n\n%2\n\nverschoben werden.\n\n%3")
                .arg(native(source), native(target), file.errorString()));
    // A move across file systems copies; the list keeps the date it had.
    if (QFileInfo(target).lastModified() != time) {
        QFile moved(target);
        // Append opens the file for writing without emptying it, as setFileTime needs an open
        // file. If the time cannot be set, the move still counts as done.
        if (moved.open(QIODevice::Append))
            moved.setFileTime(time, QFileDevice::FileModificationTime);
    }
    return targetName;
}

QString artTeil(const MeldungKopf &k) {
    switch (k.art) {
    case 2:
        return QStringLiteral("Jahrgang ") + k.jahrgangVon + k.jahrgangBis;
    case 3:
        return k.staffel;
    case 4: {
        // The kind-4 list starts at "Senioren", one place after the selectors' "alle Spieler".
        if (k.altersklasse < 0 || k.altersklasse > 7)
            return QString();
        return ageClassSelectorNames().value(k.altersklasse + 1);
    }
    default:
        return QStringLiteral("beliebig");
    }
}

QString meldungDateiname(const QString &exportDir, const QString &vereinsnummer, const QString &art) {
    QSet<QString> taken;
    for (const QString &n : QDir(exportDir).entryList(QDir::Files | QDir::Hidden | QDir::System))
        taken.insert(n.toLower());
    // The free counter is looked for under the final name, the one that is written.
    QString stem = vereinsnummer + u'-' + art + u'-';
    // A slash in the club number or kind part would act as a folder separator in the path. It is
    // replaced before the search so that the names compared are the ones written.
    stem.replace(u'/', u'-');
    // If "4711-beliebig-0.SKBc" exists in any letter case, the result is "4711-beliebig-1.SKBc". A
    // gap in the counters is filled first.
    for (int n = 0;; ++n) {
        const QString name = stem + QString::number(n) + QStringLiteral(".SKBc");
        if (!taken.contains(name.toLower()))
            return name;
    }
}

Status deleteListFile(const QString &folder, const QString &name) {
    QFile file(folder + name);
    // A file that is already gone counts as deleted; calling remove on it would report an error
    // instead.
    if (!file.exists() || file.remove())
        return Status::success();
    return Status::failure(QStringLiteral("Die Datei\n\n%1\n\nkonnte nicht gelöscht werden.\n\n%2")
                               .arg(native(folder + name), file.errorString()));
}

} // namespace kb
