/*
 * Checks the program's log at three depths. Appending is tried with bare byte counts, the layout
 * of a message with a log installed in a temporary folder, and the trace of a failed command by
 * running kbtool and reading the log it leaves in its program folder. Between these, the tests pin
 * down that a log without a writable folder stays silent and that a Result made from a success
 * counts as a failure. Qt Test calls the private slots, feeding each test that has a _data twin
 * once per row.
 */
#include "core/log.h"
#include "testutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace kbtest;

class TestLog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs after each test and each data row, so an installed log cannot reach into the next one
    // even when a QVERIFY left the test early. It also runs after tests that never installed a log
    // or already took it down, so uninstall() has to bear such calls.
    void cleanup() { kb::Log::uninstall(); }

    // Each case: the files there before (size of the current file, then of .1, .2, ...; -1 for
    // none), one line appended, and the files after. The limit is 100 bytes, three old files kept.
    void rotatesAtTheLimit_data() {
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<int>("line");
        QTest::addColumn<QList<int>>("after");
        QTest::newRow("first line makes the file") << QList<int>{-1} << 10 << QList<int>{10};
        QTest::newRow("below the limit: appended") << QList<int>{50} << 40 << QList<int>{90};
        QTest::newRow("exactly at the limit: appended") << QList<int>{60} << 40 << QList<int>{100};
        // The size that counts is the one after appending: 61 + 40 = 101 is over 100, so the old
        // file moves to .1 and the line starts a new file. In the row above, 60 + 40 = 100 still
        // fits.
        QTest::newRow("past the limit: renamed to .1") << QList<int>{61} << 40 << QList<int>{40, 61};
        QTest::newRow("older files move up") << QList<int>{90, 80, 70} << 20 << QList<int>{20, 90, 80, 70};
        // 90 + 20 = 110 forces a rotation with three old files already there: 90, 80 and 70 move
        // up one place and the 60 bytes of .3 are dropped.
        QTest::newRow("the oldest goes") << QList<int>{90, 80, 70, 60} << 20 << QList<int>{20, 90, 80, 70};
        QTest::newRow("a line longer than the limit still lands") << QList<int>{-1} << 150 << QList<int>{150};
    }
    void rotatesAtTheLimit() {
        QFETCH(QList<int>, before);
        QFETCH(int, line);
        QFETCH(QList<int>, after);
        QTemporaryDir dir;
        const QString path = dir.filePath(kb::Log::fileName);
        // Index 0 is the current file, index 2 is the path with ".2" behind it.
        const auto name = [&](int i) { return i == 0 ? path : path + u'.' + QString::number(i); };
        // Each file is filled with its own letter from 'a' on, while the new line consists of 'z',
        // so the last check cannot mistake old content for the new line.
        for (int i = 0; i < before.size(); ++i)
            if (before[i] >= 0)
                QVERIFY(writeBytes(name(i), QByteArray(before[i], char('a' + i))));
        QVERIFY(kb::Log::appendLine(path, QByteArray(line, 'z'), 100, 3));
        QList<int> sizes;
        // Counting stops at the first missing number, so a gap in the sequence shortens the list
        // and fails the comparison. It looks as far as .4, one more than may be kept.
        for (int i = 0; i <= 4 && QFileInfo::exists(name(i)); ++i)
            sizes << int(QFileInfo(name(i)).size());
        QCOMPARE(sizes, after);
        QVERIFY(!QFileInfo::exists(name(4)));
        // The newest line ends the current file.
        QVERIFY(fileBytes(path).endsWith(QByteArray(line, 'z')));
    }

    // Every line names time, program, level and category; the program's own categories reach only
    // the file.
    void writesTimeCategoryAndLevel() {
        QTemporaryDir dir;
        kb::Log::install(dir.path());
        QCOMPARE(kb::Log::filePath(), dir.filePath(kb::Log::fileName));
        // Of the four lines expected below, this call makes three: the first line of the message,
        // its second line and the cause. The passed-over failure adds one, and the success after
        // it adds none.
        kb::logFailure(lcBackup,
                       kb::Status::failure(QStringLiteral("Die Sicherung ging schief.\nZweite Zeile"),
                                           QStringLiteral("Datenträger voll")));
        kb::logPassedOver(lcLeague, kb::Status::failure(QStringLiteral("Nicht so wichtig.")),
                          "the old file is cleared at the next start");
        kb::logFailure(lcCore, kb::Status::success());
        kb::Log::uninstall();
        const QString text = QString::fromUtf8(fileBytes(dir.filePath(kb::Log::fileName)));
        // The newline that ends the file would otherwise give an empty fifth entry.
        const QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 4);
        // The pattern is anchored at both ends, so the second message line and the cause may not
        // slip into the first line. Date, time and process number vary between runs and are
        // matched by their digits only.
        QVERIFY2(
            QRegularExpression(QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[tst_log \d+\] )"
                                              R"(warning kb\.backup: Die Sicherung ging schief\.$)"))
                .match(lines[0])
                .hasMatch(),
            qPrintable(lines[0]));
        // Continuation lines carry four blanks in place of the time and category, which keeps them
        // apart from the start of a new entry.
        QCOMPARE(lines[1], QStringLiteral("    Zweite Zeile"));
        QCOMPARE(lines[2], QStringLiteral("    Ursache: Datenträger voll"));
        QVERIFY2(
            lines[3].contains(QStringLiteral("info kb.league: Übergangen (the old file is cleared at the "
                                             "next start): Nicht so wichtig.")),
            qPrintable(lines[3]));
    }

    // A folder that cannot be written (here a file stands where it should be, which no rights
    // get around) loses the trace, never the program.
    void unwritableFolderIsNoFault() {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("keinOrdner"));
        QVERIFY(writeBytes(folder, "eine Datei"));
        kb::Log::install(folder);
        kb::logFailure(lcCore, kb::Status::failure(QStringLiteral("geht ins Leere")));
        // Goes through Qt's own logging macro instead of the helpers of kb, so both ways of
        // writing are tried against the unusable folder.
        qCWarning(lcUi) << "auch dies";
        kb::Log::uninstall();
        // The file in the folder's place must keep its bytes: the log may neither replace it nor
        // write into it.
        QCOMPARE(fileBytes(folder), QByteArray("eine Datei"));
        QVERIFY(!kb::Log::appendLine(folder + u'/' + kb::Log::fileName, "x\n"));
    }

    // A Result holds a value or an error, never neither.
    void resultFromSuccessIsAFailure() {
        // The conversion from Status has no int to offer here, so the Result has to turn the
        // success into an error of its own. A real failure, as below, passes through with text and
        // cause unchanged.
        const kb::Result<int> r = kb::Status::success();
        QVERIFY(!r.ok());
        QVERIFY(!r.status().ok());
        QVERIFY2(r.error().contains(QStringLiteral("Programmfehler")), qPrintable(r.error()));
        const kb::Result<int> failed = kb::Status::failure(QStringLiteral("Text"), QStringLiteral("Grund"));
        QCOMPARE(failed.error(), QStringLiteral("Text"));
        QCOMPARE(failed.status().cause(), QStringLiteral("Grund"));
    }

    // What kbtool told the user of a failed restore or import is in the log, with the technical
    // cause that the German message leaves out or only quotes.
    void failedRestoreAndImportLeaveATrace_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("cause");
        QTest::newRow("restore of a file that is no archive")
            << QStringList{QStringLiteral("wiederherstellen"),
                           QStringLiteral("<ordner>/2017-03-07-KADERBLATT.max")}
            << QStringLiteral("Die bisherigen Daten sind unverändert geblieben.")
            << QStringLiteral("Ursache: ");
        QTest::newRow("import of a broken schedule")
            << QStringList{QStringLiteral("spielplan-import"),
                           QStringLiteral(KB_TEST_DATA "/league/kaputt.MSP")}
            << QStringLiteral("Zeile 6, Feld 6 (ToreV1)") << QStringLiteral("Ursache: Satz ");
    }
    void failedRestoreAndImportLeaveATrace() {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        QFETCH(QString, cause);
        ProgramFolder pf;
        QVERIFY(pf.open());
        // Closes this process's connection before kbtool, a process of its own, works on the same
        // folder.
        kb::Database::close();
        // MSCF is the signature of a cabinet file, but plain text follows it, so a look at the
        // first four bytes alone would take the file for an archive.
        QVERIFY(writeBytes(pf.dir.filePath(QStringLiteral("2017-03-07-KADERBLATT.max")), "MSCF kein Archiv"));
        args.replaceInStrings(QStringLiteral("<ordner>"), pf.dir.path());
        const ToolRun run = kbtool(pf, args);
        QCOMPARE(run.code, 1);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        // The user's message must not show the cause line; the same word is then expected in the
        // log.
        QVERIFY2(!run.err.contains(QStringLiteral("Ursache")), qPrintable(run.err));
        const QString log = QString::fromUtf8(fileBytes(pf.folders.programDir + kb::Log::fileName));
        // The entry repeats the command with its arguments as kbtool received them, so the
        // comparison uses args after the placeholder was replaced.
        QVERIFY2(log.contains(QStringLiteral("warning kb.tool: kbtool ") + args.join(u' ') +
                              QStringLiteral(": Rückgabewert 1")),
                 qPrintable(log));
        QVERIFY2(log.contains(message), qPrintable(log));
        QVERIFY2(log.contains(QStringLiteral("info kb.tool: ") + cause), qPrintable(log));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestLog)
#include "tst_log.moc"
