// The registration list wizard driven through the main window's real widgets.
#include "core/clock.h"
#include "fakemailer.h"
#include "lists/listfiles.h"
#include "lists/meldung.h"
#include "lists/scrambler.h"
#include "lists/ui/kaderblattassistent.h"
#include "mail/mailsenden.h"
#include "masterdata/pagetestutil.h"
#include "report/printtest.h"
#include "report/reportoutput.h"
#include "report/ui/reportpreview.h"
#include "widgettestutil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>

using namespace kbtest;
using kb::ui::TStart;

namespace {

// Yellow is the background of a candidate row that is marked, red that of one already taken into
// the list; other rows are white.
const QColor kYellow(255, 255, 170);
const QColor kRed(255, 206, 206);

// Column 1 holds the pass number, which identifies a player in both grids. The row order is kept,
// so comparisons also check the sorting.
QStringList passes(QTableWidget *g) {
    QStringList list;
    for (int r = 0; r < g->rowCount(); ++r)
        list << g->item(r, 1)->text();
    return list;
}

} // namespace

// Drives the wizard's three pages in the real main window. init pins the clock to 1 June 2017,
// fills the database and shows the window; toPage1 and toPage2 then click through to the page a
// test needs. Checks inside the helpers return only from the helper, so after a failure there the
// test runs on and later messages may be mere consequences. Widgets are found by object name,
// which makes those names part of what is tested.
class TestKaderblattAssistent : public QObject {
    Q_OBJECT

    ProgramFolder *m_pf = nullptr;
    // Held by pointer so that start() can replace the window in the middle of a test, for instance
    // to come up with other club data.
    std::unique_ptr<TStart> m_w;
    kb::ui::ScriptedDialogs *m_dialogs = nullptr;

    // Looks in the current window, so a pointer obtained here is no longer valid once start() has
    // run again.
    template <class T> T *w(const char *name) { return find<T>(m_w.get(), name); }
    // The window as it looks at this step, when KB_SCREENSHOT_DIR names a folder.
    void shoot(const QString &name) { maybeScreenshot(m_w.get(), name + QStringLiteral(".png")); }
    kb::ui::TKaderblatt *wizard() { return m_w->findChild<kb::ui::TKaderblatt *>(); }
    // The tests cast TStart's page constants to int before comparing, since QCOMPARE wants both
    // sides to have the same type.
    int page() { return m_w->pages()->currentIndex(); }

    void click(const char *name) {
        auto *b = w<QAbstractButton>(name);
        QVERIFY(b);
        // A disabled button would swallow the click without a sign, and the test would fail later
        // at some unrelated check. The widget name is the failure message.
        QVERIFY2(b->isEnabled(), name);
        // Radios and check boxes take a click on their mark, not on the free space beside the caption.
        const bool mark = qobject_cast<QRadioButton *>(b) || qobject_cast<QCheckBox *>(b);
        QTest::mouseClick(b, Qt::LeftButton, {}, mark ? QPoint(8, b->height() / 2) : b->rect().center());
    }

    // Chooses an item as a pick from the drop-down list does: the combo box reports the choice.
    void choose(const char *name, const QString &text) {
        auto *c = w<QComboBox>(name);
        QVERIFY(c);
        // findText gives -1 for a missing text, and setCurrentIndex(-1) would quietly clear the
        // box; the check below stops that.
        const int target = c->findText(text, Qt::MatchExactly);
        QVERIFY2(target >= 0, qPrintable(text));
        c->setFocus();
        c->setCurrentIndex(target);
        // setCurrentIndex emits currentIndexChanged but not activated, which Qt reserves for
        // choices by the user. It is therefore emitted by hand, and also when the item was already
        // the current one.
        Q_EMIT c->activated(target);
    }

    // Clicks the cell in column 2 of a row. The grid must scroll first, because visualItemRect is
    // relative to the viewport and a row out of view would put the click outside it. The event
    // goes to the viewport, the widget that receives mouse input in a Qt item view.
    void clickRow(const char *grid, int row) {
        auto *g = w<QTableWidget>(grid);
        QVERIFY(g && row < g->rowCount());
        g->scrollToItem(g->item(row, 2));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(row, 2)).center());
    }

    // The UPDATE has no WHERE and inserts nothing, so it relies on a row already being in Lizenz.
    // Only the club name and e-mail vary: an empty address makes the data incomplete, and a name
    // with special characters tests the mail link.
    void setClub(const QString &name, const QString &email = QStringLiteral("hans@example.org")) {
        exec(QStringLiteral(
                 "UPDATE Lizenz SET VereinNr = '4711', Verein = ?, Name = 'Meier', Vorname = 'Hans', "
                 "Strasse = 'Hauptstr. 1', PLZ = '12345', Ort = 'Musterstadt', EMail = ?, "
                 "TelefonP = '0711 1', Mobil = '0170 2'"),
             {name, email});
    }

    // A fresh window on a folder with the club, the players of 2017 and the address book.
    void start(const QString &club = QStringLiteral("SV Musterstadt"),
               const QString &email = QStringLiteral("hans@example.org")) {
        // The old window goes first, before its folder's database is opened and filled again. The
        // connection used for filling is closed before the new window starts. Later exec() calls
        // in the tests run while the window is alive, without opening the database themselves.
        m_w.reset();
        QVERIFY(m_pf->open());
        setClub(club, email);
        loadFixture(QStringLiteral("masterdata/spieler_2017.sql"));
        loadFixture(QStringLiteral("printouts/adressen.sql"));
        kb::Database::close();
        m_w = startShown(*m_pf);
        QVERIFY(m_w);
    }

    // Start, kind 4 "D-Junioren", every activity, to page 1.
    void toPage1() {
        // Choosing an age class in the second box switches to kind 4. The activity filter is
        // widened as well, since Mustermann is not active and would be missing from the candidates
        // otherwise.
        click("btnKaderblattErstellen");
        QCOMPARE(page(), int(TStart::PKaderblatt0));
        choose("cmbAltersklasse2", QStringLiteral("D-Junioren"));
        click("chkMAktivAlle");
        click("btnWeiter");
        QCOMPARE(page(), int(TStart::PKaderblatt1));
    }

    // One player (Abel) in the list, on page 2.
    void toPage2() {
        // Row 0 is Abel with pass number ab123, as the candidates are sorted by name. The proposed
        // file name on page 2 is then 4711-D-Junioren-0.SKBc while the export folder has no such
        // file.
        toPage1();
        clickRow("LG1", 0);
        click("btnSpielerUebernehmen");
        click("btnWeiter1");
        QCOMPARE(page(), int(TStart::PKaderblatt2));
    }

    // Writes a kind 1 list for the season 2016/2017, which differs from the 2017/2018 the wizard
    // starts with, so a test can tell whether the header was taken over. The club number is a
    // parameter to allow a list of another club.
    void writeList(const QString &name, const QString &vereinNr, const QStringList &passNumbers) {
        kb::MeldungKopf k;
        k.art = 1;
        k.verein = QStringLiteral("SV Musterstadt");
        k.vereinsnummer = vereinNr;
        k.spielzeit = QStringLiteral("2016/2017");
        QList<QStringList> rows;
        for (const QString &p : passNumbers) {
            // Just the first three of the 24 fields are filled. For {"XX-1", "XX-2"} the rows
            // begin 1, XX-1, XX-1 and 2, XX-2, XX-2; the number is taken before the row is
            // appended, hence the + 1.
            QStringList r(24);
            r[0] = QString::number(rows.size() + 1);
            r[1] = p;
            r[2] = p;
            rows << r;
        }
        // Uses the program's own key, as the wizard has to be able to load the file.
        QVERIFY(kb::MeldungErstellen(m_pf->folders.exportDir + name, k, rows, false, kb::listFileKey()).ok());
    }

private Q_SLOTS:
    void init() {
        // Must come before the window starts and the wizard is opened: season, year lists,
        // birth-date windows and the remark all follow from this date.
        kb::Clock::setFixed(QDateTime(QDate(2017, 6, 1), QTime(10, 0)));
        m_pf = new ProgramFolder;
        // In place before start(), so that a message during the program start would be recorded as
        // well.
        m_dialogs = new kb::ui::ScriptedDialogs;
        start();
    }
    void cleanup() {
        // The window goes first, while the dialogs and the folder it works with still exist.
        m_w.reset();
        delete m_dialogs;
        delete m_pf;
        // An invalid date and time takes the pinned clock away again.
        kb::Clock::setFixed({});
        // The print tests install presenters that hold references to their local variables. Those
        // are gone by now, so the presenter must not outlive the test.
        kb::ui::setReportPresenter({});
    }

    void startFillsPageZero() {
        click("btnKaderblattErstellen");
        QCOMPARE(page(), int(TStart::PKaderblatt0));
        // 1 June is past the change of season on 1 May, so the year 2017 opens the season
        // 2017/2018.
        QCOMPARE(w<QLabel>("Panel8")->text(), QStringLiteral("2017/2018"));
        QCOMPARE(w<QLabel>("lblVereinNr")->text(), QStringLiteral("4711"));
        QCOMPARE(w<QLabel>("lblVerein")->text(), QStringLiteral("SV Musterstadt"));
        // Composed from two columns, first name before surname; the place below likewise joins
        // postcode and town.
        QCOMPARE(w<QLineEdit>("edMeldName")->text(), QStringLiteral("Hans Meier"));
        QCOMPARE(w<QLineEdit>("edMeldOrt")->text(), QStringLiteral("12345 Musterstadt"));
        QCOMPARE(w<QLineEdit>("edMeldTelMobil")->text(), QStringLiteral("0170 2"));
        QVERIFY(w<QRadioButton>("chkMeldStaffel")->isChecked());
        QCOMPARE(w<QComboBox>("cmbAltersklasse1")->currentText(), QStringLiteral("beliebig"));
        // Seen from 2017 the presets lie 70 and 4 years back: 1947 and 2013.
        QCOMPARE(w<QComboBox>("cmbJahrgangVon")->currentText(), QStringLiteral("1947"));
        QCOMPARE(w<QComboBox>("cmbJahrgangBis")->currentText(), QStringLiteral("2013"));
        QCOMPARE(w<QComboBox>("cmbAltersklasse2")->currentText(), QStringLiteral("Senioren"));
        QVERIFY(w<QRadioButton>("chkMAktiv")->isChecked());
        QVERIFY(w<QRadioButton>("chkFrauMann")->isChecked());
        QVERIFY(w<QRadioButton>("chkPrivatNichtExport")->isChecked());
        QVERIFY(w<QToolButton>("btnIVerz")->isChecked());
        // The group radio is checked at the start, and that is kind 3. With the class "beliebig"
        // the birth dates are limited only by the end of 2017.
        QCOMPARE(wizard()->art(), 3);
        QCOMPARE(wizard()->fenster(), (kb::Geburtsfenster{"01.01.1900", "31.12.2017"}));
    }

    // The two rows sit on either side of the boundary: on 30 April 2018 the old season is still
    // offered, a day later the next one.
    void startSeasonFollowsTheDate_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("season");
        QTest::newRow("30 April") << QDate(2018, 4, 30) << "2017/2018";
        QTest::newRow("1 May") << QDate(2018, 5, 1) << "2018/2019";
    }
    void startSeasonFollowsTheDate() {
        QFETCH(QDate, today);
        QFETCH(QString, season);
        // The window from init is already up when the date changes, so the season has to be worked
        // out at the click and not when the program starts.
        kb::Clock::setFixed(QDateTime(today, QTime(8, 0)));
        click("btnKaderblattErstellen");
        QCOMPARE(w<QLabel>("Panel8")->text(), season);
    }

    void seasonButtons() {
        click("btnKaderblattErstellen");
        click("btnSpielzeitVor");
        QCOMPARE(w<QLabel>("Panel8")->text(), QStringLiteral("2018/2019"));
        click("btnSpielzeitZurueck");
        // Two steps back from 2018/2019 pass the starting season and end at 2016/2017.
        click("btnSpielzeitZurueck");
        QCOMPARE(w<QLabel>("Panel8")->text(), QStringLiteral("2016/2017"));
    }

    void incompleteClubDataOpensClubPage() {
        // Only the e-mail address is missing, and that alone counts as incomplete. One warning
        // appears and the club page opens instead of page 0.
        start(QStringLiteral("SV Musterstadt"), QString());
        click("btnKaderblattErstellen");
        QCOMPARE(page(), int(TStart::PVerein));
        QCOMPARE(m_dialogs->shown.size(), 1);
        QCOMPARE(m_dialogs->shown[0].icon, kb::ui::Icon::Warning);
    }

    // Players without pass number or surname stay in the register; the wizard names them, asks
    // nothing and leaves them out.
    void incompletePlayersNamedAndLeftOut() {
        // The birth date lies in the D-Junioren window of 2005 to 2006, so this player and the
        // next would both be offered if their data were complete.
        exec(QStringLiteral("INSERT INTO Spieler (Passnummer, Name, Vorname, GebDat, Aktiv, Geschlecht) "
                            "VALUES ('', 'Weber', 'Jonas', '2006-03-01', 1, 1)"));
        exec(QStringLiteral("INSERT INTO Spieler (Passnummer, Name, Vorname, GebDat, Aktiv, Geschlecht) "
                            "VALUES ('Z9', '', 'Lena', '2006-03-01', 1, 1)"));
        // Compared again below, to show that the wizard leaves incomplete players in the register.
        const int before = scalar(QStringLiteral("SELECT COUNT(*) FROM Spieler")).toInt();
        toPage1();
        QVERIFY2(m_dialogs->shown.isEmpty(), qPrintable(m_dialogs->lastText()));
        auto *hinweis = w<QLabel>("lblNichtAngeboten");
        QVERIFY(hinweis->isVisible());
        QVERIFY2(hinweis->text().contains(QStringLiteral("ohne Passnummer: Weber, Jonas")),
                 qPrintable(hinweis->text()));
        QVERIFY2(hinweis->text().contains(QStringLiteral("ohne Namen: Passnummer Z9 (Lena)")),
                 qPrintable(hinweis->text()));
        const QStringList offered = passes(w<QTableWidget>("LG1"));
        QVERIFY(!offered.isEmpty());
        // A null QString equals an empty one, so the first condition rules out any candidate
        // without a pass number.
        QVERIFY(!offered.contains(QString()) && !offered.contains(QStringLiteral("Z9")));
        shoot(QStringLiteral("nicht_angeboten"));
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Spieler")).toInt(), before);

        // Once completed, the player is offered and the line no longer names him.
        exec(QStringLiteral("UPDATE Spieler SET Passnummer = 'W1' WHERE Name = 'Weber'"));
        // The second incomplete player has to go as well; with either of them left the line would
        // still have someone to name and stay visible.
        exec(QStringLiteral("DELETE FROM Spieler WHERE Passnummer = 'Z9'"));
        // Candidates are read anew on "weiter", so leaving and re-entering page 1 brings in the
        // change. No question comes up, because the list is still empty.
        click("btnZurueck");
        click("btnWeiter");
        QVERIFY(passes(w<QTableWidget>("LG1")).contains(QStringLiteral("W1")));
        QVERIFY(!hinweis->isVisible());
    }

    // Each control of a kind selects its radio and sets the birth-date window.
    void kindControls_data() {
        // action is a list of steps separated by ", " and carried out in order; von and bis are
        // the expected birth-date window, jahrBis is the year shown in the upper year box
        // afterwards.
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("art");
        QTest::addColumn<QString>("von");
        QTest::addColumn<QString>("bis");
        QTest::addColumn<QString>("jahrBis");
        QTest::newRow("kind 1") << "chkMeldSpieler" << 1 << "01.01.1900"
                                << "31.12.2017"
                                << "2013";
        QTest::newRow("years 2005 to 2006") << "von 2005, bis 2006" << 2 << "01.01.2005"
                                            << "31.12.2006"
                                            << "2006";
        // After "von 2008" the choice "bis 2006" would end the range before it begins, so the
        // upper year is raised to 2008 and the window covers that single year.
        QTest::newRow("younger von pulls bis") << "von 2008, bis 2006" << 2 << "01.01.2008"
                                               << "31.12.2008"
                                               << "2008";
        // The step ends in a blank, so nothing remains after its prefix and the empty entry is
        // chosen. The upper year then takes 2005 from the lower one.
        QTest::newRow("emptied bis takes von") << "von 2005, bis " << 2 << "01.01.2005"
                                               << "31.12.2005"
                                               << "2005";
        // The reverse case: the lower year takes the upper one, which is still at its preset 2013.
        QTest::newRow("emptied von takes bis") << "von " << 2 << "01.01.2013"
                                               << "31.12.2013"
                                               << "2013";
        // Going through kind 1 first shows that the radio alone brings back the year presets, here
        // 1947 to 2013, as the window.
        QTest::newRow("kind 2 radio") << "chkMeldSpieler, chkMeldJahrgang" << 2 << "01.01.1947"
                                      << "31.12.2013"
                                      << "2013";
        // For the season 2017/2018 C-Junioren are born in 2003 and 2004. The first class box
        // belongs to kind 3, the second to kind 4.
        QTest::newRow("class of kind 3") << "chkMeldSpieler, klasse1 C-Junioren" << 3 << "01.01.2003"
                                         << "31.12.2004"
                                         << "2013";
        // Typing in the group field is enough to leave kind 1. The class stays at "beliebig", so
        // the window stays open to the end of 2017.
        QTest::newRow("typing a group") << "chkMeldSpieler, staffel K" << 3 << "01.01.1900"
                                        << "31.12.2017"
                                        << "2013";
        // Senioren is the preset class of kind 4; its window has no lower limit in practice and
        // ends with 1998.
        QTest::newRow("kind 4 radio: Senioren") << "chkMeldAltersklasse" << 4 << "01.01.1900"
                                                << "31.12.1998"
                                                << "2013";
        QTest::newRow("kind 4 D-Junioren") << "klasse2 D-Junioren" << 4 << "01.01.2005"
                                           << "31.12.2006"
                                           << "2013";
    }
    void kindControls() {
        QFETCH(QString, action);
        QFETCH(int, art);
        QFETCH(QString, von);
        QFETCH(QString, bis);
        QFETCH(QString, jahrBis);
        click("btnKaderblattErstellen");
        // The prefix decides which control is used and mid() cuts it off: four characters for "von
        // " and "bis ", eight for the class and group steps. Any other step is the name of a
        // widget to click, so a misspelt prefix fails in click().
        for (const QString &step : action.split(QStringLiteral(", "))) {
            if (step.startsWith(QStringLiteral("von")))
                choose("cmbJahrgangVon", step.mid(4));
            else if (step.startsWith(QStringLiteral("bis")))
                choose("cmbJahrgangBis", step.mid(4));
            else if (step.startsWith(QStringLiteral("klasse1 ")))
                choose("cmbAltersklasse1", step.mid(8));
            else if (step.startsWith(QStringLiteral("klasse2 ")))
                choose("cmbAltersklasse2", step.mid(8));
            else if (step.startsWith(QStringLiteral("staffel ")))
                typeInto(w<QLineEdit>("edStaffel"), step.mid(8));
            else
                click(qPrintable(step));
        }
        const char *radios[] = {"chkMeldSpieler", "chkMeldJahrgang", "chkMeldStaffel", "chkMeldAltersklasse"};
        // The array follows the kinds in order, so kind 1 is at index 0 and kind 4 at index 3.
        QVERIFY(w<QRadioButton>(radios[art - 1])->isChecked());
        QCOMPARE(wizard()->art(), art);
        QCOMPARE(wizard()->fenster(), (kb::Geburtsfenster{von, bis}));
        QCOMPARE(w<QComboBox>("cmbJahrgangBis")->currentText(), jahrBis);
    }

    void groupCodeTakesDigitsOnly_data() {
        // shown is the text right after typing, left the text once the field has lost the focus.
        // In the first row a1b2 becomes 12 while typing and 0012 on leaving.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("left");
        QTest::newRow("letters ignored") << "a1b2"
                                         << "12"
                                         << "0012";
        QTest::newRow("one digit") << "7"
                                   << "7"
                                   << "0007";
        QTest::newRow("emptied") << ""
                                 << ""
                                 << "0000";
        QTest::newRow("at most four") << "123456"
                                      << "1234"
                                      << "1234";
    }
    void groupCodeTakesDigitsOnly() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, left);
        click("btnKaderblattErstellen");
        // Moves away from kind 3, the preset, so that the check of the group radio below proves
        // the typing switched to it.
        click("chkMeldSpieler");
        auto *code = w<QLineEdit>("edKennung");
        typeInto(code, typed);
        QCOMPARE(code->text(), shown);
        // With nothing typed there is no input that would have to change the kind, so the radio is
        // not asked.
        if (!typed.isEmpty())
            QVERIFY(w<QRadioButton>("chkMeldStaffel")->isChecked());
        // Taking the focus away triggers the padding to four digits; an empty code becomes 0000.
        w<QLineEdit>("edStaffel")->setFocus();
        QCOMPARE(code->text(), left);
    }

    void invalidChoicesStayOnPageZero_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        // The object name of the widget that must have the focus after the message, so the user
        // can correct the entry directly.
        QTest::addColumn<QString>("focus");
        QTest::newRow("kind 2 without year") << "von"
                                             << "Geben Sie einen Jahrgang an !"
                                             << "cmbJahrgangVon";
        QTest::newRow("kind 3 without group") << "staffel"
                                              << "Geben Sie eine Staffelbezeichung ein !"
                                              << "edStaffel";
    }
    void invalidChoicesStayOnPageZero() {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        click("btnKaderblattErstellen");
        if (kind == u"von") {
            // The year lists never leave "von" empty themselves; the check still guards the list.
            click("chkMeldJahrgang");
            // Sets the empty entry without emitting activated, unlike choose(). With that signal
            // the year would be taken from the other box again and the check could not be reached.
            w<QComboBox>("cmbJahrgangVon")->setCurrentIndex(0);
        } else {
            // Blanks alone do not count as a group name.
            typeInto(w<QLineEdit>("edStaffel"), QStringLiteral("   "));
        }
        click("btnWeiter");
        QCOMPARE(page(), int(TStart::PKaderblatt0));
        QCOMPARE(m_dialogs->lastText(), message);
        QCOMPARE(m_dialogs->shown.last().title, QStringLiteral("Kaderblatt erstellen"));
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    }

    // The whole road: a kind-4 list built, saved, read back with the reader, loaded and rebuilt.
    void kind4ListBuiltSavedReadBackAndRebuilt() {
        toPage1();
        QCOMPARE(w<QLabel>("lblMeldung")->text(),
                 QStringLiteral("Spielermeldung für Altersklasse D-Junioren"));
        auto *lg1 = w<QTableWidget>("LG1");
        auto *lg2 = w<QTableWidget>("LG2");
        // Sorted by surname: Abel, Müller, Mustermann. The row numbers clicked below depend on
        // this order.
        QCOMPARE(passes(lg1), (QStringList{"ab123", "MU-200", "MU-300"}));
        QCOMPARE(lg1->horizontalHeaderItem(1)->text(), QStringLiteral("Passnr."));
        QCOMPARE(lg1->columnCount(), 25);
        // Every column has its header over it, the dates included, wide enough to be read.
        for (QTableWidget *g : {lg1, lg2})
            for (int c = 0; c < g->columnCount(); ++c) {
                const QString text =
                    g->horizontalHeaderItem(c) ? g->horizontalHeaderItem(c)->text() : QString();
                QVERIFY2(!text.isEmpty(), qPrintable(QString::number(c)));
                QVERIFY2(g->columnWidth(c) >= g->horizontalHeader()->fontMetrics().horizontalAdvance(text),
                         qPrintable(text));
            }
        QCOMPARE(lg2->horizontalHeaderItem(4)->text(), QStringLiteral("Geb.-Dat."));
        QCOMPARE(lg2->horizontalHeaderItem(5)->text(), QStringLiteral("Spielber. (P)"));
        QCOMPARE(lg2->horizontalHeaderItem(6)->text(), QStringLiteral("Spielber. (F)"));
        // Every page fits the main window at its smallest.
        for (const char *p : {"PKaderblatt0", "PKaderblatt1", "PKaderblatt2"})
            QVERIFY2(w<QWidget>(p)->minimumSizeHint().width() <= m_w->pages()->width(), p);

        // Abel and Mustermann marked and taken over.
        clickRow("LG1", 0);
        clickRow("LG1", 2);
        // The click falls in column 2 and the colour is read in column 3, so marking has to colour
        // more than the clicked cell.
        QCOMPARE(lg1->item(0, 3)->background().color(), kYellow);
        click("btnSpielerUebernehmen");
        QCOMPARE(passes(lg2), (QStringList{"ab123", "MU-300"}));
        QCOMPARE(lg1->item(0, 3)->background().color(), kRed);
        QCOMPARE(lg1->item(1, 3)->background().color(), QColor(Qt::white));
        // "alles markieren" skips those already taken: only Müller follows.
        click("btnMark1");
        click("btnSpielerUebernehmen");
        // Müller was added last but stands in the middle: the list is kept in the order of the
        // candidates, and its running numbers are given out again to match.
        QCOMPARE(passes(lg2), (QStringList{"ab123", "MU-200", "MU-300"}));
        QCOMPARE(lg2->item(2, 0)->text(), QStringLiteral("3"));
        // Müller removed again, and free in the candidates.
        clickRow("LG2", 1);
        shoot(QStringLiteral("seite1"));
        if (!screenshotDir().isEmpty()) {
            // columnViewportPosition is measured from the current scroll position, so adding the
            // scroll bar's value gives the absolute place of column 4. Both grids are scrolled
            // back afterwards to leave the view as it was.
            for (QTableWidget *g : {lg1, lg2})
                g->horizontalScrollBar()->setValue(g->columnViewportPosition(4) +
                                                   g->horizontalScrollBar()->value());
            shoot(QStringLiteral("seite1-daten"));
            for (QTableWidget *g : {lg1, lg2})
                g->horizontalScrollBar()->setValue(0);
        }
        click("btnSpielerEntfernen");
        QCOMPARE(passes(lg2), (QStringList{"ab123", "MU-300"}));
        // The gap closes: Mustermann moves up and his number changes from 3 to 2.
        QCOMPARE(lg2->item(1, 0)->text(), QStringLiteral("2"));
        QCOMPARE(lg1->item(1, 3)->background().color(), QColor(Qt::white));

        click("btnWeiter1");
        QCOMPARE(page(), int(TStart::PKaderblatt2));
        // Put together from the club number, the age class and a counter, which starts at 0 while
        // no such file exists.
        const QString name = QStringLiteral("4711-D-Junioren-0.SKBc");
        QCOMPARE(w<QLabel>("pnlDateiname")->text(), name);
        QCOMPARE(w<QLineEdit>("edBemerkung")->text(),
                 QStringLiteral("01.06.2017, Spielermeldung für Altersklasse D-Junioren"));
        click("btnMeldungSpeichern");
        QCOMPARE(m_dialogs->shown.last().title, QStringLiteral("Kaderblatt speichern"));
        QVERIFY(m_dialogs->lastText().contains(name));
        QVERIFY(!w<QLabel>("lblMeldWarnung")->isVisible());

        // Reads the file back through the reader instead of trusting the widgets, so header and
        // player rows are checked as they were stored.
        const kb::Result<kb::MeldungTabelle> read =
            kb::MeldungLesen(m_pf->folders.exportDir + name, kb::listFileKey());
        QVERIFY(read.ok());
        const kb::MeldungTabelle &t = read.value();
        QCOMPARE(t.kopf(kb::KopfZeile::Art), QStringLiteral("4"));
        QCOMPARE(t.kopf(kb::KopfZeile::Verein), QStringLiteral("SV Musterstadt"));
        QCOMPARE(t.kopf(kb::KopfZeile::Vereinsnummer), QStringLiteral("4711"));
        // No code was typed on page 0, yet the file carries the padded form.
        QCOMPARE(t.kopf(kb::KopfZeile::Kennung), QStringLiteral("0000"));
        QCOMPARE(t.kopf(kb::KopfZeile::Spielzeit), QStringLiteral("2017/2018"));
        QCOMPARE(t.kopf(kb::KopfZeile::Name), QStringLiteral("Hans Meier"));
        QCOMPARE(t.kopf(kb::KopfZeile::Strasse), QStringLiteral("Hauptstr. 1"));
        QCOMPARE(t.kopf(kb::KopfZeile::Ort), QStringLiteral("12345 Musterstadt"));
        QCOMPARE(t.kopf(kb::KopfZeile::TelefonP), QStringLiteral("0711 1"));
        QCOMPARE(t.kopf(kb::KopfZeile::EMail), QStringLiteral("hans@example.org"));
        QCOMPARE(t.kopf(kb::KopfZeile::Bemerkung),
                 QStringLiteral("01.06.2017, Spielermeldung für Altersklasse D-Junioren"));
        QVERIFY(t.hatAltersklasse());
        QCOMPARE(t.kopf(kb::KopfZeile::Altersklasse), QStringLiteral("4")); // D-Junioren in the kind-4 list
        const QList<QStringList> players = t.spielerZeilen();
        QCOMPARE(players.size(), 2);
        QCOMPARE(players[0].mid(0, 4), (QStringList{"1", "ab123", "Abel", "Anna"}));
        QCOMPARE(players[1].mid(0, 4), (QStringList{"2", "MU-300", "Mustermann", "Max"}));
        QCOMPARE(players[0][kb::Feld::GebDat], QStringLiteral("01.05.2006"));
        // The sort key is the surname followed directly by the first name.
        QCOMPARE(players[0][kb::Feld::Sortierung], QStringLiteral("AbelAnna"));

        // Started anew (filters back to "aktiv"), loaded, and rebuilt among the candidates.
        click("btnKaderblattErstellen");
        shoot(QStringLiteral("seite0"));
        // Moves away from D-Junioren first, so that finding this class again after loading can
        // only come from the file.
        choose("cmbAltersklasse2", QStringLiteral("Senioren"));
        auto *stored = w<QComboBox>("cmbMeldungLaden");
        QCOMPARE(stored->count(), 1);
        // The file is listed but not preselected; nothing is loaded until the user picks it.
        QCOMPARE(stored->currentIndex(), -1);
        choose("cmbMeldungLaden", name);
        QVERIFY(w<QRadioButton>("chkMeldAltersklasse")->isChecked());
        QCOMPARE(w<QComboBox>("cmbAltersklasse2")->currentText(), QStringLiteral("D-Junioren"));
        // Starting the wizard again has reset the filter to active players. Without this click
        // Mustermann would not be among the candidates and could not be taken over.
        click("chkMAktivAlle");
        click("btnWeiter");
        QCOMPARE(passes(lg2), (QStringList{"ab123", "MU-300"}));
        QCOMPARE(lg1->item(0, 3)->background().color(), kRed);
        // The stored list is taken over again on every "weiter".
        m_dialogs->setNextAnswer(false);
        click("btnZurueck");
        QCOMPARE(m_dialogs->shown.last().icon, kb::ui::Icon::Question);
        QCOMPARE(page(), int(TStart::PKaderblatt1));
        m_dialogs->setNextAnswer(true);
        click("btnZurueck");
        QCOMPARE(page(), int(TStart::PKaderblatt0));
        click("chkMAktiv");
        click("btnWeiter");
        // The stored list still has both players, but it is matched against the candidates, and
        // the filter now leaves only Abel of the two.
        QCOMPARE(passes(lg2), (QStringList{"ab123"})); // Mustermann is not active
    }

    // Neither pass number exists in the register. The header is still taken over, which shows in
    // the kind and the season, but no candidate matches, so the list stays empty and page 2 cannot
    // be reached.
    void loadedPlayersOutsideTheCandidates() {
        writeList(QStringLiteral("4711-beliebig-0.SKBc"), QStringLiteral("4711"), {"XX-1", "XX-2"});
        click("btnKaderblattErstellen");
        choose("cmbMeldungLaden", QStringLiteral("4711-beliebig-0.SKBc"));
        QVERIFY(w<QRadioButton>("chkMeldSpieler")->isChecked());
        QCOMPARE(w<QLabel>("Panel8")->text(), QStringLiteral("2016/2017"));
        click("btnWeiter");
        QCOMPARE(m_dialogs->lastText(), QStringLiteral("Es sind keine Spieler markiert !"));
        QCOMPARE(w<QTableWidget>("LG2")->rowCount(), 0);
        click("btnWeiter1");
        QCOMPARE(m_dialogs->lastText(),
                 QStringLiteral("Es wurden noch keine Spieler in die Kaderblatt übernommen !"));
        QCOMPARE(page(), int(TStart::PKaderblatt1));
    }

    // The refusal has to come before anything is taken over: the season stays 2017/2018 although
    // the file says 2016/2017. The player ab123 does exist among the active ones, so an empty list
    // below is due to the refusal and not to an unknown pass number.
    void listOfAnotherClubRefused() {
        writeList(QStringLiteral("9999-beliebig-0.SKBc"), QStringLiteral("9999"), {"ab123"});
        click("btnKaderblattErstellen");
        choose("cmbMeldungLaden", QStringLiteral("9999-beliebig-0.SKBc"));
        QCOMPARE(m_dialogs->shown.last().title, QStringLiteral("Kaderblatt laden"));
        QCOMPARE(m_dialogs->shown.last().icon, kb::ui::Icon::Error);
        QCOMPARE(w<QLabel>("Panel8")->text(), QStringLiteral("2017/2018"));
        click("btnWeiter");
        QCOMPARE(w<QTableWidget>("LG2")->rowCount(), 0);
    }

    void archiveFolderListed() {
        writeList(QStringLiteral("4711-beliebig-0.SKBc"), QStringLiteral("4711"), {"ab123"});
        // The copy gets another name and a lower-case extension. The single entry expected below
        // therefore proves both that the box switched folders and that the extension is matched in
        // either case.
        QVERIFY(QFile::copy(m_pf->folders.exportDir + "4711-beliebig-0.SKBc",
                            m_pf->folders.archiveDir + "4711-alt-0.skbc"));
        click("btnKaderblattErstellen");
        click("btnAVerz");
        auto *stored = w<QComboBox>("cmbMeldungLaden");
        QCOMPARE(stored->count(), 1);
        QCOMPARE(stored->itemText(0), QStringLiteral("4711-alt-0.skbc"));
        QCOMPARE(stored->currentIndex(), -1);
    }

    void removingTheLastPlayerEmptiesTheList() {
        toPage1();
        clickRow("LG1", 1);
        click("btnSpielerUebernehmen");
        clickRow("LG2", 0);
        click("btnSpielerEntfernen");
        QCOMPARE(w<QTableWidget>("LG2")->rowCount(), 0);
        click("btnZurueck"); // an empty list goes back without asking
        QCOMPARE(page(), int(TStart::PKaderblatt0));
        QVERIFY(m_dialogs->shown.isEmpty());
    }

    void spaceBarTogglesTheCurrentRow() {
        toPage1();
        auto *lg1 = w<QTableWidget>("LG1");
        lg1->setFocus();
        // Only makes the row current; the mark has to come from the key. Row 1 is Müller, MU-200.
        lg1->setCurrentCell(1, 2);
        QTest::keyClick(lg1, Qt::Key_Space);
        QCOMPARE(lg1->item(1, 3)->background().color(), kYellow);
        click("btnSpielerUebernehmen");
        QCOMPARE(passes(w<QTableWidget>("LG2")), (QStringList{"MU-200"}));
    }

    // Sending waits for the saved list and all four name and address fields.
    void mailButtonsFollowSavingAndFields() {
        toPage2();
        auto *mapi = w<QPushButton>("btnMapiSenden");
        auto *standard = w<QPushButton>("btnStandardSenden");
        shoot(QStringLiteral("seite2-ungespeichert"));
        QCOMPARE(w<QLineEdit>("edAbsName")->text(), QStringLiteral("Hans Meier"));
        QCOMPARE(w<QLineEdit>("edAbsMail")->text(), QStringLiteral("hans@example.org"));
        // The required recipient address is still empty and therefore flagged through the
        // kbFieldColour property; a filled field has no value there, which reads as an empty
        // string.
        QCOMPARE(w<QLineEdit>("edMailEmpfaenger")->property("kbFieldColour").toString(),
                 QStringLiteral("missing"));
        QCOMPARE(w<QLineEdit>("edAbsName")->property("kbFieldColour").toString(), QString());
        typeInto(w<QLineEdit>("edNameEmpfaenger"), QStringLiteral("Ute Brandt"));
        typeInto(w<QLineEdit>("edMailEmpfaenger"), QStringLiteral("ute@sued.example"));
        // All four fields are filled at this point, so the missing save alone keeps the buttons
        // off.
        QVERIFY(!mapi->isEnabled());
        QVERIFY(!standard->isEnabled());
        QVERIFY(w<QLabel>("lblMeldWarnung")->isVisible());
        click("btnMeldungSpeichern");
        QVERIFY(mapi->isEnabled());
        QVERIFY(standard->isEnabled());
        // The reverse case: the list is saved, but one emptied field switches both buttons off
        // again.
        typeInto(w<QLineEdit>("edAbsMail"), QString());
        QCOMPARE(w<QLineEdit>("edAbsMail")->property("kbFieldColour").toString(), QStringLiteral("missing"));
        QVERIFY(!mapi->isEnabled());
        QVERIFY(!standard->isEnabled());
        // Back and forth: entering the page again needs a new save.
        typeInto(w<QLineEdit>("edAbsMail"), QStringLiteral("hans@example.org"));
        click("btnZurueck2");
        click("btnWeiter1");
        QVERIFY(!mapi->isEnabled());
        // The file saved before now exists, so the counter moves on from 0 to 1, and this new name
        // has not been saved yet.
        QCOMPARE(w<QLabel>("pnlDateiname")->text(), QStringLiteral("4711-D-Junioren-1.SKBc"));
    }

    void recipientsFromTheAddressBook_data() {
        QTest::addColumn<QString>("verein");
        QTest::addColumn<QString>("funktion");
        // Names are expected surname first and in alphabetical order.
        QTest::addColumn<QStringList>("names");
        QTest::newRow("all") << "alle Vereine"
                             << "alle Funktionen"
                             << QStringList{"Albrecht Tom", "Brandt Ute", "Claus Karl", "Dietz Lena"};
        QTest::newRow("club") << "TSV Nord"
                              << "alle Funktionen" << QStringList{"Albrecht Tom", "Dietz Lena"};
        QTest::newRow("function only") << "alle Vereine"
                                       << "Schiedsrichter" << QStringList{"Claus Karl"};
        // Both filters apply together: TSV Nord alone gives Albrecht and Dietz, and of these only
        // Dietz is Kassierer.
        QTest::newRow("club and function") << "TSV Nord"
                                           << "Kassierer" << QStringList{"Dietz Lena"};
    }
    void recipientsFromTheAddressBook() {
        QFETCH(QString, verein);
        QFETCH(QString, funktion);
        QFETCH(QStringList, names);
        toPage2();
        choose("cmbVerein", verein);
        choose("cmbFunktion", funktion);
        QCOMPARE(itemTexts(w<QComboBox>("cmbEmpfaenger")), names);
        QVERIFY(m_dialogs->shown.isEmpty());
    }

    // The combination matches nobody. The selection box is switched off, but the address field
    // stays open so that the recipient can be typed.
    void noMatchingAddressTellsToType() {
        toPage2();
        choose("cmbVerein", QStringLiteral("FC Süd"));
        choose("cmbFunktion", QStringLiteral("Trainer"));
        QCOMPARE(m_dialogs->shown.last().title, QStringLiteral("Mail versenden"));
        QVERIFY(!w<QComboBox>("cmbEmpfaenger")->isEnabled());
        QVERIFY(w<QLineEdit>("edMailEmpfaenger")->isEnabled());
    }

    void recipientWithoutAddressKeepsButtonsOff() {
        toPage2();
        // Saved first, so that the missing address is the only thing left that can keep the
        // buttons off.
        click("btnMeldungSpeichern");
        choose("cmbEmpfaenger", QStringLiteral("Claus Karl"));
        QCOMPARE(w<QLineEdit>("edNameEmpfaenger")->text(), QStringLiteral("Claus Karl"));
        QCOMPARE(w<QLineEdit>("edMailEmpfaenger")->text(), QString());
        QVERIFY(!w<QPushButton>("btnMapiSenden")->isEnabled());
        // A second pick replaces both fields, and the complete address switches the button on
        // without another save.
        choose("cmbEmpfaenger", QStringLiteral("Brandt Ute"));
        QCOMPARE(w<QLineEdit>("edMailEmpfaenger")->text(), QStringLiteral("ute.brandt@sued.example"));
        QVERIFY(w<QPushButton>("btnMapiSenden")->isEnabled());
    }

    // The default mail program gets a link to the chosen recipient, every part encoded.
    void defaultMailProgramLink() {
        // The name has an umlaut, blanks and an ampersand. Left as it is, the & would end the
        // subject and begin a new field of the link; encoded it is %26, and ü becomes the two
        // UTF-8 bytes %C3%BC.
        start(QStringLiteral("SV Grün & Weiß"));
        toPage2();
        click("btnMeldungSpeichern");
        choose("cmbEmpfaenger", QStringLiteral("Brandt Ute"));
        shoot(QStringLiteral("seite2"));
        QVERIFY(w<QLabel>("lblKeinMailprogramm")->isHidden());
        click("btnStandardSenden");
        QCOMPARE(m_dialogs->shown.last().title, QStringLiteral("Kaderblatt per Mail versenden"));
        QVERIFY(m_dialogs->lastText().contains(m_pf->folders.exportDir + "4711-D-Junioren-0.SKBc"));
        QCOMPARE(m_dialogs->openedUrls.size(), 1);
        QCOMPARE(
            QString::fromLatin1(m_dialogs->openedUrls[0].toEncoded()),
            QStringLiteral("mailto:ute.brandt@sued.example"
                           "?subject=Spielerkaderblatt%20SV%20Gr%C3%BCn%20%26%20Wei%C3%9F"
                           "&body=01.06.2017%2C%20Spielermeldung%20f%C3%BCr%20Altersklasse%20D-Junioren"));
    }

    // Without a mail program the page and both buttons say that first; no reminder to attach the
    // file follows, and nothing is handed on.
    void noMailProgramIsSaidFirst() {
        // Set before page 2 is entered, so that the page can show its notice on arrival.
        m_dialogs->setNoProgramFor(QStringLiteral("mailto"));
        toPage2();
        QVERIFY(!w<QLabel>("lblKeinMailprogramm")->isHidden());
        click("btnMeldungSpeichern");
        choose("cmbEmpfaenger", QStringLiteral("Brandt Ute"));
        shoot(QStringLiteral("seite2-ohne-mailprogramm"));
        const QString file = m_pf->folders.exportDir + "4711-D-Junioren-0.SKBc";
        for (const char *button : {"btnStandardSenden", "btnMapiSenden"}) {
            const qsizetype before = m_dialogs->shown.size();
            click(button);
            // Exactly one new message for each button, so no second one about attaching the file
            // can have followed.
            QCOMPARE(m_dialogs->shown.size(), before + 1);
            QCOMPARE(m_dialogs->shown.last().icon, kb::ui::Icon::Error);
            QVERIFY2(m_dialogs->lastText().startsWith("Es ist kein E-Mail-Programm eingerichtet"),
                     qPrintable(m_dialogs->lastText()));
            QVERIFY(m_dialogs->lastText().contains(file));
        }
        QVERIFY(m_dialogs->openedUrls.isEmpty());
    }

    void attachmentButtonHandsTheFileToTheMailProgram() {
        QTemporaryDir bin;
        installFakeMailer(bin.path());
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", bin.path().toUtf8() + ':' + path);
        const QString log = bin.filePath(QStringLiteral("args.txt"));
        qputenv("FAKE_MAIL_LOG", log.toUtf8());
        toPage2();
        click("btnMeldungSpeichern");
        choose("cmbEmpfaenger", QStringLiteral("Albrecht Tom"));
        click("btnMapiSenden");
        // Restored straight after the click and before the first comparison, because a failing
        // check returns from the test and would leave the changed PATH to the tests that follow.
        qputenv("PATH", path);
        const QStringList args = loggedArguments(log);
        // Each value is an argument of its own, so blanks, commas and umlauts need no quoting or
        // encoding here, unlike in the mailto link. The recipient comes last.
        QCOMPARE(args, (QStringList{"--subject", "Spielerkaderblatt SV Musterstadt", "--body",
                                    "01.06.2017, Spielermeldung für Altersklasse D-Junioren", "--attach",
                                    m_pf->folders.exportDir + "4711-D-Junioren-0.SKBc", "tom@nord.example"}));
        QCOMPARE(m_dialogs->shown.last().icon, kb::ui::Icon::Information); // the save, no mail error
    }

    // A hand-off that fails says in German why and what to do, above the code line.
    void failedHandOffNamesTheCause() {
        QTemporaryDir bin;
        installFakeMailer(bin.path());
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", bin.path().toUtf8() + ':' + path);
        qputenv("FAKE_MAIL_LOG", bin.filePath(QStringLiteral("args.txt")).toUtf8());
        qputenv("FAKE_MAIL_EXIT", "3");
        toPage2();
        click("btnMeldungSpeichern");
        choose("cmbEmpfaenger", QStringLiteral("Albrecht Tom"));
        click("btnMapiSenden");
        qputenv("PATH", path);
        // Cleared at once, or hand-offs in later tests would fail too.
        qunsetenv("FAKE_MAIL_EXIT");
        QCOMPARE(m_dialogs->shown.last().icon, kb::ui::Icon::Error);
        const QString text = m_dialogs->lastText();
        QVERIFY2(text.startsWith(QStringLiteral("Es ist kein E-Mail-Programm eingerichtet.")),
                 qPrintable(text));
        QVERIFY2(text.endsWith(QStringLiteral("\n\nError sending mail (3).")), qPrintable(text));
        QCOMPARE(text, kb::mailErrorText(3));
    }

    void failedSaveKeepsMailOff() {
        toPage2();
        // The recipient is filled in beforehand, so that after the failed save only the unsaved
        // list can keep the button off.
        typeInto(w<QLineEdit>("edNameEmpfaenger"), QStringLiteral("Ute"));
        typeInto(w<QLineEdit>("edMailEmpfaenger"), QStringLiteral("ute@x.example"));
        // The folder is replaced by a plain file of the same name, so neither writing into it nor
        // creating it again can succeed. chopped(1) takes the closing separator off the path to
        // get that name.
        QVERIFY(QDir(m_pf->folders.exportDir).removeRecursively());
        QVERIFY(QFile(m_pf->folders.exportDir.chopped(1)).open(QIODevice::WriteOnly)); // a file in its place
        click("btnMeldungSpeichern");
        QCOMPARE(m_dialogs->shown.last().icon, kb::ui::Icon::Error);
        QCOMPARE(m_dialogs->shown.last().title, QStringLiteral("Kaderblatt speichern"));
        QVERIFY(w<QLabel>("lblMeldWarnung")->isVisible());
        QVERIFY(!w<QPushButton>("btnMapiSenden")->isEnabled());
        QVERIFY(!wizard()->istGespeichert());
    }

    void declinedOverwriteKeepsTheFileAndCountsAsSaved() {
        toPage2();
        // The file is created after the wizard has proposed the name. Had it existed earlier, the
        // counter would have moved on and nothing would be overwritten.
        const QString file = m_pf->folders.exportDir + w<QLabel>("pnlDateiname")->text();
        {
            // The inner block closes the file, so its content is on disk before the wizard looks
            // at it.
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("alt");
        }
        m_dialogs->setNextAnswer(false);
        click("btnMeldungSpeichern");
        // Two messages came up: the question about overwriting, then an information. The list
        // counts as saved although the file keeps its old content.
        QCOMPARE(m_dialogs->shown[m_dialogs->shown.size() - 2].icon, kb::ui::Icon::Question);
        QCOMPARE(m_dialogs->shown.last().icon, kb::ui::Icon::Information);
        QVERIFY(wizard()->istGespeichert());
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("alt"));
    }

    void privateDataLeaveTheListWhenNotExported_data() {
        QTest::addColumn<bool>("exportieren");
        QTest::newRow("nicht exportieren") << false;
        QTest::newRow("exportieren") << true;
    }
    void privateDataLeaveTheListWhenNotExported() {
        QFETCH(bool, exportieren);
        // Gives Abel a street, one of the private fields, before the wizard reads the players.
        exec(QStringLiteral("UPDATE Spieler SET Strasse = 'Am Ring 3' WHERE Passnummer = 'ab123'"));
        click("btnKaderblattErstellen");
        // The choice is made on page 0, which is why the test does not use toPage2(). The activity
        // filter can stay as it is, because Abel is active.
        click(exportieren ? "chkPrivatExport" : "chkPrivatNichtExport");
        choose("cmbAltersklasse2", QStringLiteral("D-Junioren"));
        click("btnWeiter");
        clickRow("LG1", 0);
        click("btnSpielerUebernehmen");
        // Until the save the street is shown in either case; the choice takes effect when the list
        // is saved, in the grid as well as in the file.
        QCOMPARE(w<QTableWidget>("LG2")->item(0, 7)->text(), QStringLiteral("Am Ring 3"));
        click("btnWeiter1");
        click("btnMeldungSpeichern");
        const QString expected = exportieren ? QStringLiteral("Am Ring 3") : QString();
        QCOMPARE(w<QTableWidget>("LG2")->item(0, 7)->text(), expected);
        const auto read =
            kb::MeldungLesen(m_pf->folders.exportDir + "4711-D-Junioren-0.SKBc", kb::listFileKey());
        QCOMPARE(read->spielerZeilen().first().value(7), expected);
    }

    // The printout receives the list of the wizard, padded to a form.
    void printButtonHandsTheListToThePrintout() {
        installTemplates(m_pf->folders);
        toPage2();
        kb::PreparedReport shown;
        // Takes a copy of the prepared report for the checks below. The lambda refers to a local
        // variable, which is why cleanup removes the presenter.
        kb::ui::setReportPresenter([&](QWidget *, const kb::PreparedReport &r) { shown = r; });
        click("btnMeldungDrucken");
        QVERIFY2(m_dialogs->shown.isEmpty(), qPrintable(m_dialogs->lastText()));
        QCOMPARE(shown.datasets.size(), 1);
        // One player and 20 blank rows fill the form; the player is in row 0.
        QCOMPARE(shown.datasets[0].rows.size(), 21);
        QCOMPARE(shown.datasets[0].text(0, shown.datasets[0].columns.indexOf("NameVorname")),
                 QStringLiteral("Abel, Anna"));
        QVERIFY(shown.html.contains(QStringLiteral("Spielermeldung für Altersklasse D-Junioren")));
        QVERIFY(shown.html.contains(QStringLiteral("Spielzeit 2017/2018")));
    }

    void addressListWindowOpensWithTheRemark() {
        installTemplates(m_pf->folders);
        toPage2();
        // The remark becomes the title in the address window unchanged, quotes included; in the
        // printed list the double quotes turn into single ones.
        typeInto(w<QLineEdit>("edBemerkung"), QStringLiteral("Adressen \"D\""));
        kb::PreparedReport shown;
        kb::ui::setReportPresenter([&](QWidget *, const kb::PreparedReport &r) { shown = r; });
        // Registered before the click, since the window may hold up the test until it is closed.
        // The handler prints first and then closes it with btnEnde.
        onNextDialog([](QDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Adressliste aus Spielerkaderblatt drucken"));
            QCOMPARE(d->findChild<QLineEdit *>("edTitel")->text(), QStringLiteral("Adressen \"D\""));
            QTest::mouseClick(d->findChild<QPushButton *>("btnListeDrucken"), Qt::LeftButton);
            QTest::mouseClick(d->findChild<QPushButton *>("btnEnde"), Qt::LeftButton);
        });
        click("btnAdressListeDrucken");
        // One row for one player: this printout is not padded to a form.
        QCOMPARE(shown.datasets.value(0).rows.size(), 1);
        // Whether the single quote is written as a character or as an HTML entity does not matter,
        // so both are accepted.
        QVERIFY2(shown.html.contains(QStringLiteral("Adressen 'D'")) ||
                     shown.html.contains(QStringLiteral("Adressen &#39;D&#39;")),
                 qPrintable(shown.html));
    }
};

QTEST_MAIN(TestKaderblattAssistent)
#include "tst_kaderblattassistent.moc"
