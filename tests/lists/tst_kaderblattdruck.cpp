// The printouts of a registration list: the list as a form, and the address list of its players.
#include "core/clock.h"
#include "lists/kaderblattdruck.h"
#include "lists/meldung.h"
#include "report/printtest.h"

#include <QRegularExpression>

using namespace kb;

namespace {

// Builds one register row as wide as Feld::Anzahl; fields not set here stay empty. Both
// eligibility dates are the same for each player, and the form test below looks for exactly these
// two texts.
QStringList player(const QString &pass, const QString &name, const QString &vorname, const QString &born) {
    QStringList r(Feld::Anzahl);
    r[Feld::Passnummer] = pass;
    r[Feld::Name] = name;
    r[Feld::Vorname] = vorname;
    r[Feld::GebDat] = born;
    r[Feld::SpielBerPflicht] = QStringLiteral("01.08.2016");
    r[Feld::SpielBerFreund] = QStringLiteral("15.07.2016");
    return r;
}

// Pass numbers are filled with zeros to three digits: i = 0 gives P001 with Spieler1, i = 29 gives
// P030 with Spieler30. With n = 0 the list is empty.
QList<QStringList> players(int n) {
    QList<QStringList> list;
    for (int i = 0; i < n; ++i)
        list << player(QStringLiteral("P%1").arg(i + 1, 3, 10, QChar(u'0')),
                       QStringLiteral("Spieler%1").arg(i + 1), QStringLiteral("Vor"),
                       QStringLiteral("01.02.2005"));
    return list;
}

// The values differ from each other so that each can be found on its own in the rendered text.
Meldungsdruck::Angaben angaben() {
    Meldungsdruck::Angaben a;
    a.titel = QStringLiteral("Spielermeldung für Altersklasse D-Junioren");
    a.verein = QStringLiteral("SV Grün-Weiß O'Neill");
    a.vereinNr = QStringLiteral("4711");
    a.spielzeit = QStringLiteral("2017/2018");
    a.name = QStringLiteral("Hans Meier");
    a.strasse = QStringLiteral("Hauptstr. 1");
    a.ort = QStringLiteral("12345 Musterstadt");
    a.telPriv = QStringLiteral("0711 1");
    a.telMobil = QStringLiteral("0170 2");
    a.mail = QStringLiteral("hans@example.org");
    return a;
}

} // namespace

// Qt Test calls init and cleanup around each data row, so each row works with a ProgramFolder of
// its own. aufbauen builds the rows of a printout, vorbereiten makes a report from them, and
// renderedText returns its text for the checks.
class TestKaderblattDruck : public QObject {
    Q_OBJECT

    kbtest::ProgramFolder *m_pf = nullptr;

private Q_SLOTS:
    void init() {
        // The clock is fixed before the folder is opened, so anything that asks for the date from
        // here on gets 1 June 2017. The templates come last because they go into the opened
        // folder.
        Clock::setFixed(QDateTime(QDate(2017, 6, 1), QTime(12, 0)));
        m_pf = new kbtest::ProgramFolder;
        QVERIFY(m_pf->open());
        kbtest::installTemplates(m_pf->folders);
    }
    // Qt Test runs this after a failed check too, when the rest of the test function has been
    // left, so the folder is released here and not at the end of each test.
    void cleanup() {
        delete m_pf;
        Clock::setFixed({});
    }

    void nameWithAndWithoutFirstName() {
        QCOMPARE(Meldungsdruck::nameVorname("Abel", "Anna"), QStringLiteral("Abel, Anna"));
        QCOMPARE(Meldungsdruck::nameVorname("Abel", ""), QStringLiteral("Abel"));
        QCOMPARE(Meldungsdruck::nameVorname("", ""), QString());
    }

    // Padding ends at 20 players: 19 still give 21 lines, but 20 give 20 and 30 give 30.
    void formIsPaddedToTwentyOneLines_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("lines");
        QTest::newRow("no player") << 0 << 21;
        QTest::newRow("3 players") << 3 << 21;
        QTest::newRow("19 players") << 19 << 21;
        QTest::newRow("20 players") << 20 << 20;
        QTest::newRow("30 players") << 30 << 30;
    }
    void formIsPaddedToTwentyOneLines() {
        QFETCH(int, count);
        QFETCH(int, lines);
        QVERIFY(Meldungsdruck::aufbauen(players(count)).ok());
        // The rows are read back from the Temp scratch dataset, where aufbauen left them.
        const Result<ReportDataset> ds = ReportOutput::readDataset(ReportOutput::Scratch::Temp);
        QVERIFY(ds.ok());
        QCOMPARE(ds->rows.size(), lines);
        QCOMPARE(ds->columns.mid(ds->columns.size() - 5),
                 (QStringList{"NameVorname", "Passnummer", "GebDat", "SpBerecht", "SpBerechtFreund"}));
        const int name = int(ds->columns.indexOf("NameVorname"));
        // Lines from count on are padding and have no name. With 3 players, rows 0 to 2 must have
        // one and rows 3 to 20 must not.
        for (int r = 0; r < lines; ++r)
            QCOMPARE(ds->text(r, name).isEmpty(), r >= count);
    }

    void printedFormShowsHeaderSenderAndPlayersInOrder() {
        QTemporaryDir dir;
        QList<QStringList> list{player("ab123", "Abel", "Anna", "01.05.2006"),
                                player("OE-500", "Özdemir", "", "02.02.2007"),
                                player("ZA-700", "Zander", "Tim", "03.03.2005")};
        const QString text = kbtest::renderedText(
            Meldungsdruck::vorbereiten(m_pf->session.reportContext(), list, angaben()), dir.path());
        for (const char *part :
             {"Spielermeldung für Altersklasse D-Junioren", "SV Grün-Weiß O'Neill, 4711",
              "Spielzeit 2017/2018", "Hans Meier", "Hauptstr. 1", "12345 Musterstadt", "0711 1", "0170 2",
              "hans@example.org", "01.05.2006", "01.08.2016", "15.07.2016"})
            QVERIFY2(text.contains(QString::fromUtf8(part)),
                     qPrintable(QString::fromUtf8(part) + u'\n' + text));
        QVERIFY2(kbtest::inOrder(text, {"Abel, Anna", "ab123", "Özdemir", "OE-500", "Zander, Tim"}),
                 qPrintable(text));
        // Without a first name the comma must go as well, as in nameVorname.
        QVERIFY(!text.contains(QStringLiteral("Özdemir,")));
        // 21 numbered lines: 3 players and 18 empty form lines.
        const QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        // Splitting at white space compares whole words, so digits inside a date or phone number
        // do not pass for a line number.
        QVERIFY(words.contains(QStringLiteral("21")));
        QVERIFY(!words.contains(QStringLiteral("22")));
        // KB_KEEP_PDF names a folder in which to keep the PDF. The copy has to happen here,
        // because dir deletes its content when it goes out of scope.
        if (qEnvironmentVariableIsSet("KB_KEEP_PDF"))
            QFile::copy(dir.path() + "/out.pdf", qEnvironmentVariable("KB_KEEP_PDF") + "/meldung.pdf");
    }

    void addressListHonoursItsFlags_data() {
        // Each flag is on in one row and off in another. The phone flag governs both the phone
        // number and the mail address.
        QTest::addColumn<bool>("pass");
        QTest::addColumn<bool>("born");
        QTest::addColumn<bool>("address");
        QTest::addColumn<bool>("phone");
        QTest::newRow("all") << true << true << true << true;
        QTest::newRow("nothing extra") << false << false << false << false;
        QTest::newRow("address only") << false << false << true << false;
        QTest::newRow("pass and phone") << true << false << false << true;
    }
    void addressListHonoursItsFlags() {
        QFETCH(bool, pass);
        QFETCH(bool, born);
        QFETCH(bool, address);
        QFETCH(bool, phone);
        kbtest::loadFixture(QStringLiteral("printouts/spieler.sql"));
        // Özdemir before Adler as in the list; a pass number no longer in the register adds nothing.
        QVERIFY(AdrSpielerDruck::aufbauen({"1003", "weg", "1001"}).ok());
        AdrSpielerDruck::Ausgabe a{pass, born, address, phone};
        QTemporaryDir dir;
        const QString text = kbtest::renderedText(
            AdrSpielerDruck::vorbereiten(m_pf->session.reportContext(), QStringLiteral("SV Musterstadt"),
                                         QStringLiteral(" Eltern \"D\" "), a),
            dir.path());
        // The title goes in with double quotes and must come out with single ones.
        QVERIFY2(kbtest::inOrder(text, {"Eltern 'D'", "Özdemir", "Adler"}), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("SV Musterstadt")));
        // Comparing with the flag tests both directions: the value must be there when the flag is
        // set and absent when it is not.
        QCOMPARE(text.contains(QStringLiteral("1001")), pass);
        QCOMPARE(text.contains(QStringLiteral("01.03.2005")), born);
        QCOMPARE(text.contains(QStringLiteral("Amselweg 1")), address);
        QCOMPARE(text.contains(QStringLiteral("0711 1111")), phone);
        QCOMPARE(text.contains(QStringLiteral("anna.adler@example.org")), phone);
        // Only the row with all four flags keeps its file, so the rows do not compete for one
        // name.
        if (qEnvironmentVariableIsSet("KB_KEEP_PDF") && pass && born && address && phone)
            QFile::copy(dir.path() + "/out.pdf", qEnvironmentVariable("KB_KEEP_PDF") + "/adrliste.pdf");
    }

    void addressListRowsAreBuiltOnce() {
        kbtest::loadFixture(QStringLiteral("printouts/spieler.sql"));
        QVERIFY(AdrSpielerDruck::aufbauen({"1001", "1002"}).ok());
        // The player is deleted between building and preparing. If vorbereiten read the register
        // again, it would find one row instead of two.
        kbtest::exec(QStringLiteral("DELETE FROM Spieler WHERE Passnummer = '1002'"));
        const Result<PreparedReport> first =
            AdrSpielerDruck::vorbereiten(m_pf->session.reportContext(), "V", "T", {true, true, true, true});
        // Other flags on the same rows: they choose what is printed, not how many rows there are.
        const Result<PreparedReport> second = AdrSpielerDruck::vorbereiten(m_pf->session.reportContext(), "V",
                                                                           "T", {false, false, false, false});
        QVERIFY(first.ok() && second.ok());
        QCOMPARE(first->datasets[0].rows.size(), 2);
        QCOMPARE(second->datasets[0].rows.size(), 2);
    }
};

QTEST_MAIN(TestKaderblattDruck)
#include "tst_kaderblattdruck.moc"
