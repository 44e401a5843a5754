/*
 * Checks cabinet writing, listing and extraction on real files in temporary folders. Where a
 * foreign tool is available, the work is split: cabextract reads what kb::Cabinet wrote, and
 * kb::Cabinet reads what gcab packed, so a mistake shared by its own writer and reader would still
 * show. The failure tests go by the returned status and partly by what is left on disk. No slot
 * uses another's files, so they can run singly and in any order.
 */
#include "backup/cabinet.h"
#include "backuptest.h"

using namespace kbtest;

class TestCabinet : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void writtenArchiveHoldsOneEntryThatAnIndependentReaderExtracts() {
        if (QStandardPaths::findExecutable(QStringLiteral("cabextract")).isEmpty())
            QSKIP("cabextract is not installed");
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("quelle.bin"));
        // Several compression blocks, partly compressible, partly not.
        QByteArray content;
        // The modulo binds before the XOR, and i / 1000 changes the mask every 1000 bytes: i =
        // 1000 gives 7919000 % 251 = 201, then 201 ^ 1 = 200. The product stays below 2^31 for all
        // 200000 values of i, so it does not overflow an int.
        for (int i = 0; i < 200000; ++i)
            content.append(char((i * 7919) % 251 ^ (i / 1000)));
        content.append(QByteArray(100000, 'x'));
        QVERIFY(writeBytes(source, content));
        const QString archive = dir.filePath(QStringLiteral("2017-03-07-KADERBLATT.max"));

        QList<QPair<qint64, qint64>> reports;
        QVERIFY(kb::Cabinet::write(archive, source, QStringLiteral("KADERBLATT.mad"),
                                   [&](qint64 done, qint64 total) { reports << qMakePair(done, total); })
                    .ok());
        QVERIFY(!reports.isEmpty());
        QCOMPARE(reports.last(), qMakePair(qint64(content.size()), qint64(content.size())));
        // A cabinet data block holds at most 32768 bytes of input, so these 300000 bytes fill at
        // least ten blocks and leave room for reports in between.
        QVERIFY(reports.size() > 2); // reported while compressing, not only at the end

        QProcess list;
        list.start(QStringLiteral("cabextract"), {QStringLiteral("-l"), archive});
        QVERIFY(list.waitForFinished());
        QCOMPARE(list.exitCode(), 0);
        const QString listing = QString::fromUtf8(list.readAllStandardOutput());
        QVERIFY2(listing.contains(QStringLiteral("KADERBLATT.mad")), qPrintable(listing));
        // Either sign of a single entry is enough, so the test does not hang on the wording of the
        // tool's summary line.
        QVERIFY2(listing.contains(QStringLiteral("1 file")) || listing.count(QStringLiteral(".mad")) == 1,
                 qPrintable(listing));

        const QString out = dir.filePath(QStringLiteral("aus"));
        QProcess extract;
        extract.start(QStringLiteral("cabextract"),
                      {QStringLiteral("-q"), QStringLiteral("-d"), out, archive});
        QVERIFY(extract.waitForFinished());
        QCOMPARE(extract.exitCode(), 0);
        QCOMPARE(QDir(out).entryList(QDir::Files), QStringList{QStringLiteral("KADERBLATT.mad")});
        QCOMPARE(fileBytes(out + QStringLiteral("/KADERBLATT.mad")), content);

        const auto entries = kb::Cabinet::list(archive);
        QVERIFY(entries.ok());
        QCOMPARE(entries->size(), 1);
        QCOMPARE(entries->first().name, QStringLiteral("KADERBLATT.mad"));
        QCOMPARE(entries->first().size, qint64(content.size()));
    }

    void extractsTheNamedEntryOnlyWithProgress() {
        if (QStandardPaths::findExecutable(QStringLiteral("gcab")).isEmpty())
            QSKIP("gcab is not installed");
        QTemporaryDir dir;
        // Stored as Kaderblatt.MAD but asked for below as KADERBLATT.mad: the entry has to be
        // found without regard to letter case.
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("Kaderblatt.MAD")), QByteArray(70000, 'd')));
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("andere.txt")), "nicht auspacken"));
        const QString archive = dir.filePath(QStringLiteral("fremd.max"));
        QProcess gcab;
        gcab.setWorkingDirectory(dir.path());
        gcab.start(QStringLiteral("gcab"), {QStringLiteral("-c"), QStringLiteral("-z"), archive,
                                            QStringLiteral("Kaderblatt.MAD"), QStringLiteral("andere.txt")});
        QVERIFY(gcab.waitForFinished());
        QCOMPARE(gcab.exitCode(), 0);

        // The target lies in a folder of its own, so the listing further down shows nothing but
        // what extract wrote, and under the target's name instead of the entry's.
        const QString target = dir.filePath(QStringLiteral("ziel/neu.mad"));
        QDir().mkpath(QFileInfo(target).absolutePath());
        // These start values fail the checks at the end if the progress function is never called.
        qint64 lastDone = -1, lastTotal = 0;
        QVERIFY(
            kb::Cabinet::extract(archive, QStringLiteral("KADERBLATT.mad"), target, [&](qint64 d, qint64 t) {
                lastDone = d, lastTotal = t;
            }).ok());
        QCOMPARE(fileBytes(target), QByteArray(70000, 'd'));
        QCOMPARE(QDir(QFileInfo(target).absolutePath()).entryList(QDir::Files),
                 QStringList{QStringLiteral("neu.mad")});
        QVERIFY(lastTotal > 0);
        QCOMPARE(lastDone, lastTotal);
    }

    void unreadableArchivesGiveAGermanError_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no cabinet") << QByteArray("Das ist kein Archiv, nur Text.")
                                    << QStringLiteral("kann nicht gelesen");
        QTest::newRow("empty file") << QByteArray() << QStringLiteral("kann nicht gelesen");
    }
    void unreadableArchivesGiveAGermanError() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString archive = dir.filePath(QStringLiteral("x.max"));
        QVERIFY(writeBytes(archive, bytes));
        const kb::Status s =
            kb::Cabinet::extract(archive, QStringLiteral("KADERBLATT.mad"), dir.filePath("out.mad"));
        QVERIFY(!s.ok());
        QVERIFY2(s.error().contains(expected), qPrintable(s.error()));
        // A failed extraction must not leave an empty or partial output file that could be taken
        // for a result.
        QVERIFY(!QFile::exists(dir.filePath("out.mad")));
    }

    // The archive itself is valid here, so the refusal can only come from the missing entry, and
    // the message has to name the entry that was wanted.
    void archiveWithoutTheEntryIsRefused() {
        QTemporaryDir dir;
        QVERIFY(writeBytes(dir.filePath("brief.txt"), "Hallo"));
        const QString archive = dir.filePath(QStringLiteral("x.max"));
        QVERIFY(kb::Cabinet::write(archive, dir.filePath("brief.txt"), QStringLiteral("brief.txt")).ok());
        const kb::Status s =
            kb::Cabinet::extract(archive, QStringLiteral("KADERBLATT.mad"), dir.filePath("out.mad"));
        QVERIFY(!s.ok());
        QVERIFY2(s.error().contains(QStringLiteral("KADERBLATT.mad")), qPrintable(s.error()));
    }

    // The source file does not exist, so writing fails while an archive of the same name is
    // already there. Its bytes must survive, and the file count of 1 shows that no half-written
    // file stays beside it.
    void failedWriteKeepsTheEarlierArchive() {
        QTemporaryDir dir;
        const QString archive = dir.filePath(QStringLiteral("2017-03-07-KADERBLATT.max"));
        QVERIFY(writeBytes(archive, "frühere Sicherung"));
        const kb::Status s = kb::Cabinet::write(archive, dir.filePath(QStringLiteral("fehlt.mad")),
                                                QStringLiteral("KADERBLATT.mad"));
        QVERIFY(!s.ok());
        QCOMPARE(fileBytes(archive), QByteArray("frühere Sicherung"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
    }
};

// The Q_OBJECT class is declared in this source file, so its moc output has to be included after
// it, or the class's meta-object is missing at link time.
QTEST_GUILESS_MAIN(TestCabinet)
#include "tst_cabinet.moc"
