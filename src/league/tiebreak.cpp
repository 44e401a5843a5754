/*
 * Reads and changes a plan's tie-break rule, and explains why each team in a stored table stands
 * above the next. A change locks the plan, stores the rule and recomputes the tables inside one
 * transaction, so that rule and tables stay in step. explainStandings does not sort anything
 * again: it compares neighbouring stored rows, lets separate find the first criterion on which
 * they differ, and has sentence put that into German. The criteria must keep the same sequence as
 * the sorting in standingscalc.cpp, or correct tables would be reported as breaking the rules.
 */
#include "tiebreak.h"

#include "core/changelog.h"
#include "core/database.h"
#include "core/sqlstatement.h"
#include "standings.h"

#include <algorithm>

namespace kb::league {

namespace {

// Every matchday that has games.
constexpr int kAllMatchdays = 32767;

Status noPlan(int planId) {
    return Status::failure(
        QStringLiteral("Ein Spielplan mit der IDNr %1 ist nicht gespeichert.").arg(planId));
}

} // namespace

Result<TieBreak> planTieBreak(int planId) {
    // Loading succeeds even for a plan that has no row and then yields substitute rules, so only
    // this flag tells a missing plan from a real one.
    bool found = false;
    const Result<StandingsRules> rules = loadStandingsRules(planId, &found);
    if (!rules.ok())
        return rules.status();
    if (!found)
        return noPlan(planId);
    return rules->tieBreak;
}

Status setPlanTieBreak(int planId, TieBreak rule) {
    return Database::transaction([=]() -> Status {
        // The lock has to come before any write, because TabellenBerechnenInTransaction expects
        // its caller to hold it already.
        if (Status locked = lockPlan(planId); !locked.ok())
            return locked;
        // The older flag follows, for programs that know only it: the direct comparison ends on
        // the goal difference.
        SqlStatement store(
            QStringLiteral("UPDATE PlanID SET Tabellenregel = ?, Tordifferenz = ? WHERE IDNr = ?"));
        store.bind(0, tieBreakName(rule));
        store.bind(1, rule == TieBreak::Torquotient ? 0 : 1);
        store.bind(2, planId);
        if (Status s = store.run(); !s.ok())
            return s;
        // No row carries this number, so the plan does not exist. Stopping here keeps the
        // recomputation from running for it.
        if (store.changes() == 0)
            return noPlan(planId);
        // Runs after the update because the computation loads the plan's rules itself and must
        // find the new one. A different rule can reorder any matchday, so all of them are computed
        // again.
        if (Status s = TabellenBerechnenInTransaction(planId, 1, kAllMatchdays); !s.ok())
            return s;
        return ChangeLog::announcePlanChange(planId);
    });
}

namespace {

// One stored row as the rules compare it.
struct Compared {
    // Points into the list held by explainStandings and must not outlive it.
    const StoredStanding *row = nullptr;
    bool ak = false;
    MutualFigures mutual; // in the games among the teams level with it
    int groupSize = 1;    // the number of those teams, itself included
};

// The criterion that first separates two rows, and which of them it puts ahead: 1 the upper one,
// -1 the lower one, 0 none (only the team number is left).
struct Separation {
    Criterion criterion = Criterion::Gleich;
    int ahead = 0;
};

// Expects `a` to be the row stored directly above `b`. The checks run from the strongest criterion
// to the weakest and stop at the first difference, in the sequence of the ordering key with the
// direct comparison placed after the points.
Separation separate(const Compared &a, const Compared &b, TieBreak rule, int w) {
    // Never returns 0, so it may be called only once the two values are known to differ.
    const auto differ = [](qint64 x, qint64 y) { return x > y ? 1 : -1; };
    if (a.ak != b.ak)
        return {Criterion::AusserKonkurrenz, a.ak ? -1 : 1};
    const StoredStanding &x = *a.row, &y = *b.row;
    if (x.plus != y.plus)
        return {Criterion::Punkte, differ(x.plus, y.plus)};
    // The arguments are swapped because fewer minus points are better: 4 above 6 calls differ(6,
    // 4) and gives 1.
    if (w == 2 && x.minus != y.minus)
        return {Criterion::Minuspunkte, differ(y.minus, x.minus)};
    // The mutual figures are filled only under this rule; under the others they stay zero and must
    // not be compared.
    if (rule == TieBreak::DirekterVergleich) {
        if (a.mutual.plus != b.mutual.plus)
            return {Criterion::DirekterVergleichPunkte, differ(a.mutual.plus, b.mutual.plus)};
        if (a.mutual.diff() != b.mutual.diff())
            return {Criterion::DirekterVergleichTordifferenz, differ(a.mutual.diff(), b.mutual.diff())};
        if (a.mutual.tore != b.mutual.tore)
            return {Criterion::DirekterVergleichTore, differ(a.mutual.tore, b.mutual.tore)};
    }
    // Goal totals below 0 (only out of competition) count as 0, as in the order.
    const int toreA = std::max(x.tore, 0), gegenA = std::max(x.gegen, 0);
    const int toreB = std::max(y.tore, 0), gegenB = std::max(y.gegen, 0);
    if (rule == TieBreak::Torquotient) {
        const qint64 qa = quotientValue(toreA, gegenA), qb = quotientValue(toreB, gegenB);
        if (qa != qb)
            return {Criterion::Torquotient, differ(qa, qb)};
    } else if (toreA - gegenA != toreB - gegenB) {
        return {Criterion::Tordifferenz, differ(toreA - gegenA, toreB - gegenB)};
    }
    if (toreA != toreB)
        return {Criterion::Tore, differ(toreA, toreB)};
    // Nothing separates the rows: the defaults Gleich and 0 remain, and explainStandings accepts
    // them as following the rules.
    return {};
}

QString signedNumber(int value) {
    // A negative number brings its own minus sign, and 0 is shown without a sign.
    return value > 0 ? u'+' + QString::number(value) : QString::number(value);
}

// The quotient as the order compares it, to two decimals, with the goals.
QString quotientText(int tore, int gegen) {
    if (gegen > 0) {
        // Without a goal scored the text shows 0,00, not the negative value the order uses, so 0:3
        // reads "0,00 (0:3)". A total of 7:2 gives 350 and reads "3,50 (7:2)".
        const qint64 hundredths = tore > 0 ? quotientValue(tore, gegen) : 0;
        return QStringLiteral("%1,%2 (%3:%4)")
            .arg(hundredths / 100)
            .arg(hundredths % 100, 2, 10, QLatin1Char('0'))
            .arg(tore)
            .arg(gegen);
    }
    return tore > 0 ? QStringLiteral("%1:0 ohne Gegentor").arg(tore) : QStringLiteral("0:0");
}

QString sentence(const Compared &a, const Compared &b, const Separation &s, TieBreak rule) {
    // The lower team is named in every sentence; a blank name is replaced by the team number.
    const QString other = b.row->name.trimmed().isEmpty() ? QStringLiteral("Mannschaft %1").arg(b.row->verein)
                                                          : b.row->name.trimmed();
    const StoredStanding &x = *a.row, &y = *b.row;
    if (s.criterion == Criterion::Gleich)
        return QStringLiteral(
                   "In allen Wertungen gleich mit %1; die Reihenfolge folgt der Mannschaftsnummer.")
            .arg(other);
    const QString broken =
        QStringLiteral(" Die gespeicherte Tabelle entspricht nicht den Regeln des Spielplans.");
    if (s.criterion == Criterion::AusserKonkurrenz)
        return s.ahead > 0
                   ? QStringLiteral("Vor %1, weil %1 außer Konkurrenz spielt.").arg(other)
                   : QStringLiteral("Steht vor %1, obwohl sie selbst außer Konkurrenz spielt.").arg(other) +
                         broken;
    // The size of the group is named only when more than two teams are level, because then the
    // figures come from the games among all of them, not just between these two. Both rows belong
    // to the same group whenever a direct criterion decides, so the size in `a` is enough.
    const QString mutualPart = a.groupSize > 2 ? QStringLiteral(" im direkten Vergleich der %1 punktgleichen "
                                                                "Mannschaften")
                                                     .arg(a.groupSize)
                                               : QStringLiteral(" im direkten Vergleich");
    // mine belongs to the upper row and theirs to the lower one, whichever is better; phrase
    // describes the better value.
    QString context, phrase, mine, theirs;
    switch (s.criterion) {
    case Criterion::Punkte:
        phrase = QStringLiteral("mehr Punkte");
        mine = QString::number(x.plus), theirs = QString::number(y.plus);
        break;
    case Criterion::Minuspunkte:
        context = QStringLiteral("bei gleicher Punktzahl");
        phrase = QStringLiteral("weniger Minuspunkte");
        mine = QString::number(x.minus), theirs = QString::number(y.minus);
        break;
    case Criterion::DirekterVergleichPunkte:
        phrase = QStringLiteral("mehr Punkte") + mutualPart;
        mine = QString::number(a.mutual.plus), theirs = QString::number(b.mutual.plus);
        break;
    case Criterion::DirekterVergleichTordifferenz:
        phrase = QStringLiteral("die bessere Tordifferenz") + mutualPart;
        mine = QStringLiteral("%1 (%2:%3)")
                   .arg(signedNumber(a.mutual.diff()))
                   .arg(a.mutual.tore)
                   .arg(a.mutual.gegen);
        theirs = QStringLiteral("%1 (%2:%3)")
                     .arg(signedNumber(b.mutual.diff()))
                     .arg(b.mutual.tore)
                     .arg(b.mutual.gegen);
        break;
    case Criterion::DirekterVergleichTore:
        phrase = QStringLiteral("mehr Tore") + mutualPart;
        mine = QString::number(a.mutual.tore), theirs = QString::number(b.mutual.tore);
        break;
    case Criterion::Tordifferenz:
        if (rule == TieBreak::DirekterVergleich)
            context = QStringLiteral("bei gleichem direkten Vergleich");
        phrase = QStringLiteral("die bessere Tordifferenz");
        mine = signedNumber(x.tore - x.gegen), theirs = signedNumber(y.tore - y.gegen);
        break;
    case Criterion::Torquotient:
        phrase = QStringLiteral("den besseren Torquotienten");
        mine = quotientText(x.tore, x.gegen), theirs = quotientText(y.tore, y.gegen);
        break;
    case Criterion::Tore:
        context = rule == TieBreak::Torquotient ? QStringLiteral("bei gleichem Torquotienten")
                  : rule == TieBreak::DirekterVergleich
                      ? QStringLiteral("bei gleichem direkten Vergleich und "
                                       "gleicher Tordifferenz")
                      : QStringLiteral("bei gleicher Tordifferenz");
        phrase = QStringLiteral("mehr Tore");
        mine = QString::number(x.tore), theirs = QString::number(y.tore);
        break;
    // Both were answered before the switch and cannot reach it.
    case Criterion::AusserKonkurrenz:
    case Criterion::Gleich:
        break;
    }
    // Here the lower team has the better value, so its figure comes first: with 18 points above
    // 20, the sentence ends in "20 gegen 18".
    if (s.ahead < 0)
        return QStringLiteral("Steht vor %1, obwohl %1 %2 hat: %3 gegen %4.")
                   .arg(other, phrase, theirs, mine) +
               broken;
    // All texts go into one arg call, which fills the places in a single pass. In chained calls a
    // team name containing something like %2 would itself be filled in.
    return QStringLiteral("Vor %1%2 durch %3: %4 gegen %5.")
        .arg(other, context.isEmpty() ? QString() : u' ' + context, phrase, mine, theirs);
}

} // namespace

// Judges the table as stored, which may differ from what the current rules would give; followsRule
// reports that. When no rows are stored for the matchday, the result is an empty list.
Result<QList<RowExplanation>> explainStandings(int planId, int matchday) {
    const Result<StandingsRules> rules = loadStandingsRules(planId);
    if (!rules.ok())
        return rules.status();
    const Result<std::vector<StandingsTeam>> teams = loadStandingsTeams(planId);
    if (!teams.ok())
        return teams.status();
    const Result<QList<StoredStanding>> stored = storedStandings(planId, matchday);
    if (!stored.ok())
        return stored.status();
    const TieBreak rule = rules->tieBreak;
    const int w = rules->winValue();
    std::array<bool, maxTeams + 1> ak{};
    for (const StandingsTeam &t : teams.value())
        if (t.staffNr >= 1 && t.staffNr <= maxTeams)
            ak[size_t(t.staffNr)] = t.ak;
    // Numbers out of range or without a team count as in competition, as they do in
    // computeStandings.
    const auto akOf = [&ak](int team) { return team >= 1 && team <= maxTeams && ak[size_t(team)]; };

    const QList<StoredStanding> &rows = stored.value();
    std::vector<Compared> compared(size_t(rows.size()));
    // The row pointers stay valid because `stored` lives until the function returns and its list
    // is not changed.
    for (qsizetype i = 0; i < rows.size(); ++i)
        compared[size_t(i)] = {&rows[i], akOf(rows[i].verein), {}, 1};

    if (rule == TieBreak::DirekterVergleich) {
        const Result<std::vector<StandingsGame>> games = loadStandingsGames(planId);
        if (!games.ok())
            return games.status();
        HeadToHead headToHead;
        // Must select the same games as computeStandings: played, up to this matchday, and between
        // teams of equal status. Otherwise the mutual figures would not match the ones that
        // ordered the table.
        for (const StandingsGame &g : games.value())
            if (g.spieltag >= 1 && g.spieltag <= matchday && countsAsPlayed(g.toreV1, g.toreV2) &&
                akOf(g.verein1) == akOf(g.verein2))
                headToHead.count(g, w);
        // Neighbouring rows level in status, points and (two-point plan) minus points form a group,
        // as the computation forms them.
        const auto level = [&](const Compared &x, const Compared &y) {
            return x.ak == y.ak && x.row->plus == y.row->plus && (w != 2 || x.row->minus == y.row->minus);
        };
        for (size_t begin = 0; begin < compared.size();) {
            size_t end = begin + 1;
            while (end < compared.size() && level(compared[begin], compared[end]))
                ++end;
            // The team numbers are collected first, as among() needs the complete group for each
            // member. A row level with no neighbour forms a group of one and gets zeros.
            std::vector<int> group;
            for (size_t i = begin; i < end; ++i)
                group.push_back(compared[i].row->verein);
            for (size_t i = begin; i < end; ++i) {
                compared[i].mutual = headToHead.among(compared[i].row->verein, group);
                compared[i].groupSize = int(end - begin);
            }
            begin = end;
        }
    }

    QList<RowExplanation> result;
    result.reserve(rows.size());
    for (size_t i = 0; i < compared.size(); ++i) {
        RowExplanation e;
        e.verein = compared[i].row->verein;
        // The last row has no team below it to be compared with, so it keeps the defaults of
        // RowExplanation.
        if (i + 1 < compared.size()) {
            const Separation s = separate(compared[i], compared[i + 1], rule, w);
            e.criterion = s.criterion;
            // Only a clear advantage of the lower row breaks the rule; 0, a complete tie, still
            // counts as following it.
            e.followsRule = s.ahead >= 0;
            e.sentence = sentence(compared[i], compared[i + 1], s, rule);
        }
        result.append(e);
    }
    return result;
}

} // namespace kb::league
