#include "standings.h"

#include "core/database.h"
#include "core/sqlrows.h"
#include "core/sqlstatement.h"
#include "leaguestate.h"

#include <QSqlQuery>
#include <algorithm>
#include <array>
#include <optional>

namespace kb::league {

Result<StandingsRules> loadStandingsRules(int planId, bool *found) {
    // The whole row: a file opened only for reading may be older than the column of the rule.
    SqlStatement plan(QStringLiteral("SELECT * FROM PlanID WHERE IDNr = ?"));
    plan.bind(0, planId);
    StandingsRules rules;
    const bool exists = plan.next();
    if (found)
        *found = exists;
    if (exists) {
        const Database::Columns c(plan);
        rules.dreipunkte = plan.value(c["Dreipunkte"]).toBool();
        const bool tordifferenz = plan.value(c["Tordifferenz"]).toBool();
        const int stored = c.find("Tabellenregel");
        // A rule the program does not know counts as the older flag says.
        rules.tieBreak = (stored >= 0 ? tieBreakFromName(plan.value(stored).toString()) : std::nullopt)
                             .value_or(tordifferenz ? TieBreak::Tordifferenz : TieBreak::Torquotient);
    }
    if (!plan.status().ok())
        return plan.status();
    return rules;
}

// Read through SQLite's own statements, kept prepared: a season has thousands of values, each of
// which QSqlQuery would hand over in a QVariant, and the standings are computed after every save of
// results.
Result<std::vector<StandingsTeam>> loadStandingsTeams(int planId) {
    std::vector<StandingsTeam> result;
    SqlStatement teams(QStringLiteral("SELECT StaffNr, AusserKon, Abzug, KorrTore, KorrGegen FROM StVereine "
                                      "WHERE PlanID = ? ORDER BY Zaehler"),
                       SqlStatement::Lifetime::Kept);
    teams.bind(0, planId);
    {
        const Database::Columns c(teams);
        const int staffNr = c["StaffNr"], ausserKon = c["AusserKon"], abzug = c["Abzug"],
                  korrTore = c["KorrTore"], korrGegen = c["KorrGegen"];
        while (teams.next())
            result.push_back({teams.value(staffNr).toInt(), teams.value(ausserKon).toBool(),
                              teams.value(abzug).toInt(), teams.value(korrTore).toInt(),
                              teams.value(korrGegen).toInt()});
    }
    if (!teams.status().ok())
        return teams.status();
    return result;
}

Result<std::vector<StandingsGame>> loadStandingsGames(int planId) {
    // The games by matchday in stored order. SQLite sorting them costs more than reading them, so
    // they are read in stored order and sorted here, the way SQL orders whole numbers and NULL. A
    // matchday held as text or a fraction (never stored by the program) leaves the sort to SQLite.
    struct Read {
        std::pair<bool, qint64> matchday; // NULL first
        StandingsGame game;
    };
    std::vector<Read> read;
    bool integral = true;
    const auto readGames = [&](const QString &sql) -> Status {
        SqlStatement games(sql, SqlStatement::Lifetime::Kept);
        games.bind(0, planId);
        read.clear();
        const Database::Columns c(games);
        const int spieltag = c["Spieltag"], verein1 = c["Verein1"], verein2 = c["Verein2"],
                  toreV1 = c["ToreV1"], toreV2 = c["ToreV2"], toreV1Wert = c["ToreV1Wert"],
                  gToreV1Wert = c["GToreV1Wert"], toreV2Wert = c["ToreV2Wert"],
                  gToreV2Wert = c["GToreV2Wert"], pktV1 = c["PktV1"], pktV2 = c["PktV2"];
        while (games.next()) {
            const bool null = games.isNull(spieltag);
            integral = integral && (null || games.isInteger(spieltag));
            read.push_back(
                {{!null, games.int64Value(spieltag)},
                 {games.intValue(spieltag, 0), games.intValue(verein1, 0), games.intValue(verein2, 0),
                  games.intValue(toreV1, GoalCode::KeinErgebnis),
                  games.intValue(toreV2, GoalCode::KeinErgebnis), games.intValue(toreV1Wert, 0),
                  games.intValue(gToreV1Wert, 0), games.intValue(toreV2Wert, 0),
                  games.intValue(gToreV2Wert, 0), games.intValue(pktV1, 0), games.intValue(pktV2, 0)}});
        }
        return games.status();
    };
    const QString columns = QStringLiteral(
        "SELECT Spieltag, Verein1, Verein2, ToreV1, ToreV2, ToreV1Wert, GToreV1Wert, ToreV2Wert, "
        "GToreV2Wert, PktV1, PktV2 FROM Spielplan WHERE PlanID = ? ORDER BY ");
    if (Status s = readGames(columns + QStringLiteral("Zaehler")); !s.ok())
        return s;
    if (integral) {
        std::stable_sort(read.begin(), read.end(),
                         [](const Read &x, const Read &y) { return x.matchday < y.matchday; });
    } else if (Status s = readGames(columns + QStringLiteral("Spieltag, Zaehler")); !s.ok()) {
        return s;
    }
    std::vector<StandingsGame> games;
    games.reserve(read.size());
    for (const Read &r : read)
        games.push_back(r.game);
    return games;
}

Result<StandingsInput> loadStandingsInput(int planId, int last) {
    StandingsInput in;
    in.lastMatchday = last;
    Result<StandingsRules> rules = loadStandingsRules(planId);
    if (!rules.ok())
        return rules.status();
    in.rules = rules.value();
    Result<std::vector<StandingsTeam>> teams = loadStandingsTeams(planId);
    if (!teams.ok())
        return teams.status();
    in.teams = std::move(teams.value());
    Result<std::vector<StandingsGame>> games = loadStandingsGames(planId);
    if (!games.ok())
        return games.status();
    in.games = std::move(games.value());
    return in;
}

namespace {

// Stored values that the computation cannot read as numbers.
Status repairTeamColumns() {
    SqlStatement repair(
        QStringLiteral("UPDATE StVereine SET AusserKon = COALESCE(AusserKon, 0), "
                       "KorrTore = COALESCE(KorrTore, 0), KorrGegen = COALESCE(KorrGegen, 0), "
                       "Abzug = COALESCE(Abzug, 0) WHERE AusserKon IS NULL OR KorrTore IS NULL "
                       "OR KorrGegen IS NULL OR Abzug IS NULL"),
        SqlStatement::Lifetime::Kept);
    return repair.run();
}

// The figures of a row of Tabellen that the computation writes, in the order of StoredRow::values, and
// its goal quotients.
constexpr std::array<const char *, 27> kFigures = {
    "Verein", "Platz",   "PlatzVor", "GSpiele", "GGew",   "GUnent", "GVerl",  "GTore",  "GGegen",
    "GPlus",  "GMinus",  "HSpiele",  "HGew",    "HUnent", "HVerl",  "HTore",  "HGegen", "HPlus",
    "HMinus", "ASpiele", "AGew",     "AUnent",  "AVerl",  "ATore",  "AGegen", "APlus",  "AMinus"};
constexpr std::array<const char *, 3> kQuotients = {"GTorquotient", "HTorquotient", "ATorquotient"};

// A stored row with the values it holds, so that only rows the computation changes are rewritten:
// a save of one matchday's results touches the standings from that matchday on, not the whole season.
struct StoredRow {
    int id = 0;
    std::array<int, kFigures.size()> values{}; // Verein, Platz, PlatzVor, then the G, H and A counters
    std::array<std::optional<double>, kQuotients.size()> quotients;
};

// One row per team and matchday in Tabellen, by matchday in stored order.
struct TableRows {
    std::vector<std::vector<StoredRow>> ids; // by matchday
    bool rebuilt = false;                    // then every matchday must be written
};

// Reads the plan's rows of matchdays 1..highest; false when the table does not have exactly
// n rows for each of them and no others.
Result<bool> readTableRows(int planId, int n, int highest, TableRows &rows) {
    static const QString sql = QStringLiteral("SELECT LfdNr, Spieltag, ") +
                               Database::columnNames(kFigures).join(QStringLiteral(", ")) +
                               QStringLiteral(", ") +
                               Database::columnNames(kQuotients).join(QStringLiteral(", ")) +
                               QStringLiteral(" FROM Tabellen WHERE PlanID = ? ORDER BY Spieltag, LfdNr");
    SqlStatement stored(sql, SqlStatement::Lifetime::Kept);
    stored.bind(0, planId);
    const Database::Columns c(stored);
    const int lfdNr = c["LfdNr"], spieltag = c["Spieltag"];
    std::array<int, kFigures.size()> figures;
    for (size_t i = 0; i < kFigures.size(); ++i)
        figures[i] = c[kFigures[i]];
    std::array<int, kQuotients.size()> quotients;
    for (size_t i = 0; i < kQuotients.size(); ++i)
        quotients[i] = c[kQuotients[i]];
    rows.ids.assign(size_t(highest) + 1, {});
    for (std::vector<StoredRow> &day : rows.ids)
        day.reserve(size_t(n));
    bool layoutOk = true;
    while (stored.next()) {
        const int day = stored.intValue(spieltag);
        if (day < 1 || day > highest || !stored.isInteger(spieltag) ||
            rows.ids[size_t(day)].size() >= size_t(n)) {
            layoutOk = false;
            continue;
        }
        StoredRow &row = rows.ids[size_t(day)].emplace_back();
        row.id = stored.intValue(lfdNr);
        for (size_t i = 0; i < figures.size(); ++i)
            row.values[i] = stored.intValue(figures[i], -32768);
        for (size_t i = 0; i < quotients.size(); ++i)
            row.quotients[i] = stored.optionalDouble(quotients[i]);
    }
    if (!stored.status().ok())
        return stored.status();
    for (int day = 1; day <= highest; ++day)
        if (rows.ids[size_t(day)].size() != size_t(n))
            layoutOk = false;
    return layoutOk;
}

// The rows of the plan whose standings were stored last, with the values written, kept for the next
// computation after a save of results: reading them back costs more than the rest together. They
// are used only while the mark says that nothing else can have written the table since.
struct KeptRows {
    int planId = 0, n = 0, highest = 0;
    TableMark mark;
    TableRows rows;
};

KeptRows &keptRows() {
    static KeptRows kept;
    return kept;
}

constexpr const char *kTable = "Tabellen";

// The kept rows of the plan if they still hold, or none.
std::optional<TableRows> takeKeptRows(int planId, int n, int highest) {
    KeptRows &kept = keptRows();
    const bool fits = kept.planId == planId && kept.n == n && kept.highest == highest;
    kept.planId = 0; // taken or out of date
    if (!fits || !tableUnchangedSince(kTable, kept.mark))
        return std::nullopt;
    // SQLite may empty a whole table without calling the update hook; then the first row is gone.
    if (kept.rows.ids.size() > 1 && !kept.rows.ids[1].empty()) {
        SqlStatement exists(QStringLiteral("SELECT 1 FROM Tabellen WHERE LfdNr = ? AND PlanID = ?"),
                            SqlStatement::Lifetime::Kept);
        exists.bind(0, kept.rows.ids[1].front().id);
        exists.bind(1, planId);
        if (!exists.next())
            return std::nullopt;
    }
    return std::move(kept.rows);
}

// The rows kept from the last computation, or read; rebuilt from scratch unless every matchday
// 1..highest has exactly n rows.
Result<TableRows> prepareTableRows(int planId, int n, int highest) {
    if (std::optional<TableRows> kept = takeKeptRows(planId, n, highest))
        return std::move(*kept);
    TableRows rows;
    Result<bool> layoutOk = readTableRows(planId, n, highest, rows);
    if (!layoutOk.ok())
        return layoutOk.status();
    if (layoutOk.value())
        return rows;

    if (Status s = Database::exec(QStringLiteral("DELETE FROM Tabellen WHERE PlanID = ?"), {planId}); !s.ok())
        return s;
    // Every figure 0 until the computation writes it.
    QStringList columns{QStringLiteral("PlanID"), QStringLiteral("Verein"), QStringLiteral("Spieltag")};
    for (const char *figure : kFigures)
        if (qstrcmp(figure, "Verein") != 0)
            columns << QLatin1String(figure);
    for (const char *quotient : kQuotients)
        columns << QLatin1String(quotient);
    SqlRowInsert insert(QStringLiteral("Tabellen"), columns);
    QVariantList values(columns.size(), 0);
    values[0] = planId;
    for (int day = 1; day <= highest; ++day)
        for (int d = 1; d <= n; ++d) {
            values[1] = d;
            values[2] = day;
            values[3] = d; // Platz
            if (Status s = insert.add(values); !s.ok())
                return s;
        }
    if (Status s = insert.finish(); !s.ok())
        return s;
    // The new rows with their keys.
    layoutOk = readTableRows(planId, n, highest, rows);
    if (!layoutOk.ok())
        return layoutOk.status();
    rows.rebuilt = true;
    return rows;
}

// Writes the computed standings of matchdays `first` and later into their prepared rows; `rows` then
// hold what is stored.
Status storeStandings(const std::vector<MatchdayStandings> &standings, TableRows &rows, int first) {
    // The values in the order of kFigures, then the quotients (a stored one kept for none).
    static const QList<SqlRowUpdate::Column> columns = [] {
        QList<SqlRowUpdate::Column> list;
        for (const char *figure : kFigures)
            list.append({QLatin1String(figure), QStringLiteral("INTEGER")});
        for (const char *quotient : kQuotients)
            list.append({QLatin1String(quotient), QStringLiteral("FLOAT"), true});
        return list;
    }();
    SqlRowUpdate update(QStringLiteral("Tabellen"), {{QStringLiteral("LfdNr"), QStringLiteral("INTEGER")}},
                        columns);
    const auto quotient = [](const std::optional<double> &v) { return v ? QVariant(*v) : QVariant(); };
    QVariantList values;
    values.reserve(qsizetype(columns.size()));
    for (const MatchdayStandings &day : standings) {
        if (day.spieltag < std::max(first, 1))
            continue;
        std::vector<StoredRow> &ids = rows.ids[size_t(day.spieltag)];
        for (size_t i = 0; i < day.rows.size() && i < ids.size(); ++i) {
            const StandingsRow &r = day.rows[i];
            std::array<int, kFigures.size()> computed{r.verein, r.platz, r.platzVor};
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
            values.clear();
            for (const int v : computed)
                values << v;
            values << quotient(r.gQuot) << quotient(r.hQuot) << quotient(r.aQuot);
            if (Status s = update.add(values, {ids[i].id}); !s.ok())
                return s;
            ids[i].values = computed;
            for (size_t q = 0; q < 3; ++q) {
                const std::optional<double> &next = q == 0 ? r.gQuot : q == 1 ? r.hQuot : r.aQuot;
                if (next)
                    ids[i].quotients[q] = next;
            }
        }
    }
    return update.finish();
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
    if (Status s = storeStandings(standings.value(), rows.value(), first); !s.ok())
        return s;
    // Kept with a mark taken after these writes: a rollback or any other write then tells.
    KeptRows &kept = keptRows();
    kept.mark = markTable(kTable);
    if (kept.mark.valid) {
        kept.planId = planId;
        kept.n = int(in->teams.size());
        kept.highest = highest;
        kept.rows = std::move(rows.value());
    }
    return Status::success();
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
    const Database::Columns c(q);
    const int staffNr = c["StaffNr"], abzug = c["Abzug"], korrTore = c["KorrTore"],
              korrGegen = c["KorrGegen"];
    while (q.next()) {
        const int nr = q.value(staffNr).toInt();
        if (nr <= 0 || nr >= teams.size())
            continue;
        teams[nr].Abzug = q.value(abzug).toInt();
        teams[nr].AbzugTore = q.value(korrTore).toInt();
        teams[nr].AbzugGegen = q.value(korrGegen).toInt();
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
    const Database::Columns c(q);
    const int platz = c["Platz"], verein = c["Verein"], name = c["Name"], spiele = c["GSpiele"],
              gew = c["GGew"], unent = c["GUnent"], verl = c["GVerl"], tore = c["GTore"], gegen = c["GGegen"],
              plus = c["GPlus"], minus = c["GMinus"], platzVor = c["PlatzVor"];
    while (q.next()) {
        StoredStanding s;
        s.platz = q.value(platz).toInt();
        s.verein = q.value(verein).toInt();
        s.name = q.value(name).toString();
        s.spiele = q.value(spiele).toInt();
        s.gew = q.value(gew).toInt();
        s.unent = q.value(unent).toInt();
        s.verl = q.value(verl).toInt();
        s.tore = q.value(tore).toInt();
        s.gegen = q.value(gegen).toInt();
        s.plus = q.value(plus).toInt();
        s.minus = q.value(minus).toInt();
        s.platzVor = q.value(platzVor).toInt();
        rows.append(s);
    }
    return rows;
}

Result<QList<StoredStanding>> shownStandings(int planId, int matchday) {
    Result<QList<StoredStanding>> stored = storedStandings(planId, matchday);
    if (!stored.ok() || !stored->isEmpty())
        return stored;
    QSqlQuery q(Database::connection());
    q.setForwardOnly(true);
    if (!Database::run(q,
                       QStringLiteral("SELECT StaffNr, Name FROM StVereine WHERE PlanID = ? AND StaffNr > 0 "
                                      "ORDER BY StaffNr, Zaehler"),
                       {planId}))
        return Database::errorOf(q);
    QList<StoredStanding> rows;
    const Database::Columns c(q);
    const int staffNr = c["StaffNr"], name = c["Name"];
    while (q.next()) {
        StoredStanding s;
        s.platz = int(rows.size()) + 1;
        s.verein = q.value(staffNr).toInt();
        s.name = q.value(name).toString();
        rows.append(s);
    }
    return rows;
}

Status lockPlan(int planId) {
    // The first number names the kind of lock (a plan's results and standings) for this program.
    constexpr int kPlanLock = 0x4B42;
    const QString lock = Database::dialect().lockStatement();
    return lock.isEmpty() ? Status::success() : Database::exec(lock, {kPlanLock, planId});
}

Status TabellenBerechnen(int planId, int first, int last, LeagueState *loaded) {
    if (Status s = Database::transaction([=] {
            if (Status locked = lockPlan(planId); !locked.ok())
                return locked;
            return TabellenBerechnenInTransaction(planId, first, last);
        });
        !s.ok())
        return s;
    // The loaded plan's teams show the stored deductions once they are committed.
    if (loaded && loaded->LoadedLeague.PlanID == planId)
        return refreshTeamDeductions(*loaded);
    return Status::success();
}

} // namespace kb::league
