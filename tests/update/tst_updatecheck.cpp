// The updater's check and installation without a window, against a small server on loopback.
#include "domain/httpclient.h"
#include "domain/updatecheck.h"
#include "updateserver.h"

#include <QTemporaryDir>

using namespace kb::update;
using kbtest::fileBytes;
using kbtest::snapshot;

// Publishes a set of files under a fresh key, sets up an older installation, then runs
// checkForUpdates and, in some tests, installUpdates on the rows the check gave back. Failures are
// provoked by swapping or silencing what the server answers or by closing it, before the check or
// between check and installation, which decides the step that fails. Where an installation fails,
// a snapshot of the local folder taken just before it must match afterwards. The key pair is made
// once and shared; folders and server are new for each run of a test.
class TestUpdateCheck : public QObject {
    Q_OBJECT

    KeyPair m_key;

    // Member order matters: places and http are built from the paths of the folders declared above
    // them, and on destruction the server goes before the folder it serves.
    struct Site {
        QTemporaryDir local;
        QTemporaryDir server;
        Places places = Places::under(local.path());
        kbtest::UpdateServer http{server.path()};
        Settings settings;
    };

    // The address is known once http exists, so settings are filled here. The public key handed to
    // the updater belongs to the pair given to publish(); with another, the check would fail on
    // the signature.
    void prepare(Site &site) {
        site.settings = Settings{site.http.baseUrl(), m_key.publicKey};
        kbtest::publish(site.server.path(), m_key);
        kbtest::installOld(site.places);
    }

    // A site with the published files, an older installation and a check already made.
    CheckResult checked(Site &site, HttpClient &http) {
        prepare(site);
        return checkForUpdates(http, site.settings, site.places);
    }

    // Looks for unfinished downloads in both target folders. Names starting with a dot count as
    // hidden on Unix, so without QDir::Hidden the list would be empty even with parts lying there.
    static QStringList leftoverParts(const Site &site) {
        QStringList parts;
        for (const QString &dir : {site.places.programDir, site.places.reportDir})
            parts << QDir(dir).entryList({".kbupdate-*"}, QDir::Files | QDir::Hidden);
        return parts;
    }

private Q_SLOTS:
    // Qt Test runs this before the other slots, so m_key is set when prepare() first uses it.
    void initTestCase() {
        auto key = generateKeyPair();
        QVERIFY(key.ok());
        m_key = key.value();
    }

    void checkFindsTheNewerFiles() {
        Site site;
        prepare(site);
        HttpClient http;
        const CheckResult check = checkForUpdates(http, site.settings, site.places);
        QVERIFY2(check.ok(), qPrintable(check.message));
        QStringList offered;
        for (const InfoRow &row : check.rows)
            if (row.offered)
                offered << row.name;
        // The order counts too: later tests rely on kaderblatt8 coming first and KB_Spielplan.fr3
        // last.
        QCOMPARE(offered, (QStringList{"kaderblatt8", "Kaderblatt_Handbuch.PDF", "KB_Spielplan.fr3"}));
    }

    // A server sending more than any real information file or signature is stopped at the limit.
    void oversizedInformationIsRefused_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("detail");
        // 513 bytes against a limit of 512: the smallest size that has to be refused.
        QTest::newRow("signature just over the limit")
            << "TEST_KB8.CSV.sig" << maxSignatureBytes + 1 << "größer als die erwarteten 512 Bytes";
        QTest::newRow("signature of 5 MB")
            << "TEST_KB8.CSV.sig" << qint64(5) * 1024 * 1024 << "größer als die erwarteten 512 Bytes";
        QTest::newRow("information file just over the limit")
            << "TEST_KB8.CSV" << maxInfoBytes + 1 << "größer als die erwarteten 1048576 Bytes";
    }
    void oversizedInformationIsRefused() {
        QFETCH(QString, file);
        QFETCH(qint64, size);
        QFETCH(QString, detail);
        Site site;
        prepare(site);
        site.http.replaced.insert("/U_KB8/" + file, QByteArray(size, 'A'));
        const auto before = snapshot(site.local.path());
        HttpClient http;
        const CheckResult check = checkForUpdates(http, site.settings, site.places);
        QCOMPARE(check.failure, CheckResult::Failure::DownloadFailed);
        QVERIFY2(check.message.startsWith("Download abgebrochen\n\n"), qPrintable(check.message));
        QVERIFY2(check.message.contains(detail), qPrintable(check.message));
        QVERIFY(check.rows.isEmpty());
        // QFileInfo gives size 0 for a missing file, so this holds whether or not an information
        // file is there.
        QVERIFY(QFileInfo(site.places.infoFile()).size() <= maxInfoBytes);
        QCOMPARE(snapshot(site.local.path()), before);
    }

    // A file longer than published is stopped at its published size and nothing is installed.
    void downloadStopsAtThePublishedSize() {
        Site site;
        HttpClient http;
        CheckResult check = checked(site, http);
        QVERIFY(check.ok());
        // Swapped after the check, so the row still carries the published 45 bytes while the
        // server now sends 4194304.
        site.http.replaced.insert("/U_KB8/KB_Spielplan.fr3", QByteArray(4 * 1024 * 1024, 'x'));
        const auto before = snapshot(site.local.path());
        const kb::Status s = installUpdates(http, site.settings, site.places, check.rows);
        QVERIFY(!s.ok());
        QVERIFY2(s.error().contains("größer als die erwarteten 45 Bytes"), qPrintable(s.error()));
        QCOMPARE(snapshot(site.local.path()), before);
        QCOMPARE(leftoverParts(site), QStringList());
        QVERIFY(check.rows[0].offered); // still offered: the user may try again
    }

    // One bad file among several: no file is replaced, whichever it is.
    void installationIsAllOrNothing_data() {
        QTest::addColumn<QString>("broken");
        QTest::newRow("first file") << "kaderblatt8";
        QTest::newRow("middle file") << "Kaderblatt_Handbuch.PDF";
        QTest::newRow("last file") << "KB_Spielplan.fr3";
    }
    void installationIsAllOrNothing() {
        QFETCH(QString, broken);
        Site site;
        HttpClient http;
        CheckResult check = checked(site, http);
        QVERIFY(check.ok());
        // Swapped after the check, so the information already read still describes the real file
        // and the six bytes sent do not match it.
        site.http.replaced.insert("/U_KB8/" + broken, "falsch");
        const auto before = snapshot(site.local.path());
        QStringList downloaded;
        InstallSteps steps;
        steps.downloaded = [&](const InfoRow &row) { downloaded << row.name; };
        const kb::Status s = installUpdates(http, site.settings, site.places, check.rows, steps);
        QVERIFY(!s.ok());
        QVERIFY2(s.error().contains(broken), qPrintable(s.error()));
        QCOMPARE(snapshot(site.local.path()), before);
        QCOMPARE(leftoverParts(site), QStringList());
        QVERIFY(!downloaded.contains(broken));
    }

    // A target that cannot be replaced after others were: those come back from their copies.
    void failureWhileReplacingPutsTheCopiesBack() {
        Site site;
        HttpClient http;
        CheckResult check = checked(site, http);
        QVERIFY(check.ok());
        // The old copy of the last file cannot be deleted: a folder of that name.
        const QString blocker = site.places.reportDir + "KB_Spielplan.fr3.BAK";
        QVERIFY(QDir().mkpath(blocker));
        // Content in the folder keeps it from being removed as an empty one as well.
        kbtest::writeFile(blocker + "/inhalt", "x", QDate(2017, 1, 1));
        const auto before = snapshot(site.local.path());
        // KB_Spielplan.fr3 is the last row offered, so the two files before it are already
        // replaced when the failure comes.
        const kb::Status s = installUpdates(http, site.settings, site.places, check.rows);
        QVERIFY(!s.ok());
        QVERIFY2(s.error().contains("KB_Spielplan.fr3.BAK\" kann nicht gelöscht werden"),
                 qPrintable(s.error()));
        QVERIFY2(s.error().contains("aus ihren .BAK-Kopien zurückgeholt"), qPrintable(s.error()));
        QCOMPARE(snapshot(site.local.path()), before);
        QVERIFY(QFileInfo(site.places.programDir + "kaderblatt8").isFile());
        QCOMPARE(leftoverParts(site), QStringList());
    }

    // Whatever goes wrong, the updater leaves no partial download and no untrusted information file
    // behind, and a server that takes the request and then falls silent is told as not answering.
    void failuresLeaveNothingBehind_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        // No message is expected here: the leftover parts are cleared and the check goes on to
        // succeed.
        QTest::newRow("parts of a killed download") << "killed" << QString();
        QTest::newRow("signature of someone else") << "signature"
                                                   << "keine gültige Signatur";
        QTest::newRow("server gone") << "gone"
                                     << "ist nicht erreichbar";
        QTest::newRow("server falls silent on the information file")
            << "silent"
            << "antwortet nicht: nach 0,5 Sekunden ohne Antwort wurde der Download";
        QTest::newRow("server falls silent on an offered file") << "silentfile"
                                                                << "antwortet nicht";
    }
    void failuresLeaveNothingBehind() {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        Site site;
        prepare(site);
        HttpClient http;
        // Half a second keeps the silent cases short; the message expected for "silent" quotes
        // this value as 0,5 Sekunden.
        http.setStallTimeout(500);
        // What a killed download leaves: hidden parts beside the targets.
        kbtest::writeFile(site.places.programDir + ".kbupdate-a1B2c3", QByteArray(4096, 'x'),
                          QDate(2017, 1, 1));
        kbtest::writeFile(site.places.reportDir + ".kbupdate-x9Y8z7", "halb", QDate(2017, 1, 1));
        // 64 bytes stay below the 512 byte limit, so the file is refused for its signature, not
        // for its size.
        if (kind == u"signature")
            site.http.replaced.insert("/U_KB8/" + infoFileName + signatureSuffix, QByteArray(64, 'S'));
        else if (kind == u"gone")
            site.http.close();
        else if (kind == u"silent")
            site.http.silent = true;
        const CheckResult check = checkForUpdates(http, site.settings, site.places);
        // The check itself has to clear the planted parts, in the failing cases as well.
        QCOMPARE(leftoverParts(site), QStringList());
        // The "silentfile" server still answers at this point; it falls silent further down, after
        // the check.
        if (kind == u"killed" || kind == u"silentfile") {
            QVERIFY2(check.ok(), qPrintable(check.message));
            QVERIFY(QFileInfo::exists(site.places.infoFile()));
        } else {
            QVERIFY(!check.ok());
            QVERIFY2(check.message.contains(message), qPrintable(check.message));
            QVERIFY(!QFileInfo::exists(site.places.infoFile()));
        }
        if (kind == u"silentfile") {
            QList<InfoRow> rows = check.rows;
            site.http.silent = true;
            const auto before = snapshot(site.local.path());
            const kb::Status s = installUpdates(http, site.settings, site.places, rows);
            QVERIFY(!s.ok());
            QVERIFY2(s.error().contains(message), qPrintable(s.error()));
            // A server that accepted the request must not be told as unreachable, which is the
            // message for "gone".
            QVERIFY2(!s.error().contains("nicht erreichbar"), qPrintable(s.error()));
            QCOMPARE(snapshot(site.local.path()), before);
            QCOMPARE(leftoverParts(site), QStringList());
        }
    }

    void successfulInstallationReplacesEverything() {
        Site site;
        HttpClient http;
        CheckResult check = checked(site, http);
        QVERIFY(check.ok());
        const kb::Status s = installUpdates(http, site.settings, site.places, check.rows);
        QVERIFY2(s.ok(), qPrintable(s.error()));
        // A finished installation clears the offers in the caller's rows, while a failed one
        // leaves them, as downloadStopsAtThePublishedSize checks.
        for (const InfoRow &row : check.rows)
            QVERIFY(!row.offered);
        QCOMPARE(fileBytes(site.places.reportDir + "KB_Spielplan.fr3"),
                 fileBytes(kbtest::published + "KB_Spielplan.fr3"));
        // The replaced program stays beside the new one as .BAK with its old content.
        QCOMPARE(fileBytes(site.places.programDir + "kaderblatt8.BAK"),
                 QByteArray("alt\nKBFILEVERSION=8.0.0.1\n"));
    }
};

// A QCoreApplication is enough here: it gives the event loop the network needs, without a display.
QTEST_GUILESS_MAIN(TestUpdateCheck)
#include "tst_updatecheck.moc"
