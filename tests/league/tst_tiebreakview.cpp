#include "core/serveraddress.h"
#include "league/tiebreak.h"
#include "league/ui/spielbetrieb.h"
#include "leaguetest.h"
#include "testutil.h"
#include "widgettestutil.h"

#include <QComboBox>
#include <QLabel>
#include <QStackedWidget>
#include <QTableView>

using namespace kb::ui;
using kb::league::TieBreak;
using kbtest::child;
using kbtest::click;

namespace {

const int kTeamColumn = 4;

void showLoaded(TSpielbetrieb &w) {
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    click(&w, "btnStaffelladen");
    child<QTableView>(&w, "G")->selectRow(0);
    click(&w, "btnPlanLaden");
}

QStringList column(QTableView *grid, int column, int role = Qt::DisplayRole) {
    QStringList texts;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        texts << grid->model()->index(r, column).data(role).toString();
    return texts;
}

// Every row's tooltip, which is the same over all its cells.
QStringList toolTips(QTableView *grid) {
    QStringList tips = column(grid, 0, Qt::ToolTipRole);
    for (int c = 1; c < grid->model()->columnCount(); ++c)
        if (column(grid, c, Qt::ToolTipRole) != tips)
            return {QStringLiteral("column %1 has other tooltips").arg(c)};
    return tips;
}

// The sentences of the stored standings of a matchday, by position.
QStringList explanations(int planId, int matchday) {
    const kb::Result<QList<kb::league::RowExplanation>> rows = kb::league::explainStandings(planId, matchday);
    if (!rows.ok())
        return {rows.error()};
    QStringList sentences;
    for (const kb::league::RowExplanation &row : rows.value())
        sentences << row.sentence;
    return sentences;
}

// Chooses a rule with the keyboard, as a user does: the first with Home, the last with End.
void chooseRule(TSpielbetrieb &w, Qt::Key key) {
    // Alt+T reaches the rule from anywhere on the standings page.
    child<QTableView>(&w, "GTab")->setFocus();
    QTest::keyClick(&w, Qt::Key_T, Qt::AltModifier);
    auto *rule = child<QComboBox>(&w, "cbTabellenregel");
    QCOMPARE(QApplication::focusWidget(), rule);
    QTest::keyClick(rule, key);
}

} // namespace

class TestTieBreakView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Choosing the rule recomputes and shows the standings under it; each row's tooltip says why it
    // stands above the next one, for the matchday shown.
    void ruleChangesTheOrder() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        ScriptedDialogs dialogs;
        const int plan = kbtest::levelOnPointsPlan();
        TSpielbetrieb w(pf.session);
        showLoaded(w);
        QCOMPARE(w.pages()->currentWidget()->objectName(), QStringLiteral("PageTabellen"));
        auto *gTab = child<QTableView>(&w, "GTab");
        auto *rule = child<QComboBox>(&w, "cbTabellenregel");
        QCOMPARE(kbtest::itemTexts(rule), (QStringList{"Tordifferenz", "Torquotient", "Direkter Vergleich"}));
        QVERIFY(rule->isEnabled());
        QCOMPARE(rule->currentText(), QStringLiteral("Tordifferenz"));
        QCOMPARE(column(gTab, kTeamColumn), (QStringList{"SC Dachse", "SV Adler", "FC Bären", "TuS Cobras"}));
        QCOMPARE(toolTips(gTab), explanations(plan, 2));
        QVERIFY2(toolTips(gTab)[1].contains(QStringLiteral("FC Bären")), qPrintable(toolTips(gTab)[1]));
        QVERIFY(toolTips(gTab)[3].isEmpty()); // nothing below the last row
        QVERIFY(!child<QLabel>(&w, "lblKorrektur")->isVisible());

        chooseRule(w, Qt::Key_End);
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.lastText()));
        QCOMPARE(kb::league::planTieBreak(plan).value(), TieBreak::DirekterVergleich);
        QCOMPARE(rule->currentText(), QStringLiteral("Direkter Vergleich"));
        QCOMPARE(column(gTab, kTeamColumn), (QStringList{"SC Dachse", "FC Bären", "SV Adler", "TuS Cobras"}));
        QCOMPARE(toolTips(gTab), explanations(plan, 2));
        QVERIFY2(toolTips(gTab)[1].contains(QStringLiteral("SV Adler")), qPrintable(toolTips(gTab)[1]));
        QVERIFY(!child<QLabel>(&w, "lblTabellenBerechnen")->isVisible());

        // Another matchday, its own explanations; the rule stays.
        click(&w, "btnErsterSpieltag");
        QCOMPARE(toolTips(gTab), explanations(plan, 1));
        QCOMPARE(rule->currentText(), QStringLiteral("Direkter Vergleich"));

        // The same rule chosen again changes nothing; back to goal difference, the order is as before.
        chooseRule(w, Qt::Key_End);
        QCOMPARE(kb::league::planTieBreak(plan).value(), TieBreak::DirekterVergleich);
        click(&w, "btnLetzterSpieltag");
        chooseRule(w, Qt::Key_Home);
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.lastText()));
        QCOMPARE(kb::league::planTieBreak(plan).value(), TieBreak::Tordifferenz);
        QCOMPARE(column(gTab, kTeamColumn), (QStringList{"SC Dachse", "SV Adler", "FC Bären", "TuS Cobras"}));
        kbtest::maybeScreenshot(&w, QStringLiteral("tabellenregel.png"));
    }

    // Another program's new rule shows in an open window: on a server through the notice of its
    // change, with a file when the window is activated again.
    void otherProgramsRuleIsShown() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        ScriptedDialogs dialogs;
        const int plan = kbtest::levelOnPointsPlan();
        TSpielbetrieb w(pf.session);
        showLoaded(w);
        auto *gTab = child<QTableView>(&w, "GTab");
        auto *rule = child<QComboBox>(&w, "cbTabellenregel");
        QCOMPARE(column(gTab, kTeamColumn), (QStringList{"SC Dachse", "SV Adler", "FC Bären", "TuS Cobras"}));

        const kbtest::ToolRun run =
            kbtest::kbtool(pf, {"tabellenregel", QString::number(plan), "direkter-vergleich"});
        QVERIFY2(run.code == 0, qPrintable(run.err));
        if (!kbtest::onServer()) {
            w.hide();
            QTRY_VERIFY(!w.isActiveWindow());
            w.show();
            QApplication::setActiveWindow(&w);
            QVERIFY(QTest::qWaitForWindowActive(&w));
        }
        QTRY_COMPARE(column(gTab, kTeamColumn),
                     (QStringList{"SC Dachse", "FC Bären", "SV Adler", "TuS Cobras"}));
        QCOMPARE(rule->currentText(), QStringLiteral("Direkter Vergleich"));
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.lastText()));
    }

    // A team with a points deduction or goal correction is marked after its name, from the moment
    // the plan is loaded, and its tooltip gives the figures; a legend below the table says so.
    void correctionsMarked_data() {
        QTest::addColumn<int>("abzug");
        QTest::addColumn<int>("korrTore");
        QTest::addColumn<int>("korrGegen");
        QTest::addColumn<QString>("tip");
        QTest::newRow("points deducted") << 3 << 0 << 0 << "3 Punkte abgezogen.";
        QTest::newRow("one point") << 1 << 0 << 0 << "1 Punkt abgezogen.";
        QTest::newRow("goals scored") << 0 << -2 << 0 << "Tore korrigiert um \u22122.";
        QTest::newRow("all three")
            << 2 << 1 << -1 << "2 Punkte abgezogen; Tore korrigiert um +1; Gegentore korrigiert um \u22121.";
        QTest::newRow("none") << 0 << 0 << 0 << "";
        // The standings apply a deduction only above 0.
        QTest::newRow("deduction below 0") << -2 << 0 << 0 << "";
    }
    void correctionsMarked() {
        QFETCH(int, abzug);
        QFETCH(int, korrTore);
        QFETCH(int, korrGegen);
        QFETCH(QString, tip);
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        ScriptedDialogs dialogs;
        const int plan = kbtest::levelOnPointsPlan();
        // The last team stays last whatever is deducted.
        kbtest::exec("UPDATE StVereine SET Abzug = ?, KorrTore = ?, KorrGegen = ? WHERE PlanID = ? AND "
                     "StaffNr = 3",
                     {abzug, korrTore, korrGegen, plan});
        QVERIFY(kb::league::TabellenBerechnen(plan, 1, 2).ok());
        TSpielbetrieb w(pf.session);
        showLoaded(w);
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.lastText()));
        auto *gTab = child<QTableView>(&w, "GTab");
        const bool marked = !tip.isEmpty();
        QCOMPARE(column(gTab, kTeamColumn).last(),
                 marked ? QStringLiteral("TuS Cobras *") : QStringLiteral("TuS Cobras"));
        QCOMPARE(toolTips(gTab).last(), tip);
        QCOMPARE(child<QLabel>(&w, "lblKorrektur")->isVisible(), marked);
        // The other rows keep their names and their explanations alone.
        QCOMPARE(column(gTab, kTeamColumn).first(), QStringLiteral("SC Dachse"));
        QCOMPARE(toolTips(gTab).mid(0, 3), explanations(plan, 2).mid(0, 3));
        if (marked && abzug == 3)
            kbtest::maybeScreenshot(&w, QStringLiteral("tabelle-abzug.png"));
    }

    // A login that may only read is told so, and the rule and the standings stay.
    void readingRoleIsRefused() {
        if (!kbtest::onServer())
            QSKIP("needs the test server");
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        const int plan = kbtest::levelOnPointsPlan();
        const QByteArray reader = kbtest::readingRoleUri();
        QVERIFY(!reader.isEmpty());
        kb::Database::close();
        const QByteArray server = qgetenv(kb::serverUriVariable);
        qputenv(kb::serverUriVariable, reader);
        kb::Session session(pf.folders);
        const kb::Result<kb::OpenFolderReport> opened = kb::openProgramFolder(session);
        qputenv(kb::serverUriVariable, server);
        QVERIFY2(opened.ok(), qPrintable(opened.error()));
        ScriptedDialogs dialogs;
        TSpielbetrieb w(session);
        showLoaded(w);
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.lastText()));
        chooseRule(w, Qt::Key_End);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].icon, Icon::Error);
        QVERIFY2(dialogs.shown[0].text.contains(QStringLiteral("darf die Daten nur lesen")),
                 qPrintable(dialogs.shown[0].text));
        QCOMPARE(child<QComboBox>(&w, "cbTabellenregel")->currentText(), QStringLiteral("Tordifferenz"));
        QCOMPARE(column(child<QTableView>(&w, "GTab"), kTeamColumn),
                 (QStringList{"SC Dachse", "SV Adler", "FC Bären", "TuS Cobras"}));
        QCOMPARE(kb::league::planTieBreak(plan).value(), TieBreak::Tordifferenz);
    }
};

QTEST_MAIN(TestTieBreakView)
#include "tst_tiebreakview.moc"
