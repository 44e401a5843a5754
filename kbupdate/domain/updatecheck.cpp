/*
 * Fetches the information file with its signature, compares the entries with the local files, and
 * later installs the entries marked as offered. checkForUpdates clears old partial downloads, lets
 * checkInfo do the work and then decides whether the downloaded information file may stay on disk.
 * The resulting rows go back to the caller, who hands the same list to installUpdates, so the
 * offered marks are the link between the two steps. Installation runs in two phases: every offered
 * file is staged first, and the targets are touched only by the final commit. Errors travel as
 * finished German text, in CheckResult::message or in a Status.
 */
#include "updatecheck.h"

#include "httpclient.h"
#include "installer.h"
#include "signing.h"
#include "updatesettings.h"

#include "core/fileutil.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace kb::update {
namespace {

// "Download abgebrochen" first, then why and what the user can do.
QString downloadFailedText(const QString &cause, const QString &advice) {
    return QStringLiteral("Download abgebrochen\n\n") + cause + u'\n' + advice;
}

// The cause kept by the client selects the wording, while the status supplies the detail text. The
// two belong to the same request, so call this directly after the get() that failed.
CheckResult downloadFailed(const HttpClient &http, const Status &s, const Settings &settings,
                           const QString &fileName) {
    const QString later = QStringLiteral("Bitte versuchen Sie es später noch einmal.");
    QString cause, advice;
    switch (http.lastCause()) {
    case HttpClient::Cause::Unreachable:
        // Only the host name is shown, without the scheme and path of the base URL.
        cause = QStringLiteral("Der Update-Server ") + QUrl(settings.baseUrl).host() +
                QStringLiteral(" ist nicht erreichbar.");
        advice = QStringLiteral("Bitte prüfen Sie die Verbindung zum Internet (und gegebenenfalls die "
                                "Proxy-Einstellungen) und versuchen Sie es dann noch einmal.");
        break;
    case HttpClient::Cause::NotAnswering:
        cause = s.error();
        advice = later;
        break;
    case HttpClient::Cause::NotFound:
        cause = QStringLiteral("Die Datei ") + fileName + QStringLiteral(" fehlt auf dem Update-Server.");
        advice = later +
                 QStringLiteral(" Besteht der Fehler weiter, wenden Sie sich bitte an das Kaderblatt-Team.");
        break;
    case HttpClient::Cause::ServerError:
        cause = QStringLiteral("Der Update-Server meldet einen Fehler:\n") + s.error();
        advice = later;
        break;
    case HttpClient::Cause::WriteError:
        cause = s.error();
        advice = QStringLiteral(
            "Bitte prüfen Sie, ob der Programmordner beschreibbar ist und genug Platz bietet.");
        break;
    case HttpClient::Cause::TooLarge:
        cause = s.error();
        advice = QStringLiteral("Es wird nichts installiert. ") + later;
        break;
    // There is no default branch, so a compiler that checks enum switches can report a cause that
    // is added later and not handled here.
    case HttpClient::Cause::None:
    case HttpClient::Cause::Other:
        cause = s.error();
        advice = later;
        break;
    }
    CheckResult r;
    r.failure = CheckResult::Failure::DownloadFailed;
    r.message = downloadFailedText(cause, advice);
    return r;
}

// Declared ahead because checkForUpdates calls it and the definition follows further down. Both
// unnamed namespaces of this source are one and the same, so the two match.
CheckResult checkInfo(HttpClient &http, const Settings &settings, const Places &places);

CheckResult failed(CheckResult::Failure failure, const QString &message) {
    CheckResult r;
    r.failure = failure;
    r.message = message;
    return r;
}

} // namespace

CheckResult checkForUpdates(HttpClient &http, const Settings &settings, const Places &places) {
    // What a run that was ended or killed left behind goes first.
    removePartialDownloads(places);
    // The QFile inside checkInfo is destroyed, and thereby closed, when it returns. The removal
    // below therefore works on a closed file, which some platforms demand.
    CheckResult result = checkInfo(http, settings, places);
    // A partial download or a file whose signature failed stays nowhere to be read later.
    if (result.failure == CheckResult::Failure::DownloadFailed ||
        result.failure == CheckResult::Failure::Untrusted)
        removeQuietly(places.infoFile());
    return result;
}

namespace {

// Goes from download to signature to parsing to comparison and returns at the first step that
// fails, so rows are filled only in a successful result.
CheckResult checkInfo(HttpClient &http, const Settings &settings, const Places &places) {
    using Failure = CheckResult::Failure;
    // The result is not looked at here: if the folder cannot be created, opening the file below
    // fails and reports it.
    QDir().mkpath(places.tempDbDir);
    QFile file(places.infoFile());
    const QString notWritten =
        QStringLiteral("Bitte prüfen Sie, ob der Ordner beschreibbar ist und genug Platz bietet.");
    // Truncate drops the old content, so a shorter new file cannot end with the tail of an earlier
    // one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return failed(
            Failure::DownloadFailed,
            downloadFailedText(QStringLiteral("Die Datei ") + QDir::toNativeSeparators(file.fileName()) +
                                   QStringLiteral(" kann nicht angelegt werden: ") + file.errorString(),
                               notWritten));
    if (Status s = http.get(fileUrl(settings, infoFileName), file, maxInfoBytes); !s.ok())
        return downloadFailed(http, s, settings, infoFileName);
    // QFile buffers its writes, so a full disk may show up only now. close() returns nothing,
    // which makes this the last place to notice it.
    if (!file.flush())
        return failed(
            Failure::DownloadFailed,
            downloadFailedText(QStringLiteral("Die Datei ") + QDir::toNativeSeparators(file.fileName()) +
                                   QStringLiteral(" kann nicht geschrieben werden: ") + file.errorString(),
                               notWritten));
    file.close();
    // The signature is received in memory only; it never becomes a file in the temporary folder.
    QByteArray signature;
    QBuffer sig(&signature);
    sig.open(QIODevice::WriteOnly);
    if (Status s = http.get(fileUrl(settings, infoFileName + signatureSuffix), sig, maxSignatureBytes);
        !s.ok())
        return downloadFailed(http, s, settings, infoFileName + signatureSuffix);
    if (!QFileInfo::exists(places.infoFile()) || !file.open(QIODevice::ReadOnly))
        return failed(
            Failure::NotFound,
            QStringLiteral(
                "Keine Update-Informationen gefunden oder es besteht keine Verbindung zum Internet !"));
    // One byte more than the limit is requested so that an oversized file can be recognised: with
    // a limit of 1048576 bytes, a longer file yields 1048577 and is refused instead of being cut
    // off. Signature check and parser both use this one array, so the bytes that are parsed are
    // the bytes that were verified.
    const QByteArray info = file.read(maxInfoBytes + 1);

    // Nothing of the file is trusted before its signature is.
    if (info.size() > maxInfoBytes || !verifySignature(info, signature, settings.publicKey))
        return failed(
            Failure::Untrusted,
            QStringLiteral("Die Update-Informationen tragen keine gültige Signatur des Herstellers "
                           "und werden nicht verwendet.\nEs wird nichts installiert.\n\n"
                           "Bitte versuchen Sie es später noch einmal. Besteht der Fehler weiter, wenden "
                           "Sie sich bitte an das Kaderblatt-Team."));
    Result<QList<InfoRow>> rows = parseInfo(info);
    if (!rows)
        return failed(Failure::Invalid, rows.error() + QStringLiteral("\nEs wird nichts installiert."));
    CheckResult r;
    r.rows = rows.value();
    compareWithLocal(r.rows, places);
    return r;
}

} // namespace

Status installUpdates(HttpClient &http, const Settings &settings, const Places &places, QList<InfoRow> &rows,
                      const InstallSteps &steps) {
    // Collects the checked downloads. Leaving the loop early means commit() is never reached, so
    // one failed file keeps all the others from being installed.
    Staging staging;
    Status s = Status::success();
    for (const InfoRow &row : std::as_const(rows)) {
        if (!row.offered || row.name.isEmpty())
            continue;
        // Both callbacks may be left empty, and calling an empty std::function would throw.
        if (steps.downloadStarts)
            steps.downloadStarts(row);
        s = staging.add(http, fileUrl(settings, row.name), row, localPath(row, places));
        if (!s.ok())
            break;
        if (steps.downloaded)
            steps.downloaded(row);
    }
    // If no row is offered, the status is still success and an empty staging is committed.
    if (s.ok())
        s = staging.commit();
    if (!s.ok()) {
        removePartialDownloads(places);
        // This runs after a failed download as well as after a failed commit. If it fails too, its
        // text is added to the first error, so the user still learns the original cause.
        if (!restoreMainProgram(places))
            return Status::failure(
                s.error() + u"\nDas Programm \"" + QDir::toNativeSeparators(places.mainProgram()) +
                u"\" konnte nicht aus seiner .BAK-Kopie zurückgeholt werden; bitte benennen "
                u"Sie die .BAK-Datei von Hand um.");
        return s;
    }
    // The marks are cleared only after the commit. After a failure they stay, and the same list
    // can be used for another attempt.
    for (InfoRow &row : rows)
        row.offered = false;
    return s;
}

} // namespace kb::update
