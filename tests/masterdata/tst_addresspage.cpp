/*
 * Drives the address page of the main window with keys and clicks and checks what it shows as well
 * as what ends up in the table Adressen. Each test gets its own program folder and window, with
 * four addresses inserted before the page is opened through its button. Results are read from the
 * input fields, the list model and the database, so a save counts only when they agree. Changes by
 * other programs come in through otherProgramSaves, which takes a different path for a server than
 * for a file.
 */
#include "core/clock.h"
#include "masterdata/pagetestutil.h"
#include "masterdata/ui/addresspage.h"
#include "widgettestutil.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>

using namespace kbtest;
using kb::ui::AddressPage;

class TestAddressPage : public QObject {
    Q_OBJECT

    ProgramFolder *m_pf = nullptr;
    // Built on the session inside m_pf, so it has to be gone before the folder is deleted;
    // cleanup() keeps that order.
    std::unique_ptr<kb::ui::TStart> m_w;
    // Borrowed from the window and valid only as long as m_w lives.
    AddressPage *m_page = nullptr;

    // The surname in the input field tells which record the page is on.
    QString current() const { return find<QLineEdit>(m_page, "EditAdrName")->text(); }

private Q_SLOTS:
    void init() {
        m_pf = new ProgramFolder;
        m_w = startShown(*m_pf);
        QVERIFY(m_w);
        // The surnames go in unsorted while club and first name are the same for all, so the order
        // seen later can come only from the surname. The rows must exist before the click that
        // opens the page.
        for (const char *name : {"Schmidt", "Becker", "Schäfer", "Wagner"})
            exec("INSERT INTO Adressen (AdrVerein, AdrName, AdrVorname, AdrAnrede) VALUES ('TSV', ?, 'Eva', "
                 "'Frau')",
                 {QString::fromUtf8(name)});
        QTest::mouseClick(find<QToolButton>(m_w.get(), "btnAdressen"), Qt::LeftButton);
        m_page = m_w->addressPage();
        QCOMPARE(m_w->pages()->currentWidget(), m_page);
    }
    void cleanup() {
        m_w.reset();
        delete m_pf;
    }

    void listAndFocusOnShow() {
        // Checks the model's consistency while it is read and reports violations as test failures.
        QAbstractItemModelTester tester(m_page->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QStringList names;
        for (int r = 0; r < m_page->model()->rowCount(); ++r)
            names << m_page->model()->index(r, 2).data().toString();
        // The umlaut sorts like its base letter: by plain character codes "Schmidt" would come
        // before "Schäfer".
        QCOMPARE(names, (QStringList{"Becker", "Schäfer", "Schmidt", "Wagner"}));
        QCOMPARE(m_page->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Anrede"));
        QCOMPARE(m_page->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Funktion"));
        QVERIFY(find<QLineEdit>(m_page, "EditAdrVerein")->hasFocus());
        QCOMPARE(find<QComboBox>(m_page, "DBComboBox1")->currentText(), QStringLiteral("Frau"));
    }

    void createSaveAndDelete() {
        // Answers the page's questions in place of a user; an answer has to be set before the
        // click that raises the question.
        kb::ui::ScriptedDialogs dialogs;
        // F3 is pressed in a field other than the club field, so the focus check below proves that
        // the focus really moved.
        QTest::keyClick(find<QLineEdit>(m_page, "EditAdrOrt"), Qt::Key_F3);
        QCOMPARE(m_page->state(), AddressPage::State::Insert);
        // A new address gets no values of its own; the focus is in the club field.
        QVERIFY(find<QLineEdit>(m_page, "EditAdrVerein")->hasFocus());
        for (auto *edit : m_page->findChildren<QLineEdit *>())
            if (edit->objectName().startsWith(QStringLiteral("EditAdr")))
                QVERIFY2(edit->text().isEmpty(), qPrintable(edit->objectName()));
        // The box showed "Frau" for the address before, so an empty text means that nothing was
        // carried over.
        QCOMPARE(find<QComboBox>(m_page, "DBComboBox1")->currentText(), QString());
        typeInto(find<QLineEdit>(m_page, "EditAdrVerein"), QStringLiteral("SV Süd"));
        typeInto(find<QLineEdit>(m_page, "EditAdrName"), QStringLiteral("Özkan"));
        auto *anrede = find<QComboBox>(m_page, "DBComboBox1");
        anrede->setCurrentIndex(anrede->findText(QStringLiteral("Herr")));
        typeInto(find<QLineEdit>(m_page, "EditAdrEMail"), QStringLiteral("oe@example.org"));
        // F4 is pressed while the last edited field still has the focus, so its text must be saved
        // without leaving the field first.
        QTest::keyClick(find<QLineEdit>(m_page, "EditAdrEMail"), Qt::Key_F4);
        QCOMPARE(m_page->state(), AddressPage::State::Browse);
        QCOMPARE(
            scalar("SELECT AdrVerein || '|' || AdrAnrede || '|' || AdrEMail FROM Adressen WHERE AdrName = ?",
                   {QStringLiteral("Özkan")})
                .toString(),
            QStringLiteral("SV Süd|Herr|oe@example.org"));
        // After the save the page stays on the new address, and the current row of the list points
        // to it too.
        QCOMPARE(current(), QStringLiteral("Özkan"));
        QCOMPARE(m_page->model()->index(m_page->list()->currentIndex().row(), 1).data().toString(),
                 QStringLiteral("SV Süd"));

        // Answering no keeps all five rows, the four from init() and the new one; answering yes
        // removes the current one, leaving four.
        dialogs.setNextAnswer(false);
        QTest::mouseClick(find<QToolButton>(m_page, "btnAdrLoeschen"), Qt::LeftButton);
        QCOMPARE(dialogs.lastText(), QStringLiteral("Datensatz löschen?"));
        QCOMPARE(scalar("SELECT count(*) FROM Adressen").toInt(), 5);
        dialogs.setNextAnswer(true);
        QTest::mouseClick(find<QToolButton>(m_page, "btnAdrLoeschen"), Qt::LeftButton);
        QCOMPARE(scalar("SELECT count(*) FROM Adressen").toInt(), 4);
        QCOMPARE(m_page->model()->rowCount(), 4);
    }

    void anEmptyAddressMayBeSaved() {
        QTest::mouseClick(find<QToolButton>(m_page, "btnAdrNeu"), Qt::LeftButton);
        // While a new address is pending, neither a second one can be started nor one deleted.
        QVERIFY(!find<QToolButton>(m_page, "btnAdrNeu")->isEnabled());
        QVERIFY(!find<QToolButton>(m_page, "btnAdrLoeschen")->isEnabled());
        QTest::mouseClick(find<QToolButton>(m_page, "btnAdrSpeichern"), Qt::LeftButton);
        QCOMPARE(scalar("SELECT count(*) FROM Adressen").toInt(), 5);
    }

    // The search goes to the first surname that does not sort before the typed text: "sch" stops
    // at Schäfer, "schm" passes it and reaches Schmidt. Beyond the end, as with "Zimmer", it stays
    // on the last one.
    void nearestSearch_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("found");
        QTest::newRow("prefix") << "sch" << QStringLiteral("Schäfer");
        QTest::newRow("past the umlaut") << "schm"
                                         << "Schmidt";
        QTest::newRow("case ignored") << "WA"
                                      << "Wagner";
        QTest::newRow("after all surnames") << "Zimmer"
                                            << "Wagner";
    }
    void nearestSearch() {
        QFETCH(QString, typed);
        QFETCH(QString, found);
        typeInto(find<QLineEdit>(m_page, "edAdresseSuchen"), typed);
        QCOMPARE(current(), found);
    }

    // Another program saves addresses while the page is open: the list and the address shown
    // follow; an address being edited keeps the input, and the list follows its save.
    void otherProgramsAddressesAreShown() {
        QCOMPARE(current(), QStringLiteral("Becker"));
        otherProgramSaves(*m_pf, m_w.get(), QStringLiteral("Adresse"),
                          QStringLiteral("UPDATE Adressen SET AdrName = 'Bäcker' WHERE AdrName = 'Becker'"));
        // The page may take up the change only after the helper has returned, hence the repeated
        // check.
        QTRY_COMPARE(current(), QStringLiteral("Bäcker"));
        auto *ort = find<QLineEdit>(m_page, "EditAdrOrt");
        // Typing starts an edit, so the next outside change meets unsaved input.
        typeInto(ort, QStringLiteral("Hamm"));
        otherProgramSaves(*m_pf, m_w.get(), QStringLiteral("Adresse"),
                          QStringLiteral("INSERT INTO Adressen (AdrVerein, AdrName) VALUES ('FC', 'Adler')"));
        QCOMPARE(ort->text(), QStringLiteral("Hamm"));
        // The table already holds five rows; the list stays at four until the edit is saved.
        QCOMPARE(m_page->model()->rowCount(), 4);
        QTest::keyClick(ort, Qt::Key_F4);
        QCOMPARE(m_page->state(), AddressPage::State::Browse);
        QCOMPARE(m_page->model()->rowCount(), 5);
        // Adler now sorts first, so this also shows that the input went to the edited address and
        // not to whichever row came to the top.
        QCOMPARE(scalar("SELECT AdrOrt FROM Adressen WHERE AdrName = 'Bäcker'").toString(),
                 QStringLiteral("Hamm"));
    }

    // Players saved elsewhere do not concern the address page.
    void noticesOfPlayersLeaveTheAddressesAlone() {
        if (!onServer())
            QSKIP("a file does not say what changed");
        // The statement does change an address, but the notice names players. A page that reloaded
        // on any notice would show "Bäcker"; the helper has already waited for the notice, so a
        // single comparison is enough.
        otherProgramSaves(*m_pf, m_w.get(), QStringLiteral("Spieler"),
                          QStringLiteral("UPDATE Adressen SET AdrName = 'Bäcker' WHERE AdrName = 'Becker'"));
        QCOMPARE(current(), QStringLiteral("Becker"));
    }

    void leavingAsksAboutAPendingChange() {
        kb::ui::ScriptedDialogs dialogs;
        typeInto(find<QLineEdit>(m_page, "EditAdrFunktion"), QStringLiteral("Jugendleiterin"));
        // Yes means save here: the click on another page's button raises exactly one question, and
        // the typed value is then in the database.
        dialogs.setNextAnswer(true);
        QTest::mouseClick(find<QToolButton>(m_w.get(), "btnSpieler"), Qt::LeftButton);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(scalar("SELECT AdrFunktion FROM Adressen WHERE AdrName = 'Becker'").toString(),
                 QStringLiteral("Jugendleiterin"));
    }
};

QTEST_MAIN(TestAddressPage)
#include "tst_addresspage.moc"
