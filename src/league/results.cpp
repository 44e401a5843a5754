/*
 * Turns typed result cells into stored results and stored results back into display text.
 * ErgebnisseSpeichern parses all rows, then within one transaction locks the plan, compares
 * stored, seen and typed results, writes the games grouped by kind of result, records the changes
 * and recomputes the standings. The blank-free text of shownResult is the common form in which
 * results are compared and recorded. ergebnisEintragen translates a single command text into the
 * same cells and uses the same save, while spielplanSpiele only reads.
 */
#include "results.h"

#include "core/changelog.h"
#include "core/database.h"
#include "core/sqlrows.h"
#include "core/sqlstatement.h"
#include "league/gamerow.h"
#include "matchday.h"
#include "plans.h"
#include "standings.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>

namespace kb::league {
namespace {

// These texts are both written by resultCells and recognised by the cell readers, so a shown cell
// can be read back unchanged. The comparison is exact, including case and the full stop.
const QString kVerl = QStringLiteral("verl.");
const QString kAusg = QStringLiteral("ausg.");

// Points of home and away side for a played result: with win = 3, 2:1 gives {3, 0} and 1:1 gives
// {1, 1}. Goal codes must be sorted out before the call, since they would be compared like goals.
std::pair<int, int> points(int h, int a, int win) {
    if (h > a)
        return {win, 0};
    if (h == a)
        return {1, 1};
    return {0, win};
}

// Accepts either count: with a win value of 2, a stored 2:1 agrees with 3:0 as well as with 2:0
// points.
bool pointsAgree(const MatchdayGame &g, int winValue) {
    const std::pair<int, int> stored{g.pktV1, g.pktV2};
    return stored == points(g.toreV1, g.toreV2, 3) || stored == points(g.toreV1, g.toreV2, winValue);
}

// A goal cell: one to three digits.
std::optional<int> goals(const QString &text) {
    // The length limit also keeps toInt below from overflowing. Leading zeros pass, so "007" reads
    // as 7, while a sign, a blank inside or a digit of another script is refused by the loop.
    if (text.isEmpty() || text.size() > 3)
        return std::nullopt;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    return text.toInt();
}

QString badCell(const QString &cell, const QString &text) {
    return cell + QStringLiteral(": „") + text + QStringLiteral("“ ist keine ganze Zahl von 0 bis ") +
           QString::number(kMaxGoals) + u'.';
}

// The result columns of a stored row, as the views read them.
MatchdayGame resultOf(const GameRow &row) {
    // Points and the gTore values are not copied. The copy is enough for shownResult and
    // resultCells, but isRuling needs a fully filled game.
    MatchdayGame m;
    m.zaehler = row.zaehler;
    m.spielNr = row.spielNr;
    m.toreV1 = row.toreV1;
    m.toreV2 = row.toreV2;
    m.toreV1Wert = row.toreV1Wert;
    m.toreV2Wert = row.toreV2Wert;
    return m;
}

// A typed result in the form shownResult gives a stored one.
QString shownTyped(const TypedResult &r) {
    // Built from the numbers and not from the typed text, so "02" and "1" give "2:1" and compare
    // equal to a stored 2:1.
    if (r.kind == ResultKind::Tore)
        return QString::number(r.heim) + u':' + QString::number(r.gast);
    return r.ergText;
}

// The stored results of the games of `rows` by their stored row, in one query for a matchday.
Result<QHash<int, MatchdayGame>> storedResults(int planId, const QList<ResultInput> &rows) {
    QHash<int, MatchdayGame> games;
    QSqlQuery q(Database::connection());
    q.setForwardOnly(true);
    // Bounds the placeholders of one statement to 501 with the plan number: 1200 rows take three
    // queries of 500, 500 and 200 games.
    constexpr qsizetype perQuery = 500;
    for (qsizetype first = 0; first < rows.size(); first += perQuery) {
        const QList<ResultInput> part = rows.mid(first, perQuery);
        QStringList marks;
        marks.fill(QStringLiteral("?"), part.size());
        // The plan number comes first because its placeholder precedes the IN list.
        QVariantList values{planId};
        for (const ResultInput &row : part)
            values << row.zaehler;
        if (Status s = Database::run(q,
                                     QStringLiteral("SELECT Zaehler, SpielNr, ToreV1, ToreV2, ToreV1Wert, "
                                                    "ToreV2Wert FROM Spielplan WHERE PlanID = ? AND "
                                                    "Zaehler IN (%1)")
                                         .arg(marks.join(u',')),
                                     values);
            !s.ok())
            return s;
        const GameRowReader reader(q);
        while (q.next()) {
            const GameRow row = reader.read();
            // A game that is no longer stored simply has no entry; the caller has to check for
            // that.
            games.insert(row.zaehler, resultOf(row));
        }
    }
    return games;
}

// Serves two places of the save: a game missing when the stored results are read, and one that an
// update did not match.
QString goneText(const ResultInput &row) {
    return QStringLiteral("Die Ergebnisse wurden nicht gespeichert.\n\n") + row.label +
           QStringLiteral(" ist nicht mehr im Spielplan gespeichert; der Spielplan wurde "
                          "inzwischen ersetzt oder gelöscht.\n\nBitte laden Sie die Staffel neu.");
}

QString orNone(const QString &result) {
    return result.isEmpty() ? QStringLiteral("(kein Ergebnis)") : result;
}

} // namespace

// An award on either side decides at once. Any other negative goal value is a code without a
// played result to compare with. For a played 2:1, the counted goals must be 2 and 1, the gTore
// values the mirrored 1 and 2, and the points must agree; one deviation makes it a ruling.
bool isRuling(const MatchdayGame &g, int winValue) {
    if (g.toreV1 == GoalCode::Wertung || g.toreV2 == GoalCode::Wertung)
        return true;
    if (g.toreV1 < 0 || g.toreV2 < 0)
        return false;
    return g.toreV1Wert != g.toreV1 || g.toreV2Wert != g.toreV2 || g.gToreV1Wert != g.toreV2 ||
           g.gToreV2Wert != g.toreV1 || !pointsAgree(g, winValue);
}

// An award shows its counted goals, with negative ones shown as 0. The codes for postponed and
// cancelled are looked up in the home column alone and their text goes into the home cell.
// Whatever fits no case gives three empty cells.
ResultCells resultCells(const MatchdayGame &g, int winValue) {
    if (g.toreV1 == GoalCode::Wertung || g.toreV2 == GoalCode::Wertung)
        return {QString::number(std::max(0, g.toreV1Wert)), QStringLiteral(":"),
                QString::number(std::max(0, g.toreV2Wert))};
    (void)winValue; // a ruling on a played game shows the played goals; the mark tells the rest
    if (g.toreV1 >= 0 && g.toreV2 >= 0)
        return {QString::number(g.toreV1), QStringLiteral(":"), QString::number(g.toreV2)};
    if (g.toreV1 == GoalCode::Verlegt)
        return {kVerl, QString(), QString()};
    if (g.toreV1 == GoalCode::Ausgefallen)
        return {kAusg, QString(), QString()};
    return {};
}

QString resultText(const MatchdayGame &g, int winValue) {
    const ResultCells c = resultCells(g, winValue);
    // An empty separator means that the home cell holds the whole text: "verl.", "ausg." or
    // nothing.
    if (c.trenner.isEmpty())
        return c.heim;
    return c.heim + QStringLiteral(" : ") + c.gast;
}

QString shownResult(const MatchdayGame &g) {
    // The win value passed here has no influence, because resultCells does not use it. Removing
    // the blanks turns "2 : 1" into "2:1".
    return resultText(g, 3).remove(u' ');
}

QString conflictText(const ResultConflict &c) {
    QString text = c.label + QStringLiteral(": Ihre Eingabe ") + orNone(c.typed) +
                   QStringLiteral(", gespeichert ") + orNone(c.stored);
    // Without a known stamp the sentence ends after the stored result.
    if (c.stamp.isValid())
        text += QStringLiteral(" von „") + c.stamp.benutzer + QStringLiteral("“ am ") +
                c.stamp.zeit.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" um ") +
                c.stamp.zeit.toString(QStringLiteral("HH:mm")) + QStringLiteral(" Uhr");
    return text;
}

// Looks at emptiness alone: "x" beside an empty cell also counts as one side missing, so the save
// checks the filled cell with goals() as well. "verl." and "ausg." stand in the home cell by
// themselves and miss nothing.
MissingSide missingSide(const QString &heimCell, const QString &gastCell) {
    const QString heim = heimCell.trimmed(), gast = gastCell.trimmed();
    if (heim == kVerl || heim == kAusg || heim.isEmpty() == gast.isEmpty())
        return MissingSide::None;
    return heim.isEmpty() ? MissingSide::Heim : MissingSide::Gast;
}

QString missingGoalsText(const QString &heimName, const QString &gastName, MissingSide side) {
    return QStringLiteral("Beim Spiel ") + heimName + QStringLiteral(" – ") + gastName +
           QStringLiteral(" fehlt die Toranzahl des ") +
           (side == MissingSide::Heim ? QStringLiteral("Gastgebers.") : QStringLiteral("Gastes."));
}

Result<TypedResult> readTypedResult(const QString &heimCell, const QString &gastCell) {
    const QString heim = heimCell.trimmed(), gast = gastCell.trimmed();
    TypedResult r;
    // The code words are tested first, since goals() would refuse them. Both sides get the code,
    // and the away cell is not looked at.
    if (heim == kVerl || heim == kAusg) {
        r.kind = heim == kVerl ? ResultKind::Verlegt : ResultKind::Ausgefallen;
        r.heim = r.gast = heim == kVerl ? GoalCode::Verlegt : GoalCode::Ausgefallen;
        r.ergText = heim;
        return r;
    }
    // The default TypedResult already means no result: kind None, both sides KeinErgebnis and an
    // empty text.
    if (heim.isEmpty() && gast.isEmpty())
        return r;
    // A bad cell is named before a missing one, so that the user mends both in one go.
    const std::optional<int> h = goals(heim), a = goals(gast);
    // goals() gives nothing for an empty cell too, so the emptiness test separates a bad cell from
    // a missing one.
    if (!h && !heim.isEmpty())
        return Status::failure(badCell(QStringLiteral("Heimtore"), heim));
    if (!a && !gast.isEmpty())
        return Status::failure(badCell(QStringLiteral("Gasttore"), gast));
    if (!h)
        return Status::failure(QStringLiteral("Heimtore: die Toranzahl des Gastgebers fehlt."));
    if (!a)
        return Status::failure(QStringLiteral("Gasttore: die Toranzahl des Gastes fehlt."));
    r.kind = ResultKind::Tore;
    r.heim = *h;
    r.gast = *a;
    // Keeps the digits as typed: "02" and "1" are stored as the text "02 : 1", with the goals 2
    // and 1.
    r.ergText = heim + QStringLiteral(" : ") + gast;
    return r;
}

Status ErgebnisseSpeichern(int planId, int lastMatchday, const QList<ResultInput> &rows, LeagueState *loaded,
                           QList<ResultConflict> *conflicts) {
    // Cleared first, so that a failure of another kind does not leave the conflicts of an earlier
    // call behind.
    if (conflicts)
        conflicts->clear();
    // Runs parallel to `rows`: typed[i] belongs to rows[i], which the loops below rely on.
    QList<TypedResult> typed;
    for (const ResultInput &row : rows) {
        Result<TypedResult> r = readTypedResult(row.heim, row.gast);
        // The message with the team names is used when the other cell holds a valid count. For "x"
        // and an empty cell the general message below names the bad cell instead.
        const MissingSide side = missingSide(row.heim, row.gast);
        if (!r.ok() && side != MissingSide::None &&
            goals(side == MissingSide::Heim ? row.gast.trimmed() : row.heim.trimmed()))
            return Status::failure(QStringLiteral("Die Ergebnisse wurden nicht gespeichert.\n\n") +
                                   missingGoalsText(row.heimName, row.gastName, side) +
                                   QStringLiteral("\n\nBitte tragen Sie die fehlende Toranzahl ein oder "
                                                  "löschen Sie auch die andere, wenn das Spiel noch "
                                                  "kein Ergebnis hat."));
        if (!r.ok())
            return Status::failure(QStringLiteral("Die Ergebnisse wurden nicht gespeichert.\n\n") +
                                   row.label + QStringLiteral(", ") + r.error() +
                                   QStringLiteral("\n\nBitte korrigieren Sie die Eingabe."));
        typed << r.value();
    }
    const Status saved = Database::transaction([&]() -> Status {
        // Locked before reading, so that what is read stays stored until this transaction ends.
        if (Status s = lockPlan(planId); !s.ok())
            return s;
        Result<QHash<int, MatchdayGame>> stored = storedResults(planId, rows);
        if (!stored.ok())
            return stored.status();
        QList<qsizetype> toWrite;
        QList<ChangeLog::Change> changes;
        QList<ResultConflict> found;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const ResultInput &row = rows[i];
            const auto game = stored->constFind(row.zaehler);
            // The game number is compared too, because a replaced plan may use the same row number
            // for another game.
            if (game == stored->cend() || game->spielNr != row.spielNr)
                return Status::failure(goneText(row));
            const QString now = shownResult(*game), typedText = shownTyped(typed[i]);
            // Example: seen "1:1", stored by now "3:1". Typing "2:1" is a conflict, typing "3:1"
            // is skipped. Without a seen result the row goes straight to writing.
            if (row.seen && *row.seen != now) {
                if (typedText != now)
                    found.append(
                        {row.zaehler, row.spielNr, row.label, typedText, now, resultCells(*game, 3), {}});
                continue; // else typed as someone else stored it meanwhile: nothing to write
            }
            // A row typed just as it is stored is still written, which also sets its points and
            // counted goals anew, but it leaves no entry in the record of changes.
            toWrite << i;
            if (typedText != now)
                changes.append({ChangeLog::Art::ergebnis,
                                QString::number(planId) + u'/' + QString::number(row.spielNr),
                                QStringLiteral("Ergebnis"), now, typedText});
        }
        // Conflicts are collected over all rows before the save fails, so that the user gets them
        // in one message. Nothing has been written at this point.
        if (!found.isEmpty()) {
            // Only now: who stored the others' results is read for a conflict alone.
            Result<QHash<QString, ChangeLog::Stamp>> stamps =
                ChangeLog::lastChanges(ChangeLog::Art::ergebnis, QString::number(planId) + u'/');
            if (!stamps.ok())
                return stamps.status();
            QStringList lines;
            for (ResultConflict &c : found) {
                // The key has the form used for recording, plan number, slash and game number. A
                // game without an entry gets a default stamp.
                c.stamp = stamps->value(QString::number(planId) + u'/' + QString::number(c.spielNr));
                lines << conflictText(c);
            }
            if (conflicts)
                *conflicts = found;
            return Status::failure(
                QStringLiteral("Die Ergebnisse wurden nicht gespeichert: inzwischen wurde ") +
                (found.size() == 1 ? QStringLiteral("ein Spiel")
                                   : QStringLiteral("%1 Spiele").arg(found.size())) +
                QStringLiteral(" anders gespeichert, als Sie es gesehen haben.\n\n") + lines.join(u'\n'));
        }
        // One update per kind of result, each for all its rows (one statement on a server).
        using Column = SqlRowUpdate::Column;
        const auto columns = [](std::initializer_list<const char *> names) {
            QList<Column> list;
            for (const char *name : names)
                list.append({QLatin1String(name), QStringLiteral("INTEGER")});
            return list;
        };
        // All three must match, so an update cannot hit a row that has meanwhile become a
        // different game; such a row is reported as unmatched by finish().
        const QList<Column> keys = columns({"Zaehler", "PlanID", "SpielNr"});
        const Column ergText{QStringLiteral("ErgText"), QStringLiteral("VARCHAR")};
        // Constant assignments, the same for each row of an update; the values that differ by row
        // are listed as columns.
        const QString noPoints = QStringLiteral("PktV1 = 0, PktV2 = 0, ToreV1Wert = 0, ToreV2Wert = 0, "
                                                "GToreV1Wert = 0, GToreV2Wert = 0");
        // The order of these columns is the order of `values` in the switch below; change both
        // together. The same holds for the column lists of `tore` and `none`.
        const QList<Column> moved =
            columns({"ToreV1", "ToreV2", "ToreV1Orig", "ToreV2Orig", "ToreHzV1", "ToreHzV2"}) << ergText;
        SqlRowUpdate verlegt(QStringLiteral("Spielplan"), keys, moved, noPoints);
        SqlRowUpdate ausgefallen(QStringLiteral("Spielplan"), keys, moved,
                                 noPoints + QStringLiteral(", Ausg = 1"));
        SqlRowUpdate tore(QStringLiteral("Spielplan"), keys,
                          (columns({"ToreV1Orig", "ToreV2Orig"}) << ergText) +
                              columns({"ToreV1", "ToreV2", "ToreV1Wert", "ToreV2Wert", "GToreV1Wert",
                                       "GToreV2Wert", "PktV1", "PktV2"}));
        // Every goal column says "no result", the counted ones included.
        SqlRowUpdate none(
            QStringLiteral("Spielplan"), keys,
            columns({"ToreV1", "ToreV2", "ToreV1Orig", "ToreV2Orig", "ToreV1Wert", "ToreV2Wert",
                     "GToreV1Wert", "GToreV2Wert", "ToreHzV1", "ToreHzV2"}),
            QStringLiteral("PktV1 = 0, PktV2 = 0, WertOpt = 0, Zuschauer = 0, SchiriKosten = 0, "
                           "ErgText = ''"));
        struct Kind {
            SqlRowUpdate *update;
            QList<qsizetype> rows; // the rows given to it, in order
        };
        // The switch below picks its entry by position: 0 postponed, 1 cancelled, 2 goals, 3 no
        // result. The entries point to the local updates above.
        Kind kinds[] = {{&verlegt, {}}, {&ausgefallen, {}}, {&tore, {}}, {&none, {}}};
        const int code = GoalCode::KeinErgebnis;
        for (const qsizetype i : toWrite) {
            const ResultInput &row = rows[i];
            const TypedResult &r = typed[i];
            Kind *kind = nullptr;
            QVariantList values;
            switch (r.kind) {
            case ResultKind::Verlegt:
            case ResultKind::Ausgefallen:
                kind = &kinds[r.kind == ResultKind::Verlegt ? 0 : 1];
                // The goals and their Orig columns take the code of the kind, while the half-time
                // columns take "no result".
                values = {r.heim, r.gast, r.heim, r.gast, code, code, r.ergText};
                break;
            case ResultKind::Tore: {
                // A result entered here counts 3 points for a win. For 2:1 the values are 2, 1, "2
                // : 1", then 2, 1 as goals, 2, 1 as counted goals, 1, 2 mirrored, and 3, 0 as
                // points, so isRuling finds no deviation.
                const auto [p1, p2] = points(r.heim, r.gast, 3);
                kind = &kinds[2];
                values = {r.heim, r.gast, r.ergText, r.heim, r.gast, r.heim, r.gast, r.gast, r.heim, p1, p2};
                break;
            }
            case ResultKind::None:
                kind = &kinds[3];
                // Ten values for the ten columns of `none`.
                values = QVariantList(10, code);
                break;
            }
            // Kept in step with add(), so that a position reported by finish() leads back to the
            // input row.
            kind->rows << i;
            if (Status s = kind->update->add(values, {row.zaehler, planId, row.spielNr}); !s.ok())
                return s;
        }
        // The row count stands for "none gone", since no index reaches it.
        qsizetype firstGone = rows.size();
        for (Kind &kind : kinds) {
            QList<int> unmatched;
            if (Status s = kind.update->finish(&unmatched); !s.ok())
                return s;
            // Translates a position within one kind into an index of `rows`: if `tore` got rows 1
            // and 4, its unmatched position 1 means row 4. The minimum over the kinds names the
            // first such game in input order.
            for (const int u : unmatched)
                firstGone = std::min(firstGone, kind.rows[u]);
        }
        if (firstGone < rows.size())
            return Status::failure(goneText(rows[firstGone]));
        // Recorded in the same transaction and after each update has found its row, so the record
        // and the results are stored together.
        if (Status s = ChangeLog::record(changes); !s.ok())
            return s;
        // Runs last because the standings are computed from the results just written; its failure
        // makes the whole save fail.
        return TabellenBerechnenInTransaction(planId, 1, lastMatchday);
    });
    // Leaves before the refresh, so a failed save does not touch `loaded`.
    if (!saved.ok())
        return saved;
    // The loaded plan's teams show the stored deductions once they are committed.
    if (loaded && loaded->LoadedLeague.PlanID == planId)
        return refreshTeamDeductions(*loaded);
    return Status::success();
}

// Brings the command text into the cells a user would have typed: "a" and "v", in either case,
// become the code word in the home cell, and "2:1" is split at its colon.
Status ergebnisEintragen(int planId, int spielNr, const QString &ergebnis) {
    const QString text = ergebnis.trimmed();
    QString heim, gast;
    if (text.compare(u"a", Qt::CaseInsensitive) == 0) {
        heim = kAusg;
    } else if (text.compare(u"v", Qt::CaseInsensitive) == 0) {
        heim = kVerl;
    } else {
        // Exactly one colon is required, so "2" and "2:1:0" are both refused.
        const qsizetype colon = text.indexOf(u':');
        if (colon < 0 || text.indexOf(u':', colon + 1) >= 0)
            return Status::failure(QStringLiteral("„") + ergebnis +
                                   QStringLiteral("“ ist kein Ergebnis. Erlaubt sind H:G (ganze Zahlen), "
                                                  "a (ausgefallen) und v (verlegt)."));
        heim = text.left(colon).trimmed();
        gast = text.mid(colon + 1).trimmed();
        if (heim.isEmpty() || gast.isEmpty() || !goals(heim) || !goals(gast))
            return Status::failure(QStringLiteral("„") + ergebnis +
                                   QStringLiteral("“ ist kein Ergebnis: Heim- und Gasttore müssen ganze "
                                                  "Zahlen von 0 bis ") +
                                   QString::number(kMaxGoals) + QStringLiteral(" sein."));
    }
    // Tells an unknown plan from an unknown game, and gives the number of matchdays as the
    // starting value for the standings.
    Result<int> matchdays = planSpieltage(planId);
    if (!matchdays.ok())
        return matchdays.status();
    QSqlQuery q(Database::connection());
    q.setForwardOnly(true);
    if (!Database::run(q,
                       QStringLiteral("SELECT Zaehler, Spieltag FROM Spielplan WHERE PlanID = ? AND "
                                      "SpielNr = ?"),
                       {planId, spielNr}))
        return Database::errorOf(q);
    QList<int> found;
    // A game may lie beyond the plan's number of matchdays: with 30 matchdays and the game on
    // matchday 32, the standings are computed up to 32.
    int highest = matchdays.value();
    const GameRowReader reader(q);
    while (q.next()) {
        const GameRow game = reader.read();
        found << game.zaehler;
        highest = std::max(highest, game.spieltag);
    }
    if (found.isEmpty())
        return Status::failure(QStringLiteral("Im Spielplan %1 gibt es kein Spiel mit der Nummer %2.")
                                   .arg(QString::number(planId), QString::number(spielNr)));
    // The game number does not identify one row here, and picking one of them would store the
    // result for an arbitrary game.
    if (found.size() > 1)
        return Status::failure(QStringLiteral("Im Spielplan %1 ist die Spielnummer %2 mehrfach vergeben; "
                                              "das Ergebnis wurde nicht gespeichert.")
                                   .arg(QString::number(planId), QString::number(spielNr)));
    // `seen` stays unset, so no conflict can arise. The team names may stay empty because both
    // cells have been checked above and the message on a missing count cannot occur.
    return ErgebnisseSpeichern(
        planId, highest,
        {{found.first(), spielNr, QStringLiteral("Spiel ") + QString::number(spielNr), heim, gast, {}, {}}});
}

Result<QList<PlanGame>> spielplanSpiele(int planId) {
    QSqlQuery q(Database::connection());
    q.setForwardOnly(true);
    if (!Database::run(q, QStringLiteral("SELECT StaffNr, Name FROM StVereine WHERE PlanID = ?"), {planId}))
        return Database::errorOf(q);
    // Team names by team number, read beforehand so that the games need no join for either side.
    QHash<int, QString> names;
    {
        // The column positions belong to the first query; the block ends their use before `q` runs
        // the next one.
        const Database::Columns c(q);
        const int staffNr = c["StaffNr"], name = c["Name"];
        while (q.next())
            names.insert(q.value(staffNr).toInt(), q.value(name).toString());
    }
    // The subselect gives one value for each game: MIN picks one name if several pitches share the
    // number, and NULL results if there is none. No game is listed twice or dropped because of its
    // pitch.
    if (!Database::run(
            q,
            QStringLiteral("SELECT D.SpielNr, D.Spieltag, D.DatumAngesetzt, D.Zeit, D.Verein1, D.Verein2, "
                           "D.ToreV1, D.ToreV2, D.ToreV1Wert, D.ToreV2Wert, D.PokalHeim, D.PokalAusw, "
                           "(SELECT MIN(P.PlBezeichnung) FROM Platz P WHERE P.PlNummer = D.PlatzNr) AS Platz "
                           "FROM Spielplan D WHERE D.PlanID = ? ORDER BY D.Spieltag, D.SpielNr, D.Zaehler"),
            {planId}))
        return Database::errorOf(q);
    QList<PlanGame> games;
    const GameRowReader reader(q);
    const int platz = Database::Columns(q)["Platz"];
    while (q.next()) {
        const GameRow row = reader.read();
        PlanGame g;
        g.spielNr = row.spielNr;
        g.spieltag = row.spieltag;
        g.datum = row.datumAngesetzt;
        g.zeit = row.zeit;
        // A team number without a stored team gives an empty name; the numbers themselves and the
        // cup references are passed on below.
        g.heim = names.value(row.verein1);
        g.gast = names.value(row.verein2);
        g.ergebnis = shownResult(resultOf(row));
        g.verein1 = row.verein1;
        g.verein2 = row.verein2;
        g.toreV1 = row.toreV1;
        g.toreV2 = row.toreV2;
        g.toreV1Wert = row.toreV1Wert;
        g.toreV2Wert = row.toreV2Wert;
        g.pokalHeim = row.pokalHeim;
        g.pokalAusw = row.pokalAusw;
        // A NULL pitch name becomes an empty text.
        g.platz = q.value(platz).toString().trimmed();
        games << g;
    }
    return games;
}

} // namespace kb::league
