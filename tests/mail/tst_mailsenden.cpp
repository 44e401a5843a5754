/*
 * Checks how kb::MailSenden hands a mail to an external command, by putting a fake of that command
 * first in PATH and reading back the arguments it logged. The fake is installed once into a
 * temporary folder; init() then restores the search path, clears the exit code and removes the
 * log, so that no test sees traces of another. Failures are compared with kb::mailErrorText, whose
 * own wording has a table of its own.
 */
#include "fakemailer.h"
#include "mail/mailsenden.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using kbtest::installFakeMailer;
using kbtest::loggedArguments;

class TestMailSenden : public QObject {
    Q_OBJECT

    QTemporaryDir m_bin;
    // PATH as it was before the tests. init() builds on this value and not on the current one, so
    // the fake's folder is not prepended once more for each test.
    QByteArray m_path;

private Q_SLOTS:
    void initTestCase() {
        m_path = qgetenv("PATH");
        installFakeMailer(m_bin.path());
        qputenv("FAKE_MAIL_LOG", m_bin.filePath(QStringLiteral("log")).toUtf8());
    }
    void init() {
        // Qt runs init() before each data row as well. PATH has to be rebuilt here because
        // withoutAHandOffTheResultIsMinusOne() leaves it pointing at an empty folder.
        qputenv("PATH", m_bin.path().toUtf8() + ':' + m_path);
        qunsetenv("FAKE_MAIL_EXIT");
        // A log left by an earlier call would pass for the current one, and
        // addressThatLooksLikeAnOptionIsNotPassed() relies on there being none.
        QFile::remove(m_bin.filePath(QStringLiteral("log")));
    }
    void cleanupTestCase() { qputenv("PATH", m_path); }

    void handsTheMailOver_data() {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("attachment");
        QTest::addColumn<QString>("recipient");
        // The expected call in its exact order: options with their values first, the recipient
        // last and without an option name.
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("backup archive to support")
            << "KADERBLATT - Daten"
            << "Bitte fügen Sie hier eine möglichst ausführliche Beschreibung des Problems an!"
            << "/daten/2017-03-07-KADERBLATT.max"
            << "support@kaderblatt.example"
            << QStringList{"--subject",
                           "KADERBLATT - Daten",
                           "--body",
                           "Bitte fügen Sie hier eine möglichst ausführliche Beschreibung des Problems an!",
                           "--attach",
                           "/daten/2017-03-07-KADERBLATT.max",
                           "support@kaderblatt.example"};
        QTest::newRow("no attachment")
            << "Betreff"
            << "Text"
            << ""
            << "a@b.de" << QStringList{"--subject", "Betreff", "--body", "Text", "a@b.de"};
        // An empty field drops out together with its option: without body and recipient four
        // arguments remain of the seven in the first row.
        QTest::newRow("no recipient: the mail program asks")
            << "Betreff"
            << ""
            << "/x/liste.SKBc"
            << "" << QStringList{"--subject", "Betreff", "--attach", "/x/liste.SKBc"};
        // A shell would split at the semicolon and expand $(echo x); both texts have to arrive
        // character for character.
        QTest::newRow("texts with quotes and a semicolon stay one argument")
            << "A \"B\"; rm -rf ~"
            << "$(echo x)"
            << ""
            << "a@b.de" << QStringList{"--subject", "A \"B\"; rm -rf ~", "--body", "$(echo x)", "a@b.de"};
    }
    void handsTheMailOver() {
        QFETCH(QString, subject);
        QFETCH(QString, body);
        QFETCH(QString, attachment);
        QFETCH(QString, recipient);
        QFETCH(QStringList, arguments);
        // The sender's name and address and the recipient's name are passed in, yet no expected
        // list contains them.
        const kb::Status s =
            kb::MailSenden(subject, body, attachment, "Absender", "absender@x.de", "Empfänger", recipient);
        QVERIFY2(s.ok(), qPrintable(s.error()));
        QCOMPARE(loggedArguments(m_bin.filePath(QStringLiteral("log"))), arguments);
    }

    // The German text of the hand-off's exit code for the user, the code itself as the cause.
    void exitCodeOfTheHandOffNamesTheFailure() {
        qputenv("FAKE_MAIL_EXIT", "4");
        const kb::Status s = kb::MailSenden("s", "b", "", "", "", "", "a@b.de");
        QVERIFY(!s.ok());
        QCOMPARE(s.error(), kb::mailErrorText(4));
        // The number is looked for in cause(), apart from the text for the user in error().
        QVERIFY2(s.cause().contains(QStringLiteral("Rückgabewert 4")), qPrintable(s.cause()));
    }

    // A German sentence names the cause and what to do; the code line stays as it is.
    void failureTextNamesCauseAndRemedy_data() {
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("no hand-off") << -1 << "kein Programm zur Übergabe an das E-Mail-Programm (xdg-email)";
        QTest::newRow("arguments refused") << 1 << "Prüfen Sie die E-Mail-Adresse des Empfängers.";
        QTest::newRow("attachment missing") << 2 << "Die Datei für die Anlage wurde nicht gefunden.";
        QTest::newRow("no mail program") << 3 << "Es ist kein E-Mail-Programm eingerichtet.";
        QTest::newRow("action failed") << 4 << "Prüfen Sie, ob Ihr E-Mail-Programm startet";
        QTest::newRow("attachment unreadable") << 5 << "darf nicht gelesen werden";
        QTest::newRow("other code") << 9 << "versenden Sie die Datei von Hand";
    }
    void failureTextNamesCauseAndRemedy() {
        QFETCH(int, result);
        QFETCH(QString, sentence);
        const QString text = kb::mailErrorText(result);
        const QString codeLine = QStringLiteral("\n\nError sending mail (%1).").arg(result);
        QVERIFY2(text.endsWith(codeLine), qPrintable(text));
        // The sentence has to begin before the code line, so for 9 it must stand ahead of "Error
        // sending mail (9).".
        QVERIFY2(text.indexOf(sentence) >= 0 && text.indexOf(sentence) < text.size() - codeLine.size(),
                 qPrintable(text));
    }

    // The text equals that of exit code 1, although the log shows that the fake was not run: the
    // refusal comes before any process starts.
    void addressThatLooksLikeAnOptionIsNotPassed() {
        const kb::Status s = kb::MailSenden("s", "b", "", "", "", "", "--attach=/etc/passwd");
        QCOMPARE(s.error(), kb::mailErrorText(1));
        QCOMPARE(loggedArguments(m_bin.filePath(QStringLiteral("log"))), QStringList{"<nicht aufgerufen>"});
    }

    void withoutAHandOffTheResultIsMinusOne() {
        QTemporaryDir empty;
        // The empty folder replaces PATH instead of preceding it, so a mail command installed on
        // the machine is not found either.
        qputenv("PATH", empty.path().toUtf8());
        const kb::Status s = kb::MailSenden("s", "b", "", "", "", "", "a@b.de");
        QCOMPARE(s.error(), kb::mailErrorText(kb::mailHandOffMissing));
        QCOMPARE(kb::mailHandOffMissing, -1);
        QVERIFY(kb::mailErrorText(-1).endsWith(QStringLiteral("Error sending mail (-1).")));
    }
};

QTEST_GUILESS_MAIN(TestMailSenden)
#include "tst_mailsenden.moc"
