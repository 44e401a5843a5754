#pragma once
// Putting one published file in place of the local one.
#include "core/result.h"

class QString;
class QUrl;

namespace kb::update {

class HttpClient;
struct InfoRow;
struct Places;
struct Settings;

// Where a published file is fetched from: UpdateBaseUrl + "U_KB8/" + bare name.
QUrl fileUrl(const Settings &settings, const QString &name);

// Downloads the file of `row` beside `targetPath`, checks its SHA-256, gives it the published date
// as file time and only then replaces the target, whose previous content is kept as ".BAK".
// On failure the target is as before (or restored from its ".BAK" copy).
Status installFile(HttpClient &http, const QUrl &url, const InfoRow &row, const QString &targetPath);

// After a failed installation: a main program file that is missing comes back from its ".BAK" copy.
void restoreMainProgram(const Places &places);

} // namespace kb::update
