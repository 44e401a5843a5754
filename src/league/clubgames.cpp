/*
 * Lists the games of one club from the league plans and prepares the list for printing.
 * clubSeasons(), seasonLeagues() and seasonTeams() supply choices for narrowing the list,
 * SpieleListen() turns a filter into one query and its rows into ClubGame values, and
 * spvDruckVorbereiten() copies such values into a scratch table for the report. The queries share
 * the program's connection and return its error when they fail, while finding nothing is a success
 * with an empty list. Conditions and their values are appended in step, since the placeholders are
 * filled by position.
 */
#include "clubgames.h"

#include "core/database.h"
#include "core/sqlrows.h"
#include "league/gamerow.h"
#include "report/reportoutput.h"
#include "report/scratchrows.h"

#include <QCollator>
#include <QRegularExpression>
#include <QSqlQuery>

#include <algorithm>

namespace kb::league {

QString sideText(GameSide side) {
    switch (side) {
    case GameSide::Heim:
        return QStringLiteral("Heimspiele");
    case GameSide::Ausw:
        return QStringLiteral("Auswärtsspiele");
    case GameSide::Alle:
        break;
    }
    // Stands after the switch so that each path returns a text; without a default branch the
    // compiler can still warn when a new side is not handled.
    return QStringLiteral("alle Spiele");
}

QString ClubGame::datumText() const {
    return datum.isValid() ? datum.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

Result<QStringList> clubSeasons() {
    QSqlQuery q(Database::connection());
    q.setForwardOnly(true);
    // The season text sorts by its leading year, so "2024/2025" comes before "2023/2024". Plans
    // with a NULL PlanTyp are left out together with type F, because a comparison with NULL is not
    // true in SQL. A NULL season comes last and reads as an empty text.
    if (!Database::run(q,
                       QStringLiteral("SELECT DISTINCT Spielzeit FROM PlanID WHERE PlanTyp <> ? "
                                      "ORDER BY Spielzeit DESC NULLS LAST"),
                       {QStringLiteral("F")}))
        return Database::errorOf(q);
    QStringList seasons;
    while (q.next())
        seasons << q.value(0).toString();
    return seasons;
}

Result<QList<LeagueChoice>> seasonLeagues(const QString &season) {
    QSqlQuery q(Database::connection());
    q.setForwardOnly(true);
    // Plans of type F are listed here too, unlike in clubSeasons(). IDNr settles equal names, so
    // the order is the same on each call.
    if (!Database::run(q,
                       QStringLiteral("SELECT IDNr, Bezeichnung FROM PlanID WHERE Spielzeit = ? "
                                      "ORDER BY Bezeichnung NULLS FIRST, IDNr"),
                       {season}))
        return Database::errorOf(q);
    QList<LeagueChoice> leagues;
    const Database::Columns c(q);
    const int idNr = c["IDNr"], bezeichnung = c["Bezeichnung"];
    while (q.next())
        leagues << LeagueChoice{q.value(idNr).toInt(), q.value(bezeichnung).toString()};
    return leagues;
}

Result<QList<TeamChoice>> seasonTeams(const QString &season, int planId) {
    QString sql = QStringLiteral("SELECT DISTINCT V.StammNr, V.Name FROM StVereine V, PlanID P "
                                 "WHERE V.PlanID = P.IDNr AND P.Spielzeit = ?");
    QVariantList values{season};
    // A planId of 0 or less means all leagues of the season.
    if (planId > 0) {
        sql += QStringLiteral(" AND P.IDNr = ?");
        values << planId;
    }
    QSqlQuery q(Database::connection());
    q.setForwardOnly(true);
    if (!Database::run(q, sql, values))
        return Database::errorOf(q);
    QList<TeamChoice> teams;
    const Database::Columns columns(q);
    const int stammNr = columns["StammNr"], name = columns["Name"];
    while (q.next()) {
        // DISTINCT compares the texts as stored, so "12" and "12 " arrive as two rows. They become
        // alike only through trimming, which is why duplicates are looked for again below.
        TeamChoice t{q.value(stammNr).toString().trimmed(), q.value(name).toString().trimmed()};
        // A team without club number has no games the list could find.
        if (!t.stammNr.isEmpty() && !teams.contains(t))
            teams << t;
    }
    // Sorted here and not by the database, so that names follow German rules whatever the server's
    // collation: "Ä" stands beside "A", not after "Z". Equal names are ordered by club number as
    // text, which puts "10" before "9".
    QCollator german(QLocale(QLocale::German, QLocale::Germany));
    german.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(teams.begin(), teams.end(), [&german](const TeamChoice &a, const TeamChoice &b) {
        const int c = german.compare(a.name, b.name);
        return c != 0 ? c < 0 : a.stammNr < b.stammNr;
    });
    return teams;
}

// An empty leagueName means the whole season was searched. A blank club number takes precedence,
// and the league is then not mentioned. The text ends with a colon, so the choice of teams has to
// follow it.
QString ClubGamesTexts::keinTeam(const QString &clubNr, const QString &leagueName) {
    const QString where = leagueName.isEmpty() ? QStringLiteral("in keiner Staffel dieser Spielzeit")
                                               : QStringLiteral("nicht in der Staffel \u201E") + leagueName +
                                                     QStringLiteral("\u201C");
    const QString nr = clubNr.trimmed().isEmpty()
                           ? QStringLiteral("Es ist keine Vereinsnummer eingetragen")
                           : QStringLiteral("Die Vereinsnummer ") + clubNr.trimmed() +
                                 QStringLiteral(" kommt ") + where + QStringLiteral(" vor");
    return nr + QStringLiteral(", darum sind keine eigenen Spiele aufgeführt. Wählen Sie eine Mannschaft, "
                               "um ihre Spiele zu sehen:");
}

std::pair<QDate, QDate> seasonRange(const QString &season) {
    // "2023/2024" gives 1 July 2023 to 30 June 2024. Any other form gives two invalid dates, which
    // SpieleListen() takes as no limit on the date.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{4})/(\\d{4})$"));
    const QRegularExpressionMatch m = pattern.match(season.trimmed());
    if (!m.hasMatch())
        return {};
    return {QDate(m.captured(1).toInt(), 7, 1), QDate(m.captured(2).toInt(), 6, 30)};
}

Result<QList<ClubGame>> SpieleListen(const ClubGamesFilter &f) {
    // A team number counts only within its plan, so both team joins also compare PlanID. The club
    // numbers must agree as well: a game drops out when either side has no matching team. The
    // Platz name comes from a subquery and not a join, so a game without a known Platz stays, with
    // NULL, and several Platz rows under one number do not multiply it.
    QString sql = QStringLiteral(
        "SELECT DISTINCT D.PlanID, D.Spieltag, D.DatumAngesetzt, D.Zeit, D.ErgText, D.ToreV1, D.ToreV2, "
        "D1.Name AS Heim, D2.Name AS Ausw, D3.IDNr, D3.Bezeichnung, D.SpielNr, D3.Spielzeit, D3.Kennung, "
        "D3.Spieldauer, (SELECT MIN(P.PlBezeichnung) FROM Platz P WHERE P.PlNummer = D.PlatzNr) AS Platz "
        "FROM Spielplan D, StVereine D1, StVereine D2, PlanID D3 "
        "WHERE D1.StaffNr = D.Verein1 AND D2.StaffNr = D.Verein2 AND D3.IDNr = D.PlanID "
        "AND D1.PlanID = D.PlanID AND D2.PlanID = D.PlanID "
        "AND D1.StammNr = D.Verein1Stamm AND D2.StammNr = D.Verein2Stamm");
    QVariantList values;
    if (f.planId > 0) {
        sql += QStringLiteral(" AND D.PlanID = ?");
        values << f.planId;
    }
    switch (f.side) {
    case GameSide::Alle:
        // The brackets are needed because AND binds tighter than OR: without them a match on
        // Verein2Stamm alone would pass without the joins. The number is bound twice, once per
        // placeholder, and a game between two teams of the club still appears once.
        sql += QStringLiteral(" AND (D.Verein1Stamm = ? OR D.Verein2Stamm = ?)");
        values << sqlText(f.clubNr) << sqlText(f.clubNr);
        break;
    case GameSide::Heim:
        sql += QStringLiteral(" AND D.Verein1Stamm = ?");
        values << sqlText(f.clubNr);
        break;
    case GameSide::Ausw:
        sql += QStringLiteral(" AND D.Verein2Stamm = ?");
        values << sqlText(f.clubNr);
        break;
    }
    // Both ends belong to the range. With a missing date or `bis` before `von` the condition is
    // left out and games of all dates come, including those without one. With the condition in
    // place, games whose DatumAngesetzt is NULL drop out.
    if (f.von.isValid() && f.bis.isValid() && f.bis >= f.von) {
        sql += QStringLiteral(" AND D.DatumAngesetzt BETWEEN ? AND ?");
        values << sqlDate(f.von) << sqlDate(f.bis);
    }
    // NULL placed as SQLite places it, where a server would put it last; the plan decides a tie.
    sql += QStringLiteral(
        " ORDER BY D.DatumAngesetzt NULLS FIRST, D.Zeit NULLS FIRST, D3.Bezeichnung NULLS FIRST, "
        "D.Spieltag, D.SpielNr, D.PlanID");

    QSqlQuery q(Database::connection());
    q.setForwardOnly(true);
    if (!Database::run(q, sql, values))
        return Database::errorOf(q);
    QList<ClubGame> games;
    const GameRowReader reader(q);
    const Database::Columns c(q);
    // Looked up once before the loop. The aliases Heim and Ausw keep the two team names apart, as
    // both columns are called Name in StVereine.
    const int heim = c["Heim"], ausw = c["Ausw"], bezeichnung = c["Bezeichnung"], spielzeit = c["Spielzeit"],
              kennung = c["Kennung"], spieldauer = c["Spieldauer"], platz = c["Platz"];
    while (q.next()) {
        const GameRow row = reader.read();
        ClubGame g;
        g.planId = row.planId;
        g.spieltag = row.spieltag;
        g.datum = row.datumAngesetzt;
        g.zeit = row.zeit;
        g.toreV1 = row.toreV1;
        g.toreV2 = row.toreV2;
        // The two codes in ToreV1 override the stored result, so a game marked Verlegt shows
        // "verl." even when its ErgText is filled.
        g.erg = g.toreV1 == GoalCode::Verlegt       ? QStringLiteral("verl.")
                : g.toreV1 == GoalCode::Ausgefallen ? QStringLiteral("ausg.")
                                                    : row.ergText;
        g.heim = q.value(heim).toString();
        g.ausw = q.value(ausw).toString();
        g.staffel = q.value(bezeichnung).toString();
        g.spielNr = row.spielNr;
        g.spielzeit = q.value(spielzeit).toString();
        g.kennung = q.value(kennung).toString();
        g.spieldauer = q.value(spieldauer).toInt();
        g.platz = q.value(platz).toString().trimmed();
        games << g;
    }
    return games;
}

QString bemerkText(const QString &season, const QString &leagueName, GameSide side, const QString &vonText,
                   const QString &bisText) {
    // With no league name and GameSide::Alle this reads, for example, "Spielzeit 2023/2024, alle
    // Staffeln, alle Spiele vom 01.07.2023 bis 30.06.2024."
    return QStringLiteral("Spielzeit ") + season + QStringLiteral(", ") +
           (leagueName.isEmpty() ? QStringLiteral("alle Staffeln") : leagueName) + QStringLiteral(", ") +
           sideText(side) + QStringLiteral(" vom ") + vonText + QStringLiteral(" bis ") + bisText +
           QStringLiteral(".");
}

QString clubGamesScratchColumns() {
    // spvDruckVorbereiten() gives its row values in exactly this order, so a column added or moved
    // here must change there too. Datum has room for the ten characters of datumText().
    return QStringLiteral("Bezeichnung VARCHAR(50), Datum VARCHAR(10), Zeit VARCHAR(5), Spieltag SMALLINT, "
                          "Verein1 VARCHAR(30), Verein2 VARCHAR(30), Erg VARCHAR(6)");
}

Result<PreparedReport> spvDruckVorbereiten(const ReportContext &context, const QList<ClubGame> &games,
                                           const QString &clubName, const QString &bemerk) {
    using ReportOutput::Scratch;
    // Refused before the scratch table is touched, so this failure leaves its earlier rows as they
    // were. Only the first game's league name is tested.
    if (games.isEmpty() || games.first().staffel.isEmpty())
        return Status::failure(ClubGamesTexts::keineDaten);
    const Status filled =
        ReportOutput::buildScratch(Scratch::Temp, clubGamesScratchColumns(), games, [](const ClubGame &g) {
            return QVariantList{sqlText(g.staffel), sqlText(g.datumText()), sqlText(g.zeit), g.spieltag,
                                sqlText(g.heim),    sqlText(g.ausw),        sqlText(g.erg)};
        });
    // The report is prepared only once the scratch table is filled; otherwise the caller gets the
    // table's failure.
    if (!filled.ok())
        return filled;
    ReportVariables vars;
    vars.text(QStringLiteral("Verein"), clubName).text(QStringLiteral("Bemerk"), bemerk);
    return ReportOutput::prepare(context, Templates::spv, vars);
}

} // namespace kb::league
