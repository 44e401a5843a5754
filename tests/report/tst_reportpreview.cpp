// The print preview window: real page size at first, and the exports of its "Exportieren" menu.
#include "report/printtest.h"
#include "report/ui/reportpreview.h"
#include "widgettestutil.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPrintPreviewWidget>
#include <QToolButton>

using namespace kb;

// Qt Test calls the private slots; a slot ending in _data fills the table whose rows its namesake
// then runs with one by one. Each test builds a preview from the one-page report of sample() and
// reaches buttons, actions and the page view by object name or type, so renaming these breaks the
// tests. The export tests queue a file name in ScriptedDialogs before triggering an action, then
// read back which dialogs and links came up.
class TestReportPreview : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void exportWritesFileAndOpensIt_data();
    void exportWritesFileAndOpensIt();
    void cancelledExportWritesNothing();
    void opensFittedToWidthWithinTheScreen();

private:
    // The dataset's name has to match the template's section, which is written once per row: one
    // row gives one "Müller".
    static PreparedReport sample() {
        ReportDataset ds;
        ds.name = "frxDBTemp";
        ds.columns = {"Name"};
        ds.types = {"VARCHAR(30)"};
        ds.rows = {{QStringLiteral("Müller")}};
        return ReportOutput::fill("<title>Probe</title><p>{{#frxDBTemp}}{{Name}}{{/frxDBTemp}}</p>", {}, {ds})
            .value();
    }
};

void TestReportPreview::exportWritesFileAndOpensIt_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("start"); // first bytes of the written file
    QTest::addColumn<bool>("opened");
    QTest::newRow("pdf") << "actExportPdf"
                         << "a.pdf" << QByteArray("%PDF") << true;
    QTest::newRow("odt") << "actExportOdt"
                         << "a.odt" << QByteArray("PK") << true;
    QTest::newRow("html") << "actExportHtml"
                          << "a.html" << QByteArray("<title>") << true;
    // The text starts with the row's value, so the report's title "Probe" must not appear before
    // it.
    QTest::newRow("text") << "actExportText"
                          << "a.txt" << QByteArray("Müller") << true;
    QTest::newRow("csv") << "actExportCsv"
                         << "a.csv" << QByteArray("\xEF\xBB\xBFName\r\nMüller") << true;
    // The picture export opens nothing, so its message is checked for the folder rather than the
    // target file.
    QTest::newRow("png") << "actExportPng"
                         << "a.png" << QByteArray("\x89PNG") << false;
}

void TestReportPreview::exportWritesFileAndOpensIt() {
    QFETCH(QString, action);
    QFETCH(QString, file);
    QFETCH(QByteArray, start);
    QFETCH(bool, opened);
    QTemporaryDir dir;
    ui::ScriptedDialogs dialogs;
    const QString target = dir.filePath(file);
    dialogs.setNextFileName(target);
    ui::ReportPreviewDialog preview(sample());
    auto *button = preview.findChild<QToolButton *>("btnExportieren");
    QVERIFY(button);
    QAction *a = button->menu()->findChild<QAction *>(action);
    QVERIFY(a);
    a->trigger();
    QCOMPARE(dialogs.shown.size(), 2); // the file chooser and where the file went, no error
    QCOMPARE(dialogs.shown[0].title, QStringLiteral("Exportieren"));
    QCOMPARE(dialogs.shown[1].icon, ui::Icon::Information);
    QVERIFY2(dialogs.shown[1].text.contains(opened ? target : dir.path()), qPrintable(dialogs.shown[1].text));
    QFile f(target);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll().startsWith(start));
    QCOMPARE(dialogs.openedUrls.size(), opened ? 1 : 0);
    if (opened)
        QCOMPARE(dialogs.openedUrls.first().toLocalFile(), target);
}

void TestReportPreview::cancelledExportWritesNothing() {
    QTemporaryDir dir;
    ui::ScriptedDialogs dialogs;
    // An empty file name plays the cancelled file chooser.
    dialogs.setNextFileName(QString());
    ui::ReportPreviewDialog preview(sample());
    preview.findChild<QToolButton *>("btnExportieren")
        ->menu()
        ->findChild<QAction *>("actExportPdf")
        ->trigger();
    // The chooser alone: a cancel brings no message.
    QCOMPARE(dialogs.shown.size(), 1);
    QVERIFY(dialogs.openedUrls.isEmpty());
    QVERIFY(QDir(dir.path()).isEmpty());
}

void TestReportPreview::opensFittedToWidthWithinTheScreen() {
    ui::ReportPreviewDialog preview(sample());
    preview.show();
    auto *pages = preview.findChild<QPrintPreviewWidget *>();
    QVERIFY(pages);
    // Retries while the event loop runs, since the zoom may be set only after show() has returned.
    QTRY_COMPARE(pages->zoomMode(), QPrintPreviewWidget::FitToWidth);
    QCOMPARE(pages->pageCount(), 1);
    // The available area leaves out taskbars and the like; size is compared, not position.
    const QRect screen = preview.screen()->availableGeometry();
    QVERIFY(preview.width() <= screen.width() && preview.height() <= screen.height());
}

QTEST_MAIN(TestReportPreview)
#include "tst_reportpreview.moc"
