/*
 * Drives the table-position chart and the series page of the league window against a small stored
 * plan, and checks the functions that feed the chart directly. Tests that need a database open
 * their own program folder first, then build the window, press btnPlanLaden and only then open a
 * page. Expected curves are read from the table Tabellen with plain SQL, so the chart is compared
 * with the stored rows and not with the code that draws it. ScriptedDialogs collects messages and
 * file choosers, while printed reports go to a presenter callback.
 */
#include "league/development.h"
#include "league/leaguestate.h"
#include "league/schedulefile.h"
#include "league/scheduleimport.h"
#include "league/seriesgrid.h"
#include "league/ui/spielbetrieb.h"
#include "leaguetest.h"
#include "report/printtest.h"
#include "report/ui/reportpreview.h"
#include "widgets/colorpicker.h"
#include "widgettestutil.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QValueAxis>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>

using namespace kb::ui;
using kbtest::child;
using kbtest::scalar;

namespace GoalCode = kb::league::GoalCode;

namespace {

// Numbers run from 1 without a gap, so a team's list index is its number minus one. The tests rely
// on this when they pick teams by combo box index: index 3 is team 4, SG West.
const QList<kbtest::PlanTeam> kTeams = {
    {1, "100", "FC Nord"}, {2, "200", "SV Ost"}, {3, "300", "TuS Süd"}, {4, "400", "SG West"}};

// Four teams, six matchdays, results up to matchday 4; the standings are stored for all six.
int smallPlan(int vereine = 0) {
    // Matchday 4 counts as having a result although 3 against 1 is postponed, because 4 against 2
    // ended 2:2. The games with -1 on matchdays 5 and 6 are still to come, which puts the end of
    // every curve at matchday 4.
    return kbtest::addPlan({.vereine = vereine, .spieltage = 6}, kTeams,
                           {{1, 1, 2, 2, 0, "2017-08-13"},
                            {1, 3, 4, 1, 1, "2017-08-13"},
                            {2, 4, 1, 3, 1, "2017-08-20"},
                            {2, 2, 3, 0, 1, "2017-08-20"},
                            {3, 1, 3, 0, 0, "2017-08-27"},
                            {3, 2, 4, 4, 0, "2017-08-27"},
                            {4, 3, 1, GoalCode::Verlegt, GoalCode::Verlegt, "2017-09-03"},
                            {4, 4, 2, 2, 2, "2017-09-03"},
                            {5, 2, 1, -1, -1, "2017-09-10"},
                            {5, 4, 3, -1, -1, "2017-09-10"},
                            {6, 1, 4, -1, -1, "2017-09-17"},
                            {6, 3, 2, -1, -1, "2017-09-17"}});
}

// An opened program folder with the small plan; with `templates` also the shipped report templates.
struct PlanFolder : kbtest::ProgramFolder {
    int plan = 0;
    // A failed QVERIFY leaves only this constructor: the failure is recorded, plan keeps its 0 and
    // the test body goes on. `vereine` is handed to the plan as its team count and does not change
    // which teams are stored.
    explicit PlanFolder(int vereine = 0, bool templates = false) {
        QVERIFY(open());
        // Needed by the two tests that print, seriesPage and copySaveAndPrint.
        if (templates)
            kbtest::installTemplates(folders);
        plan = smallPlan(vereine);
    }
};

// Builds the expected curve with one query per matchday: x is the matchday, y the stored place.
// The points come in ascending matchday order because the list comparison in the tests is
// sensitive to order.
QList<QPointF> storedPositions(int plan, int team, int last) {
    QList<QPointF> points;
    for (int m = 1; m <= last; ++m)
        points << QPointF(
            m, scalar("SELECT Platz FROM Tabellen WHERE PlanID = ? AND Verein = ? AND Spieltag = ?",
                      {plan, team, m})
                   .toInt());
    return points;
}

// Presses the load button without choosing a plan first, so it depends on the window's own
// preselection. The PlanID check reports a click that loaded nothing; its return ends this helper,
// not the calling test.
void loadFirstPlan(TSpielbetrieb &w, kbtest::ProgramFolder &pf) {
    child<QAbstractButton>(&w, "btnPlanLaden")->click();
    QVERIFY(pf.session.league().LoadedLeague.PlanID > 0);
}

QChart *chartOf(TSpielbetrieb &w) {
    return child<QChartView>(&w, "CLinie")->chart();
}

// Series 0 belongs to the first team and series 1 to the second. The cast is unchecked, so the
// chart must hold line series at both places.
QLineSeries *line(TSpielbetrieb &w, int n) {
    return static_cast<QLineSeries *>(chartOf(w)->series().at(n));
}

// A series without a marker counts as not shown, which also keeps first() away from an empty list.
bool legendShows(TSpielbetrieb &w, int n) {
    const QList<QLegendMarker *> markers = chartOf(w)->legend()->markers(line(w, n));
    return !markers.isEmpty() && markers.first()->isVisible();
}

QValueAxis *axis(TSpielbetrieb &w, Qt::Orientation o) {
    return static_cast<QValueAxis *>(chartOf(w)->axes(o).first());
}

} // namespace

// Holds no data members: each slot builds its folder, dialogs and window on the stack, so a slot
// can be run on its own.
class TestEntwicklung : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this after each test function, even a failed one. The presenters capture a
    // local list by reference, so one left installed would write into a list that no longer
    // exists.
    void cleanup() { setReportPresenter({}); }

    void teamCount_data() {
        QTest::addColumn<int>("vereine");
        QTest::addColumn<QList<int>>("stored");
        QTest::addColumn<QString>("message"); // empty: drawable
        QTest::newRow("all teams stored") << 4 << QList<int>{1, 2, 3, 4} << "";
        // Teams beyond the count do no harm: 1 to 3 are all there, and team 4 is left over.
        QTest::newRow("more teams stored than counted") << 3 << QList<int>{1, 2, 3, 4} << "";
        QTest::newRow("count above the stored teams")
            << 6 << QList<int>{1, 2, 3, 4}
            << "nennt 6 Vereine, gespeichert sind aber nur 4.\nEs fehlen die "
               "Vereine mit den Nummern 5, 6.";
        // The highest stored number equals the count here, so only a check number by number finds
        // that 2 is missing.
        QTest::newRow("gap in the numbers") << 3 << QList<int>{1, 3} << "Nummern 2.";
        QTest::newRow("one team") << 1 << QList<int>{1} << "mindestens zwei Vereine";
        // The count decides, not the stored teams: two are stored, yet a count of 0 is refused.
        QTest::newRow("no count") << 0 << QList<int>{1, 2} << "mindestens zwei Vereine";
    }
    void teamCount() {
        QFETCH(int, vereine);
        QFETCH(QList<int>, stored);
        QFETCH(QString, message);
        // Element 0 stays an unused placeholder so that a team number can serve directly as the
        // index.
        QList<kb::league::Vereine> teams(1);
        for (int nr : stored) {
            // Growing the list leaves skipped numbers as default entries. For {1, 3} the size
            // becomes 4 and entry 2 stays unset, which is the gap the check has to notice.
            if (teams.size() <= nr)
                teams.resize(nr + 1);
            teams[nr].StaffNr = nr;
            teams[nr].Name = QStringLiteral("Team %1").arg(nr);
        }
        const kb::Status s = kb::league::checkTeamCount(vereine, teams);
        // For drawable rows this line does the work, since every string contains the empty
        // message. For the others the next line needs only a fragment of the error text.
        QCOMPARE(s.ok(), message.isEmpty());
        QVERIFY2(s.error().contains(message), qPrintable(s.error()));
    }

    // The position table holds the stored positions up to the last matchday with a result only.
    void positionTable() {
        PlanFolder pf;
        const int plan = pf.plan;
        // Makes sure that matchday 6 has stored standings. Without them, the cut after matchday 4
        // could not be told from rows that simply do not exist.
        QCOMPARE(scalar("SELECT COUNT(*) FROM Tabellen WHERE PlanID = ? AND Spieltag = 6", {plan}).toInt(),
                 4);
        QList<kb::league::Vereine> teams(5);
        for (const kbtest::PlanTeam &t : kTeams)
            teams[t.nr].StaffNr = t.nr, teams[t.nr].StammNr = t.stamm, teams[t.nr].Name = t.name;
        const auto table = kb::league::EntwicklungLaden(plan, 4, 6, teams);
        QVERIFY2(table.ok(), qPrintable(table.error()));
        QCOMPARE(table->lastResultMatchday, 4);
        // names counts from 0, while cell() and developmentPoints() take the team number from 1:
        // FC Nord is names[0] but team 1.
        QCOMPARE(table->names, (QStringList{"FC Nord", "SV Ost", "TuS Süd", "SG West"}));
        for (int t = 1; t <= 4; ++t) {
            QCOMPARE(kb::league::developmentPoints(table.value(), t), storedPositions(plan, t, 4));
            // Matchdays 5 and 6 have stored places, yet the cells show "0" because no result backs
            // them.
            QCOMPARE(table->cell(t, 5), "0");
            QCOMPARE(table->cell(t, 6), "0");
        }

        // Before any result every cell holds "0" and the lines are empty.
        kbtest::exec("UPDATE Spielplan SET ToreV1 = -1, ToreV2 = -1 WHERE PlanID = ?", {plan});
        // Only the goals in Spielplan were reset; the rows in Tabellen are untouched. The empty
        // table therefore has to follow from the missing results, not from missing standings.
        const auto empty = kb::league::EntwicklungLaden(plan, 4, 6, teams);
        QCOMPARE(empty->lastResultMatchday, 0);
        for (int t = 1; t <= 4; ++t) {
            QVERIFY(kb::league::developmentPoints(empty.value(), t).isEmpty());
            for (int m = 1; m <= 6; ++m)
                QCOMPARE(empty->cell(t, m), "0");
        }
    }

    void chartPage() {
        PlanFolder pf;
        const int plan = pf.plan;
        ScriptedDialogs dialogs;
        TSpielbetrieb w(pf.session);
        QVERIFY(kbtest::exposed(w));
        loadFirstPlan(w, pf);
        child<QToolButton>(&w, "btnEntwick")->click();
        QCOMPARE(w.pages()->currentWidget()->objectName(), "PageEntwick");

        // Opening the page preselects teams 1 and 2, and both lines end at matchday 4.
        QCOMPARE(line(w, 0)->points(), storedPositions(plan, 1, 4));
        QCOMPARE(line(w, 1)->points(), storedPositions(plan, 2, 4));
        QCOMPARE(line(w, 0)->name(), "FC Nord");
        QCOMPARE(line(w, 0)->pen().color(), QColor(Qt::red));
        QCOMPARE(line(w, 1)->pen().color(), QColor(0, 255, 0));
        QCOMPARE(chartOf(w)->title(), "Tabellenentwicklung FC Nord / SV Ost");
        QVERIFY(legendShows(w, 0) && legendShows(w, 1));
        QValueAxis *y = axis(w, Qt::Vertical), *x = axis(w, Qt::Horizontal);
        // Reversed so that place 1 is at the top and a climbing team has a rising line.
        QVERIFY(y->isReverse());
        QCOMPARE(y->min(), 1);
        QCOMPARE(y->max(), 4);
        QCOMPARE(y->titleText(), "Platz");
        QCOMPARE(x->titleText(), "Spieltag");
        QCOMPARE(x->min(), 1);
        // The axis spans the plan's six matchdays, although the lines stop at 4.
        QCOMPARE(x->max(), 6);
        QCOMPARE(child<QComboBox>(&w, "cmbSpTagBis")->currentText(), "6");

        // Second team, its colour, then without the second team.
        child<QComboBox>(&w, "cmbVereine2")->setCurrentIndex(3);
        QCOMPARE(line(w, 1)->points(), storedPositions(plan, 4, 4));
        QCOMPARE(chartOf(w)->title(), "Tabellenentwicklung FC Nord / SG West");
        child<ColorPicker>(&w, "clrB1")->setColor(Qt::blue);
        QCOMPARE(line(w, 0)->pen().color(), QColor(Qt::blue));
        // Unticking empties the second series and hides its legend entry but leaves it in the
        // chart, so line(w, 1) stays valid and ticking again can refill it.
        child<QCheckBox>(&w, "chkVerein2")->click();
        QVERIFY(line(w, 1)->points().isEmpty());
        QVERIFY(!legendShows(w, 1));
        QVERIFY(legendShows(w, 0));
        QCOMPARE(chartOf(w)->title(), "Tabellenentwicklung FC Nord");
        child<QCheckBox>(&w, "chkVerein2")->click();
        QVERIFY(legendShows(w, 1));
        QCOMPARE(line(w, 1)->points().size(), 4);

        // A narrower range shows a part; the points stay in the lines.
        child<QComboBox>(&w, "cmbSpTagVon")->setCurrentIndex(1);
        // Indexes count from 0: "von" index 1 is matchday 2 and "bis" index 2 is matchday 3, hence
        // the axis from 2 to 3.
        child<QComboBox>(&w, "cmbSpTagBis")->setCurrentIndex(2);
        QCOMPARE(x->min(), 2);
        QCOMPARE(x->max(), 3);
        QCOMPARE(line(w, 0)->points().size(), 4);
        // "von" beyond "bis" takes "bis" along.
        child<QComboBox>(&w, "cmbSpTagVon")->setCurrentIndex(4);
        // "bis" stood at index 2. Moving "von" to index 4, matchday 5, pulls it up to 4 as well,
        // so the range never runs backwards here.
        QCOMPARE(child<QComboBox>(&w, "cmbSpTagBis")->currentIndex(), 4);

        // Gradient: direction and colours.
        child<QComboBox>(&w, "cmbVerlaufAusricht")->setCurrentText("links -> rechts");
        child<ColorPicker>(&w, "clrVEnde")->setColor(Qt::yellow);
        const QGradient *g = chartOf(w)->backgroundBrush().gradient();
        // The type has to be confirmed before the cast below, as QGradient offers no start or end
        // point itself.
        QVERIFY(g && g->type() == QGradient::LinearGradient);
        const auto *linear = static_cast<const QLinearGradient *>(g);
        QCOMPARE(linear->start(), QPointF(0, 0));
        QCOMPARE(linear->finalStop(), QPointF(1, 0));
        // Only the end colour was picked, so the first stop still shows the preset one.
        QCOMPARE(g->stops().first().second, QColor(204, 255, 255));
        QCOMPARE(g->stops().last().second, QColor(Qt::yellow));
        QVERIFY(dialogs.shown.isEmpty());
    }

    // The first chart team and the series team are one choice; opening the chart starts at team 1.
    void sharedTeam() {
        PlanFolder pf;
        ScriptedDialogs dialogs;
        TSpielbetrieb w(pf.session);
        loadFirstPlan(w, pf);
        // The item data carries the team number, the index is one less: picking index 2 below
        // yields number 3.
        auto *seriesTeams = child<QComboBox>(&w, "cmbVereine");
        QCOMPARE(seriesTeams->currentData().toInt(), 1);
        QCOMPARE(child<QLabel>(&w, "lblVerein")->text(), "FC Nord");
        child<QToolButton>(&w, "btnEntwick")->click();
        child<QComboBox>(&w, "cmbVereine1")->setCurrentIndex(2);
        QCOMPARE(seriesTeams->currentData().toInt(), 3);
        QCOMPARE(child<QLabel>(&w, "lblVNr")->text(), "3");
        QCOMPARE(child<QLabel>(&w, "lblVerein")->text(), "TuS Süd");

        child<QToolButton>(&w, "btnSerien")->click();
        seriesTeams->setCurrentIndex(1);
        QCOMPARE(child<QComboBox>(&w, "cmbVereine1")->currentIndex(), 1);
        // The chart follows the series page even while hidden. The second team is still SV Ost, so
        // the title names it twice.
        QCOMPARE(chartOf(w)->title(), "Tabellenentwicklung SV Ost / SV Ost");
        child<QToolButton>(&w, "btnEntwick")->click();
        // Reopening resets the first team only; the second choice is kept.
        QCOMPARE(child<QComboBox>(&w, "cmbVereine1")->currentIndex(), 0);
        QCOMPARE(chartOf(w)->title(), "Tabellenentwicklung FC Nord / SV Ost");
    }

    void seriesPage() {
        PlanFolder pf(0, true);
        ScriptedDialogs dialogs;
        QList<kb::PreparedReport> shown;
        // Receives the finished report in place of a preview window, so the print button can be
        // tested without user input.
        setReportPresenter([&](QWidget *, const kb::PreparedReport &r) { shown << r; });
        TSpielbetrieb w(pf.session);
        loadFirstPlan(w, pf);
        child<QToolButton>(&w, "btnSerien")->click();
        QCOMPARE(w.pages()->currentWidget()->objectName(), "PageSerien");
        // FC Nord: won, lost, drawn, postponed, and two games to come.
        auto *grid = child<QTableView>(&w, "GSerie");
        QCOMPARE(grid->model()->rowCount(), 14);
        QCOMPARE(grid->model()->columnCount(), 7);
        QCOMPARE(grid->rowHeight(1), 8);
        QCOMPARE(grid->rowHeight(4), 40);
        QCOMPARE(grid->rowHeight(2), 14);
        QVERIFY(grid->columnWidth(0) >= 80);
        QCOMPARE(grid->columnSpan(1, 0), 7);
        // The word follows the number: 1 takes "Spiel", while 2 and also 0 take "Spiele".
        QCOMPARE(child<QLabel>(&w, "Label6")->text(), "1 Spiel");
        QCOMPARE(child<QLabel>(&w, "Label10")->text(), "2 Spiele");
        QCOMPARE(child<QLabel>(&w, "Label12")->text(), "2 Spiele");
        QCOMPARE(child<QLabel>(&w, "Label13")->text(), "1 Spiel");
        QCOMPARE(child<QLabel>(&w, "Label17")->text(), "0 Spiele");
        QCOMPARE(child<QLabel>(&w, "Label20")->text(), "1 Spiel");

        child<QPushButton>(&w, "btnSerieDrucken")->click();
        QCOMPARE(shown.size(), 1);
        // FC Nord has one game on each of the six matchdays, and the postponed and unplayed ones
        // are printed too.
        QCOMPARE(shown[0].datasets.first().rows.size(), 6);
        QTemporaryDir out;
        const QString text = kbtest::renderedText(shown[0], out.path());
        QVERIFY2(text.contains("Kreisliga, Spielzeit 2017/2018"), qPrintable(text));
        QVERIFY(dialogs.shown.isEmpty());
    }

    void copySaveAndPrint() {
        PlanFolder pf(0, true);
        ScriptedDialogs dialogs;
        QList<kb::PreparedReport> shown;
        setReportPresenter([&](QWidget *, const kb::PreparedReport &r) { shown << r; });
        TSpielbetrieb w(pf.session);
        QVERIFY(kbtest::exposed(w));
        loadFirstPlan(w, pf);
        child<QToolButton>(&w, "btnEntwick")->click();
        const QSize viewSize = child<QChartView>(&w, "CLinie")->size();

        // Emptied first so that a picture left from earlier cannot pass for the copied one.
        QGuiApplication::clipboard()->clear();
        child<QToolButton>(&w, "btnZwischenAblage")->click();
        const QImage copied = QGuiApplication::clipboard()->image();
        QVERIFY(!copied.isNull());
        // The picture is measured in device pixels: a view of 600 x 400 at a ratio of 2 would give
        // 1200 x 800.
        QCOMPARE(copied.size(), viewSize * copied.devicePixelRatio());
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].icon, Icon::Information);
        QCOMPARE(dialogs.shown[0].title, "Grafik kopieren");
        QCOMPARE(dialogs.shown[0].text, "Die Grafik wurde in die Zwischenablage kopiert !");

        // The suffix selects the format regardless of case, and a name without one gets ".png"
        // appended.
        const struct {
            QString given, written;
            QByteArray format;
        } saves[] = {{"bild.png", "bild.png", "png"},
                     {"bild.JPG", "bild.JPG", "jpeg"},
                     {"bild.bmp", "bild.bmp", "bmp"},
                     {"ohne", "ohne.png", "png"}};
        for (const auto &s : saves) {
            // The answer must be set before the click, because the chooser is served while the
            // click is being handled.
            dialogs.setNextFileName(pf.dir.filePath(s.given));
            child<QToolButton>(&w, "btnBildSpeichern")->click();
            QImageReader reader(pf.dir.filePath(s.written));
            QCOMPARE(reader.format(), s.format);
            QCOMPARE(reader.size(), copied.size());
        }
        // An empty name stands for a cancelled chooser, which must end quietly without a message.
        dialogs.setNextFileName(QString());
        child<QToolButton>(&w, "btnBildSpeichern")->click();
        // One message and five file choosers, no error.
        QCOMPARE(dialogs.shown.size(), 6);
        // Starts at 1 because entry 0 is the message from copying.
        for (int i = 1; i < 6; ++i)
            QCOMPARE(dialogs.shown[i].title, "Bild speichern");

        child<QToolButton>(&w, "btnEntwickDruck")->click();
        QCOMPARE(shown.size(), 1);
        // The chart report has no data rows; its picture reaches the page through a file that the
        // HTML refers to by URL.
        QCOMPARE(shown[0].datasets.size(), 0);
        QTemporaryDir out;
        const QString text = kbtest::renderedText(shown[0], out.path());
        QVERIFY2(text.contains("Tabellenentwicklung") && text.contains("Spielzeit : 2017/2018"),
                 qPrintable(text));
        QVERIFY(QFile::exists(pf.folders.tempDbDir + "x.png"));
        QVERIFY2(shown[0].html.contains(QUrl::fromLocalFile(pf.folders.tempDbDir + "x.png").toString()),
                 qPrintable(shown[0].html));
        // The variable names a target folder for keeping the PDF, which otherwise vanishes with
        // the temporary directory. QFile::copy does not overwrite, so an entwick.pdf already there
        // stays as it is.
        if (qEnvironmentVariableIsSet("KB_KEEP_PDF"))
            QFile::copy(out.path() + "/out.pdf", qEnvironmentVariable("KB_KEEP_PDF") + "/entwick.pdf");
    }

    // A plan that counts more teams than it stores gives a clear message on both pages.
    void teamCountAboveStoredTeams() {
        // The plan claims 6 teams while kTeams supplies four, so 5 and 6 are missing.
        PlanFolder pf(6);
        ScriptedDialogs dialogs;
        TSpielbetrieb w(pf.session);
        loadFirstPlan(w, pf);
        // Both pages own a label called lblHinweis, so the search has to start at the page; from
        // the window it could return the other page's label.
        auto *seriesNotice = child<QWidget>(&w, "PageSerien")->findChild<QLabel *>("lblHinweis");
        QVERIFY(seriesNotice->text().contains("nennt 6 Vereine, gespeichert sind aber nur 4"));
        QVERIFY(!child<QPushButton>(&w, "btnSerieDrucken")->isEnabled());
        child<QToolButton>(&w, "btnEntwick")->click();
        auto *chartNotice = child<QWidget>(&w, "PageEntwick")->findChild<QLabel *>("lblHinweis");
        QCOMPARE(chartNotice->text(), seriesNotice->text());
        QVERIFY(!child<QToolButton>(&w, "btnEntwickDruck")->isEnabled());
        // The notice on the page is the whole report of the problem; no message box may come on
        // top.
        QVERIFY(dialogs.shown.isEmpty());
    }

    // A whole season imported from a schedule file; screenshots when asked for.
    void realSeason() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        const auto file = kb::league::readScheduleFile(QStringLiteral(KB_TEST_DATA "/league/saison.MSP"));
        QVERIFY2(file.ok(), qPrintable(file.error()));
        // Reading, converting and importing each feed the next step, so every result is checked
        // before its value is taken.
        const auto rows = kb::league::convertSchedule(file.value());
        QVERIFY2(rows.ok(), qPrintable(rows.error()));
        const auto plan = kb::league::importSchedule(rows.value(), 0);
        QVERIFY2(plan.ok(), qPrintable(plan.error()));
        // The standings must be stored before the chart is opened, since both the lines and
        // storedPositions() depend on them.
        QVERIFY(kb::league::TabellenBerechnen(plan.value(), 1, 18).ok());
        ScriptedDialogs dialogs;
        TSpielbetrieb w(pf.session);
        w.resize(1100, 640);
        QVERIFY(kbtest::exposed(w));
        loadFirstPlan(w, pf);
        child<QToolButton>(&w, "btnEntwick")->click();
        child<QComboBox>(&w, "cmbVereine2")->setCurrentIndex(2);
        for (int t = 1; t <= 3; t += 2)
            QCOMPARE(line(w, t == 1 ? 0 : 1)->points(), storedPositions(plan.value(), t, 13));
        // Lets pending layout and paint events run so that a screenshot shows the finished page.
        QCoreApplication::processEvents();
        kbtest::maybeScreenshot(&w, "entwicklung.png");
        child<QToolButton>(&w, "btnSerien")->click();
        QCoreApplication::processEvents();
        kbtest::maybeScreenshot(&w, "serien.png");
        QVERIFY(dialogs.shown.isEmpty());
    }
};

// Supplies main() with an application object. The moc include after it is required because the
// Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestEntwicklung)
#include "tst_entwicklung.moc"
