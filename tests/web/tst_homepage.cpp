/*
 * Tests publishing the club's homepage by writing it into a temporary folder and reading the files
 * back through separate readers: JSON, the pages as XML, and the calendars through a Python
 * script. A test opens a program folder, stores plans in it, and publishes either by running
 * kbtool as a process or by calling veroeffentlichen directly. The order matters: the folder must
 * be open before plans are added, and after an import or a changed result the standings have to be
 * computed before publishing. The strongest check takes kbtool's CSV output for the same plan as
 * the reference and compares data file, page and calendars with it.
 */
#include "core/clock.h"
#include "league/goalcodes.h"
#include "league/leaguetest.h"
#include "league/matchdayview.h"
#include "league/plans.h"
#include "league/scheduleimport.h"
#include "league/standings.h"
#include "report/printtest.h"
#include "web/homepage.h"
#include "web/sitedata.h"
#include "web/sitepages.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QXmlStreamReader>

using kb::web::PublishClub;
using kb::web::PublishReport;
namespace GoalCode = kb::league::GoalCode;

namespace {

// The club number, not the name, ties teams to the club: twoLeagues enters "SV Lindenau" and "SV
// Lindenau II" under this same number, and both must be treated as own teams.
const QString kClub = QStringLiteral("500");

// A parse error is only logged. The returned document is then null, so array() and object() give
// empty values and the caller's comparison fails, with the warning above it naming the file and
// the reason.
QJsonDocument readJson(const QString &path) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(kbtest::fileBytes(path), &error);
    if (error.error != QJsonParseError::NoError)
        qWarning().noquote() << path << error.errorString();
    return doc;
}

// The fields of one CSV line of kbtool (";" separated, quotes doubled inside quoted fields).
QStringList csvFields(const QString &line) {
    // Walks the line once, with `quoted` telling whether a semicolon separates or belongs to the
    // field. The line "a;""b""";c gives two fields: a;"b" and c. An empty line gives one empty
    // field.
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        // Must be tested before the single quote below: inside quotes a doubled quote is one
        // literal quote, and both characters are consumed. Taken singly they would switch `quoted`
        // off and on again and the quote itself would be lost.
        if (quoted && c == u'"' && i + 1 < line.size() && line[i + 1] == u'"') {
            field += c;
            ++i;
        } else if (c == u'"') {
            quoted = !quoted;
        } else if (c == u';' && !quoted) {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field has no separator after it, so it is added here. This also keeps an empty last
    // column, such as the result of an open game.
    return fields << field;
}

// The data lines of a CSV output, each split into its fields.
QList<QStringList> csvRows(const QString &out) {
    QList<QStringList> rows;
    // Skipping empty parts drops the piece after the final newline. Splitting comes before the
    // quotes are looked at, so a line break inside a quoted field would tear a row apart.
    const QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < lines.size(); ++i)
        rows << csvFields(lines[i]);
    return rows;
}

// Plain files directly in the folder, sorted by name. Subfolders are not listed, and a folder that
// does not exist gives an empty list.
QStringList filesIn(const QString &dir) {
    return QDir(dir).entryList(QDir::Files, QDir::Name);
}

// What an HTML page holds when read as XML: the pages are written well-formed, so any stray
// markup (an unescaped name) breaks the parse or shows as an element of its own.
struct Page {
    // Empty if the whole page was read. Otherwise the other members hold only what came before the
    // error, so tests check this one first.
    QString error;
    // Names of the start tags in document order, without those inside standings cells, which
    // readPage reads as text in one go.
    QStringList elements;
    // Character data with the entities resolved, so "&lt;b&gt;" in the file appears here as "<b>".
    // That allows comparison with the original names.
    QString text;
    QStringList links;            // href and src attributes
    QList<QStringList> standings; // the cells of each row of the standings
    // Runs parallel to `standings`: the same index means the same row. A row without a class has
    // an empty string here, so the indexes stay in step.
    QStringList standingsClasses; // the class of each row of the standings
    QString lang, charset;
    bool viewport = false;
};

// Goes through the page as a stream of tokens. Two flags remember the position: `inStandings`
// within a table of class "tabelle", `inBody` within its tbody. Rows and cells are collected only
// while `inBody` is set, which keeps the heading row out.
Page readPage(const QString &path) {
    Page page;
    QXmlStreamReader xml(kbtest::fileBytes(path));
    bool inStandings = false, inBody = false;
    // atEnd() is also true after a parse error, so the loop ends on malformed pages too. The error
    // is picked up after the loop.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QString name = xml.name().toString();
            const QXmlStreamAttributes a = xml.attributes();
            page.elements << name;
            if (name == u"html")
                page.lang = a.value(QLatin1String("lang")).toString();
            if (name == u"meta" && a.hasAttribute(QLatin1String("charset")))
                page.charset = a.value(QLatin1String("charset")).toString();
            if (name == u"meta" && a.value(QLatin1String("name")) == u"viewport")
                page.viewport = true;
            for (const char *attr : {"href", "src"})
                if (a.hasAttribute(QLatin1String(attr)))
                    page.links << a.value(QLatin1String(attr)).toString();
            // Compared with the whole attribute, so a table with a further class beside "tabelle"
            // would not be recognised. Any other table clears the flag.
            if (name == u"table")
                inStandings = a.value(QLatin1String("class")) == u"tabelle";
            if (inStandings && name == u"tbody")
                inBody = true;
            if (inBody && name == u"tr") {
                page.standings << QStringList();
                page.standingsClasses << a.value(QLatin1String("class")).toString();
            } else if (inBody && name == u"td") {
                // Reads on to the end tag of the cell, including the text of nested elements. The
                // loop therefore never sees those elements, and neither their names nor their
                // links are recorded. last() needs a row, so a cell has to stand inside a tr.
                page.standings.last() << xml.readElementText(QXmlStreamReader::IncludeChildElements);
                // The cell's characters have already been consumed and will not come by as a token
                // of their own, so they are added here. The space keeps neighbouring cells from
                // running together, as place 1 and points 3 would into "13".
                page.text += page.standings.last().last() + u' ';
            }
        } else if (xml.isEndElement() && xml.name() == u"table") {
            // Both flags go down together. If `inBody` stayed set, the rows of a later table would
            // be counted as standings.
            inStandings = inBody = false;
        } else if (xml.isCharacters()) {
            page.text += xml.text();
        }
    }
    if (xml.hasError())
        page.error = QStringLiteral("%1 (line %2)").arg(xml.errorString()).arg(xml.lineNumber());
    return page;
}

// The events of a calendar file as the independent parser reads them; the first line is the name.
QStringList icsEvents(const QString &file) {
    // A parser independent of the program reads the calendar, so an error in the writer cannot
    // cancel itself out in the test.
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(KB_ICS_CHECK), file});
    // False if the process could not start, ran longer than 60 seconds or reported an error. The
    // single entry returned then matches no expected name or count of two or more, and carries the
    // parser's own message into the failure output.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {QStringLiteral("<parser failed: ") + QString::fromUtf8(p.readAllStandardError()) + u'>'};
    return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// The real season, imported as the program imports it; its team 1 is club 500.
int importSeason() {
    // Returns the plan's id, or 0 if the import failed. Callers must check for a value above 0
    // before they use it.
    const kb::Result<int> id = kb::league::importSchedule(kbtest::scheduleRows(QStringLiteral("saison.MSP")));
    if (!id.ok())
        qWarning().noquote() << id.error();
    return id.ok() ? id.value() : 0;
}

// Two leagues with a team of the club each and a league without; standings after matchday 1.
struct TwoLeagues {
    // Plan ids as the database gave them: `a` and `b` have a team of the club, `other` has none
    // and must not be published.
    int a = 0, b = 0, other = 0;
};
TwoLeagues twoLeagues(const QString &ownName = QStringLiteral("SV Lindenau")) {
    TwoLeagues t;
    // A game row names the matchday, then home and away by the team numbers of the list above,
    // then the goals, with -1 for no result. The first one is the club against FC Nord, 2:0.
    // Matchday 2 stays open, which gives the club a last result and a next game.
    t.a = kbtest::addPlan(
        {.name = "Kreisliga A", .kennung = "KLA", .spieltage = 2},
        {{1, kClub, ownName}, {2, "101", "FC Nord"}, {3, "102", "TuS Süd"}, {4, "103", "SG West"}},
        {{1, 1, 2, 2, 0, "2017-08-13", "15:00", 1},
         {1, 3, 4, 1, 1, "2017-08-13", "17:00", 2},
         {2, 3, 1, -1, -1, "2017-08-20", "15:00", 3},
         {2, 2, 4, -1, -1, "2017-08-20", "15:00", 4}});
    // Here the club is the away team and nothing has been played, so this league covers the case
    // without a last result and with standings at matchday 0.
    t.b = kbtest::addPlan({.name = "Kreisliga B", .kennung = "KLB", .spieltage = 1},
                          {{1, "104", "Eintracht"}, {2, kClub, "SV Lindenau II"}},
                          {{1, 1, 2, -1, -1, "2017-09-03", "11:00", 1}});
    // This league has a result, so it is left out of the site only because the club has no team in
    // it.
    t.other = kbtest::addPlan({.name = "Kreisliga C", .kennung = "KLC", .spieltage = 1},
                              {{1, "105", "FV Ost"}, {2, "106", "SC Rotbach"}},
                              {{1, 1, 2, 1, 0, "2017-09-03", "11:00", 1}});
    return t;
}

// Gives the name relative to the site folder: id 3 with ".json" becomes "plan-3.json". The same
// form is used in links and in the "datei" field.
QString planFile(int id, const char *suffix) {
    return QStringLiteral("plan-%1%2").arg(id).arg(QLatin1String(suffix));
}

} // namespace

// Each slot is a test of its own and sets up its own program folder, so the tests share no plans
// and can run singly or in any order. A slot ending in _data supplies the rows for the test of the
// same name.
class TestHomepage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs after each test and each data row, also when a failed check has left the test early.
    // Otherwise the day fixed by onlyChangesWritten would carry over into later tests.
    void cleanup() { kb::Clock::setFixed({}); }

    // The data files of a real season say what kbtool says of the same plan.
    void realSeasonAgainstKbtool() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        const int plan = importSeason();
        QVERIFY(plan > 0);
        // The file delivers no standings; saving results computes them.
        QVERIFY(kb::league::TabellenBerechnen(plan, 1, 18).ok());
        // kbtool takes the club from the stored settings, not from its arguments, so this has to
        // come before the run.
        kbtest::setClub(QStringLiteral("SV Lindenau"), kClub);
        const QString site = pf.dir.filePath(QStringLiteral("homepage"));

        const kbtest::ToolRun run = kbtest::kbtool(pf, {"veroeffentlichen", site});
        QVERIFY2(run.code == 0, qPrintable(run.err));
        QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
        QStringList printed = run.out.split(u'\n', Qt::SkipEmptyParts);
        const QStringList expected{"style.css",
                                   planFile(plan, ".html"),
                                   planFile(plan, ".json"),
                                   QStringLiteral("spiele-%1.ics").arg(plan),
                                   "spiele.html",
                                   "spiele.ics",
                                   "plaene.json",
                                   "index.html"};
        // The order is compared first, because the sort below destroys it. After sorting, the list
        // must match the folder, so a file written without being reported fails as well.
        QCOMPARE(printed, expected);
        printed.sort();
        QCOMPARE(filesIn(site), printed);

        const QJsonArray plans = readJson(site + "/plaene.json").array();
        QCOMPARE(plans.size(), 1);
        // Comparing whole objects also fails on an additional key, which single lookups would not
        // notice.
        QCOMPARE(plans[0].toObject(), (QJsonObject{{"id", plan},
                                                   {"bezeichnung", "Kreisliga Nord"},
                                                   {"spielzeit", "2017/2018"},
                                                   {"datei", planFile(plan, ".json")}}));

        const QJsonObject data = readJson(site + u'/' + planFile(plan, ".json")).object();
        QCOMPARE(data["bezeichnung"].toString(), QStringLiteral("Kreisliga Nord"));
        QCOMPARE(data["spielzeit"].toString(), QStringLiteral("2017/2018"));

        // Games: every row of kbtool spielplan in the same order.
        const kbtest::ToolRun games = kbtest::kbtool(pf, {"spielplan", QString::number(plan), "--csv"});
        QVERIFY2(games.code == 0, qPrintable(games.err));
        const QList<QStringList> gameRows = csvRows(games.out);
        const QJsonArray spiele = data["spiele"].toArray();
        QCOMPARE(spiele.size(), gameRows.size());
        // Collected from the games themselves, to be checked further down against the matchday the
        // data file claims for its standings.
        int lastWithResult = 0;
        QSet<QString> statuses;
        for (qsizetype i = 0; i < gameRows.size(); ++i) {
            const QStringList &r = gameRows[i]; // SpielNr;Spieltag;Datum;Zeit;Heim;Gast;Ergebnis
            const QJsonObject g = spiele[i].toObject();
            QCOMPARE(g["spieltag"].toInt(), r[1].toInt());
            // A game without a date is null in the data file and an empty field in the CSV. Both
            // are brought to an empty string here.
            QCOMPARE(g["datum"].isNull() ? QString() : g["datum"].toString(), r[2]);
            QCOMPARE(g["zeit"].toString(), r[3]);
            QCOMPARE(g["heim"].toString(), r[4]);
            QCOMPARE(g["gast"].toString(), r[5]);
            const QString status = g["status"].toString();
            statuses << status;
            QString shown;
            if (status == u"gespielt" || status == u"gewertet") {
                // JSON has one number type, so isDouble() holds for whole goals too. It rules out
                // scores written as text, which toInt() would silently turn into 0.
                QVERIFY(g["tore_heim"].isDouble() && g["tore_gast"].isDouble());
                shown =
                    QString::number(g["tore_heim"].toInt()) + u':' + QString::number(g["tore_gast"].toInt());
                lastWithResult = std::max(lastWithResult, r[1].toInt());
            } else {
                // The keys must be present with the value null. A missing key is undefined rather
                // than null and fails here.
                QVERIFY(g["tore_heim"].isNull() && g["tore_gast"].isNull());
                QVERIFY2(QStringList({"offen", "verlegt", "ausgefallen"}).contains(status),
                         qPrintable(status));
                // Builds the short form kbtool prints in its result column from the status word:
                // "verlegt" becomes "verl.", "ausgefallen" becomes "ausg.", and an open game
                // leaves it empty.
                shown = status == u"verlegt" ? "verl." : status == u"ausgefallen" ? "ausg." : "";
            }
            QCOMPARE(shown, r[6]);
        }
        // Makes sure that the season contains both kinds of games. Without this, one branch of the
        // loop could go untested unnoticed.
        QVERIFY2(statuses.contains("gespielt") && statuses.contains("offen"),
                 qPrintable(statuses.values().join(',')));

        // Standings: those kbtool shows for the last matchday with a result.
        QCOMPARE(data["spieltag"].toInt(), lastWithResult);
        // With a result only on matchday 1, a page that always showed the first matchday would
        // pass.
        QVERIFY(lastWithResult > 1);
        const kbtest::ToolRun table =
            kbtest::kbtool(pf, {"tabelle", QString::number(plan), QString::number(lastWithResult), "--csv"});
        QVERIFY2(table.code == 0, qPrintable(table.err));
        const QList<QStringList> tableRows = csvRows(table.out);
        const QJsonArray tabelle = data["tabelle"].toArray();
        QCOMPARE(tabelle.size(), tableRows.size());
        // In the column order of kbtool's table, because the index k picks both the key and the
        // CSV field. Only index 1, the team name, is text.
        const char *keys[] = {"platz", "verein", "spiele", "g", "u", "v", "tore", "gegen", "diff", "punkte"};
        for (qsizetype i = 0; i < tableRows.size(); ++i) {
            const QJsonObject row = tabelle[i].toObject();
            QCOMPARE(row.size(), 10);
            for (int k = 0; k < 10; ++k) {
                const QJsonValue v = row[QLatin1String(keys[k])];
                QCOMPARE(k == 1 ? v.toString() : QString::number(v.toInt()), tableRows[i][k]);
            }
        }

        // The page shows the same standings, with the zones and the own club marked.
        const Page page = readPage(site + u'/' + planFile(plan, ".html"));
        QVERIFY2(page.error.isEmpty(), qPrintable(page.error));
        QCOMPARE(page.standings.size(), tableRows.size());
        kb::league::LeagueState state;
        const kb::Result<QList<kb::league::PlanListRow>> planRows = kb::league::PlanListeLaden();
        QVERIFY(planRows.ok());
        // loadPlan takes a row of the plan list and not an id, so the row is searched by its id,
        // which the list holds as text.
        const auto planRow =
            std::find_if(planRows->begin(), planRows->end(), [&](const kb::league::PlanListRow &row) {
                return row[kb::league::PlanListRow::IDNr] == QString::number(plan);
            });
        QVERIFY(planRow != planRows->end());
        QVERIFY(kb::league::loadPlan(state, *planRow).ok());
        const kb::league::ZoneCounts zones = kb::league::zoneCounts(state.LoadedLeague);
        // Without a promotion or relegation zone the class checks below would be content with a
        // page that marks nothing.
        QVERIFY(zones.aufsteiger > 0 && zones.absteiger > 0);
        for (qsizetype i = 0; i < tableRows.size(); ++i) {
            const QStringList &r = tableRows[i];
            // Ten CSV fields become nine cells: the place gets a full stop, and goals for and
            // against share a cell. Place 1 with 12 and 5 goals reads "1." and "12:5".
            QCOMPARE(page.standings[i], (QStringList{r[0] + u'.', r[1], r[2], r[3], r[4], r[5],
                                                     r[6] + u':' + r[7], r[8], r[9]}));
            const QString cls = page.standingsClasses[i];
            // Comparing two truth values checks both directions: the own row must have the class
            // and no other row may have it.
            QCOMPARE(cls.contains(u"eigen"), r[1] == u"SV Lindenau");
            // The zone follows from the position in the table, counted from 1, while i starts at
            // 0.
            const kb::league::Zone zone = kb::league::zoneOf(int(i) + 1, zones);
            QCOMPARE(cls.contains(u"zone-aufstieg"), zone == kb::league::Zone::Aufstieg);
            QCOMPARE(cls.contains(u"zone-abstieg"), zone == kb::league::Zone::Abstieg);
        }

        // Every page stands alone: HTML5 in German, for phones, links only inside the folder.
        for (const QString &name :
             {QStringLiteral("index.html"), QStringLiteral("spiele.html"), planFile(plan, ".html")}) {
            const Page p = readPage(site + u'/' + name);
            QVERIFY2(p.error.isEmpty(), qPrintable(name + ": " + p.error));
            QVERIFY(kbtest::fileBytes(site + u'/' + name).startsWith("<!DOCTYPE html>\n"));
            QCOMPARE(p.lang, QStringLiteral("de"));
            QCOMPARE(p.charset, QStringLiteral("utf-8"));
            QVERIFY(p.viewport);
            QVERIFY(!p.elements.contains(u"script"));
            // A link has to be exactly the name of a file in the folder. A path, an anchor or a
            // web address would fail, and so would a link to a page that was not written.
            for (const QString &link : p.links)
                QVERIFY2(filesIn(site).contains(link), qPrintable(name + " links " + link));
            QVERIFY2(p.links.contains("style.css") && p.links.contains("index.html") &&
                         p.links.contains("spiele.html") && p.links.contains(planFile(plan, ".html")),
                     qPrintable(p.links.join(',')));
        }
        const QByteArray css = kbtest::fileBytes(site + "/style.css");
        // An address or an import in the style sheet would make the pages depend on something
        // outside the folder.
        QVERIFY(!css.contains("http") && !css.contains("@import") && !css.contains("{{"));
        QVERIFY(css.contains("--aufstieg: #bcebc7;")); // the standings view's colour
        QVERIFY(css.contains("position: sticky") && css.contains("@media print"));

        // The overview names the team with its place and points.
        const Page index = readPage(site + "/index.html");
        const QStringList own = *std::find_if(tableRows.begin(), tableRows.end(),
                                              [](const QStringList &r) { return r[1] == u"SV Lindenau"; });
        QVERIFY2(index.text.contains(own[0] + ". Platz, " + own[9] + " Punkte (nach dem " +
                                     QString::number(lastWithResult) + ". Spieltag)"),
                 qPrintable(index.text));
        QVERIFY(index.links.contains("spiele.ics"));
        QVERIFY(index.links.contains(QStringLiteral("spiele-%1.ics").arg(plan)));

        // The calendars parse, and list the club's dated games of the season.
        const QStringList all = icsEvents(site + "/spiele.ics");
        QCOMPARE(all.value(0), QStringLiteral("CALNAME|SV Lindenau - Spiele"));
        // Only dated games count, as a calendar entry needs a day. The 1 added below is the line
        // with the calendar's name.
        int ownDated = 0;
        for (const QStringList &r : gameRows)
            if ((r[4] == u"SV Lindenau" || r[5] == u"SV Lindenau") && !r[2].isEmpty())
                ++ownDated;
        QCOMPARE(all.size(), ownDated + 1);
        const QStringList league = icsEvents(site + QStringLiteral("/spiele-%1.ics").arg(plan));
        QCOMPARE(league.value(0), QStringLiteral("CALNAME|SV Lindenau, Kreisliga Nord - Spiele"));
        // With a single league both calendars hold the same games and differ only in their name.
        QCOMPARE(league.mid(1), all.mid(1));

        // A second run finds nothing changed and prints nothing.
        const kbtest::ToolRun again = kbtest::kbtool(pf, {"veroeffentlichen", site, "--saison", "2017/2018"});
        QVERIFY2(again.code == 0, qPrintable(again.err));
        QCOMPARE(again.out, QString());
    }

    // The stored codes of a game name its status; scores only where the game has one.
    void statusOfCodes_data() {
        // `t1` and `t2` are the stored values for home and away. One field carries goals from 0
        // upwards as well as negative codes, so 0:0 is a result while -1 is none.
        QTest::addColumn<int>("t1");
        QTest::addColumn<int>("t2");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("heim"); // -1: none
        QTest::addColumn<int>("gast");
        QTest::newRow("played") << 2 << 1 << "gespielt" << 2 << 1;
        QTest::newRow("goalless") << 0 << 0 << "gespielt" << 0 << 0;
        QTest::newRow("no result") << -1 << -1 << "offen" << -1 << -1;
        // A score needs both sides. A single stored value must not reach the page as half a
        // result.
        QTest::newRow("one side only") << 2 << -1 << "offen" << -1 << -1;
        QTest::newRow("unknown code") << -9 << -9 << "offen" << -1 << -1;
        QTest::newRow("postponed") << -3 << -3 << "verlegt" << -1 << -1;
        QTest::newRow("cancelled") << -5 << -5 << "ausgefallen" << -1 << -1;
        // An award shows the goals it counts (here 2:0, as the fixture counts it).
        QTest::newRow("awarded home") << -7 << -1 << "gewertet" << 2 << 0;
        QTest::newRow("awarded away") << -1 << -7 << "gewertet" << 0 << 2;
    }
    void statusOfCodes() {
        QFETCH(int, t1);
        QFETCH(int, t2);
        QFETCH(QString, status);
        QFETCH(int, heim);
        QFETCH(int, gast);
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        const int plan = kbtest::addPlan({.spieltage = 1}, {{1, kClub, "SV Lindenau"}, {2, "101", "FC Nord"}},
                                         {{1, 1, 2, t1, t2, "2017-08-13"}});
        const QString site = pf.dir.filePath(QStringLiteral("site"));
        // Called directly with the club as an argument, so this test needs neither a kbtool
        // process nor stored club settings.
        const kb::Result<PublishReport> r = kb::web::veroeffentlichen(site, {kClub, "SV Lindenau"});
        QVERIFY2(r.ok(), qPrintable(r.error()));
        const QJsonObject game =
            readJson(site + u'/' + planFile(plan, ".json")).object()["spiele"][0].toObject();
        QCOMPARE(game["status"].toString(), status);
        // Null becomes -1, the mark for "none" in the data rows. A written 0 stays 0, so a
        // goalless draw and an open game remain distinguishable.
        QCOMPARE(game["tore_heim"].isNull() ? -1 : game["tore_heim"].toInt(), heim);
        QCOMPARE(game["tore_gast"].isNull() ? -1 : game["tore_gast"].toInt(), gast);
        // The standings count a matchday by the games the standings count.
        QCOMPARE(readJson(site + u'/' + planFile(plan, ".json")).object()["spieltag"].toInt(),
                 kb::league::countsAsPlayed(t1, t2) ? 1 : 0);
    }

    // Names from schedule files are text on every page, in element content and in attributes.
    void namesEscaped() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        const QString evil = QStringLiteral("<script>alert(1)</script>");
        const QString quotes = QStringLiteral("FC \"Nord\" & 'Süd'");
        // Team, league and club name each bring their own tag: script, b and i. The bytes thus
        // show which of the three got through unescaped.
        const int plan = kbtest::addPlan({.name = QStringLiteral("Liga <b>\"X\"</b>"), .spieltage = 1},
                                         {{1, kClub, evil}, {2, "101", quotes}},
                                         {{1, 1, 2, 1, 0, "2017-08-13"}, {1, 2, 1, -1, -1, "2017-08-20"}});
        const QString site = pf.dir.filePath(QStringLiteral("site"));
        const kb::Result<PublishReport> r =
            kb::web::veroeffentlichen(site, {kClub, QStringLiteral("SV <i>\"L\"</i>")});
        QVERIFY2(r.ok(), qPrintable(r.error()));
        for (const QString &name :
             {QStringLiteral("index.html"), QStringLiteral("spiele.html"), planFile(plan, ".html")}) {
            const QByteArray bytes = kbtest::fileBytes(site + u'/' + name);
            // Looks at the raw bytes, since in the parsed text a correctly escaped name looks like
            // the tag again.
            QVERIFY2(!bytes.contains("<script") && !bytes.contains("<b>") && !bytes.contains("<i>"),
                     qPrintable(name));
            QVERIFY2(bytes.contains("&lt;script&gt;alert(1)&lt;/script&gt;"), qPrintable(name));
            QVERIFY2(bytes.contains("&quot;L&quot;"), qPrintable(name));
            const Page page = readPage(site + u'/' + name);
            QVERIFY2(page.error.isEmpty(), qPrintable(name + ": " + page.error));
            QVERIFY(!page.elements.contains(u"script") && !page.elements.contains(u"b"));
            // After one round of unescaping the name must be exactly the original. A name escaped
            // twice would still read "&lt;script&gt;" here.
            QVERIFY2(page.text.contains(evil), qPrintable(name));
            QVERIFY2(page.text.contains(QStringLiteral("SV <i>\"L\"</i>")), qPrintable(name));
        }
        const QByteArray planPage = kbtest::fileBytes(site + u'/' + planFile(plan, ".html"));
        QVERIFY(planPage.contains("FC &quot;Nord&quot; &amp; &apos;Süd&apos;"));
        QVERIFY(readPage(site + u'/' + planFile(plan, ".html")).text.contains(quotes));
        // The data files carry the names as they are.
        const QJsonObject data = readJson(site + u'/' + planFile(plan, ".json")).object();
        // The data file must not contain HTML escapes. JSON's own escaping of the quotes is undone
        // by the parser.
        QCOMPARE(data["bezeichnung"].toString(), QStringLiteral("Liga <b>\"X\"</b>"));
        QCOMPARE(data["spiele"][0]["heim"].toString(), evil);
        QCOMPARE(data["spiele"][0]["gast"].toString(), quotes);
    }

    // Only files whose content changed are written; the calendars' stamps alone change nothing.
    void onlyChangesWritten_data() {
        QTest::addColumn<int>("game"); // in the first league: 1 the club's game, 2 a game of others
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("a");
        QTest::addColumn<QStringList>("written"); // "A" stands for the first league's id
        QTest::newRow("nothing changed") << 0 << 0 << 0 << QStringList{};
        // Turns the club's 2:0 into 0:1. Six of the eleven files follow; the style sheet, the plan
        // list and the three files of the second league stay, so five are unchanged.
        QTest::newRow("the club's result")
            << 1 << 0 << 1 << QStringList{"plan-A.html", "plan-A.json", "spiele-A.ics",
                                          "spiele.html", "spiele.ics",  "index.html"};
        // Places 3 and 4 swap; the club's card and games stay as they were.
        QTest::newRow("others' result") << 2 << 2 << 1 << QStringList{"plan-A.html", "plan-A.json"};
    }
    void onlyChangesWritten() {
        QFETCH(int, game);
        QFETCH(int, h);
        QFETCH(int, a);
        QFETCH(QStringList, written);
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        const TwoLeagues t = twoLeagues();
        const QString site = pf.dir.filePath(QStringLiteral("site"));
        const PublishClub club{kClub, "SV Lindenau"};
        // The two runs get different fixed days, so calendar stamps made in the second run are
        // sure to differ from those of the first.
        kb::Clock::setFixed(QDateTime(QDate(2017, 8, 14), QTime(8, 0)));
        const kb::Result<PublishReport> first = kb::web::veroeffentlichen(site, club);
        QVERIFY2(first.ok(), qPrintable(first.error()));
        QCOMPARE(first->season, QStringLiteral("2017/2018"));
        QCOMPARE(first->unchanged, 0);
        QCOMPARE(first->written.size(),
                 11); // style, 2 × (page, data, calendar), games, calendar, list, index
        // The league without a team of the club gets no page.
        QVERIFY(!first->written.contains(planFile(t.other, ".html")));
        QMap<QString, QByteArray> before;
        for (const QString &name : filesIn(site))
            before[name] = kbtest::fileBytes(site + u'/' + name);

        // Game 0 stands for no change. Otherwise the standings are computed again after the result
        // is set, for both matchdays, as the stored ones would still show the old score.
        if (game > 0) {
            QVERIFY(kbtest::setResult(t.a, game, h, a));
            QVERIFY(kb::league::TabellenBerechnen(t.a, 1, 2).ok());
        }
        kb::Clock::setFixed(QDateTime(QDate(2017, 8, 15), QTime(9, 30)));
        // Receives done and total alternately. The last pair must be 11 of 11 even if nothing is
        // written, so unchanged files count as progress too.
        QList<int> steps;
        const kb::Result<PublishReport> second =
            kb::web::veroeffentlichen(site, club, {}, [&](int done, int total) { steps << done << total; });
        QVERIFY2(second.ok(), qPrintable(second.error()));
        // Replaces "A" in the list itself, not in a copy, so the checks after it work with the
        // real file names. No other capital A occurs in the names.
        QCOMPARE(second->written, written.replaceInStrings(QStringLiteral("A"), QString::number(t.a)));
        QCOMPARE(second->unchanged, 11 - int(written.size()));
        QCOMPARE(steps.mid(steps.size() - 2), (QList<int>{11, 11}));
        // Holds the report against the folder in both directions: files listed as written must
        // have new bytes, all others must be the same to the byte, including the stamp of an
        // untouched calendar.
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            const QByteArray now = kbtest::fileBytes(site + u'/' + it.key());
            QCOMPARE(now == it.value(), !written.contains(it.key()));
        }
        // A changed calendar carries the newer stamp, so subscribed calendars take it.
        if (written.contains(QStringLiteral("spiele.ics"))) {
            QVERIFY(kbtest::fileBytes(site + "/spiele.ics").contains("DTSTAMP:20170815T"));
            QVERIFY(before["spiele.ics"].contains("DTSTAMP:20170814T"));
        }
    }

    // Two teams of the club in different leagues: each has a card, its page marks it, the second
    // league's page stands beside the first in the navigation.
    void teamsOfTheClub() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        const TwoLeagues t = twoLeagues();
        const QString site = pf.dir.filePath(QStringLiteral("site"));
        const kb::Result<PublishReport> r = kb::web::veroeffentlichen(site, {kClub, "SV Lindenau"});
        QVERIFY2(r.ok(), qPrintable(r.error()));
        const Page index = readPage(site + "/index.html");
        QVERIFY2(index.error.isEmpty(), qPrintable(index.error));
        // The clock is not fixed in this test, so these lines have to hold on any day. The 3
        // points come from the 2:0 on matchday 1, and the game of 20 August is expected simply
        // because it has no result.
        QVERIFY2(index.text.contains("1. Platz, 3 Punkte (nach dem 1. Spieltag)"), qPrintable(index.text));
        QVERIFY2(index.text.contains("So., 13.08.2017: SV Lindenau – FC Nord 2:0"), qPrintable(index.text));
        QVERIFY2(index.text.contains("So., 20.08.2017, 15:00 Uhr: TuS Süd – SV Lindenau"),
                 qPrintable(index.text));
        QVERIFY2(index.text.contains("SV Lindenau II"), qPrintable(index.text));
        QVERIFY2(index.text.contains("noch keines"), qPrintable(index.text)); // the second team's last result
        const Page b = readPage(site + u'/' + planFile(t.b, ".html"));
        QCOMPARE(b.standings.size(), 2);
        // Compares the whole class, not a part of it: besides "eigen" no zone class may appear,
        // and the other team's row must have none at all.
        for (qsizetype i = 0; i < 2; ++i)
            QCOMPARE(b.standingsClasses[i], b.standings[i][1] == u"SV Lindenau II" ? "eigen" : "");
        QVERIFY2(b.text.contains("vor dem ersten Spieltag"), qPrintable(b.text));
        QCOMPARE(readJson(site + u'/' + planFile(t.b, ".json")).object()["spieltag"].toInt(), 0);
        const QJsonArray plans = readJson(site + "/plaene.json").array();
        QCOMPARE(plans.size(), 2);
        QCOMPARE(plans[0]["id"].toInt(), t.a);
        QCOMPARE(plans[1]["id"].toInt(), t.b);
        // The club's games across the leagues, by date, in one calendar.
        QCOMPARE(icsEvents(site + "/spiele.ics").size(), 1 + 3);
        QCOMPARE(icsEvents(site + u'/' + QStringLiteral("spiele-%1.ics").arg(t.b)).size(), 1 + 1);
    }

    // Refusals of the command: a German message, exit code 1, nothing on stdout, nothing written.
    void refusals_data() {
        QTest::addColumn<QString>("club");
        QTest::addColumn<QStringList>("args"); // "DIR" stands for the target folder
        QTest::addColumn<QString>("message");
        QTest::newRow("no club number") << "" << QStringList{"DIR"} << "fehlt die Vereinsnummer";
        QTest::newRow("no team of the club") << "999" << QStringList{"DIR"}
                                             << "In der Spielzeit 2017/2018 spielt in keiner Staffel eine "
                                                "Mannschaft mit der Vereinsnummer 999";
        QTest::newRow("unknown season") << kClub << QStringList{"DIR", "--saison", "2030/2031"}
                                        << "Für die Spielzeit 2030/2031 sind keine Spielpläne gespeichert. "
                                           "Vorhanden: 2017/2018";
        QTest::newRow("malformed season")
            << kClub << QStringList{"DIR", "--saison", "2017"} << "Die Spielzeit \"2017\" ist ungültig";
        // The option is the last argument, so there is nothing after it to take as its value.
        QTest::newRow("season value missing")
            << kClub << QStringList{"DIR", "--saison"} << "fehlt die Spielzeit";
        QTest::newRow("no folder") << kClub << QStringList{"--saison", "2017/2018"} << "Der Zielordner fehlt";
        QTest::newRow("two folders") << kClub << QStringList{"DIR", "DIR"} << "Unbekannte Angabe";
        // The target lies below an ordinary file, so the folder cannot be created. This reaches
        // the error of writing, whereas the cases above fail on their arguments or on the stored
        // plans.
        QTest::newRow("folder below a file") << kClub << QStringList{"FILE/site"}
                                             << "Die Seiten für die Homepage können nicht geschrieben werden";
        QTest::newRow("a file as folder") << kClub << QStringList{"FILE"} << "Das ist kein Ordner.";
    }
    void refusals() {
        QFETCH(QString, club);
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        // Provides valid plans for one season, so that the refusal comes from the case under test
        // and not from an empty database.
        twoLeagues();
        kbtest::setClub(QStringLiteral("SV Lindenau"), club);
        const QString dir = pf.dir.filePath(QStringLiteral("site"));
        const QString file = pf.dir.filePath(QStringLiteral("datei.txt"));
        QVERIFY(kbtest::writeBytes(file, "x"));
        // Both replacements change `args` in place, and the first returns the same list for the
        // second. "FILE/site" becomes a path below the text file.
        args.replaceInStrings(QStringLiteral("DIR"), dir).replaceInStrings(QStringLiteral("FILE"), file);
        const kbtest::ToolRun r = kbtest::kbtool(pf, QStringList{"veroeffentlichen"} + args);
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QCOMPARE(r.out, QString());
        // The target must not even be created as an empty folder, however late the command gives
        // up.
        QVERIFY(!QFileInfo::exists(dir));
        // Matters for the rows that pass the file as the folder or as a part of its path: its
        // content must survive.
        QCOMPARE(kbtest::fileBytes(file), QByteArray("x"));
    }

    void helpNamesTheCommand() {
        // Unlike in the other tests, the folder is not opened, so the help has to appear without
        // that step.
        kbtest::ProgramFolder pf;
        const kbtest::ToolRun r = kbtest::kbtool(pf, {"--help"});
        QVERIFY2(r.out.contains("veroeffentlichen ORDNER [--saison S]"), qPrintable(r.out));
    }
};

// Supplies main() with an application object but without a GUI, so the test runs without a
// display. The moc output is included below because the class with Q_OBJECT is defined in a source
// file and not in a header.
QTEST_GUILESS_MAIN(TestHomepage)
#include "tst_homepage.moc"
