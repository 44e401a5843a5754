// Two officials editing the same player, address or club data: the second save stops, and neither
// choice loses anything. The other official is a second process running the domain code, started as
// this program with "--andere-sitzung".
#include "core/changelog.h"
#include "core/clock.h"
#include "masterdata/addresses.h"
#include "masterdata/clubdata.h"
#include "masterdata/pagetestutil.h"
#include "masterdata/players.h"
#include "masterdata/ui/addresspage.h"
#include "masterdata/ui/clubpage.h"
#include "masterdata/ui/playerpage.h"
#include "widgettestutil.h"

#include <QApplication>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

using namespace kbtest;
using kb::ui::Answer;

namespace {

// The other session: opens the folder, changes the phone number of one record and saves it over
// the version it read. Exit 0 when it was saved.
int otherSession(const QStringList &args) {
    // Expects folder, kind, key and value. Exit code 2 means a wrong call or a folder that did not
    // open, 3 a record that could not be read or was not saved.
    if (args.size() != 4)
        return 2;
    const QString kind = args[1], value = args[3];
    const qint64 key = args[2].toLongLong();
    kb::Session session(kb::Folders::under(args[0]));
    if (const auto opened = kb::openProgramFolder(session); !opened.ok()) {
        qWarning().noquote() << opened.error();
        return 2;
    }
    // Generic because each repository's result carries its own record type. A save stopped by a
    // conflict is ok() but not saved(): it ends with 3 and prints nothing, whereas an error is
    // printed first.
    const auto check = [](const auto &saved) {
        if (!saved.ok())
            qWarning().noquote() << saved.error();
        return saved.ok() && saved->saved() ? 0 : 3;
    };
    if (kind == kb::ChangeLog::Art::spieler) {
        const kb::Result<kb::PlayerRecord> seen = kb::PlayerRepository::load(key);
        if (!seen.ok())
            return 3;
        // The copy is changed and the record as read is passed along with it, so that update() can
        // tell whether somebody saved in between.
        kb::PlayerRecord p = *seen;
        p.telefon1 = value;
        return check(kb::PlayerRepository::update(p, *seen));
    }
    if (kind == kb::ChangeLog::Art::adresse) {
        const kb::Result<kb::AddressRecord> seen = kb::AddressRepository::load(key);
        if (!seen.ok())
            return 3;
        kb::AddressRecord a = *seen;
        a.telPriv = value;
        return check(kb::AddressRepository::update(a, *seen));
    }
    // Whatever is neither player nor address is handled as club data. There is one such row, so
    // the key is not used here.
    const kb::Result<kb::LizenzRow> seen = kb::ClubRepository::load();
    if (!seen.ok())
        return 3;
    kb::LizenzRow r = *seen;
    r.telefonP = value;
    return check(kb::ClubRepository::save(r, *seen));
}

// Who the other session is in the record of changes: its login name ("anna") with a file, its own
// role on a server.
QString otherUser() {
    return onServer() ? QStringLiteral("kbschreiber") : QStringLiteral("anna");
}

// Returns true only when the other process ended normally with exit code 0, that is, when its save
// went through. The call blocks until then, so the other's change is stored before the test goes
// on.
bool runOtherSession(const ProgramFolder &pf, const QString &kind, qint64 key, const QString &value) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With a database file the login name is what the record of changes shows, and otherUser()
    // expects "anna" there.
    env.insert(QStringLiteral("USER"), QStringLiteral("anna"));
    // On a server the user is the role of the connection, so the child gets an address with
    // another role. Without such an address the function gives up and the calling test fails.
    if (onServer()) {
        const QByteArray uri = writingRoleUri();
        if (uri.isEmpty())
            return false;
        env.insert(QStringLiteral("KADERBLATT_DATENBANK"), QString::fromUtf8(uri));
    }
    p.setProcessEnvironment(env);
    // Passes the child's error output on to the test's own, so the warnings printed by
    // otherSession() show up in the test log.
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--andere-sitzung"), pf.dir.path(), kind, QString::number(key), value});
    // waitForFinished() also returns false when the program could not be started. After a crash
    // the exit code means nothing, hence the separate look at exitStatus().
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) {
        qWarning() << "other session did not end";
        return false;
    }
    return p.exitCode() == 0;
}

// The record of changes of one record: user, field, old and new value, oldest first.
QStringList changeRows(const QString &art, qint64 key) {
    // Sorting by LfdNr is what lets the tests take last() as the latest change and compare whole
    // lists in order.
    return rows(
        QStringLiteral("SELECT Benutzer, Feld, Alt, Neu FROM Protokoll WHERE Art = ? AND Schluessel = ? "
                       "ORDER BY LfdNr"),
        {art, QString::number(key)});
}

// Builds a line in the form rows() returns, for example 'anna','Telefon1','0711 1','0711 2'. An
// empty argument becomes ''. The four values are passed in one arg() call, so a percent sign in
// one of them is not taken for a placeholder.
QString row(const QString &user, const QString &field, const QString &alt, const QString &neu) {
    return QStringLiteral("'%1','%2','%3','%4'").arg(user, field, alt, neu);
}

// Date and time are those init() sets on the clock. The sentence is left open, and the caller
// appends " geändert." or " gelöscht.", so one helper serves both kinds of conflict.
QString changedText(const QString &subject, const QString &user) {
    return subject + QStringLiteral(" inzwischen von \u201E") + user +
           QStringLiteral("\u201C am 10.05.2017 um 09:00 Uhr");
}

} // namespace

// Each test function and each data row gets its own program folder and a fixed clock, so keys,
// versions and log rows start afresh. The page tests save the competing change in this same
// process and can compare the time; secondSaveStops uses a second process, which does not fix its
// clock, and compares the user alone.
class TestConcurrentEdits : public QObject {
    Q_OBJECT

    ProgramFolder *m_pf = nullptr;

private Q_SLOTS:
    void init() {
        // Set before the folder is opened, so that whatever the tests store is stamped with the
        // time that changedText() expects.
        kb::Clock::setFixed(QDateTime(QDate(2017, 5, 10), QTime(9, 0)));
        m_pf = new ProgramFolder;
        QVERIFY(m_pf->open());
    }
    void cleanup() {
        delete m_pf;
        kb::Clock::setFixed(QDateTime());
    }

    // The domain code of two sessions: the second save stops with who and when and the other's
    // record; overwriting keeps the other's values in the record of changes, taking the other's
    // version keeps them stored.
    void secondSaveStops_data() {
        // Three kinds times two choices give six rows. "overwrite" decides whether a second save
        // follows the refused one.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("overwrite");
        for (const QString &kind :
             {kb::ChangeLog::Art::spieler, kb::ChangeLog::Art::adresse, kb::ChangeLog::Art::vereinsdaten}) {
            QTest::addRow("%s, meine Eingabe", qPrintable(kind)) << kind << true;
            QTest::addRow("%s, andere Fassung", qPrintable(kind)) << kind << false;
        }
    }
    // Every kind runs through the same steps: store "Abel" with phone "0711 1", read it, let the
    // other process change the phone to "0711 2", then save the name "Abelmann" on the basis of
    // the outdated record. The common checks follow after the branches.
    void secondSaveStops() {
        QFETCH(QString, kind);
        QFETCH(bool, overwrite);
        const QString me = kb::Database::userName();
        const QString other = otherUser();
        // Each kind: the record as shown here, the own input (a new name) and the stored phone.
        qint64 key = 1;
        QString storedName, storedPhone;
        // Captures by reference, because the player and address branches set key later. It has to
        // be called after the last save, as it reads from the database and not from the records in
        // memory.
        const auto readStored = [&] {
            if (kind == kb::ChangeLog::Art::spieler) {
                const auto p = kb::PlayerRepository::load(key);
                storedName = p->name;
                storedPhone = p->telefon1;
            } else if (kind == kb::ChangeLog::Art::adresse) {
                const auto a = kb::AddressRepository::load(key);
                storedName = a->name;
                storedPhone = a->telPriv;
            } else {
                const auto r = kb::ClubRepository::load();
                storedName = r->name;
                storedPhone = r->telefonP;
            }
        };
        QString conflictUser;
        bool conflictSeen = false, saved = false;
        if (kind == kb::ChangeLog::Art::spieler) {
            kb::PlayerRecord p;
            p.name = QStringLiteral("Abel");
            p.telefon1 = QStringLiteral("0711 1");
            key = *kb::PlayerRepository::insert(p);
            // Has to be read before the other session runs: this is the version that becomes
            // outdated and makes the update below stop.
            const kb::PlayerRecord seen = *kb::PlayerRepository::load(key);
            QVERIFY(runOtherSession(*m_pf, kind, key, QStringLiteral("0711 2")));
            kb::PlayerRecord mine = seen;
            mine.name = QStringLiteral("Abelmann");
            // A conflict is a regular outcome, not an error: the result is ok() and carries the
            // stored record and the stamp of whoever saved it.
            const auto first = kb::PlayerRepository::update(mine, seen);
            QVERIFY(first.ok());
            conflictSeen = first->conflict.has_value();
            QVERIFY(conflictSeen);
            conflictUser = first->conflict->stamp.benutzer;
            QCOMPARE(first->conflict->stored->telefon1, QStringLiteral("0711 2"));
            // The name is still "Abel", so the refused save wrote nothing, not even the field that
            // the other session had left alone.
            QCOMPARE(first->conflict->stored->name, QStringLiteral("Abel"));
            if (overwrite) {
                // Overwriting is an ordinary save with the other's record as its basis, so the
                // version matches this time. mine still holds "0711 1" and thereby puts the old
                // phone number back.
                const auto second = kb::PlayerRepository::update(mine, *first->conflict->stored);
                QVERIFY(second.ok());
                saved = second->saved();
            }
        } else if (kind == kb::ChangeLog::Art::adresse) {
            kb::AddressRecord a;
            a.name = QStringLiteral("Abel");
            a.telPriv = QStringLiteral("0711 1");
            key = *kb::AddressRepository::insert(a);
            const kb::AddressRecord seen = *kb::AddressRepository::load(key);
            QVERIFY(runOtherSession(*m_pf, kind, key, QStringLiteral("0711 2")));
            kb::AddressRecord mine = seen;
            mine.name = QStringLiteral("Abelmann");
            const auto first = kb::AddressRepository::update(mine, seen);
            QVERIFY(first.ok());
            QVERIFY(first->conflict.has_value());
            conflictUser = first->conflict->stamp.benutzer;
            QCOMPARE(first->conflict->stored->telPriv, QStringLiteral("0711 2"));
            if (overwrite) {
                const auto second = kb::AddressRepository::update(mine, *first->conflict->stored);
                QVERIFY(second.ok());
                saved = second->saved();
            }
        } else {
            kb::LizenzRow seen = *kb::ClubRepository::load();
            // The club row exists as soon as the folder is open, so the starting values are saved
            // over it instead of being inserted.
            kb::LizenzRow start = seen;
            start.name = QStringLiteral("Abel");
            start.telefonP = QStringLiteral("0711 1");
            QVERIFY(kb::ClubRepository::save(start, seen)->saved());
            // Read again because the save above has moved the row on; with the former basis, the
            // conflict could come from this test's own save.
            seen = *kb::ClubRepository::load();
            // key keeps its initial 1 in this branch. The other session ignores it, but
            // changeRows() below finds the club data under that number.
            QVERIFY(runOtherSession(*m_pf, kind, key, QStringLiteral("0711 2")));
            kb::LizenzRow mine = seen;
            mine.name = QStringLiteral("Abelmann");
            const auto first = kb::ClubRepository::save(mine, seen);
            QVERIFY(first.ok());
            QVERIFY(first->conflict.has_value());
            conflictUser = first->conflict->stamp.benutzer;
            QCOMPARE(first->conflict->stored->telefonP, QStringLiteral("0711 2"));
            if (overwrite) {
                const auto second = kb::ClubRepository::save(mine, *first->conflict->stored);
                QVERIFY(second.ok());
                saved = second->saved();
            }
        }
        QCOMPARE(conflictUser, other);
        // saved turns true in the second save alone, so this holds for both choices: without
        // overwriting, no further save is tried.
        QCOMPARE(saved, overwrite);
        readStored();
        // The record of changes uses the column names, and these differ by kind.
        const QString phoneField = kind == kb::ChangeLog::Art::spieler   ? QStringLiteral("Telefon1")
                                   : kind == kb::ChangeLog::Art::adresse ? QStringLiteral("AdrTelPriv")
                                                                         : QStringLiteral("TelefonP");
        const QString nameField =
            kind == kb::ChangeLog::Art::adresse ? QStringLiteral("AdrName") : QStringLiteral("Name");
        const QStringList log = changeRows(kind, key);
        // The other's save is recorded with its user and both values.
        QVERIFY2(log.contains(row(other, phoneField, QStringLiteral("0711 1"), QStringLiteral("0711 2"))),
                 qPrintable(log.join(u'\n')));
        if (overwrite) {
            // The own input is stored; the other's phone number went back to what was shown here,
            // and the record of changes says so, with the other's value as the old one.
            QCOMPARE(storedName, QStringLiteral("Abelmann"));
            QCOMPARE(storedPhone, QStringLiteral("0711 1"));
            // Overwriting adds exactly these two rows at the end, the name before the phone. The
            // old phone value is the other's "0711 2", not the "0711 1" this side had read, so the
            // replaced number can still be looked up.
            QCOMPARE(log.mid(log.size() - 2),
                     (QStringList{row(me, nameField, QStringLiteral("Abel"), QStringLiteral("Abelmann")),
                                  row(me, phoneField, QStringLiteral("0711 2"), QStringLiteral("0711 1"))}));
        } else {
            QCOMPARE(storedName, QStringLiteral("Abel"));
            QCOMPARE(storedPhone, QStringLiteral("0711 2"));
            // The other's row is still the last one: a refused save leaves no trace in the record
            // of changes.
            QCOMPARE(log.last(), row(other, phoneField, QStringLiteral("0711 1"), QStringLiteral("0711 2")));
        }
    }

    // Changes are recorded as the user reads them; a deleted player leaves his key and no values.
    void changesAndDeletionRecorded() {
        kb::PlayerRecord p;
        p.passnummer = QStringLiteral("P1");
        p.name = QStringLiteral("Müller");
        p.gebDat = ymd(2006, 5, 1);
        const qint64 key = *kb::PlayerRepository::insert(p);
        const kb::PlayerRecord seen = *kb::PlayerRepository::load(key);
        // The version starts at 0 on insert and goes up by one with the save below. It is the
        // number a later save is measured against.
        QCOMPARE(seen.version, 0);
        kb::PlayerRecord changed = seen;
        changed.gebDat = ymd(2006, 5, 2);
        changed.aktiv = false;
        changed.geschlecht = false;
        const auto saved = kb::PlayerRepository::update(changed, seen);
        QVERIFY(saved.ok() && saved->saved());
        QCOMPARE(saved->version, 1);
        QCOMPARE(kb::PlayerRepository::load(key)->version, 1);
        const QString me = kb::Database::userName();
        // Nine rows: one for the creation, five for the values of the new player and three for the
        // changes. Fields left empty on insert get no row. Dates and flags appear as text, so
        // aktiv = false reads "nein" and geschlecht = false reads "weiblich".
        QCOMPARE(
            changeRows(kb::ChangeLog::Art::spieler, key),
            (QStringList{row(me, kb::ChangeLog::angelegt, {}, {}), row(me, "Passnummer", {}, "P1"),
                         row(me, "Name", {}, "Müller"), row(me, "GebDat", {}, "01.05.2006"),
                         row(me, "Geschlecht", {}, "männlich"), row(me, "Aktiv", {}, "ja"),
                         row(me, "GebDat", "01.05.2006", "02.05.2006"),
                         row(me, "Geschlecht", "männlich", "weiblich"), row(me, "Aktiv", "ja", "nein")}));
        // A save that changes nothing writes no rows but still counts.
        const auto again = kb::PlayerRepository::update(changed, *kb::PlayerRepository::load(key));
        // The basis was loaded afresh: seen is still at version 0 and would cause a conflict, even
        // though no value differs.
        QVERIFY(again.ok() && again->saved());
        QCOMPARE(changeRows(kb::ChangeLog::Art::spieler, key).size(), 9);

        // Deleting adds one row, which makes ten, and also empties the old and new values of the
        // nine that exist. User and field names stay.
        QVERIFY(kb::PlayerRepository::remove(key).ok());
        const QStringList log = changeRows(kb::ChangeLog::Art::spieler, key);
        QCOMPARE(log.size(), 10);
        QCOMPARE(log.last(), row(me, kb::ChangeLog::geloescht, {}, {}));
        for (const QString &r : log)
            QVERIFY2(r.endsWith(QStringLiteral(",'',''")), qPrintable(r));
        // Looks through the whole table and not just this player's key, so a copy of the name or
        // the birth year under another record would be found too.
        QCOMPARE(scalar("SELECT COUNT(*) FROM Protokoll WHERE Alt LIKE '%Müller%' OR Neu LIKE '%Müller%' OR "
                        "Alt LIKE '%2006%' OR Neu LIKE '%2006%'")
                     .toInt(),
                 0);

        // Saving over the deleted player stops: nothing comes back, and the deletion is named.
        const auto late = kb::PlayerRepository::update(changed, seen);
        QVERIFY(late.ok());
        QVERIFY(late->conflict.has_value());
        // An empty stored record tells a deletion from a change. The stamp is still filled, here
        // with the user who deleted the player.
        QVERIFY(!late->conflict->stored.has_value());
        QCOMPARE(late->conflict->stamp.benutzer, me);
        QCOMPARE(scalar("SELECT COUNT(*) FROM Spieler WHERE LfdNr = ?", {key}).toInt(), 0);
    }

    // The player page: the question names who and when, and each answer does what it says.
    void playerPageConflict_data() {
        QTest::addColumn<Answer>("answer");
        QTest::newRow("meine Eingabe") << Answer::Yes;
        QTest::newRow("andere Fassung") << Answer::No;
        QTest::newRow("Abbrechen") << Answer::Cancel;
    }
    void playerPageConflict() {
        QFETCH(Answer, answer);
        // The players have to be in the database before the window starts, as the page is expected
        // to open on "Abel".
        loadFixture(QStringLiteral("masterdata/spieler_2017.sql"));
        const std::unique_ptr<kb::ui::TStart> w = startShown(*m_pf);
        QVERIFY(w);
        QTest::mouseClick(find<QToolButton>(w.get(), "btnSpieler"), Qt::LeftButton);
        kb::ui::PlayerPage *page = w->playerPage();
        QCOMPARE(find<QLineEdit>(page, "EditName")->text(), QStringLiteral("Abel"));
        const qint64 id = page->currentId();
        // Read separately from the page, but at the same version, so it serves both as the basis
        // for the competing save and as the record of what the page shows.
        const kb::PlayerRecord shown = *kb::PlayerRepository::load(id);

        // Another official saves a phone number meanwhile.
        kb::PlayerRecord theirs = shown;
        theirs.telefon1 = QStringLiteral("0711 2");
        // Saved in this process under the same user. The page must stop all the same, because the
        // version decides and not the name of the user.
        QVERIFY(kb::PlayerRepository::update(theirs, shown)->saved());

        typeInto(find<QLineEdit>(page, "EditName"), QStringLiteral("Abelmann"));
        kb::ui::ScriptedDialogs dialogs;
        // The answer has to be set before the click, since the question is asked and answered
        // while the click is being handled.
        dialogs.setNextAnswer(answer);
        click(page, "btnSpeichern");
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].icon, kb::ui::Icon::Question);
        QVERIFY2(dialogs.shown[0].text.startsWith(
                     changedText(QStringLiteral("Dieser Spieler wurde"), kb::Database::userName()) +
                     QStringLiteral(" geändert.")),
                 qPrintable(dialogs.shown[0].text));
        // The first label belongs to Answer::Yes and the second to Answer::No. Cancel is not among
        // the recorded choices.
        QCOMPARE(dialogs.choices,
                 (QList<QStringList>{{kb::ConflictTexts::meineEingabe, kb::ConflictTexts::andereFassung}}));
        // Both values are read once, after the first save attempt. The Cancel case saves again and
        // therefore needs a new query.
        const QString storedName = scalar("SELECT Name FROM Spieler WHERE LfdNr = ?", {id}).toString();
        const QString storedPhone = scalar("SELECT Telefon1 FROM Spieler WHERE LfdNr = ?", {id}).toString();
        auto *phone = find<QLineEdit>(page, "EditTelefon");
        switch (answer) {
        case Answer::Yes:
            QCOMPARE(page->state(), kb::ui::PlayerPage::State::Browse);
            QCOMPARE(storedName, QStringLiteral("Abelmann"));
            // The records are not merged: the phone number goes back to what the page showed,
            // although the user did not touch that field.
            QCOMPARE(storedPhone, shown.telefon1);
            QCOMPARE(find<QLineEdit>(page, "EditName")->text(), QStringLiteral("Abelmann"));
            // The record area tells who saved last.
            QCOMPARE(find<QWidget>(page, "pnlSpielerdaten")->toolTip(),
                     QStringLiteral("zuletzt geändert von ") + kb::Database::userName() +
                         QStringLiteral(" am 10.05.2017 um 09:00 Uhr"));
            break;
        case Answer::No:
            QCOMPARE(page->state(), kb::ui::PlayerPage::State::Browse);
            QCOMPARE(storedName, QStringLiteral("Abel"));
            QCOMPARE(storedPhone, QStringLiteral("0711 2"));
            // The typed name is gone and the other's phone number appears, so the page has taken
            // over the stored version completely.
            QCOMPARE(find<QLineEdit>(page, "EditName")->text(), QStringLiteral("Abel"));
            QCOMPARE(phone->text(), QStringLiteral("0711 2"));
            break;
        case Answer::Cancel:
            // Back to editing: the input is still there, nothing is stored, and the next save asks again.
            QCOMPARE(page->state(), kb::ui::PlayerPage::State::Edit);
            QCOMPARE(find<QLineEdit>(page, "EditName")->text(), QStringLiteral("Abelmann"));
            QCOMPARE(storedName, QStringLiteral("Abel"));
            QCOMPARE(storedPhone, QStringLiteral("0711 2"));
            // Cancelling does not move the page on to the newer version, so the same save meets
            // the same conflict and the question comes a second time.
            dialogs.setNextAnswer(Answer::Yes);
            click(page, "btnSpeichern");
            QCOMPARE(dialogs.shown.size(), 2);
            QCOMPARE(scalar("SELECT Name FROM Spieler WHERE LfdNr = ?", {id}).toString(),
                     QStringLiteral("Abelmann"));
            break;
        }
    }

    // The address page: an address deleted meanwhile is saved as a new one or dropped.
    void addressDeletedMeanwhile_data() {
        QTest::addColumn<Answer>("answer");
        QTest::newRow("als neuen Datensatz") << Answer::Yes;
        QTest::newRow("verwerfen") << Answer::No;
        QTest::newRow("Abbrechen") << Answer::Cancel;
    }
    void addressDeletedMeanwhile() {
        QFETCH(Answer, answer);
        kb::AddressRecord a;
        a.name = QStringLiteral("Becker");
        a.verein = QStringLiteral("TSV");
        // Inserted before the window starts and the only address there is, so the page opens on
        // it.
        const qint64 id = *kb::AddressRepository::insert(a);
        const std::unique_ptr<kb::ui::TStart> w = startShown(*m_pf);
        QVERIFY(w);
        QTest::mouseClick(find<QToolButton>(w.get(), "btnAdressen"), Qt::LeftButton);
        kb::ui::AddressPage *page = w->addressPage();
        QCOMPARE(page->currentId(), id);
        // Creating a record counts as a change for this line: the address has only been inserted
        // so far.
        QCOMPARE(find<QWidget>(page, "pnlAdressdaten")->toolTip(),
                 QStringLiteral("zuletzt geändert von ") + kb::Database::userName() +
                     QStringLiteral(" am 10.05.2017 um 09:00 Uhr"));

        QVERIFY(kb::AddressRepository::remove(id).ok());
        // Just the town is typed. That "Becker" is stored with it later shows that a new record is
        // made from all fields of the page and not from the edited one alone.
        typeInto(find<QLineEdit>(page, "EditAdrOrt"), QStringLiteral("Bonn"));
        kb::ui::ScriptedDialogs dialogs;
        dialogs.setNextAnswer(answer);
        click(page, "btnAdrSpeichern");
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY2(dialogs.shown[0].text.startsWith(
                     changedText(QStringLiteral("Diese Adresse wurde"), kb::Database::userName()) +
                     QStringLiteral(" gelöscht.")),
                 qPrintable(dialogs.shown[0].text));
        QCOMPARE(dialogs.choices,
                 (QList<QStringList>{{kb::ConflictTexts::alsNeu, kb::ConflictTexts::verwerfen}}));
        const QStringList stored = rows("SELECT AdrName, AdrOrt FROM Adressen");
        switch (answer) {
        case Answer::Yes:
            QCOMPARE(stored, QStringList{"'Becker','Bonn'"});
            // The address comes back under a new key; the old one stays with the deleted record.
            QVERIFY(page->currentId() != id);
            QCOMPARE(page->state(), kb::ui::AddressPage::State::Browse);
            break;
        case Answer::No:
            QCOMPARE(stored, QStringList());
            QCOMPARE(page->state(), kb::ui::AddressPage::State::Browse);
            break;
        case Answer::Cancel:
            // Cancel stores nothing either, but unlike "verwerfen" it keeps the page in editing
            // with both the typed town and the name that was loaded.
            QCOMPARE(stored, QStringList());
            QCOMPARE(page->state(), kb::ui::AddressPage::State::Edit);
            QCOMPARE(find<QLineEdit>(page, "EditAdrOrt")->text(), QStringLiteral("Bonn"));
            QCOMPARE(find<QLineEdit>(page, "EditAdrName")->text(), QStringLiteral("Becker"));
            break;
        }
    }

    // The club page: the same question for the club data.
    void clubPageConflict_data() {
        QTest::addColumn<Answer>("answer");
        QTest::newRow("meine Eingabe") << Answer::Yes;
        QTest::newRow("andere Fassung") << Answer::No;
        QTest::newRow("Abbrechen") << Answer::Cancel;
    }
    void clubPageConflict() {
        QFETCH(Answer, answer);
        kb::ui::ScriptedDialogs dialogs;
        kb::ui::ClubPage page(m_pf->session);
        QVERIFY(page.load().ok());
        // The row the page itself has read, so the competing save starts from the same version as
        // the page.
        const kb::LizenzRow shown = page.row();
        kb::LizenzRow theirs = shown;
        theirs.telefonP = QStringLiteral("0711 2");
        QVERIFY(kb::ClubRepository::save(theirs, shown)->saved());

        typeInto(page.findChild<QLineEdit *>("DBEdit2"), QStringLiteral("Schulze"));
        dialogs.setNextAnswer(answer);
        // The return value says whether the page may be left. Discarding the own input with No
        // counts as settled; cancelling is the one answer here that gives false.
        QVERIFY(page.VereinSpeichern() == (answer != Answer::Cancel));
        // The number of dialogs is left open, because saving incomplete club data can bring up the
        // warning about required fields after the question.
        QVERIFY(!dialogs.shown.isEmpty());
        QVERIFY2(dialogs.shown[0].text.startsWith(
                     changedText(QStringLiteral("Die Vereinsdaten wurden"), kb::Database::userName()) +
                     QStringLiteral(" geändert.")),
                 qPrintable(dialogs.shown[0].text));
        const QString stored = rows("SELECT Name, TelefonP FROM Lizenz").join(u'|');
        switch (answer) {
        case Answer::Yes:
            // The phone is empty because it was empty when the page loaded; the other's "0711 2"
            // is overwritten along with the rest of the row.
            QCOMPARE(stored, QStringLiteral("'Schulze',''"));
            QVERIFY(!page.isEditing());
            break;
        case Answer::No:
            QCOMPARE(stored, QStringLiteral("'','0711 2'"));
            // DBEdit7 shows the other's phone number and DBEdit2 is empty again, so the fields
            // have been filled from the stored row.
            QCOMPARE(page.findChild<QLineEdit *>("DBEdit7")->text(), QStringLiteral("0711 2"));
            QCOMPARE(page.findChild<QLineEdit *>("DBEdit2")->text(), QString());
            QVERIFY(!page.isEditing());
            break;
        case Answer::Cancel:
            QCOMPARE(stored, QStringLiteral("'','0711 2'"));
            QCOMPARE(page.findChild<QLineEdit *>("DBEdit2")->text(), QStringLiteral("Schulze"));
            QVERIFY(page.isEditing());
            break;
        }
    }

    // The box as the user sees it, when KB_SCREENSHOT_DIR names a folder for its picture.
    void conflictQuestionPicture() {
        if (screenshotDir().isEmpty())
            QSKIP("KB_SCREENSHOT_DIR is not set");
        QWidget owner;
        owner.resize(800, 600);
        QVERIFY(exposed(owner));
        kb::ChangeLog::Stamp stamp{QStringLiteral("anna"), QDateTime(QDate(2026, 12, 16), QTime(10, 12))};
        // Registered beforehand, because questionWithChoices() does not return until the box is
        // closed. The callback takes the picture and chooses no button, which is why Cancel is
        // expected.
        onNextDialog([](QDialog *d) { maybeScreenshot(d, QStringLiteral("konflikt.png")); });
        QCOMPARE(
            kb::ui::questionWithChoices(&owner, QStringLiteral("Spieler"),
                                        kb::ConflictTexts::changed(QStringLiteral("Dieser Spieler"), stamp),
                                        kb::ConflictTexts::meineEingabe, kb::ConflictTexts::andereFassung),
            Answer::Cancel);
    }
};

// The program has two roles, so it needs its own main(). The switch is looked at before anything
// else, because QTest::qExec() would not accept it as an option.
int main(int argc, char **argv) {
    if (argc > 1 && qstrcmp(argv[1], "--andere-sitzung") == 0) {
        // The other session runs domain code without widgets, so a QCoreApplication is enough.
        // mid(2) drops the program name and the switch and leaves the four arguments
        // otherSession() expects; its result becomes the exit code that runOtherSession() reads.
        QCoreApplication app(argc, argv);
        return otherSession(app.arguments().mid(2));
    }
    QApplication app(argc, argv);
    TestConcurrentEdits test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_concurrentedits.moc"
