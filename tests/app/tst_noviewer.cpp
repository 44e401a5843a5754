// The program keeps running when a message is closed while the main window is hidden: a PDF export
// from the league window on a desktop without a PDF viewer, with the real message boxes.
#include "app/mainwindow.h"
#include "league/leaguetest.h"
#include "league/ui/spielbetrieb.h"
#include "report/printtest.h"
#include "report/ui/reportpreview.h"
#include "widgets/appsetup.h"
#include "widgettestutil.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTableView>
#include <QToolButton>

using kbtest::child;
using kbtest::click;

namespace {

// Counts the requests to end the program and keeps them from ending the test.
class QuitWatch : public QObject {
public:
    int quits = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == qApp && event->type() == QEvent::Quit) {
            ++quits;
            return true;
        }
        return false;
    }
};

QStringList g_failures;

// Runs `step` once `ready` holds; after 20 seconds every open window is closed and the test fails.
void when(const char *what, std::function<bool()> ready, std::function<void()> step) {
    auto *timer = new QTimer(qApp);
    timer->setInterval(20);
    const QDeadlineTimer deadline(20000);
    QObject::connect(timer, &QTimer::timeout, qApp, [=] {
        if (ready()) {
            timer->stop();
            timer->deleteLater();
            step();
        } else if (deadline.hasExpired()) {
            timer->stop();
            timer->deleteLater();
            g_failures << QString::fromLatin1(what);
            while (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
            QCoreApplication::exit(1);
        }
    });
    timer->start();
}

template <class T> T *modal() {
    return qobject_cast<T *>(QApplication::activeModalWidget());
}

QMessageBox *messageWith(const QString &text) {
    auto *box = modal<QMessageBox>();
    return box && box->text().contains(text) ? box : nullptr;
}

} // namespace

class TestNoViewer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pdfExportWithoutViewerKeepsTheProgramRunning() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        kbtest::installTemplates(pf.folders);
        kbtest::makePlan(4, 3);
        // A desktop without a PDF viewer: xdg-open fails after a moment, when the desktop may
        // already have moved the focus elsewhere.
        QTemporaryDir bin;
        QFile opener(bin.filePath("xdg-open"));
        QVERIFY(opener.open(QIODevice::WriteOnly));
        opener.write("#!/bin/sh\nsleep 0.3\nexit 4\n");
        opener.close();
        QVERIFY(opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);
        const QString target = pf.dir.filePath("Serien.pdf");

        kb::ui::TStart main(pf.session);
        QVERIFY(main.FormCreate().ok());
        kb::ui::endProgramWithWindow(&main);
        QVERIFY(kbtest::exposed(main));
        QuitWatch watch;
        qApp->installEventFilter(&watch);
        g_failures.clear();
        QString saved, noViewer;
        QString noViewerParent;
        QPointer<QWidget> leagueWindow;
        bool leagueVisibleAfterwards = false, mainHiddenMeanwhile = false;

        // The league window, a printout's preview, the export into a file.
        when("league window", modal<kb::ui::TSpielbetrieb>, [&] {
            auto *league = modal<kb::ui::TSpielbetrieb>();
            leagueWindow = league;
            mainHiddenMeanwhile = !main.isVisible();
            click(league, "btnStaffelladen");
            child<QTableView>(league, "G")->selectRow(0);
            click(league, "btnPlanLaden");
            click(league, "btnSerien");
            when("preview", modal<kb::ui::ReportPreviewDialog>, [&] {
                auto *preview = modal<kb::ui::ReportPreviewDialog>();
                when("file chooser", modal<QFileDialog>, [&] {
                    auto *files = modal<QFileDialog>();
                    files->selectFile(target);
                    static_cast<QDialog *>(files)->accept();
                });
                when(
                    "where the file went", [] { return messageWith("gespeichert"); },
                    [&] {
                        QMessageBox *box = messageWith("gespeichert");
                        saved = box->text();
                        box->accept();
                        // The desktop gives the focus to the program that opens the file.
                        QTimer::singleShot(150, qApp, [] { QApplication::setActiveWindow(nullptr); });
                    });
                when(
                    "no viewer", [] { return messageWith("kann nicht geöffnet werden"); },
                    [&, preview] {
                        QMessageBox *box = messageWith("kann nicht geöffnet werden");
                        noViewer = box->text();
                        noViewerParent = box->parentWidget() ? box->parentWidget()->objectName() : "none";
                        box->accept();
                        // Whatever closing the message set off has happened after a while.
                        QTimer::singleShot(300, qApp, [&, preview] {
                            leagueVisibleAfterwards = leagueWindow && leagueWindow->isVisible();
                            preview->reject();
                            leagueWindow->close();
                        });
                    });
                preview->findChild<QToolButton *>("btnExportieren")
                    ->menu()
                    ->findChild<QAction *>("actExportPdf")
                    ->trigger();
            });
            click(league, "btnSerieDrucken");
        });
        int quitsWhileOpen = -1;
        bool mainBack = false;
        QTimer::singleShot(0, qApp, [&] {
            click(&main, "btnSpielbetrieb");
            quitsWhileOpen = watch.quits;
            mainBack = main.isVisible();
            // Only the main window's closing ends the program.
            main.close();
            QTimer::singleShot(100, qApp, [] { QCoreApplication::exit(0); });
        });
        const int code = QCoreApplication::exec();
        qApp->removeEventFilter(&watch);
        qputenv("PATH", path);

        QVERIFY2(g_failures.isEmpty(), qPrintable("never shown: " + g_failures.join(", ")));
        QCOMPARE(code, 0);
        QVERIFY(mainHiddenMeanwhile);
        QVERIFY(QFile::exists(target));
        QVERIFY2(saved.contains(QDir::toNativeSeparators(target)), qPrintable(saved));
        QVERIFY2(noViewer.contains("Programm zum Anzeigen von PDF-Dateien"), qPrintable(noViewer));
        // Closing the message ended nothing, and it belonged to the window that asked for the file.
        QCOMPARE(quitsWhileOpen, 0);
        QVERIFY(leagueVisibleAfterwards);
        QCOMPARE(noViewerParent, "TReportPreview");
        QVERIFY(mainBack);
        QCOMPARE(watch.quits, 1);
    }
};

QTEST_MAIN(TestNoViewer)
#include "tst_noviewer.moc"
