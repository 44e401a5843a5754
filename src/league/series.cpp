/*
 * Works out how a team's games went and how long its runs without defeat or without win lasted.
 * SerieBerechnen reads the games in date order and lets seriesOutcome turn each pair of stored
 * result values into score texts and an outcome letter; computeSeries then splits the games into
 * home and away strips and measures the runs. serieDruckVorbereiten takes the finished TeamSeries
 * and turns it into scratch rows and report variables. Nothing after the query sorts the games
 * again, so the run lengths depend on its order.
 */
#include "series.h"

#include "core/database.h"
#include "core/sqlrows.h"
#include "league/gamerow.h"
#include "report/reportoutput.h"
#include "report/scratchrows.h"

#include <QSqlQuery>
#include <algorithm>

namespace kb::league {

QString SeriesGame::datumText() const {
    // The text is exactly 10 characters long or empty, which fits the Datum column of the scratch
    // table.
    return datum.isValid() ? datum.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

SeriesOutcome seriesOutcome(int toreV1, int toreV2, bool teamIsHome) {
    constexpr int awarded = GoalCode::Wertung;
    const QString x = QStringLiteral("X"), zero = QStringLiteral("0");
    const QString won = QStringLiteral("G"), drawn = QStringLiteral("U"), lost = QStringLiteral("V");
    // Two values of 0 or more are goals. For 1:3 with the team away, own is 3 and other is 1, so
    // the outcome is "G"; the score texts stay in home-away order as "1" and "3".
    if (toreV1 >= 0 && toreV2 >= 0) {
        const int own = teamIsHome ? toreV1 : toreV2, other = teamIsHome ? toreV2 : toreV1;
        return {QString::number(toreV1), QString::number(toreV2),
                own == other  ? drawn
                : own > other ? won
                              : lost};
    }
    // The side holding the awarded code against a 0 is the winner, so the letter depends on which
    // side the team played.
    if (toreV1 == awarded && toreV2 == 0)
        return {x, zero, teamIsHome ? won : lost};
    if (toreV1 == 0 && toreV2 == awarded)
        return {zero, x, teamIsHome ? lost : won};
    // Awarded on both sides counts as a defeat for either team.
    if (toreV1 == awarded && toreV2 == awarded)
        return {x, x, lost};
    // Other combinations, such as the awarded code against 2 goals, give empty texts and an empty
    // outcome. Such a game is neither unbeaten nor winless and so ends both kinds of run.
    return {};
}

int longestRun(const QList<bool> &cells) {
    int best = 0, current = 0;
    for (bool c : cells) {
        // For true, true, false, true the counter goes 1, 2, 0, 1 and best stays at 2. An empty
        // list gives 0.
        current = c ? current + 1 : 0;
        best = std::max(best, current);
    }
    return best;
}

namespace {

RunLengths runsOf(const QList<SeriesGame> &games, const QList<int> &strip) {
    // A draw is true in both lists. The outcomes G, U, V give true, true, false for unbeaten and
    // false, true, true for winless, so both runs are 2 long.
    QList<bool> unbeaten, winless;
    for (int i : strip) {
        unbeaten << games[i].unbeaten();
        winless << games[i].winless();
    }
    return {longestRun(unbeaten), longestRun(winless)};
}

} // namespace

TeamSeries computeSeries(int team, const QList<SeriesGame> &games, int highestMatchday, int lastMatchday) {
    TeamSeries s;
    s.team = team;
    s.games = games;
    s.lastMatchday = lastMatchday;
    // Surplus games of a plan that holds more games per team than matchdays get columns of their own.
    s.columns = std::max<int>(highestMatchday, int(games.size()));
    // This list just counts up, because a game's position in the strip of all games is its index.
    // With games at home, away, home, the home strip becomes 0, 2 and the away strip 1.
    QList<int> all;
    for (int i = 0; i < games.size(); ++i) {
        all << i;
        (games[i].home ? s.home : s.away) << i;
    }
    // Runs go over every game of a strip: a game without outcome leaves a white cell that ends a run.
    s.all = runsOf(games, all);
    s.homeRuns = runsOf(games, s.home);
    s.awayRuns = runsOf(games, s.away);
    return s;
}

Result<TeamSeries> SerieBerechnen(int planId, int team) {
    // One query object serves all three statements, so each result is read out before the next one
    // is run.
    QSqlQuery q(Database::connection());
    q.setForwardOnly(true);
    if (!Database::run(q, QStringLiteral("SELECT MAX(Spieltag) FROM Spielplan WHERE PlanID = ?"), {planId}))
        return Database::errorOf(q);
    // MAX over no rows still returns one row holding NULL, which toInt turns into 0; a plan
    // without games therefore gives 0.
    const int highest = q.next() ? q.value(0).toInt() : 0;
    if (!Database::run(
            q, QStringLiteral("SELECT MAX(Spieltag) FROM Spielplan WHERE PlanID = ? AND ") + hasResultSql(),
            {planId}))
        return Database::errorOf(q);
    // Stays 0 as long as no game of the plan meets the result condition.
    const int last = q.next() ? q.value(0).toInt() : 0;

    // Games without a date first, on a server too (it would put NULL last).
    if (!Database::run(
            q,
            QStringLiteral(
                "SELECT D.Spieltag, D.Verein1, D.Verein2, D1.Name AS Heim, D2.Name AS Ausw, D.ToreV1, "
                "D.ToreV2, D.DatumAngesetzt, D.Zeit FROM Spielplan D "
                "LEFT JOIN StVereine D1 ON D1.PlanID = D.PlanID AND D1.StaffNr = D.Verein1 "
                "LEFT JOIN StVereine D2 ON D2.PlanID = D.PlanID AND D2.StaffNr = D.Verein2 "
                "WHERE D.PlanID = ? AND (D.Verein1 = ? OR D.Verein2 = ?) "
                "ORDER BY D.DatumAngesetzt NULLS FIRST, D.Spieltag, D.Zaehler"),
            {planId, team, team}))
        return Database::errorOf(q);
    // The left joins keep a game whose team number has no row in StVereine; its name is then
    // empty. Games on the same date are ordered by matchday, then by Zaehler.
    QList<SeriesGame> games;
    const GameRowReader reader(q);
    const Database::Columns c(q);
    // The two names come from the joins and are read here by position, looked up once before the
    // loop; the other fields come through the GameRowReader.
    const int heim = c["Heim"], ausw = c["Ausw"];
    while (q.next()) {
        const GameRow row = reader.read();
        SeriesGame g;
        g.spieltag = row.spieltag;
        g.verein1 = row.verein1;
        g.verein2 = row.verein2;
        g.heim = q.value(heim).toString();
        g.ausw = q.value(ausw).toString();
        // Must be set before seriesOutcome is called, which needs the team's side to choose the
        // letter.
        g.home = g.verein1 == team;
        const SeriesOutcome o = seriesOutcome(row.toreV1, row.toreV2, g.home);
        g.t1 = o.t1;
        g.t2 = o.t2;
        g.guv = o.guv;
        g.datum = row.datumAngesetzt;
        g.zeit = row.zeit;
        games << g;
    }
    return computeSeries(team, games, highest, last);
}

QString gamesText(int count) {
    return count == 1 ? QStringLiteral("1 Spiel") : QString::number(count) + QStringLiteral(" Spiele");
}

QString gameHint(const SeriesGame &g) {
    const QString br = QStringLiteral("<br>");
    // Names, scores and time are escaped because the hint is rich text: a team name containing "&"
    // or "<" would otherwise be read as markup. Without a result only the colon stands between the
    // empty scores.
    return QStringLiteral("<b><font color=\"blue\">") + g.heim.toHtmlEscaped() + QStringLiteral(" - ") +
           g.ausw.toHtmlEscaped() + QStringLiteral("&nbsp;&nbsp;&nbsp;") + g.t1.toHtmlEscaped() +
           QStringLiteral(" : ") + g.t2.toHtmlEscaped() + QStringLiteral("</font></b>") + br + br +
           QString::number(g.spieltag) + QStringLiteral(". Spieltag") + br + QStringLiteral("Datum: ") +
           g.datumText() + br + QStringLiteral("Anstoß: ") + g.zeit.toHtmlEscaped();
}

QString unbeatenHint() {
    return QStringLiteral("<b><font color=\"green\">Serien ohne Niederlage</font></b>");
}

QString winlessHint() {
    return QStringLiteral("<b><font color=\"red\">Serien ohne Sieg</font></b>");
}

QString seriesScratchColumns() {
    // The order of these columns is the order of the values that serieDruckVorbereiten supplies
    // for each game; change both together.
    return QStringLiteral(
        "Datum VARCHAR(10), Heim VARCHAR(30), Ausw VARCHAR(30), T1 VARCHAR(3), T2 VARCHAR(3), "
        "GUV VARCHAR(1), oNied VARCHAR(1), oSieg VARCHAR(1)");
}

Result<PreparedReport> serieDruckVorbereiten(const ReportContext &context, const TeamSeries &series,
                                             const QString &teamName, const QString &bezeichnung,
                                             const QString &spielzeit) {
    using ReportOutput::Scratch;
    // Marks a game that belongs to a run in oNied or oSieg; a draw gets the mark in both columns.
    const QString one = QStringLiteral("1");
    const Status filled = ReportOutput::buildScratch(
        Scratch::Temp, seriesScratchColumns(), series.games, [&](const SeriesGame &g) {
            return QVariantList{sqlText(g.datumText()),
                                sqlText(g.heim),
                                sqlText(g.ausw),
                                sqlText(g.t1),
                                sqlText(g.t2),
                                sqlText(g.guv),
                                sqlText(g.unbeaten() ? one : QString()),
                                sqlText(g.winless() ? one : QString())};
        });
    // A scratch table that could not be filled ends the printout here, before any report is
    // prepared.
    if (!filled.ok())
        return filled;
    ReportVariables vars;
    // The run lengths are taken from the series as computed, not counted again from the scratch
    // rows.
    vars.text(QStringLiteral("Verein"), teamName)
        .text(QStringLiteral("Staffel"), bezeichnung + QStringLiteral(", Spielzeit ") + spielzeit)
        .text(QStringLiteral("GesON"), gamesText(series.all.unbeaten))
        .text(QStringLiteral("GesOS"), gamesText(series.all.winless))
        .text(QStringLiteral("HeimON"), gamesText(series.homeRuns.unbeaten))
        .text(QStringLiteral("HeimOS"), gamesText(series.homeRuns.winless))
        .text(QStringLiteral("AuswON"), gamesText(series.awayRuns.unbeaten))
        .text(QStringLiteral("AuswOS"), gamesText(series.awayRuns.winless));
    return ReportOutput::prepare(context, Templates::serien, vars);
}

} // namespace kb::league
