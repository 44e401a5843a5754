#pragma once
// The two steps of the updater without a window: the check against the server and the
// installation of what it offered.
#include "updateinfo.h"

#include "core/result.h"

#include <functional>

namespace kb::update {

class HttpClient;
struct Places;
struct Settings;

// Limits on what the server may send: far above any real information file and signature.
inline constexpr qint64 maxInfoBytes = 1024 * 1024;
inline constexpr qint64 maxSignatureBytes = 512;

struct CheckResult {
    enum class Failure {
        None,
        DownloadFailed, // information file or its signature did not arrive
        NotFound,       // no local information file after the download
        Untrusted,      // signature missing or not the publisher's
        Invalid,        // signed, but an entry is not acceptable
    };
    Failure failure = Failure::None;
    QString message; // German, for every failure
    QList<InfoRow> rows;

    bool ok() const { return failure == Failure::None; }
};

// Downloads the information file into TempDbDir and its signature, checks the signature before
// anything of the file is used, parses it and compares it with the local files.
CheckResult checkForUpdates(HttpClient &http, const Settings &settings, const Places &places);

// Called while the offered files are installed.
struct InstallSteps {
    std::function<void(const InfoRow &row)> downloadStarts; // before each download
    std::function<void(const InfoRow &row)> downloaded;     // after each checked download
};

// Installs every offered row all or nothing: each file is downloaded beside its target, limited to
// its published size, and checked against its SHA-256 first; only when all are checked are the
// targets replaced (the previous content kept as ".BAK"). A failure while replacing puts the
// ".BAK" copies back; a main program file that is missing comes back from its copy. On success
// the rows are no longer offered.
Status installUpdates(HttpClient &http, const Settings &settings, const Places &places, QList<InfoRow> &rows,
                      const InstallSteps &steps = {});

} // namespace kb::update
