// The player list printout: description, selection, private data, club name, and kbtool.
#include "core/clock.h"
#include "masterdata/clubdata.h"
#include "masterdata/spielerliste.h"
#include "masterdata/ui/playerpage.h"
#include "masterdata/ui/spielerdruck.h"
#include "report/printtest.h"
#include "report/ui/reportpreview.h"
#include "widgettestutil.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

using namespace kb;

// The tests follow a printout from the chosen class to the finished page: spielerDruckAuswahl
// makes the selection, Spielerliste::vorbereiten fills the dataset and the template, and
// ReportDocument writes PDF or CSV. The last ones reach the same path through the buttons and
// through kbtool.
class TestSpielerliste : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Fixes the current year to 2017, from which the birth years of the classes in this process
    // are counted.
    void init() { Clock::setFixed(QDateTime(QDate(2017, 6, 1), QTime(12, 0))); }
    void cleanup() {
        Clock::setFixed({});
        // The presenter is global and the tests install lambdas that hold references to their
        // local variables. It must be taken out before another test could call it with those
        // variables gone.
        ui::setReportPresenter({});
    }

    // Qt Test pairs a test with its rows by name: selectionForClass runs once for each row of
    // selectionForClass_data. Renaming one without the other separates them.
    void selectionForClass_data();
    void selectionForClass();
    void selectionListsMatchingPlayersInNameOrder_data();
    void selectionListsMatchingPlayersInNameOrder();
    void namesEqualButForCaseKeepOneOrder();
    void privateDataOnlyWhenAsked_data();
    void privateDataOnlyWhenAsked();
    void clubNameWithApostrophe();
    void longListKeepsEveryRowAndColumn_data();
    void longListKeepsEveryRowAndColumn();
    void longWordsBreakInsideTheirColumn_data();
    void longWordsBreakInsideTheirColumn();
    void printButtonShowsErrorForMissingTemplate();
    void playerPagePrintsItsDialogsSelection();
    void commandLineWritesPdf();
};

void TestSpielerliste::selectionForClass_data() {
    QTest::addColumn<int>("klasse");
    QTest::addColumn<QString>("von");
    QTest::addColumn<QString>("bis");
    QTest::addColumn<QString>("text");
    QTest::newRow("D") << 5 << "01.01.2005"
                       << "31.12.2006"
                       << "D-Junioren, Jahrgang 2005 bis 2006, aktiv, weiblich";
    QTest::newRow("seniors") << 1 << "01.01.1947"
                             << "31.12.1998"
                             << "Senioren, Jahrgang 1947 bis 1998, aktiv, weiblich";
    // "alle Spieler" has no newest year, so the upper bound is left as day and month only. The
    // lower one starts at the oldest selectable year, 2017 - 70.
    QTest::newRow("all") << 0 << "01.01.1947"
                         << "31.12."
                         << "alle Spieler, aktiv, weiblich";
}

void TestSpielerliste::selectionForClass() {
    QFETCH(int, klasse);
    QFETCH(QString, von);
    QFETCH(QString, bis);
    QFETCH(QString, text);
    // The arguments after the class are 0 for active, 0 for female and false for no private data;
    // the first two show up as "aktiv, weiblich" in the text.
    const SpielerDruckAuswahl a = spielerDruckAuswahl(klasse, 0, 0, false);
    QCOMPARE(a.von, von);
    QCOMPARE(a.bis, bis);
    QCOMPARE(a.beschreibung, text);
    QVERIFY(!a.privat);
}

// The names are chosen for their sorting: Özdemir belongs under O and the lower-case zander before
// Ziegler, while an order by character codes would put both behind Ziegler.
void TestSpielerliste::selectionListsMatchingPlayersInNameOrder_data() {
    QTest::addColumn<int>("klasse");
    QTest::addColumn<int>("aktiv");
    QTest::addColumn<int>("geschlecht");
    QTest::addColumn<QStringList>("listed");
    const QStringList all = {"Adler", "Berger", "Cramer",  "Dorn",   "Engel",  "Fuchs",
                             "Gast",  "Huber",  "Özdemir", "zander", "Ziegler"};
    QTest::newRow("D, active, female")
        << 5 << 0 << 0 << QStringList{"Adler", "Berger", "Özdemir", "zander", "Ziegler"};
    QTest::newRow("all, all, all") << 0 << 2 << 2 << all;
    QTest::newRow("D, all, male") << 5 << 2 << 1 << QStringList{"Cramer"};
    QTest::newRow("D, inactive, all") << 5 << 1 << 2 << QStringList{"Dorn"};
    // A selection without players still has to give a printout, with a count of 0 and a line
    // saying so.
    QTest::newRow("G, nobody") << 8 << 2 << 2 << QStringList{};
}

void TestSpielerliste::selectionListsMatchingPlayersInNameOrder() {
    QFETCH(int, klasse);
    QFETCH(int, aktiv);
    QFETCH(int, geschlecht);
    QFETCH(QStringList, listed);
    kbtest::ProgramFolder pf;
    QVERIFY(pf.open());
    // The templates have to be in the report folder before vorbereiten is called; without them it
    // yields an error instead of a report.
    kbtest::installTemplates(pf.folders);
    kbtest::loadFixture("printouts/spieler.sql");
    const QString text =
        kbtest::renderedText(Spielerliste::vorbereiten(pf.session.reportContext(),
                                                       spielerDruckAuswahl(klasse, aktiv, geschlecht, true)),
                             pf.dir.path());
    const QStringList everyone = {"Adler", "Berger", "Cramer",  "Dorn",   "Engel",  "Fuchs",
                                  "Gast",  "Huber",  "Özdemir", "zander", "Ziegler"};
    // Compares presence with expectation for all eleven names, so a player who is listed wrongly
    // fails the test just as a missing one does.
    for (const QString &name : everyone)
        QVERIFY2(text.contains(name) == listed.contains(name), qPrintable(name + "\n" + text));
    // Presence alone says nothing about sorting; this checks that the names follow each other in
    // the expected order.
    QVERIFY2(kbtest::inOrder(text, listed), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("%1 Spieler").arg(listed.size())));
    if (listed.isEmpty())
        QVERIFY(text.contains("Keine Spieler zu dieser Auswahl."));
}

// Names a German reader sees as equal: the ones written with a capital first, then equal names in
// the order they were entered, whatever the backend's own text order does with them.
void TestSpielerliste::namesEqualButForCaseKeepOneOrder() {
    kbtest::ProgramFolder pf;
    QVERIFY(pf.open());
    // The rows are entered in an order that differs from the expected one, and both spellings of
    // müller occur twice, so that sorting and ties are tested together.
    for (const auto &[pass, name] : {std::pair{"9001", "müller"},
                                     {"9002", "Müller"},
                                     {"9003", "Müller"},
                                     {"9004", "Muller"},
                                     {"9005", "müller"}})
        kbtest::exec(
            "INSERT INTO Spieler (Passnummer, Name, Vorname, GebDat, Aktiv, Geschlecht) VALUES (?, ?, "
            "'Anna', '2005-01-01', 1, 0)",
            {QString::fromLatin1(pass), QString::fromUtf8(name)});
    // aufbauen only fills the scratch table. It has to run before readDataset, and as no report is
    // laid out, no templates are needed.
    QVERIFY(Spielerliste::aufbauen(spielerDruckAuswahl(0, 2, 2, false)).ok());
    const Result<ReportDataset> ds = ReportOutput::readDataset(ReportOutput::Scratch::Temp);
    QVERIFY2(ds.ok(), qPrintable(ds.error()));
    QStringList order;
    for (int r = 0; r < ds->rows.size(); ++r)
        order << ds->text(r, ds->columns.indexOf("Passnummer"));
    // Muller, entered fourth, comes first because the plain letter precedes the umlaut when the
    // rest is equal. Then follow the two Müller, 9002 before 9003 as entered, and last the two
    // müller, 9001 before 9005.
    QCOMPARE(order, QStringList({"9004", "9002", "9003", "9001", "9005"}));
}

void TestSpielerliste::privateDataOnlyWhenAsked_data() {
    QTest::addColumn<bool>("privat");
    QTest::newRow("ausgeben") << true;
    QTest::newRow("nicht ausgeben") << false;
}

void TestSpielerliste::privateDataOnlyWhenAsked() {
    QFETCH(bool, privat);
    kbtest::ProgramFolder pf;
    QVERIFY(pf.open());
    kbtest::installTemplates(pf.folders);
    kbtest::loadFixture("printouts/spieler.sql");
    const Result<PreparedReport> r =
        Spielerliste::vorbereiten(pf.session.reportContext(), spielerDruckAuswahl(5, 0, 0, privat));
    const QString text = kbtest::renderedText(r, pf.dir.path());
    // Name, birth date and this remark do not count as private: they must be there in both runs.
    QVERIFY2(text.contains("Adler") && text.contains("01.03.2005") && text.contains("Torwart"),
             qPrintable(text));
    // Comparing with privat lets one list serve both rows: each entry must appear when private
    // data is asked for and must be absent when it is not.
    for (const char *secret : {"Amselweg", "70173", "0711 1111", "0711 1112", "0170 1113", "0711 1114",
                               "anna.adler@example.org", "Zollstraße", "clara@example.org"})
        QVERIFY2(text.contains(QString::fromUtf8(secret)) == privat, secret);
    // Nor do they reach the scratch table, from which the data export reads.
    ReportDocument doc(r.value());
    QCOMPARE(doc.csv().contains("Amselweg"), privat);
}

void TestSpielerliste::longListKeepsEveryRowAndColumn_data() {
    QTest::addColumn<bool>("privat");
    QTest::newRow("mit privaten Daten") << true;
    QTest::newRow("ohne private Daten") << false;
}

// A register of more than a hundred players: every row once, numbers of three digits on one line,
// and the remark column whole within the page, with the heading on every page.
void TestSpielerliste::longListKeepsEveryRowAndColumn() {
    QFETCH(bool, privat);
    kbtest::ProgramFolder pf;
    QVERIFY(pf.open());
    kbtest::installTemplates(pf.folders);
    // The numbers are padded with zeros, so that sorting the names as text gives the same order as
    // counting: Zimmermann002 comes before Zimmermann010. The remarks can then be expected from
    // 001 to 130.
    for (int i = 1; i <= 130; ++i)
        kbtest::exec(QStringLiteral(
                         "INSERT INTO Spieler (Passnummer, Name, Vorname, GebDat, Aktiv, Geschlecht, Status, "
                         "Strasse, PLZ, Ort, EMail, Bemerkung) VALUES (?, ?, 'Jonas', '2001-02-03', 1, 1, "
                         "'Amateur', 'Hauptstraße 1', '70173', 'Stuttgart', ?, ?)"),
                     {QStringLiteral("P%1").arg(i, 4, 10, QChar(u'0')),
                      QStringLiteral("Zimmermann%1").arg(i, 3, 10, QChar(u'0')),
                      QStringLiteral("maximilian.zimmermann%1@example.org").arg(i),
                      QStringLiteral("Bemerkung%1").arg(i, 3, 10, QChar(u'0'))});
    const Result<PreparedReport> r =
        Spielerliste::vorbereiten(pf.session.reportContext(), spielerDruckAuswahl(0, 2, 2, privat));
    QVERIFY(r.ok());
    ReportDocument doc(r.value());
    const QString pdf = pf.dir.filePath("liste.pdf");
    QVERIFY(doc.writePdf(pdf).ok());
    const QList<kbtest::PdfWord> words = kbtest::pdfWords(pdf);
    QStringList remarks;
    for (const kbtest::PdfWord &w : words) {
        // The right edge is measured in points: a margin of 15 mm is 15 / 25.4 * 72, about 42.5
        // points, and 1.5 points are allowed for rounding.
        QVERIFY2(w.right <= w.pageWidth - 15 / 25.4 * 72 + 1.5, qPrintable(w.text));
        // The column heading "Bemerkung" has exactly 9 letters and is skipped by the length check.
        // A remark broken after that word would be skipped as well and so be missing from the
        // comparison below.
        if (w.text.startsWith(u"Bemerkung") && w.text.size() > 9)
            remarks << w.text;
    }
    QStringList expected;
    for (int i = 1; i <= 130; ++i)
        expected << QStringLiteral("Bemerkung%1").arg(i, 3, 10, QChar(u'0'));
    // Each row once: rows beside a page break are not also drawn, hidden, on the other page.
    QCOMPARE(remarks.join(u' '), expected.join(u' '));
    const QString text = kbtest::pdfText(pdf, true);
    // Only blanks may stand between the running number and the name. If 128 were wrapped into two
    // lines, the pattern would not match.
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral(R"(\b128 +Zimmermann128\b)"))),
             qPrintable(text));
    // A form feed ends each page in the extracted text; the empty part behind the last one must
    // not count as a page.
    const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), doc.pageCount());
    QVERIFY(pages.size() >= 3);
    // The last page is left out of this check. The size was tested just before, so the list of the
    // other pages is not empty.
    for (const QString &page : pages.first(pages.size() - 1))
        QVERIFY(page.contains(QStringLiteral("Spielberechtigung")));
}

// The lengths lie on both sides of the limit of 300 characters: 200 must be printed whole, 100000
// must be cut. With 5 and 60 players the wrapping is tried on a short and on a long list.
void TestSpielerliste::longWordsBreakInsideTheirColumn_data() {
    QTest::addColumn<int>("players");
    QTest::addColumn<int>("length");
    QTest::newRow("short list, name of 200 characters") << 5 << 200;
    QTest::newRow("long list, name of 200 characters") << 60 << 200;
    QTest::newRow("long list, name of 100000 characters") << 60 << 100000;
}

// A name without any break wider than its column wraps inside the column: the list keeps its type
// size and stays within the page, no page is blank, and a word longer than any language has does
// not fill pages.
void TestSpielerliste::longWordsBreakInsideTheirColumn() {
    QFETCH(int, players);
    QFETCH(int, length);
    QString longName;
    while (longName.size() < length)
        longName += QStringLiteral("Abcdefghij");
    // Cuts the name to the exact length, in case that is not a multiple of the ten letters added
    // in each round.
    longName.truncate(length);
    QMap<bool, double> nameHeight; // with and without the long name
    // The run without the long name comes first and gives the type size to compare with. Both runs
    // use a fresh folder and database, so no rows carry over.
    for (const bool withLong : {false, true}) {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        kbtest::installTemplates(pf.folders);
        for (int i = 1; i <= players; ++i)
            kbtest::exec(
                QStringLiteral("INSERT INTO Spieler (Passnummer, Name, Vorname, GebDat, Aktiv, Geschlecht, "
                               "Status) VALUES (?, ?, 'Jonas', '2001-02-03', 1, 1, 'Amateur')"),
                {QStringLiteral("P%1").arg(i, 4, 10, QChar(u'0')),
                 withLong && i == 2 ? longName : QStringLiteral("Zimmermann%1").arg(i, 3, 10, QChar(u'0'))});
        // The long name starts with "A" and so stands at the top of the list, before all the
        // Zimmermann rows.
        const Result<PreparedReport> r =
            Spielerliste::vorbereiten(pf.session.reportContext(), spielerDruckAuswahl(0, 2, 2, false));
        QVERIFY(r.ok());
        ReportDocument doc(r.value());
        const QString pdf = pf.dir.filePath("liste.pdf");
        QVERIFY(doc.writePdf(pdf).ok());
        // For looking at the result by eye: KB_KEEP_PDF names a directory that receives the files.
        // It must exist, and QFile::copy does not replace a file already there.
        if (!qEnvironmentVariableIsEmpty("KB_KEEP_PDF"))
            QFile::copy(pdf, qEnvironmentVariable("KB_KEEP_PDF") +
                                 QStringLiteral("/%1-%2-%3.pdf").arg(players).arg(length).arg(withLong));
        QSet<int> pagesWithText;
        for (const kbtest::PdfWord &w : kbtest::pdfWords(pdf)) {
            // The message is shortened, as a word here can be a long piece of the 100000 letters.
            QVERIFY2(w.right <= w.pageWidth - 15 / 25.4 * 72 + 1.5, qPrintable(w.text.left(40)));
            pagesWithText.insert(w.page);
            // Player 3 has the same name in both runs, since only player 2 gets the long one. The
            // height of this word therefore shows whether the list was shrunk to make room.
            if (w.text == u"Zimmermann003")
                nameHeight[withLong] = w.height;
        }
        // A page without words would be missing from the set, so equal numbers mean that no page
        // is blank.
        QCOMPARE(pagesWithText.size(), doc.pageCount());
        if (withLong) {
            // The name is there once in lines of whole pieces; one longer than any word of a
            // language is cut off after 300 characters, marked by "…".
            QString text = kbtest::pdfText(pdf);
            // The name was split over lines, with zero-width spaces as places to break. Without
            // these and all white space it is one run of letters again and can be searched.
            text.remove(QChar(0x200B));
            text.remove(QRegularExpression(QStringLiteral("\\s")));
            // For 200 characters this expects 20 pieces, for 100000 only 300 / 10 = 30. A name
            // drawn twice, for example on both sides of a page break, would give more.
            QCOMPARE(text.count(QStringLiteral("Abcdefghij")), std::min(length, 300) / 10);
            // The cut falls after 300 characters, a multiple of ten, so the mark follows directly
            // on a whole piece.
            QCOMPARE(text.contains(QStringLiteral("Abcdefghij…")), length > 300);
            QVERIFY(doc.pageCount() <= 3);
        }
    }
    // value() returns 0 for a word that was never found, which this line catches for the first
    // run. In the second run a missing word gives a difference far above 0.5.
    QVERIFY(nameHeight.value(false) > 0);
    QVERIFY2(qAbs(nameHeight.value(true) - nameHeight.value(false)) < 0.5,
             qPrintable(QStringLiteral("%1 / %2").arg(nameHeight.value(true)).arg(nameHeight.value(false))));
}

// An apostrophe ends a string literal in SQL, so these texts arrive complete only if they are
// bound or escaped on their way through the database and the template.
void TestSpielerliste::clubNameWithApostrophe() {
    kbtest::ProgramFolder pf;
    QVERIFY(pf.open());
    kbtest::installTemplates(pf.folders);
    kbtest::loadFixture("printouts/spieler.sql");
    kbtest::setClub("SV O'Neill 09", "07'123");
    SpielerDruckAuswahl a = spielerDruckAuswahl(0, 2, 2, false);
    // The description is replaced after the selection was made, which changes the printed text but
    // not the players listed.
    a.beschreibung = "Kader für's Turnier";
    const QString text =
        kbtest::renderedText(Spielerliste::vorbereiten(pf.session.reportContext(), a), pf.dir.path());
    QVERIFY2(text.count("SV O'Neill 09") >= 2, qPrintable(text)); // page header and title line
    QVERIFY(text.contains("07'123"));
    QVERIFY(text.contains("Kader für's Turnier"));
}

// The templates are left out on purpose in the first half. ScriptedDialogs records the message box
// instead of waiting for a click, and the presenter only notes whether a report got that far.
void TestSpielerliste::printButtonShowsErrorForMissingTemplate() {
    kbtest::ProgramFolder pf;
    QVERIFY(pf.open());
    kbtest::loadFixture("printouts/spieler.sql");
    ui::ScriptedDialogs dialogs;
    bool shown = false;
    ui::setReportPresenter([&](QWidget *, const PreparedReport &) { shown = true; });
    ui::druckeSpielerliste(nullptr, pf.session.reportContext(), spielerDruckAuswahl(0, 2, 2, true));
    QVERIFY(!shown);
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown[0].icon, ui::Icon::Error);
    // The message has to name the full path of the missing template, in the notation of the
    // platform.
    QVERIFY2(dialogs.lastText().contains(QDir::toNativeSeparators(pf.folders.reportDir + "KB_Spieler.fr3")),
             qPrintable(dialogs.lastText()));

    // The same call must work once the templates are there, without a restart. The count of
    // dialogs stays at 1, which is the earlier error.
    kbtest::installTemplates(pf.folders);
    ui::druckeSpielerliste(nullptr, pf.session.reportContext(), spielerDruckAuswahl(0, 2, 2, true));
    QVERIFY(shown);
    QCOMPARE(dialogs.shown.size(), 1);
}

// From the player page's print button through its dialog to the report the preview would show.
void TestSpielerliste::playerPagePrintsItsDialogsSelection() {
    kbtest::ProgramFolder pf;
    QVERIFY(pf.open());
    kbtest::installTemplates(pf.folders);
    kbtest::loadFixture("printouts/spieler.sql");
    // The presets have to be set before prepareSelectors, as the dialog is expected to open with
    // them.
    pf.session.club().presets = {5, QString(), QString(), 0, 0}; // D-Junioren, active, female
    ui::ScriptedDialogs dialogs;
    QList<PreparedReport> shown;
    ui::setReportPresenter([&](QWidget *, const PreparedReport &r) { shown << r; });
    ui::PlayerPage page(pf.session);
    page.prepareSelectors(); // as the start sequence does
    page.show();

    bool dialogSeen = false;
    // click() on the print button opens a modal dialog and does not return until that is closed.
    // The timer is therefore set beforehand and fires in the dialog's own event loop, where it can
    // press the buttons.
    QTimer::singleShot(0, qApp, [&] {
        auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(d);
        QCOMPARE(d->objectName(), "TDia2");
        // A failed QVERIFY inside the lambda leaves only the lambda. The flag lets the test itself
        // notice that the dialog was never reached.
        dialogSeen = true;
        d->findChild<QPushButton *>("btnDruckDrucken")->click();
        // The dialog stays open for a second printout with another class.
        auto *klasse = d->findChild<QComboBox *>("cmbAlter");
        klasse->setCurrentIndex(0);
        // setCurrentIndex does not emit activated, which Qt sends only for a choice made by the
        // user, so the signal is emitted by hand.
        Q_EMIT klasse->activated(0);
        d->findChild<QPushButton *>("btnDruckDrucken")->click();
        // Closing the dialog ends its event loop and lets the click that opened it return.
        d->findChild<QPushButton *>("btnDruckSchliessen")->click();
    });
    page.findChild<QToolButton *>("btnDrucken")->click();
    QVERIFY(dialogSeen);
    QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.shown.value(0).text));
    QCOMPARE(shown.size(), 2);
    const auto names = [](const PreparedReport &r) {
        QStringList out;
        const ReportDataset &ds = r.datasets.first();
        const int name = ds.columns.indexOf("Name");
        for (const QVariantList &row : ds.rows)
            out << row[name].toString();
        return out;
    };
    QCOMPARE(names(shown[0]), (QStringList{"Adler", "Berger", "Özdemir", "zander", "Ziegler"}));
    QVERIFY(shown[0].html.contains("D-Junioren, Jahrgang 2005 bis 2006, aktiv, weiblich"));
    // The second printout drops only the class; active and female still apply. It must therefore
    // list more than the five names of the first.
    QVERIFY(names(shown[1]).size() > names(shown[0]).size());
}

void TestSpielerliste::commandLineWritesPdf() {
    kbtest::ProgramFolder pf;
    QVERIFY(pf.open());
    kbtest::installTemplates(pf.folders);
    // kbtool runs on today's date: the D-Junioren are born 12 and 11 years before.
    const int y = QDate::currentDate().year();
    // Jana is born in y - 11 and fits the class, Alma in y - 13 is too old, and Max in y - 12 has
    // the right age but is male. In 2017 these years would be 2006, 2004 and 2005.
    kbtest::exec("INSERT INTO Spieler (Passnummer, Name, Vorname, GebDat, Aktiv, Geschlecht, Strasse) VALUES "
                 "('1', 'Jung', 'Jana', ?, 1, 0, 'Geheimweg 1'), ('2', 'Alt', 'Alma', ?, 1, 0, ''), "
                 "('3', 'Mann', 'Max', ?, 1, 1, '')",
                 {QStringLiteral("%1-02-02").arg(y - 11), QStringLiteral("%1-02-02").arg(y - 13),
                  QStringLiteral("%1-02-02").arg(y - 12)});
    // kbtool runs as a process of its own on the same database, so the connection of this one is
    // closed first.
    Database::close();
    const QString pdf = pf.dir.filePath("liste.pdf");
    const kbtest::ToolRun run =
        kbtest::kbtool(pf, {"drucken", "spielerliste", "--klasse", "D-Junioren", "--aktiv", "aktiv",
                            "--geschlecht", "weiblich", "--pdf", pdf});
    QVERIFY2(run.code == 0, qPrintable(run.err));
    const QString text = kbtest::pdfText(pdf);
    QVERIFY2(text.contains("Jana") && !text.contains("Alma") && !text.contains("Max"), qPrintable(text));
    QVERIFY(text.contains(
        QStringLiteral("D-Junioren, Jahrgang %1 bis %2, aktiv, weiblich").arg(y - 12).arg(y - 11)));
    QVERIFY(!text.contains("Geheimweg")); // private data only with --privat

    // An unknown class must end with code 1 and a message on the error output, not with a list of
    // all players.
    const kbtest::ToolRun unknown =
        kbtest::kbtool(pf, {"drucken", "spielerliste", "--klasse", "Z-Junioren", "--pdf", pdf});
    QCOMPARE(unknown.code, 1);
    QVERIFY(unknown.err.contains("Unbekannte Altersklasse"));
}

QTEST_MAIN(TestSpielerliste)
#include "tst_spielerliste.moc"
