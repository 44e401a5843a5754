#pragma once
// The own club's games as an iCalendar file (RFC 5545) for phones and the club's web page: one
// event per game with a UID that stays the same when the plan is imported again, so a calendar
// updates its entries instead of adding them twice.
#include "clubgames.h"
#include "core/result.h"

#include <QByteArray>
#include <QDateTime>

namespace kb::league {

struct IcsCalendar {
    QByteArray data;
    int events = 0;  // games written
    int skipped = 0; // games without a date, which no calendar can place
};

// The identifier of a game's event: season, plan code and game number.
QString gameUid(const ClubGame &game);

// `stamp` is the moment of the export (DTSTAMP, and the revision number that lets a newer export
// replace an older one).
IcsCalendar spieleIcs(const QList<ClubGame> &games, const QString &clubName, const QDateTime &stamp);

// Writes the calendar in one go (an existing file is replaced only when all is written); refuses
// when no game has a date.
Result<IcsCalendar> writeSpieleIcs(const QString &path, const QList<ClubGame> &games, const QString &clubName,
                                   const QDateTime &stamp);

// The file name the export proposes: "Spiele", the club, the season and the side shown, without
// characters a file name cannot hold.
QString icsFileName(const QString &clubName, const QString &season, GameSide side);

namespace IcsTexts {
inline const QString caption = QStringLiteral("Kalender exportieren");
inline const QString filter = QStringLiteral("iCalendar-Dateien (*.ics)");
QString written(int events, int skipped, const QString &path);
} // namespace IcsTexts

} // namespace kb::league
