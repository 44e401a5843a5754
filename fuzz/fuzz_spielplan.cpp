// Schedule files come from another program and from users' folders: reading, converting and
// computing the standings of whatever they hold must refuse bad data without crashing.
#include "league/schedulefile.h"
#include "league/standings.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

using namespace kb::league;

namespace {

int intOf(const Row &row, const QStringList &columns, const char *column) {
    return row.value(columns.indexOf(QLatin1String(column))).toInt();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const ScheduleFile file = parseSchedule(bytes);
    (void)previewOf(file);
    const kb::Result<ScheduleRows> rows = convertSchedule(file);
    if (!rows.ok())
        return 0;

    StandingsInput in;
    in.rules = {intOf(rows->plan, planColumns(), "Dreipunkte") == 1,
                intOf(rows->plan, planColumns(), "Tordifferenz") == 1 ? TieBreak::Tordifferenz
                                                                      : TieBreak::Torquotient};
    const QStringList t = teamColumns();
    for (const Row &r : rows->teams)
        in.teams.push_back({intOf(r, t, "StaffNr"), intOf(r, t, "AusserKon") == 1, intOf(r, t, "Abzug"),
                            intOf(r, t, "KorrTore"), intOf(r, t, "KorrGegen")});
    const QStringList g = gameColumns();
    for (const Row &r : rows->games)
        in.games.push_back({intOf(r, g, "Spieltag"), intOf(r, g, "Verein1"), intOf(r, g, "Verein2"),
                            intOf(r, g, "ToreV1"), intOf(r, g, "ToreV2"), intOf(r, g, "ToreV1Wert"),
                            intOf(r, g, "GToreV1Wert"), intOf(r, g, "ToreV2Wert"), intOf(r, g, "GToreV2Wert"),
                            intOf(r, g, "PktV1"), intOf(r, g, "PktV2")});
    in.lastMatchday = 60;
    (void)computeStandings(in);
    // The games among level teams are read only under the direct comparison.
    in.rules.tieBreak = TieBreak::DirekterVergleich;
    (void)computeStandings(in);
    return 0;
}
