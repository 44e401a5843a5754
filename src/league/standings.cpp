#include "standings.h"

#include "core/database.h"
#include "core/sqlstatement.h"
#include "leaguestate.h"

#include <QSqlQuery>
#include <algorithm>
#include <array>
#include <optional>

namespace kb::league {

Result<StandingsInput> loadStandingsInput(int planId, int last) {
    StandingsInput in;
    in.lastMatchday = last;
    QSqlQuery q(Database::connection());
    q.setForwardOnly(true);
    if (!Database::run(q, QStringLiteral("SELECT Dreipunkte, Tordifferenz FROM PlanID WHERE IDNr = ?"),
                       {planId}))
        return Database::errorOf(q);
    if (q.next()) {
        in.rules.dreipunkte = q.value(0).toBool();
        in.rules.tordifferenz = q.value(1).toBool();
    }
    if (!Database::run(q,
                       QStringLiteral("SELECT StaffNr, AusserKon, Abzug, KorrTore, KorrGegen FROM StVereine "
                                      "WHERE PlanID = ? ORDER BY Zaehler"),
                       {planId}))
        return Database::errorOf(q);
    while (q.next())
        in.teams.push_back({q.value(0).toInt(), q.value(1).toBool(), q.value(2).toInt(), q.value(3).toInt(),
                            q.value(4).toInt()});
    // The games and the stored rows are read through SQLite's own statement: a season has
    // thousands of values, each of which QSqlQuery would hand over in a QVariant.
    SqlStatement games(
        QStringLiteral("SELECT Spieltag, Verein1, Verein2, ToreV1, ToreV2, ToreV1Wert, GToreV1Wert, "
                       "ToreV2Wert, GToreV2Wert, PktV1, PktV2 FROM Spielplan WHERE PlanID = ? "
                       "ORDER BY Spieltag, Zaehler"));
    if (!games.status().ok())
        return games.status();
    games.bind(0, planId);
    while (games.next()) {
        const auto value = [&](int i, int none) { return games.isNull(i) ? none : games.intValue(i); };
        in.games.push_back({value(0, 0), value(1, 0), value(2, 0), value(3, -1), value(4, -1), value(5, 0),
                            value(6, 0), value(7, 0), value(8, 0), value(9, 0), value(10, 0)});
    }
    if (!games.status().ok())
        return games.status();
    return in;
}

namespace {

// Stored values that the computation cannot read as numbers.
Status repairTeamColumns() {
    for (const char *repair : {"UPDATE StVereine SET AusserKon = 0 WHERE AusserKon IS NULL",
                               "UPDATE StVereine SET KorrTore = 0 WHERE KorrTore IS NULL",
                               "UPDATE StVereine SET KorrGegen = 0 WHERE KorrGegen IS NULL",
                               "UPDATE StVereine SET Abzug = 0 WHERE Abzug IS NULL"})
        if (Status s = Database::exec(QLatin1String(repair)); !s.ok())
            return s;
    return Status::success();
}

// One row per team and matchday in Tabellen; rebuilt from scratch unless every matchday 1..highest
// has exactly n rows. Returns the row keys per matchday in stored order, and whether the rows were
// rebuilt (then every matchday must be written).
// A stored row with the values it holds, so that only rows the computation changes are rewritten:
// a save of one matchday's results touches the standings from that matchday on, not the whole season.
struct StoredRow {
    int id = 0;
    std::array<int, 27> values{}; // Verein, Platz, PlatzVor, then the G, H and A counters
    std::array<std::optional<double>, 3> quotients;
};

struct TableRows {
    std::vector<std::vector<StoredRow>> ids; // by matchday
    bool rebuilt = false;
};

Result<TableRows> prepareTableRows(int planId, int n, int highest) {
    QSqlQuery q(Database::connection());
    q.setForwardOnly(true);
    if (!Database::run(
            q, QStringLiteral("SELECT Spieltag, COUNT(*) FROM Tabellen WHERE PlanID = ? GROUP BY Spieltag"),
            {planId}))
        return Database::errorOf(q);
    int matchdaysWithRows = 0;
    bool layoutOk = true;
    while (q.next()) {
        const int day = q.value(0).toInt();
        ++matchdaysWithRows;
        if (day < 1 || day > highest || q.value(1).toInt() != n)
            layoutOk = false;
    }
    TableRows rows;
    if (!layoutOk || matchdaysWithRows != (n > 0 ? highest : 0)) {
        if (Status s = Database::exec(QStringLiteral("DELETE FROM Tabellen WHERE PlanID = ?"), {planId});
            !s.ok())
            return s;
        SqlStatement insert(QStringLiteral("INSERT INTO Tabellen (PlanID, Verein, Spieltag, Platz, PlatzVor, "
                                           "GSpiele, GGew, GUnent, GVerl, GTore, "
                                           "GGegen, GPlus, GMinus, HSpiele, HGew, HUnent, HVerl, HTore, "
                                           "HGegen, HPlus, HMinus, ASpiele, AGew, "
                                           "AUnent, AVerl, ATore, AGegen, APlus, AMinus, GTorquotient, "
                                           "HTorquotient, ATorquotient) VALUES "
                                           "(?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
                                           "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)"));
        if (!insert.status().ok())
            return insert.status();
        for (int day = 1; day <= highest; ++day)
            for (int d = 1; d <= n; ++d) {
                insert.bind(0, planId);
                insert.bind(1, d);
                insert.bind(2, day);
                insert.bind(3, d);
                if (Status s = insert.run(); !s.ok())
                    return s;
            }
        rows.rebuilt = true;
    }

    // The rows of each matchday in stored order take the teams by position.
    SqlStatement stored(QStringLiteral(
        "SELECT LfdNr, Spieltag, Verein, Platz, PlatzVor, GSpiele, GGew, GUnent, GVerl, GTore, "
        "GGegen, GPlus, GMinus, HSpiele, HGew, HUnent, HVerl, HTore, HGegen, HPlus, HMinus, "
        "ASpiele, AGew, AUnent, AVerl, ATore, AGegen, APlus, AMinus, GTorquotient, HTorquotient, "
        "ATorquotient FROM Tabellen WHERE PlanID = ? ORDER BY Spieltag, LfdNr"));
    if (!stored.status().ok())
        return stored.status();
    stored.bind(0, planId);
    rows.ids.resize(size_t(highest) + 1);
    while (stored.next()) {
        StoredRow row;
        row.id = stored.intValue(0);
        for (int i = 0; i < 27; ++i)
            row.values[size_t(i)] = stored.isNull(2 + i) ? -32768 : stored.intValue(2 + i);
        for (int i = 0; i < 3; ++i)
            if (!stored.isNull(29 + i))
                row.quotients[size_t(i)] = stored.doubleValue(29 + i);
        const int day = stored.intValue(1);
        if (day >= 0 && day <= highest)
            rows.ids[size_t(day)].push_back(row);
    }
    if (!stored.status().ok())
        return stored.status();
    return rows;
}

// Writes the computed standings of matchdays `first` and later into their prepared rows.
Status storeStandings(const std::vector<MatchdayStandings> &standings, const TableRows &rows, int first) {
    SqlStatement update(QStringLiteral("UPDATE Tabellen SET Verein = ?, Platz = ?, PlatzVor = ?, GSpiele = "
                                       "?, GGew = ?, GUnent = ?, GVerl = ?, "
                                       "GTore = ?, GGegen = ?, GPlus = ?, GMinus = ?, HSpiele = ?, HGew = ?, "
                                       "HUnent = ?, HVerl = ?, HTore = ?, "
                                       "HGegen = ?, HPlus = ?, HMinus = ?, ASpiele = ?, AGew = ?, AUnent = "
                                       "?, AVerl = ?, ATore = ?, AGegen = ?, "
                                       "APlus = ?, AMinus = ?, GTorquotient = COALESCE(?, GTorquotient), "
                                       "HTorquotient = COALESCE(?, HTorquotient), "
                                       "ATorquotient = COALESCE(?, ATorquotient) WHERE LfdNr = ?"));
    if (!update.status().ok())
        return update.status();
    const auto bindQuotient = [&update](int index, const std::optional<double> &v) {
        if (v)
            update.bind(index, *v);
        else
            update.bindNull(index);
    };
    for (const MatchdayStandings &day : standings) {
        if (day.spieltag < std::max(first, 1))
            continue;
        const std::vector<StoredRow> &ids = rows.ids[size_t(day.spieltag)];
        for (size_t i = 0; i < day.rows.size() && i < ids.size(); ++i) {
            const StandingsRow &r = day.rows[i];
            std::array<int, 27> computed{r.verein, r.platz, r.platzVor};
            size_t k = 3;
            for (const Counters *c : {&r.g, &r.h, &r.a})
                for (int v : {c->spiele, c->gew, c->unent, c->verl, c->tore, c->gegen, c->plus, c->minus})
                    computed[k++] = v;
            const auto sameQuotient = [](const std::optional<double> &next,
                                         const std::optional<double> &stored) {
                return !next || next == stored;
            };
            if (computed == ids[i].values && sameQuotient(r.gQuot, ids[i].quotients[0]) &&
                sameQuotient(r.hQuot, ids[i].quotients[1]) && sameQuotient(r.aQuot, ids[i].quotients[2]))
                continue;
            int b = 0;
            for (const int v : computed)
                update.bind(b++, v);
            bindQuotient(b++, r.gQuot);
            bindQuotient(b++, r.hQuot);
            bindQuotient(b++, r.aQuot);
            update.bind(b, ids[i].id);
            if (Status s = update.run(); !s.ok())
                return s;
        }
    }
    return Status::success();
}

} // namespace

Status TabellenBerechnenInTransaction(int planId, int first, int last) {
    if (Status s = repairTeamColumns(); !s.ok())
        return s;
    Result<StandingsInput> in = loadStandingsInput(planId, last);
    if (!in.ok())
        return in.status();
    int highest = 0;
    for (const StandingsGame &g : in->games)
        highest = std::max(highest, g.spieltag);
    if (highest <= 0)
        return Status::success(); // a plan without games keeps what it has

    Result<std::vector<MatchdayStandings>> standings = computeStandings(in.value());
    if (!standings.ok())
        return standings.status();

    Result<TableRows> rows = prepareTableRows(planId, int(in->teams.size()), highest);
    if (!rows.ok())
        return rows.status();
    // Deductions are carried from matchday 1, so they start there; so does a rebuilt table.
    const bool deduction =
        std::any_of(in->teams.begin(), in->teams.end(), [](const StandingsTeam &t) { return t.abzug > 0; });
    if (deduction || rows->rebuilt)
        first = 1;
    return storeStandings(standings.value(), rows.value(), first);
}

Status refreshTeamDeductions(LeagueState &state) {
    const int loaded = state.LoadedLeague.PlanID;
    if (loaded <= 0)
        return Status::success();
    QSqlQuery q(Database::connection());
    q.setForwardOnly(true);
    if (!Database::run(
            q, QStringLiteral("SELECT StaffNr, Abzug, KorrTore, KorrGegen FROM StVereine WHERE PlanID = ?"),
            {loaded}))
        return Database::errorOf(q);
    QList<Vereine> &teams = state.LeagueTeams;
    while (q.next()) {
        const int nr = q.value(0).toInt();
        if (nr <= 0 || nr >= teams.size())
            continue;
        teams[nr].Abzug = q.value(1).toInt();
        teams[nr].AbzugTore = q.value(2).toInt();
        teams[nr].AbzugGegen = q.value(3).toInt();
    }
    return Status::success();
}

Result<QList<StoredStanding>> storedStandings(int planId, int matchday) {
    QSqlQuery q(Database::connection());
    q.setForwardOnly(true);
    if (!Database::run(
            q,
            QStringLiteral("SELECT t.Platz, t.Verein, s.Name, t.GSpiele, t.GGew, t.GUnent, t.GVerl, t.GTore, "
                           "t.GGegen, t.GPlus, t.GMinus, t.PlatzVor FROM Tabellen t LEFT JOIN StVereine s "
                           "ON s.PlanID = t.PlanID AND s.StaffNr = t.Verein "
                           "WHERE t.PlanID = ? AND t.Spieltag = ? ORDER BY t.Platz, t.LfdNr"),
            {planId, matchday}))
        return Database::errorOf(q);
    QList<StoredStanding> rows;
    while (q.next()) {
        rows.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toInt(),
                     q.value(4).toInt(), q.value(5).toInt(), q.value(6).toInt(), q.value(7).toInt(),
                     q.value(8).toInt(), q.value(9).toInt(), q.value(10).toInt()});
        rows.last().platzVor = q.value(11).toInt();
    }
    return rows;
}

Status TabellenBerechnen(int planId, int first, int last, LeagueState *loaded) {
    if (Status s = Database::transaction([=] { return TabellenBerechnenInTransaction(planId, first, last); });
        !s.ok())
        return s;
    // The loaded plan's teams show the stored deductions once they are committed.
    if (loaded && loaded->LoadedLeague.PlanID == planId)
        return refreshTeamDeductions(*loaded);
    return Status::success();
}

} // namespace kb::league
