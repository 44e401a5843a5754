// The programs speak German whatever the user's environment says, and kbtool keeps stderr for its
// own messages.
#include "report/printtest.h"
#include "widgets/appsetup.h"
#include "widgets/dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QProcess>
#include <QTimer>
#include <QTreeView>

using namespace kbtest;

// Works on the real file dialog and a real kbtool process, since translated texts, locale formats
// and stray stderr output only show there.
class TestGerman : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // ctest runs this with LC_ALL=C.UTF-8: an English system locale.
        QVERIFY(QLocale::system().language() != QLocale::German);
        // The check above rules out a German environment, so the German found by the later tests
        // comes from this call.
        kb::ui::setUpApplication(QStringLiteral("Kaderblatt8"), QStringLiteral("8.0"));
    }

    void programLocaleIsGerman() {
        QCOMPARE(QLocale().language(), QLocale::German);
        QCOMPARE(QLocale().toString(QDate(2017, 3, 1), QStringLiteral("MMMM")), QStringLiteral("März"));
        // Qt's own texts come translated.
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Suchen in:"));
    }

    // openFileName blocks in its own event loop, so the dialog is read and closed from a timer
    // callback queued before the call.
    void fileDialogListsGermanDatesAndTexts() {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("2017-03-01-KADERBLATT.max")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(2048, 'x'));
        // Buffered bytes written after setFileTime would move the modification time again, so they
        // go to disk first.
        QVERIFY(file.flush());
        const QDateTime stamp(QDate(2017, 3, 1), QTime(14, 5));
        QVERIFY(file.setFileTime(stamp, QFileDevice::FileModificationTime));
        file.close();

        QString dateShown, sizeShown, lookIn;
        bool seen = false;
        // A named std::function, so that it can queue itself again; the captured locals outlive it
        // because openFileName returns only after the dialog closes.
        std::function<void()> inspect = [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            // The dialog may not be up yet: look again every 20 ms.
            if (!dialog)
                return QTimer::singleShot(20, inspect);
            seen = true;
            if (auto *label = dialog->findChild<QLabel *>(QStringLiteral("lookInLabel")))
                lookIn = label->text();
            auto *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
            QAbstractItemModel *model = view ? view->model() : nullptr;
            // The file model reads the folder in the background, so its single row can arrive
            // late.
            QTRY_VERIFY_WITH_TIMEOUT(model && model->rowCount(view->rootIndex()) == 1, 5000);
            // In Qt's file model column 3 is the modification date and column 1 the size; 2048
            // bytes are 2 × 1024, shown as "2,0 kB" with the German decimal comma.
            dateShown = model->index(0, 3, view->rootIndex()).data().toString();
            sizeShown = model->index(0, 1, view->rootIndex()).data().toString();
            // Cancelling ends the blocking call, which then returns an empty name.
            dialog->reject();
        };
        QTimer::singleShot(0, inspect);
        const QString chosen =
            kb::ui::Dialogs::instance().openFileName(nullptr, QStringLiteral("Sicherungsdatei wählen"),
                                                     dir.path(), QStringLiteral("Sicherungsdateien (*.max)"));
        // Without this, a dialog that was never found would show up only as empty texts below.
        QVERIFY(seen);
        QVERIFY(chosen.isEmpty());
        QCOMPARE(lookIn, QStringLiteral("Suchen in:"));
        QCOMPARE(dateShown, QStringLiteral("01.03.17 14:05"));
        QCOMPARE(sizeShown, QStringLiteral("2,0 kB"));
    }

    void kbtoolStderrStaysEmpty_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("reading command") << QStringList{QStringLiteral("feiertage"), QStringLiteral("2017")};
        // The PDF path is unknown until the test has made its folder, so "@pdf" is replaced there.
        QTest::newRow("printing command")
            << QStringList{QStringLiteral("drucken"), QStringLiteral("adressen"), QStringLiteral("--pdf"),
                           QStringLiteral("@pdf")};
    }
    void kbtoolStderrStaysEmpty() {
        QFETCH(QStringList, args);
        ProgramFolder pf;
        QVERIFY(pf.open());
        installTemplates(pf.folders);
        exec(QStringLiteral("INSERT INTO Adressen (AdrVerein, AdrName, AdrVorname) VALUES (?, ?, ?)"),
             {QStringLiteral("FC Nachbar"), QStringLiteral("Schulz"), QStringLiteral("Peter")});
        const QString pdf = pf.dir.filePath(QStringLiteral("adressen.pdf"));
        args.replaceInStrings(QStringLiteral("@pdf"), pdf);

        // As under cron: no session runtime folder, no display, an English locale.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // LC_ALL would override the LANG set below, so it has to go as well.
        for (const char *name :
             {"XDG_RUNTIME_DIR", "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LC_ALL"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
        env.insert(QStringLiteral("KADERBLATT_HOME"), pf.folders.programDir);
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(KBTOOL), args);
        QVERIFY(p.waitForFinished(120000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        // Compared before the exit code, so that a failing run prints what kbtool wrote.
        QVERIFY2(err.isEmpty(), qPrintable(err));
        QCOMPARE(p.exitCode(), 0);
        // Only the printing row leaves a file; QFileInfo gives size 0 for a missing one, so this
        // also proves that it exists.
        if (args.first() == u"drucken")
            QVERIFY(QFileInfo(pdf).size() > 0);
    }
};

// Creates the application object before initTestCase runs; the moc include is needed because the
// Q_OBJECT class lives in a .cpp file.
QTEST_MAIN(TestGerman)
#include "tst_german.moc"
