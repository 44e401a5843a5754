/*
 * Drives the player page through the running main window as a user would, with clicks, keys and
 * typed text, and then compares the widgets, the list model and the rows in the database. For each
 * test, init() fixes the date, starts the window on a program folder of its own, loads the same
 * players and opens the page; cleanup() takes all that down again. Message boxes are recorded and
 * answered by a ScriptedDialogs object, while the selection and printout dialogs are worked by a
 * function handed to onNextDialog(). Both must be in place before the click or key that opens the
 * dialog. Expected ages, year ranges and names depend on the fixed date and on the loaded players.
 */
#include "core/clock.h"
#include "masterdata/clubdata.h"
#include "masterdata/pagetestutil.h"
#include "masterdata/ui/playerpage.h"
#include "widgets/calendarpopup.h"
#include "widgettestutil.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>

using namespace kbtest;
using kb::ui::DateEdit;
using kb::ui::PlayerPage;

namespace {

// Reads column 1 of the model from top to bottom, so the result shows the sort order as well as
// which players pass the current selection. An empty model gives an empty list.
QStringList listedSurnames(PlayerPage *page) {
    QStringList names;
    for (int r = 0; r < page->model()->rowCount(); ++r)
        names << page->model()->index(r, 1).data().toString();
    return names;
}

// Takes the surname from the edit field and not from the list, so it tells which record the page
// is showing. Tests that also care about the highlighted row compare the model at
// list()->currentIndex() separately.
QString currentSurname(PlayerPage *page) {
    return find<QLineEdit>(page, "EditName")->text();
}

// Chooses in the selection dialog and ends it with the named button.
void choose(QWidget *dialog, int classIndex, const QString &aktiv, const QString &geschlecht,
            const char *button) {
    // A negative classIndex leaves the age class alone, and an empty aktiv or geschlecht leaves
    // that group alone. A test can so change one thing and keep what the dialog opened with.
    auto *klasse = find<QComboBox>(dialog, "cmbAltersklasse3");
    if (classIndex >= 0) {
        klasse->setCurrentIndex(classIndex);
        // setCurrentIndex() does not emit activated(), which Qt sends only for a choice made by
        // the user. It is emitted by hand so that whatever the page has connected to it runs as it
        // would for a real choice.
        Q_EMIT klasse->activated(classIndex);
    }
    // The options are really clicked, not set, so the handlers of the buttons run too.
    if (!aktiv.isEmpty())
        choice(find<QWidget>(dialog, "chkSpielerAktiv"), aktiv)->click();
    if (!geschlecht.isEmpty())
        choice(find<QWidget>(dialog, "chkSpielerGeschlecht"), geschlecht)->click();
    // The button comes last because it ends the dialog: "btnAuswahlSpeichern" applies and stores
    // the choice, "btnAuswahlSchliessen" applies only a changed class.
    QTest::mouseClick(find<QPushButton>(dialog, button), Qt::LeftButton);
}

} // namespace

// Qt Test calls init() and cleanup() around each slot and around each row of its _data() table. No
// test therefore sees what another one stored, and each may change or delete the loaded players.
class TestPlayerPage : public QObject {
    Q_OBJECT

    ProgramFolder *m_pf = nullptr;
    // Owns the window. It has to go before the ProgramFolder it was started on, so cleanup()
    // resets it first.
    std::unique_ptr<kb::ui::TStart> m_w;
    // Borrowed from the window and valid only as long as m_w lives. After m_w.reset() neither this
    // pointer nor a widget found through it may be used.
    PlayerPage *m_page = nullptr;

private Q_SLOTS:
    // The order matters: the date is fixed before the window starts, and the players are loaded
    // before the click on btnSpieler shows the page, so that its first display already has them.
    void init() {
        // Each expected age is counted to this day. Someone born on 3 April 2006 has had his
        // birthday by 10 May 2017 and is 11; another date here would change the texts of lblAlter.
        kb::Clock::setFixed(QDateTime(QDate(2017, 5, 10), QTime(9, 0)));
        m_pf = new ProgramFolder;
        m_w = startShown(*m_pf);
        QVERIFY(m_w);
        loadFixture(QStringLiteral("masterdata/spieler_2017.sql"));
        QTest::mouseClick(find<QToolButton>(m_w.get(), "btnSpieler"), Qt::LeftButton);
        m_page = m_w->playerPage();
        QCOMPARE(m_w->pages()->currentWidget(), m_page);
    }
    // Window first, then the folder, and last an invalid QDateTime for the clock, so that the
    // fixed day of init() is not left behind.
    void cleanup() {
        m_w.reset();
        delete m_pf;
        kb::Clock::setFixed(QDateTime());
    }

    // The expected order ignores case and sorts an umlaut with its base letter: "ohm" comes before
    // "Özdemir" because h precedes z, and "Müller" before "Mustermann" because l precedes s. A
    // plain comparison of character codes would put "ohm" and "Özdemir" after "Zander".
    void listInGermanOrderAndCheckedByTheModelTester() {
        // The tester stays attached to the model until the slot ends and reports a broken model
        // rule as a test failure, also for what the click further down sets off.
        QAbstractItemModelTester tester(m_page->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(listedSurnames(m_page),
                 (QStringList{"Abel", "Meier", "Müller", "Mustermann", "ohm", "Özdemir", "Zander"}));
        auto *grid = find<QTableView>(m_page, "DBGrid1");
        QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(m_page->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Altersklasse"));
        // The first player is shown, with his age.
        QCOMPARE(currentSurname(m_page), QStringLiteral("Abel"));
        // The label is filled as soon as the page is shown, without a click on the list.
        QCOMPARE(find<QLabel>(m_page, "lblAlter")->text(), QStringLiteral("11 Jahre"));
        // A click on a row shows that player.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(m_page->model()->index(2, 1)).center());
        QCOMPARE(currentSurname(m_page), QStringLiteral("Müller"));
    }

    // Follows one player through his whole life: F3 starts the record, F4 stores it, the list
    // takes it up, and the delete button removes it after a question. The state goes from Insert
    // to Browse on saving.
    void createSaveAndDeleteAPlayer() {
        kb::ui::ScriptedDialogs dialogs;
        auto *pass = find<QLineEdit>(m_page, "EditPassnummer");
        // F3 in the list starts a new record, as btnNeu does in other tests.
        QTest::keyClick(find<QTableView>(m_page, "DBGrid1"), Qt::Key_F3);
        QCOMPARE(m_page->state(), PlayerPage::State::Insert);
        QVERIFY(pass->hasFocus());
        QVERIFY(pass->text().isEmpty());
        // This light red marks an empty pass number. It gives way to white once something is
        // typed, and it stays for a player saved without a number.
        QCOMPARE(pass->palette().color(QPalette::Base), QColor(255, 202, 202));
        // The defaults of a new record. Activity and status are left as they are and turn up again
        // in the stored row as 1 and Amateur.
        QVERIFY(find<QCheckBox>(m_page, "chkGeschlecht")->isChecked());
        QVERIFY(find<QCheckBox>(m_page, "chkAktiv")->isChecked());
        QCOMPARE(find<QComboBox>(m_page, "edStatus")->currentText(), QStringLiteral("Amateur"));
        // While a record is being entered, another one cannot be started and there is nothing to
        // delete yet; only saving is open.
        QVERIFY(!find<QToolButton>(m_page, "btnNeu")->isEnabled());
        QVERIFY(find<QToolButton>(m_page, "btnSpeichern")->isEnabled());
        QVERIFY(!find<QToolButton>(m_page, "btnLoeschen")->isEnabled());

        typeInto(pass, "NEU-1");
        QCOMPARE(pass->palette().color(QPalette::Base), QColor(Qt::white));
        typeInto(find<QLineEdit>(m_page, "EditName"), QStringLiteral("Neumann"));
        typeInto(find<QLineEdit>(m_page, "EditVorname"), QStringLiteral("Nora"));
        auto *gebDat = find<DateEdit>(m_page, "edGebDat");
        // Typed as day, month and year without dots: 03042006 is 3 April 2006 and is stored as
        // 2006-04-03.
        typeDate(gebDat, "03042006");
        // The age is checked after Tab has left the date field, when the typed date has been taken
        // over.
        QTest::keyClick(gebDat->lineEdit(), Qt::Key_Tab);
        QCOMPARE(find<QLabel>(m_page, "lblAlter")->text(), QStringLiteral("11 Jahre"));
        // The box starts out checked, so this click clears it, and the row must hold 0 for
        // Geschlecht.
        QTest::mouseClick(find<QCheckBox>(m_page, "chkGeschlecht"), Qt::LeftButton);
        QTest::keyClick(find<QLineEdit>(m_page, "EditVorname"), Qt::Key_F4);
        QVERIFY(dialogs.shown.isEmpty());
        QCOMPARE(m_page->state(), PlayerPage::State::Browse);

        // In SQL, joining with || gives NULL as soon as one part is NULL. A column left unset
        // would therefore empty the whole result and fail the comparison, not just leave a gap in
        // it.
        const QString row =
            "SELECT Name || '|' || Vorname || '|' || GebDat || '|' || Geschlecht || '|' || Aktiv || "
            "'|' || Status || '|' || Altersklasse FROM Spieler WHERE Passnummer = 'NEU-1'";
        // The age class is not typed anywhere in this test; it is stored along with the birth
        // date. The column and the list write "D - Junioren" with blanks, the selection texts
        // "D-Junioren" without, and the two spellings are not interchangeable.
        QCOMPARE(scalar(row).toString(), QStringLiteral("Neumann|Nora|2006-04-03|0|1|Amateur|D - Junioren"));
        QCOMPARE(currentSurname(m_page), QStringLiteral("Neumann"));
        QVERIFY(listedSurnames(m_page).contains(QStringLiteral("Neumann")));
        // Saving sorts the new player into the list, so his row is taken from the current index.
        // This also shows that the highlighted row is the one just saved.
        QCOMPARE(m_page->model()->index(m_page->list()->currentIndex().row(), 3).data().toString(),
                 QStringLiteral("D - Junioren"));

        // Deleting asks; no keeps the player, yes removes him.
        dialogs.setNextAnswer(false);
        QTest::mouseClick(find<QToolButton>(m_page, "btnLoeschen"), Qt::LeftButton);
        QCOMPARE(dialogs.lastText(), QStringLiteral("Datensatz löschen?"));
        QCOMPARE(scalar("SELECT count(*) FROM Spieler WHERE Passnummer = 'NEU-1'").toInt(), 1);
        dialogs.setNextAnswer(true);
        QTest::mouseClick(find<QToolButton>(m_page, "btnLoeschen"), Qt::LeftButton);
        QCOMPARE(scalar("SELECT count(*) FROM Spieler WHERE Passnummer = 'NEU-1'").toInt(), 0);
        QVERIFY(!listedSurnames(m_page).contains(QStringLiteral("Neumann")));
        // Neumann stood between Mustermann and ohm, so the page moves on to ohm and does not jump
        // back to the first player.
        QCOMPARE(currentSurname(m_page), QStringLiteral("ohm")); // the row after the deleted one
    }

    // A player whose pass has been applied for is saved, told about once in the page, and survives
    // a restart and every kind of command-line job.
    void playerWithoutPassNumberIsKept() {
        kb::ui::ScriptedDialogs dialogs;
        auto *pass = find<QLineEdit>(m_page, "EditPassnummer");
        auto *hint = find<QLabel>(m_page, "lblPassnummerHinweis");
        QTest::keyClick(find<QTableView>(m_page, "DBGrid1"), Qt::Key_F3);
        // The hint is there as soon as the new record is open, before anything has been typed.
        QCOMPARE(hint->text(), kb::PlayerTexts::ohnePassnummer);
        typeInto(find<QLineEdit>(m_page, "EditName"), QStringLiteral("Weber"));
        typeInto(find<QLineEdit>(m_page, "EditVorname"), QStringLiteral("Jonas"));
        typeDate(find<DateEdit>(m_page, "edGebDat"), "01032006");
        QTest::keyClick(find<QLineEdit>(m_page, "EditVorname"), Qt::Key_F4);
        // Saving without a pass number must not raise a message; the hint in the page is all the
        // user gets. If a dialog does come up, its text is printed with the failure.
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.lastText()));
        QCOMPARE(m_page->state(), PlayerPage::State::Browse);
        QCOMPARE(currentSurname(m_page), QStringLiteral("Weber"));
        QCOMPARE(pass->palette().color(QPalette::Base), QColor(255, 202, 202));
        QVERIFY(hint->isVisible());
        QCOMPARE(hint->text(), kb::PlayerTexts::ohnePassnummer);
        kbtest::maybeScreenshot(m_w.get(), QStringLiteral("ohne_passnummer.png"));
        // Looks the player up by name and birth date, as he has no pass number to find him by. The
        // same query is used again after the restart and the commands.
        const QString weber =
            QStringLiteral("SELECT count(*) FROM Spieler WHERE Name = 'Weber' AND Vorname = "
                           "'Jonas' AND GebDat = '2006-03-01'");
        QCOMPARE(scalar(weber).toInt(), 1);
        // A player with a pass number leaves the hint empty.
        QTest::mouseClick(find<QToolButton>(m_page, "btnErster"), Qt::LeftButton);
        QCOMPARE(currentSurname(m_page), QStringLiteral("Abel"));
        QVERIFY(hint->text().isEmpty());

        // A restart: a new window on a new session of the same folder.
        QVERIFY(m_w->close());
        // From here on m_page, pass and hint point to destroyed widgets. The rest of the test
        // works with the new window or straight on the database.
        m_w.reset();
        {
            // The braces end the second session and its window before the commands run. Within
            // them the window is declared after the session it uses, and so is destroyed before
            // it.
            kb::Session again(m_pf->folders);
            auto w = std::make_unique<kb::ui::TStart>(again);
            QVERIFY(w->FormCreate().ok());
            w->show();
            QTest::mouseClick(find<QToolButton>(w.get(), "btnSpieler"), Qt::LeftButton);
            QVERIFY(listedSurnames(w->playerPage()).contains(QStringLiteral("Weber")));
            QVERIFY(w->close());
        }

        // Reading and writing commands of the command-line companion.
        const QString pdf = m_pf->dir.filePath(QStringLiteral("spieler.pdf"));
        // PLAN stands for the key of the imported schedule, which is known only once
        // spielplan-import has run. The commands that need it must therefore come after the import
        // in this list.
        const QList<QStringList> commands = {
            {"feiertage", "2017"},
            {"plaene"},
            {"drucken", "spielerliste", "--pdf", pdf},
            {"spielplan-import", QStringLiteral(KB_TEST_DATA "/league/liga.MSP")},
            {"tabelle-berechnen", "PLAN"},
            {"spielplan", "PLAN", "--csv"},
            {"tabelle", "PLAN", "1", "--csv"},
            {"sichern", m_pf->dir.filePath(QStringLiteral("sicherung")), "--gleiches-laufwerk"},
        };
        // The target folder of the sichern command is created before the loop. mkpath() also
        // succeeds when the folder is already there.
        QVERIFY(QDir().mkpath(m_pf->dir.filePath(QStringLiteral("sicherung"))));
        QString plan;
        // Each command is copied because the placeholder is replaced in it. The replacement
        // respects case, so the "plan" in names such as "spielplan" is not touched.
        for (QStringList args : commands) {
            args.replaceInStrings(QStringLiteral("PLAN"), plan);
            const ToolRun run = kbtool(*m_pf, args);
            QVERIFY2(run.code == 0, qPrintable(args.join(u' ') + QStringLiteral(": ") + run.err));
            // The import prints the key of the new schedule. It is trimmed because a line break
            // left at its end would become part of the argument of the following commands.
            if (args.first() == u"spielplan-import")
                plan = run.out.trimmed();
        }
        QVERIFY(!plan.isEmpty());
        // The window and both sessions are closed by now, so the folder is opened again before the
        // rows are counted.
        QVERIFY(m_pf->open());
        QCOMPARE(scalar(weber).toInt(), 1);
        // NULL, an empty text and blanks all count as no pass number here. Exactly one such row
        // means that the commands neither removed nor doubled the player and left no other player
        // without a number.
        QCOMPARE(scalar("SELECT count(*) FROM Spieler WHERE TRIM(COALESCE(Passnummer, '')) = ''").toInt(), 1);
    }

    // A player without a surname cannot be saved; what was typed stays to be completed.
    void playerWithoutSurnameIsNotSaved_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks") << QStringLiteral("   ");
    }
    void playerWithoutSurnameIsNotSaved() {
        QFETCH(QString, name);
        kb::ui::ScriptedDialogs dialogs;
        // The count is compared with its value before the attempt, so the test does not depend on
        // how many players are loaded.
        const int before = scalar("SELECT count(*) FROM Spieler").toInt();
        QTest::keyClick(find<QTableView>(m_page, "DBGrid1"), Qt::Key_F3);
        typeInto(find<QLineEdit>(m_page, "EditPassnummer"), QStringLiteral("NN-1"));
        // In the row "empty" the field is never touched, which covers a surname that was simply
        // forgotten.
        if (!name.isEmpty())
            typeInto(find<QLineEdit>(m_page, "EditName"), name);
        typeInto(find<QLineEdit>(m_page, "EditVorname"), QStringLiteral("Jonas"));
        typeInto(find<QLineEdit>(m_page, "EditOrt"), QStringLiteral("Musterstadt"));
        QTest::keyClick(find<QLineEdit>(m_page, "EditOrt"), Qt::Key_F4);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].title, kb::PlayerTexts::nameFehltTitel);
        QCOMPARE(dialogs.shown[0].text, kb::PlayerTexts::nameFehlt);
        QCOMPARE(scalar("SELECT count(*) FROM Spieler").toInt(), before);
        // The record must stay in Insert with all its entries, and the focus goes to the missing
        // surname. Dropping the record here would cost the user everything he typed.
        QCOMPARE(m_page->state(), PlayerPage::State::Insert);
        QCOMPARE(find<QLineEdit>(m_page, "EditPassnummer")->text(), QStringLiteral("NN-1"));
        QCOMPARE(find<QLineEdit>(m_page, "EditVorname")->text(), QStringLiteral("Jonas"));
        QCOMPARE(find<QLineEdit>(m_page, "EditOrt")->text(), QStringLiteral("Musterstadt"));
        QVERIFY(find<QLineEdit>(m_page, "EditName")->hasFocus());
        // Completed, it is saved.
        typeInto(find<QLineEdit>(m_page, "EditName"), QStringLiteral("Weber"));
        QTest::keyClick(find<QLineEdit>(m_page, "EditName"), Qt::Key_F4);
        // Still the one message from the first attempt; the completed record is saved without
        // another.
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(scalar("SELECT Name || '|' || Ort FROM Spieler WHERE Passnummer = 'NN-1'").toString(),
                 QStringLiteral("Weber|Musterstadt"));
    }

    // Rows without a surname stored earlier are listed first, to be completed or deleted.
    void storedNamelessRowsAreListedFirst() {
        exec("INSERT INTO Spieler (Passnummer, Name, Vorname, GebDat) VALUES ('LEER-1', NULL, 'Lena', "
             "'1980-01-01')");
        exec("INSERT INTO Spieler (Passnummer, Name, Vorname) VALUES ('LEER-2', '', 'Tom')");
        kb::ui::ScriptedDialogs dialogs;
        // The rows were written past the page, so it has to be told to read the table again.
        QTest::mouseClick(find<QToolButton>(m_page, "btnAktualisieren"), Qt::LeftButton);
        QCOMPARE(listedSurnames(m_page).mid(0, 3), (QStringList{"", "", "Abel"}));
        QTest::mouseClick(find<QToolButton>(m_page, "btnErster"), Qt::LeftButton);
        QVERIFY(find<QLineEdit>(m_page, "EditName")->text().isEmpty());
        // Completing one makes it an ordinary row.
        typeInto(find<QLineEdit>(m_page, "EditName"), QStringLiteral("Zeller"));
        QTest::keyClick(find<QLineEdit>(m_page, "EditName"), Qt::Key_F4);
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.lastText()));
        // The other nameless row is still first, and the completed one has moved from the top to
        // the very end, since "Zeller" sorts after "Zander".
        QCOMPARE(listedSurnames(m_page).first(), QString());
        QCOMPARE(listedSurnames(m_page).last(), QStringLiteral("Zeller"));
    }

    // Typing alone takes the page from Browse to Edit, and saving then writes the change. The
    // player is Abel, pass number ab123, who is shown when the page opens.
    void editingAnExistingPlayer() {
        // F4 without a change does nothing.
        QTest::keyClick(find<QLineEdit>(m_page, "EditName"), Qt::Key_F4);
        QCOMPARE(m_page->state(), PlayerPage::State::Browse);
        typeInto(find<QLineEdit>(m_page, "EditOrt"), QStringLiteral("Köln"));
        QCOMPARE(m_page->state(), PlayerPage::State::Edit);
        QVERIFY(!find<QToolButton>(m_page, "btnNeu")->isEnabled());
        QTest::mouseClick(find<QToolButton>(m_page, "btnSpeichern"), Qt::LeftButton);
        QCOMPARE(scalar("SELECT Ort FROM Spieler WHERE Passnummer = 'ab123'").toString(),
                 QStringLiteral("Köln"));
        // Columns the page does not show are kept.
        QCOMPARE(scalar("SELECT Status FROM Spieler WHERE Passnummer = 'ab123'").toString(),
                 QStringLiteral("Amateur"));
    }

    // Pass numbers that differ only in case count as the same. The rows cover both directions,
    // stored in lower case and stored in upper case, and both moments of checking: on leaving the
    // field and on saving while still in it.
    void duplicatePassNumberOnANewRecord_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byF4");
        QTest::newRow("other case, field left") << "AB123" << false;
        QTest::newRow("other case, saved at once with F4") << "Ab123" << true;
        QTest::newRow("lower case of a stored upper case") << "mu-300" << false;
    }
    void duplicatePassNumberOnANewRecord() {
        QFETCH(QString, typed);
        QFETCH(bool, byF4);
        kb::ui::ScriptedDialogs dialogs;
        const int before = scalar("SELECT count(*) FROM Spieler").toInt();
        QTest::mouseClick(find<QToolButton>(m_page, "btnNeu"), Qt::LeftButton);
        auto *pass = find<QLineEdit>(m_page, "EditPassnummer");
        typeInto(pass, typed);
        QTest::keyClick(pass, byF4 ? Qt::Key_F4 : Qt::Key_Tab);
        // One message only, also with F4, where the key is pressed without the field having been
        // left first.
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].icon, kb::ui::Icon::Error);
        QCOMPARE(dialogs.shown[0].title, QStringLiteral("Passnummer vorhanden"));
        // The first letter tells the rows apart: "mu-300" belongs to Mustermann Max, while "AB123"
        // and "Ab123" both belong to Abel Anna.
        const QString existing =
            typed.startsWith(u'm') ? QStringLiteral("Mustermann Max") : QStringLiteral("Abel Anna");
        // The message repeats the number as it was typed, not as it is stored, so for AB123 it
        // says AB123 although the row holds ab123.
        QCOMPARE(dialogs.shown[0].text, QStringLiteral("Ein Spieler mit der Passnummer ") + typed +
                                            QStringLiteral(" wurde bereits erfasst !\n\n") + existing +
                                            u'\n');
        // The new record is dropped and the stored player is shown.
        QCOMPARE(m_page->state(), PlayerPage::State::Browse);
        QCOMPARE(scalar("SELECT count(*) FROM Spieler").toInt(), before);
        QCOMPARE(find<QLineEdit>(m_page, "EditName")->text() + u' ' +
                     find<QLineEdit>(m_page, "EditVorname")->text(),
                 existing);
    }

    void invalidDateIsReportedAndEmptied_data() {
        QTest::addColumn<QString>("field");
        QTest::newRow("friendly-match eligibility") << "edSpielBerFreund";
        QTest::newRow("birth date") << "edGebDat";
        QTest::newRow("contract end") << "edVertragBis";
    }
    void invalidDateIsReportedAndEmptied() {
        QFETCH(QString, field);
        kb::ui::ScriptedDialogs dialogs;
        // The field name comes from the data row as a QString, so findChild() is used directly,
        // and its result is checked because a misspelt name gives a null pointer.
        auto *date = m_page->findChild<DateEdit *>(field);
        QVERIFY(date);
        // 31 February does not exist in any year. The message must quote the entry with its dots,
        // as 31.02.2017, although only digits were typed.
        typeDate(date, "31022017");
        QTest::keyClick(date->lineEdit(), Qt::Key_Tab);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].icon, kb::ui::Icon::Error);
        QVERIFY(dialogs.shown[0].text.contains(QStringLiteral("31.02.2017")));
        // The wrong date is removed and the cursor kept in the field, so the user can type the
        // right one at once. For the birth date the age has to go as well, or it would belong to a
        // date no longer shown.
        QVERIFY(date->isEmpty());
        QVERIFY(date->lineEdit()->hasFocus());
        if (field == u"edGebDat")
            QVERIFY(find<QLabel>(m_page, "lblAlter")->text().isEmpty());
        // Leaving the empty field says nothing more.
        QTest::keyClick(date->lineEdit(), Qt::Key_Tab);
        QCOMPARE(dialogs.shown.size(), 1);
    }

    // F4 is pressed inside the date field, so the entry has to be checked by the saving itself.
    // 2016 is a leap year, but its February still ends on the 29th. The save is stopped: the page
    // stays in Edit and the column stays NULL.
    void invalidDateIsNotStoredByF4() {
        kb::ui::ScriptedDialogs dialogs;
        auto *date = find<DateEdit>(m_page, "edSpielBerPflicht");
        typeDate(date, "30022016");
        QTest::keyClick(date->lineEdit(), Qt::Key_F4);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(m_page->state(), PlayerPage::State::Edit);
        QVERIFY(scalar("SELECT SpielBerPflicht FROM Spieler WHERE Passnummer = 'ab123'").isNull());
    }

    // Each row names a date field and the widget that must have the focus after a day has been
    // picked. The next widget may be another date field, a text field or a check box.
    void pickingADayMovesTheFocusOn_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("next");
        QTest::newRow("birth date") << "edGebDat"
                                    << "edSpielBerPflicht";
        QTest::newRow("friendly matches") << "edSpielBerFreund"
                                          << "EditStrasse";
        QTest::newRow("seniors") << "edSpielBerSen"
                                 << "chkGeschlecht";
        QTest::newRow("contract end") << "edVertragBis"
                                      << "edVStatus";
    }
    void pickingADayMovesTheFocusOn() {
        QFETCH(QString, field);
        QFETCH(QString, next);
        auto *date = m_page->findChild<DateEdit *>(field);
        QTest::mouseClick(date->findChild<QToolButton *>("btnKalender"), Qt::LeftButton);
        auto *popup = date->findChild<kb::ui::CalendarPopup *>();
        QVERIFY(popup && popup->isVisible());
        // The month is set first, because only then is the day on display and has a rectangle to
        // click. An invalid rectangle would mean that the day is not shown.
        popup->setShownMonth(2009, 3);
        const QRect day = popup->dayRect(QDate(2009, 3, 14));
        QVERIFY(day.isValid());
        QTest::mouseClick(popup, Qt::LeftButton, {}, day.center());
        QCOMPARE(date->text(), QStringLiteral("14.03.2009"));
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        // A composite widget such as a DateEdit gives the focus to the line edit inside it. Either
        // the focused widget or its parent may therefore carry the expected name.
        QVERIFY2(focus->objectName() == next || focus->parentWidget()->objectName() == next,
                 qPrintable(focus->objectName()));
        // Picking a day counts as a change to the player, just like typing one.
        QCOMPARE(m_page->state(), PlayerPage::State::Edit);
        // From 14 March 2009 to the fixed 10 May 2017 is 8 full years.
        if (field == u"edGebDat")
            QCOMPARE(find<QLabel>(m_page, "lblAlter")->text(), QStringLiteral("8 Jahre"));
    }

    // classIndex is the position in the class box: 0 is all players, 1 the seniors, 5 the
    // D-Junioren. The summary keeps its closing comma and blank when no gender is chosen, so
    // "alle" gives "..., " at the end, and the expected texts must keep them too.
    void selection_data() {
        QTest::addColumn<int>("classIndex");
        QTest::addColumn<QString>("aktiv");
        QTest::addColumn<QString>("geschlecht");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("D-Junioren") << 5 << "alle"
                                    << "alle"
                                    << "Altersklasse: D-Junioren, Jahrgang 2005 bis 2006, "
                                    << QStringList{"Abel", "Müller", "Mustermann"};
        QTest::newRow("D-Junioren, active, male")
            << 5 << "aktive Spieler"
            << "männlich"
            << "Altersklasse: D-Junioren, Jahrgang 2005 bis 2006, aktiv, männlich" << QStringList{"Müller"};
        QTest::newRow("not active") << 0 << "nicht aktive Spieler"
                                    << "alle"
                                    << "Altersklasse: alle Spieler, nicht aktiv, "
                                    << QStringList{"Mustermann"};
        QTest::newRow("seniors, female") << 1 << "alle"
                                         << "weiblich"
                                         << "Altersklasse: Senioren, weiblich" << QStringList{"ohm"};
        QTest::newRow("everybody") << 0 << "alle"
                                   << "alle"
                                   << "Altersklasse: alle Spieler, "
                                   << QStringList{"Abel", "Meier",   "Müller", "Mustermann",
                                                  "ohm",  "Özdemir", "Zander"};
    }
    void selection() {
        QFETCH(int, classIndex);
        QFETCH(QString, aktiv);
        QFETCH(QString, geschlecht);
        QFETCH(QString, summary);
        QFETCH(QStringList, listed);
        // The lambda captures the data of this row by reference. That holds because the dialog
        // opens and closes within the click below, while those variables still exist.
        onNextDialog([&](QDialog *d) {
            QCOMPARE(d->objectName(), QStringLiteral("TDia1"));
            QCOMPARE(d->windowTitle(), QStringLiteral("KADERBLATT 8"));
            choose(d, classIndex, aktiv, geschlecht, "btnAuswahlSpeichern");
        });
        QTest::mouseClick(find<QToolButton>(m_page, "btnSpielerAuswahl"), Qt::LeftButton);
        QCOMPARE(find<QLabel>(m_page, "lblSpielerAuswahl")->text(), summary);
        QCOMPARE(listedSurnames(m_page), listed);
        // btnAuswahlSpeichern stores the class as its position in the box, so the order of the
        // entries is part of the stored data.
        QCOMPARE(scalar("SELECT AuswahlAltersklasse FROM Lizenz").toInt(), classIndex);
        // The class sets whole birth years: 2005 to 2006 becomes 1 January 2005 to 31 December
        // 2006. The labels are looked up in the page, although the choice was made in the dialog.
        if (classIndex == 5) {
            QCOMPARE(find<QLabel>(m_page, "Label162")->text(), QStringLiteral("01.01.2005"));
            QCOMPARE(find<QLabel>(m_page, "Label163")->text(), QStringLiteral("31.12.2006"));
            QCOMPARE(scalar("SELECT AuswahlJahrVon || '-' || AuswahlJahrBis FROM Lizenz").toString(),
                     QStringLiteral("2005-2006"));
        }
        // The stored selection holds when the page is shown again.
        QTest::mouseClick(find<QToolButton>(m_w.get(), "btnAdressen"), Qt::LeftButton);
        QTest::mouseClick(find<QToolButton>(m_w.get(), "btnSpieler"), Qt::LeftButton);
        QCOMPARE(listedSurnames(m_page), listed);
    }

    // Three dialogs in a row on one page. The first two end with "schließen" and show what is
    // dropped and what is applied, the third with "speichern". Each call passes -1 or empty texts
    // for what it leaves alone.
    void closeAppliesTheClassButNotActivityOrGender() {
        const QStringList everybody = listedSurnames(m_page);
        // A changed activity with "schließen" leaves the list as it was and stores nothing.
        onNextDialog([](QDialog *d) { choose(d, -1, "aktive Spieler", "männlich", "btnAuswahlSchliessen"); });
        QTest::mouseClick(find<QToolButton>(m_page, "btnSpielerAuswahl"), Qt::LeftButton);
        QCOMPARE(listedSurnames(m_page), everybody);
        // 2 is the stored value for "alle"; the third dialog finds that option checked.
        QCOMPARE(scalar("SELECT AuswahlAktiv FROM Lizenz").toInt(), 2);
        // A changed class with "schließen" applies, but is not stored.
        onNextDialog([](QDialog *d) { choose(d, 5, QString(), QString(), "btnAuswahlSchliessen"); });
        QTest::mouseClick(find<QToolButton>(m_page, "btnSpielerAuswahl"), Qt::LeftButton);
        QCOMPARE(listedSurnames(m_page), (QStringList{"Abel", "Müller", "Mustermann"}));
        // The list shows three players by now, but the stored class is still 0. What is applied
        // and what is stored differ until someone saves.
        QCOMPARE(scalar("SELECT AuswahlAltersklasse FROM Lizenz").toInt(), 0);
        // The dialog opens with the stored choice again; "speichern" applies and stores activity and gender.
        onNextDialog([](QDialog *d) {
            QVERIFY(choice(find<QWidget>(d, "chkSpielerAktiv"), "alle")->isChecked());
            QCOMPARE(find<QComboBox>(d, "cmbAltersklasse3")->currentIndex(), 0);
            choose(d, -1, "aktive Spieler", "männlich", "btnAuswahlSpeichern");
        });
        QTest::mouseClick(find<QToolButton>(m_page, "btnSpielerAuswahl"), Qt::LeftButton);
        // Class 0 is all players again, so the limit to D-Junioren from the second dialog is gone
        // and only activity and gender narrow the list.
        QCOMPARE(listedSurnames(m_page), (QStringList{"Meier", "Müller", "Özdemir", "Zander"}));
        QCOMPARE(scalar("SELECT CAST(AuswahlAktiv AS TEXT) || CAST(AuswahlGeschlecht AS TEXT) FROM Lizenz")
                     .toString(),
                 QStringLiteral("01"));
    }

    // Choosing a year by hand in this dialog gives up the class: the box goes back to 0, which is
    // stored, and all seven players are listed although the years say 2008. The printout dialog
    // behaves differently and keeps its class.
    void pickingAYearMeansAllPlayers() {
        onNextDialog([](QDialog *d) {
            auto *klasse = find<QComboBox>(d, "cmbAltersklasse3");
            klasse->setCurrentIndex(5);
            Q_EMIT klasse->activated(5);
            auto *von = find<QComboBox>(d, "cmbJVon1");
            auto *bis = find<QComboBox>(d, "cmbJBis1");
            QCOMPARE(von->currentText() + u'-' + bis->currentText(), QStringLiteral("2005-2006"));
            // The years run downwards from 2013 at position 1, so 2008 is at position 6. The
            // position is looked up by text and used for both the box and the signal.
            const int y2008 = von->findText(QStringLiteral("2008"));
            von->setCurrentIndex(y2008);
            Q_EMIT von->activated(y2008);
            // The class was 5 a moment ago; picking the year alone has reset it.
            QCOMPARE(klasse->currentIndex(), 0);
            // The second year never lies before the first.
            QCOMPARE(bis->currentText(), QStringLiteral("2008"));
            QTest::mouseClick(find<QPushButton>(d, "btnAuswahlSpeichern"), Qt::LeftButton);
        });
        QTest::mouseClick(find<QToolButton>(m_page, "btnSpielerAuswahl"), Qt::LeftButton);
        QCOMPARE(scalar("SELECT AuswahlAltersklasse FROM Lizenz").toInt(), 0);
        QCOMPARE(m_page->model()->rowCount(), 7);
    }

    // The search goes to the first surname that is not before the typed text, in the order of the
    // list. "mu" finds Müller because ü counts as u, "MÜS" passes him and finds Mustermann, and
    // "OZ" passes ohm. "zz" has nothing after it and ends on the last player.
    void nearestSearchWithUmlauts_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("found");
        QTest::newRow("m") << "m"
                           << "Meier";
        QTest::newRow("mu finds the umlaut first") << "mu"
                                                   << "Müller";
        QTest::newRow("umlaut typed") << QStringLiteral("MÜS") << "Mustermann";
        QTest::newRow("upper case O") << "OZ" << QStringLiteral("Özdemir");
        QTest::newRow("lower-case surname") << "Oh"
                                            << "ohm";
        QTest::newRow("after every surname") << "zz"
                                             << "Zander";
    }
    void nearestSearchWithUmlauts() {
        QFETCH(QString, typed);
        QFETCH(QString, found);
        auto *search = find<QLineEdit>(m_page, "edSpielerSuchen");
        // Some old text is put in first, which must not take part in the search. With "alt" left
        // in front, "altzz" would sort between Abel and Meier and could not lead to Zander.
        search->setText(QStringLiteral("alt"));
        typeInto(search, typed);
        QCOMPARE(currentSurname(m_page), found);
        // The highlighted row and the record on display must both have moved to the player found.
        QCOMPARE(m_page->model()->index(m_page->list()->currentIndex().row(), 1).data().toString(), found);
        // Entering the field again empties it.
        find<QLineEdit>(m_page, "EditName")->setFocus();
        search->setFocus();
        QVERIFY(search->text().isEmpty());
    }

    // Both answers let the user go on to the other page; they differ only in what is stored and
    // shown on his return. Cancel is covered by cancellingTheQuestionKeepsTheEdit().
    void leavingThePageAsksAboutAPendingChange_data() {
        QTest::addColumn<bool>("save");
        QTest::newRow("yes saves") << true;
        QTest::newRow("no drops") << false;
    }
    void leavingThePageAsksAboutAPendingChange() {
        QFETCH(bool, save);
        kb::ui::ScriptedDialogs dialogs;
        typeInto(find<QLineEdit>(m_page, "EditVorname"), QStringLiteral("Annabell"));
        dialogs.setNextAnswer(save);
        QTest::mouseClick(find<QToolButton>(m_w.get(), "btnAdressen"), Qt::LeftButton);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].icon, kb::ui::Icon::Question);
        QCOMPARE(m_w->pages()->currentIndex(), int(kb::ui::TStart::PAdressen));
        QCOMPARE(scalar("SELECT Vorname FROM Spieler WHERE Passnummer = 'ab123'").toString(),
                 save ? QStringLiteral("Annabell") : QStringLiteral("Anna"));
        // Coming back shows the stored first name. After "no", the typed "Annabell" must be gone
        // from the field as well as from the database.
        QTest::mouseClick(find<QToolButton>(m_w.get(), "btnSpieler"), Qt::LeftButton);
        QCOMPARE(find<QLineEdit>(m_page, "EditVorname")->text(),
                 save ? QStringLiteral("Annabell") : QStringLiteral("Anna"));
        // A new record with nothing typed goes without a question.
        QTest::mouseClick(find<QToolButton>(m_page, "btnNeu"), Qt::LeftButton);
        QTest::mouseClick(find<QToolButton>(m_w.get(), "btnVerein"), Qt::LeftButton);
        // The count is still the one from the first question, so the empty record was dropped
        // without asking.
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(m_w->pages()->currentIndex(), int(kb::ui::TStart::PVerein));
    }

    // Closing the window asks the same kind of question as leaving the page, and "yes" must have
    // written the change before the window is gone.
    void closingAsksAboutAPendingChange() {
        kb::ui::ScriptedDialogs dialogs;
        typeInto(find<QLineEdit>(m_page, "EditName"), QStringLiteral("Abel-Berg"));
        dialogs.setNextAnswer(true);
        m_w->close();
        QCOMPARE(dialogs.shown.size(), 1);
        // The folder is opened again after the window has closed, so the query reads what was
        // really stored.
        QVERIFY(m_pf->open());
        QCOMPARE(scalar("SELECT Name FROM Spieler WHERE Passnummer = 'ab123'").toString(),
                 QStringLiteral("Abel-Berg"));
    }

    // Three ways out that must all stop on Cancel. For the selection, the count of one dialog
    // shows that only the question came up.
    void cancellingTheQuestionKeepsTheEdit_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("another page") << "btnAdressen";
        QTest::newRow("selection dialog") << "btnSpielerAuswahl";
        QTest::newRow("closing the program") << "close";
    }
    void cancellingTheQuestionKeepsTheEdit() {
        QFETCH(QString, way);
        kb::ui::ScriptedDialogs dialogs;
        typeInto(find<QLineEdit>(m_page, "EditVorname"), QStringLiteral("Annabell"));
        dialogs.setNextAnswer(kb::ui::Answer::Cancel);
        if (way == u"close")
            QVERIFY(!m_w->close());
        else
            QTest::mouseClick(find<QToolButton>(m_w.get(), qPrintable(way)), Qt::LeftButton);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].icon, kb::ui::Icon::Question);
        QVERIFY(m_w->isVisible());
        QCOMPARE(m_w->pages()->currentWidget(), m_page);
        // After Cancel nothing may have moved: same page, same text, still editing, save button
        // enabled, and the old name in the database.
        QCOMPARE(find<QLineEdit>(m_page, "EditVorname")->text(), QStringLiteral("Annabell"));
        QVERIFY(m_page->isEditing());
        QVERIFY(find<QToolButton>(m_page, "btnSpeichern")->isEnabled());
        QCOMPARE(scalar("SELECT Vorname FROM Spieler WHERE Passnummer = 'ab123'").toString(),
                 QStringLiteral("Anna"));
        // The change is still there to be saved.
        QTest::mouseClick(find<QToolButton>(m_page, "btnSpeichern"), Qt::LeftButton);
        QCOMPARE(scalar("SELECT Vorname FROM Spieler WHERE Passnummer = 'ab123'").toString(),
                 QStringLiteral("Annabell"));
    }

    // The selection is D-Junioren, born 2005 to 2006. With 1 January 2006 Abel stays within it and
    // nothing is said; with 1 January 1990 she leaves the list, and the message must explain where
    // she went.
    void savedPlayerOutsideTheSelectionIsReported_data() {
        QTest::addColumn<QString>("birthDate");
        QTest::addColumn<bool>("reported");
        QTest::newRow("still a D-junior") << "01012006" << false;
        QTest::newRow("now a senior") << "01011990" << true;
    }
    void savedPlayerOutsideTheSelectionIsReported() {
        QFETCH(QString, birthDate);
        QFETCH(bool, reported);
        onNextDialog([](QDialog *d) { choose(d, 5, "alle", "alle", "btnAuswahlSpeichern"); });
        QTest::mouseClick(find<QToolButton>(m_page, "btnSpielerAuswahl"), Qt::LeftButton);
        QCOMPARE(listedSurnames(m_page), (QStringList{"Abel", "Müller", "Mustermann"}));
        QCOMPARE(currentSurname(m_page), QStringLiteral("Abel"));

        // Created only after the selection dialog, which is worked through onNextDialog().
        kb::ui::ScriptedDialogs dialogs;
        typeDate(find<DateEdit>(m_page, "edGebDat"), birthDate);
        QTest::mouseClick(find<QToolButton>(m_page, "btnSpeichern"), Qt::LeftButton);
        // The change is stored in both cases; the selection decides only about the list and the
        // message.
        QCOMPARE(scalar("SELECT GebDat FROM Spieler WHERE Passnummer = 'ab123'").toString(),
                 reported ? QStringLiteral("1990-01-01") : QStringLiteral("2006-01-01"));
        // Only messages with the information icon are counted, so a dialog of another kind does
        // not change the result.
        QList<kb::ui::ScriptedDialogs::Shown> infos;
        for (const auto &shown : dialogs.shown)
            if (shown.icon == kb::ui::Icon::Information)
                infos << shown;
        QCOMPARE(infos.size(), reported ? 1 : 0);
        // Reported and missing from the list go together: a player who is no longer listed must be
        // mentioned, one who still is must not.
        QCOMPARE(listedSurnames(m_page).contains(QStringLiteral("Abel")), !reported);
        if (reported) {
            QCOMPARE(infos[0].title, QStringLiteral("Spieler"));
            QVERIFY2(infos[0].text.startsWith(QStringLiteral("Der Spieler Anna Abel wurde gespeichert, passt "
                                                             "aber nicht zur aktuellen Auswahl")),
                     qPrintable(infos[0].text));
            QVERIFY(infos[0].text.contains(QStringLiteral("D-Junioren, Jahrgang 2005 bis 2006")));
        }
    }

    // Moving within the page saves without a question, unlike leaving it. The test sets up no
    // ScriptedDialogs, as no message is expected.
    void movingToAnotherPlayerStoresTheChange() {
        typeInto(find<QLineEdit>(m_page, "EditOrt"), QStringLiteral("Bonn"));
        QTest::mouseClick(find<QToolButton>(m_page, "btnNaechster"), Qt::LeftButton);
        QCOMPARE(currentSurname(m_page), QStringLiteral("Meier"));
        QCOMPARE(scalar("SELECT Ort FROM Spieler WHERE Passnummer = 'ab123'").toString(),
                 QStringLiteral("Bonn"));
        QTest::mouseClick(find<QToolButton>(m_page, "btnLetzter"), Qt::LeftButton);
        QCOMPARE(currentSurname(m_page), QStringLiteral("Zander"));
        // The label must be emptied for a player without an age to show, or it would keep that of
        // the player before.
        QVERIFY(find<QLabel>(m_page, "lblAlter")->text().isEmpty());
        QTest::mouseClick(find<QToolButton>(m_page, "btnErster"), Qt::LeftButton);
        QCOMPARE(currentSurname(m_page), QStringLiteral("Abel"));
    }

    // Another program saves players while the page is open: the list and the player shown follow
    // without leaving the page. While the user types into a player, or has started a new one, his
    // input stays and the list follows once the edit ends.
    void otherProgramsPlayersAreShown() {
        QCOMPARE(currentSurname(m_page), QStringLiteral("Abel"));
        otherProgramSaves(*m_pf, m_w.get(), QStringLiteral("Spieler"),
                          QStringLiteral("UPDATE Spieler SET Name = 'Abelmann' WHERE Passnummer = 'ab123'"));
        // The page notices the other program's change some time later, so the check is repeated
        // until it holds or time runs out.
        QTRY_COMPARE(currentSurname(m_page), QStringLiteral("Abelmann"));
        QCOMPARE(listedSurnames(m_page).first(), QStringLiteral("Abelmann"));

        auto *ort = find<QLineEdit>(m_page, "EditOrt");
        typeInto(ort, QStringLiteral("Köln"));
        otherProgramSaves(
            *m_pf, m_w.get(), QStringLiteral("Spieler"),
            QStringLiteral("UPDATE Spieler SET Name = 'Meiermann' WHERE Passnummer = 'ME-400'"));
        QCOMPARE(ort->text(), QStringLiteral("Köln"));
        QCOMPARE(m_page->state(), PlayerPage::State::Edit);
        // contains() compares whole entries, so "Meier" is found only while the old name is
        // listed; "Meiermann" would not match. The same goes for "Zander" further down.
        QVERIFY(listedSurnames(m_page).contains(QStringLiteral("Meier")));
        QTest::mouseClick(find<QToolButton>(m_page, "btnSpeichern"), Qt::LeftButton);
        QCOMPARE(scalar("SELECT Ort FROM Spieler WHERE Passnummer = 'ab123'").toString(),
                 QStringLiteral("Köln"));
        // Checked at once and without waiting, so the list must have been read again by the time
        // the save is done.
        QVERIFY(listedSurnames(m_page).contains(QStringLiteral("Meiermann")));

        // A new record, still empty, is no place to refresh either; leaving it is.
        QTest::keyClick(find<QTableView>(m_page, "DBGrid1"), Qt::Key_F3);
        QCOMPARE(m_page->state(), PlayerPage::State::Insert);
        otherProgramSaves(*m_pf, m_w.get(), QStringLiteral("Spieler"),
                          QStringLiteral("UPDATE Spieler SET Name = 'Zandermann' WHERE Name = 'Zander'"));
        QCOMPARE(m_page->state(), PlayerPage::State::Insert);
        QVERIFY(listedSurnames(m_page).contains(QStringLiteral("Zander")));
        auto *grid = find<QTableView>(m_page, "DBGrid1");
        // A click on row 0 ends the empty new record and drops it, which lets the waiting refresh
        // go ahead.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(m_page->model()->index(0, 1)).center());
        QCOMPARE(m_page->state(), PlayerPage::State::Browse);
        QTRY_VERIFY(listedSurnames(m_page).contains(QStringLiteral("Zandermann")));
        // The refresh must keep the player just clicked, and not move to the one who was changed.
        QCOMPARE(currentSurname(m_page), QStringLiteral("Abelmann"));
    }

    // The printout dialog describes its choice in a line of text that is built anew after each
    // change. It starts from the stored selection: class 3, no years of its own, active, male.
    void printoutPanelDescription() {
        const kb::Status stored = kb::ClubRepository::storeSelectionPresets({3, QString(), QString(), 0, 1});
        QVERIFY2(stored.ok(), qPrintable(stored.error()));
        // The presets are put into the open session as well as into the database, because the
        // session was started before they were stored and holds its own copy.
        m_pf->session.club().presets = {3, QString(), QString(), 0, 1};
        onNextDialog([](QDialog *d) {
            QCOMPARE(d->objectName(), QStringLiteral("TDia2"));
            auto *beschreibung = find<QLineEdit>(d, "edBeschreibung");
            QCOMPARE(beschreibung->text(),
                     QStringLiteral("B-Junioren, Jahrgang 2001 bis 2002, aktiv, männlich"));
            QCOMPARE(find<QLabel>(d, "Label136")->text(), QStringLiteral("01.01.2001"));
            QCOMPARE(find<QLabel>(d, "Label137")->text(), QStringLiteral("31.12.2002"));
            QVERIFY(find<QRadioButton>(d, "chkPrivatEin")->isChecked());
            choice(find<QWidget>(d, "chkSpDruckGeschlecht"), "alle")->click();
            // With "alle" the gender simply drops out, with no comma left behind, unlike the
            // summary line of the player page.
            QCOMPARE(beschreibung->text(), QStringLiteral("B-Junioren, Jahrgang 2001 bis 2002, aktiv"));
            // A year picked here keeps the class.
            auto *bis = find<QComboBox>(d, "cmbJBis");
            const int y2003 = bis->findText(QStringLiteral("2003"));
            bis->setCurrentIndex(y2003);
            Q_EMIT bis->activated(y2003);
            // The class stays at 3 while the last year moves from 2002 to 2003, so the description
            // may name a range wider than the class itself.
            QCOMPARE(find<QComboBox>(d, "cmbAlter")->currentIndex(), 3);
            QCOMPARE(beschreibung->text(), QStringLiteral("B-Junioren, Jahrgang 2001 bis 2003, aktiv"));
            QCOMPARE(find<QLabel>(d, "Label137")->text(), QStringLiteral("31.12.2003"));
            QTest::mouseClick(find<QPushButton>(d, "btnDruckSchliessen"), Qt::LeftButton);
        });
        QTest::mouseClick(find<QToolButton>(m_page, "btnDrucken"), Qt::LeftButton);
        // Once the dialog is closed, its field is found in the page again but must not be seen
        // there.
        QVERIFY(!find<QLineEdit>(m_page, "edBeschreibung")->isVisible());
    }

    // The boxes of both dialogs are filled before either has been opened. 2013 down to 1947 is 67
    // years, and with the blank first entry that makes 68, so the last position is 67.
    void yearAndClassSelectorsPreparedAtStart() {
        for (const char *name : {"cmbJVon1", "cmbJBis1", "cmbJVon", "cmbJBis"}) {
            auto *combo = find<QComboBox>(m_page, name);
            QCOMPARE(combo->count(), 68);
            QCOMPARE(combo->itemText(0), QString());
            QCOMPARE(combo->itemText(1), QStringLiteral("2013"));
            QCOMPARE(combo->itemText(67), QStringLiteral("1947"));
        }
        QCOMPARE(find<QComboBox>(m_page, "cmbAltersklasse3")->itemText(0), QStringLiteral("alle Spieler"));
    }
};

// Supplies main() with a QApplication and runs the test slots. The .moc file has to be included
// after the class because Q_OBJECT is used in a source file, not in a header.
QTEST_MAIN(TestPlayerPage)
#include "tst_playerpage.moc"
