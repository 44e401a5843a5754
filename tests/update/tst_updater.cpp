// The updater's window against a small update server on loopback.
#include "domain/signing.h"
#include "domain/updateinfo.h"
#include "ui/tstart.h"
#include "updateserver.h"
#include "widgettestutil.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using kb::ui::Icon;
using kb::update::Places;
using kb::update::TStart;
using kbtest::child;
using kbtest::click;
using kbtest::fileBytes;
using kbtest::published;
using kbtest::snapshot;
using kbtest::writeFile;

namespace {

const QString checkTitle = QStringLiteral("Internet-Updates");
const QString installTitle = QStringLiteral("Internet-Updates installieren");
const QString installed = QStringLiteral("Die Updates wurden installiert.\n\nBeenden Sie dieses Programm.\n"
                                         "KADERBLATT wird anschließend automatisch gestartet.\n");
const QString installFailed =
    QStringLiteral("Die Installation wurde abgebrochen oder es ist ein Fehler aufgetreten.\n\n"
                   "Wiederholen Sie Installation der Updates zu einem späteren Zeitpunkt.\n\n"
                   "Beenden Sie dieses Programm.\nKADERBLATT wird anschließend automatisch gestartet.\n");

} // namespace

// Each test builds a Site, publishes a signed set of files on its server, prepares the local
// folders and then drives the window by its buttons: btnTest fetches and checks the information,
// btnUpdate installs, btnEnde closes. Results are read from the widgets, the recorded dialogs, the
// server's request list and the files on disk. ScriptedDialogs is created before the clicks so
// that messages are recorded instead of waiting for a user.
class TestUpdater : public QObject {
    Q_OBJECT

    kb::update::KeyPair m_key;
    // Windows are given the public half of m_key, so whatever is signed with this second key has
    // to be refused.
    kb::update::KeyPair m_otherKey;

    // One test's private world: a local installation and a server folder, both removed at the end.
    // The order of the members matters, since places and http are initialised from the two folders
    // declared before them, and destruction in reverse order ends the server before its folder
    // goes.
    struct Site {
        QTemporaryDir local;
        QTemporaryDir server;
        Places places = Places::under(local.path());
        kbtest::UpdateServer http{server.path()};
        QString serverFile(const QString &name) const {
            return server.path() + QStringLiteral("/U_KB8/") + name;
        }
    };

    void publish(Site &site, const kb::update::KeyPair &key) { kbtest::publish(site.server.path(), key); }
    static void installOld(Site &site) { kbtest::installOld(site.places); }

    // Opens the window with the address of the site's server and the test's own public key. The
    // starter is replaced so that closing the window notes the program path instead of launching
    // anything. The lambda keeps the bare pointer, so the caller's list must outlive the window;
    // declaring it first takes care of that.
    std::unique_ptr<TStart> open(Site &site, QStringList *started = nullptr) {
        kb::update::Settings settings{site.http.baseUrl(), m_key.publicKey};
        auto w = std::make_unique<TStart>(site.places, settings);
        w->setProgramStarter([started](const QString &program) {
            if (started)
                *started << program;
            return true;
        });
        w->show();
        return w;
    }

    // Splitting an empty text gives a list with one empty string, not an empty list, so a test for
    // an empty memo has to look at the text itself.
    static QStringList memo(TStart &w) {
        return child<QPlainTextEdit>(w, "Memo1")->toPlainText().split(u'\n');
    }

private Q_SLOTS:
    // Runs once before the other tests. If the keys cannot be made, Qt Test skips the rest, as
    // nothing could be signed.
    void initTestCase() {
        auto a = kb::update::generateKeyPair();
        auto b = kb::update::generateKeyPair();
        QVERIFY(a.ok() && b.ok());
        m_key = a.value();
        m_otherKey = b.value();
    }

    void windowAtStart() {
        Site site;
        // Has to be in place before the window opens, because opening is what clears it away.
        writeFile(site.places.tempDbDir + QStringLiteral("Test_KB8.csv"), "übrig", QDate(2017, 1, 1));
        auto w = open(site);
        QCOMPARE(w->windowTitle(), QStringLiteral("KADERBLATT - Internet-Updates installieren"));
        QCOMPARE(child<QPushButton>(*w, "btnTest")->text(), QStringLiteral("auf Updates prüfen"));
        QCOMPARE(child<QPushButton>(*w, "btnUpdate")->text(), QStringLiteral("Updates installieren"));
        QCOMPARE(child<QPushButton>(*w, "btnEnde")->text(), QStringLiteral("beenden"));
        QVERIFY(child<QPushButton>(*w, "btnUpdate")->isEnabled());
        QVERIFY(child<QLabel>(*w, "lblDatei")->text().isEmpty());
        auto *g = child<QTableWidget>(*w, "G");
        QVERIFY(!g->isColumnHidden(0));
        // Column 0 holds the file name and is the one the user sees; the others are hidden but
        // still exist in the table.
        for (int c = 1; c < g->columnCount(); ++c)
            QVERIFY(g->isColumnHidden(c));
        QVERIFY(QDir(site.places.tempDbDir).isEmpty()); // the leftover information file is gone
    }

    void nothingNew() {
        Site site;
        publish(site, m_key);
        for (const QString name : {"kaderblatt8", "Kaderblatt_Handbuch.PDF", "Kaderblatt.chm"})
            writeFile(site.places.programDir + name, fileBytes(published + name), QDate(2017, 3, 1));
        // The templates have the published date but a different content. They still count as
        // current, so the check does not compare contents.
        for (const QString name : {"KB_Spielplan.fr3", "KB_Tabelle.fr3"})
            writeFile(site.places.reportDir + name, "lokal", QDate(2017, 3, 1));
        kb::ui::ScriptedDialogs dialogs;
        auto w = open(site);
        click(*w, "btnTest");
        QCOMPARE(memo(*w), QStringList{"Ihr KADERBLATT - Programmsystem ist aktuell."});
        // With nothing to install the button is switched off, although it was enabled when the
        // window opened.
        QVERIFY(!child<QPushButton>(*w, "btnUpdate")->isEnabled());
        QCOMPARE(child<QTableWidget>(*w, "G")->rowCount(), 5);
        QVERIFY(dialogs.shown.isEmpty());
    }

    void threeFilesOffered() {
        Site site;
        publish(site, m_key);
        installOld(site);
        kb::ui::ScriptedDialogs dialogs;
        auto w = open(site);
        click(*w, "btnTest");
        QVERIFY(dialogs.shown.isEmpty());
        // The total covers the three offered files alone: 47 + 32 + 45 = 124 bytes, the same sizes
        // the file bar reaches during the installation.
        const QStringList expected{
            "Im Internet stehen 3 neue Versionen zur Installation bereit",
            "",
            "KADERBLATT - Programmdatei, Version 8.0.0.2 vom 01.03.2017",
            "KADERBLATT - Handbuch vom 01.03.2017",
            "Druckdatei \"KB_Spielplan.fr3\" vom 01.03.2017",
            "",
            "",
            "Gesamtgröße des Downloads: 124 Bytes",
            "",
            "",
            "Klicken Sie auf \"Updates installieren\" um das",
            "KADERBLATT - Programmsystem zu aktualisieren.",
        };
        QCOMPARE(memo(*w), expected);
        QVERIFY(child<QPushButton>(*w, "btnUpdate")->isEnabled());
        auto *g = child<QTableWidget>(*w, "G");
        QCOMPARE(g->rowCount(), 5);
        // Rows 0, 1 and 3 are the three files named in the text above. An offered row is pale red,
        // a current one white; all five lines of the information file stay in the table.
        const QList<bool> offered{true, true, false, true, false};
        for (int r = 0; r < g->rowCount(); ++r)
            QCOMPARE(g->item(r, 0)->background().color(),
                     offered[r] ? QColor(255, 196, 196) : QColor(Qt::white));
        QCOMPARE(g->item(3, 0)->text(), QStringLiteral("KB_Spielplan.fr3"));
        QCOMPARE(child<QProgressBar>(*w, "PB")->value(), 0);
        QCOMPARE(child<QProgressBar>(*w, "PBGesamt")->value(), 0);
    }

    // Runs a complete update and checks it from all sides: messages, progress bars, replaced
    // files, backup copies, file dates and a second check that finds nothing more to do.
    void installReplacesKeepsBakAndSetsDates() {
        Site site;
        publish(site, m_key);
        installOld(site);
        kb::ui::ScriptedDialogs dialogs;
        auto w = open(site);
        click(*w, "btnTest");
        auto *total = child<QProgressBar>(*w, "PBGesamt");
        // The spies are set up after the check and before the installation, so they record the
        // steps of the installation alone.
        QSignalSpy totalSteps(total, &QProgressBar::valueChanged);
        QSignalSpy fileSteps(child<QProgressBar>(*w, "PB"), &QProgressBar::valueChanged);
        click(*w, "btnUpdate");

        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].icon, Icon::Information);
        QCOMPARE(dialogs.shown[0].title, installTitle);
        QCOMPARE(dialogs.shown[0].text, installed);
        // The installation replaces the offer in the memo by one line per file, in the order of
        // the information file.
        QCOMPARE(memo(*w), (QStringList{"Datei \"kaderblatt8\" wurde installiert",
                                        "Datei \"Kaderblatt_Handbuch.PDF\" wurde installiert",
                                        "Datei \"KB_Spielplan.fr3\" wurde installiert"}));
        QVERIFY(!child<QPushButton>(*w, "btnUpdate")->isEnabled());
        QVERIFY(child<QLabel>(*w, "lblDatei")->text().isEmpty());
        // The overall bar ran up to the total and went back to 0.
        QCOMPARE(totalSteps.constLast().first().toInt(), 0);
        // The bar is back at 0 by now, so the peak has to be taken from the recorded steps. It
        // must equal the announced total of 124 bytes.
        int highest = 0;
        for (const QList<QVariant> &step : totalSteps)
            highest = qMax(highest, step.first().toInt());
        QCOMPARE(highest, 124);
        QList<int> filePeaks{0}; // each file's bar runs up to the file's size, then back to 0
        // Splits the steps at the zeros and keeps the highest value of each stretch. Steps of 20,
        // 47, 0, 32, 0, 45, 0 would give 47, 32, 45 and a last 0, which is removed along with any
        // other zero before comparing.
        for (const QList<QVariant> &step : fileSteps) {
            const int value = step.first().toInt();
            if (value == 0)
                filePeaks << 0;
            else
                filePeaks.last() = qMax(filePeaks.last(), value);
        }
        filePeaks.removeAll(0);
        QCOMPARE(filePeaks, (QList<int>{47, 32, 45}));
        QCOMPARE(fileSteps.constLast().first().toInt(), 0);

        const QString program = site.places.programDir + QStringLiteral("kaderblatt8");
        QCOMPARE(fileBytes(program), fileBytes(published + "kaderblatt8"));
        // The copy holds the previous program, old version marker included, so the replaced state
        // can be brought back.
        QCOMPARE(fileBytes(program + ".BAK"), QByteArray("alt\nKBFILEVERSION=8.0.0.1\n"));
        // A downloaded file has no execute bit by itself; without it the main program could not be
        // started when the window closes.
        QVERIFY(QFileInfo(program).isExecutable());
        QCOMPARE(fileBytes(site.places.programDir + "Kaderblatt_Handbuch.PDF.BAK"),
                 QByteArray("altes Handbuch"));
        QCOMPARE(fileBytes(site.places.reportDir + "KB_Spielplan.fr3"),
                 fileBytes(published + "KB_Spielplan.fr3"));
        // Files in the program folder leave a .BAK when replaced, a template does not. The help
        // file has none either, because it was not offered and so was not touched.
        QVERIFY(!QFileInfo::exists(site.places.reportDir + "KB_Spielplan.fr3.BAK"));
        QVERIFY(!QFileInfo::exists(site.places.programDir + "Kaderblatt.chm.BAK"));
        // Installed files carry the published day at midnight, not the time of the download. Later
        // checks compare against this date.
        for (const QString &path : QStringList{program, site.places.reportDir + "KB_Spielplan.fr3"})
            QCOMPARE(QFileInfo(path).lastModified(), QDateTime(QDate(2017, 3, 1), QTime(0, 0)));
        // No half-written download is left behind.
        QCOMPARE(QDir(site.places.programDir).entryList({".kbupdate-*"}, QDir::Files | QDir::Hidden),
                 QStringList());

        // The second check reads the files just installed. It comes out as current only if their
        // versions and dates now match the information file.
        click(*w, "btnTest");
        QCOMPARE(memo(*w), QStringList{"Ihr KADERBLATT - Programmsystem ist aktuell."});
        QVERIFY(!child<QPushButton>(*w, "btnUpdate")->isEnabled());
    }

    // The button is enabled from the start, but without a check there are no rows to work on. The
    // click ends with the normal closing message, sends no request, leaves the folders as they
    // were and disables the button.
    void installBeforeAnyCheck() {
        Site site;
        publish(site, m_key);
        installOld(site);
        const auto before = snapshot(site.local.path());
        kb::ui::ScriptedDialogs dialogs;
        auto w = open(site);
        click(*w, "btnUpdate");
        QCOMPARE(dialogs.lastText(), installed);
        QVERIFY(site.http.requests.isEmpty());
        QCOMPARE(snapshot(site.local.path()), before);
        QVERIFY(!child<QPushButton>(*w, "btnUpdate")->isEnabled());
    }

    // Rows of the first check must be cleared before the second one fills the table; otherwise
    // there would be 10 instead of 5 and the offer would be counted twice.
    void secondCheckStartsAfresh() {
        Site site;
        publish(site, m_key);
        installOld(site);
        kb::ui::ScriptedDialogs dialogs;
        auto w = open(site);
        click(*w, "btnTest");
        const QStringList first = memo(*w);
        click(*w, "btnTest");
        QCOMPARE(memo(*w), first);
        QCOMPARE(child<QTableWidget>(*w, "G")->rowCount(), 5);
    }

    // A bad download changes nothing: the file stays as it was, the failure message is shown.
    void failedDownloadChangesNothing_data() {
        // Covers both ways a download can go wrong, a file that does not arrive and one that
        // arrives with other bytes, for the program as well as for a template.
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("missingOnServer");
        QTest::newRow("program replaced on its way") << "kaderblatt8" << false;
        QTest::newRow("program missing on the server") << "kaderblatt8" << true;
        QTest::newRow("template replaced on its way") << "KB_Spielplan.fr3" << false;
    }
    void failedDownloadChangesNothing() {
        QFETCH(QString, file);
        QFETCH(bool, missingOnServer);
        Site site;
        publish(site, m_key);
        installOld(site);
        // Either the file is gone from the server, or the server answers its path with other
        // bytes. The information file stays correctly signed in both cases, so the check passes
        // and the failure comes during the installation.
        if (missingOnServer)
            QVERIFY(QFile::remove(site.serverFile(file)));
        else
            site.http.replaced.insert(QStringLiteral("/U_KB8/") + file, "#!/bin/sh\nrm -rf ~\n");
        // Only this one file is offered.
        for (const QString name : {"kaderblatt8", "Kaderblatt_Handbuch.PDF", "Kaderblatt.chm"})
            if (name != file)
                writeFile(site.places.programDir + name, fileBytes(published + name), QDate(2017, 3, 1));
        writeFile(site.places.reportDir + "KB_Tabelle.fr3", "Tabelle", QDate(2017, 3, 1));
        if (file != u"KB_Spielplan.fr3")
            writeFile(site.places.reportDir + "KB_Spielplan.fr3", "Spielplan", QDate(2017, 3, 1));
        // Taken after the preparation above, so that it holds exactly the state the failed
        // installation has to leave behind.
        const auto before = snapshot(site.local.path());

        kb::ui::ScriptedDialogs dialogs;
        auto w = open(site);
        click(*w, "btnTest");
        // The singular wording confirms that the preparation left a single file to install.
        QVERIFY(memo(*w).first().startsWith("Im Internet steht eine neue Version"));
        click(*w, "btnUpdate");
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].icon, Icon::Warning);
        QCOMPARE(dialogs.shown[0].title, installTitle);
        QCOMPARE(dialogs.shown[0].text, installFailed);
        QCOMPARE(snapshot(site.local.path()), before);
        QVERIFY(child<QPushButton>(*w, "btnUpdate")->isEnabled()); // unchanged: the user may try again
    }

    // A failure while the main program file is missing brings it back from its copy.
    void failureRestoresMissingProgram() {
        Site site;
        publish(site, m_key);
        installOld(site);
        const QString program = site.places.programDir + QStringLiteral("kaderblatt8");
        // Leaves the old program under its .BAK name alone, as if an earlier replacement had
        // stopped between setting the old file aside and putting the new one in place.
        QVERIFY(QFile::rename(program, program + ".BAK"));
        // The manual cannot be fetched and the program arrives with the wrong content, so no
        // download can fill the gap. The old bytes found at the end can only come from the copy.
        QVERIFY(QFile::remove(site.serverFile("Kaderblatt_Handbuch.PDF")));
        site.http.replaced.insert("/U_KB8/kaderblatt8", "kaputt");
        kb::ui::ScriptedDialogs dialogs;
        auto w = open(site);
        click(*w, "btnTest");
        click(*w, "btnUpdate");
        QCOMPARE(dialogs.lastText(), installFailed);
        QCOMPARE(fileBytes(program), QByteArray("alt\nKBFILEVERSION=8.0.0.1\n"));
    }

    // Nothing of an information file is used unless the publisher's signature holds.
    void untrustedInformationIsRefused_data() {
        // Kinds 0 to 2 fail at the signature and share one message. Kinds 3 and 4 are correctly
        // signed but break a rule for the lines, so their message names the line: a valid
        // signature does not excuse a bad name or date.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        const QString unsigned_ =
            QStringLiteral("Die Update-Informationen tragen keine gültige Signatur des "
                           "Herstellers und werden nicht verwendet.\nEs wird nichts installiert.\n\n"
                           "Bitte versuchen Sie es später noch einmal. Besteht der Fehler weiter, wenden Sie "
                           "sich bitte an das Kaderblatt-Team.");
        QTest::newRow("signed with another key") << 0 << unsigned_;
        QTest::newRow("changed after signing") << 1 << unsigned_;
        QTest::newRow("signature damaged") << 2 << unsigned_;
        QTest::newRow("name with folder parts")
            << 3
            << QStringLiteral("Zeile 4 der Update-Informationen: Der Dateiname "
                              "\"../kaderblatt8\" ist nicht erlaubt; zulässig ist "
                              "nur ein Dateiname ohne Ordnerangabe.\n"
                              "Es wird nichts installiert.");
        QTest::newRow("date not valid")
            << 4
            << QStringLiteral("Zeile 2 der Update-Informationen: \"31.02.2017\" ist kein "
                              "gültiges Datum (Datei \"Kaderblatt_Handbuch.PDF\").\n"
                              "Es wird nichts installiert.");
    }
    void untrustedInformationIsRefused() {
        QFETCH(int, kind);
        QFETCH(QString, message);
        Site site;
        if (kind == 0)
            publish(site, m_otherKey);
        else
            publish(site, m_key);
        const QString info = site.serverFile("TEST_KB8.CSV");
        QByteArray text = fileBytes(info);
        // Kind 0 has no case here, since the wrong key was already used for publishing.
        switch (kind) {
        case 1: // another date for the program file, after the publisher signed
            // The version belongs to the search text so that the program's line is hit and lines
            // without a version are not.
            text.replace("01.03.2017\t8.0.0.2", "01.12.2099\t8.0.0.2");
            break;
        case 2: {
            QFile sig(site.serverFile("TEST_KB8.CSV.sig"));
            QVERIFY(sig.open(QIODevice::WriteOnly));
            sig.write("kein base64 !");
            break;
        }
        case 3: // a signed line that names a file outside the report folder
            text.replace("KB_Spielplan.fr3\t", "../kaderblatt8\t");
            break;
        case 4:
            text.replace("01.03.2017\t\t", "31.02.2017\t\t");
            break;
        }
        // The block closes the file at its end, so the complete text is on disk before the server
        // reads it.
        if (kind >= 1) {
            QFile f(info);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(text);
        }
        // Without a new signature these two kinds would be stopped at the signature, and the rules
        // for names and dates would never be reached.
        if (kind >= 3) { // the publisher signed exactly this text
            QFile sig(site.serverFile("TEST_KB8.CSV.sig"));
            QVERIFY(sig.open(QIODevice::WriteOnly));
            sig.write(kb::update::signData(text, m_key.privatePem).value());
        }
        installOld(site);
        const auto before = snapshot(site.local.path());
        kb::ui::ScriptedDialogs dialogs;
        auto w = open(site);
        click(*w, "btnTest");
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].icon, Icon::Error);
        QCOMPARE(dialogs.shown[0].title, checkTitle);
        QCOMPARE(dialogs.shown[0].text, message);
        // No row gets into the table, not even from the valid lines before the bad one.
        QCOMPARE(child<QTableWidget>(*w, "G")->rowCount(), 0);
        QVERIFY(!child<QPushButton>(*w, "btnUpdate")->isEnabled());
        // A click on the disabled button fetches nothing.
        QTest::mouseClick(child<QPushButton>(*w, "btnUpdate"), Qt::LeftButton);
        // The information file is requested first and its signature second. The exact list also
        // proves that the click above sent nothing.
        QCOMPARE(site.http.requests,
                 (QStringList{"/U_KB8/TEST_KB8.CSV", "/U_KB8/TEST_KB8.CSV.sig"})); // no file was fetched
        QCOMPARE(snapshot(site.local.path()), before);
    }

    // Whatever keeps the information from arriving ends the check with the same message.
    void informationNotReceived_data() {
        // Holds the file to delete from the server; an empty name means that the server itself is
        // shut down.
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QString>("cause");
        QTest::newRow("nobody listening") << ""
                                          << "ist nicht erreichbar.\nBitte prüfen Sie die Verbindung";
        QTest::newRow("information file missing")
            << "TEST_KB8.CSV"
            << "Die Datei TEST_KB8.CSV fehlt auf dem Update-Server.\nBitte versuchen Sie";
        QTest::newRow("signature missing") << "TEST_KB8.CSV.sig"
                                           << "Die Datei TEST_KB8.CSV.sig fehlt auf dem Update-Server.";
    }
    void informationNotReceived() {
        QFETCH(QString, missing);
        QFETCH(QString, cause);
        Site site;
        publish(site, m_key);
        installOld(site);
        // The address is read while the server is still listening, because it is needed after the
        // server has been closed.
        const QString url = site.http.baseUrl();
        if (missing.isEmpty())
            site.http.close(); // nobody listens on that port any more
        else
            QVERIFY(QFile::remove(site.serverFile(missing)));
        kb::ui::ScriptedDialogs dialogs;
        // Built by hand instead of with open(), which would ask the server for its address only at
        // this point. The starter is replaced here as well, so no real program can be launched.
        auto w = std::make_unique<TStart>(site.places, kb::update::Settings{url, m_key.publicKey});
        w->setProgramStarter([](const QString &) { return true; });
        QTest::mouseClick(child<QPushButton>(*w, "btnTest"), Qt::LeftButton);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].title, QStringLiteral("KADERBLATT - Update"));
        // The plain text first, then the cause and what to do.
        const QString text = dialogs.shown[0].text;
        QVERIFY2(text.startsWith(QStringLiteral("Download abgebrochen\n\n")), qPrintable(text));
        QVERIFY2(text.contains(cause), qPrintable(text));
        QCOMPARE(child<QTableWidget>(*w, "G")->rowCount(), 0);
        // The memo stays empty: the cause appears in the dialog and no offer is shown.
        QVERIFY(child<QPlainTextEdit>(*w, "Memo1")->toPlainText().isEmpty());
    }

    // Closing while the server hangs gives the transfer up and still ends as a close does.
    void closingDuringADownload() {
        Site site;
        // The server accepts the request but does not answer, so the check is still waiting when
        // the window is closed.
        site.http.silent = true;
        kb::ui::ScriptedDialogs dialogs;
        QStringList started;
        auto w = open(site, &started);
        // The click on btnEnde comes from inside the check that btnTest has started, at the moment
        // the request reaches the server. It is set before that click, or the check would wait
        // without anyone closing the window.
        site.http.onSilentRequest = [&] { click(*w, "btnEnde"); };
        click(*w, "btnTest");
        // The window may go away only after the transfer has been given up, so its state is polled
        // instead of read once.
        QTRY_VERIFY(!w->isVisible());
        // The signature is no longer asked for after the close, and giving up at the user's wish
        // brings no error message.
        QCOMPARE(site.http.requests, QStringList{"/U_KB8/TEST_KB8.CSV"});
        QVERIFY(dialogs.shown.isEmpty());
        // The main program is started once, even though the close fell into a running check.
        QCOMPARE(started, QStringList{site.places.programDir + "kaderblatt8"});
    }

    // Closing starts the main program, whatever the state, and removes the information file.
    void closingStartsTheMainProgram_data() {
        // The name of the last button to press before closing; empty means that the window is
        // closed straight away.
        QTest::addColumn<QString>("before");
        QTest::newRow("right after the start") << "";
        QTest::newRow("after a check") << "btnTest";
        QTest::newRow("after an installation") << "btnUpdate";
    }
    void closingStartsTheMainProgram() {
        QFETCH(QString, before);
        Site site;
        publish(site, m_key);
        installOld(site);
        kb::ui::ScriptedDialogs dialogs;
        QStringList started;
        auto w = open(site, &started);
        // An installation needs the rows of a check, so btnTest is clicked for both non-empty
        // cases and btnUpdate follows in the last one.
        if (!before.isEmpty())
            click(*w, "btnTest");
        if (before == u"btnUpdate")
            click(*w, "btnUpdate");
        click(*w, "btnEnde");
        QVERIFY(!w->isVisible());
        // The whole list is compared, so a second start would fail here just as a missing one
        // would.
        QCOMPARE(started, QStringList{site.places.programDir + "kaderblatt8"});
        // The information file must not outlive the window, or the next run would find a leftover
        // from this one.
        QVERIFY(!QFileInfo::exists(site.places.tempDbDir + "TEST_KB8.CSV"));
    }
};

QTEST_MAIN(TestUpdater)
#include "tst_updater.moc"
