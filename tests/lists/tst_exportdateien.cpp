// The window "Exportdateien verwalten", driven through its widgets.
#include "app/mainwindow.h"
#include "lists/meldung.h"
#include "lists/ui/exportdateien.h"
#include "lists/ui/exportdateienmodel.h"
#include "testutil.h"
#include "widgettestutil.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

using namespace kbtest;

namespace {

// The window is given just the folders, so the descriptions it shows depend on its own reading key
// matching this one.
const QString kKey = QStringLiteral("Tulpen47");

// Writes a list that has a header but no player rows. A failing QVERIFY returns from this helper
// only: the caller runs on, and the test is still reported as failed.
void writeList(const QString &path, const QString &verein, const QString &bemerkung,
               const QString &nummer = QStringLiteral("4711")) {
    kb::MeldungKopf k;
    k.verein = verein;
    k.vereinsnummer = nummer;
    k.bemerkung = bemerkung;
    QList<QStringList> rows;
    QVERIFY(kb::MeldungErstellen(path, k, rows, false, kKey).ok());
}

// Reads the display texts through the grid's own model, so the values come in the order the user
// sees, not in folder order.
QStringList column(QTableView *grid, int c) {
    QStringList values;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        values << grid->model()->index(r, c).data().toString();
    return values;
}

} // namespace

// Every test gets a fresh program folder from init and builds its window afterwards, so the files
// are in place before the window looks for them. Since the windows are locals of the tests, they
// are gone before cleanup deletes the dialogs and the folder.
class TestExportDateien : public QObject {
    Q_OBJECT

    ProgramFolder *m_pf = nullptr;
    // Records the messages in shown and answers questions with the value given to setNextAnswer.
    // It is created before any window, because a click may open a message at once.
    kb::ui::ScriptedDialogs *m_dialogs = nullptr;

    // File names are appended directly, so the path has to end with a separator.
    QString exportDir() const { return m_pf->folders.exportDir; }
    QString archiveDir() const { return m_pf->folders.archiveDir; }

private Q_SLOTS:
    void init() {
        m_pf = new ProgramFolder;
        m_pf->folders.createWorkFolders();
        m_dialogs = new kb::ui::ScriptedDialogs;
        // The two lists differ in the case of their extension, SKBc and skbc, and both are
        // expected in the grid.
        writeList(exportDir() + "4711-beliebig-0.SKBc", QStringLiteral("SV Grün-Weiß"),
                  QStringLiteral("für Müller"));
        writeList(exportDir() + "0815-beliebig-0.skbc", QStringLiteral("FC Anders"), QString(),
                  QStringLiteral("0815"));
        // Not a readable list, yet the grid must still show it by name. notiz.txt, by contrast,
        // has to stay out because of its extension.
        QVERIFY(writeBytes(exportDir() + "kaputt.SKBc", QByteArray(300, '\x01')));
        QVERIFY(writeBytes(exportDir() + "notiz.txt", "keine Liste"));
        // Same file name as in the export folder, so that moving that list hits a taken name. The
        // remark "alt" tells the two apart.
        writeList(archiveDir() + "4711-beliebig-0.SKBc", QStringLiteral("SV Grün-Weiß"),
                  QStringLiteral("alt"));
    }
    void cleanup() {
        delete m_dialogs;
        delete m_pf;
    }

    void listsBothFolders() {
        kb::ui::TfrmExportDateien w(m_pf->folders);
        w.show();
        auto *grid = child<QTableView>(&w, "G2");
        // Stays attached while the folder is switched below, so an inconsistent reset or row
        // signal from the model fails the test too.
        QAbstractItemModelTester tester(grid->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(w.windowTitle(), QStringLiteral("Exportdateien verwalten"));
        QVERIFY(child<QToolButton>(&w, "btnExportVerz")->isChecked());
        // The button that would move a file into the folder already shown is off; after the switch
        // to the archive the two swap roles.
        QVERIFY(!child<QToolButton>(&w, "btnExportVerschieben")->isEnabled());
        QVERIFY(child<QToolButton>(&w, "btnArchivVerschieben")->isEnabled());
        QCOMPARE(column(grid, 0),
                 (QStringList{"0815-beliebig-0.skbc", "4711-beliebig-0.SKBc", "kaputt.SKBc"}));
        // Every club's list is shown; an empty remark leaves the club name and ", ".
        QCOMPARE(column(grid, 2).mid(0, 2), (QStringList{"FC Anders, ", "SV Grün-Weiß, für Müller"}));
        QCOMPARE(column(grid, 1).at(0), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
        // A row is selected without any click. With no selection value(0) would be an invalid
        // index and its row -1.
        QCOMPARE(grid->selectionModel()->selectedRows().value(0).row(), 0);
        QCOMPARE(grid->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Beschreibung"));

        QTest::mouseClick(child<QToolButton>(&w, "btnArchivVerz"), Qt::LeftButton);
        QVERIFY(child<QToolButton>(&w, "btnArchivVerz")->isChecked());
        QVERIFY(!child<QToolButton>(&w, "btnExportVerz")->isChecked());
        QVERIFY(child<QToolButton>(&w, "btnExportVerschieben")->isEnabled());
        QVERIFY(!child<QToolButton>(&w, "btnArchivVerschieben")->isEnabled());
        QCOMPARE(column(grid, 2), QStringList{"SV Grün-Weiß, alt"});
        QCOMPARE(w.shownFolder(), archiveDir());
    }

    // Row 1 is the 4711 list, whose name init has already used in the archive. The move must keep
    // both files, so a number goes in before the extension: 4711-beliebig-0.SKBc arrives as
    // 4711-beliebig-0.1.SKBc.
    void moveToTheArchiveNumbersATakenName() {
        kb::ui::TfrmExportDateien w(m_pf->folders);
        w.show();
        auto *grid = child<QTableView>(&w, "G2");
        grid->selectRow(1);
        QTest::mouseClick(child<QToolButton>(&w, "btnArchivVerschieben"), Qt::LeftButton);
        QCOMPARE(m_dialogs->shown.size(), 1);
        QCOMPARE(m_dialogs->shown.at(0).title, QStringLiteral("Datei in Archivverzeichnis verschieben"));
        QCOMPARE(m_dialogs->shown.at(0).icon, kb::ui::Icon::Information);
        QCOMPARE(m_dialogs->lastText(),
                 QStringLiteral("Die Datei wurde unter dem Namen\n\n4711-beliebig-0.1.SKBc\n\n"
                                "in das Archivverzeichnis verschoben."));
        QCOMPARE(column(grid, 0), (QStringList{"0815-beliebig-0.skbc", "kaputt.SKBc"}));
        QVERIFY(QFile::exists(archiveDir() + "4711-beliebig-0.SKBc"));
        QVERIFY(QFile::exists(archiveDir() + "4711-beliebig-0.1.SKBc"));

        // Back to the export folder, where the name is free again.
        QTest::mouseClick(child<QToolButton>(&w, "btnArchivVerz"), Qt::LeftButton);
        // After the common "4711-beliebig-0." the digit 1 sorts before the letter S, which puts
        // the moved file in row 0.
        QCOMPARE(column(grid, 0), (QStringList{"4711-beliebig-0.1.SKBc", "4711-beliebig-0.SKBc"}));
        grid->selectRow(0);
        QTest::mouseClick(child<QToolButton>(&w, "btnExportVerschieben"), Qt::LeftButton);
        QCOMPARE(m_dialogs->shown.last().title, QStringLiteral("Datei in Exportverzeichnis verschieben"));
        // Nothing had to be renamed this time, so the message gives no name. The file keeps the .1
        // it got in the archive.
        QCOMPARE(m_dialogs->lastText(),
                 QStringLiteral("Die Datei wurde in das Exportverzeichnis verschoben."));
        QCOMPARE(column(grid, 0), QStringList{"4711-beliebig-0.SKBc"});
        QVERIFY(QFile::exists(exportDir() + "4711-beliebig-0.1.SKBc"));
    }

    // The same click is made twice, first refused and then confirmed. The question names the file
    // by its date and description, not by its file name.
    void deleteAsksFirst() {
        kb::ui::TfrmExportDateien w(m_pf->folders);
        w.show();
        auto *grid = child<QTableView>(&w, "G2");
        grid->selectRow(1);
        auto *loeschen = child<QToolButton>(&w, "btnLoeschen");
        m_dialogs->setNextAnswer(false);
        QTest::mouseClick(loeschen, Qt::LeftButton);
        QCOMPARE(m_dialogs->shown.size(), 1);
        QCOMPARE(m_dialogs->shown.at(0).title, QStringLiteral("Datei löschen"));
        QCOMPARE(m_dialogs->shown.at(0).icon, kb::ui::Icon::Question);
        QCOMPARE(m_dialogs->lastText(), QStringLiteral("Datei\n\n") +
                                            QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")) +
                                            QStringLiteral("\nSV Grün-Weiß, für Müller\n\nlöschen ?"));
        QVERIFY(QFile::exists(exportDir() + "4711-beliebig-0.SKBc"));
        QCOMPARE(grid->model()->rowCount(), 3);

        m_dialogs->setNextAnswer(true);
        QTest::mouseClick(loeschen, Qt::LeftButton);
        QVERIFY(!QFile::exists(exportDir() + "4711-beliebig-0.SKBc"));
        // The archive holds a file of the same name; deleting must touch the shown folder alone.
        QVERIFY(QFile::exists(archiveDir() + "4711-beliebig-0.SKBc"));
        QCOMPARE(column(grid, 0), (QStringList{"0815-beliebig-0.skbc", "kaputt.SKBc"}));
    }

    // With no row to act on, the clicks must pass without a message. This holds whether the
    // buttons are disabled or their handlers return early.
    void emptyFolderDoesNothing() {
        for (const QString &n : QDir(exportDir()).entryList(QDir::Files))
            QFile::remove(exportDir() + n);
        kb::ui::TfrmExportDateien w(m_pf->folders);
        w.show();
        QCOMPARE(child<QTableView>(&w, "G2")->model()->rowCount(), 0);
        QTest::mouseClick(child<QToolButton>(&w, "btnLoeschen"), Qt::LeftButton);
        QTest::mouseClick(child<QToolButton>(&w, "btnArchivVerschieben"), Qt::LeftButton);
        QVERIFY(m_dialogs->shown.isEmpty());
        QVERIFY(QFile::exists(archiveDir() + "4711-beliebig-0.SKBc"));
    }

    void openedModallyFromTheMainWindowAfterTheStartConverted() {
        // An old plain list in each folder is scrambled at start.
        QFile::copy(QStringLiteral(KB_TEST_DATA "/lists/kind1_one_player.txt"), exportDir() + "alt.SKB");
        QFile::copy(QStringLiteral(KB_TEST_DATA "/lists/kind1_one_player.txt"), archiveDir() + "alt.SKB");
        kb::ui::TStart main(m_pf->session);
        const kb::Status started = main.FormCreate();
        QVERIFY2(started.ok(), qPrintable(started.error()));
        QVERIFY(m_dialogs->shown.isEmpty());
        // In both folders the plain file must be gone and its successor must equal the reference
        // file byte for byte.
        for (const QString &dir : {exportDir(), archiveDir()}) {
            QVERIFY(!QFile::exists(dir + "alt.SKB"));
            QFile f(dir + "alt.SKBc");
            QVERIFY(f.open(QIODevice::ReadOnly));
            QFile expected(QStringLiteral(KB_TEST_DATA "/lists/kind1_one_player.SKBc"));
            QVERIFY(expected.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), expected.readAll());
        }
        main.show();
        QString seen;
        QStringList files;
        // Queued before the click, because the click opens a modal window and returns only once
        // that is closed. The timer fires inside the modal event loop, reads the grid and closes
        // the window. If no modal window came up, seen stays empty and the comparison below fails.
        QTimer::singleShot(0, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            seen = modal->objectName();
            files = column(modal->findChild<QTableView *>(QStringLiteral("G2")), 0);
            modal->close();
        });
        QTest::mouseClick(child<QToolButton>(&main, "btnExportdateien"), Qt::LeftButton);
        QCOMPARE(seen, QStringLiteral("TfrmExportDateien"));
        QCOMPARE(files,
                 (QStringList{"0815-beliebig-0.skbc", "4711-beliebig-0.SKBc", "alt.SKBc", "kaputt.SKBc"}));
    }

    void actionBarFollowsTheRightEdge() {
        kb::ui::TfrmExportDateien w(m_pf->folders);
        w.show();
        QCOMPARE(w.minimumSize(), QSize(800, 579));
        auto *actions = child<QWidget>(&w, "pnlAktionen");
        for (int width : {800, 1100}) {
            w.resize(width, 600);
            // The panel keeps its distance from the right edge: at width 800 it starts at 411, at
            // 1100 it starts at 711. 800 is also the minimum width, so neither resize is cut
            // short.
            QCOMPARE(actions->x(), w.width() - 389);
        }
        QTest::mouseClick(child<QToolButton>(&w, "AdvGlowButton1"), Qt::LeftButton);
        QVERIFY(!w.isVisible());
    }
};

QTEST_MAIN(TestExportDateien)
#include "tst_exportdateien.moc"
