#include "updatecheck.h"

#include "httpclient.h"
#include "installer.h"
#include "signing.h"
#include "updatesettings.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace kb::update {
namespace {

// The plain "Download abgebrochen", with what was too large when a limit stopped it.
CheckResult downloadFailed(const HttpClient &http, const Status &s) {
    CheckResult r;
    r.failure = CheckResult::Failure::DownloadFailed;
    r.message = QStringLiteral("Download abgebrochen");
    if (http.exceededLimit())
        r.message += u"\n\n" + s.error();
    return r;
}

CheckResult failed(CheckResult::Failure failure, const QString &message) {
    CheckResult r;
    r.failure = failure;
    r.message = message;
    return r;
}

} // namespace

CheckResult checkForUpdates(HttpClient &http, const Settings &settings, const Places &places) {
    using Failure = CheckResult::Failure;
    QDir().mkpath(places.tempDbDir);
    QFile file(places.infoFile());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return failed(Failure::DownloadFailed, QStringLiteral("Download abgebrochen"));
    if (Status s = http.get(fileUrl(settings, infoFileName), file, maxInfoBytes); !s.ok())
        return downloadFailed(http, s);
    if (!file.flush())
        return failed(Failure::DownloadFailed, QStringLiteral("Download abgebrochen"));
    file.close();
    QByteArray signature;
    QBuffer sig(&signature);
    sig.open(QIODevice::WriteOnly);
    if (Status s = http.get(fileUrl(settings, infoFileName + signatureSuffix), sig, maxSignatureBytes);
        !s.ok())
        return downloadFailed(http, s);
    if (!QFileInfo::exists(places.infoFile()) || !file.open(QIODevice::ReadOnly))
        return failed(
            Failure::NotFound,
            QStringLiteral(
                "Keine Update-Informationen gefunden oder es besteht keine Verbindung zum Internet !"));
    const QByteArray info = file.read(maxInfoBytes + 1);

    // Nothing of the file is trusted before its signature is.
    if (info.size() > maxInfoBytes || !verifySignature(info, signature, settings.publicKey))
        return failed(Failure::Untrusted,
                      QStringLiteral("Die Update-Informationen tragen keine gültige Signatur des Herstellers "
                                     "und werden nicht verwendet.\nEs wird nichts installiert."));
    Result<QList<InfoRow>> rows = parseInfo(info);
    if (!rows)
        return failed(Failure::Invalid, rows.error() + QStringLiteral("\nEs wird nichts installiert."));
    CheckResult r;
    r.rows = rows.value();
    compareWithLocal(r.rows, places);
    return r;
}

Status installUpdates(HttpClient &http, const Settings &settings, const Places &places, QList<InfoRow> &rows,
                      const InstallSteps &steps) {
    Staging staging;
    Status s = Status::success();
    for (const InfoRow &row : std::as_const(rows)) {
        if (!row.offered || row.name.isEmpty())
            continue;
        if (steps.downloadStarts)
            steps.downloadStarts(row);
        s = staging.add(http, fileUrl(settings, row.name), row, localPath(row, places));
        if (!s.ok())
            break;
        if (steps.downloaded)
            steps.downloaded(row);
    }
    if (s.ok())
        s = staging.commit();
    if (!s.ok()) {
        if (!restoreMainProgram(places))
            return Status::failure(
                s.error() + u"\nDas Programm \"" + QDir::toNativeSeparators(places.mainProgram()) +
                u"\" konnte nicht aus seiner .BAK-Kopie zurückgeholt werden; bitte benennen "
                u"Sie die .BAK-Datei von Hand um.");
        return s;
    }
    for (InfoRow &row : rows)
        row.offered = false;
    return s;
}

} // namespace kb::update
