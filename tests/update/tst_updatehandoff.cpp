// The main program's side of the hand-over to the updater.
#include "app/mainwindow.h"
#include "app/updatehandoff.h"
#include "core/database.h"
#include "testutil.h"
#include "widgettestutil.h"

#include <QToolButton>

using kb::ui::Icon;
using namespace kbtest;

namespace {

const QString title = QStringLiteral("Internet-Updates installieren");

QString missingText(const QString &name) {
    return QStringLiteral(
               "Das Programm \"%1\" wurde nicht gefunden.\nEin Internet-Update ist nicht möglich.\n\n"
               "Installieren Sie KADERBLATT bitte neu.\nDurch eine Neuinstallation gehen keine Daten "
               "verloren.\n")
        .arg(name);
}

// A stand-in updater that notes its arguments and folder.
QString fakeUpdater(const QTemporaryDir &dir, const QString &mark) {
    // An empty path is returned if the script cannot be opened for writing.
    const QString path = dir.filePath("kbupdate");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    // The script writes to a .tmp file first and then renames it, so a test that waits for the
    // mark never reads it half written. The one line it leaves holds the argument count and the
    // working folder, for example "0 /tmp/x".
    f.write(QStringLiteral("#!/bin/sh\necho \"$# $(pwd)\" > \"%1.tmp\" && mv \"%1.tmp\" \"%1\"\n")
                .arg(mark)
                .toUtf8());
    f.close();
    // Without the execute bit the system would refuse to start the script.
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    return path;
}

} // namespace

// Covers a missing updater, a declined question and a confirmed one. ScriptedDialogs records the
// dialogs and supplies the answer, so no test waits for a user; whether the database is still open
// shows if the program has let go of its data.
class TestUpdateHandoff : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void missingUpdater() {
        ProgramFolder pf;
        QVERIFY(pf.open());
        kb::ui::ScriptedDialogs dialogs;
        QVERIFY(!kb::ui::handOverToUpdater(nullptr, pf.folders, pf.dir.filePath("kbupdate")));
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].icon, Icon::Error);
        QCOMPARE(dialogs.shown[0].title, title);
        QCOMPARE(dialogs.shown[0].text, missingText("kbupdate"));
        QVERIFY(kb::Database::isOpen());
    }

    void questionAnswered_data() {
        QTest::addColumn<bool>("go");
        QTest::newRow("cancelled") << false;
        QTest::newRow("confirmed") << true;
    }
    void questionAnswered() {
        QFETCH(bool, go);
        ProgramFolder pf;
        QVERIFY(pf.open());
        QTemporaryDir install;
        const QString mark = install.filePath("gestartet");
        const QString updater = fakeUpdater(install, mark);
        kb::ui::ScriptedDialogs dialogs;
        // The answer has to be set before the call, because the question is asked inside it.
        dialogs.setNextAnswer(go);
        QCOMPARE(kb::ui::handOverToUpdater(nullptr, pf.folders, updater), go);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].title, title);
        QCOMPARE(
            dialogs.shown[0].text,
            QStringLiteral("Zur Installation der neuen Dateiversionen wird KADERBLATT jetzt beendet.\n\n"
                           "Stellen Sie sicher, dass eine Verbindung zum Internet besteht, bevor Sie die "
                           "Überprüfung auf Updates starten."));
        // The database is closed exactly when the hand-over goes ahead; after a refusal the
        // program must be able to carry on.
        QCOMPARE(kb::Database::isOpen(), !go);
        if (!go)
            return;
        // Started without arguments, in its own folder.
        QTRY_VERIFY(QFile::exists(mark));
        // The updater runs as a process of its own, so the mark may appear after the call has
        // returned, hence the polling above.
        QFile f(mark);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The shell may report the real folder where the temporary path runs through a symbolic
        // link, so the expected path is resolved as well.
        QCOMPARE(QString::fromUtf8(f.readAll()).trimmed(), u"0 " + QDir(install.path()).canonicalPath());
    }

    // The main window's button: without an updater beside the program nothing else happens.
    void mainWindowButton() {
        ProgramFolder pf;
        kb::ui::TStart w(pf.session);
        QVERIFY(w.FormCreate().ok());
        w.show();
        kb::ui::ScriptedDialogs dialogs;
        QTest::mouseClick(w.findChild<QToolButton *>("btnUpdate"), Qt::LeftButton);
        QCOMPARE(dialogs.lastText(), missingText("kbupdate"));
        QVERIFY(w.isVisible());
        QVERIFY(kb::Database::isOpen());
    }
};

QTEST_MAIN(TestUpdateHandoff)
#include "tst_updatehandoff.moc"
