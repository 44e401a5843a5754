// Reading a list back and reconciling it, driven through the main window's real widgets.
#include "abgleichtest.h"
#include "app/mainwindow.h"
#include "core/clock.h"
#include "lists/abgleich.h"
#include "lists/ui/listelesen.h"
#include "masterdata/clubdata.h"
#include "report/printtest.h"
#include "report/ui/reportpreview.h"
#include "widgettestutil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>

using namespace kbtest;
using kb::ui::TStart;

namespace {

// What the user sees: the panel's background is light red (255, 155, 155) or white.
bool rot(QWidget *w) {
    // Samples one pixel, four from the right edge at half height, of the widget as it really
    // paints itself; text that ends short of that spot leaves plain background there. The
    // comparison is exact, so a slightly different shade of red counts as not red.
    const QImage img = w->grab().toImage();
    return img.pixelColor(img.width() - 4, img.height() / 2) == QColor(255, 155, 155);
}
// A test of its own and not the negation of rot(): a panel in some third colour fails both.
bool weiss(QWidget *w) {
    const QImage img = w->grab().toImage();
    return img.pixelColor(img.width() - 4, img.height() / 2) == QColor(Qt::white);
}

} // namespace

// Each slot runs on a window, a program folder and a dialog recorder built anew by init(). The
// usual route is to write list files, open the import page, choose a file, go on to the comparison
// page, click take-over and save buttons, and then check widgets, database and recorded dialogs.
// The files come first because the combo box is filled when the page opens or a folder is
// selected.
class TestListeLesen : public QObject {
    Q_OBJECT

    ProgramFolder *m_pf = nullptr;
    // Collects the messages of a whole slot: the list grows as the test goes on, and its indexes
    // count from the start of the slot. As long as it is empty, no step so far has raised a
    // message.
    kb::ui::ScriptedDialogs *m_dialogs = nullptr;
    std::unique_ptr<TStart> m_w;

    template <class T> T *child(const char *name) { return kbtest::child<T>(m_w.get(), name); }
    void click(const char *name) { kbtest::click(m_w.get(), name); }
    QString exportDir() const { return m_pf->folders.exportDir; }
    QString archiveDir() const { return m_pf->folders.archiveDir; }
    int page() const { return m_w->pages()->currentIndex(); }

    // Starts the window with club 4711 and opens the import page on the chosen file.
    void openImport() {
        // A failing check inside a helper leaves, by default, just the helper. The calling slot
        // goes on, so later failures in the log may follow from this first one.
        click("btnKaderblattImportieren");
        QCOMPARE(page(), int(TStart::PListeLesen0));
    }
    void choose(const QString &name) {
        auto *cmb = child<QComboBox>("cmbDatei");
        // By default findText matches the whole name including letter case, and it gives -1 when
        // the listing lacks the name, which then becomes the failure message.
        const int i = cmb->findText(name);
        QVERIFY2(i >= 0, qPrintable(name));
        cmb->setCurrentIndex(i);
        // setCurrentIndex alone does not send activated, which Qt reserves for a choice by the
        // user, so the signal is emitted by hand. It also goes out when the file is already the
        // current one, which gridMarksChangedAndNewPlayers() needs to read a list again.
        Q_EMIT cmb->activated(i);
    }
    void clickRow(int row) {
        auto *g3 = child<QTableWidget>("G3");
        // visualRect is in viewport coordinates, so the click goes to the viewport and not to the
        // table. The row is the present position: saved players leave the grid and those below
        // move up, so the same number can later mean another player.
        const QRect cell = g3->visualRect(g3->model()->index(row, 1));
        QTest::mouseClick(g3->viewport(), Qt::LeftButton, {}, cell.center());
    }
    QStringList g3Column(int c) {
        auto *g3 = child<QTableWidget>("G3");
        QStringList values;
        // A cell without an item counts as an empty string, so the result has one entry per row: a
        // grid with one blank row gives {""}, a grid without rows gives {}.
        for (int r = 0; r < g3->rowCount(); ++r)
            values << (g3->item(r, c) ? g3->item(r, c)->text() : QString());
        return values;
    }
    // Fields whose take-over button is enabled, by button name.
    QStringList enabledButtons() {
        // The names come in the order of abgleichFelder(), and the expected lists in the tests are
        // written in that order.
        QStringList names;
        for (const kb::AbgleichFeld &f : kb::abgleichFelder())
            if (child<QToolButton>(qPrintable(f.knopf))->isEnabled())
                names << f.knopf;
        return names;
    }
    QStringList redPanels() {
        QStringList names;
        // Looks at the first kb::textFelder entries, so a field placed behind them would go
        // unnoticed here. The list's side of a field comes before the register's, and a red widget
        // on either side ends up in the result.
        for (int i = 0; i < kb::textFelder; ++i) {
            const kb::AbgleichFeld &f = kb::abgleichFelder()[i];
            if (rot(child<QWidget>(qPrintable(f.meld))))
                names << f.meld;
            if (rot(child<QWidget>(qPrintable(f.stamm))))
                names << f.stamm;
        }
        return names;
    }

private Q_SLOTS:
    void init() {
        // With the time held at noon on 1 June 2017, nothing that asks kb::Clock depends on the
        // day of the run. It is set before folder and window exist, so their start-up sees it too.
        kb::Clock::setFixed(QDateTime(QDate(2017, 6, 1), QTime(12, 0)));
        m_pf = new ProgramFolder;
        m_dialogs = new kb::ui::ScriptedDialogs;
        m_w = std::make_unique<TStart>(m_pf->session);
        const kb::Status s = m_w->FormCreate();
        QVERIFY2(s.ok(), qPrintable(s.error()));
        // The statement goes past the session straight to the database, so the club settings have
        // to be loaded afterwards for the window to work with number 4711, against which a chosen
        // list is checked.
        exec(QStringLiteral("UPDATE Lizenz SET Verein = 'SV Grün-Weiß Wetzlar', VereinNr = '4711'"));
        QVERIFY(m_pf->session.loadClubSettings().ok());
        registerAnlegen();
        installTemplates(m_pf->folders);
        // Grabbed pixels, mouse clicks at cell positions and isVisible() need a window that is
        // really shown and laid out, so a slot starts after the window has been exposed.
        m_w->resize(1200, 800);
        m_w->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_w.get()));
    }
    void cleanup() {
        // The window goes first, while the session it was built on still exists inside m_pf.
        m_w.reset();
        delete m_dialogs;
        delete m_pf;
        // The presenter installed by printingFromTheMenu() refers to a local list of that slot.
        // Taking it out here keeps a later report from writing into a list that no longer exists.
        kb::ui::setReportPresenter({});
        kb::Clock::setFixed({});
    }

    void noListFileKeepsThePageClosed() {
        click("btnKaderblattImportieren");
        QCOMPARE(page(), int(TStart::PVerein));
        QCOMPARE(m_dialogs->shown.size(), 1);
        QCOMPARE(m_dialogs->shown[0].icon, kb::ui::Icon::Error);
        QCOMPARE(m_dialogs->shown[0].title, QStringLiteral("Spielerkaderblatt importieren"));
        QCOMPARE(m_dialogs->lastText(), QStringLiteral("Im Ordner\n\n") +
                                            QDir::toNativeSeparators(exportDir()) +
                                            QStringLiteral("\n\nwurde keine Importdatei gefunden !"));
    }

    void readingShowsTheHeader() {
        schreibeListe(exportDir() + "4711-beliebig-0.SKBc", kopf(), dreiSpieler());
        schreibeListe(exportDir() + "0815-beliebig-0.SKBc", kopf("0815"), dreiSpieler());
        openImport();
        QVERIFY(child<QToolButton>("btnImportVerz")->isChecked());
        auto *cmb = child<QComboBox>("cmbDatei");
        // The entries are in name order, so 0815 is entry 0 and 4711 is entry 1. The visible text
        // is the bare file name, while the item data hold the full path.
        QCOMPARE(cmb->count(), 2);
        // Nothing is preselected even though files are present, so the two buttons that act on a
        // chosen file stay disabled until choose().
        QCOMPARE(cmb->currentIndex(), -1);
        QCOMPARE(cmb->itemData(1).toString(), exportDir() + "4711-beliebig-0.SKBc");
        QVERIFY(!child<QToolButton>("btnDateiVerschieben")->isEnabled());
        QVERIFY(!child<QToolButton>("btnWeiter2")->isEnabled());

        choose("4711-beliebig-0.SKBc");
        QVERIFY(m_dialogs->shown.isEmpty());
        maybeScreenshot(m_w.get(), QStringLiteral("abgleich-0.png"));
        QCOMPARE(child<QLabel>("lblVName")->text(), QStringLiteral("SV Grün-Weiß Wetzlar"));
        QCOMPARE(child<QLabel>("lblVNr")->text(), QStringLiteral("4711"));
        QCOMPARE(child<QLabel>("lblSpielzeit")->text(), QStringLiteral("2017/2018"));
        QCOMPARE(child<QLabel>("lblName")->text(), QStringLiteral("Anna Becker"));
        QCOMPARE(child<QLabel>("lblOrt")->text(), QStringLiteral("35578 Wetzlar"));
        QCOMPARE(child<QLabel>("lblEMail")->toolTip(), QStringLiteral("anna@example.org"));
        QCOMPARE(child<QLabel>("LblBemerkung")->text(), QStringLiteral("Rückmeldung des Verbands"));
        QVERIFY(child<QToolButton>("btnWeiter2")->isEnabled());
        QVERIFY(child<QToolButton>("btnDateiVerschieben")->isEnabled());
        // The grid shows the list's spelling, Mueller, where the register has Müller. Column 0 is
        // compared with the register as soon as the file is read, before the comparison page is
        // opened.
        QCOMPARE(g3Column(1), (QStringList{"Schmidt", "Mueller", "Neumann"}));
        QCOMPARE(g3Column(0), (QStringList{"1", "2", "3 neu"})); // Neumann is not in the register
        // No plain text is left behind.
        QVERIFY(QDir(m_pf->folders.tempDir).entryList(QDir::Files).isEmpty());

        // A list of another club: the message, the header and grid filled, no way on.
        choose("0815-beliebig-0.SKBc");
        // The first choice raised no message, so this one belongs to the second file.
        QCOMPARE(m_dialogs->shown.size(), 1);
        QCOMPARE(m_dialogs->shown[0].title, QStringLiteral("Kaderblatt laden"));
        QVERIFY(
            m_dialogs->lastText().startsWith(QStringLiteral("Die Vereinsnummer aus der Meldung (\"0815\")")));
        QCOMPARE(child<QLabel>("lblVNr")->text(), QStringLiteral("0815"));
        QCOMPARE(g3Column(1).size(), 3);
        QVERIFY(!child<QToolButton>("btnWeiter2")->isEnabled());

        // The folder toggles empty the header.
        click("btnArchivVerz");
        // The two folder buttons exclude each other. The archive is empty in this test, so the
        // combo box loses both entries.
        QVERIFY(child<QToolButton>("btnArchivVerz")->isChecked());
        QVERIFY(!child<QToolButton>("btnImportVerz")->isChecked());
        QCOMPARE(child<QLabel>("lblVName")->text(), QString());
        QCOMPARE(cmb->count(), 0);
        QVERIFY(!child<QToolButton>("btnWeiter2")->isEnabled());
    }

    void clubNumberWithBlanksPassesTheMessageButNotWeiter() {
        // Two comparisons of different strictness meet here: the message check ignores blanks
        // around the number, so " 4711 " raises no dialog, while the condition for the button does
        // not accept it.
        schreibeListe(exportDir() + "4711-beliebig-0.SKBc", kopf(QStringLiteral(" 4711 ")), dreiSpieler());
        openImport();
        choose("4711-beliebig-0.SKBc");
        QVERIFY(m_dialogs->shown.isEmpty());
        QVERIFY(!child<QToolButton>("btnWeiter2")->isEnabled());
    }

    void reconcilingThreePlayers() {
        // The three players stand for three cases: Schmidt equals the register, Mueller differs
        // from it and Neumann is unknown to it. A save takes its row out of the grid, so the slot
        // works through a shrinking list.
        schreibeListe(exportDir() + "4711-beliebig-0.SKBc", kopf(), dreiSpieler());
        openImport();
        choose("4711-beliebig-0.SKBc");
        click("btnWeiter2");
        QCOMPARE(page(), int(TStart::PListeLesen1));

        // The identical player: nothing coloured, nothing to take over.
        QCOMPARE(child<QLabel>("lblMeldName")->text(), QStringLiteral("Schmidt"));
        QCOMPARE(child<QLineEdit>("edName")->text(), QStringLiteral("Schmidt"));
        QCOMPARE(child<QLineEdit>("edSpBerSen")->text(), kb::leeresDatum);
        QCOMPARE(redPanels(), QStringList());
        QCOMPARE(enabledButtons(), QStringList());
        // An empty redPanels() would also fit a panel in another colour; this pins white.
        QVERIFY(weiss(child<QWidget>("edName")));

        // The player with differences.
        clickRow(1);
        QCOMPARE(child<QLabel>("lblMeldName")->text(), QStringLiteral("Mueller"));
        QCOMPARE(child<QLineEdit>("edName")->text(), QStringLiteral("Müller"));
        // Three fields differ, and it is the register's widgets that turn red, not those of the
        // list.
        QCOMPARE(redPanels(), (QStringList{"edName", "edSpBerSen", "edStrasse"}));
        QCOMPARE(enabledButtons(),
                 (QStringList{"btnNameSpeichern", "btnSpBerSenSpeichern", "btnStrasseSpeichern"}));
        QCOMPARE(child<QToolButton>("btnNameSpeichern")->toolTip(),
                 QStringLiteral("Name aus Meldung übernehmen"));
        maybeScreenshot(m_w.get(), QStringLiteral("abgleich-1.png"));
        // Taking a value over compares the field again at once: panel and button change before
        // btnStammSpeichern is clicked.
        click("btnNameSpeichern");
        QCOMPARE(child<QLineEdit>("edName")->text(), QStringLiteral("Mueller"));
        QVERIFY(weiss(child<QWidget>("edName")));
        QVERIFY(!child<QToolButton>("btnNameSpeichern")->isEnabled());
        click("btnStrasseSpeichern");
        click("btnSpBerSenSpeichern");
        QCOMPARE(redPanels(), QStringList());
        click("btnStammSpeichern");
        QVERIFY2(m_dialogs->shown.isEmpty(), qPrintable(m_dialogs->lastText()));
        // A NULL in one column would make the whole || expression NULL, so a single text checks
        // five columns. A player line has no place for AusstellDatum and Bemerkung; their values
        // show that saving keeps what the list does not carry.
        QCOMPARE(
            scalar(
                "SELECT Name || '|' || Strasse || '|' || SpielBerSenioren || '|' || AusstellDatum || '|' || "
                "Bemerkung FROM Spieler WHERE Passnummer = 'P200'")
                .toString(),
            QStringLiteral("Mueller|Neue Str. 2|2017-08-01|2015-07-01|Torwart"));
        // Neumann moves up from row 2 to row 1 and becomes current without a click.
        QCOMPARE(g3Column(1), (QStringList{"Schmidt", "Neumann"}));

        // The row now current is the new player: empty register side, every button enabled, gender and
        // activity from the list.
        QCOMPARE(child<QLabel>("lblMeldName")->text(), QStringLiteral("Neumann"));
        QCOMPARE(child<QLineEdit>("edName")->text(), QString());
        QCOMPARE(child<QLineEdit>("edGebDatum")->text(), kb::leeresDatum);
        QCOMPARE(enabledButtons().size(), 16);
        QVERIFY(child<QCheckBox>("edGeschlecht")->isChecked());
        QVERIFY(child<QCheckBox>("edAktivS")->isChecked());
        click("btnAllesUebernehmen");
        QCOMPARE(enabledButtons(), QStringList());
        QCOMPARE(child<QLineEdit>("edGebDatum")->text(), QStringLiteral("24.12.2002"));
        click("btnStammSpeichern");
        QVERIFY2(m_dialogs->shown.isEmpty(), qPrintable(m_dialogs->lastText()));
        // The panel shows 24.12.2002 and the database stores 2002-12-24. The club number is not
        // part of the player line, so saving a new player has to add it.
        QCOMPARE(
            scalar("SELECT Verein || '|' || Name || '|' || GebDat FROM Spieler WHERE Passnummer = 'P300'")
                .toString(),
            QStringLiteral("4711|Neumann|2002-12-24"));
        QCOMPARE(g3Column(1), QStringList{"Schmidt"});

        // Saving the last one leaves the empty row and an empty panel.
        click("btnStammSpeichern");
        // Schmidt had nothing to take over, yet saving him removes his row like the others. {""}
        // stands for one blank row, not for a grid without rows.
        QCOMPARE(g3Column(1), QStringList{""});
        QCOMPARE(child<QLabel>("lblMeldName")->text(), QString());
        QCOMPARE(child<QLineEdit>("edName")->text(), QString());
        // Two registered players and one added make 3, so saving Müller and Schmidt changed their
        // rows and did not add second ones.
        QCOMPARE(scalar("SELECT count(*) FROM Spieler").toInt(), 3);

        click("btnZurueck3");
        QCOMPARE(page(), int(TStart::PListeLesen0));
    }

    // The grid marks where to look: Müller differs (red), Neumann is new (red, "neu"), Schmidt is
    // unmarked; the marks follow the register after each save.
    void gridMarksChangedAndNewPlayers() {
        schreibeListe(exportDir() + "4711-beliebig-0.SKBc", kopf(), dreiSpieler());
        openImport();
        choose("4711-beliebig-0.SKBc");
        click("btnWeiter2");
        auto *g3 = child<QTableWidget>("G3");
        const auto marks = [&] {
            QStringList m;
            for (int r = 0; r < g3->rowCount(); ++r) {
                // Reads the brush set on the item and not painted pixels, so the highlight of the
                // selected row does not disturb it. In row 2 the number cell "3 neu" and a red
                // name cell give "3 neu rot". The grid has to be filled with players, since both
                // cells of a row are used.
                const QTableWidgetItem *name = g3->item(r, 1);
                const bool red = name->background().color() == QColor(255, 155, 155);
                m << g3->item(r, 0)->text() + (red ? QStringLiteral(" rot") : QString());
            }
            return m;
        };
        QCOMPARE(marks(), (QStringList{"1", "2 rot", "3 neu rot"}));
        QCOMPARE(g3->item(1, 1)->toolTip(), QStringLiteral("Die Daten weichen von den Stammdaten ab"));
        QCOMPARE(g3->item(2, 3)->toolTip(), QStringLiteral("Neuer Spieler: noch nicht in den Stammdaten"));
        QVERIFY(g3->item(0, 1)->toolTip().isEmpty());
        QVERIFY(child<QLabel>("lblLegende")->isVisible());
        // The register side of the new player says so; the others' does not.
        auto *neu = child<QLabel>("lblNeu");
        QVERIFY(!neu->isVisible());
        clickRow(2);
        QVERIFY(neu->isVisible());
        QCOMPARE(neu->text(), QStringLiteral("neu – noch nicht in den Stammdaten"));
        maybeScreenshot(m_w.get(), QStringLiteral("abgleich-marken.png"));
        clickRow(1);
        QVERIFY(!neu->isVisible());

        // Müller only half taken over: read again, he is still marked; fully taken over, he is not.
        click("btnNameSpeichern");
        click("btnStammSpeichern");
        QVERIFY2(m_dialogs->shown.isEmpty(), qPrintable(m_dialogs->lastText()));
        QCOMPARE(marks(), (QStringList{"1", "2 neu rot"}));
        // Reading the file again brings the saved players back into the grid, marked by comparison
        // with the register as it is now.
        choose("4711-beliebig-0.SKBc");
        QCOMPARE(marks(), (QStringList{"1", "2 rot", "3 neu rot"}));
        clickRow(1);
        click("btnAllesUebernehmen");
        click("btnStammSpeichern");
        // The same row number now hits Neumann, who moved up when Müller was saved; the visible
        // lblNeu confirms it.
        clickRow(1);
        QVERIFY(neu->isVisible());
        click("btnAllesUebernehmen");
        click("btnStammSpeichern");
        QVERIFY2(m_dialogs->shown.isEmpty(), qPrintable(m_dialogs->lastText()));
        choose("4711-beliebig-0.SKBc");
        QCOMPARE(marks(), (QStringList{"1", "2", "3"}));
        clickRow(2);
        QVERIFY(!neu->isVisible());
    }

    void saveErrorsKeepTheRow() {
        QList<QStringList> spieler = dreiSpieler();
        // This has the form of a date but is no day of the calendar.
        spieler[2][kb::Feld::GebDat] = QStringLiteral("31.02.2002");
        schreibeListe(exportDir() + "4711-beliebig-0.SKBc", kopf(), spieler);
        openImport();
        choose("4711-beliebig-0.SKBc");
        click("btnWeiter2");
        clickRow(2);
        // Without the pass number taken over, the new player cannot be saved.
        click("btnStammSpeichern");
        QCOMPARE(m_dialogs->shown.size(), 1);
        QCOMPARE(m_dialogs->shown[0].title, QStringLiteral("Passnummer fehlt"));
        QCOMPARE(m_dialogs->lastText(), kb::ReconciliationTexts::passnummerFehlt);
        QCOMPARE(g3Column(1).size(), 3);
        // "alles übernehmen" and saving is never stuck: the date that is no date is stored empty,
        // and the message says which field of which player.
        click("btnAllesUebernehmen");
        click("btnStammSpeichern");
        // The count goes from 1 to 2, so taking over and saving raise a single message together.
        // It is a notice and not a refusal: the row leaves the grid and the player is in the
        // database.
        QCOMPARE(m_dialogs->shown.size(), 2);
        QCOMPARE(m_dialogs->shown[1].title, QStringLiteral("Spieler speichern"));
        QCOMPARE(m_dialogs->shown[1].icon, kb::ui::Icon::Warning);
        QCOMPARE(m_dialogs->lastText(),
                 kb::ReconciliationTexts::datumGeleert(
                     QStringLiteral("Neumann, Tim (Passnummer P300)"),
                     {QStringLiteral("\u201EGeburtsdatum\u201C (\u201E31.02.2002\u201C)")}));
        QCOMPARE(g3Column(1), (QStringList{"Schmidt", "Mueller"}));
        // Without COALESCE a NULL birth date would turn the whole text NULL. With it, "leer"
        // proves that GebDat is NULL and not an empty string, while the valid date beside it is
        // stored normally.
        QCOMPARE(
            scalar("SELECT Name || '|' || COALESCE(GebDat, 'leer') || '|' || SpielBerPflicht FROM Spieler "
                   "WHERE Passnummer = 'P300'")
                .toString(),
            QStringLiteral("Neumann|leer|2016-08-15"));
    }

    // A list written without private data: its empty address fields are neither marked nor taken
    // over, and the page says why.
    void listWithoutPrivateDataShowsRealDifferencesOnly() {
        // A named copy that may be changed: writing a list without private data also blanks those
        // fields in the rows handed in.
        QList<QStringList> rows = dreiSpieler();
        QVERIFY(
            kb::MeldungErstellen(exportDir() + "4711-beliebig-0.SKBc", kopf(), rows, true, kb::listFileKey())
                .ok());
        openImport();
        choose("4711-beliebig-0.SKBc");
        click("btnWeiter2");
        QVERIFY(child<QLabel>("lblOhnePrivateDaten")->isVisible());
        QCOMPARE(child<QLabel>("lblOhnePrivateDaten")->text(), kb::ReconciliationTexts::ohnePrivateDaten);
        // Schmidt: the register's address is no difference.
        clickRow(0);
        QCOMPARE(child<QLineEdit>("edStrasse")->text(), QStringLiteral("Lahnstr. 3"));
        QCOMPARE(redPanels(), QStringList());
        QCOMPARE(enabledButtons(), QStringList());
        // Müller: name and senior date differ, the address is not compared.
        clickRow(1);
        QCOMPARE(redPanels(), (QStringList{"edName", "edSpBerSen"}));
        QCOMPARE(enabledButtons(), (QStringList{"btnNameSpeichern", "btnSpBerSenSpeichern"}));
        maybeScreenshot(m_w.get(), QStringLiteral("abgleich-ohne-privat.png"));
        // Taking everything over keeps the register's address.
        click("btnAllesUebernehmen");
        QCOMPARE(child<QLineEdit>("edStrasse")->text(), QStringLiteral("Alte Str. 1"));
        click("btnStammSpeichern");
        QVERIFY2(m_dialogs->shown.isEmpty(), qPrintable(m_dialogs->lastText()));
        // The blank address fields of the list did not overwrite the register, although "alles
        // übernehmen" was clicked.
        QCOMPARE(
            scalar("SELECT Name || '|' || Strasse || '|' || EMail FROM Spieler WHERE Passnummer = 'P200'")
                .toString(),
            QStringLiteral("Mueller|Alte Str. 1|p200@example.org"));
        // A new player: the private fields are not offered for taking over.
        QCOMPARE(child<QLabel>("lblMeldName")->text(), QStringLiteral("Neumann"));
        // The eight fields from street to mail address drop out: a new player in a full list has
        // 16 buttons, and 16 less 8 leaves 8.
        QCOMPARE(enabledButtons().size(), 8);
        QVERIFY(!enabledButtons().contains(QStringLiteral("btnStrasseSpeichern")));

        // A list with private data compares them and says nothing.
        schreibeListe(exportDir() + "4711-beliebig-1.SKBc", kopf(), dreiSpieler());
        click("btnZurueck3");
        click("btnImportVerz");
        choose("4711-beliebig-1.SKBc");
        click("btnWeiter2");
        // isVisible() is also false on a page that is not shown, so the comparison page is opened
        // first to give this check a meaning.
        QVERIFY(!child<QLabel>("lblOhnePrivateDaten")->isVisible());
    }

    void movingAndDeleting() {
        schreibeListe(exportDir() + "4711-beliebig-0.SKBc", kopf(), dreiSpieler());
        schreibeListe(exportDir() + "4711-beliebig-1.SKBc", kopf(), dreiSpieler());
        // The archive already holds number 01, so the moved file becomes 02 there, although it
        // ended in -0 in the export folder, and no archived list is overwritten.
        schreibeListe(archiveDir() + "4711-beliebig-01.SKBc", kopf(), dreiSpieler());
        openImport();
        choose("4711-beliebig-0.SKBc");
        click("btnDateiVerschieben");
        QCOMPARE(m_dialogs->shown.size(), 1);
        QCOMPARE(m_dialogs->shown[0].icon, kb::ui::Icon::Information);
        QCOMPARE(m_dialogs->shown[0].title, QStringLiteral("Importdatei verschieben"));
        QCOMPARE(m_dialogs->lastText(),
                 QStringLiteral("Die Import-Datei wurde unter dem Namen\n\n4711-beliebig-02.SKBc\n\nin das "
                                "Archiv-Verzeichnis\n\n") +
                     QDir::toNativeSeparators(archiveDir()) + QStringLiteral("\n\nverschoben."));
        QVERIFY(QFile::exists(archiveDir() + "4711-beliebig-02.SKBc"));
        QVERIFY(!QFile::exists(exportDir() + "4711-beliebig-0.SKBc"));
        auto *cmb = child<QComboBox>("cmbDatei");
        QCOMPARE(cmb->count(), 1);
        QCOMPARE(cmb->currentIndex(), -1);

        // Deleting in the archive: No keeps the file, Yes deletes it.
        click("btnArchivVerz");
        QVERIFY(!child<QToolButton>("btnDateiVerschieben")->isEnabled());
        choose("4711-beliebig-01.SKBc");
        // The answer has to be set before the click, because the question is asked and answered
        // while the click is being handled.
        m_dialogs->setNextAnswer(false);
        click("btnMeldLoesch");
        QCOMPARE(m_dialogs->shown.last().title, QStringLiteral("Importdatei löschen"));
        QCOMPARE(m_dialogs->shown.last().icon, kb::ui::Icon::Question);
        QCOMPARE(m_dialogs->lastText(), QStringLiteral("Soll die markierte Importdatei gelöscht werden ?"));
        QVERIFY(QFile::exists(archiveDir() + "4711-beliebig-01.SKBc"));
        QCOMPARE(child<QLabel>("lblVNr")->text(), QStringLiteral("4711"));
        m_dialogs->setNextAnswer(true);
        click("btnMeldLoesch");
        QVERIFY(!QFile::exists(archiveDir() + "4711-beliebig-01.SKBc"));
        // Deleting takes the marked file alone: the list moved here earlier and the one left in
        // the export folder both remain.
        QVERIFY(QFile::exists(archiveDir() + "4711-beliebig-02.SKBc"));
        QCOMPARE(cmb->count(), 1);
        QCOMPARE(child<QLabel>("lblVNr")->text(), QString());
        QVERIFY(!child<QToolButton>("btnWeiter2")->isEnabled());
        QVERIFY(QFile::exists(exportDir() + "4711-beliebig-1.SKBc"));
    }

    void printingFromTheMenu() {
        schreibeListe(exportDir() + "4711-beliebig-0.SKBc", kopf(), dreiSpieler());
        QList<kb::PreparedReport> shown;
        // The presenter stands in for the preview, so a print command ends in this list and does
        // not wait for a user.
        kb::ui::setReportPresenter([&](QWidget *, const kb::PreparedReport &r) { shown << r; });
        openImport();
        choose("4711-beliebig-0.SKBc");
        auto *menu = child<QToolButton>("btnListeDrucken")->menu();
        QStringList entries;
        for (QAction *a : menu->actions())
            entries << a->text();
        QCOMPARE(entries, (QStringList{"fehlerfrei", "Fehlerliste", "vollständig"}));
        // Actions are found by object name, which is not the same as the visible text.
        menu->findChild<QAction *>("Fehlerliste1")->trigger();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(m_dialogs->shown.isEmpty(), qPrintable(m_dialogs->lastText()));
        const kb::ReportDataset &ds = shown[0].datasets.first();
        // The error list leaves out Schmidt, who equals the register. Mueller is in it for his
        // differences and Neumann because the register lacks him.
        QCOMPARE(ds.rows.size(), 2);
        QCOMPARE(ds.text(0, 0), QStringLiteral("Mueller"));
        QCOMPARE(ds.text(1, 16), QStringLiteral("nicht vorhanden"));

        // After the new player is saved, the printout covers only the players still in the grid.
        click("btnWeiter2");
        clickRow(2);
        click("btnAllesUebernehmen");
        click("btnStammSpeichern");
        click("btnZurueck3");
        menu->findChild<QAction *>("vollstndig1")->trigger();
        QCOMPARE(shown.size(), 2);
        // Three players less the saved one. The report follows the grid and not the file, which
        // still holds Neumann.
        QCOMPARE(shown[1].datasets.first().rows.size(), 2);
        QTemporaryDir out;
        const QString text = renderedText(shown[1], out.path(), true);
        // A player is one row of the dataset but two entries on paper: the list's data with the
        // result of the comparison, then the register's.
        QVERIFY2(folgen(text, {"Meldung", "Schmidt", "gleich", "Bestand", "Schmidt", "Meldung", "Mueller",
                               "abweichend", "Bestand", "Müller"}),
                 qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("Neumann")));
    }
};

// Widgets need a QApplication, which QTEST_MAIN sets up. The class with Q_OBJECT is defined in
// this source file, so its moc code is included after it.
QTEST_MAIN(TestListeLesen)
#include "tst_listelesen.moc"
