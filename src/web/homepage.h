#pragma once
// The static web site for the club's page: the standings, results and fixtures of the club's
// teams as HTML pages, JSON data files and calendar files in one folder that any web host serves
// as it is. Only files whose content changed are written, so a sync to the host moves little.
#include "core/result.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace kb::web {

// The own club, as the club settings hold it.
struct PublishClub {
    QString number; // the association's club number
    QString name;
};

struct PublishReport {
    QString season;      // the season written
    QStringList written; // file names inside the folder whose content changed, in writing order
    int unchanged = 0;   // files left as they were
};

// Writes the site of `season` (empty: the newest season) into `folder`, creating it when missing.
// `progress(done, total)` is called while writing.
Result<PublishReport> veroeffentlichen(const QString &folder, const PublishClub &club,
                                       const QString &season = {},
                                       const std::function<void(int, int)> &progress = {});

namespace PublishTexts {
inline const QString caption = QStringLiteral("Für die Homepage");
inline const QString noClubNumber =
    QStringLiteral("In den Vereinsdaten fehlt die Vereinsnummer: ohne sie sind die Mannschaften des Vereins "
                   "nicht zu finden.\nBitte zuerst die Vereinsdaten erfassen.");
inline const QString noPlans = QStringLiteral("Es sind keine Spielpläne gespeichert.");
QString badSeason(const QString &season);
QString unknownSeason(const QString &season, const QStringList &available);
QString noClubTeam(const QString &season, const QString &clubNumber);
QString cannotWrite(const QString &path, const QString &reason);
} // namespace PublishTexts

} // namespace kb::web
