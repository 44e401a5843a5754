/*
 * Turns the stored plans of one season into a folder of web files and rewrites only those whose
 * content differs. veroeffentlichen first loads the site data and builds the files in memory, then
 * checks or creates the folder, and last compares and writes file by file. A failure before that
 * last step leaves the existing pages as they were; one during it keeps the files already written,
 * and the message names them.
 */
#include "homepage.h"

#include "core/clock.h"
#include "sitedata.h"
#include "sitepages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <optional>

namespace kb::web {

namespace PublishTexts {
QString badSeason(const QString &season) {
    return QStringLiteral("Die Spielzeit \"") + season +
           QStringLiteral("\" ist ungültig: erwartet werden zwei Jahre mit Schrägstrich, z. B. 2017/2018.");
}
QString unknownSeason(const QString &season, const QStringList &available) {
    return QStringLiteral("Für die Spielzeit ") + season +
           QStringLiteral(" sind keine Spielpläne gespeichert. ") + QStringLiteral("Vorhanden: ") +
           (available.isEmpty() ? QStringLiteral("keine") : available.join(QStringLiteral(", ")));
}
// The closing sentence holds because loadSite returns this failure before veroeffentlichen creates
// the folder or writes a file; loading must stay ahead of both.
QString noClubTeam(const QString &season, const QString &clubNumber) {
    return QStringLiteral("In der Spielzeit ") + season +
           QStringLiteral(" spielt in keiner Staffel eine Mannschaft mit der Vereinsnummer ") + clubNumber +
           QStringLiteral(".\nEs wurde nichts geschrieben.");
}
QString cannotWrite(const QString &path, const QString &reason) {
    return QStringLiteral("Die Seiten für die Homepage können nicht geschrieben werden:\n") +
           QDir::toNativeSeparators(path) + QStringLiteral("\n") + reason;
}
} // namespace PublishTexts

namespace {

// The file's bytes, or none when it does not exist or cannot be read (then it is written anew).
std::optional<QByteArray> onDisk(const QString &path) {
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace

Result<PublishReport> veroeffentlichen(const QString &folder, const PublishClub &club, const QString &season,
                                       const std::function<void(int, int)> &progress) {
    if (folder.trimmed().isEmpty())
        return Status::failure(
            PublishTexts::cannotWrite(folder, QStringLiteral("Es ist kein Ordner angegeben.")));
    const Result<Site> site = loadSite(club, season);
    if (!site)
        return site.status();
    // A calendar keeps its stamp lines while its games stay the same (sameContent), so the moment
    // of this run reaches only files whose content changed.
    const Result<QList<SiteFile>> files = siteFiles(site.value(), Clock::now());
    if (!files)
        return files.status();

    const QFileInfo target(folder);
    if (target.exists() && !target.isDir())
        return Status::failure(PublishTexts::cannotWrite(folder, QStringLiteral("Das ist kein Ordner.")));
    // mkpath() creates missing parent folders too and succeeds when the folder is already there,
    // so repeated runs pass.
    if (!QDir().mkpath(folder))
        return Status::failure(
            PublishTexts::cannotWrite(folder, QStringLiteral("Der Ordner kann nicht angelegt werden.")));
    const QDir dir(folder);

    PublishReport report;
    report.season = site->season;
    const int total = int(files->size());
    int done = 0;
    for (const SiteFile &f : files.value()) {
        const QString path = dir.filePath(f.name);
        const std::optional<QByteArray> old = onDisk(path);
        // old is tested first: a missing or unreadable file gives nothing to compare and goes
        // straight to the writing branch.
        if (old && sameContent(*old, f.data, f.calendar)) {
            ++report.unchanged;
        } else {
            // The target is replaced as a whole on commit(), so a failed write keeps the previous
            // page instead of a truncated one.
            QSaveFile out(path);
            if (!out.open(QIODevice::WriteOnly) || out.write(f.data) != f.data.size() || !out.commit()) {
                QString text = PublishTexts::cannotWrite(path, out.errorString());
                // Earlier files of this run are not rolled back, so the message lists them.
                if (!report.written.isEmpty())
                    text +=
                        QStringLiteral("\n\nSchon geschrieben: ") + report.written.join(QStringLiteral(", "));
                return Status::failure(text, out.errorString());
            }
            report.written << f.name;
        }
        // Unchanged files count too, so done reaches total: with 5 files, 3 of them unchanged, the
        // last call is progress(5, 5).
        if (progress)
            progress(++done, total);
    }
    return report;
}

} // namespace kb::web
