#include "core/changenotices.h"
#include "testutil.h"

#include <QSignalSpy>

using kb::ChangeNotices;

class TestChangeNotices : public QObject {
    Q_OBJECT

    // The kind and plan of each notice the spy caught, as "Ergebnis|7".
    static QStringList caught(const QSignalSpy &spy) {
        QStringList notices;
        for (const QList<QVariant> &args : spy)
            notices << args[0].toString() + u'|' + args[1].toString();
        return notices;
    }

    // Sends a notice on the channel from another connection, as another program's save does.
    static bool notifyElsewhere(const kbtest::ProgramFolder &pf, const QString &payload) {
        return kbtest::execElsewhere(pf.folders,
                                     QStringLiteral("SELECT pg_notify('kaderblatt', '%1')").arg(payload));
    }

private Q_SLOTS:
    void parse_data() {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QString>("art"); // empty: not a notice of this version
        QTest::addColumn<int>("planId");
        QTest::newRow("players") << "Spieler"
                                 << "Spieler" << 0;
        QTest::newRow("addresses") << "Adresse"
                                   << "Adresse" << 0;
        QTest::newRow("club data") << "Vereinsdaten"
                                   << "Vereinsdaten" << 0;
        QTest::newRow("results of a plan") << "Ergebnis|12"
                                           << "Ergebnis" << 12;
        QTest::newRow("results without a plan") << "Ergebnis"
                                                << "" << 0;
        QTest::newRow("results of no number") << "Ergebnis|x"
                                              << "" << 0;
        QTest::newRow("results of plan 0") << "Ergebnis|0"
                                           << "" << 0;
        QTest::newRow("results of two plans") << "Ergebnis|1|2"
                                              << "" << 0;
        QTest::newRow("players with a plan") << "Spieler|3"
                                             << "" << 0;
        QTest::newRow("a later kind") << "Protokoll"
                                      << "" << 0;
        QTest::newRow("other letter case") << "spieler"
                                           << "" << 0;
        QTest::newRow("empty") << ""
                               << "" << 0;
    }
    void parse() {
        QFETCH(QString, payload);
        QFETCH(QString, art);
        QFETCH(int, planId);
        const std::optional<ChangeNotices::Notice> notice = ChangeNotices::parse(payload);
        if (art.isEmpty()) {
            QVERIFY(!notice);
            return;
        }
        QVERIFY(notice);
        QCOMPARE(notice->art, art);
        QCOMPARE(notice->planId, planId);
    }

    // On a server, notices of other programs arrive while the event loop runs; the program's own,
    // and payloads this version does not know, are passed over. A connection opened again listens
    // again.
    void noticesOfOtherPrograms() {
        if (!kbtest::onServer())
            QSKIP("a file sends no notices");
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        ChangeNotices::instance().follow();
        QSignalSpy spy(&ChangeNotices::instance(), &ChangeNotices::changed);
        QVERIFY(notifyElsewhere(pf, QStringLiteral("Ergebnis|7")));
        QTRY_COMPARE(caught(spy), QStringList{"Ergebnis|7"});

        // The program's own notice comes first on its connection; an unknown one is dropped too.
        kbtest::exec(QStringLiteral("SELECT pg_notify('kaderblatt', 'Spieler')"));
        QVERIFY(notifyElsewhere(pf, QStringLiteral("Protokoll|3")));
        QVERIFY(kbtest::execElsewhere(pf.folders, QStringLiteral("SELECT pg_notify('anderes', 'Spieler')")));
        QVERIFY(notifyElsewhere(pf, QStringLiteral("Adresse")));
        QTRY_COMPARE(caught(spy), (QStringList{"Ergebnis|7", "Adresse|0"}));

        // A notice sent inside a transaction comes when it commits, never after a rollback.
        QVERIFY(kbtest::execElsewhere(
            pf.folders, QStringLiteral("BEGIN; SELECT pg_notify('kaderblatt', 'Spieler'); ROLLBACK")));
        QVERIFY(notifyElsewhere(pf, QStringLiteral("Vereinsdaten")));
        QTRY_COMPARE(caught(spy), (QStringList{"Ergebnis|7", "Adresse|0", "Vereinsdaten|0"}));

        kb::Database::close();
        QVERIFY(kb::Database::open(pf.folders).ok());
        QVERIFY(notifyElsewhere(pf, QStringLiteral("Ergebnis|8")));
        QTRY_COMPARE(caught(spy).size(), 4);
        QCOMPARE(caught(spy).last(), "Ergebnis|8");
    }

    // A file tells whether another program committed since the mark was taken: not for the
    // program's own writes, not for a look that finds nothing new, never on a server.
    void fileChanges() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        kb::FileChanges changes;
        changes.take();
        QVERIFY(!changes.sinceTaken());
        kbtest::exec(QStringLiteral("UPDATE Lizenz SET Verein = 'Eigener Verein'"));
        QVERIFY(!changes.sinceTaken());
        QVERIFY(
            kbtest::execElsewhere(pf.folders, QStringLiteral("UPDATE Lizenz SET Verein = 'Anderer Verein'")));
        QCOMPARE(changes.sinceTaken(), !kbtest::onServer());
        QVERIFY(!changes.sinceTaken());

        // No mark while no database is open: nothing is told, and the next look takes one.
        kb::Database::close();
        kb::FileChanges closed;
        closed.take();
        QVERIFY(!closed.sinceTaken());
        QVERIFY(kb::Database::open(pf.folders).ok());
        QVERIFY(!closed.sinceTaken());
        QVERIFY(
            kbtest::execElsewhere(pf.folders, QStringLiteral("UPDATE Lizenz SET Verein = 'Dritter Verein'")));
        QCOMPARE(closed.sinceTaken(), !kbtest::onServer());
    }
};

QTEST_GUILESS_MAIN(TestChangeNotices)
#include "tst_changenotices.moc"
