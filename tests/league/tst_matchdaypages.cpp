#include "core/changenotices.h"
#include "core/viewsettings.h"
#include "league/leaguestate.h"
#include "league/ui/spielbetrieb.h"
#include "league/ui/tdruck.h"
#include "leaguetest.h"
#include "masterdata/clubdata.h"
#include "testutil.h"
#include "widgettestutil.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

using namespace kb::ui;
using kbtest::child;
using kbtest::click;
using kbtest::scalar;

namespace {

QString cell(QTableView *grid, int row, int column) {
    return grid->model()->index(row, column).data().toString();
}

QStringList rowTexts(QTableView *grid, int row) {
    QStringList cells;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        cells << cell(grid, row, c);
    return cells;
}

// Loads the first plan of the list as the user does.
void load(TSpielbetrieb &w) {
    click(&w, "btnStaffelladen");
    child<QTableView>(&w, "G")->selectRow(0);
    click(&w, "btnPlanLaden");
}

void showLoaded(TSpielbetrieb &w) {
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    load(w);
}

// Starts editing a result cell with a click, then types keys into the editor ("\n" is Enter).
void type(QTableView *grid, int row, int column, const QString &keys) {
    // Enter may have opened the cell already.
    const QModelIndex target = grid->model()->index(row, column);
    auto *open = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    if (!open || !grid->isAncestorOf(open) || grid->currentIndex() != target)
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(target).center());
    for (const QChar c : keys) {
        QWidget *editor = QApplication::focusWidget();
        QVERIFY2(qobject_cast<QLineEdit *>(editor), "an editor is open");
        if (c == u'\n')
            QTest::keyClick(editor, Qt::Key_Return);
        else
            QTest::keyClick(editor, c.toLatin1());
    }
}

QString stored(int spielNr) {
    return scalar("SELECT ToreV1 || ':' || ToreV2 || ' ' || COALESCE(ErgText, '') FROM Spielplan WHERE "
                  "SpielNr = ?",
                  {spielNr})
        .toString();
}

// The stored standings of a matchday: position, name, games, W-D-L, goals, points.
QString storedTable(int planId, int matchday) {
    QStringList lines;
    QSqlQuery q(kb::Database::connection());
    if (const kb::Status s = kb::Database::run(
            q,
            "SELECT t.Platz, s.Name, t.GSpiele, t.GGew, t.GUnent, t.GVerl, t.GTore, t.GGegen, t.GPlus "
            "FROM Tabellen t JOIN StVereine s ON s.PlanID = t.PlanID AND s.StaffNr = t.Verein "
            "WHERE t.PlanID = ? AND t.Spieltag = ? ORDER BY t.Platz",
            {planId, matchday});
        !s.ok())
        return s.error();
    while (q.next())
        lines << QStringLiteral("%1. %2 %3 %4-%5-%6 %7:%8 %9")
                     .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                          q.value(3).toString(), q.value(4).toString(), q.value(5).toString(),
                          q.value(6).toString(), q.value(7).toString(), q.value(8).toString());
    return lines.join(u'\n');
}

QString gridTable(QTableView *grid) {
    QStringList lines;
    for (int r = 0; r < grid->model()->rowCount(); ++r) {
        const QStringList c = rowTexts(grid, r);
        lines << c[0] + u' ' + c[4] + u' ' + c[5] + u' ' + c[6] + u'-' + c[7] + u'-' + c[8] + u' ' + c[9] +
                     c[10] + c[11] + u' ' + c[13];
    }
    return lines.join(u'\n');
}

// The text a result cell shows: the open editor's while one is open on it.
QString shownText(QTableView *grid, int row, int column) {
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    if (editor && grid->isAncestorOf(editor) && grid->currentIndex() == grid->model()->index(row, column))
        return editor->text();
    return cell(grid, row, column);
}

// The position and points of a team in the standings grid.
QString standingOf(QTableView *gTab, const QString &team) {
    for (int r = 0; r < gTab->model()->rowCount(); ++r)
        if (cell(gTab, r, 4) == team)
            return cell(gTab, r, 0) + u' ' + cell(gTab, r, 13);
    return {};
}

// Another program tells of its results save of a plan, as its save does on a server; a file
// tells nothing, the window asks it when shown again.
void tellOfResults(const kbtest::ProgramFolder &pf, TSpielbetrieb &w, int planId) {
    if (kbtest::onServer()) {
        QVERIFY(kbtest::execElsewhere(
            pf.folders, QStringLiteral("SELECT pg_notify('kaderblatt', 'Ergebnis|%1')").arg(planId)));
        return;
    }
    w.hide();
    QTRY_VERIFY(!w.isActiveWindow());
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

} // namespace

class TestMatchdayPages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Results typed through the grid, saved, and the three views and the tables agree.
    void typeSaveAndAgree() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        pf.session.club().club.number = QStringLiteral("10001"); // the own club plays as Team 1
        ScriptedDialogs dialogs;
        const kbtest::Plan p = kbtest::makePlan(6, 5);
        TSpielbetrieb w(pf.session);
        showLoaded(w);
        click(&w, "btnErgebnisse");
        QCOMPARE(w.pages()->currentWidget()->objectName(), "PageErgebnisse");
        auto *gErg = child<QTableView>(&w, "GErg");
        QAbstractItemModelTester tester(gErg->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(gErg->isColumnHidden(8));
        QCOMPARE(gErg->model()->rowCount(), 3);
        QCOMPARE(rowTexts(gErg, 0).mid(3), (QStringList{"Team 1", "Team 6", "", "", "", "1"}));
        auto *save = child<QPushButton>(&w, "btnErgSpeichern");
        QVERIFY(!save->isEnabled());

        // Game 1 "02 : 1" with Enter between the cells, game 2 "a", game 3 a digit on the home side only.
        type(gErg, 0, 5, "02\n1\n");
        QCOMPARE(QApplication::focusWidget()->parentWidget()->parentWidget(), gErg); // on to the next game
        QCOMPARE(cell(gErg, 0, 6), ":");
        QVERIFY(save->isEnabled());
        QVERIFY(pf.session.league().LoadedLeague.ResultsDirty);
        type(gErg, 1, 7, "a");
        QCOMPARE(cell(gErg, 1, 5), "ausg.");
        QCOMPARE(cell(gErg, 1, 6), "");
        type(gErg, 2, 5, "3\b");
        QCOMPARE(qobject_cast<QLineEdit *>(QApplication::focusWidget())->text(),
                 "3"); // Backspace is no input
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete); // Delete is
        type(gErg, 0, 5, "");
        QCOMPARE(cell(gErg, 2, 6), ":"); // an empty cell counts as digits
        click(&w, "btnErgSpeichern");
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.lastText()));
        QCOMPARE(stored(1), "2:1 02 : 1");
        QCOMPARE(stored(2), "-5:-5 ausg.");
        QCOMPARE(stored(3), "-1:-1 ");
        QVERIFY(!save->isEnabled());
        QVERIFY(!pf.session.league().LoadedLeague.ResultsDirty);
        QCOMPARE(rowTexts(gErg, 2).mid(5, 3), (QStringList{"", "", ""})); // the grid shows what is stored
        QCOMPARE(rowTexts(gErg, 0).mid(5, 3), (QStringList{"2", ":", "1"}));

        // Matchday 2, typed and left by the navigator: saved on the way.
        click(&w, "btnSpieltagVor");
        QCOMPARE(pf.session.league().LoadedLeague.CurrentMatchday, 2);
        QCOMPARE(rowTexts(gErg, 0).mid(3, 2), (QStringList{"Team 2", "Team 1"}));
        type(gErg, 0, 5, "1\n1\nv");
        type(gErg, 2, 5, "0\n4");
        QCOMPARE(cell(gErg, 1, 5), "verl.");
        click(&w, "btnSpieltagVor");
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.lastText()));
        QCOMPARE(pf.session.league().LoadedLeague.CurrentMatchday, 3);
        QCOMPARE(stored(4), "1:1 1 : 1");
        QCOMPARE(stored(5), "-3:-3 verl.");
        QCOMPARE(stored(6), "0:4 0 : 4");

        // Worked out by hand: goal difference decides, a team without games comes before losers.
        const QString expected = "1. Team 1 2 1-1-0 3:2 4\n"
                                 "2. Team 5 1 1-0-0 4:0 3\n"
                                 "3. Team 2 1 0-1-0 1:1 1\n"
                                 "4. Team 3 0 0-0-0 0:0 0\n"
                                 "5. Team 6 1 0-0-1 1:2 0\n"
                                 "6. Team 4 1 0-0-1 0:4 0";
        QCOMPARE(storedTable(p.id, 2), expected);
        click(&w, "btnSpieltagZurueck");
        click(&w, "btnTabellen");
        auto *gTab = child<QTableView>(&w, "GTab");
        QAbstractItemModelTester tabTester(gTab->model(),
                                           QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(gridTable(gTab), expected);
        QCOMPARE(cell(gTab, 0, 1), "(");
        QCOMPARE(cell(gTab, 0, 2), "1.)");
        // Every column holding something has its own header over it: the positions under "Pl. (vor)",
        // the goals under "Tore : Gegen".
        QStringList headers;
        for (int c = 0; c < gTab->model()->columnCount(); ++c)
            headers << gTab->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headers, (QStringList{"Pl.", "(", "vor)", "", "Verein", "Spiele", "G", "U", "V", "Tore", ":",
                                       "Gegen", "Diff.", "Punkte", ""}));
        for (int c = 0; c < headers.size(); ++c)
            QVERIFY2(cell(gTab, 0, c).isEmpty() || !headers[c].isEmpty(), qPrintable(QString::number(c)));
        QCOMPARE(cell(gTab, 0, 12), "1");
        // The own club's row in blue, the others in black.
        QCOMPARE(gTab->model()->index(0, 4).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
        QCOMPARE(gTab->model()->index(1, 4).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
        QCOMPARE(child<QLabel>(&w, "pnlSpieltag1")->text(), "Kreisliga Test  -  2. Spieltag");

        click(&w, "btnSpielplan");
        auto *gs = child<QTableView>(&w, "GS");
        QAbstractItemModelTester gsTester(gs->model(),
                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(rowTexts(gs, 0),
                 (QStringList{"4", "So., 20.08.17", "15:00", "Team 2", "Team 1", "1 : 1", "", ""}));
        QCOMPARE(cell(gs, 1, 5), "verl.");
        QCOMPARE(gs->model()->index(0, 3).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
        QCOMPARE(gs->model()->index(1, 3).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
        QVERIFY(child<QGroupBox>(&w, "pnlSteuer")->isVisible());
        if (!kbtest::screenshotDir().isEmpty()) {
            click(&w, "btnErsterSpieltag");
            click(&w, "btnTabellen");
            kbtest::maybeScreenshot(&w, "tabelle-spieltag1.png");
        }
    }

    // Ctrl+S and F4 save as the button does, with the cell left or still being typed in; a
    // half-typed result stops with the save's message.
    void saveByKey_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("cellOpen");
        QTest::newRow("Strg+S, cell left") << int(Qt::Key_S) << int(Qt::ControlModifier) << false;
        QTest::newRow("Strg+S, typing") << int(Qt::Key_S) << int(Qt::ControlModifier) << true;
        QTest::newRow("F4, cell left") << int(Qt::Key_F4) << int(Qt::NoModifier) << false;
        QTest::newRow("F4, typing") << int(Qt::Key_F4) << int(Qt::NoModifier) << true;
    }
    void saveByKey() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, cellOpen);
        const auto press = [&] {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        };
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        ScriptedDialogs dialogs;
        kbtest::makePlan(4, 3);
        TSpielbetrieb w(pf.session);
        showLoaded(w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        click(&w, "btnErgebnisse");
        auto *gErg = child<QTableView>(&w, "GErg");
        auto *save = child<QPushButton>(&w, "btnErgSpeichern");
        QCOMPARE(save->toolTip(), "Ergebnisse speichern und Tabellen berechnen (Strg+S, F4)");
        type(gErg, 0, 5, cellOpen ? "2\n1" : "2\n1\n");
        press();
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.lastText()));
        QCOMPARE(stored(1), "2:1 2 : 1");
        QVERIFY(!pf.session.league().LoadedLeague.ResultsDirty);
        QVERIFY(!save->isEnabled());

        type(gErg, 1, 5, cellOpen ? "3" : "3\n");
        press();
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].title, "Ergebnisse speichern");
        QVERIFY(pf.session.league().LoadedLeague.ResultsDirty);
        QCOMPARE(stored(2), "-1:-1 ");
        type(gErg, 1, 7, "0");
        press();
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(stored(2), "3:0 3 : 0");

        // On another page the keys save nothing.
        click(&w, "btnTabellen");
        child<QTableView>(&w, "GTab")->setFocus();
        press();
        QVERIFY(dialogs.shown.size() == 1);
    }

    // Tab leaves the results grid for the next control, keeping what was typed; from there the
    // keyboard saves.
    void tabLeavesTheGrid() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        ScriptedDialogs dialogs;
        kbtest::makePlan(4, 3);
        TSpielbetrieb w(pf.session);
        showLoaded(w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        click(&w, "btnErgebnisse");
        auto *gErg = child<QTableView>(&w, "GErg");
        auto *save = child<QPushButton>(&w, "btnErgSpeichern");
        type(gErg, 0, 5, "2\n1");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), save);
        QCOMPARE(cell(gErg, 0, 7), "1");
        QTest::keyClick(save, Qt::Key_Space);
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.lastText()));
        QCOMPARE(stored(1), "2:1 2 : 1");

        // Back with Shift+Tab, and the grid without an open cell lets Tab go as well.
        type(gErg, 1, 5, "");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QVERIFY(QApplication::focusWidget() && !gErg->isAncestorOf(QApplication::focusWidget()) &&
                QApplication::focusWidget() != gErg);
        gErg->setFocus();
        if (QApplication::focusWidget() != gErg)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); // closes a cell opened by the focus
        QCOMPARE(QApplication::focusWidget(), gErg);
        QTest::keyClick(gErg, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != gErg && !gErg->isAncestorOf(QApplication::focusWidget()));
    }

    // The cell rules: editable columns, colours, alignment, cursor.
    void cellRules() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        pf.session.club().club.number = QStringLiteral("10001"); // the own club plays as Team 1
        kbtest::makePlan(4, 3);
        TSpielbetrieb w(pf.session);
        showLoaded(w);
        click(&w, "btnErgebnisse");
        auto *gErg = child<QTableView>(&w, "GErg");
        const QAbstractItemModel *m = gErg->model();
        for (int c = 0; c < 9; ++c) {
            const QModelIndex i = m->index(0, c);
            QCOMPARE(bool(i.flags() & Qt::ItemIsEditable), c == 5 || c == 7);
            const QVariant bg = i.data(Qt::BackgroundRole);
            QCOMPARE(bg.value<QColor>(), c >= 5 && c <= 7 ? QColor(255, 255, 198) : QColor());
            const Qt::Alignment align =
                Qt::Alignment(i.data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask;
            QCOMPARE(align, Qt::Alignment(c == 6   ? Qt::AlignHCenter
                                          : c >= 5 ? Qt::AlignRight
                                                   : Qt::AlignLeft));
        }
        for (int c : {1, 5, 6, 7}) {
            const QPoint at = gErg->visualRect(m->index(0, c)).center();
            QTest::mouseMove(gErg->viewport(), at);
            QMouseEvent move(QEvent::MouseMove, at, gErg->viewport()->mapToGlobal(at), Qt::NoButton, {}, {});
            QApplication::sendEvent(gErg->viewport(), &move);
            QCOMPARE(gErg->viewport()->cursor().shape(), c == 1 ? Qt::ArrowCursor : Qt::IBeamCursor);
        }
        // Letters other than a and v are no input; "v" empties the away goals.
        type(gErg, 0, 7, "5x");
        QCOMPARE(qobject_cast<QLineEdit *>(QApplication::focusWidget())->text(), "5");
        type(gErg, 0, 5, "v");
        QCOMPARE(cell(gErg, 0, 5), "verl.");
        QCOMPARE(cell(gErg, 0, 7), "");
        type(gErg, 1, 5, "");
        QCOMPARE(cell(gErg, 0, 6), ""); // "verl." is not digits
        // Choosing the results page again saves the input like every other way out of the grid.
        click(&w, "btnErgebnisse");
        QVERIFY(!pf.session.league().LoadedLeague.ResultsDirty);
        QVERIFY(!child<QPushButton>(&w, "btnErgSpeichern")->isEnabled());
        QCOMPARE(stored(1), "-3:-3 verl.");
        QCOMPARE(cell(gErg, 0, 5), "verl.");
    }

    // A bad cell: a German message, nothing written, the input and the flag stay, and the user stays.
    void badCellKeepsDatabase() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        pf.session.club().club.number = QStringLiteral("10001"); // the own club plays as Team 1
        ScriptedDialogs dialogs;
        const kbtest::Plan p = kbtest::makePlan(4, 3);
        QVERIFY(kbtest::setResult(p.id, 2, 1, 1));
        TSpielbetrieb w(pf.session);
        showLoaded(w);
        const QString before = storedTable(p.id, 1);
        click(&w, "btnErgebnisse");
        auto *gErg = child<QTableView>(&w, "GErg");
        type(gErg, 0, 5, "4\n2\n");
        type(gErg, 1, 5, "a1"); // a digit behind "ausg."
        click(&w, "btnSpieltagVor");
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].icon, Icon::Error);
        QCOMPARE(dialogs.shown[0].title, "Ergebnisse speichern");
        QVERIFY2(dialogs.lastText().contains("Spiel 2 (Team 2 - Team 3), Heimtore: „ausg.1“"),
                 qPrintable(dialogs.lastText()));
        QCOMPARE(pf.session.league().LoadedLeague.CurrentMatchday, 1);
        QVERIFY(pf.session.league().LoadedLeague.ResultsDirty);
        QCOMPARE(stored(1), "-1:-1 ");
        QCOMPARE(stored(2), "1:1 1 : 1");
        QCOMPARE(storedTable(p.id, 1), before);
        QCOMPARE(cell(gErg, 0, 5), "4");
        QCOMPARE(cell(gErg, 1, 5), "ausg.1");

        // Closing: No stays with the input, Yes gives it up.
        dialogs.setNextAnswer(false);
        w.reject();
        QVERIFY(w.isVisible());
        dialogs.setNextAnswer(true);
        w.reject();
        QVERIFY(!w.isVisible());
        QCOMPARE(stored(1), "-1:-1 ");
    }

    // An award and a ruling from the schedule file stay as stored when their matchday is saved.
    void rulingsSurviveSave() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        pf.session.club().club.number = QStringLiteral("10001"); // the own club plays as Team 1
        ScriptedDialogs dialogs;
        const kbtest::Plan p = kbtest::makePlan(6, 3);
        kbtest::exec(
            "UPDATE Spielplan SET ToreV1 = -7, ToreV2 = -7, ToreV1Wert = 2, GToreV1Wert = 0, "
            "ToreV2Wert = 0, GToreV2Wert = 2, PktV1 = 3, PktV2 = 0, ErgText = 'gew.' WHERE SpielNr = 1");
        QVERIFY(kbtest::setResult(p.id, 2, 3, 3));
        kbtest::exec("UPDATE Spielplan SET ToreV1Wert = 0, GToreV1Wert = 2, ToreV2Wert = 2, GToreV2Wert = 0, "
                     "PktV1 = 0, PktV2 = 3 WHERE SpielNr = 2");
        const QString columns =
            "ToreV1, ToreV2, ToreV1Orig, ToreV2Orig, ToreV1Wert, ToreV2Wert, GToreV1Wert, "
            "GToreV2Wert, PktV1, PktV2, ErgText, Zuschauer";
        const auto values = [&](int nr) {
            QSqlQuery q(kb::Database::connection());
            QStringList v;
            if (const kb::Status s =
                    kb::Database::run(q, "SELECT " + columns + " FROM Spielplan WHERE SpielNr = ?", {nr});
                !s.ok())
                return QStringList{s.error()};
            if (q.next())
                for (int i = 0; i < 12; ++i)
                    v << q.value(i).toString();
            return v;
        };
        const QStringList award = values(1), ruling = values(2);
        TSpielbetrieb w(pf.session);
        showLoaded(w);
        click(&w, "btnErgebnisse");
        auto *gErg = child<QTableView>(&w, "GErg");
        QCOMPARE(rowTexts(gErg, 0).mid(5, 3), (QStringList{"2", ":", "0"}));
        QCOMPARE(rowTexts(gErg, 1).mid(5, 3), (QStringList{"3", ":", "3"}));
        for (int r : {0, 1}) {
            QVERIFY(gErg->model()->index(r, 5).data(Qt::ToolTipRole).toString().startsWith("Wertung"));
            QCOMPARE(gErg->model()->index(r, 6).data(Qt::BackgroundRole).value<QColor>(),
                     QColor(255, 214, 153));
        }
        QCOMPARE(gErg->model()->index(2, 6).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 198));
        type(gErg, 2, 5, "1\n0\n");
        click(&w, "btnErgSpeichern");
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.lastText()));
        QCOMPARE(values(1), award);
        QCOMPARE(values(2), ruling);
        QCOMPARE(stored(3), "1:0 1 : 0");
        // The ruling counts: the away team of game 2 has the points.
        QCOMPARE(scalar("SELECT t.GPlus FROM Tabellen t WHERE t.PlanID = ? AND t.Spieltag = 1 AND t.Verein = "
                        "(SELECT Verein2 FROM Spielplan WHERE SpielNr = 2)",
                        {p.id})
                     .toInt(),
                 3);
        // A new result typed over the award replaces it.
        type(gErg, 0, 5, "1\n1\n");
        click(&w, "btnErgSpeichern");
        QCOMPARE(stored(1), "1:1 1 : 1");
    }

    // The fixtures view: cup winners' texts, referees and pitches, byes, and an empty matchday.
    void fixturesView() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        pf.session.club().club.number = QStringLiteral("10001"); // the own club plays as Team 1
        kbtest::makePlan(5, 2, "Kreispokal", 0, 0, 0, 0, "P");
        kbtest::exec("INSERT INTO Schiri (SRNummer, SRName, SRVorname) VALUES ('SR7', 'Schmidt', 'Karl')");
        kbtest::exec("INSERT INTO Platz (PlNummer, PlBezeichnung) VALUES ('PL3', 'Sportplatz Am Wald')");
        kbtest::exec("UPDATE Spielplan SET Verein1 = 0, PokalHeim = 12, SchiriNr = 'SR7', PlatzNr = 'PL3' "
                     "WHERE SpielNr = 1");
        TSpielbetrieb w(pf.session);
        load(w);
        click(&w, "btnSpielplan");
        auto *gs = child<QTableView>(&w, "GS");
        QCOMPARE(cell(gs, 0, 3), "Sieger Spiel 12");
        QCOMPARE(cell(gs, 0, 6), "Schmidt Karl");
        QCOMPARE(cell(gs, 0, 7), "Sportplatz Am Wald");
        QCOMPARE(cell(child<QTableView>(&w, "GErg"), 0, 3), "");
        QVERIFY(child<QLabel>(&w, "lblSpielfrei")->isVisibleTo(&w));
        QVERIFY(child<QLabel>(&w, "lblSpielfrei")->text().startsWith("Team "));
        kbtest::exec("DELETE FROM Spielplan WHERE Spieltag = 2");
        click(&w, "btnLetzterSpieltag");
        QCOMPARE(gs->model()->rowCount(), 0);
        QCOMPARE(child<QTableView>(&w, "GErg")->model()->rowCount(), 0);
        QCOMPARE(child<QLabel>(&w, "pnlSpieltag")->text(), "Kreispokal  -  2. Spieltag");
        click(&w, "btnTabellen");
        QVERIFY(!child<QLabel>(&w, "lblSpielfrei")->isVisibleTo(&w));
    }

    // Every tool bar caption stays readable and clickable at the window's minimum size.
    void toolBarFits() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        pf.session.club().club.number = QStringLiteral("10001"); // the own club plays as Team 1
        kbtest::makePlan(24, 46);
        TSpielbetrieb w(pf.session);
        showLoaded(w);
        for (const char *page : {"btnErgebnisse", "btnSpielplan", "btnTabellen"}) {
            click(&w, page);
            w.resize(w.minimumSize());
            QApplication::processEvents();
            QList<QToolButton *> buttons;
            for (const char *name :
                 {"btnStaffelladen", "btnSpielplanImportieren", "btnSpDruck", "btnSpielplan", "btnErgebnisse",
                  "btnTabellen", "btnErgDruck", "btnEntwick", "btnSerien", "btnSpieleVerein", "btnHilfe",
                  "btnEnde", "btnErsterSpieltag", "btnSpieltagZurueck", "btnSpieltagVor",
                  "btnLetzterSpieltag"})
                buttons << child<QToolButton>(&w, name);
            for (QToolButton *b : buttons) {
                QVERIFY2(b->isVisible(), qPrintable(b->objectName()));
                QVERIFY2(b->width() >= b->minimumSizeHint().width(), qPrintable(b->objectName()));
                const QRect r(b->mapTo(&w, QPoint(0, 0)), b->size());
                QVERIFY2(w.rect().contains(r), qPrintable(b->objectName()));
                for (QToolButton *other : buttons)
                    if (other != b)
                        QVERIFY2(!r.intersects(QRect(other->mapTo(&w, QPoint(0, 0)), other->size())),
                                 qPrintable(b->objectName() + " / " + other->objectName()));
            }
        }
    }

    // Both print buttons save first, then open the dialog on their page.
    void printButtonsOpenTheDialog() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        pf.session.club().club.number = QStringLiteral("10001"); // the own club plays as Team 1
        ScriptedDialogs dialogs;
        kbtest::makePlan(4, 3);
        TSpielbetrieb w(pf.session);
        showLoaded(w);
        click(&w, "btnErgebnisse");
        type(child<QTableView>(&w, "GErg"), 0, 5, "2\n2\n");
        for (const char *button : {"btnErgDruck", "btnSpDruck"}) {
            int page = -1;
            QTimer::singleShot(0, [&] {
                if (auto *d = qobject_cast<TDruck *>(QApplication::activeModalWidget())) {
                    page = d->findChild<QTabWidget *>("PC1")->currentIndex();
                    d->reject();
                }
            });
            click(&w, button);
            QCOMPARE(page, button == QByteArray("btnSpDruck") ? 0 : 1);
            QCOMPARE(stored(1), "2:2 2 : 2");
        }
    }

    // Every way out of the results grid saves typed results first; a result with one side only
    // stops the way out with a message naming the game, and the input stays to be completed.
    void leavingTheGrid_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("half");
        for (const char *action :
             {"cmbSpieltag", "btnErsterSpieltag", "btnSpieltagZurueck", "btnSpieltagVor",
              "btnLetzterSpieltag", "btnErgebnisse", "btnSpielplan", "btnTabellen", "btnEntwick", "btnSerien",
              "btnStaffelladen", "btnSpielplanImportieren", "btnSpDruck", "btnErgDruck", "btnSpieleVerein",
              "btnEnde", "close window"}) {
            QTest::addRow("%s, complete", action) << action << false;
            QTest::addRow("%s, one side", action) << action << true;
        }
    }
    void leavingTheGrid() {
        QFETCH(QString, action);
        QFETCH(bool, half);
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        ScriptedDialogs dialogs;
        kbtest::makePlan(4, 3);
        TSpielbetrieb w(pf.session);
        showLoaded(w);
        click(&w, "btnErgebnisse");
        auto *gErg = child<QTableView>(&w, "GErg");
        type(gErg, 0, 5, half ? "2\n" : "2\n1\n");
        const bool closes = action == "btnEnde" || action == "close window";
        if (half && closes)
            dialogs.setNextAnswer(false); // stay with the input
        const bool opensWindow =
            action == "btnSpDruck" || action == "btnErgDruck" || action == "btnSpieleVerein";
        if (opensWindow && !half)
            kbtest::onNextDialog([](QDialog *) {});
        if (action == "cmbSpieltag")
            QTest::keyClick(child<QComboBox>(&w, "cmbSpieltag"), Qt::Key_Down);
        else if (action == "close window")
            w.close();
        else
            click(&w, qPrintable(action));
        const kb::league::LoadedLeagueState &l = pf.session.league().LoadedLeague;
        if (!half) {
            for (const ScriptedDialogs::Shown &m : std::as_const(dialogs.shown))
                QVERIFY2(m.icon != Icon::Error, qPrintable(m.text));
            QCOMPARE(stored(1), "2:1 2 : 1");
            QVERIFY(!l.ResultsDirty);
            QCOMPARE(w.isVisible(), !closes);
            return;
        }
        QVERIFY(!dialogs.shown.isEmpty());
        QCOMPARE(dialogs.shown[0].icon, Icon::Error);
        QCOMPARE(dialogs.shown[0].title, "Ergebnisse speichern");
        QVERIFY2(dialogs.shown[0].text.contains("Beim Spiel Team 1 – Team 4 fehlt die Toranzahl des Gastes."),
                 qPrintable(dialogs.shown[0].text));
        QCOMPARE(dialogs.shown.size(), closes ? 2 : 1);
        // Nothing saved, nothing left: the window, the page, the matchday and the input stay.
        QCOMPARE(stored(1), "-1:-1 ");
        QVERIFY(w.isVisible());
        QCOMPARE(w.pages()->currentWidget()->objectName(), "PageErgebnisse");
        QCOMPARE(l.CurrentMatchday, 1);
        QCOMPARE(child<QComboBox>(&w, "cmbSpieltag")->currentIndex(), 0);
        QVERIFY(l.ResultsDirty);
        QCOMPARE(cell(gErg, 0, 5), "2");
        // Completed, it is saved.
        type(gErg, 0, 7, "1\n");
        click(&w, "btnErgSpeichern");
        QCOMPARE(dialogs.shown.size(), closes ? 2 : 1);
        QCOMPARE(stored(1), "2:1 2 : 1");
        // Cleared with Delete on both sides, the game has no result again.
        for (int column : {5, 7}) {
            type(gErg, 0, column, "");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        }
        click(&w, "btnErgebnisse");
        QCOMPARE(dialogs.shown.size(), closes ? 2 : 1);
        QCOMPARE(stored(1), "-1:-1 ");
    }

    // After a results save, in this window or by the command line while it is open, each view
    // shows the new figures the next time it is shown. Game 1 (Team 1 - Team 4) goes from 0 : 2 to
    // 2 : 0.
    void viewsShowNewFigures_data() {
        QTest::addColumn<QString>("view");
        QTest::addColumn<bool>("byKbtool");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        const QList<std::array<const char *, 3>> views = {
            {"btnTabellen", "4. 0", "1. 3"},      {"btnSpielplan", "0 : 2", "2 : 0"},
            {"btnErgebnisse", "0:2", "2:0"},      {"btnEntwick", "4", "1"},
            {"btnSerien", "0 Spiele", "1 Spiel"}, {"btnSpieleVerein", "0 : 2", "2 : 0"},
        };
        for (const auto &[view, before, after] : views) {
            QTest::addRow("%s, saved in the window", view) << view << false << before << after;
            QTest::addRow("%s, saved by kbtool", view) << view << true << before << after;
        }
    }
    void viewsShowNewFigures() {
        QFETCH(QString, view);
        QFETCH(bool, byKbtool);
        QFETCH(QString, before);
        QFETCH(QString, after);
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        kbtest::exec("UPDATE Lizenz SET VereinNr = '10001', Verein = 'Team Eins'");
        pf.session.club().club.number = QStringLiteral("10001"); // the own club plays as Team 1
        ScriptedDialogs dialogs;
        const kbtest::Plan p = kbtest::makePlan(4, 3);
        QVERIFY(kbtest::setResult(p.id, 1, 0, 2));
        // The club games overview finds the own club's games by the teams' club numbers.
        for (const char *side : {"1", "2"})
            kbtest::exec(
                QStringLiteral("UPDATE Spielplan SET Verein%1Stamm = (SELECT s.StammNr FROM StVereine s "
                               "WHERE s.PlanID = Spielplan.PlanID AND s.StaffNr = Spielplan.Verein%1)")
                    .arg(side));
        QVERIFY(kb::league::TabellenBerechnen(p.id, 1, 3).ok());
        TSpielbetrieb w(pf.session);
        showLoaded(w);
        // What the view shows of game 1 or of Team 1.
        const auto shown = [&]() -> QString {
            QString figure;
            if (view == "btnSpieleVerein")
                kbtest::onNextDialog([&](QDialog *d) { figure = cell(child<QTableView>(d, "LB"), 0, 6); });
            click(&w, qPrintable(view));
            if (view == "btnSpieleVerein") {
                w.activateWindow(); // back from the overview
                if (!QTest::qWaitForWindowActive(&w))
                    return QStringLiteral("<league window not active>");
            }
            if (view == "btnTabellen") {
                auto *gTab = child<QTableView>(&w, "GTab");
                for (int r = 0; r < gTab->model()->rowCount(); ++r)
                    if (cell(gTab, r, 4) == "Team 1")
                        figure = cell(gTab, r, 0) + u' ' + cell(gTab, r, 13);
            } else if (view == "btnSpielplan") {
                figure = cell(child<QTableView>(&w, "GS"), 0, 5);
            } else if (view == "btnErgebnisse") {
                figure = rowTexts(child<QTableView>(&w, "GErg"), 0).mid(5, 3).join(QString());
            } else if (view == "btnEntwick") {
                const QList<QPointF> points =
                    static_cast<QLineSeries *>(child<QChartView>(&w, "CLinie")->chart()->series().at(0))
                        ->points();
                figure = points.isEmpty() ? QString() : QString::number(points.first().y());
            } else if (view == "btnSerien") {
                figure = child<QLabel>(&w, "Label6")->text();
            }
            return figure;
        };
        QCOMPARE(shown(), before);
        click(&w, "btnTabellen"); // another page between
        if (byKbtool) {
            const kbtest::ToolRun run = kbtest::kbtool(pf, {"ergebnis", QString::number(p.id), "1", "2:0"});
            QVERIFY2(run.code == 0, qPrintable(run.err));
        } else {
            click(&w, "btnErgebnisse");
            type(child<QTableView>(&w, "GErg"), 0, 5, "2\n0\n");
            click(&w, "btnErgSpeichern");
            if (view != "btnErgebnisse")
                click(&w, "btnSpielplanImportieren"); // away from the matchday pages
        }
        QCOMPARE(shown(), after);
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.lastText()));
    }

    // Another official enters a result of the shown matchday before this one saves: the save asks
    // per game. "Ja" saves the typed result over the other's, "Nein" shows and keeps the other's,
    // "Abbrechen" saves nothing and keeps every typed cell. A result cell names who changed it last.
    void resultChangedMeanwhile_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("stored1");
        QTest::addColumn<QStringList>("cells1"); // game 1's result cells afterwards
        QTest::addColumn<QString>("stored2");
        QTest::newRow("keep mine") << int(Answer::Yes) << "2:1 2 : 1" << QStringList{"2", ":", "1"}
                                   << "0:0 0 : 0";
        QTest::newRow("take theirs") << int(Answer::No) << "3:1 3 : 1" << QStringList{"3", ":", "1"}
                                     << "0:0 0 : 0";
        QTest::newRow("cancel") << int(Answer::Cancel) << "3:1 3 : 1" << QStringList{"2", ":", "1"}
                                << "-1:-1 ";
    }
    void resultChangedMeanwhile() {
        QFETCH(int, answer);
        QFETCH(QString, stored1);
        QFETCH(QStringList, cells1);
        QFETCH(QString, stored2);
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        ScriptedDialogs dialogs;
        const kbtest::Plan p = kbtest::makePlan(4, 3);
        TSpielbetrieb w(pf.session);
        showLoaded(w);
        click(&w, "btnErgebnisse");
        auto *gErg = child<QTableView>(&w, "GErg");
        type(gErg, 0, 5, "2\n1\n");
        type(gErg, 1, 5, "0\n0\n");
        const kbtest::ToolRun other = kbtest::kbtool(pf, {"ergebnis", QString::number(p.id), "1", "3:1"});
        QVERIFY2(other.code == 0, qPrintable(other.err));

        dialogs.setNextAnswer(Answer(answer));
        click(&w, "btnErgSpeichern");
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].title, "Ergebnis inzwischen geändert");
        QVERIFY2(
            dialogs.lastText().contains("Spiel 1 (Team 1 - Team 4): Ihre Eingabe 2:1, gespeichert 3:1 von „"),
            qPrintable(dialogs.lastText()));
        QCOMPARE(stored(1), stored1);
        QCOMPARE(stored(2), stored2);
        QCOMPARE(rowTexts(gErg, 0).mid(5, 3), cells1);
        const bool cancelled = answer == int(Answer::Cancel);
        QCOMPARE(cell(gErg, 1, 5) + cell(gErg, 1, 7), "00");
        QCOMPARE(pf.session.league().LoadedLeague.ResultsDirty, cancelled);
        QCOMPARE(child<QPushButton>(&w, "btnErgSpeichern")->isEnabled(), cancelled);
        if (cancelled) {
            // Saved again, the question comes back: the other's result has not been taken yet.
            dialogs.setNextAnswer(Answer::No);
            click(&w, "btnErgSpeichern");
            QCOMPARE(dialogs.shown.size(), 2);
            QCOMPARE(stored(1), "3:1 3 : 1");
            QCOMPARE(stored(2), "0:0 0 : 0");
            QVERIFY(!pf.session.league().LoadedLeague.ResultsDirty);
        }
        // The result cells, and only they, tell who changed the game last.
        const QAbstractItemModel *m = gErg->model();
        for (const int row : {0, 1})
            for (const int column : {5, 6, 7})
                QVERIFY2(m->index(row, column)
                             .data(Qt::ToolTipRole)
                             .toString()
                             .startsWith("zuletzt geändert von "),
                         qPrintable(m->index(row, column).data(Qt::ToolTipRole).toString()));
        QVERIFY(m->index(0, 3).data(Qt::ToolTipRole).toString().isEmpty());
    }

    // Rulings are told by the plan's own points for a win: in a two-point plan a 2 : 0 for a win is
    // an ordinary result.
    void rulingMarkFollowsThePlansPoints_data() {
        QTest::addColumn<bool>("dreipunkte");
        QTest::addColumn<int>("p1");
        QTest::addColumn<int>("p2");
        QTest::addColumn<bool>("ruling");
        QTest::newRow("two-point plan, 2 for a win") << false << 2 << 0 << false;
        QTest::newRow("two-point plan, 3 for a win as saved here") << false << 3 << 0 << false;
        QTest::newRow("two-point plan, points taken away") << false << 0 << 2 << true;
        QTest::newRow("three-point plan, 3 for a win") << true << 3 << 0 << false;
        QTest::newRow("three-point plan, 2 for a win") << true << 2 << 0 << true;
    }
    void rulingMarkFollowsThePlansPoints() {
        QFETCH(bool, dreipunkte);
        QFETCH(int, p1);
        QFETCH(int, p2);
        QFETCH(bool, ruling);
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        const kbtest::Plan p = kbtest::makePlan(4, 3);
        kbtest::exec("UPDATE PlanID SET Dreipunkte = ? WHERE IDNr = ?", {int(dreipunkte), p.id});
        QVERIFY(kbtest::setResult(p.id, 1, 2, 1));
        kbtest::exec("UPDATE Spielplan SET PktV1 = ?, PktV2 = ? WHERE SpielNr = 1", {p1, p2});
        QVERIFY(kbtest::setResult(p.id, 2, 1, 1)); // a draw: 1 : 1 points in either plan
        TSpielbetrieb w(pf.session);
        showLoaded(w);
        click(&w, "btnErgebnisse");
        const QAbstractItemModel *m = child<QTableView>(&w, "GErg")->model();
        QCOMPARE(m->index(0, 5).data(Qt::ToolTipRole).toString().startsWith("Wertung"), ruling);
        QCOMPARE(m->index(0, 6).data(Qt::BackgroundRole).value<QColor>(),
                 ruling ? QColor(255, 214, 153) : QColor(255, 255, 198));
        QVERIFY(m->index(1, 5).data(Qt::ToolTipRole).toString().isEmpty());
        QCOMPARE(m->index(1, 6).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 198));
    }

    // A game whose referee or pitch has no reference row is shown, with an empty name, and can be
    // scored; so are the games of a matchday without its date row.
    void gameWithUnknownRefereeOrPitch() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        ScriptedDialogs dialogs;
        kbtest::makePlan(4, 3);
        kbtest::exec("UPDATE Spielplan SET SchiriNr = 'SR99' WHERE SpielNr = 1");
        kbtest::exec("UPDATE Spielplan SET PlatzNr = 'PL99' WHERE SpielNr = 2");
        kbtest::exec("DELETE FROM Termine WHERE Spieltag = 2");
        TSpielbetrieb w(pf.session);
        showLoaded(w);
        click(&w, "btnSpielplan");
        auto *gs = child<QTableView>(&w, "GS");
        QCOMPARE(gs->model()->rowCount(), 2);
        QCOMPARE(rowTexts(gs, 0).mid(3), (QStringList{"Team 1", "Team 4", "", "", ""}));
        QCOMPARE(rowTexts(gs, 1).mid(6), (QStringList{"", ""}));
        click(&w, "btnErgebnisse");
        auto *gErg = child<QTableView>(&w, "GErg");
        QCOMPARE(gErg->model()->rowCount(), 2);
        type(gErg, 0, 5, "3\n1\n");
        type(gErg, 1, 5, "0\n0\n");
        click(&w, "btnErgSpeichern");
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.lastText()));
        QCOMPARE(stored(1), "3:1 3 : 1");
        QCOMPARE(stored(2), "0:0 0 : 0");
        click(&w, "btnSpielplan");
        QCOMPARE(cell(gs, 0, 5), "3 : 1");
        click(&w, "btnSpieltagVor");
        QCOMPARE(gs->model()->rowCount(), 2);
        QCOMPARE(child<QLabel>(&w, "pnlSpieltag")->text(), "Kreisliga Test  -  ");
        click(&w, "btnErgebnisse");
        type(gErg, 0, 5, "2\n2\n");
        click(&w, "btnErgSpeichern");
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.lastText()));
        QCOMPARE(stored(3), "2:2 2 : 2");
    }

    // Another program saves a result of the loaded plan while the window is open: the results
    // grid, the fixtures and the standings show it without reopening the plan, while a game the
    // user typed into and did not save keeps its text, also in a cell still open. With a server the
    // notice comes at once; a file is asked when the window is shown again.
    void otherProgramsResultIsShown_data() {
        QTest::addColumn<bool>("editorOpen");
        QTest::newRow("typed game left") << false;
        QTest::newRow("typed game still being edited") << true;
    }
    void otherProgramsResultIsShown() {
        QFETCH(bool, editorOpen);
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        ScriptedDialogs dialogs;
        const kbtest::Plan p = kbtest::makePlan(4, 3);
        TSpielbetrieb w(pf.session);
        showLoaded(w);
        click(&w, "btnErgebnisse");
        auto *gErg = child<QTableView>(&w, "GErg");
        auto *gTab = child<QTableView>(&w, "GTab");
        auto *gs = child<QTableView>(&w, "GS");
        QCOMPARE(rowTexts(gErg, 0).mid(3, 2), (QStringList{"Team 1", "Team 4"}));
        type(gErg, 1, 5, editorOpen ? "3" : "3\n1\n");
        if (editorOpen)
            QCOMPARE(cell(gErg, 1, 5), ""); // only in the editor yet

        const kbtest::ToolRun run = kbtest::kbtool(pf, {"ergebnis", QString::number(p.id), "1", "2:0"});
        QVERIFY2(run.code == 0, qPrintable(run.err));
        // On a server the command's own notice brings the window up to date.
        if (!kbtest::onServer())
            tellOfResults(pf, w, p.id);
        QTRY_COMPARE(rowTexts(gErg, 0).mid(5, 3).join(QString()), "2:0");
        QCOMPARE(cell(gs, 0, 5), "2 : 0");
        QCOMPARE(standingOf(gTab, "Team 1"), "1. 3");
        QCOMPARE(standingOf(gTab, "Team 4"), "4. 0");
        QCOMPARE(shownText(gErg, 1, 5), "3");
        if (!editorOpen)
            QCOMPARE(cell(gErg, 1, 7), "1");
        QVERIFY(child<QPushButton>(&w, "btnErgSpeichern")->isEnabled());
        kbtest::maybeScreenshot(&w, editorOpen ? "folgen-editor.png" : "folgen.png");

        // Saving the typed game writes it and leaves the other program's result as it is.
        if (editorOpen)
            type(gErg, 1, 7, "1\n"); // the click there ends the open edit
        click(&w, "btnErgSpeichern");
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.lastText()));
        QCOMPARE(stored(1), "2:0 2 : 0");
        QCOMPARE(stored(2).left(3), "3:1");
        QCOMPARE(rowTexts(gErg, 1).mid(5, 3).join(QString()), "3:1");
    }

    // A notice of another plan's results, or of players, leaves the loaded plan's views alone; a
    // notice of its results read on any page shows there.
    void onlyTheLoadedPlansResultsAreReadAgain() {
        if (!kbtest::onServer())
            QSKIP("a file sends no notices");
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        ScriptedDialogs dialogs;
        const kbtest::Plan p = kbtest::makePlan(4, 3);
        QVERIFY(kb::league::TabellenBerechnen(p.id, 1, 3).ok());
        TSpielbetrieb w(pf.session);
        showLoaded(w);
        auto *gTab = child<QTableView>(&w, "GTab");
        QSignalSpy notices(&kb::ChangeNotices::instance(), &kb::ChangeNotices::changed);
        QVERIFY(kbtest::execElsewhere(
            pf.folders, QStringLiteral("UPDATE Tabellen SET GPlus = 9 WHERE PlanID = %1").arg(p.id)));
        for (const QString &payload :
             {QStringLiteral("Ergebnis|%1").arg(p.id + 1), QStringLiteral("Spieler")})
            QVERIFY(kbtest::execElsewhere(
                pf.folders, QStringLiteral("SELECT pg_notify('kaderblatt', '%1')").arg(payload)));
        QTRY_COMPARE(notices.size(), 2);
        QCOMPARE(cell(gTab, 0, 13), "0");
        click(&w, "btnSerien"); // another page of the window
        tellOfResults(pf, w, p.id);
        QTRY_COMPARE(cell(gTab, 0, 13), "9");
    }

    // F1 opens the dialog's own help page on both pages, wherever the focus is.
    void f1InPrintDialogOpensItsHelpPage() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        ScriptedDialogs dialogs;
        const kbtest::Plan p = kbtest::makePlan(4, 3);
        QVERIFY(QDir().mkpath(pf.folders.programDir + QStringLiteral("Hilfe")));
        QFile page(pf.folders.programDir + QStringLiteral("Hilfe/280.html"));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.close();
        kb::DruckStaffel staffel;
        staffel.planId = p.id;
        staffel.spieltage = p.matchdays;
        TDruck d(pf.session, staffel, TDruck::Spielplaene);
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        auto *tabs = d.findChild<QTabWidget *>("PC1");
        for (const char *focus : {"LB", "LB1"}) {
            tabs->setCurrentIndex(QByteArray(focus) == "LB" ? 0 : 1);
            auto *list = child<QWidget>(&d, focus);
            list->setFocus();
            QTest::keyClick(list, Qt::Key_F1);
        }
        QVERIFY(dialogs.shown.isEmpty());
        QCOMPARE(dialogs.openedUrls.size(), 2);
        for (const QUrl &url : dialogs.openedUrls)
            QCOMPARE(url.toLocalFile(), page.fileName());
        d.reject();
    }

    // The button publishes the loaded plan's season into the folder chosen the first time; the
    // folder is kept for the next window on this program folder, and another one can be chosen.
    void homepageButtonPublishesIntoTheKeptFolder() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        pf.session.club().club.number = QStringLiteral("10001");
        pf.session.club().club.name = QStringLiteral("Team 1");
        ScriptedDialogs dialogs;
        const kbtest::Plan p = kbtest::makePlan(6, 5);
        QVERIFY(kbtest::setResult(p.id, 1, 2, 1));
        QVERIFY(kb::league::TabellenBerechnen(p.id, 1, p.matchdays).ok());
        const QString target = pf.dir.filePath("homepage");
        const QString planPage = "/plan-" + QString::number(p.id) + ".html";
        {
            TSpielbetrieb w(pf.session);
            showLoaded(w);
            click(&w, "btnErgebnisse");
            auto *button = child<QPushButton>(&w, "btnHomepage");
            QCOMPARE(button->text(), "Für die &Homepage");
            QVERIFY(button->isEnabled());
            QVERIFY(button->isVisible());
            QVERIFY(button->focusPolicy() & Qt::TabFocus);
            QCOMPARE(child<QLabel>(&w, "lblHomepageOrdner")->text(), "Ziel: noch kein Zielordner gewählt");

            // No folder chosen: nothing written, nothing kept.
            dialogs.setNextFileName(QString());
            click(&w, "btnHomepage");
            QCOMPARE(dialogs.shown.size(), 1); // the folder chooser only
            QVERIFY(!QDir(target).exists());
            QVERIFY(kb::ViewSettings(pf.folders).homepageFolder().isEmpty());

            dialogs.setNextFileName(target);
            click(&w, "btnHomepage");
            QCOMPARE(dialogs.shown.size(), 3);
            QCOMPARE(dialogs.shown.last().icon, Icon::Information);
            QCOMPARE(dialogs.shown.last().title, "Für die Homepage");
            QVERIFY(QFile::exists(target + "/index.html"));
            QVERIFY(QFile::exists(target + planPage));
            // The message names how many files were written, and where.
            const qsizetype files = QDir(target).entryList(QDir::Files).size();
            QVERIFY2(dialogs.lastText().contains(
                         QStringLiteral("Für die Spielzeit 2017/2018 wurden %1 Dateien nach\n%2\n")
                             .arg(files)
                             .arg(QDir::toNativeSeparators(target))),
                     qPrintable(dialogs.lastText()));
            QCOMPARE(kb::ViewSettings(pf.folders).homepageFolder(), target);
            QCOMPARE(child<QLabel>(&w, "lblHomepageOrdner")->text(),
                     "Ziel: " + QDir::toNativeSeparators(target));

            // Again without a change: the folder is not asked for, and nothing is written.
            click(&w, "btnHomepage");
            QCOMPARE(dialogs.shown.size(), 4);
            QVERIFY2(dialogs.lastText().contains("keine Datei geändert"), qPrintable(dialogs.lastText()));
            w.close();
        }
        {
            kb::Session again(pf.folders); // the next start of the program
            again.club().club = pf.session.club().club;
            TSpielbetrieb w(again);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QCOMPARE(child<QLabel>(&w, "lblHomepageOrdner")->text(),
                     "Ziel: " + QDir::toNativeSeparators(target));
            // By keyboard: Tab leads from the results grid to the button, Alt+H presses it.
            QVERIFY(QTest::qWaitForWindowActive(&w));
            click(&w, "btnErgebnisse");
            auto *gErg = child<QTableView>(&w, "GErg");
            gErg->setFocus();
            // Escape closes a cell that the focus opened.
            if (QApplication::focusWidget() != gErg)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QTest::keyClick(gErg, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), child<QPushButton>(&w, "btnHomepage"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), child<QPushButton>(&w, "btnHomepageOrdner"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_H, Qt::AltModifier);
            QTRY_COMPARE(dialogs.shown.size(), 5); // a mnemonic clicks after a moment
            QVERIFY2(dialogs.lastText().contains("keine Datei geändert"), qPrintable(dialogs.lastText()));

            const QString other = pf.dir.filePath("andere");
            dialogs.setNextFileName(other);
            click(&w, "btnHomepageOrdner");
            click(&w, "btnHomepage");
            QCOMPARE(dialogs.shown.size(), 7);
            QVERIFY(QFile::exists(other + planPage));
            QCOMPARE(kb::ViewSettings(pf.folders).homepageFolder(), other);
            w.close();
        }
    }

    // A results save publishes by itself only when the box is ticked (off at first), without a
    // message; the box is kept for the next window.
    void autoPublishAfterSave_data() {
        QTest::addColumn<bool>("ticked");
        QTest::newRow("box off, as at first") << false;
        QTest::newRow("box ticked") << true;
    }
    void autoPublishAfterSave() {
        QFETCH(bool, ticked);
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        pf.session.club().club.number = QStringLiteral("10001");
        ScriptedDialogs dialogs;
        const kbtest::Plan p = kbtest::makePlan(6, 5);
        const QString target = pf.dir.filePath("homepage");
        kb::ViewSettings(pf.folders).setHomepageFolder(target);
        {
            TSpielbetrieb w(pf.session);
            showLoaded(w);
            click(&w, "btnErgebnisse");
            auto *box = child<QCheckBox>(&w, "cbAutoHomepage");
            QVERIFY(box->isVisible());
            QVERIFY(!box->isChecked());
            if (ticked)
                click(&w, "cbAutoHomepage");
            type(child<QTableView>(&w, "GErg"), 0, 5, "3\n0\n");
            click(&w, "btnErgSpeichern");
            QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.lastText()));
            QCOMPARE(stored(1), "3:0 3 : 0");
            QCOMPARE(QFile::exists(target + "/index.html"), ticked);
            QCOMPARE(child<QLabel>(&w, "lblHomepage")->isVisible(), ticked);
            if (ticked) {
                // Written after the save: the data file holds the new result.
                QFile json(target + "/plan-" + QString::number(p.id) + ".json");
                QVERIFY(json.open(QIODevice::ReadOnly));
                const QJsonArray games = QJsonDocument::fromJson(json.readAll()).object()["spiele"].toArray();
                QVERIFY(std::any_of(games.begin(), games.end(), [](const QJsonValue &g) {
                    return g["tore_heim"].toInt(-1) == 3 && g["tore_gast"].toInt(-1) == 0;
                }));
                QVERIFY2(child<QLabel>(&w, "lblHomepage")->text().contains("geschrieben"),
                         qPrintable(child<QLabel>(&w, "lblHomepage")->text()));
                kbtest::maybeScreenshot(&w, "spielbetrieb-homepage.png");
            }
            w.close();
        }
        QCOMPARE(kb::ViewSettings(pf.folders).homepageAfterSave(), ticked);
        kb::Session again(pf.folders);
        TSpielbetrieb w(again);
        QCOMPARE(child<QCheckBox>(&w, "cbAutoHomepage")->isChecked(), ticked);
    }

    // Ticking the box asks for a folder when none is kept; without one it stays off. A publication
    // that fails after a save is shown, and the results stay saved.
    void autoPublishNeedsAFolderAndKeepsTheSave() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        pf.session.club().club.number = QStringLiteral("10001");
        ScriptedDialogs dialogs;
        kbtest::makePlan(6, 5);
        TSpielbetrieb w(pf.session);
        showLoaded(w);
        click(&w, "btnErgebnisse");
        auto *box = child<QCheckBox>(&w, "cbAutoHomepage");
        dialogs.setNextFileName(QString());
        click(&w, "cbAutoHomepage");
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY(!box->isChecked());
        QVERIFY(!kb::ViewSettings(pf.folders).homepageAfterSave());

        // A folder that cannot be made: below a file.
        const QString file = pf.dir.filePath("datei");
        QVERIFY(kbtest::writeBytes(file, "x"));
        dialogs.setNextFileName(file + "/homepage");
        click(&w, "cbAutoHomepage");
        QVERIFY(box->isChecked());
        QVERIFY(kb::ViewSettings(pf.folders).homepageAfterSave());
        type(child<QTableView>(&w, "GErg"), 0, 5, "1\n1\n");
        click(&w, "btnErgSpeichern");
        QCOMPARE(dialogs.shown.size(), 3);
        QCOMPARE(dialogs.shown.last().icon, Icon::Error);
        QVERIFY2(
            dialogs.lastText().startsWith("Die Ergebnisse sind gespeichert, aber die Seiten für die Homepage "
                                          "wurden nicht geschrieben."),
            qPrintable(dialogs.lastText()));
        QCOMPARE(stored(1), "1:1 1 : 1");
        QVERIFY(!pf.session.league().LoadedLeague.ResultsDirty);
        QVERIFY(!child<QPushButton>(&w, "btnErgSpeichern")->isEnabled());
        QCOMPARE(child<QLabel>(&w, "lblHomepage")->text(),
                 "Die Seiten für die Homepage wurden nicht geschrieben.");
        kbtest::maybeScreenshot(&w, "spielbetrieb-homepage-fehler.png");
    }
};

QTEST_MAIN(TestMatchdayPages)
#include "tst_matchdaypages.moc"
