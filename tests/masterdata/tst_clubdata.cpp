/*
 * Checks the club data against a real program folder: the completeness rule on plain rows, then
 * the page that edits and saves the single Lizenz row. The save tests open a ProgramFolder, load a
 * ClubPage on its session, type into the edits by object name and save by button or by
 * VereinSpeichern. They then compare the row read back with SQL, the session's club settings and
 * the dialogs collected by ScriptedDialogs. load() has to come before typing, because the page
 * edits the row it has read.
 */
#include "masterdata/clubdata.h"
#include "masterdata/ui/clubpage.h"
#include "testutil.h"
#include "widgettestutil.h"

#include <QLineEdit>
#include <QPushButton>

using namespace kbtest;

namespace {

// The defaults make a complete record, so a test clears just the member whose absence it is about.
struct ClubFields {
    QString nr = "4711", verein = "SV Musterstadt", name = "Meier", vorname = "Hans", strasse = "Hauptstr. 1",
            plz = "12345", ort = "Musterstadt", email = "hans@example.org";
};

// QVERIFY2 by default returns from this helper alone: a missing edit marks the test as failed, but
// fill() still goes on to the next field.
void typeInto(kb::ui::ClubPage &page, const QString &field, const QString &text) {
    auto *edit = page.findChild<QLineEdit *>(field);
    QVERIFY2(edit, qPrintable(field));
    // The qualification is needed: inside this namespace the unqualified name finds the function
    // above and hides the one from kbtest.
    kbtest::typeInto(edit, text);
}

// Empty members are typed as well, so a cleared member leaves its edit blank whatever the page had
// loaded.
void fill(kb::ui::ClubPage &page, const ClubFields &c) {
    const QList<std::pair<const char *, QString>> values = {
        {"DBEdit11", c.nr},     {"DBEdit1", c.verein}, {"DBEdit2", c.name}, {"DBEdit3", c.vorname},
        {"DBEdit4", c.strasse}, {"DBEdit5", c.plz},    {"DBEdit6", c.ort},  {"DBEdit12", c.email}};
    for (const auto &[field, value] : values)
        typeInto(page, QLatin1String(field), value);
}

} // namespace

class TestClubData : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // "field" names the value that is blanked, "ok" the expected verdict. The "suffices" rows are
    // named after the value that remains: "first name suffices" blanks the surname.
    void completenessCheck_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("ok");
        QTest::newRow("complete") << QString() << true;
        QTest::newRow("no e-mail") << "email" << false;
        QTest::newRow("no club number") << "nr" << false;
        QTest::newRow("no club name") << "verein" << false;
        QTest::newRow("no street") << "strasse" << false;
        // Contact and place are each judged as a pair. With name blanked, the contact is still "V"
        // from vorname; with ort blanked, the place line is still "1" from plz.
        QTest::newRow("first name suffices") << "name" << true;
        QTest::newRow("surname suffices") << "vorname" << true;
        QTest::newRow("postcode suffices") << "ort" << true;
        QTest::newRow("town suffices") << "plz" << true;
    }
    void completenessCheck() {
        QFETCH(QString, field);
        QFETCH(bool, ok);
        kb::LizenzRow r;
        r.vereinNr = "1";
        r.verein = "V";
        r.name = "N";
        r.vorname = "V";
        r.strasse = "S";
        r.plz = "1";
        r.ort = "O";
        r.email = "e@x";
        // The map holds pointers into r, so blanking through it changes the row that is converted
        // below.
        const QHash<QString, QString *> fields = {
            {"email", &r.email}, {"nr", &r.vereinNr},     {"verein", &r.verein}, {"strasse", &r.strasse},
            {"name", &r.name},   {"vorname", &r.vorname}, {"ort", &r.ort},       {"plz", &r.plz}};
        // Two spaces instead of an empty string, so the check has to trim. A name that is not a
        // key would yield a null pointer here, so each name in the data rows needs an entry in the
        // map.
        if (!field.isEmpty())
            *fields.value(field) = QStringLiteral("  ");
        QCOMPARE(kb::LizDatenOK(kb::ClubData::fromRow(r)), ok);
    }

    // The parts are trimmed before they are joined, and an empty part brings no separator: " Hans"
    // and "Meier " become "Hans Meier", while an empty postcode leaves "Musterstadt" without a
    // leading space.
    void clubDataJoinsAndTrims() {
        kb::LizenzRow r;
        r.vorname = " Hans";
        r.name = "Meier ";
        r.plz = "";
        r.ort = "Musterstadt";
        r.strasse = " Weg 2 ";
        const kb::ClubData c = kb::ClubData::fromRow(r);
        QCOMPARE(c.contactName, QStringLiteral("Hans Meier"));
        QCOMPARE(c.placeLine, QStringLiteral("Musterstadt"));
        QCOMPARE(c.street, QStringLiteral("Weg 2"));
    }

    void fieldsLimitedToTheirColumns() {
        ProgramFolder pf;
        QVERIFY(pf.open());
        kb::ui::ClubPage page(pf.session);
        QVERIFY(page.load().ok());
        const QList<std::pair<const char *, int>> widths = {
            {"DBEdit11", 10}, {"DBEdit1", 30}, {"DBEdit5", 7}, {"DBEdit12", 50}, {"DBEdit3", 30}};
        for (const auto &[field, width] : widths)
            QCOMPARE(page.findChild<QLineEdit *>(QLatin1String(field))->maxLength(), width);
        QCOMPARE(page.findChild<QLineEdit *>("DBEdit11")->property("kbFieldColour").toString(),
                 QStringLiteral("yellow"));
        QCOMPARE(page.findChild<QLineEdit *>("DBEdit12")->property("kbFieldColour").toString(),
                 QStringLiteral("yellowStrong"));
        // property() returns an invalid QVariant for a property that was never set, so an
        // uncoloured field is one without the property, not one with an empty colour.
        QVERIFY(!page.findChild<QLineEdit *>("DBEdit7")->property("kbFieldColour").isValid());
    }

    // A missing e-mail address is tolerated when the page is left through VereinSpeichern and
    // reported when the button is pressed. The data is stored in both cases.
    void saveWithoutEmailWarnsOnSaveButNotOnLeaving() {
        ProgramFolder pf;
        QVERIFY(pf.open());
        kb::ui::ScriptedDialogs dialogs;
        kb::ui::ClubPage page(pf.session);
        QVERIFY(page.load().ok());
        ClubFields c;
        c.email.clear();
        fill(page, c);
        QVERIFY(page.isEditing());
        page.VereinSpeichern();
        QVERIFY(dialogs.shown.isEmpty());
        QCOMPARE(scalar("SELECT Verein FROM Lizenz").toString(), QStringLiteral("SV Musterstadt"));

        // A second change gives the button something of its own to store, so the query for
        // "Schulze" cannot be met by the first save.
        typeInto(page, "DBEdit2", "Schulze");
        QTest::mouseClick(page.findChild<QPushButton *>("btnAenderungenSpeichern"), Qt::LeftButton);
        QCOMPARE(scalar("SELECT Name FROM Lizenz").toString(), QStringLiteral("Schulze"));
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].icon, kb::ui::Icon::Warning);
        QCOMPARE(dialogs.shown[0].title, QStringLiteral("Vereinsdaten"));
        QCOMPARE(dialogs.shown[0].text, kb::ClubTexts::incompleteOnSave);
        QVERIFY(!page.isEditing());
    }

    // The warning on leaving does not come from LizDatenOK: that check still passes with "12345"
    // as the place line, yet the empty town is reported.
    void leavingWithEmptyTownSavesAndWarns() {
        ProgramFolder pf;
        QVERIFY(pf.open());
        kb::ui::ScriptedDialogs dialogs;
        kb::ui::ClubPage page(pf.session);
        QVERIFY(page.load().ok());
        ClubFields c;
        c.ort.clear();
        fill(page, c);
        page.VereinSpeichern();
        // The warning does not hold the save back; the row is already written when the message has
        // been shown.
        QCOMPARE(scalar("SELECT PLZ FROM Lizenz").toString(), QStringLiteral("12345"));
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].text,
                 QStringLiteral("Die gelb hinterlegten Felder müssen ausgefüllt sein,\n"
                                "damit Sie eine Spielermeldung drucken oder versenden können."));
        // The place line is not empty, so the completeness check passes.
        QVERIFY(kb::LizDatenOK(pf.session.club().club));
        // Nothing pending: leaving again says nothing.
        page.VereinSpeichern();
        QCOMPARE(dialogs.shown.size(), 1);
    }

    void newClubNumberReachesEveryPlayerAtOnce() {
        ProgramFolder pf;
        QVERIFY(pf.open());
        // One player carries another club number and one has NULL. An update that compared with a
        // former number would miss the NULL, so both are expected to end up with '4711'.
        exec("INSERT INTO Spieler (Passnummer, Name, Verein) VALUES ('1', 'A', '111'), ('2', 'B', NULL)");
        kb::ui::ScriptedDialogs dialogs;
        kb::ui::ClubPage page(pf.session);
        // The page asks this callback for the style index, so the 7 read from Skin below can be
        // traced to it.
        page.setStyleIndexSource([] { return 7; });
        QVERIFY(page.load().ok());
        fill(page, ClubFields());
        QTest::mouseClick(page.findChild<QPushButton *>("btnAenderungenSpeichern"), Qt::LeftButton);
        QVERIFY(dialogs.shown.isEmpty());
        QCOMPARE(scalar("SELECT count(*) FROM Spieler WHERE Verein = '4711'").toInt(), 2);
        // Saving also refreshes the session's copy; no second load() happens before these
        // comparisons.
        QCOMPARE(pf.session.club().club.name, QStringLiteral("SV Musterstadt"));
        QCOMPARE(pf.session.club().club.contactName, QStringLiteral("Hans Meier"));
        // The selected style is stored with the club data.
        QCOMPARE(scalar("SELECT Skin FROM Lizenz").toInt(), 7);
        // A typed apostrophe or quote is data, not SQL.
        typeInto(page, "DBEdit1", "Kickers '04 \"Süd\"");
        QTest::mouseClick(page.findChild<QPushButton *>("btnAenderungenSpeichern"), Qt::LeftButton);
        QCOMPARE(scalar("SELECT Verein FROM Lizenz").toString(), QStringLiteral("Kickers '04 \"Süd\""));
    }

    void settingsLoadedFromTheRow() {
        ProgramFolder pf;
        QVERIFY(pf.open());
        exec("UPDATE Lizenz SET StandardGeschlecht = 1, AuswahlAltersklasse = 5, AuswahlJahrVon = '2005', "
             "AuswahlAktiv = 0, Datensicherung = NULL");
        kb::ui::ClubPage page(pf.session);
        QVERIFY(page.load().ok());
        // A reference into the session: the second load() below changes the folder seen through s,
        // without club() being called again.
        const kb::ClubSettings &s = pf.session.club();
        QCOMPARE(s.listDefaults.geschlecht, 1);
        QCOMPARE(s.listDefaults.aktiv, 0);
        // StandardPrivat is not part of the UPDATE, so 1 is the value a newly opened folder
        // already has.
        QCOMPARE(s.listDefaults.privat, 1);
        QCOMPARE(s.presets.altersklasse, 5);
        QCOMPARE(s.presets.jahrVon, QStringLiteral("2005"));
        QCOMPARE(s.presets.aktiv, 0);
        // NULL in Datensicherung falls back to the backup folder of the program folder; a stored
        // path replaces it after the next load.
        QCOMPARE(s.backupFolder, pf.folders.backupDir);
        exec("UPDATE Lizenz SET Datensicherung = '/media/stick/'");
        QVERIFY(page.load().ok());
        QCOMPARE(s.backupFolder, QStringLiteral("/media/stick/"));
    }

    void listDefaultsStored() {
        ProgramFolder pf;
        QVERIFY(pf.open());
        kb::ui::ScriptedDialogs dialogs;
        kb::ui::btnStandardSpeichernClick(nullptr, pf.session.club().listDefaults, 1, std::nullopt, 0);
        // The three columns are joined into one string, so "100" means Geschlecht 1, Aktiv 0 and
        // Privat 0. A NULL in one of them would make the whole result NULL and fail the
        // comparison.
        QCOMPARE(
            scalar("SELECT StandardGeschlecht || StandardAktiv || StandardPrivat FROM Lizenz").toString(),
            QStringLiteral("100"));
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].icon, kb::ui::Icon::Information);
        QCOMPARE(dialogs.shown[0].title, QStringLiteral("Als Standard speichern"));
        QCOMPARE(
            dialogs.shown[0].text,
            QStringLiteral("Die Einstellungen in den Bereichen\n'für alle Meldungen' und 'private Dateien "
                           "exportieren'\nwurden als Standard gespeichert."));
    }
};

QTEST_MAIN(TestClubData)
#include "tst_clubdata.moc"
