/*
 * Drives the Spielbetrieb window through clicks on its named widgets and checks the window, the
 * session's loaded league, the database and the folders on disk. A plan travels from a file in the
 * export folder through the import page into the database, from there into the plan list, and by
 * loading into the session, which opens the other pages. The program folder must be open before a
 * window is built on its session. ScriptedDialogs records the messages and gives the answers,
 * which have to be set before the click that raises the question.
 */
#include "league/leaguestate.h"
#include "league/plans.h"
#include "league/ui/planlistmodel.h"
#include "league/ui/spielbetrieb.h"
#include "leaguetest.h"
#include "testutil.h"
#include "widgettestutil.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

using namespace kb::ui;
using kb::Result;
using kbtest::child;
using kbtest::click;
using kbtest::leagueFile;
using kbtest::scalar;

namespace {

// Keeps the order of the rows, so comparing with the result checks the sorting of the list as
// well.
QStringList items(QListWidget *list) {
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    return names;
}

// Clicks a file of the list as a user does.
void clickFile(QListWidget *list, const QString &name) {
    // The name has to match one whole entry exactly; a list not yet refreshed shows up here as a
    // missing file.
    const QList<QListWidgetItem *> found = list->findItems(name, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    // visualItemRect gives viewport coordinates, so the click must go to the viewport and not to
    // the list widget itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
    QCOMPARE(list->currentItem(), found.first());
}

// Counts the plans in the database. The list in the window can differ from it, as it is not
// refreshed by an import.
int plans() {
    return scalar("SELECT COUNT(*) FROM PlanID").toInt();
}

} // namespace

// The slots do not build on one another: each makes and opens a ProgramFolder of its own.
class TestSpielbetrieb : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void creation() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        // A game with nothing but PlanID and Spieltag, to be completed by the repairs. The check
        // further down joins four of its columns with ||, where a single NULL would make the whole
        // result NULL, so 0000 proves that all four were filled.
        kbtest::exec("INSERT INTO Spielplan (PlanID, Spieltag) VALUES (1, 1)");
        // A plan number left over in the session must not survive: the new window starts without a
        // loaded plan and sets it back to 0.
        pf.session.league().LoadedLeague.PlanID = 9;
        TSpielbetrieb w(pf.session);
        QCOMPARE(w.windowTitle(), "Spielbetrieb");
        QCOMPARE(w.pages()->currentWidget()->objectName(), "PageLaden");
        QCOMPARE(pf.session.league().LoadedLeague.PlanID, 0);
        // These buttons need a loaded plan; those of the next loop work without one.
        for (const char *name : {"btnSpDruck", "btnSpielplan", "btnErgebnisse", "btnTabellen", "btnErgDruck",
                                 "btnEntwick", "btnSerien"})
            QVERIFY2(!child<QToolButton>(&w, name)->isEnabled(), name);
        for (const char *name :
             {"btnStaffelladen", "btnSpielplanImportieren", "btnSpieleVerein", "btnHilfe", "btnEnde"})
            QVERIFY2(child<QToolButton>(&w, name)->isEnabled(), name);
        // The window is not shown in this test, so isVisible would be false for any child.
        // isHidden tells whether the panel itself was hidden.
        QVERIFY(child<QGroupBox>(&w, "pnlSteuer")->isHidden());
        QStringList pageNames;
        for (int i = 0; i < w.pages()->count(); ++i)
            pageNames << w.pages()->widget(i)->objectName();
        QCOMPARE(pageNames, (QStringList{"PageLaden", "PageImport", "PageErgebnisse", "PagePlan",
                                         "PageTabellen", "PageSerien", "PageEntwick"}));
        // Opening the window ran the load page's repairs.
        QCOMPARE(scalar("SELECT SchiriNr || Linie1 || Linie2 || PlatzNr FROM Spielplan").toString(), "0000");
        QCOMPARE(child<QToolButton>(&w, "btnStaffelladen")->toolTip(), "Staffel laden");
        // Every tool button shows its caption and names what it does.
        for (auto *b : child<QWidget>(&w, "ToolBarPanel")->findChildren<QToolButton *>()) {
            QCOMPARE(b->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
            QVERIFY2(!b->text().isEmpty() && !b->toolTip().isEmpty(), qPrintable(b->objectName()));
        }
        QCOMPARE(child<QToolButton>(&w, "btnHilfe")->toolTip(), "Hilfe zu dieser Seite (F1)");
        QCOMPARE(child<QToolButton>(&w, "btnEnde")->toolTip(), "Fenster schließen (Esc)");
        QCOMPARE(child<QToolButton>(&w, "btnIVerz")->toolTip(),
                 "Spielpläne aus Import-Export-Verzeichnis anzeigen");
        // Loading with an empty plan list does nothing.
        click(&w, "btnPlanLaden");
        QCOMPARE(pf.session.league().LoadedLeague.PlanID, 0);
    }

    // Takes one plan through its whole life: import, list, load, matchdays, deletion. The steps
    // depend on their order, as each works on the plan and the window state left by the one
    // before.
    void importLoadAndDelete() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        ScriptedDialogs dialogs;
        // The file must be in place before the import page is opened, because that is when the
        // folder is listed.
        QVERIFY(QFile::copy(leagueFile("liga.MSP"), pf.folders.exportDir + "liga.MSP"));
        TSpielbetrieb w(pf.session);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        click(&w, "btnSpielplanImportieren");
        QCOMPARE(w.pages()->currentWidget()->objectName(), "PageImport");
        QVERIFY(child<QToolButton>(&w, "btnIVerz")->isChecked());
        auto *files = child<QListWidget>(&w, "ListBox1");
        QCOMPARE(items(files), QStringList{"liga.MSP"});
        auto *import = child<QPushButton>(&w, "btnPlanImport");
        // The import button follows the selection: off until a usable file is marked, on after the
        // click, off again once the imported file has left the list.
        QVERIFY(!import->isEnabled());
        clickFile(files, "liga.MSP");
        // Marking the file is enough to fill the preview from its contents; no message may appear
        // at this point.
        QCOMPARE(child<QLabel>(&w, "lblBemerk")->text(), "RUNVEX Export Kreisliga");
        QCOMPARE(child<QLabel>(&w, "lblStaffelname")->text(), "Kreisliga Süd");
        QCOMPARE(child<QLabel>(&w, "lblSpielzeit")->text(), "2017/2018");
        QCOMPARE(child<QLabel>(&w, "lblKennung")->text(), "KLS");
        QCOMPARE(child<QLabel>(&w, "lblStaffelleiter")->text(), "Hans Müller, Tel. 0123 €");
        QVERIFY(import->isEnabled());
        QVERIFY(dialogs.shown.isEmpty());

        // The message offers to load the plan; No keeps the import page.
        dialogs.setNextAnswer(false);
        click(&w, "btnPlanImport");
        // The question is about loading only, so after No the plan is stored all the same.
        QCOMPARE(plans(), 1);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].icon, Icon::Question);
        QCOMPARE(dialogs.shown[0].title, "Spielplan importieren");
        QCOMPARE(dialogs.lastText(),
                 "Der Spielplan wurde importiert.\n\nDie Import-Datei wurde unter dem Namen\n\nSPIELPLAN1.MSP"
                 "\n\nin das Archiv-Verzeichnis\n\n" +
                     QDir::toNativeSeparators(pf.folders.archiveDir) +
                     "\n\nverschoben.\n\nSoll der Spielplan jetzt geladen werden ?");
        QCOMPARE(w.pages()->currentWidget()->objectName(), "PageImport");
        // Importing from the export folder moves the file: it is gone there, lies in the archive
        // under its new name, and list and preview are empty.
        QVERIFY(!QFile::exists(pf.folders.exportDir + "liga.MSP"));
        QVERIFY(QFile::exists(pf.folders.archiveDir + "SPIELPLAN1.MSP"));
        QCOMPARE(items(files), QStringList{});
        QVERIFY(child<QLabel>(&w, "lblStaffelname")->text().isEmpty());
        QVERIFY(!import->isEnabled());
        // The import changes neither the loaded plan nor the plan list.
        QCOMPARE(pf.session.league().LoadedLeague.PlanID, 0);
        QCOMPARE(child<QTableView>(&w, "G")->model()->rowCount(), 0);

        // Opening the load page reads the plan list again, which is why the imported plan appears
        // only now.
        click(&w, "btnStaffelladen");
        QCOMPARE(w.pages()->currentWidget()->objectName(), "PageLaden");
        auto *grid = child<QTableView>(&w, "G");
        QCOMPARE(grid->model()->rowCount(), 1);
        QCOMPARE(grid->model()->index(0, 0).data().toString(), "Kreisliga Süd");
        // The numbers are columns of PlanListModel, which has 12 of them, so a change to its
        // columns has to be carried over to these checks.
        QVERIFY(!grid->isColumnHidden(0) && !grid->isColumnHidden(1) && !grid->isColumnHidden(6));
        QVERIFY(grid->isColumnHidden(3) && grid->isColumnHidden(11));
        // The first row is current without a click, so loading and deleting have a plan to work on
        // at once.
        QCOMPARE(grid->currentIndex().row(), 0);

        // Loading by double click, once the page is laid out.
        QCoreApplication::processEvents();
        const QPoint cell = grid->visualRect(grid->model()->index(0, 0)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell); // the press a double click starts with
        // A single click only marks the row and must not load the plan.
        QCOMPARE(pf.session.league().LoadedLeague.PlanID, 0);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
        // A reference, not a copy: the checks below, up to the one after the deletion, see each
        // change the buttons make to the session.
        const kb::league::LoadedLeagueState &l = pf.session.league().LoadedLeague;
        QCOMPARE(l.PlanID, scalar("SELECT IDNr FROM PlanID").toInt());
        QCOMPARE(l.Bezeichnung, "Kreisliga Süd");
        QCOMPARE(l.Spieltage, 3);
        QCOMPARE(l.CurrentMatchday, 1);
        QCOMPARE(pf.session.league().teamName(2), "SV \"Ost\"");
        QCOMPARE(w.pages()->currentWidget()->objectName(), "PageTabellen");
        QVERIFY(child<QGroupBox>(&w, "pnlSteuer")->isVisible());
        auto *matchdays = child<QComboBox>(&w, "cmbSpieltag");
        QCOMPARE(matchdays->count(), 3);
        QCOMPARE(matchdays->currentText(), "1");
        QCOMPARE(child<QComboBox>(&w, "cmbVereine")->count(), 4);
        for (const char *name : {"btnSpDruck", "btnSpielplan", "btnErgebnisse", "btnTabellen", "btnErgDruck",
                                 "btnEntwick", "btnSerien"})
            QVERIFY2(child<QToolButton>(&w, name)->isEnabled(), name);

        // Matchday navigation stays within the plan.
        click(&w, "btnLetzterSpieltag");
        QCOMPARE(l.CurrentMatchday, 3);
        click(&w, "btnSpieltagVor");
        QCOMPARE(l.CurrentMatchday, 3);
        click(&w, "btnSpieltagZurueck");
        QCOMPARE(matchdays->currentText(), "2");
        click(&w, "btnErsterSpieltag");
        click(&w, "btnSpieltagZurueck");
        QCOMPARE(l.CurrentMatchday, 1);
        click(&w, "btnSerien");
        // Loading had brought pnlSteuer up; the series view hides it again.
        QVERIFY(child<QGroupBox>(&w, "pnlSteuer")->isHidden());

        // Deleting: No keeps the plan, Yes removes it and lists again.
        click(&w, "btnStaffelladen");
        dialogs.setNextAnswer(false);
        click(&w, "btnPlanLoeschen");
        QCOMPARE(dialogs.shown.last().title, "Spielplan löschen");
        QCOMPARE(dialogs.lastText(),
                 "Soll der Spielplan\n\nKreisliga Süd, Spielzeit 2017/2018\n\nwirklich gelöscht werden ?");
        QCOMPARE(plans(), 1);
        dialogs.setNextAnswer(true);
        click(&w, "btnPlanLoeschen");
        QCOMPARE(plans(), 0);
        QCOMPARE(grid->model()->rowCount(), 0);
        // The games go together with their plan. Rows left in Spielplan would belong to a plan
        // that no longer exists.
        QCOMPARE(scalar("SELECT COUNT(*) FROM Spielplan").toInt(), 0);
        // The deleted plan was the loaded one: its views are gone with it.
        QCOMPARE(l.PlanID, 0);
        QCOMPARE(matchdays->count(), 0);
        for (const char *name : {"btnSpielplan", "btnErgebnisse", "btnTabellen", "btnEntwick", "btnSerien"})
            QVERIFY2(!child<QToolButton>(&w, name)->isEnabled(), name);
    }

    // Imports the same file three times in one window. Round 0 finds no stored plan and asks only
    // about loading, round 1 answers No to replacing, round 2 answers Yes to replacing and No to
    // loading. Exactly one plan is stored after each round.
    void replaceQuestion() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        ScriptedDialogs dialogs;
        TSpielbetrieb w(pf.session);
        for (int round = 0; round < 3; ++round) {
            // QFile::copy does not overwrite, and the refused round 1 leaves its file in the
            // export folder, so it is removed before the next copy.
            QFile::remove(pf.folders.exportDir + "liga.MSP");
            QVERIFY(QFile::copy(leagueFile("liga.MSP"), pf.folders.exportDir + "liga.MSP"));
            const bool answer = round == 2;
            // Answers are used up in the order they are set, so the one about replacing comes
            // first. Round 2 sets true, then false. Round 1 sets a single false, since no question
            // about loading follows a refusal.
            if (round > 0)
                dialogs.setNextAnswer(answer);
            if (round != 1)
                dialogs.setNextAnswer(false); // not loaded now
            // MAX gives NULL for an empty table, which COALESCE turns into 0 in round 0. Later
            // rounds get the number of the plan already stored.
            const int before = scalar("SELECT COALESCE(MAX(IDNr), 0) FROM PlanID").toInt();
            // The window stays open through all rounds, so this click has to list the folder anew
            // for the freshly copied file to be found.
            click(&w, "btnSpielplanImportieren");
            clickFile(child<QListWidget>(&w, "ListBox1"), "liga.MSP");
            // Drops the messages of earlier rounds, so that first() below is the question about
            // replacing.
            dialogs.shown.clear();
            click(&w, "btnPlanImport");
            QCOMPARE(plans(), 1);
            if (round == 0)
                continue;
            QCOMPARE(dialogs.shown.first().title, "Spielplan bereits vorhanden");
            QCOMPARE(
                dialogs.shown.first().text,
                "Ein Spielplan mit der Kennung KLS ist in der Spielzeit 2017/2018 bereits gespeichert !\n\n"
                "Soll der Spielplan importiert werden ?\n\nKlicken Sie auf JA um den vorhandenen Spielplan "
                "zu ersetzen.\n"
                "Klicken Sie auf NEIN um den Vorgang abzubrechen.");
            if (!answer) {
                QCOMPARE(dialogs.shown.size(), 1); // no further message
                // No ends the whole import: the stored plan keeps its number, and the file stays
                // where it is, still marked and ready for another try.
                QCOMPARE(scalar("SELECT IDNr FROM PlanID").toInt(), before);
                QVERIFY(QFile::exists(pf.folders.exportDir + "liga.MSP"));
                QVERIFY(child<QPushButton>(&w, "btnPlanImport")->isEnabled());
            } else {
                // Replacing stores a new plan under a higher number instead of writing into the
                // old row.
                QVERIFY(scalar("SELECT IDNr FROM PlanID").toInt() > before);
                QVERIFY(!QFile::exists(pf.folders.exportDir + "liga.MSP"));
                // Round 0 has already put one file into the archive, so this one gets the next
                // number.
                QVERIFY(QFile::exists(pf.folders.archiveDir + "SPIELPLAN2.MSP"));
                // Counted over the whole table, so games left behind by the replaced plan would
                // raise the number.
                QCOMPARE(scalar("SELECT COUNT(*) FROM Spielplan").toInt(), 2);
            }
        }
    }

    // The two files are refused at different points: alt.MSP as soon as it is marked, kaputt.MSP
    // only while it is being imported. Neither may leave anything in the database or the archive.
    void refusedFilesStoreNothing() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        ScriptedDialogs dialogs;
        QVERIFY(QFile::copy(leagueFile("kaputt.MSP"), pf.folders.exportDir + "kaputt.MSP"));
        QFile old(pf.folders.exportDir + "alt.MSP");
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("Kopf\r\nSTV\t1\t1\tA\r\n");
        // Closing writes the buffered text to disk before the window reads the file.
        old.close();
        TSpielbetrieb w(pf.session);
        click(&w, "btnSpielplanImportieren");
        auto *files = child<QListWidget>(&w, "ListBox1");
        QCOMPARE(items(files), (QStringList{"alt.MSP", "kaputt.MSP"}));

        clickFile(files, "alt.MSP");
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].icon, Icon::Error);
        QCOMPARE(dialogs.lastText(), "Die Importdatei wurde mit einer älteren RUNVEX-Version erstellt.\n\n"
                                     "Der Spielplan kann nicht importiert werden !\n");
        // A file refused at marking leaves the button off, so its import cannot even be started.
        QVERIFY(!child<QPushButton>(&w, "btnPlanImport")->isEnabled());

        clickFile(files, "kaputt.MSP");
        // This file passes the check at marking; the x in place of a number of goals is found only
        // when its lines are read for the import.
        QVERIFY(child<QPushButton>(&w, "btnPlanImport")->isEnabled());
        click(&w, "btnPlanImport");
        QCOMPARE(dialogs.shown.last().icon, Icon::Error);
        QVERIFY2(dialogs.lastText().contains("Zeile 6, Feld 6 (ToreV1): „x“"),
                 qPrintable(dialogs.lastText()));
        QVERIFY(dialogs.lastText().endsWith("Es wurde nichts gespeichert."));
        // Plan and Schiri entry must both be missing, since a failed import may not leave a part
        // of the file behind. The file itself stays in the export folder.
        QCOMPARE(plans(), 0);
        QCOMPARE(scalar("SELECT COUNT(*) FROM Schiri WHERE SRNummer = 'SR8'").toInt(), 0);
        QVERIFY(QFile::exists(pf.folders.exportDir + "kaputt.MSP"));
        QVERIFY(QDir(pf.folders.archiveDir).isEmpty());

        // A file deleted: No keeps it, Yes removes it.
        dialogs.setNextAnswer(false);
        click(&w, "btnIDateiLoeschen");
        QCOMPARE(dialogs.shown.last().title, "Importdatei löschen");
        QCOMPARE(dialogs.lastText(), "Soll die markierte Importdatei gelöscht werden ?");
        QVERIFY(QFile::exists(pf.folders.exportDir + "kaputt.MSP"));
        dialogs.setNextAnswer(true);
        click(&w, "btnIDateiLoeschen");
        QVERIFY(!QFile::exists(pf.folders.exportDir + "kaputt.MSP"));
        QCOMPARE(items(files), QStringList{"alt.MSP"});
        // With the marked file gone, nothing is chosen for import, although alt.MSP is still in
        // the list.
        QVERIFY(!child<QPushButton>(&w, "btnPlanImport")->isEnabled());
    }

    // A file from the archive already lies where imported files end up. It is neither moved nor
    // renamed, and the message leaves out the part about the archive.
    void importFromArchiveKeepsTheFile() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        ScriptedDialogs dialogs;
        QVERIFY(QFile::copy(leagueFile("pokal.MSP"), pf.folders.archiveDir + "SPIELPLAN4.MSP"));
        TSpielbetrieb w(pf.session);
        click(&w, "btnSpielplanImportieren");
        // The page opens on the export folder, which is empty here; the file shows up only after
        // the switch to the archive.
        QCOMPARE(items(child<QListWidget>(&w, "ListBox1")), QStringList{});
        click(&w, "btnAVerz");
        // The two folder buttons exclude each other, so choosing the archive releases btnIVerz.
        QVERIFY(!child<QToolButton>(&w, "btnIVerz")->isChecked());
        clickFile(child<QListWidget>(&w, "ListBox1"), "SPIELPLAN4.MSP");
        dialogs.setNextAnswer(false);
        click(&w, "btnPlanImport");
        QCOMPARE(dialogs.lastText(),
                 "Der Spielplan wurde importiert.\n\nSoll der Spielplan jetzt geladen werden ?");
        QCOMPARE(plans(), 1);
        QVERIFY(QFile::exists(pf.folders.archiveDir + "SPIELPLAN4.MSP"));
        QCOMPARE(items(child<QListWidget>(&w, "ListBox1")), QStringList{"SPIELPLAN4.MSP"});
    }

    // The import's message loads the new plan with one click.
    void importThenLoad() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        ScriptedDialogs dialogs;
        QVERIFY(QFile::copy(leagueFile("liga.MSP"), pf.folders.exportDir + "liga.MSP"));
        TSpielbetrieb w(pf.session);
        click(&w, "btnSpielplanImportieren");
        clickFile(child<QListWidget>(&w, "ListBox1"), "liga.MSP");
        dialogs.setNextAnswer(true);
        click(&w, "btnPlanImport");
        // Yes leads straight to the loaded plan, without a second message.
        QCOMPARE(dialogs.shown.size(), 1);
        const kb::league::LoadedLeagueState &l = pf.session.league().LoadedLeague;
        QCOMPARE(l.PlanID, scalar("SELECT IDNr FROM PlanID").toInt());
        QCOMPARE(l.Bezeichnung, "Kreisliga Süd");
        QCOMPARE(w.pages()->currentWidget()->objectName(), "PageTabellen");
        QVERIFY(child<QToolButton>(&w, "btnErgebnisse")->isEnabled());
        QCOMPARE(child<QLabel>(&w, "pnlSpieltag1")->text(), "Kreisliga Süd  -  1. Spieltag");
    }

    // Before any result the standings list every team with zeros.
    void zeroTableBeforeAnyResult() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        ScriptedDialogs dialogs;
        const kbtest::Plan p = kbtest::makePlan(5, 5);
        // The starting point: no standings are stored. The rows seen below are worked out for
        // display, and the same count at the end shows that they were not saved.
        QCOMPARE(scalar("SELECT COUNT(*) FROM Tabellen").toInt(), 0);
        TSpielbetrieb w(pf.session);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Nothing has to be marked first, as the only plan is already the current row.
        click(&w, "btnPlanLaden");
        QCOMPARE(pf.session.league().LoadedLeague.PlanID, p.id);
        QCOMPARE(w.pages()->currentWidget()->objectName(), "PageTabellen");
        auto *gTab = child<QTableView>(&w, "GTab");
        QCOMPARE(gTab->model()->rowCount(), 5);
        // All teams are level, so they appear in the order of the plan: row 0 is "1." with Team 1,
        // row 4 is "5." with Team 5.
        for (int r = 0; r < 5; ++r) {
            const auto at = [&](int c) { return gTab->model()->index(r, c).data().toString(); };
            QCOMPARE(at(0), QString::number(r + 1) + ".");
            QCOMPARE(at(4), "Team " + QString::number(r + 1));
            QCOMPARE(at(1) + at(2), ""); // no previous position yet
            for (int c : {5, 6, 7, 8, 9, 11, 12, 13})
                QCOMPARE(at(c), "0");
        }
        // To look at it: KB_SPIELBETRIEB_BILD=/some/name (name-nulltabelle.png)
        if (const QString bild = qEnvironmentVariable("KB_SPIELBETRIEB_BILD"); !bild.isEmpty())
            w.grab().save(bild + "-nulltabelle.png");
        // Nothing was written for it.
        QCOMPARE(scalar("SELECT COUNT(*) FROM Tabellen").toInt(), 0);
        QVERIFY(dialogs.shown.isEmpty());
    }

    // The window opens with the plan and matchday shown last: after closing, in a new session on
    // the same folder, not for a plan deleted meanwhile.
    void reopensWhereLeft() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        ScriptedDialogs dialogs;
        // With two plans stored, reopening has to find the right one and cannot pass by taking the
        // only plan there is.
        kbtest::makePlan(4, 3, "Kreisliga A");
        const kbtest::Plan b = kbtest::makePlan(6, 5, "Kreisliga B");
        // Joins plan number and matchday, as in 2/3, so that one comparison covers both.
        const auto loadedPlace = [](kb::Session &session) -> QString {
            const kb::league::LoadedLeagueState &l = session.league().LoadedLeague;
            return QString::number(l.PlanID) + "/" + QString::number(l.CurrentMatchday);
        };
        const QString left = QString::number(b.id) + "/3";
        {
            // Each window has a block of its own, so it is destroyed before the next one is built.
            TSpielbetrieb w(pf.session);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QCOMPARE(w.pages()->currentWidget()->objectName(), "PageLaden"); // nothing shown before
            auto *grid = child<QTableView>(&w, "G");
            // Searched by name, so the test does not depend on how the list is sorted.
            for (int r = 0; r < grid->model()->rowCount(); ++r)
                if (grid->model()->index(r, 0).data().toString() == "Kreisliga B")
                    grid->selectRow(r);
            click(&w, "btnPlanLaden");
            // Loading starts at matchday 1, so two steps lead to matchday 3, as expected in left.
            click(&w, "btnSpieltagVor");
            click(&w, "btnSpieltagVor");
            QCOMPARE(loadedPlace(pf.session), left);
            w.close();
        }
        {
            TSpielbetrieb w(pf.session);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            // Nothing has been clicked in this window yet: plan, matchday and page all come from
            // opening it.
            QCOMPARE(loadedPlace(pf.session), left);
            QCOMPARE(w.pages()->currentWidget()->objectName(), "PageTabellen");
            QCOMPARE(child<QComboBox>(&w, "cmbSpieltag")->currentText(), "3");
            QCOMPARE(child<QLabel>(&w, "pnlSpieltag1")->text(), "Kreisliga B  -  3. Spieltag");
            QCOMPARE(child<QTableView>(&w, "GTab")->model()->rowCount(), 6);
            QVERIFY(child<QToolButton>(&w, "btnErgebnisse")->isEnabled());
            if (const QString bild = qEnvironmentVariable("KB_SPIELBETRIEB_BILD"); !bild.isEmpty())
                w.grab().save(bild + "-wieder.png");
            // The place left is now matchday 2 of plan B, which is deleted next.
            click(&w, "btnSpieltagZurueck");
            w.close();
        }
        // Deleted directly and with no window open, so the next window has to find out for itself
        // that the remembered plan is gone.
        QVERIFY(kb::league::deletePlan(b.id).ok());
        {
            TSpielbetrieb w(pf.session);
            QCOMPARE(pf.session.league().LoadedLeague.PlanID, 0);
            QCOMPARE(w.pages()->currentWidget()->objectName(), "PageLaden");
            QVERIFY(!child<QToolButton>(&w, "btnErgebnisse")->isEnabled());
        }
        // A later plan under the deleted one's number is not the plan left.
        const kbtest::Plan c = kbtest::makePlan(4, 3, "Kreisliga C");
        // With a Kennung of its own, C can be told from B even if it was given the same number.
        // Going by the number alone would then load C in the window below.
        kbtest::exec("UPDATE PlanID SET Kennung = 'KC' WHERE IDNr = ?", {c.id});
        const int a = scalar("SELECT IDNr FROM PlanID WHERE Bezeichnung = 'Kreisliga A'").toInt();
        {
            TSpielbetrieb w(pf.session);
            QCOMPARE(pf.session.league().LoadedLeague.PlanID, 0);
            auto *grid = child<QTableView>(&w, "G");
            for (int r = 0; r < grid->model()->rowCount(); ++r)
                if (grid->model()->index(r, 0).data().toString() == "Kreisliga A")
                    grid->selectRow(r);
            click(&w, "btnPlanLaden");
            // Kreisliga A has 3 matchdays, so the place left is its matchday 3.
            click(&w, "btnLetzterSpieltag");
            w.close();
        }
        QVERIFY(dialogs.shown.isEmpty());
        {
            // The new Session has only the folder in common with the first one, so the plan and
            // matchday it restores must have been saved there.
            kb::Session again(pf.folders); // the next start of the program
            TSpielbetrieb w(again);
            QCOMPARE(loadedPlace(again), QString::number(a) + "/3");
            QCOMPARE(child<QComboBox>(&w, "cmbSpieltag")->currentText(), "3");
        }
    }

    // Two rows go from the database through PlanListeLaden into the model and out again. The
    // tester is attached before the first setRows, so filling and emptying the model are both
    // watched.
    void planListModel() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        kbtest::exec("INSERT INTO PlanID (Bezeichnung, Spielzeit, Kennung) VALUES ('A', '2017/2018', 'X'), "
                     "('B', '2016/2017', 'Y')");
        PlanListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        Result<QList<kb::league::PlanListRow>> rows = kb::league::PlanListeLaden();
        QVERIFY(rows.ok());
        model.setRows(rows.value());
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.columnCount(), 12);
        // Row 1 is plan B, and column 6 holds its Kennung.
        QCOMPARE(model.index(1, 6).data().toString(), "Y");
        model.setRows({});
        QCOMPARE(model.rowCount(), 0);
    }

    // showSpielbetrieb returns only after the window has been closed, so the state while it is
    // open has to be looked at from inside its event loop.
    void mainWindowHiddenWhileOpen() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        QMainWindow main;
        main.show();
        bool hiddenWhileOpen = false;
        bool found = false;
        // Set up before the call, the timer fires once the window's loop is running. It must also
        // close the window through btnEnde, or the call would not come back. The findings go into
        // variables because a failed QVERIFY in here would leave only the lambda, not the test.
        QTimer::singleShot(0, [&] {
            auto *w = qobject_cast<TSpielbetrieb *>(QApplication::activeModalWidget());
            found = w != nullptr;
            hiddenWhileOpen = !main.isVisible();
            if (w)
                child<QToolButton>(w, "btnEnde")->click();
        });
        showSpielbetrieb(&main, pf.session);
        QVERIFY(found);
        QVERIFY(hiddenWhileOpen);
        QVERIFY(main.isVisible());
        // The window has to be deleted by now and not just hidden, or each call would leave one
        // more under the main window.
        QVERIFY(main.findChildren<TSpielbetrieb *>().isEmpty());
    }
};

// Sets up the application object that widgets need before the first one is built, then runs the
// slots.
QTEST_MAIN(TestSpielbetrieb)
#include "tst_spielbetrieb.moc"
