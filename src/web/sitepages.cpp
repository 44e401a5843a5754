/*
 * Builds the complete set of web site files in memory, without writing to disk. siteFiles drives
 * the work: for each page a tree of mustache values is filled from the site's plans and games, and
 * render combines it with a template read from the Qt resources, while the JSON and calendar files
 * need no template. The names of a plan's files come from the same helpers for the files
 * themselves and for the links to them, so the two agree. The first template that is absent or
 * does not parse ends the run with its failure status, and no partial list is returned.
 * sameContent stands apart and compares an existing file with a freshly built one.
 */
#include "sitepages.h"

#include "core/calendar.h"
#include "league/spieleics.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <algorithm>
#include <utility>

#include <kainjow/mustache.hpp>

namespace kb::web {

namespace mu = kainjow::mustache;

QString siteDate(const QDate &date) {
    // The empty string matters to gameData, which derives its flag "datum?" from it.
    if (!date.isValid())
        return {};
    return shortGermanWeekday(date) + QStringLiteral(", ") + formatGermanDate(date);
}

bool sameContent(const QByteArray &onDisk, const QByteArray &fresh, bool calendar) {
    if (onDisk == fresh)
        return true;
    // In pages, JSON and style sheet a single different byte counts as a change.
    if (!calendar)
        return false;
    // Drops the stamp lines and keeps the others in order, so a moved, added or missing line still
    // counts as a difference. Two calendars that differ only in "SEQUENCE:1" and "SEQUENCE:2" end
    // up as equal lists. Splitting at '\n' leaves a '\r' at the end of a line, which does no harm
    // because both sides are treated alike.
    const auto withoutStamp = [](const QByteArray &data) {
        QList<QByteArray> lines = data.split('\n');
        lines.removeIf([](const QByteArray &line) {
            return line.startsWith("DTSTAMP:") || line.startsWith("SEQUENCE:");
        });
        return lines;
    };
    return withoutStamp(onDisk) == withoutStamp(fresh);
}

namespace {

// The template engine works on std::string; toStdString encodes as UTF-8, so umlauts survive, and
// render reads the result back as bytes.
std::string text(const QString &s) {
    return s.toStdString();
}

std::string number(int n) {
    return std::to_string(n);
}

// The id keeps the files of different plans apart. The navigation, the team cards and the club's
// game list link through this function, and pageData compares its result with the current page, so
// the pattern may change only here.
QString planPage(int id) {
    return QStringLiteral("plan-%1.html").arg(id);
}
QString planData(int id) {
    return QStringLiteral("plan-%1.json").arg(id);
}
QString planCalendar(int id) {
    return QStringLiteral("spiele-%1.ics").arg(id);
}
// Without an id these names cannot collide with those of a plan, such as "spiele-3.ics".
const QString clubGamesPage = QStringLiteral("spiele.html");
const QString clubCalendar = QStringLiteral("spiele.ics");

// Reads the whole template at once. On failure the message names the template and the file's own
// error text goes along as detail.
Result<std::string> resource(const QString &name) {
    QFile file(QStringLiteral(":/web/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return Status::failure(QStringLiteral("Programmfehler: die Vorlage %1 der Homepage fehlt.").arg(name),
                               file.errorString());
    return file.readAll().toStdString();
}

// Fills a template; the parts "kopf" and "fuss" are the pages' shared head and foot.
Result<QByteArray> render(const QString &templateName, mu::data &root) {
    // A failure to load is passed on unchanged, so the message names the resource that could not
    // be read, be it the page or one of the parts.
    const Result<std::string> body = resource(templateName);
    if (!body)
        return body.status();
    // Both parts are loaded for each page, so a page fails without them even if its template uses
    // neither. They are added to the caller's root, which is why it is taken by a non-const
    // reference.
    for (const char *part : {"kopf", "fuss"}) {
        const Result<std::string> partText = resource(QLatin1String(part) + QStringLiteral(".html"));
        if (!partText)
            return partText.status();
        const std::string t = partText.value();
        // The engine calls the partial back while rendering, after this pass of the loop has
        // ended, so the lambda holds its own copy of the text.
        root.set(part, mu::partial([t] { return t; }));
    }
    // The constructor parses the template, so is_valid already tells here whether the syntax is
    // right.
    mu::mustache tmpl(body.value());
    std::string out;
    if (tmpl.is_valid())
        out = tmpl.render(root);
    // Asked again after rendering, because the parts are parsed only when the template calls for
    // them; a syntax error in the head or foot shows up at this point.
    if (!tmpl.is_valid())
        return Status::failure(
            QStringLiteral("Programmfehler: die Vorlage %1 der Homepage ist fehlerhaft.").arg(templateName),
            QString::fromStdString(tmpl.error_message()));
    return QByteArray::fromStdString(out);
}

// Searches the plan's teams by number; a number that is not among them gives an empty name.
QString teamName(const SitePlan &plan, int staffNr) {
    for (const league::Vereine &v : plan.teams)
        if (v.StaffNr == staffNr)
            return v.Name;
    return {};
}

QString zoneClass(league::Zone zone) {
    // There is no default label, so a compiler can warn when a zone is added without a class. None
    // leaves the switch and gives the empty string.
    switch (zone) {
    case league::Zone::Aufstieg:
        return QStringLiteral("zone-aufstieg");
    case league::Zone::RelegationAufstieg:
        return QStringLiteral("zone-relegation-auf");
    case league::Zone::RelegationAbstieg:
        return QStringLiteral("zone-relegation-ab");
    case league::Zone::Abstieg:
        return QStringLiteral("zone-abstieg");
    case league::Zone::None:
        break;
    }
    return {};
}

// The wording for the legend. It has to cover the same zones as zoneClass, because planHtml puts
// both into one legend entry.
QString zoneText(league::Zone zone) {
    switch (zone) {
    case league::Zone::Aufstieg:
        return QStringLiteral("Aufstieg");
    case league::Zone::RelegationAufstieg:
        return QStringLiteral("Relegation zum Aufstieg");
    case league::Zone::RelegationAbstieg:
        return QStringLiteral("Relegation gegen den Abstieg");
    case league::Zone::Abstieg:
        return QStringLiteral("Abstieg");
    case league::Zone::None:
        break;
    }
    return {};
}

// The result as the pages show it: "2:1", an award marked, "verl.", "ausg." or empty.
QString resultShown(const SiteGame &g) {
    // For a played or awarded game both goal counts must hold a value, as dereferencing an empty
    // optional is undefined. The other statuses do not touch the goals. With goals 2 and 1 an
    // awarded game reads "2:1 (gew.)".
    switch (g.status) {
    case GameStatus::Gespielt:
        return QString::number(*g.toreHeim) + u':' + QString::number(*g.toreGast);
    case GameStatus::Gewertet:
        return QString::number(*g.toreHeim) + u':' + QString::number(*g.toreGast) + QStringLiteral(" (gew.)");
    case GameStatus::Verlegt:
        return QStringLiteral("verl.");
    case GameStatus::Ausgefallen:
        return QStringLiteral("ausg.");
    case GameStatus::Offen:
        break;
    }
    return {};
}

// These are the two statuses for which resultShown reads the goals.
bool hasResult(const SiteGame &g) {
    return g.status == GameStatus::Gespielt || g.status == GameStatus::Gewertet;
}
// A postponed game still counts as to be played. A cancelled one satisfies neither this test nor
// hasResult, so callers who want it listed must ask for it themselves.
bool stillToPlay(const SiteGame &g) {
    return g.status == GameStatus::Offen || g.status == GameStatus::Verlegt;
}

// One side is enough, so a match between two teams of the club counts as well.
bool ownGame(const SitePlan &plan, const SiteGame &g) {
    return plan.ownTeams.contains(g.game.verein1) || plan.ownTeams.contains(g.game.verein2);
}

mu::data gameData(const SitePlan &plan, const SiteGame &g) {
    mu::data d;
    // A postponed game shows the word in place of its date, even when a date is stored. "datum?"
    // is then true, since the text is not empty.
    const QString datum =
        g.status == GameStatus::Verlegt ? QStringLiteral("verlegt") : siteDate(g.game.datum);
    d.set("datum", text(datum));
    d.set("datum?", !datum.isEmpty());
    // Trimmed both here and for the flag, so a time made of blanks counts as no time.
    d.set("zeit", text(g.game.zeit.trimmed()));
    d.set("zeit?", !g.game.zeit.trimmed().isEmpty());
    d.set("heim", text(g.game.heim));
    d.set("gast", text(g.game.gast));
    d.set("ergebnis", text(resultShown(g)));
    d.set("platz", text(g.game.platz));
    d.set("platz?", !g.game.platz.isEmpty());
    // Depends on the plan as well as the game: the same pairing is marked only where the plan
    // names one of its teams as the club's own.
    d.set("eigen?", ownGame(plan, g));
    return d;
}

// The games chosen by `take`, one group per matchday, matchdays in the order given.
mu::list matchdayGroups(const SitePlan &plan, bool (*take)(const SiteGame &), bool latestFirst) {
    // First collects the distinct matchdays that have at least one chosen game, so no group is
    // ever empty. If `take` accepts nothing the list stays empty, and planHtml derives its section
    // flags from that.
    QList<int> days;
    for (const SiteGame &g : plan.spiele)
        if (take(g) && !days.contains(g.game.spieltag))
            days << g.game.spieltag;
    std::sort(days.begin(), days.end());
    // Reverses the matchdays only. With days 3, 1 and 2 the groups come as 3, 2, 1, while the
    // games inside each group still run from early to late.
    if (latestFirst)
        std::reverse(days.begin(), days.end());
    mu::list groups;
    for (const int day : days) {
        // Pointers into plan.spiele, which stays unchanged during the call, so sorting moves no
        // game data.
        QList<const SiteGame *> chosen;
        for (const SiteGame &g : plan.spiele)
            if (take(g) && g.game.spieltag == day)
                chosen << &g;
        // By kick-off within the matchday; games without date keep their place at the end.
        std::stable_sort(chosen.begin(), chosen.end(), [](const SiteGame *a, const SiteGame *b) {
            // Dated games go before undated ones. Two undated games have equal dates, so their
            // times decide, and games equal in both keep the order of the plan.
            if (a->game.datum.isValid() != b->game.datum.isValid())
                return a->game.datum.isValid();
            // Times are compared as text, which agrees with the clock as long as hours have two
            // digits: "15:00" sorts before "18:30".
            return std::pair(a->game.datum, a->game.zeit.trimmed()) <
                   std::pair(b->game.datum, b->game.zeit.trimmed());
        });
        mu::list games;
        for (const SiteGame *g : chosen)
            games.push_back(gameData(plan, *g));
        mu::data group;
        group.set("spieltag", number(day));
        group.set("spiele", games);
        groups.push_back(group);
    }
    return groups;
}

// The links of the navigation; `current` is the file of the page that shows them.
mu::data pageData(const Site &site, const QString &title, const QString &current) {
    // The common ground of the HTML pages; each page function adds its own keys to the returned
    // root.
    mu::data root;
    root.set("titel", text(title));
    root.set("verein", text(site.clubName.isEmpty() ? QStringLiteral("Spielbetrieb") : site.clubName));
    root.set("spielzeit", text(site.season));
    mu::list nav;
    // Marks an entry as current by comparing file names, so `current` must be spelled exactly as
    // the link is, which planPage and clubGamesPage ensure.
    const auto link = [&](const QString &file, const QString &label) {
        mu::data d;
        d.set("datei", text(file));
        d.set("text", text(label));
        d.set("aktuell?", file == current);
        nav.push_back(d);
    };
    link(QStringLiteral("index.html"), QStringLiteral("Übersicht"));
    for (const SitePlan &p : site.plans)
        link(planPage(p.id), p.bezeichnung);
    link(clubGamesPage, QStringLiteral("Alle Spiele"));
    // The list is copied into the root, so a link added after this line would not appear.
    root.set("navigation", nav);
    return root;
}

QString standText(const SitePlan &plan) {
    // A matchday of 0 means that nothing has been played; 5 gives "nach dem 5. Spieltag".
    return plan.spieltag > 0 ? QStringLiteral("nach dem %1. Spieltag").arg(plan.spieltag)
                             : QStringLiteral("vor dem ersten Spieltag");
}

Result<QByteArray> planHtml(const Site &site, const SitePlan &plan) {
    mu::data root = pageData(site, plan.bezeichnung + QStringLiteral(" – ") + site.season, planPage(plan.id));
    root.set("bezeichnung", text(plan.bezeichnung));
    root.set("tabelle?", plan.hasStandings);
    root.set("stand", text(standText(plan)));
    mu::list rows;
    QList<league::Zone> zonesShown;
    for (qsizetype i = 0; i < plan.tabelle.size(); ++i) {
        const league::StoredStanding &r = plan.tabelle[i];
        // The zone follows the row's position, counted from 1, and not the place printed in it. If
        // two rows both carried place 2, they would still be judged as positions 2 and 3.
        const league::Zone zone = league::zoneOf(int(i) + 1, plan.zones);
        if (zone != league::Zone::None && !zonesShown.contains(zone))
            zonesShown << zone;
        // Both classes can apply at once: an own team in the relegation zone at the bottom gets
        // "zone-abstieg eigen".
        QStringList classes;
        if (zone != league::Zone::None)
            classes << zoneClass(zone);
        if (plan.ownTeams.contains(r.verein))
            classes << QStringLiteral("eigen");
        mu::data d;
        d.set("klasse", text(classes.join(u' ')));
        d.set("klasse?", !classes.isEmpty());
        d.set("platz", number(r.platz));
        d.set("verein", text(r.name));
        d.set("spiele", number(r.spiele));
        d.set("g", number(r.gew));
        d.set("u", number(r.unent));
        d.set("v", number(r.verl));
        d.set("tore", number(r.tore));
        d.set("gegen", number(r.gegen));
        // A plain signed number: 20 goals against 25 give -5, and a positive difference carries no
        // plus sign.
        d.set("diff", number(r.tore - r.gegen));
        d.set("punkte", number(r.plus));
        rows.push_back(d);
    }
    root.set("zeilen", rows);
    // The legend follows the order of the enumeration, whatever order the rows brought the zones
    // in, and lists only zones that occur in this table.
    std::sort(zonesShown.begin(), zonesShown.end());
    mu::list legend;
    for (const league::Zone zone : zonesShown) {
        mu::data d;
        d.set("klasse", text(zoneClass(zone)));
        d.set("text", text(zoneText(zone)));
        legend.push_back(d);
    }
    root.set("zonen?", !zonesShown.isEmpty());
    root.set("zonen", legend);
    const mu::list coming = matchdayGroups(plan, stillToPlay, false);
    root.set("kommende?", !coming.empty());
    root.set("kommende", coming);
    // Cancelled games are asked for here because neither hasResult nor stillToPlay covers them;
    // otherwise they would vanish from the page. The lambda captures nothing, which lets it
    // convert to the plain function pointer that matchdayGroups takes.
    const mu::list done = matchdayGroups(
        plan, [](const SiteGame &g) { return hasResult(g) || g.status == GameStatus::Ausgefallen; }, true);
    root.set("ergebnisse?", !done.empty());
    root.set("ergebnisse", done);
    root.set("kalender", text(planCalendar(plan.id)));
    // Names appear in the order of plan.teams. A club with two teams in the league gets both,
    // separated by a comma.
    QStringList own;
    for (const league::Vereine &v : plan.teams)
        if (plan.ownTeams.contains(v.StaffNr))
            own << v.Name;
    root.set("mannschaft", text(own.join(QStringLiteral(", "))));
    return render(QStringLiteral("plan.html"), root);
}

// Missing goals become null, which a reader of the data can tell from 0.
QJsonValue goalsJson(const std::optional<int> &goals) {
    return goals ? QJsonValue(*goals) : QJsonValue(QJsonValue::Null);
}

QByteArray planJson(const SitePlan &plan) {
    // The same figures as in the page's rows, but as JSON numbers and without zones or the mark
    // for own teams.
    QJsonArray table;
    for (const league::StoredStanding &r : plan.tabelle)
        table.append(QJsonObject{{QStringLiteral("platz"), r.platz},
                                 {QStringLiteral("verein"), r.name},
                                 {QStringLiteral("spiele"), r.spiele},
                                 {QStringLiteral("g"), r.gew},
                                 {QStringLiteral("u"), r.unent},
                                 {QStringLiteral("v"), r.verl},
                                 {QStringLiteral("tore"), r.tore},
                                 {QStringLiteral("gegen"), r.gegen},
                                 {QStringLiteral("diff"), r.tore - r.gegen},
                                 {QStringLiteral("punkte"), r.plus}});
    QJsonArray games;
    // Here each game of the plan is written, whatever its status, in the plan's order. A missing
    // date becomes null, while a missing time becomes an empty string.
    for (const SiteGame &g : plan.spiele)
        games.append(QJsonObject{{QStringLiteral("spieltag"), g.game.spieltag},
                                 {QStringLiteral("datum"), g.game.datum.isValid()
                                                               ? QJsonValue(formatGermanDate(g.game.datum))
                                                               : QJsonValue(QJsonValue::Null)},
                                 {QStringLiteral("zeit"), g.game.zeit.trimmed()},
                                 {QStringLiteral("heim"), g.game.heim},
                                 {QStringLiteral("gast"), g.game.gast},
                                 {QStringLiteral("tore_heim"), goalsJson(g.toreHeim)},
                                 {QStringLiteral("tore_gast"), goalsJson(g.toreGast)},
                                 {QStringLiteral("status"), statusName(g.status)}});
    // QJsonObject sorts its keys, so the output does not follow the order written here. Equal data
    // therefore gives equal bytes, which lets sameContent recognise an unchanged file.
    const QJsonObject root{{QStringLiteral("bezeichnung"), plan.bezeichnung},
                           {QStringLiteral("spielzeit"), plan.spielzeit},
                           {QStringLiteral("spieltag"), plan.spieltag},
                           {QStringLiteral("tabelle"), table},
                           {QStringLiteral("spiele"), games}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// The entry point for readers of the JSON data: "datei" names the data file of each plan, not its
// page. Without plans the result is an empty array.
QByteArray plansJson(const Site &site) {
    QJsonArray plans;
    for (const SitePlan &p : site.plans)
        plans.append(QJsonObject{{QStringLiteral("id"), p.id},
                                 {QStringLiteral("bezeichnung"), p.bezeichnung},
                                 {QStringLiteral("spielzeit"), p.spielzeit},
                                 {QStringLiteral("datei"), planData(p.id)}});
    return QJsonDocument(plans).toJson(QJsonDocument::Indented);
}

Result<QByteArray> clubGamesHtml(const Site &site) {
    mu::data root = pageData(site, QStringLiteral("Alle Spiele – ") + site.season, clubGamesPage);
    mu::list games;
    // The games keep the order of site.clubGames, without groups by matchday. Their result is a
    // finished text, so resultShown is not involved.
    for (const league::ClubGame &g : site.clubGames) {
        mu::data d;
        d.set("datum", text(siteDate(g.datum)));
        d.set("zeit", text(g.zeit.trimmed()));
        d.set("staffel", text(g.staffel));
        // The link leads to a written page only if site.plans holds a plan with this id.
        d.set("datei", text(planPage(g.planId)));
        d.set("heim", text(g.heim));
        d.set("gast", text(g.ausw));
        d.set("ergebnis", text(g.erg.trimmed()));
        d.set("platz", text(g.platz));
        games.push_back(d);
    }
    root.set("spiele?", !games.empty());
    root.set("spiele", games);
    root.set("kalender", text(clubCalendar));
    return render(QStringLiteral("spiele.html"), root);
}

// A subscribed calendar per league needs a name of its own beside the club's calendar.
QString planCalendarName(const Site &site, const SitePlan &plan) {
    // With a club "A" and a league "B" the name is "A, B"; without a club name the league stands
    // alone instead of following a stray comma.
    return site.clubName.isEmpty() ? plan.bezeichnung
                                   : site.clubName + QStringLiteral(", ") + plan.bezeichnung;
}

// One card per team of the club: its league, place, points, last result and next game.
mu::data teamCard(const SitePlan &plan, int team) {
    mu::data d;
    d.set("name", text(teamName(plan, team)));
    d.set("staffel", text(plan.bezeichnung));
    d.set("datei", text(planPage(plan.id)));
    d.set("kalender", text(planCalendar(plan.id)));
    // If the team has no row in the table, "rang" and "punkte" stay unset and "rang?" is false, so
    // a template must test the flag before it shows either.
    bool placed = false;
    for (const league::StoredStanding &r : plan.tabelle)
        if (r.verein == team) {
            d.set("rang", number(r.platz));
            d.set("punkte", number(r.plus));
            placed = true;
        }
    d.set("rang?", placed);
    d.set("stand", text(standText(plan)));
    // Both point into plan.spiele and stay null when the team has no such game; the flags below
    // tell the template so.
    const SiteGame *last = nullptr;
    const SiteGame *next = nullptr;
    // Games are in matchday order; the last result is the latest of them, the next game the
    // earliest still to play (by date where it has one).
    const auto before = [](const SiteGame &a, const SiteGame &b) {
        // Dated games come before undated ones, then the date decides, and the matchday settles
        // equal or missing dates.
        if (a.game.datum.isValid() != b.game.datum.isValid())
            return a.game.datum.isValid();
        if (a.game.datum != b.game.datum)
            return a.game.datum < b.game.datum;
        return a.game.spieltag < b.game.spieltag;
    };
    for (const SiteGame &g : plan.spiele) {
        if (g.game.verein1 != team && g.game.verein2 != team)
            continue;
        // Among games that tie, the later one in the list wins, since "not before" also holds for
        // equals.
        if (hasResult(g) && (!last || !before(g, *last)))
            last = &g;
        // Only open games qualify, so a postponed game is not announced as the next one although
        // stillToPlay accepts it. Among ties the first in the list stays.
        if (g.status == GameStatus::Offen && (!next || before(g, *next)))
            next = &g;
    }
    d.set("letztes?", last != nullptr);
    if (last)
        d.set("letztes", gameData(plan, *last));
    d.set("naechstes?", next != nullptr);
    if (next)
        d.set("naechstes", gameData(plan, *next));
    return d;
}

Result<QByteArray> indexHtml(const Site &site) {
    const QString title = site.clubName.isEmpty() ? QStringLiteral("Spielbetrieb") : site.clubName;
    mu::data root = pageData(site, title + QStringLiteral(" – ") + site.season, QStringLiteral("index.html"));
    mu::list cards;
    // A plan with two of the club's teams gives two cards, and one without own teams gives none.
    // The cards follow the order of the plans, then that of the teams within them.
    for (const SitePlan &p : site.plans)
        for (const league::Vereine &v : p.teams)
            if (p.ownTeams.contains(v.StaffNr))
                cards.push_back(teamCard(p, v.StaffNr));
    root.set("mannschaften", cards);
    root.set("kalender", text(clubCalendar));
    return render(QStringLiteral("index.html"), root);
}

// The style sheet takes the zone colours the standings view uses.
Result<QByteArray> styleSheet() {
    // Rendered without render(), because the style sheet has no use for the head and foot of the
    // pages.
    mu::data root;
    const auto colour = [&](const char *name, league::Zone zone) {
        // The key passed in is the name by which the style sheet must refer to the colour.
        root.set(name, text(league::zoneColour(zone).name()));
    };
    colour("aufstieg", league::Zone::Aufstieg);
    colour("relegationAuf", league::Zone::RelegationAufstieg);
    colour("relegationAb", league::Zone::RelegationAbstieg);
    colour("abstieg", league::Zone::Abstieg);
    const Result<std::string> sheet = resource(QStringLiteral("style.css"));
    if (!sheet)
        return sheet.status();
    mu::mustache tmpl(sheet.value());
    const std::string out = tmpl.is_valid() ? tmpl.render(root) : std::string();
    // A syntax error is reported as a failure, so the empty text above never becomes a file.
    if (!tmpl.is_valid())
        return Status::failure(QStringLiteral("Programmfehler: das Stylesheet der Homepage ist fehlerhaft."),
                               QString::fromStdString(tmpl.error_message()));
    return QByteArray::fromStdString(out);
}

} // namespace

// The template pages can fail and are checked one by one; the JSON and calendar files have no
// failure path here.
Result<QList<SiteFile>> siteFiles(const Site &site, const QDateTime &stamp) {
    QList<SiteFile> files;
    const Result<QByteArray> css = styleSheet();
    if (!css)
        return css.status();
    files << SiteFile{QStringLiteral("style.css"), css.value()};
    for (const SitePlan &p : site.plans) {
        const Result<QByteArray> page = planHtml(site, p);
        if (!page)
            return page.status();
        files << SiteFile{planPage(p.id), page.value()};
        files << SiteFile{planData(p.id), planJson(p)};
        // The last value marks a calendar, telling a later comparison to pass over the stamp
        // lines. The games come from p.kalender, not from p.spiele, which feeds the page and the
        // JSON.
        files << SiteFile{planCalendar(p.id),
                          league::spieleIcs(p.kalender, planCalendarName(site, p), stamp).data, true};
    }
    const Result<QByteArray> games = clubGamesHtml(site);
    if (!games)
        return games.status();
    files << SiteFile{clubGamesPage, games.value()};
    files << SiteFile{clubCalendar, league::spieleIcs(site.clubGames, site.clubName, stamp).data, true};
    files << SiteFile{QStringLiteral("plaene.json"), plansJson(site)};
    // Placed last, so that when the files are written in this order the pages it links to come
    // before it.
    const Result<QByteArray> index = indexHtml(site);
    if (!index)
        return index.status();
    files << SiteFile{QStringLiteral("index.html"), index.value()};
    return files;
}

} // namespace kb::web
