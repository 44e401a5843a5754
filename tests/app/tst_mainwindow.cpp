#include "app/infodialog.h"
#include "app/mainwindow.h"
#include "core/calendar.h"
#include "core/clock.h"
#include "core/log.h"
#include "core/viewsettings.h"
#include "masterdata/clubdata.h"
#include "masterdata/ui/clubpage.h"
#include "testutil.h"
#include "widgets/dateedit.h"
#include "widgets/toolbar.h"
#include "widgettestutil.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

using namespace kbtest;

class TestMainWindow : public QObject {
    Q_OBJECT

    // Runs the start sequence on the folder; the window is shown like the program does.
    static std::unique_ptr<kb::ui::TStart> start(ProgramFolder &pf) {
        auto w = std::make_unique<kb::ui::TStart>(pf.session);
        const kb::Status s = w->FormCreate();
        if (!s.ok())
            qWarning().noquote() << s.error();
        return s.ok() ? std::move(w) : nullptr;
    }

private Q_SLOTS:
    void init() { kb::Clock::setFixed(QDateTime(QDate(2017, 5, 10), QTime(9, 0))); }
    void cleanup() { kb::Clock::setFixed(QDateTime()); }

    // The main window and kbtool bring a folder into use through one routine: from the same
    // stored data they leave the same database behind.
    void mainProgramAndCommandLineOpenAFolderAlike() {
        if (onServer())
            QSKIP("compares copies of a database file");
        ProgramFolder seed;
        QVERIFY(seed.open());
        exec("UPDATE Lizenz SET VereinNr = '4711', Verein = 'SV Beispiel'");
        exec("INSERT INTO Spieler (Passnummer, Name, GebDat, Verein, Altersklasse) VALUES "
             "('1', 'Alt', '2006-03-01', NULL, 'Senioren'), ('2', 'Jung', '1890-01-01', '4711', NULL)");
        exec("INSERT INTO Spielplan (PlanID, Spieltag) VALUES (3, 1)");
        exec("DELETE FROM Platz");
        kb::Database::close();

        const auto dump = [] {
            QStringList lines;
            QSqlQuery tables(kb::Database::connection());
            tables.exec("SELECT name, sql FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY name");
            while (tables.next()) {
                lines << tables.value(1).toString();
                if (tables.value(1).toString().startsWith("CREATE TABLE")) {
                    QSqlQuery rows(kb::Database::connection());
                    rows.exec("SELECT * FROM \"" + tables.value(0).toString() + "\" ORDER BY 1");
                    while (rows.next()) {
                        QStringList values;
                        for (int c = 0; c < rows.record().count(); ++c)
                            values << rows.value(c).toString();
                        lines << values.join(u'|');
                    }
                }
            }
            return lines;
        };
        const auto copySeed = [&](ProgramFolder &pf) {
            pf.folders.createDataFolders();
            return QFile::copy(seed.folders.mainDatabase(), pf.folders.dataDir + "Kaderblatt.mad");
        };

        ProgramFolder byTool;
        QVERIFY(copySeed(byTool));
        QVERIFY(byTool.open());
        const QStringList toolDump = dump();
        kb::Database::close();

        ProgramFolder byWindow;
        QVERIFY(copySeed(byWindow));
        auto w = start(byWindow);
        QVERIFY(w);
        const QStringList windowDump = dump();
        QVERIFY(toolDump.size() > 20);
        QCOMPARE(windowDump, toolDump);
        // Both ran the repairs and the age classes.
        QCOMPARE(
            scalar("SELECT Verein || ',' || Altersklasse FROM Spieler WHERE Passnummer = '1'").toString(),
            QStringLiteral("4711,D - Junioren"));
        QVERIFY(scalar("SELECT GebDat FROM Spieler WHERE Passnummer = '2'").isNull());
    }

    void firstStartOnAnEmptyFolder() {
        ProgramFolder pf;
        auto w = start(pf);
        QVERIFY(w);
        for (const QString &dir : {pf.folders.dataDir, pf.folders.tempDbDir, pf.folders.exportDir,
                                   pf.folders.archiveDir, pf.folders.tempDir, pf.folders.backupDir})
            QVERIFY2(QDir(dir).exists(), qPrintable(dir));
        QVERIFY(!QDir(pf.folders.reportDir).exists());
        // On a server the scratch tables are the connection's own, and the server keeps its backups.
        QCOMPARE(QFile::exists(pf.folders.tempDbDir + QStringLiteral("T.mad")), !onServer());
        QCOMPARE(QDir(pf.folders.backupDir).entryList(QDir::Files),
                 onServer() ? QStringList() : QStringList{"2017-05-10-Kaderblatt.mad"});
        QCOMPARE(scalar("SELECT count(*) FROM Platz WHERE PlNummer = '0'").toInt(), 1);
        QVERIFY(QRegularExpression(
                    QStringLiteral(
                        "^Kaderblatt, Version \\d+\\.\\d+\\.\\d+\\.\\d+ vom \\d\\d\\.\\d\\d\\.\\d{4}$"))
                    .match(w->windowTitle())
                    .hasMatch());
        QCOMPARE(w->pages()->currentIndex(), int(kb::ui::TStart::PVerein));
        QCOMPARE(pf.session.holidayRegion(), 9);
    }

    // Resting the mouse on a tool bar button shows its tooltip, in every look; F1 is the help key.
    void toolTipsShow() {
        ProgramFolder pf;
        auto w = start(pf);
        QVERIFY(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        auto *skin = w->findChild<QComboBox *>("cmbSkin");
        for (int look : {0, 5, 12}) {
            skin->setCurrentIndex(look);
            Q_EMIT skin->activated(look);
            auto *b = w->findChild<QToolButton *>("btnKaderblattImportieren");
            QTest::mouseMove(w->findChild<QToolButton *>("btnVerein"));
            QTest::mouseMove(b);
            QTRY_VERIFY(QToolTip::isVisible());
            QCOMPARE(QToolTip::text(), QStringLiteral("Spielerkaderblatt einlesen"));
            if (look == 0 && !kbtest::screenshotDir().isEmpty()) {
                QTest::qWait(800); // the tooltip fades in
                w->screen()->grabWindow(0).save(kbtest::screenshotDir() +
                                                QStringLiteral("/hauptfenster-tooltip.png"));
            }
            QToolTip::hideText();
            QTRY_VERIFY(!QToolTip::isVisible());
        }
        QCOMPARE(w->findChild<QToolButton *>("btnHilfe")->shortcut(), QKeySequence(Qt::Key_F1));
    }

    void toolBarAndPages() {
        ProgramFolder pf;
        auto w = start(pf);
        QVERIFY(w);
        const QList<std::pair<const char *, const char *>> buttons = {
            {"btnVerein", "Vereinsdaten erfassen / ändern"},
            {"btnSpieler", "Spieler"},
            {"btnAdressen", "Adressen"},
            {"btnKaderblattErstellen", "Spielerkaderblatt erstellen und versenden"},
            {"btnKaderblattImportieren", "Spielerkaderblatt einlesen"},
            {"btnExportdateien", "Exportdateien verwalten"},
            {"btnSpielbetrieb", "Spielbetrieb, Spielpläne, Ergebnisse, Tabellen"},
            {"btnUpdate", "Internet-Update installieren"},
            {"btnSicherung", "Datensicherung"},
            {"btnInfo", "Programminformation"},
            {"btnHandbuch", "Handbuch"},
            {"btnHilfe", "Hilfe (F1)"},
            {"btnEnde", "Programm beenden"}};
        int lastX = -1;
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // With room for them the buttons show their captions.
        auto *bar = w->findChild<kb::ui::ToolBarPanel *>();
        w->resize(bar->captionedWidth() + 20, w->height());
        QTRY_VERIFY(bar->captionsShown());
        for (const auto &[name, hint] : buttons) {
            auto *b = w->findChild<QToolButton *>(QLatin1String(name));
            QVERIFY2(b, name);
            QCOMPARE(b->toolTip(), QString::fromUtf8(hint));
            // A new user tells the buttons apart by their captions.
            QCOMPARE(b->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
            QTRY_VERIFY2(!b->text().isEmpty() &&
                             b->height() > b->iconSize().height() + b->fontMetrics().height(),
                         name);
            const int x = b->mapTo(w.get(), QPoint(0, 0)).x();
            QVERIFY2(x > lastX, name); // left to right in the order of the groups
            lastX = x;
        }
        // At the smallest window the icons remain, each named by its tooltip.
        w->resize(w->minimumSize());
        QTRY_VERIFY(!bar->captionsShown());
        for (const auto &[name, hint] : buttons) {
            auto *b = w->findChild<QToolButton *>(QLatin1String(name));
            QCOMPARE(b->toolButtonStyle(), Qt::ToolButtonIconOnly);
            QCOMPARE(b->toolTip(), QString::fromUtf8(hint));
            QVERIFY2(w->rect().contains(QRect(b->mapTo(w.get(), QPoint(0, 0)), b->size())), name);
        }
        w->resize(bar->captionedWidth() + 20, w->height());
        QTRY_VERIFY(bar->captionsShown());
        auto *skin = w->findChild<QComboBox *>("cmbSkin");
        QVERIFY(skin);
        QCOMPARE(skin->count(), 13);
        QCOMPARE(skin->itemText(12), QStringLiteral("Terminal"));
        QStringList captions;
        for (auto *label : w->findChildren<QLabel *>("lblGroupCaption"))
            captions << label->text();
        QCOMPARE(captions, (QStringList{"Stammdaten", "Import / Export", "Spielbetrieb", "Hilfsprogramme",
                                        "Einstellungen", ""}));
        const QStringList pages = {"PVerein",      "PSpieler",     "PAdressen",    "PKaderblatt0",
                                   "PKaderblatt1", "PKaderblatt2", "PListeLesen0", "PListeLesen1"};
        QCOMPARE(w->pages()->objectName(), QStringLiteral("PC1"));
        QCOMPARE(w->pages()->count(), pages.size());
        for (int i = 0; i < pages.size(); ++i)
            QCOMPARE(w->pages()->widget(i)->objectName(), pages[i]);
        // The exit group sits at the right edge, the others at the left.
        auto *ende = w->findChild<QToolButton *>("btnEnde");
        QVERIFY(w->width() - ende->mapTo(w.get(), QPoint(ende->width(), 0)).x() < 40);
        QVERIFY(w->minimumWidth() >= 792 && w->minimumHeight() >= 548);
    }

    void helpTopicsByPage() {
        const int expected[] = {2, 6, 7, 9, 10, 11, 12, 13};
        for (int i = 0; i < 8; ++i)
            QCOMPARE(kb::ui::TStart::helpTopic(i), expected[i]);
    }

    // The club page's database box: where the data are, and the server address for the next
    // start, which holds no password and is kept only when it answers or the user insists.
    void databaseBoxStoresTheServerAddress() {
        ProgramFolder pf;
        auto w = start(pf);
        QVERIFY(w);
        const QByteArray environment = qgetenv(kb::serverUriVariable);
        const auto where = w->findChild<QLabel *>("lblDatenbankOrt");
        auto *address = w->findChild<QLineEdit *>("edtServerAdresse");
        auto *store = w->findChild<QPushButton *>("btnServerSpeichern");
        QVERIFY(where && address && store);
        if (onServer()) {
            QVERIFY2(where->text().contains(QStringLiteral("auf dem Server")), qPrintable(where->text()));
            QVERIFY(where->text().contains(QStringLiteral("Umgebungsvariablen KADERBLATT_DATENBANK")));
        } else {
            QVERIFY2(where->text().contains(QDir::toNativeSeparators(pf.folders.mainDatabase())),
                     qPrintable(where->text()));
        }
        kb::ui::ScriptedDialogs dialogs;
        qunsetenv(kb::serverUriVariable);

        address->setText(QStringLiteral("postgresql://kb:geheim@127.0.0.1:1/verein"));
        QTest::mouseClick(store, Qt::LeftButton);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].icon, kb::ui::Icon::Error);
        QVERIFY2(!dialogs.lastText().contains(QStringLiteral("geheim")), qPrintable(dialogs.lastText()));
        QCOMPARE(kb::storedServerUri(pf.folders), QString());

        // Nothing answers on port 1: kept only when the user says so.
        const QString unreachable = QStringLiteral("postgresql://kb@127.0.0.1:1/verein");
        address->setText(unreachable);
        dialogs.setNextAnswer(false);
        QTest::mouseClick(store, Qt::LeftButton);
        QVERIFY2(dialogs.lastText().contains(QStringLiteral("„verein“ auf 127.0.0.1:1")),
                 qPrintable(dialogs.lastText()));
        QCOMPARE(kb::storedServerUri(pf.folders), QString());
        dialogs.setNextAnswer(true);
        QTest::mouseClick(store, Qt::LeftButton);
        QCOMPARE(kb::storedServerUri(pf.folders), unreachable);
        QVERIFY(dialogs.lastText().contains(QStringLiteral("Beim nächsten Start")));

        // Emptied, the folder's file is used again.
        address->clear();
        QTest::mouseClick(store, Qt::LeftButton);
        QCOMPARE(kb::storedServerUri(pf.folders), QString());
        QVERIFY(dialogs.lastText().contains(QStringLiteral("Datei im Programmordner")));
        if (!environment.isEmpty())
            qputenv(kb::serverUriVariable, environment);
    }

    // Working on a server, the database box copies the folder's file onto it; a server holding
    // data is replaced only after a second question; the page shows the moved club.
    void databaseBoxMovesTheFolderFileOntoTheServer() {
        if (!onServer())
            QSKIP("needs the test server");
        ProgramFolder pf;
        const QByteArray server = qgetenv(kb::serverUriVariable);
        qunsetenv(kb::serverUriVariable);
        const bool local = pf.open();
        if (local) {
            exec("UPDATE Lizenz SET VereinNr = '4711', Verein = 'SV Datei'");
            exec("INSERT INTO Spieler (Passnummer, Name) VALUES ('1', 'Datei')");
        }
        kb::Database::close();
        qputenv(kb::serverUriVariable, server);
        QVERIFY(local);

        auto w = start(pf);
        QVERIFY(w);
        auto *move = w->findChild<QPushButton *>("btnServerUebernehmen");
        QVERIFY(move && move->isEnabled());
        kb::ui::ScriptedDialogs dialogs;
        dialogs.setNextAnswer(false);
        QTest::mouseClick(move, Qt::LeftButton);
        QCOMPARE(scalar("SELECT count(*) FROM Spieler").toInt(), 0);

        dialogs.setNextAnswer(true);
        QTest::mouseClick(move, Qt::LeftButton);
        QVERIFY2(dialogs.lastText().contains(QStringLiteral("Spieler: 1")), qPrintable(dialogs.lastText()));
        QCOMPARE(scalar("SELECT Name FROM Spieler").toString(), QStringLiteral("Datei"));
        QCOMPARE(w->findChild<QLineEdit *>("DBEdit1")->text(), QStringLiteral("SV Datei"));

        // Now the server holds data: kept when the second question is declined, else replaced.
        exec("UPDATE Spieler SET Name = 'Server'");
        dialogs.setNextAnswer(true);
        dialogs.setNextAnswer(false);
        QTest::mouseClick(move, Qt::LeftButton);
        QVERIFY2(dialogs.lastText().contains(QStringLiteral("enthält schon Daten")),
                 qPrintable(dialogs.lastText()));
        QCOMPARE(scalar("SELECT Name FROM Spieler").toString(), QStringLiteral("Server"));
        dialogs.setNextAnswer(true);
        dialogs.setNextAnswer(true);
        QTest::mouseClick(move, Qt::LeftButton);
        QCOMPARE(scalar("SELECT Name FROM Spieler").toString(), QStringLiteral("Datei"));
    }

    // A login that may only read opens the program on the club page without an error.
    void readingLoginOpensTheWindow() {
        if (!onServer())
            QSKIP("needs the test server");
        ProgramFolder pf;
        QVERIFY(pf.open());
        exec("UPDATE Lizenz SET Verein = 'SV Lesen'");
        exec("INSERT INTO Spieler (Passnummer, Name) VALUES ('1', 'Ohne Verein')");
        const QByteArray reader = readingRoleUri();
        QVERIFY(!reader.isEmpty());
        kb::Database::close();
        const QByteArray server = qgetenv(kb::serverUriVariable);
        qputenv(kb::serverUriVariable, reader);
        kb::ui::ScriptedDialogs dialogs;
        auto w = start(pf);
        qputenv(kb::serverUriVariable, server);
        QVERIFY(w);
        w->btnVereinClick();
        QCOMPARE(w->findChild<QLineEdit *>("DBEdit1")->text(), QStringLiteral("SV Lesen"));
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.lastText()));
    }

    void helpAndManualOpenOrSayWhatIsMissing() {
        ProgramFolder pf;
        auto w = start(pf);
        QVERIFY(w);
        kb::ui::ScriptedDialogs dialogs;
        // Help pages shipped in the program folder win over the installed ones.
        QDir().mkpath(pf.folders.programDir + QStringLiteral("Hilfe"));
        QFile page(pf.folders.programDir + QStringLiteral("Hilfe/6.html"));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.close();
        w->btnSpielerClick();
        QTest::mouseClick(w->findChild<QToolButton *>("btnHilfe"), Qt::LeftButton);
        QCOMPARE(dialogs.openedUrls.size(), 1);
        QCOMPARE(dialogs.openedUrls[0].toLocalFile(), page.fileName());

        // The manual, when neither folder has it.
        const QString manual = kb::shippedFile(pf.folders, QStringLiteral("Kaderblatt_Handbuch.PDF"));
        if (QFile::exists(manual))
            QSKIP("the manual is installed beside the test");
        QTest::mouseClick(w->findChild<QToolButton *>("btnHandbuch"), Qt::LeftButton);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].icon, kb::ui::Icon::Error);
        QCOMPARE(dialogs.shown[0].title, QStringLiteral("Handbuch"));
        QVERIFY(dialogs.shown[0].text.contains(QStringLiteral("Kaderblatt_Handbuch.PDF")));
        QVERIFY(dialogs.shown[0].text.contains(QStringLiteral("wurde nicht gefunden")));
    }

    void enterMovesToTheNextField() {
        ProgramFolder pf;
        auto w = start(pf);
        QVERIFY(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        auto *nr = w->findChild<QLineEdit *>("DBEdit11");
        auto *name = w->findChild<QLineEdit *>("DBEdit1");
        nr->setFocus();
        QTRY_VERIFY(nr->hasFocus());
        QTest::keyClicks(nr, "12");
        QTest::keyClick(nr, Qt::Key_Return);
        QTRY_VERIFY(name->hasFocus());
        QCOMPARE(nr->text(), QStringLiteral("12"));
        QTest::keyClick(name, Qt::Key_Enter, Qt::KeypadModifier);
        QTRY_VERIFY(w->findChild<QLineEdit *>("DBEdit2")->hasFocus());
        // F3 and F4 do nothing on the club page.
        QTest::keyClick(w->findChild<QLineEdit *>("DBEdit2"), Qt::Key_F3);
        QTest::keyClick(w->findChild<QLineEdit *>("DBEdit2"), Qt::Key_F4);
        QCOMPARE(w->pages()->currentIndex(), int(kb::ui::TStart::PVerein));
        QVERIFY(scalar("SELECT VereinNr FROM Lizenz").isNull());
    }

    void styleStoredAtOnceAndShownAfterRestart() {
        ProgramFolder pf;
        {
            auto w = start(pf);
            QVERIFY(w);
            auto *skin = w->findChild<QComboBox *>("cmbSkin");
            QCOMPARE(skin->currentIndex(), 0);
            skin->setCurrentIndex(12);
            Q_EMIT skin->activated(12);
            QCOMPARE(scalar("SELECT Skin FROM Lizenz").toInt(), 12);
            w->close();
        }
        auto w = start(pf);
        QVERIFY(w);
        QCOMPARE(w->findChild<QComboBox *>("cmbSkin")->currentText(), QStringLiteral("Terminal"));
        // The updater, which never opens the database, finds the same look.
        QCOMPARE(kb::ViewSettings(pf.folders).style(), 12);
    }

    void sizeAndPlaceKeptAcrossStarts() {
        ProgramFolder pf;
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // Larger than the first size, within the (small) test screen.
        const QRect chosen(screen.left() + 2, screen.top() + 20, screen.width() - 4, screen.height() - 60);
        QVERIFY(chosen.height() > 548);
        {
            auto w = start(pf);
            QVERIFY(w);
            w->show();
            w->setGeometry(chosen);
            QTRY_COMPARE(w->geometry(), chosen);
            w->close();
        }
        auto w = start(pf);
        QVERIFY(w);
        QCOMPARE(w->size(), chosen.size());
        QVERIFY(screen.contains(w->geometry()));
        // Maximising enlarges the normal window to the screen; it does not stay maximised.
        w->show();
        w->showMaximized();
        QTRY_VERIFY(!w->isMaximized());
        QTRY_COMPARE(w->geometry(), screen);
    }

    void leavingTheClubPageSavesAndWarns() {
        ProgramFolder pf;
        auto w = start(pf);
        QVERIFY(w);
        kb::ui::ScriptedDialogs dialogs;
        exec("INSERT INTO Spieler (Passnummer, Name, Verein) VALUES ('1', 'A', NULL)");
        auto *nr = w->findChild<QLineEdit *>("DBEdit11");
        QTest::keyClicks(nr, "0815");
        QTest::mouseClick(w->findChild<QToolButton *>("btnSpieler"), Qt::LeftButton);
        QCOMPARE(w->pages()->currentIndex(), int(kb::ui::TStart::PSpieler));
        QCOMPARE(scalar("SELECT VereinNr FROM Lizenz").toString(), QStringLiteral("0815"));
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].text, kb::ClubTexts::incompleteOnLeave);
        // Players without a club number get the one just saved.
        QCOMPARE(scalar("SELECT Verein FROM Spieler").toString(), QStringLiteral("0815"));
        // Away from the club page nothing is saved or said again.
        QTest::mouseClick(w->findChild<QToolButton *>("btnAdressen"), Qt::LeftButton);
        QCOMPARE(dialogs.shown.size(), 1);
        QTest::mouseClick(w->findChild<QToolButton *>("btnVerein"), Qt::LeftButton);
        QCOMPARE(w->pages()->currentIndex(), int(kb::ui::TStart::PVerein));
        QCOMPARE(nr->text(), QStringLiteral("0815"));
    }

    void shutdownSavesThePendingClubEditAndRemovesExchangeLeftovers() {
        ProgramFolder pf;
        auto w = start(pf);
        QVERIFY(w);
        QFile epx(pf.folders.exportDir + QStringLiteral("liste.EPX"));
        QVERIFY(epx.open(QIODevice::WriteOnly));
        epx.close();
        QTest::keyClicks(w->findChild<QLineEdit *>("DBEdit1"), "FC Ende");
        w->close();
        QVERIFY(!QFile::exists(epx.fileName()));
        QVERIFY(!kb::Database::isOpen());
        QVERIFY(pf.open());
        QCOMPARE(scalar("SELECT Verein FROM Lizenz").toString(), QStringLiteral("FC Ende"));
    }

    void firstActivationMarksThePlayerDateFields() {
        ProgramFolder pf;
        auto w = start(pf);
        QVERIFY(w);
        QStringList names;
        for (kb::ui::DateEdit *field : w->playerDateFields()) {
            names << field->objectName();
            QVERIFY(!field->holidays());
        }
        QCOMPARE(names, (QStringList{"edGebDat", "edSpielBerPflicht", "edSpielBerSen", "edVertragBis",
                                     "edVertragVon", "edSpielBerEnde", "edSpielBerFreund"}));
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        for (kb::ui::DateEdit *field : w->playerDateFields())
            QCOMPARE(field->holidays(), &kb::markedHolidays(9));
    }

    void f3AndF4ReachTheRecordPages() {
        ProgramFolder pf;
        auto w = start(pf);
        QVERIFY(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QTest::mouseClick(w->findChild<QToolButton *>("btnSpieler"), Qt::LeftButton);
        auto *pass = w->findChild<QLineEdit *>("EditPassnummer");
        QTest::keyClick(w->findChild<QWidget *>("DBGrid1"), Qt::Key_F3);
        QVERIFY(pass->hasFocus());
        QTest::keyClicks(pass, "77");
        QTest::keyClicks(w->findChild<QLineEdit *>("EditName"), "Neu");
        QTest::keyClick(pass, Qt::Key_F4);
        QCOMPARE(scalar("SELECT Name FROM Spieler WHERE Passnummer = '77'").toString(),
                 QStringLiteral("Neu"));

        QTest::mouseClick(w->findChild<QToolButton *>("btnAdressen"), Qt::LeftButton);
        auto *verein = w->findChild<QLineEdit *>("EditAdrVerein");
        QTest::keyClick(w->findChild<QWidget *>("EditAdrOrt"), Qt::Key_F3);
        QVERIFY(verein->hasFocus());
        QTest::keyClicks(verein, "TSV");
        QTest::keyClick(verein, Qt::Key_F4);
        QCOMPARE(scalar("SELECT AdrVerein FROM Adressen").toString(), QStringLiteral("TSV"));
    }

    void informationDialog() {
        ProgramFolder pf;
        auto w = start(pf);
        QVERIFY(w);
        kb::ui::ScriptedDialogs dialogs;
        kb::ui::InfoDialog dialog(pf.folders.programDir + kb::Log::fileName, w.get());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("KADERBLATT 8"));
        auto *panel = dialog.findChild<QWidget *>("Panel1");
        QVERIFY(panel);
        QStringList texts;
        for (auto *label : panel->findChildren<QLabel *>())
            texts << label->text();
        QVERIFY(texts.contains("Produktname") && texts.contains("KADERBLATT") && texts.contains("Version") &&
                texts.contains("Datum") && texts.contains("Telefon") && texts.contains("Fax") &&
                texts.contains("Mail"));
        QVERIFY(texts.contains(kb::programVersion()));
        // The log file is named with its path, to be sent with a report.
        auto *log = dialog.findChild<QLabel *>("lblProtokoll");
        QVERIFY(log);
        QVERIFY2(log->text().contains(QDir::toNativeSeparators(pf.folders.programDir + "Kaderblatt.log")),
                 qPrintable(log->text()));
        auto *mail = panel->findChild<QLabel *>("lblMail");
        Q_EMIT mail->linkActivated(QStringLiteral("mailto:support@kaderblatt.example"));
        QCOMPARE(dialogs.openedUrls.value(0).scheme(), QStringLiteral("mailto"));
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
