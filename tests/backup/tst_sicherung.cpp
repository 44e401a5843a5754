/*
 * Drives the backup window TSicherStart through its buttons and checks labels, enabled states,
 * dialogs and the data behind them. Club fills a program folder and leaves the database open;
 * FormCreate closes it, and the window then works on the closed data. ScriptedDialogs supplies
 * answers that must be set before the click that needs them, and records each dialog in shown,
 * file choosers included. Several tests clear that list midway so that later counts cover one
 * action. With the data on a server some buttons and questions fall away, so many expectations
 * depend on onServer().
 */
#include "backup/datensicherung.h"
#include "backup/ui/sicherung.h"
#include "backuptest.h"
#include "core/clock.h"
#include "core/log.h"
#include "masterdata/clubdata.h"
#include "widgettestutil.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

using namespace kbtest;
using kb::ui::Icon;
namespace DS = kb::Datensicherung;

namespace {

// The program folder as the main window leaves it when the backup window opens.
struct Club {
    ProgramFolder pf;
    // Leaves the database open on purpose: the window has to cope with a live connection when it
    // opens. Tests that call the backup functions directly must close it first.
    explicit Club(int players = 20, const QString &name = QStringLiteral("SV Fenster")) {
        QVERIFY(fillClub(pf, name, players));
        QVERIFY(pf.open());
    }
};

QString text(QWidget &w, const char *label) {
    return child<QLabel>(w, label)->text();
}
QPushButton *btn(QWidget &w, const char *name) {
    return child<QPushButton>(w, name);
}

} // namespace

class TestSicherung : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test function and each data row. The fixed day decides the proposed archive
    // name: 7 March 2017 gives 2017-03-07-KADERBLATT.max, which would otherwise change daily.
    void init() { kb::Clock::setFixed(QDateTime(QDate(2017, 3, 7), QTime(10, 0))); }
    // Also runs after a failed check, so the fixed time does not reach the next test.
    void cleanup() { kb::Clock::setFixed({}); }

    void openingShowsTheStateAndClosesTheDatabase() {
        Club c;
        kb::ui::ScriptedDialogs dialogs;
        kb::ui::TSicherStart w(c.pf.session);
        w.FormCreate();
        // Club had opened the database, so the closed state here is the work of FormCreate.
        QVERIFY(!kb::Database::isOpen());
        QCOMPARE(w.windowTitle(), QStringLiteral("Datensicherung"));
        QCOMPARE(text(w, "lblSicherdatei"), QStringLiteral("2017-03-07-KADERBLATT.max"));
        QCOMPARE(text(w, "lblSicherordner"), c.pf.folders.backupDir);
        if (onServer()) {
            // The server's database in words; it keeps itself in shape, so compaction and repair are off.
            QCOMPARE(text(w, "lblOrdner"), DS::dataLocation(c.pf.folders));
            QVERIFY(text(w, "lblOrdner").contains(QStringLiteral(" auf 127.0.0.1:")));
            QVERIFY(text(w, "lblVor").isEmpty());
            QVERIFY(!btn(w, "btnKompress")->isEnabled());
            QVERIFY(!btn(w, "btnReparieren")->isEnabled());
            // A button that is off with a server must carry a tooltip, so the user is not left
            // without a reason.
            QVERIFY(!btn(w, "btnKompress")->toolTip().isEmpty());
        } else {
            QCOMPARE(text(w, "lblOrdner"), c.pf.folders.dataDir);
            QCOMPARE(text(w, "lblVor"),
                     QString::number(DS::databaseSize(c.pf.folders)) + QStringLiteral(" Bytes"));
        }
        // The size after compaction and the gain have no value until a compaction has run.
        QVERIFY(text(w, "lblNach").isEmpty());
        QVERIFY(text(w, "lblGewinn").isEmpty());
        // A backup can start at once with the default folder, while the mail needs a finished
        // archive and the restore a chosen file.
        QVERIFY(btn(w, "btnSicherung")->isEnabled());
        QVERIFY(!btn(w, "btnMail")->isEnabled());
        QVERIFY(!btn(w, "btnWiederherstellen")->isEnabled());
        QCOMPARE(child<QProgressBar>(w, "lp1")->value(), 0);
        // After opening, the copy in the temporary database folder must hold the same bytes as the
        // main database.
        QCOMPARE(fileBytes(c.pf.folders.tempDbDir + DS::databaseEntry),
                 fileBytes(c.pf.folders.mainDatabase()));
        QVERIFY(dialogs.shown.isEmpty());
        maybeScreenshot(&w, onServer() ? QStringLiteral("sicherung_server.png")
                                       : QStringLiteral("sicherung.png"));
    }

    void compactionShowsTheSizes() {
        if (onServer())
            QSKIP("the buttons are off with a server (see the opening)");
        // Filling in 4000 players and deleting them leaves unused room in the file. Without it
        // compaction might have nothing to give back, and the strict comparison of the sizes could
        // fail.
        Club c(4000);
        exec(QStringLiteral("DELETE FROM Spieler"));
        kb::ui::ScriptedDialogs dialogs;
        kb::ui::TSicherStart w(c.pf.session);
        w.FormCreate();
        // Read after FormCreate, when the database is closed, so it is the same size the window
        // shows as the one before compaction.
        const qint64 before = DS::databaseSize(c.pf.folders);
        click(w, "btnKompress");
        const qint64 after = DS::databaseSize(c.pf.folders);
        QVERIFY(after < before);
        QCOMPARE(text(w, "lblVor"), QString::number(before) + QStringLiteral(" Bytes"));
        QCOMPARE(text(w, "lblNach"), QString::number(after) + QStringLiteral(" Bytes"));
        // The gain is the difference of the two sizes: from 500000 to 200000 bytes the label would
        // read "300000 Bytes".
        QCOMPARE(text(w, "lblGewinn"), QString::number(before - after) + QStringLiteral(" Bytes"));
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].icon, Icon::Information);
        QCOMPARE(dialogs.shown[0].title, QStringLiteral("Datenbank komprimieren"));
        QCOMPARE(dialogs.shown[0].text, QStringLiteral("Die Datenbank wurde komprimiert !"));

        click(w, "btnReparieren");
        // The list still holds the compaction's message, so the repair's message is the last entry
        // and not the first.
        QCOMPARE(dialogs.shown.last().title, QStringLiteral("Datenbank reparieren"));
        QCOMPARE(dialogs.shown.last().text,
                 QStringLiteral("Die Datenbank wurde überprüft und komprimiert !"));
    }

    void folderOnTheDataFileSystemAsksFirst_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("consent enables the backup") << true;
        QTest::newRow("refusal keeps it disabled") << false;
    }
    void folderOnTheDataFileSystemAsksFirst() {
        QFETCH(bool, yes);
        Club c;
        kb::ui::ScriptedDialogs dialogs;
        kb::ui::TSicherStart w(c.pf.session);
        w.FormCreate();
        // A folder inside the program folder lies on the same file system as the data, which is
        // what triggers the question.
        const QString chosen = c.pf.folders.programDir + QStringLiteral("Ablage");
        QVERIFY(QDir().mkpath(chosen));
        // Feeds the folder chooser. It must be set before the click, because the chooser is
        // answered while the click is being handled.
        dialogs.setNextFileName(chosen);
        if (onServer()) {
            // The data lie on the server: a folder of this machine is taken without a question.
            click(w, "btnOrdnerWaehlen");
            QCOMPARE(dialogs.shown.size(), 1);
            QVERIFY(btn(w, "btnSicherung")->isEnabled());
            return;
        }
        dialogs.setNextAnswer(yes);
        click(w, "btnOrdnerWaehlen");
        // The chooser counts as the first dialog, titled with the folder in use until then; the
        // question is the second.
        QCOMPARE(dialogs.shown.size(), 2);
        QCOMPARE(dialogs.shown[0].title, QStringLiteral("Sicherungsordner: ") + c.pf.folders.backupDir);
        QCOMPARE(dialogs.shown[1].icon, Icon::Question);
        QCOMPARE(dialogs.shown[1].title, QStringLiteral("Daten sichern"));
        QVERIFY(dialogs.shown[1].text.startsWith(
            QStringLiteral("Eine Datensicherung sollte nicht auf das Datenlaufwerk ausgeführt werden.\n")));
        // The chosen folder is shown after a refusal too; the answer decides just whether the
        // backup button is on.
        QCOMPARE(text(w, "lblSicherordner"), chosen + u'/');
        QCOMPARE(btn(w, "btnSicherung")->isEnabled(), yes);
    }

    void folderOnAnotherFileSystemIsTakenWithoutQuestion() {
        Club c;
        // The test needs a folder that really lies on another file system. Where the machine
        // offers none, it is skipped rather than passed without checking anything.
        const QString other = otherFileSystemDir();
        if (other.isEmpty() || DS::onDataFileSystem(other, c.pf.folders))
            QSKIP("no second file system on this machine");
        // QTemporaryDir replaces the XXXXXX with a unique ending and removes the folder when the
        // test ends.
        QTemporaryDir target(other + QStringLiteral("/kb-XXXXXX"));
        kb::ui::ScriptedDialogs dialogs;
        kb::ui::TSicherStart w(c.pf.session);
        w.FormCreate();
        dialogs.setNextFileName(target.path());
        click(w, "btnOrdnerWaehlen");
        QCOMPARE(dialogs.shown.size(), 1); // the chooser only
        QVERIFY(btn(w, "btnSicherung")->isEnabled());
    }

    void backupWritesTheArchiveRemembersTheFolderAndOffersTheMail() {
        Club c(20, QStringLiteral("SV Gesichert"));
        QTemporaryDir bin;
        QFile script(bin.filePath(QStringLiteral("xdg-email")));
        QVERIFY(script.open(QIODevice::WriteOnly));
        // printf repeats its format for each argument, so the seven arguments of the call become
        // seven lines in a file named log beside the script.
        script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/log\"\n");
        script.close();
        // Without the execute bit the script would not be run when looked up through PATH.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray path = qgetenv("PATH");
        // The script's folder goes first, so it is found before an installed xdg-email. The old
        // value is kept and put back after the mail check.
        qputenv("PATH", bin.path().toUtf8() + ':' + path);

        kb::ui::ScriptedDialogs dialogs;
        kb::ui::TSicherStart w(c.pf.session);
        w.FormCreate();
        QTemporaryDir target;
        dialogs.setNextFileName(target.path());
        if (!onServer()) // on the data's file system
            dialogs.setNextAnswer(true);
        click(w, "btnOrdnerWaehlen");
        // Drops the chooser and the question, so the count after the backup covers just the
        // backup's own message.
        dialogs.shown.clear();

        // A second operation is refused while the backup runs.
        bool refusedWhileBusy = false;
        bool closed = false;
        // Records whether the window really ended; the reject() sent during the backup must not
        // get that far.
        connect(&w, &QDialog::finished, this, [&] { closed = true; });
        // A zero timer fires at the next pass of the event loop. It can run before the click on
        // btnSicherung returns because events are handled while the backup works; if the backup
        // blocked them, refusedWhileBusy would stay false.
        QTimer::singleShot(0, &w, [&] {
            refusedWhileBusy = !btn(w, "btnKompress")->isEnabled() && !btn(w, "btnSchliessen")->isEnabled();
            // Calls the handler directly, past the disabled button, so the handler itself must
            // refuse as well. The single dialog counted below shows that no compaction reported
            // itself.
            w.btnKompressClick();
            w.reject();
        });
        click(w, "btnSicherung");
        QVERIFY(refusedWhileBusy);
        QVERIFY(!closed);

        const QString archive = target.path() + QStringLiteral("/2017-03-07-KADERBLATT.max");
        QVERIFY(QFile::exists(archive));
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].icon, Icon::Information);
        QCOMPARE(dialogs.shown[0].title, QStringLiteral("Daten sichern"));
        QCOMPARE(dialogs.shown[0].text,
                 QStringLiteral("Die Datensicherung wurde ausgeführt.\n\n\nDie Sicherungsdatei\n\n"
                                "2017-03-07-KADERBLATT.max\n\nwurde in den Ordner\n\n") +
                     target.path() + QStringLiteral("/\n\ngespeichert!\n"));
        QCOMPARE(child<QProgressBar>(w, "lp1")->value(), 100);
        QVERIFY(btn(w, "btnMail")->isEnabled());
        // The field for the restore file goes off after a successful backup; after a failed one it
        // must stay on.
        QVERIFY(!child<QLineEdit>(w, "FO1")->isEnabled());
        // The session holds the new folder at once, with the closing slash added. The stored value
        // is checked separately after the window has closed.
        QCOMPARE(c.pf.session.club().backupFolder, target.path() + u'/');

        click(w, "btnMail");
        QFile log(bin.filePath(QStringLiteral("log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        // The recorded lines must match in order, with the full path of the new archive after
        // --attach and the recipient last.
        QCOMPARE(
            QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts),
            (QStringList{"--subject", "KADERBLATT - Daten", "--body",
                         "Bitte fügen Sie hier eine möglichst ausführliche Beschreibung des Problems an!",
                         "--attach", archive, QStringLiteral("support@kaderblatt.example")}));
        // Still the backup's message alone, so starting the mail program showed no dialog of its
        // own.
        QCOMPARE(dialogs.shown.size(), 1);
        qputenv("PATH", path);

        // The folder is stored for the next opening of the window.
        w.close();
        QVERIFY(c.pf.open());
        QCOMPARE(scalar(QStringLiteral("SELECT Datensicherung FROM Lizenz")).toString(),
                 target.path() + u'/');
        // A second window on the same session must start with the remembered folder instead of the
        // default one.
        kb::ui::TSicherStart again(c.pf.session);
        again.FormCreate();
        QCOMPARE(text(again, "lblSicherordner"), target.path() + u'/');
    }

    void failedBackupChangesNothing() {
        Club c;
        kb::ui::ScriptedDialogs dialogs;
        kb::ui::TSicherStart w(c.pf.session);
        w.FormCreate();
        // Held by pointer so that the folder can be deleted in the middle of the test, while the
        // window is still open.
        auto target = std::make_unique<QTemporaryDir>();
        const QString gone = target->path();
        dialogs.setNextFileName(gone);
        if (!onServer()) // on the data's file system
            dialogs.setNextAnswer(true);
        click(w, "btnOrdnerWaehlen");
        // The folder disappears after it was accepted, so the error has to arise in the backup
        // itself and not in the choice of the folder.
        target.reset(); // the stick was pulled
        dialogs.shown.clear();
        click(w, "btnSicherung");
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].icon, Icon::Error);
        QCOMPARE(dialogs.shown[0].title, QStringLiteral("Daten sichern"));
        QVERIFY(!btn(w, "btnMail")->isEnabled());
        QVERIFY(child<QLineEdit>(w, "FO1")->isEnabled());
        // A folder whose backup failed must not be remembered, neither in the session nor in the
        // Lizenz table.
        QCOMPARE(c.pf.session.club().backupFolder, c.pf.folders.backupDir);
        QVERIFY(c.pf.open());
        QCOMPARE(scalar(QStringLiteral("SELECT Datensicherung FROM Lizenz")).toString(), QString());
    }

    // The rows give names alone and no file is created for them, so the ending decides: .max in
    // small or capital letters turns the button on, .mad or no choice leaves it off.
    void restoreButtonFollowsTheChosenFile_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("archive") << "/media/stick/2017-03-07-KADERBLATT.max" << true;
        QTest::newRow("extension in capitals") << "/media/stick/ALT.MAX" << true;
        QTest::newRow("database file") << "/media/stick/KADERBLATT.mad" << false;
        QTest::newRow("nothing") << "" << false;
    }
    void restoreButtonFollowsTheChosenFile() {
        QFETCH(QString, file);
        QFETCH(bool, enabled);
        Club c;
        kb::ui::ScriptedDialogs dialogs;
        kb::ui::TSicherStart w(c.pf.session);
        w.FormCreate();
        dialogs.setNextFileName(file);
        click(w, "btnFO1");
        QCOMPARE(dialogs.shown.last().title, QStringLiteral("Sicherungsdatei wählen"));
        QCOMPARE(child<QLineEdit>(w, "FO1")->text(), file);
        QCOMPARE(btn(w, "btnWiederherstellen")->isEnabled(), enabled);
    }

    // The restore asks first, naming the archive's date; No (the default) changes nothing.
    void restoreAsksThenReplacesTheDataAndEndsTheProgram_data() {
        QTest::addColumn<int>("answer"); // 1 Yes, 0 No, -1 closed with the default
        QTest::newRow("Yes") << 1;
        QTest::newRow("No") << 0;
        QTest::newRow("closed with the default") << -1;
    }
    void restoreAsksThenReplacesTheDataAndEndsTheProgram() {
        QFETCH(int, answer);
        // The archive will hold these 8 players, and the folder is then filled with 3 others under
        // another name. The data at the end therefore show which set is in place.
        Club c(8, QStringLiteral("SV Damals"));
        // Club left the database open, but the backup below is taken from closed data.
        kb::Database::close();
        QTemporaryDir target;
        // The date differs from the fixed clock's 7 March, so the 01.03.2017 in the question must
        // come from the archive and not from the current day.
        const auto archive = DS::backup(c.pf.folders, target.path(), QDate(2017, 3, 1));
        QVERIFY(archive.ok());
        QVERIFY(fillClub(c.pf, QStringLiteral("SV Heute"), 3, QStringLiteral("H")));
        QVERIFY(c.pf.open());

        kb::ui::ScriptedDialogs dialogs;
        // The value -1 scripts no choice and takes the dialog's own default, which has to act like
        // No.
        if (answer >= 0)
            dialogs.setNextAnswer(answer == 1);
        else
            dialogs.setNextAnswerDefault();
        kb::ui::TSicherStart w(c.pf.session);
        w.FormCreate();
        // Taken after FormCreate, when the connection is closed and no pending write can still
        // change the file.
        const QByteArray before = fileBytes(c.pf.folders.mainDatabase());
        // Types the path key by key instead of using the chooser, so the restore button has to
        // follow typed text as well.
        QTest::keyClicks(child<QLineEdit>(w, "FO1"), archive.value());
        click(w, "btnWiederherstellen");
        QVERIFY(!dialogs.shown.isEmpty());
        QCOMPARE(dialogs.shown[0].icon, Icon::Question);
        QCOMPARE(dialogs.shown[0].text,
                 QStringLiteral("Sollen die aktuellen Daten durch die Datensicherung vom "
                                "01.03.2017 ersetzt werden?"));
        // Without a clear Yes the question stays the sole dialog, the file keeps its bytes and no
        // safety copy appears. The button stays on, so the user can try again.
        if (answer != 1) {
            QVERIFY(!w.restored());
            QCOMPARE(dialogs.shown.size(), 1);
            QCOMPARE(fileBytes(c.pf.folders.mainDatabase()), before);
            QVERIFY(!QFile::exists(c.pf.folders.dataDir + DS::safetyCopyName));
            QVERIFY(btn(w, "btnWiederherstellen")->isEnabled());
            return;
        }
        QVERIFY(w.restored());
        // A successful restore closes the window by itself with Accepted, while restored() tells
        // that the data were replaced.
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(child<QProgressBar>(w, "lp1")->value(), 100);
        // The folder the archive came from becomes the backup folder shown.
        QCOMPARE(text(w, "lblSicherordner"), target.path() + u'/');
        QCOMPARE(dialogs.shown.size(), 2);
        QCOMPARE(dialogs.shown[1].title, QStringLiteral("Daten wiederherstellen"));
        QCOMPARE(dialogs.shown[1].text,
                 QStringLiteral("Die Datenwiederherstellung wurde ausgeführt.\n\n\n"
                                "Das Programm KADERBLATT wird aus Sicherheitgründen beendet ! \n\n"));
        QCOMPARE(openedClub(c.pf), qMakePair(QStringLiteral("SV Damals"), 8 + 0));
    }

    // The message and the archive library's own text also land in the log.
    void failedRestoreKeepsTheDataAndTheWindow() {
        Club c(5, QStringLiteral("SV Bleibt"));
        QTemporaryDir target;
        const QString archive = target.filePath(QStringLiteral("kaputt.max"));
        // The text starts with MSCF, the signature of a cabinet file, but no valid archive
        // follows, so a look at the first four bytes would not be enough to reject it.
        QVERIFY(writeBytes(archive, "MSCF und dann nichts"));
        kb::Log::install(c.pf.folders.programDir);
        // Removes the log when the test is left, also when a failed check returns early.
        const auto uninstall = qScopeGuard([] { kb::Log::uninstall(); });
        kb::ui::ScriptedDialogs dialogs;
        dialogs.setNextAnswer(true);
        kb::ui::TSicherStart w(c.pf.session);
        w.FormCreate();
        const QByteArray before = fileBytes(c.pf.folders.mainDatabase());
        child<QLineEdit>(w, "FO1")->setText(archive);
        click(w, "btnWiederherstellen");
        QVERIFY(!w.restored());
        QCOMPARE(dialogs.shown.size(), 2);
        QCOMPARE(dialogs.shown[1].icon, Icon::Error);
        // The dialog ends with the assurance that the data are unchanged. The technical cause
        // comes after that sentence and is expected in the log, checked below.
        QVERIFY(dialogs.shown[1].text.endsWith(
            QStringLiteral("Die bisherigen Daten sind unverändert geblieben.")));
        QCOMPARE(fileBytes(c.pf.folders.mainDatabase()), before);
        QCOMPARE(btn(w, "btnKompress")->isEnabled(), !onServer()); // off with a server from the start
        QVERIFY(btn(w, "btnSicherung")->isEnabled());
        // The log must name its level and category, then the dialog's title, then the message, so
        // that an entry can be matched to what the user saw.
        const QString log = QString::fromUtf8(fileBytes(c.pf.folders.programDir + kb::Log::fileName));
        QVERIFY2(log.contains(QStringLiteral("critical kb.ui: Daten wiederherstellen: Die Sicherungsdatei")),
                 qPrintable(log));
        // The cause stands on an indented line of its own below the message.
        QVERIFY2(
            log.contains(QStringLiteral("Die bisherigen Daten sind unverändert geblieben.\n    Ursache: ")),
            qPrintable(log));
    }

    void f1OpensTheHelpPageOrSaysItIsMissing() {
        Club c;
        kb::ui::ScriptedDialogs dialogs;
        // Looked up before the test puts its own page into the program folder, so at this point it
        // names the installed page.
        const QString installed = kb::shippedFile(c.pf.folders, QStringLiteral("Hilfe/480.html"));
        kb::ui::TSicherStart w(c.pf.session);
        w.FormCreate();
        w.show();
        // F1 is sent to the window as a key press, so the window should be active first.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The missing page can be tried just on a machine where none is installed; elsewhere the
        // test goes straight to the second half.
        if (!QFile::exists(installed)) {
            QTest::keyClick(&w, Qt::Key_F1);
            QCOMPARE(dialogs.shown.size(), 1);
            QCOMPARE(dialogs.shown[0].icon, Icon::Error);
            QCOMPARE(dialogs.shown[0].title, QStringLiteral("Hilfe"));
            QVERIFY(dialogs.shown[0].text.contains(QStringLiteral("480.html")));
            QVERIFY(dialogs.shown[0].text.contains(QStringLiteral("wurde nicht gefunden")));
            QVERIFY(dialogs.openedUrls.isEmpty());
            // Clears the error, so the empty list checked after the second key press speaks for
            // that press alone.
            dialogs.shown.clear();
        }
        // A page in the program folder wins over the installed one.
        QVERIFY(QDir().mkpath(c.pf.folders.programDir + QStringLiteral("Hilfe")));
        QFile page(c.pf.folders.programDir + QStringLiteral("Hilfe/480.html"));
        // An empty file is enough: ScriptedDialogs records the address to open, and just its path
        // is compared.
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.close();
        QTest::keyClick(&w, Qt::Key_F1);
        QVERIFY(dialogs.shown.isEmpty());
        QCOMPARE(dialogs.openedUrls.size(), 1);
        QCOMPARE(dialogs.openedUrls[0].toLocalFile(), page.fileName());
        w.reject();
    }

    void closingReopensTheDatabase() {
        Club c(3, QStringLiteral("SV Offen"));
        kb::ui::ScriptedDialogs dialogs;
        bool closedWhileOpen = false;
        // showSicherung does not return until its window closes. The timer is therefore set before
        // the call and fires inside the window's own event loop, where it finds the modal window
        // and closes it.
        QTimer::singleShot(0, [&] {
            auto *w = qobject_cast<kb::ui::TSicherStart *>(QApplication::activeModalWidget());
            QVERIFY(w);
            // Stored in a variable and checked after the call, once the window is gone.
            closedWhileOpen = !kb::Database::isOpen();
            click(*w, "btnSchliessen");
        });
        // Closing without a restore gives false, so the caller can carry on with its data.
        QVERIFY(!kb::ui::showSicherung(nullptr, c.pf.session));
        QVERIFY(closedWhileOpen);
        QVERIFY(kb::Database::isOpen());
        // A query that returns the club's name shows that the reopened connection works and leads
        // to the same data.
        QCOMPARE(scalar(QStringLiteral("SELECT Verein FROM Lizenz")).toString(), QStringLiteral("SV Offen"));
        QVERIFY(dialogs.shown.isEmpty());
    }
};

// Creates a QApplication, which the widgets need.
QTEST_MAIN(TestSicherung)
#include "tst_sicherung.moc"
