// Times the start sequence against a register of 10,000 players up to the shown and painted main
// window (age classes recomputed on the way), then showing the player page, searching it and the
// recomputation of the classes on its own. The start is set against the start on an empty program
// folder in the same run.
#include "app/mainwindow.h"
#include "benchplayers.h"
#include "core/database.h"
#include "core/folders.h"
#include "masterdata/ageclasses.h"
#include "masterdata/ui/playerpage.h"
#include "session/session.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QToolButton>
#include <algorithm>

namespace {

constexpr int kPlayers = 10000;

// The session lives no longer than this function. The connection is left open for main to close,
// so that the timed starts open the database themselves.
bool fillRegister(const kb::Folders &folders) {
    kb::Session session(folders);
    if (!kb::openProgramFolder(session).ok())
        return false;
    return kbbench::fillPlayers(kPlayers, false);
}

// The time from the start to the shown main window, in milliseconds.
double timeStart(const kb::Folders &folders) {
    // Runs one complete start and returns -1 when FormCreate fails. The clock starts before the
    // session is made and is read before the window closes, so setting up the session counts and
    // shutting down does not.
    QElapsedTimer clock;
    clock.start();
    double shown = -1;
    {
        kb::Session session(folders);
        kb::ui::TStart window(session);
        if (window.FormCreate().ok()) {
            window.show();
            (void)QTest::qWaitForWindowExposed(&window);
            // Exposed does not yet mean painted; the events still waiting are handled before the
            // time is taken.
            QApplication::processEvents();
            shown = clock.nsecsElapsed() / 1e6;
        }
        window.close();
    }
    // The inner block has ended by now, so window and session are gone before their database is
    // closed. The next start then opens it afresh.
    kb::Database::close();
    return shown;
}

} // namespace

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    const kb::Folders folders = kb::Folders::under(dir.path());
    if (!fillRegister(folders)) {
        out << "Spielerbestand konnte nicht angelegt werden\n";
        return 1;
    }
    kb::Database::close();
    out << "Spielerbestand: " << kPlayers << " Spieler\n";

    // The empty folder: its first start creates the database, the later ones are timed.
    QTemporaryDir emptyDir;
    const kb::Folders empty = kb::Folders::under(emptyDir.path());
    // The result is dropped on purpose, because this start also pays for creating the database.
    timeStart(empty);
    QList<double> emptyStarts;
    for (int i = 0; i < 5; ++i)
        emptyStarts << timeStart(empty);
    std::sort(emptyStarts.begin(), emptyStarts.end());

    QElapsedTimer clock;
    double filledStart = 0;
    // Both rounds do the same work on the same folder. What sets them apart is the state of the
    // register: the first round meets the age classes as filled in, the second those the first has
    // stored.
    for (const char *round : {"erster Start (alle Altersklassen neu)", "zweiter Start"}) {
        clock.restart();
        {
            kb::Session session(folders);
            kb::ui::TStart window(session);
            if (const kb::Status s = window.FormCreate(); !s.ok()) {
                out << s.error() << '\n';
                return 1;
            }
            // Taken between FormCreate and show, which separates the start sequence from the time
            // needed to bring up the window.
            const qint64 created = clock.nsecsElapsed();
            window.show();
            if (!QTest::qWaitForWindowExposed(&window))
                out << "Fenster nicht gezeigt\n";
            QApplication::processEvents();
            // Overwritten in each round, so the value of the second start remains. It becomes the
            // first of the five starts in the median further down.
            filledStart = clock.nsecsElapsed() / 1e6;
            out << round << ": Startablauf " << created / 1e6 << " ms, Hauptfenster gezeigt nach "
                << filledStart << " ms\n";

            clock.restart();
            // The button is looked up by its object name; findChild returns null if that name
            // changes. click() runs the connected slots at once, and processEvents then handles
            // the events they leave behind.
            window.findChild<QToolButton *>(QStringLiteral("btnSpieler"))->click();
            QApplication::processEvents();
            out << "  Spielerseite mit " << window.playerPage()->model()->rowCount()
                << " Spielern gezeigt nach " << clock.nsecsElapsed() / 1e6 << " ms\n";

            auto *search = window.findChild<QLineEdit *>(QStringLiteral("edSpielerSuchen"));
            search->setFocus();
            clock.restart();
            // setText does not emit textEdited, which Qt reserves for input by the user, so the
            // signal is sent by hand to set off the search. The 6 in the output is the number of
            // entries here and has to follow any change to the list.
            for (const char *typed : {"s", "sch", "schr", "w", "ö", "zz"}) {
                search->setText(QString::fromUtf8(typed));
                Q_EMIT search->textEdited(search->text());
            }
            out << "  6 Suchen nach Namen: " << clock.nsecsElapsed() / 1e6 << " ms\n";
            window.close();
        }
        kb::Database::close();
    }

    QList<double> filledStarts{filledStart};
    for (int i = 0; i < 4; ++i)
        filledStarts << timeStart(folders);
    std::sort(filledStarts.begin(), filledStarts.end());
    const double filledMedian = filledStarts[filledStarts.size() / 2];
    const double emptyMedian = emptyStarts[emptyStarts.size() / 2];
    out << "Start bis gezeigtes Fenster (Median aus 5): " << kPlayers << " Spieler " << filledMedian
        << " ms, leerer Ordner " << emptyMedian << " ms, Verhältnis "
        << QString::number(filledMedian / emptyMedian, 'f', 2) << "x\n";
    // The starts above closed the database each time, so it is opened again, this time without a
    // session or window.
    if (!kb::Database::open(folders).ok())
        return 1;
    clock.restart();
    const kb::Status s = kb::RecomputeAgeClasses();
    out << "RecomputeAgeClasses allein (nichts zu ändern): " << clock.nsecsElapsed() / 1e6 << " ms"
        << (s.ok() ? "" : " FEHLER") << '\n';
    // Clears the class of every player before the clock is restarted, so the second figure covers
    // the recomputation of the full register but not this UPDATE.
    const kb::Status cleared = kb::Database::exec(QStringLiteral("UPDATE Spieler SET Altersklasse = NULL"));
    clock.restart();
    const kb::Status all = kb::RecomputeAgeClasses();
    out << "RecomputeAgeClasses allein (alle neu): " << clock.nsecsElapsed() / 1e6 << " ms"
        << (cleared.ok() && all.ok() ? "" : " FEHLER") << '\n';
    kb::Database::close();
    return 0;
}
