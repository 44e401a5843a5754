#pragma once
// Putting published files in place of the local ones, all or nothing.
#include "core/result.h"

#include <QList>
#include <QString>

class QUrl;

namespace kb::update {

class HttpClient;
struct InfoRow;
struct Places;
struct Settings;

// Where a published file is fetched from: UpdateBaseUrl + "U_KB8/" + bare name.
QUrl fileUrl(const Settings &settings, const QString &name);

// Files downloaded and checked beside their targets, waiting to be put in place together.
// What is not put in place is removed with the staging.
class Staging {
public:
    Staging() = default;
    ~Staging();
    Staging(const Staging &) = delete;
    Staging &operator=(const Staging &) = delete;

    // Downloads the file of `row` beside `targetPath`, stopping at its published size, checks its
    // SHA-256 and gives it the published date as file time. The target is not touched.
    Status add(HttpClient &http, const QUrl &url, const InfoRow &row, const QString &targetPath);

    // Replaces every target by its file, keeping the previous content as ".BAK". When one cannot
    // be replaced, the targets replaced before are put back from their ".BAK" copies.
    Status commit();

private:
    struct Part {
        QString path;   // the checked download
        QString target; // where it goes
    };
    QList<Part> m_parts;
};

// Removes the hidden ".kbupdate-*" files that a download left beside its targets in the program
// and the report folder (a run that was ended or killed meanwhile).
void removePartialDownloads(const Places &places);

// After a failed installation: a main program file that is missing comes back from its ".BAK" copy.
// False when it is missing and could not be brought back.
bool restoreMainProgram(const Places &places);

} // namespace kb::update
