// Times the start sequence on a fresh program folder up to the painted main window after its
// first activation, and the shared holiday table on its own.
#include "app/mainwindow.h"
#include "core/calendar.h"
#include "core/database.h"
#include "core/folders.h"
#include "session/session.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    const kb::Folders folders = kb::Folders::under(dir.path());

    QElapsedTimer clock;
    clock.start();
    // Called before any session or window exists, so this figure holds the holiday table alone.
    const auto &holidays = kb::markedHolidays(9);
    out << "Feiertagstabelle (" << holidays.size() << " Tage, 91 Jahre): " << clock.nsecsElapsed() / 1e6
        << " ms\n";

    // Both rounds share one folder: the first finds it empty, the second finds what the first left
    // there.
    for (const char *round : {"erster Start (leerer Ordner)", "zweiter Start"}) {
        clock.restart();
        {
            // The inner block destroys the window before the session it refers to, and both before
            // the database is closed.
            kb::Session session(folders);
            kb::ui::TStart window(session);
            if (const kb::Status s = window.FormCreate(); !s.ok()) {
                out << s.error() << '\n';
                return 1;
            }
            // Read without restarting the clock, so the second figure includes this one: 300 ms
            // and then 420 ms would mean 120 ms for showing.
            const qint64 created = clock.nsecsElapsed();
            window.show();
            window.activateWindow();
            // No event loop runs here, so pending show, activation and paint events are handled by
            // this call, before the second reading.
            QApplication::processEvents();
            out << round << ": Startablauf " << created / 1e6 << " ms, Fenster gezeigt nach "
                << clock.nsecsElapsed() / 1e6 << " ms\n";
            window.close();
        }
        kb::Database::close();
    }
    return 0;
}
