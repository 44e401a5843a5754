/*
 * Builds the data for two printed reports of a league plan: the fixture list, and the results with
 * standings for each matchday. In both, aufbauen queries the database and fills scratch tables,
 * and vorbereiten calls it, reads the tables back, adds what the layout needs and hands the
 * datasets and variables to ReportOutput::prepare. Both reports recreate and fill the same scratch
 * table Temp, so one run has to be read back before the next begins. Errors travel up as Status or
 * Result, and the first failing step ends the run. The flags and texts a template tests are worked
 * out here, row by row.
 */
#include "spielplandruck.h"

#include "core/calendar.h"
#include "core/database.h"
#include "core/sqlrows.h"
#include "league/gamerow.h"
#include "league/leaguestate.h"
#include "league/matchdayview.h"
#include "league/standings.h"
#include "league/standingsnotes.h"
#include "league/tiebreak.h"
#include "report/reportoutput.h"

#include <QHash>
#include <QSqlQuery>
#include <QVariantMap>
#include <algorithm>
#include <map>

namespace kb {
namespace {

// Underscore lines printed where a name, a number or a result is unknown, so that it can be
// written in by hand.
const QString kNoName = QString(18, u'_');
const QString kNoNumber = QString(9, u'_');
const QString kNoResult = QStringLiteral("__ : __");

// A team number is an index into teamNames, and 0 is not a team. A number outside the list gives
// an empty name, but cupTeamName still receives the number and the cup game reference, so a cup
// pairing that is still open can be labelled from them.
QString teamOf(const DruckStaffel &s, int staffNr, int pokalSpiel) {
    const QString name = staffNr > 0 && staffNr < s.teamNames.size() ? s.teamNames[staffNr] : QString();
    return league::cupTeamName(name, staffNr, pokalSpiel, s.planTyp == u"P");
}

// A dataset column added for the layout.
void addColumn(ReportDataset &ds, const QString &name, const QString &type, const QVariantList &values) {
    // The name, the type and one value per row are appended together, which keeps columns, types
    // and row lengths in step. Values are matched to rows by position, so the rows must already be
    // in their final order; a list that is too short leaves invalid values in the remaining rows.
    ds.columns << name;
    ds.types << type;
    for (qsizetype r = 0; r < ds.rows.size(); ++r)
        ds.rows[r] << values.value(r);
}

} // namespace

namespace SpielplanDruck {

// Looks for a counterexample: one row with a missing date is enough for false. 1 January 1900 or
// anything earlier counts as missing, like NULL. A plan without any rows in Termine has no
// counterexample and gives true.
Result<bool> spieltagDatenVollstaendig(int planId) {
    QSqlQuery q(Database::connection());
    if (!Database::run(q,
                       QStringLiteral("SELECT Datum FROM Termine WHERE PlanID = ? AND (Datum IS NULL OR "
                                      "Datum <= ?)"),
                       {planId, sqlDate(QDate(1900, 1, 1))}))
        return Database::errorOf(q);
    return !q.next();
}

// One entry per row of Termine, extra dates included. Rows without a date come first and are kept,
// so the length of the list equals the number of rows and equal dates appear repeatedly.
Result<QList<QDate>> termindaten(int planId) {
    QSqlQuery q(Database::connection());
    if (!Database::run(
            q, QStringLiteral("SELECT Datum FROM Termine WHERE PlanID = ? ORDER BY Datum NULLS FIRST"),
            {planId}))
        return Database::errorOf(q);
    QList<QDate> dates;
    while (q.next())
        dates << dateFromSql(q.value(0));
    return dates;
}

Result<int> maxGeladen(int planId) {
    QSqlQuery q(Database::connection());
    if (!Database::run(q,
                       QStringLiteral("SELECT MAX(Spieltag) FROM Spielplan WHERE PlanID = ? AND ") +
                           league::hasResultSql(),
                       {planId}))
        return Database::errorOf(q);
    // MAX yields one row even when no game has a result, but its value is then NULL and reads as
    // 0. The lower bound of 1 turns that into the first matchday, so callers get a usable matchday
    // number.
    const int highest = q.next() ? q.value(0).toInt() : 0;
    return std::max(1, highest);
}

// Packs three choices into one code from 1 to 24: four codes per date and time setting, one for
// each referee and pitch setting, and 12 more without hyphens. With datumZeit 1, schiri 2 and no
// hyphens the code is 4 + 2 + 1 + 12 = 19. Out-of-range settings are clamped, so they cannot spill
// into a neighbouring block. vorbereiten takes the code apart again and has to follow any change
// here.
int zeile(const Auswahl &a) {
    return 4 * std::clamp(a.datumZeit, 0, 2) + std::clamp(a.schiri, 0, 3) + 1 + (a.bindestriche ? 0 : 12);
}

// The names are used again as keys in aufbauen and as column lookups in vorbereiten, so a renamed
// column must be changed in all three places. Gruppe is a FLOAT because extra dates are sorted in
// by a fraction behind the group number.
QString scratchColumns() {
    return QStringLiteral(
        "Spieltag INTEGER, SpielNr VARCHAR(12), Datum DATE, Zeit VARCHAR(6), Heim VARCHAR(30), "
        "Ausw VARCHAR(30), Ausg VARCHAR(1), Schiri VARCHAR(30), Platz VARCHAR(30), SpTagDat DATE, "
        "SpFr VARCHAR(200), Gruppe FLOAT, Bezeichnung VARCHAR(20), Erg VARCHAR(10), SRNummer VARCHAR(10), "
        "PlanID INTEGER, DatumBis VARCHAR(10), A1Nummer VARCHAR(10), A1Name VARCHAR(30), "
        "A2Nummer VARCHAR(10), A2Name VARCHAR(30)");
}

namespace {

// One line of the fixture list before it is stored: a game, an extra date of a matchday, or the
// temporary end marker used while games are being placed.
struct Row {
    int spieltag = 0;
    QString spielNr;
    QDate datum; // invalid: no set date
    QString zeit, heim, ausw;
    // The kind of line: z for an ordinary game, a for one called off, v for one moved, n for an
    // extra date. It is stored in the column Ausg, and vorbereiten chooses headings and flags by
    // it.
    QChar typ = u'z';
    QString schiriNr, platzNr, erg;
    QDate spTagDat;
    QString spFr, bez, linie1, linie2;
    // The value x means that there is no end date; vorbereiten tests for exactly this text before
    // it prints a period.
    QString datumBis = QStringLiteral("x");
    QString schiri, srNummer, platz, a1Nummer, a1Name, a2Nummer, a2Name;
    // Sort key of the printout. The whole part is the group and the fraction places extra dates
    // behind the games.
    double gruppe = 0;
    bool closing = false;
};

// What a matchday's own row in Termine contributes to its games: the date, the byes and the label.
struct MatchdayInfo {
    QDate dat;
    QString sf, bez;
};

// Gives "surname, first name", or the surname alone when there is no first name, so that no comma
// is left hanging.
QString personName(const QString &n, const QString &v) {
    return v.isEmpty() ? n : n + QStringLiteral(", ") + v;
}

// Values of a game row as the list takes them (step "one list row per game").
Row gameRow(const league::GameRow &g, const DruckStaffel &s, const std::map<int, MatchdayInfo> &days) {
    Row r;
    r.spieltag = g.spieltag;
    r.spielNr = g.spielNrAnzeige;
    r.datum = g.datumAngesetzt;
    // A date up to zeroDate() is how a missing date may be stored. Making it invalid here lets the
    // later steps test isValid() alone.
    if (r.datum.isValid() && r.datum <= zeroDate())
        r.datum = {};
    r.zeit = g.zeit;
    r.heim = teamOf(s, g.verein1, g.pokalHeim);
    r.ausw = teamOf(s, g.verein2, g.pokalAusw);
    const int v1 = g.toreV1, v2 = g.toreV2;
    // The kind is read from the first goal column alone, since a game called off or moved carries
    // its code there in place of a goal count.
    r.typ = v1 == league::GoalCode::Ausgefallen ? u'a' : v1 == league::GoalCode::Verlegt ? u'v' : u'z';
    // Goal codes are negative, so a score such as "2 : 1" is built only when both values are real
    // counts. Otherwise the blank line for filling in is used.
    r.erg = v1 < 0 || v2 < 0 ? kNoResult
                             : QString(QString::number(v1) + QStringLiteral(" : ") + QString::number(v2));
    r.schiriNr = g.schiriNr.trimmed();
    r.platzNr = g.platzNr.trimmed();
    // A matchday without its own row in Termine leaves the date, byes and label of the game empty.
    const auto day = days.find(r.spieltag);
    if (day != days.end()) {
        r.spTagDat = day->second.dat;
        r.spFr = day->second.sf;
        r.bez = day->second.bez;
    }
    // Compares as text, not as a number: an empty entry and "0" are not greater than "0" and
    // become empty, while "12" passes. An empty string is what the naming step later takes as "no
    // assistant".
    const auto assistant = [](const QString &nr) {
        return nr.trimmed() > QStringLiteral("0") ? nr.trimmed() : QString();
    };
    r.linie1 = assistant(g.linie1);
    r.linie2 = assistant(g.linie2);
    return r;
}

// Shared by the main query and the one for replacement dates, so that gameRow can read the rows of
// both. The alias D has to be kept in each query that uses it.
const QString kGameColumns = QStringLiteral(
    "D.Spieltag, D.SpielNrAnzeige, D.DatumAngesetzt, D.Zeit, D.Verein1, D.Verein2, D.ToreV1, D.ToreV2, "
    "D.SchiriNr, D.PlatzNr, D.PokalHeim, D.PokalAusw, D.Linie1, D.Linie2");

Result<QList<Row>> buildList(const DruckStaffel &s, const Auswahl &a) {
    QSqlQuery q(Database::connection());
    q.setForwardOnly(true);
    // The matchdays' own date rows.
    std::map<int, MatchdayInfo> days;
    // COALESCE is needed because a NULL Typ compared with 'N' gives NULL, which would drop the
    // ordinary matchday rows. If a matchday has several such rows, the one with the highest LfdNr
    // wins, because later rows overwrite earlier ones in the map.
    if (!Database::run(q,
                       QStringLiteral("SELECT Spieltag, Datum, spielfrei, Bezeichnung FROM Termine WHERE "
                                      "PlanID = ? AND COALESCE(Typ, '') <> 'N' ORDER BY LfdNr"),
                       {s.planId}))
        return Database::errorOf(q);
    {
        const Database::Columns c(q);
        const int spieltag = c["Spieltag"], datum = c["Datum"], spielfrei = c["spielfrei"],
                  bezeichnung = c["Bezeichnung"];
        while (q.next())
            days[q.value(spieltag).toInt()] = {dateFromSql(q.value(datum)), q.value(spielfrei).toString(),
                                               q.value(bezeichnung).toString()};
    }

    // sortierung combines two choices: 0 is matchday then game number, 1 matchday then kick-off, 2
    // matchday date then game number, 3 matchday date then kick-off.
    const bool byDate = a.sortierung >= 2;
    const bool byTime = a.sortierung == 1 || a.sortierung == 3;
    QString sql;
    QVariantList values{s.planId};
    if (!byDate) {
        sql = QStringLiteral("SELECT ") + kGameColumns +
              QStringLiteral(" FROM Spielplan D WHERE D.PlanID = ? AND D.Spieltag >= ? AND D.Spieltag <= ?");
        values << a.von << a.bis;
    } else {
        // Sorting by date needs the matchday's date, hence the join with Termine. The condition on
        // Typ keeps extra dates from producing further copies of a game, and a game whose matchday
        // has no ordinary row there is not listed.
        sql = QStringLiteral("SELECT ") + kGameColumns +
              QStringLiteral(", D1.Datum FROM Spielplan D, Termine D1 WHERE D.PlanID = ? AND D1.PlanID = "
                             "D.PlanID AND D1.Spieltag = D.Spieltag AND COALESCE(D1.Typ, '') <> 'N'");
        // The range applies to the date of the matchday, not to the date set for the single game.
        // A matchday without a date fails both comparisons and drops out.
        if (a.datumsbereich) {
            sql += QStringLiteral(" AND D1.Datum >= ? AND D1.Datum <= ?");
            values << sqlDate(a.datumVon) << sqlDate(a.datumBis);
        }
    }
    if (a.chronologisch) {
        // Games called off or moved are taken out of the main list here and placed by their new
        // date further down. COALESCE turns a NULL goal value into KeinErgebnis, since a NULL
        // would fail the comparison and remove games that are simply not played yet.
        sql += QStringLiteral(" AND COALESCE(D.ToreV1, ?) <> ? AND COALESCE(D.ToreV1, ?) <> ?");
        using namespace league::GoalCode;
        // The placeholders are positional, so these values have to follow those of the matchday or
        // date range, in pairs of substitute and excluded code.
        values << KeinErgebnis << Verlegt << KeinErgebnis << Ausgefallen;
    }
    // Missing dates and times first, as SQLite sorts them by itself; the server needs to be told.
    sql += byDate ? QStringLiteral(" ORDER BY D1.Datum NULLS FIRST, ")
                  : QStringLiteral(" ORDER BY D.Spieltag, ");
    // Zaehler comes last as the tie-break, so games with the same time or number keep a fixed
    // order from one printout to the next.
    sql += byTime ? QStringLiteral("D.DatumAngesetzt NULLS FIRST, D.Zeit NULLS FIRST, D.SpielNrAnzeige NULLS "
                                   "FIRST, D.Zaehler")
                  : QStringLiteral("D.SpielNrAnzeige NULLS FIRST, D.Zaehler");
    if (!Database::run(q, sql, values))
        return Database::errorOf(q);
    QList<Row> rows;
    {
        const league::GameRowReader reader(q);
        while (q.next())
            rows << gameRow(reader.read(), s, days);
    }
    // An end marker with a far-off date. A placed game later than the last matchday finds it as
    // the next later row and is put in front of it. It is removed before names and groups are
    // worked out.
    Row closing;
    closing.closing = true;
    closing.spTagDat = QDate(3000, 12, 31);
    rows << closing;

    if (a.chronologisch) {
        // Called-off games are placed first, then moved ones. Where both kinds land in the same
        // gap, they therefore stand in two blocks, each of which can get its own heading.
        for (const int code : {league::GoalCode::Ausgefallen, league::GoalCode::Verlegt}) {
            if (!Database::run(q,
                               QStringLiteral("SELECT ") + kGameColumns +
                                   QStringLiteral(" FROM Spielplan D WHERE D.PlanID = ? AND D.ToreV1 = ? "
                                                  "ORDER BY ") +
                                   (byTime ? QStringLiteral("D.Zeit NULLS FIRST, D.Zaehler")
                                           : QStringLiteral("D.SpielNrAnzeige NULLS FIRST, D.Zaehler")),
                               {s.planId, code}))
                return Database::errorOf(q);
            const league::GameRowReader reader(q);
            while (q.next()) {
                Row r = gameRow(reader.read(), s, days);
                // A game without a new date has no place in a chronological list. As the main
                // query has already left it out, it does not appear at all.
                if (!r.datum.isValid())
                    continue;
                // The cleared matchday date has two uses: later placements skip this row when they
                // look for their position, and vorbereiten recognises a placed game by it and
                // prints the heading for new dates. The byes are cleared so that they are not
                // printed again away from their matchday.
                r.spTagDat = {};
                r.spFr.clear();
                r.erg = kNoResult;
                // Finds the first row whose matchday is strictly later than the new date. With
                // matchdays on 1 and 8 March, a game set for 5 March goes in front of the games of
                // the 8th, while one set for the 8th goes behind them. Games for the same gap keep
                // the order of the query.
                const auto at = std::find_if(rows.begin(), rows.end(), [&](const Row &x) {
                    return x.spTagDat.isValid() && x.spTagDat > r.datum;
                });
                rows.insert(at, r);
            }
        }
    }
    rows.erase(std::remove_if(rows.begin(), rows.end(), [](const Row &r) { return r.closing; }), rows.end());

    // Referees, assistants and pitches: the first stored row of a number names it.
    QHash<QString, QString> referees, pitches;
    // Read in the order of SRLfdNr and inserted only when the number is new, which is what makes
    // the first row win. The same table names referees and assistants.
    if (!Database::run(q, QStringLiteral("SELECT SRNummer, SRName, SRVorname FROM Schiri ORDER BY SRLfdNr")))
        return Database::errorOf(q);
    {
        const Database::Columns c(q);
        const int srNummer = c["SRNummer"], srName = c["SRName"], srVorname = c["SRVorname"];
        while (q.next())
            if (const QString nr = q.value(srNummer).toString(); !referees.contains(nr))
                referees.insert(nr, personName(q.value(srName).toString(), q.value(srVorname).toString()));
    }
    if (!Database::run(q, QStringLiteral("SELECT PlNummer, PlBezeichnung FROM Platz ORDER BY PlLfdNr")))
        return Database::errorOf(q);
    {
        const Database::Columns c(q);
        const int plNummer = c["PlNummer"], plBezeichnung = c["PlBezeichnung"];
        while (q.next())
            if (const QString nr = q.value(plNummer).toString(); !pitches.contains(nr))
                pitches.insert(nr, q.value(plBezeichnung).toString());
    }
    for (Row &r : rows) {
        // Number "0" stands for no referee: the printout leaves the lines to fill in.
        if (!r.schiriNr.isEmpty() && r.schiriNr != u"0" && referees.contains(r.schiriNr)) {
            // The number is taken over only together with a name. For a number that Schiri does
            // not know, both stay empty and become lines to fill in.
            r.schiri = referees.value(r.schiriNr);
            r.srNummer = r.schiriNr;
        }
        if (r.schiri.isEmpty())
            r.schiri = kNoName;
        if (r.srNummer.isEmpty())
            r.srNummer = kNoNumber;
        // Assistants are treated differently from referees: a number is printed even if no name
        // belongs to it, and only the name becomes a line to fill in.
        r.a1Nummer = r.linie1.isEmpty() ? kNoNumber : r.linie1;
        r.a2Nummer = r.linie2.isEmpty() ? kNoNumber : r.linie2;
        r.a1Name = r.linie1.isEmpty() ? QString() : referees.value(r.linie1);
        r.a2Name = r.linie2.isEmpty() ? QString() : referees.value(r.linie2);
        if (r.a1Name.isEmpty())
            r.a1Name = kNoName;
        if (r.a2Name.isEmpty())
            r.a2Name = kNoName;
        // An unknown pitch number gives an empty text here, not a line to fill in.
        r.platz = pitches.value(r.platzNr);
    }

    // Extra dates of the matchdays.
    if (byDate) {
        // An open end of the range is replaced by a far-off date, so one statement serves bounded
        // and unbounded lists. Extra dates without a date fail the comparison and are left out
        // when sorting by date.
        const QDate von = a.datumVon.isValid() ? a.datumVon : QDate(1900, 1, 1);
        const QDate bis = a.datumBis.isValid() ? a.datumBis : QDate(3000, 12, 31);
        if (!Database::run(q,
                           QStringLiteral("SELECT Spieltag, Datum, Bezeichnung, DatumBis FROM Termine WHERE "
                                          "PlanID = ? AND Typ = 'N' AND Datum >= ? AND Datum <= ? ORDER BY "
                                          "Datum, LfdNr"),
                           {s.planId, sqlDate(von), sqlDate(bis)}))
            return Database::errorOf(q);
    } else if (!Database::run(
                   q,
                   QStringLiteral("SELECT Spieltag, Datum, Bezeichnung, DatumBis FROM Termine WHERE "
                                  "PlanID = ? AND Typ = 'N' AND Spieltag <= ? ORDER BY Spieltag, "
                                  "Datum NULLS FIRST, LfdNr"),
                   {s.planId, a.bis})) {
        return Database::errorOf(q);
    }
    const Database::Columns extra(q);
    const int extraSpieltag = extra["Spieltag"], extraDatum = extra["Datum"],
              extraBezeichnung = extra["Bezeichnung"], extraBis = extra["DatumBis"];
    while (q.next()) {
        // Rows with a negative matchday number are not printed; matchday 0 is let through.
        if (q.value(extraSpieltag).toInt() < 0)
            continue;
        Row r;
        r.spieltag = q.value(extraSpieltag).toInt();
        r.datum = dateFromSql(q.value(extraDatum));
        r.spTagDat = r.datum;
        r.typ = u'n';
        r.bez = q.value(extraBezeichnung).toString();
        const QDate bis = dateFromSql(q.value(extraBis));
        // An end date counts only when it lies after the start, so a single day stored with the
        // same start and end is not printed as a period.
        if (bis.isValid() && r.datum.isValid() && bis > r.datum)
            r.datumBis = formatGermanDate(bis);
        rows << r;
    }

    // Groups: a new one with every change of matchday (and of kind, when placed by date); extra
    // dates sort right after the games of their matchday.
    std::map<int, int> groupOf;
    // Group numbers start at 1, which leaves 0 for extra dates whose matchday has no game in the
    // list.
    int counter = 1;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        Row &r = rows[i];
        // Extra dates were appended behind the games and get their key in the second loop. If a
        // matchday is split into several groups, the map keeps the last one, and its extra dates
        // go there.
        if (r.typ != u'n') {
            r.gruppe = counter;
            groupOf[r.spieltag] = counter;
        }
        if (i + 1 < rows.size()) {
            const Row &next = rows[i + 1];
            // A chronological list also splits where the kind changes, since a placed game may
            // stand next to games with the same matchday number. In the other lists a called-off
            // or moved game stays in the group of its matchday.
            if (next.spieltag != r.spieltag || (a.chronologisch && next.typ != r.typ))
                ++counter;
        }
    }
    int k = 0;
    for (Row &r : rows)
        if (r.typ == u'n') {
            // The count runs through all extra dates and is not restarted per matchday. With the
            // first extra date on matchday 1 and the second on matchday 2, in groups 1 and 2, the
            // keys are 1.01 and 2.02: behind the games, but before the next group. The whole part
            // remains the group while there are fewer than 100 extra dates.
            ++k;
            const auto g = groupOf.find(r.spieltag);
            r.gruppe = (g == groupOf.end() ? 0 : g->second) + k * 0.01;
        }
    return rows;
}

} // namespace

// The list is built completely before the scratch table is recreated, so a failing query leaves
// the table as it was. The order of the rows handed over is the list order that vorbereiten relies
// on within a group.
Status aufbauen(const DruckStaffel &staffel, const Auswahl &auswahl) {
    Result<QList<Row>> rows = buildList(staffel, auswahl);
    if (!rows.ok())
        return rows.status();
    if (Status st = ReportOutput::RecreateScratchTable(ReportOutput::Scratch::Temp, scratchColumns());
        !st.ok())
        return st;
    QList<QVariantMap> out;
    for (const Row &r : rows.value()) {
        // An extra date has no number, result or officials. These fields are emptied explicitly
        // because the naming step has already put underscore lines into its row type where a game
        // lacks them.
        const bool extra = r.typ == u'n';
        QVariantMap m;
        m.insert(QStringLiteral("Spieltag"), r.spieltag);
        m.insert(QStringLiteral("SpielNr"), extra ? QString() : r.spielNr);
        m.insert(QStringLiteral("Datum"), sqlDate(r.datum));
        m.insert(QStringLiteral("Zeit"), r.zeit);
        m.insert(QStringLiteral("Heim"), r.heim);
        m.insert(QStringLiteral("Ausw"), r.ausw);
        m.insert(QStringLiteral("Ausg"), QString(r.typ));
        m.insert(QStringLiteral("Schiri"), extra ? QString() : r.schiri);
        m.insert(QStringLiteral("Platz"), r.platz);
        m.insert(QStringLiteral("SpTagDat"), sqlDate(r.spTagDat));
        m.insert(QStringLiteral("SpFr"), r.spFr);
        m.insert(QStringLiteral("Gruppe"), r.gruppe);
        m.insert(QStringLiteral("Bezeichnung"), r.bez);
        // The word for a game called off or moved takes the place of the score or of the blank
        // line, so the kind decides before the result does.
        m.insert(QStringLiteral("Erg"), extra           ? QString()
                                        : r.typ == u'a' ? QStringLiteral("ausg.")
                                        : r.typ == u'v' ? QStringLiteral("verl.")
                                                        : r.erg);
        m.insert(QStringLiteral("SRNummer"), extra ? QString() : r.srNummer);
        m.insert(QStringLiteral("PlanID"), staffel.planId);
        m.insert(QStringLiteral("DatumBis"), r.datumBis);
        m.insert(QStringLiteral("A1Nummer"), extra ? QString() : r.a1Nummer);
        m.insert(QStringLiteral("A1Name"), extra ? QString() : r.a1Name);
        m.insert(QStringLiteral("A2Nummer"), extra ? QString() : r.a2Nummer);
        m.insert(QStringLiteral("A2Name"), extra ? QString() : r.a2Name);
        out << m;
    }
    return ReportOutput::appendRows(ReportOutput::Scratch::Temp, out);
}

Result<PreparedReport> vorbereiten(const ReportContext &context, const DruckStaffel &staffel,
                                   const Auswahl &auswahl) {
    if (Status st = aufbauen(staffel, auswahl); !st.ok())
        return st;
    // From here on the list is read from the scratch table, so dates and numbers arrive in the
    // form the dataset gives them and are compared as text below.
    Result<ReportDataset> read = ReportOutput::readDataset(ReportOutput::Scratch::Temp);
    if (!read.ok())
        return read.status();
    ReportDataset ds = read.value();
    // A name that is not in the table gives -1, which would then be used as an index, so these
    // names must match scratchColumns.
    const auto col = [&](const char *name) { return ds.columns.indexOf(QLatin1String(name)); };
    const int gruppe = col("Gruppe"), typ = col("Ausg"), heim = col("Heim"), ausw = col("Ausw"),
              spieltag = col("Spieltag"), bez = col("Bezeichnung"), spTagDat = col("SpTagDat"),
              datum = col("Datum"), spFr = col("SpFr"), datumBis = col("DatumBis");
    // The layout reads the list by group; within a group the list order stays.
    std::stable_sort(ds.rows.begin(), ds.rows.end(), [&](const QVariantList &x, const QVariantList &y) {
        return x[gruppe].toDouble() < y[gruppe].toDouble();
    });
    QVariantList kopf, kopfText, ende, spielfrei, spiel, termin, terminText, markiert, nachhol, trenner;
    // Cutting off the fraction puts an extra date with key 1.01 into group 1, so it shares the
    // heading and the end of its matchday.
    const auto groupOf = [&](int r) { return int(ds.rows[r][gruppe].toDouble()); };
    QString lastHeading;
    // Each pass appends exactly one value to each of the ten lists, including rows where the value
    // is empty or 0. A pass that skipped one would shift that column against the rows.
    for (int r = 0; r < ds.rows.size(); ++r) {
        const QString t = ds.text(r, typ);
        const bool first = r == 0 || groupOf(r) != groupOf(r - 1);
        const bool last = r + 1 == ds.rows.size() || groupOf(r) != groupOf(r + 1);
        QString heading;
        bool nachholHeading = false;
        if (first) {
            // A called-off or moved game counts as placed when its matchday date is missing, which
            // is how buildList marks it. In a list that is not chronological the date is normally
            // there, and the usual matchday heading is used.
            nachholHeading = (t == u"a" || t == u"v") && !ds.isSet(r, spTagDat);
            if (nachholHeading)
                heading = t == u"a" ? QStringLiteral("Neu angesetzte ausgefallene Spiele")
                                    : QStringLiteral("Neu angesetzte verlegte Spiele");
            else {
                heading = ds.text(r, spieltag) + QStringLiteral(". Spieltag");
                if (const QString d = ds.text(r, spTagDat); !d.isEmpty() && t != u"n")
                    heading += QStringLiteral("  ·  ") + d;
                // A label that only repeats the matchday number is left out.
                if (const QString b = ds.text(r, bez);
                    !b.isEmpty() && t != u"n" && b != ds.text(r, spieltag) + QStringLiteral(". Spieltag"))
                    heading += QStringLiteral("  ·  ") + b;
            }
        }
        // Placed games of one kind following each other share their heading.
        const bool repeated = first && nachholHeading && heading == lastHeading;
        // Remembered for the first row of each group only, so the comparison is between
        // neighbouring groups. Two groups of moved games from different matchdays in a row print
        // one heading; a matchday between them makes it appear again.
        if (first)
            lastHeading = heading;
        kopf << int(first && !repeated);
        kopfText << heading;
        ende << int(last);
        // The byes of a matchday close its group.
        QString bye;
        // Runs for the last row of a group only and walks back to the nearest row with byes. The
        // search is needed because the group may end with an extra date, which carries none.
        for (int i = r; last && i >= 0 && groupOf(i) == groupOf(r); --i)
            if (ds.isSet(i, spFr)) {
                bye = ds.text(i, spFr);
                break;
            }
        spielfrei << bye;
        spiel << int(t != u"n");
        termin << int(t == u"n");
        QString when;
        if (t == u"n") {
            when = ds.text(r, datum);
            if (ds.text(r, datumBis) != u"x")
                when += QStringLiteral(" bis ") + ds.text(r, datumBis);
            when += QStringLiteral("  ") + ds.text(r, bez);
        }
        terminText << when;
        // The club is compared by its full name as printed, and an empty choice marks nothing;
        // without that test it would match games with an empty team name.
        markiert << int(!auswahl.verein.isEmpty() && t != u"n" &&
                        (ds.text(r, heim) == auswahl.verein || ds.text(r, ausw) == auswahl.verein));
        nachhol << int(t == u"a" || t == u"v");
        // A divider separates two neighbouring games of one group when their dates differ. The
        // first row of a group needs none, and the test for it also keeps r - 1 from going below
        // zero.
        trenner << int(auswahl.umbruch && !first && t != u"n" && ds.text(r - 1, typ) != u"n" &&
                       ds.text(r, datum) != ds.text(r - 1, datum));
    }
    addColumn(ds, QStringLiteral("Kopf"), QStringLiteral("LOGICAL"), kopf);
    addColumn(ds, QStringLiteral("KopfText"), QStringLiteral("VARCHAR(200)"), kopfText);
    addColumn(ds, QStringLiteral("Ende"), QStringLiteral("LOGICAL"), ende);
    addColumn(ds, QStringLiteral("Spielfrei"), QStringLiteral("VARCHAR(200)"), spielfrei);
    addColumn(ds, QStringLiteral("Spiel"), QStringLiteral("LOGICAL"), spiel);
    addColumn(ds, QStringLiteral("Termin"), QStringLiteral("LOGICAL"), termin);
    addColumn(ds, QStringLiteral("TerminText"), QStringLiteral("VARCHAR(200)"), terminText);
    addColumn(ds, QStringLiteral("Markiert"), QStringLiteral("LOGICAL"), markiert);
    addColumn(ds, QStringLiteral("Nachhol"), QStringLiteral("LOGICAL"), nachhol);
    addColumn(ds, QStringLiteral("Trenner"), QStringLiteral("LOGICAL"), trenner);

    const int code = zeile(auswahl);
    // Undoes the packing of zeile. Code 19 gives (19 - 1) % 12 = 6: not below 4, so no date; below
    // 8, so the time is shown; 6 % 4 = 2, so referee but no pitch; and 19 is above 12, so no
    // hyphens. Of the remainders, 0 shows neither, 1 both, 2 the referee and 3 the pitch.
    const int layout = (code - 1) % 12; // 0..11 without the hyphen choice
    ReportVariables vars;
    vars.number(QStringLiteral("Zeile"), code)
        .text(QStringLiteral("Staffelname"), QStringLiteral("Spielplan ") + staffel.bezeichnung)
        .text(QStringLiteral("Spielzeit"), QStringLiteral("Spielzeit ") + staffel.spielzeit)
        .number(QStringLiteral("Umbruch"), auswahl.umbruch ? 1 : 0)
        .text(QStringLiteral("Verein"), auswahl.verein)
        // The layout code taken apart for the template.
        .number(QStringLiteral("MitDatum"), layout < 4 ? 1 : 0)
        .number(QStringLiteral("MitZeit"), layout < 8 ? 1 : 0)
        .number(QStringLiteral("MitSchiri"), layout % 4 == 1 || layout % 4 == 2 ? 1 : 0)
        .number(QStringLiteral("MitPlatz"), layout % 4 == 1 || layout % 4 == 3 ? 1 : 0)
        .number(QStringLiteral("Bindestriche"), code <= 12 ? 1 : 0);
    return ReportOutput::prepare(context, Templates::spielplan, vars, {ds});
}

} // namespace SpielplanDruck

namespace ErgTabDruck {

// Collects what applies to the whole plan: the correction text per team number, and whether ties
// are broken by direct comparison. The explanations for a single matchday are fetched later
// through decidedByDirectComparison.
Result<StandingsNotes> standingsNotes(const DruckStaffel &s) {
    StandingsNotes notes;
    // The stored figures through the reader of the loaded teams, for the teams of this plan.
    league::LeagueState teams;
    // Only the plan number and the number of teams are set before the call. The list gets the size
    // of teamNames so that a team number is a valid index in both.
    teams.LoadedLeague.PlanID = s.planId;
    teams.LeagueTeams.resize(s.teamNames.size());
    if (Status st = league::refreshTeamDeductions(teams); !st.ok())
        return st;
    // Starts at 1 because entry 0 is no team. Teams without a correction are not entered, so a
    // lookup gives an empty text for them.
    for (qsizetype nr = 1; nr < teams.LeagueTeams.size(); ++nr)
        if (const QString text = league::correctionText(teams.LeagueTeams[nr]); !text.isEmpty())
            notes.corrections.insert(int(nr), text);
    Result<league::TieBreak> rule = league::planTieBreak(s.planId);
    if (!rule.ok())
        return rule.status();
    notes.directComparison = rule.value() == league::TieBreak::DirekterVergleich;
    return notes;
}

Result<QHash<int, QString>> StandingsNotes::decidedByDirectComparison(int planId, int matchday) const {
    QHash<int, QString> decided;
    // Under any other tie-break rule the result is empty and no standings are calculated, which
    // spares that work for each printed matchday.
    if (!directComparison)
        return decided;
    Result<QList<league::RowExplanation>> rows = league::explainStandings(planId, matchday);
    if (!rows.ok())
        return rows.status();
    for (const league::RowExplanation &row : rows.value()) {
        using league::Criterion;
        // Keeps the rows in which points, goal difference or goals from the direct games decided
        // the place. The key is the team number, the same one the standings rows carry in StaffNr.
        if (row.criterion == Criterion::DirekterVergleichPunkte ||
            row.criterion == Criterion::DirekterVergleichTordifferenz ||
            row.criterion == Criterion::DirekterVergleichTore)
            decided.insert(row.verein, row.sentence);
    }
    return decided;
}

QString footnoteMark(int number) {
    // Superscript digits, so that the mark cannot be read as part of a name.
    static const QString digits = QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹");
    QString mark;
    // Goes through the decimal digits one by one, so 12 becomes ¹². Each superscript is a single
    // QChar, which makes the digit's value its index; the number must not be negative, as a minus
    // sign has no digit value.
    for (const QChar c : QString::number(number))
        mark += digits[c.digitValue()];
    return mark;
}

// Code for the columns shown with a result: 1 for date and number, 2 for the number only, 3 for
// the date only, 4 for neither.
int sichtbar(const Auswahl &a) {
    if (a.datumZeit && a.spielnummer)
        return 1;
    if (a.datumZeit)
        return 3;
    if (a.spielnummer)
        return 2;
    return 4;
}

namespace {

// The choice of the latest matchday overrides von and bis. aufbauen and vorbereiten both take
// their limits from here, so the rows stored and the matchdays printed agree.
std::pair<int, int> range(const Auswahl &a) {
    if (a.letzter)
        return {a.maxGeladen, a.maxGeladen};
    return {a.von, a.bis};
}

} // namespace

// Fills Temp with the games and Temp1 with the standings of the same range. Both tables are
// recreated first, so no rows of an earlier printout remain.
Status aufbauen(const DruckStaffel &s, const Auswahl &a) {
    using ReportOutput::Scratch;
    if (Status st = ReportOutput::RecreateScratchTable(
            Scratch::Temp,
            QStringLiteral(
                "Zaehler AUTOINC, Spieltag SMALLINT, Verein1 VARCHAR(30), Verein2 VARCHAR(30), "
                "ToreV1 VARCHAR(3), ToreV2 VARCHAR(3), DatumAngesetzt VARCHAR(10), Zeit VARCHAR(5), "
                "Wertung LOGICAL, Zusatz VARCHAR(10), SpielNrAnzeige VARCHAR(10), Sichtbar SMALLINT, "
                "PRIMARY KEY idxPrimary (Zaehler), INDEX IdxSpieltag (Spieltag NOCASE)"));
        !st.ok())
        return st;
    if (Status st = ReportOutput::RecreateScratchTable(
            Scratch::Temp1,
            QStringLiteral("LfdNr AUTOINC, Verein VARCHAR(30), Spieltag SMALLINT, Platz VARCHAR(3), "
                           "PlatzVor VARCHAR(3), GSpiele VARCHAR(3), GGew VARCHAR(3), GUnent VARCHAR(3), "
                           "GVerl VARCHAR(3), GTore VARCHAR(3), GGegen VARCHAR(3), GPlus VARCHAR(3), "
                           "GMinus VARCHAR(3), StaffNr SMALLINT, PRIMARY KEY idxPrimary (LfdNr), "
                           "INDEX IdxSpieltag (Spieltag NOCASE)"));
        !st.ok())
        return st;
    const auto [von, bis] = range(a);
    QSqlQuery q(Database::connection());
    q.setForwardOnly(true);
    // Sorted by game number across the matchdays, since vorbereiten picks out the games of each
    // matchday itself and keeps this order within it.
    if (!Database::run(
            q,
            QStringLiteral("SELECT Spieltag, Verein1, Verein2, ToreV1, ToreV2, DatumAngesetzt, Zeit, "
                           "Wertung, Zusatz, SpielNrAnzeige, PokalHeim, PokalAusw FROM Spielplan "
                           "WHERE PlanID = ? AND Spieltag >= ? AND Spieltag <= ? "
                           "ORDER BY SpielNrAnzeige NULLS FIRST, Zaehler"),
            {s.planId, von, bis}))
        return Database::errorOf(q);
    QList<QVariantMap> games;
    const int shown = sichtbar(a);
    const league::GameRowReader reader(q);
    while (q.next()) {
        const league::GameRow g = reader.read();
        // The column holds text, so a missing date is written as the formatted zeroDate().
        // vorbereiten compares with the same formatted text and prints nothing for it.
        const QDate date = g.datumAngesetzt.isValid() ? g.datumAngesetzt : zeroDate();
        games << QVariantMap{{QStringLiteral("Spieltag"), g.spieltag},
                             {QStringLiteral("Verein1"), teamOf(s, g.verein1, g.pokalHeim)},
                             {QStringLiteral("Verein2"), teamOf(s, g.verein2, g.pokalAusw)},
                             {QStringLiteral("ToreV1"), QString::number(g.toreV1)},
                             {QStringLiteral("ToreV2"), QString::number(g.toreV2)},
                             {QStringLiteral("DatumAngesetzt"), formatGermanDate(date)},
                             {QStringLiteral("Zeit"), g.zeit},
                             {QStringLiteral("Wertung"), g.wertung ? 1 : 0},
                             {QStringLiteral("Zusatz"), g.zusatz},
                             {QStringLiteral("SpielNrAnzeige"), g.spielNrAnzeige},
                             {QStringLiteral("Sichtbar"), shown}};
    }
    if (Status st = ReportOutput::appendRows(Scratch::Temp, games); !st.ok())
        return st;
    // The order matters beyond the display: vorbereiten counts the rows of a matchday to find the
    // zone of a team.
    if (!Database::run(
            q,
            QStringLiteral("SELECT Verein, Spieltag, Platz, PlatzVor, GSpiele, GGew, GUnent, GVerl, "
                           "GTore, GGegen, GPlus, GMinus FROM Tabellen WHERE PlanID = ? AND "
                           "Spieltag >= ? AND Spieltag <= ? ORDER BY Spieltag, Platz, LfdNr"),
            {s.planId, von, bis}))
        return Database::errorOf(q);
    QList<QVariantMap> table;
    const QStringList numbers = {QStringLiteral("Platz"),   QStringLiteral("PlatzVor"),
                                 QStringLiteral("GSpiele"), QStringLiteral("GGew"),
                                 QStringLiteral("GUnent"),  QStringLiteral("GVerl"),
                                 QStringLiteral("GTore"),   QStringLiteral("GGegen"),
                                 QStringLiteral("GPlus"),   QStringLiteral("GMinus")};
    const Database::Columns c(q);
    const int verein = c["Verein"], spieltag = c["Spieltag"];
    // The column positions are looked up once before the rows are read and stay parallel to the
    // names, so entry i of one list belongs to entry i of the other.
    QList<int> numberColumns;
    for (const QString &name : numbers)
        numberColumns << c[name.toLatin1().constData()];
    while (q.next()) {
        const int team = q.value(verein).toInt();
        QVariantMap m{
            {QStringLiteral("Verein"), team > 0 && team < s.teamNames.size() ? s.teamNames[team] : QString()},
            {QStringLiteral("Spieltag"), q.value(spieltag).toInt()},
            // The team number beside its name: the notes below a table are found by it.
            {QStringLiteral("StaffNr"), team}};
        // The figures are stored as text because the columns are VARCHAR; a NULL becomes "0".
        for (qsizetype i = 0; i < numbers.size(); ++i)
            m.insert(numbers[i], QString::number(q.value(numberColumns[i]).toInt()));
        table << m;
    }
    return ReportOutput::appendRows(Scratch::Temp1, table);
}

Result<PreparedReport> vorbereiten(const ReportContext &context, const DruckStaffel &s, const Auswahl &a) {
    using ReportOutput::Scratch;
    if (Status st = aufbauen(s, a); !st.ok())
        return st;
    Result<ReportDataset> games = ReportOutput::readDataset(Scratch::Temp);
    if (!games.ok())
        return games.status();
    Result<ReportDataset> table = ReportOutput::readDataset(Scratch::Temp1);
    if (!table.ok())
        return table.status();
    // Without the choice of promotion and relegation the counts are zero, so the loop below can
    // ask for a zone in either case.
    const league::ZoneCounts zones =
        a.aufAb ? league::ZoneCounts{s.vereine, s.aufsteiger, s.relegation, s.absteiger, s.relegationAbstieg}
                : league::ZoneCounts{s.vereine, 0, 0, 0, 0};
    // anzeige 1 prints results only, so the notes are not loaded and an empty set is used; 2
    // prints standings only, and other values print both.
    Result<StandingsNotes> notes =
        a.anzeige == 1 ? Result<StandingsNotes>(StandingsNotes{}) : standingsNotes(s);
    if (!notes.ok())
        return notes.status();

    // One list in reading order: per matchday its results, then its standings.
    ReportDataset lines;
    lines.name = QStringLiteral("Druckzeilen");
    // Results, standings and notes share one wide list. The LOGICAL columns tell the template
    // which kind of line it has and where a block begins or ends.
    lines.columns = {QStringLiteral("Spieltag"), QStringLiteral("ErgKopf"),  QStringLiteral("Erg"),
                     QStringLiteral("ErgEnde"),  QStringLiteral("TabKopf"),  QStringLiteral("Tab"),
                     QStringLiteral("TabEnde"),  QStringLiteral("Nr"),       QStringLiteral("Datum"),
                     QStringLiteral("Zeit"),     QStringLiteral("Heim"),     QStringLiteral("Gast"),
                     QStringLiteral("Ergebnis"), QStringLiteral("Zusatz"),   QStringLiteral("Markiert"),
                     QStringLiteral("Platz"),    QStringLiteral("PlatzVor"), QStringLiteral("Verein"),
                     QStringLiteral("Spiele"),   QStringLiteral("G"),        QStringLiteral("U"),
                     QStringLiteral("V"),        QStringLiteral("Tore"),     QStringLiteral("Diff"),
                     QStringLiteral("Punkte"),   QStringLiteral("Zone"),     QStringLiteral("Korrigiert"),
                     QStringLiteral("Fussnote"), QStringLiteral("Notiz"),    QStringLiteral("NotizText")};
    for (qsizetype i = 0; i < lines.columns.size(); ++i)
        lines.types << (QStringList{
                            QStringLiteral("ErgKopf"), QStringLiteral("Erg"), QStringLiteral("ErgEnde"),
                            QStringLiteral("TabKopf"), QStringLiteral("Tab"), QStringLiteral("TabEnde"),
                            QStringLiteral("Markiert"), QStringLiteral("Korrigiert"), QStringLiteral("Notiz")}
                                .contains(lines.columns[i])
                            ? QStringLiteral("LOGICAL")
                            : QStringLiteral("VARCHAR(60)"));
    const auto gcol = [&](const char *n) { return games->columns.indexOf(QLatin1String(n)); };
    const auto tcol = [&](const char *n) { return table->columns.indexOf(QLatin1String(n)); };
    // A line of the reading-order list from its named fields; flags not named are 0, texts empty.
    const auto addLine = [&](const QVariantMap &fields) {
        // Builds the row in the order of the columns, whatever the order of the fields. A field
        // whose name is not among the columns is dropped without notice, so a new field needs its
        // column above.
        QVariantList row;
        for (qsizetype c = 0; c < lines.columns.size(); ++c)
            row << fields.value(lines.columns[c],
                                lines.types[c] == u"LOGICAL" ? QVariant(0) : QVariant(QString()));
        lines.rows << row;
    };
    const auto [von, bis] = range(a);
    for (int day = von; day <= bis; ++day) {
        if (a.anzeige != 2) {
            // The rows of the matchday are collected first, because the flags for the first and
            // last line need to know how many there are. A matchday without games adds no lines,
            // and so no heading either.
            QList<int> rows;
            for (int r = 0; r < games->rows.size(); ++r)
                if (games->text(r, gcol("Spieltag")).toInt() == day)
                    rows << r;
            for (int i = 0; i < rows.size(); ++i) {
                const int r = rows[i];
                const int v1 = games->text(r, gcol("ToreV1")).toInt(),
                          v2 = games->text(r, gcol("ToreV2")).toInt();
                QString result;
                // A score needs two real counts. Otherwise the codes are tried in turn, with the
                // one for a decided game accepted on either side, and a game not played yet keeps
                // an empty result.
                if (v1 >= 0 && v2 >= 0)
                    result = QString::number(v1) + QStringLiteral(" : ") + QString::number(v2);
                else if (v1 == league::GoalCode::Verlegt)
                    result = QStringLiteral("verl.");
                else if (v1 == league::GoalCode::Ausgefallen)
                    result = QStringLiteral("ausg.");
                else if (v1 == league::GoalCode::Wertung || v2 == league::GoalCode::Wertung)
                    result = QStringLiteral("gewertet");
                QString date = games->text(r, gcol("DatumAngesetzt"));
                if (date == formatGermanDate(zeroDate()))
                    date.clear();
                const QString heim = games->text(r, gcol("Verein1")), gast = games->text(r, gcol("Verein2"));
                QVariantMap line{{QStringLiteral("Spieltag"), day},
                                 {QStringLiteral("ErgKopf"), int(i == 0)},
                                 {QStringLiteral("Erg"), 1},
                                 {QStringLiteral("ErgEnde"), int(i + 1 == rows.size())},
                                 {QStringLiteral("Nr"), games->text(r, gcol("SpielNrAnzeige"))},
                                 {QStringLiteral("Datum"), date},
                                 {QStringLiteral("Zeit"), games->text(r, gcol("Zeit"))},
                                 {QStringLiteral("Heim"), heim},
                                 {QStringLiteral("Gast"), gast},
                                 {QStringLiteral("Ergebnis"), result},
                                 {QStringLiteral("Zusatz"), games->text(r, gcol("Zusatz"))},
                                 {QStringLiteral("Markiert"),
                                  int(!a.eigener.isEmpty() && (heim == a.eigener || gast == a.eigener))}};
                addLine(line);
            }
        }
        if (a.anzeige != 1) {
            QList<int> rows;
            for (int r = 0; r < table->rows.size(); ++r)
                if (table->text(r, tcol("Spieltag")).toInt() == day)
                    rows << r;
            // Asked for each matchday, as a tie may be settled differently from one to the next. A
            // failure here ends the whole printout.
            Result<QHash<int, QString>> decided = notes->decidedByDirectComparison(s.planId, day);
            if (!decided.ok())
                return decided.status();
            // Below the table: the pairs decided by their games against each other, then the
            // deductions and corrections, each in the order of the rows.
            QStringList footnotes, corrections;
            for (int i = 0; i < rows.size(); ++i) {
                const int r = rows[i];
                const QString team = table->text(r, tcol("Verein"));
                const int staffNr = table->text(r, tcol("StaffNr")).toInt();
                const QString correction = notes->corrections.value(staffNr);
                if (!correction.isEmpty())
                    corrections << league::StandingsNoteTexts::correctionMark + u' ' + team +
                                       QStringLiteral(": ") + correction + u'.';
                QString footnote;
                if (const QString sentence = decided->value(staffNr); !sentence.isEmpty()) {
                    // The size of the list before adding gives the next number, so marks start
                    // again at ¹ for each matchday. The same mark goes into the team's row and in
                    // front of the sentence below the table.
                    footnote = footnoteMark(int(footnotes.size()) + 1);
                    footnotes << footnote + u' ' + team + QStringLiteral(": ") + sentence;
                }
                const int tore = table->text(r, tcol("GTore")).toInt(),
                          gegen = table->text(r, tcol("GGegen")).toInt();
                // The zone follows from the position in the table, not from the stored Platz: two
                // teams that share a place still take two positions, so the zones keep their
                // sizes.
                const league::Zone zone = league::zoneOf(i + 1, zones);
                QVariantMap line{
                    {QStringLiteral("Spieltag"), day},
                    {QStringLiteral("TabKopf"), int(i == 0)},
                    {QStringLiteral("Tab"), 1},
                    {QStringLiteral("TabEnde"), int(i + 1 == rows.size())},
                    {QStringLiteral("Markiert"), int(!a.eigener.isEmpty() && team == a.eigener)},
                    {QStringLiteral("Verein"), team},
                    {QStringLiteral("Tore"),
                     QString(QString::number(tore) + QStringLiteral(" : ") + QString::number(gegen))},
                    {QStringLiteral("Diff"), QString::number(tore - gegen)},
                    {QStringLiteral("Zone"),
                     zone == league::Zone::None ? QString() : league::zoneColour(zone).name()},
                    {QStringLiteral("Korrigiert"), int(!correction.isEmpty())},
                    {QStringLiteral("Fussnote"), footnote}};
                for (const char *c : {"Platz", "PlatzVor", "GSpiele", "GGew", "GUnent", "GVerl", "GPlus"})
                    line.insert(QLatin1String(c), table->text(r, tcol(c)));
                // take removes the stored name and returns its value, which moves the figure to
                // the shorter column name of the list. Without this step addLine would not find it
                // and the column would stay empty.
                line.insert(QStringLiteral("Spiele"), line.take(QStringLiteral("GSpiele")));
                line.insert(QStringLiteral("G"), line.take(QStringLiteral("GGew")));
                line.insert(QStringLiteral("U"), line.take(QStringLiteral("GUnent")));
                line.insert(QStringLiteral("V"), line.take(QStringLiteral("GVerl")));
                line.insert(QStringLiteral("Punkte"), line.take(QStringLiteral("GPlus")));
                addLine(line);
            }
            for (const QString &note : footnotes + corrections)
                addLine({{QStringLiteral("Spieltag"), day},
                         {QStringLiteral("Notiz"), 1},
                         {QStringLiteral("NotizText"), note}});
        }
    }

    ReportVariables vars;
    vars.text(QStringLiteral("Staffel"), s.bezeichnung)
        .text(QStringLiteral("Spielzeit"), QStringLiteral("Spielzeit ") + s.spielzeit)
        .number(QStringLiteral("Anzeige"), a.anzeige)
        .text(QStringLiteral("Eigener"), a.eigener)
        .number(QStringLiteral("AnzVereine"), s.vereine)
        .number(QStringLiteral("Aufsteiger"), a.aufAb ? s.aufsteiger : 0)
        .number(QStringLiteral("RelAuf"), a.aufAb ? s.relegation : 0)
        .number(QStringLiteral("RelAb"), a.aufAb ? s.relegationAbstieg : 0)
        .number(QStringLiteral("Absteiger"), a.aufAb ? s.absteiger : 0)
        // Sichtbar taken apart for the template.
        .number(QStringLiteral("MitDatum"), a.datumZeit ? 1 : 0)
        .number(QStringLiteral("MitNummer"), a.spielnummer ? 1 : 0)
        .number(QStringLiteral("Zonen"), a.aufAb ? 1 : 0);
    // The template gets the raw games and standings besides the list in reading order.
    return ReportOutput::prepare(context, Templates::ergTab, vars, {games.value(), table.value(), lines});
}

} // namespace ErgTabDruck
} // namespace kb
