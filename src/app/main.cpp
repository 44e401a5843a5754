// Kaderblatt: the main program.
#include "app/mainwindow.h"
#include "backup/datensicherung.h"
#include "core/calendar.h"
#include "core/folders.h"
#include "core/log.h"
#include "core/serveraddress.h"
#include "core/startup.h"
#include "session/session.h"
#include "widgets/appsetup.h"
#include "widgets/dialogs.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    // The version call also links the version marker into the program file.
    kb::ui::setUpApplication(QStringLiteral("Kaderblatt8"), kb::programVersion());

    const kb::Folders folders = kb::Folders::locate();
    kb::Log::install(folders.programDir);
    // On a server several programs share the data; only the folder's own file takes one at a time.
    kb::InstanceLock lock(folders);
    if (kb::serverUri(folders).isEmpty() && !lock.tryLock()) {
        QString text = lock.notWritableText();
        if (lock.heldByOther())
            text = lock.holder() == kb::InstanceLock::Holder::Tool
                       ? QStringLiteral("Ein kbtool-Befehl schreibt gerade in diesen Programmordner. Bitte "
                                        "starten Sie KADERBLATT noch einmal, wenn er beendet ist.")
                       : QStringLiteral("KADERBLATT läuft bereits !");
        kb::ui::error(nullptr, QStringLiteral("KADERBLATT"), text);
        return 1;
    }

    // A restore that did not end must not leave the program to start on a new, empty database.
    const kb::Result<QString> recovered = kb::Datensicherung::recoverInterruptedRestore(folders);
    if (!recovered.ok()) {
        kb::ui::error(nullptr, QStringLiteral("KADERBLATT"), recovered);
        return 1;
    }
    if (!recovered.value().isEmpty())
        kb::ui::information(nullptr, QStringLiteral("KADERBLATT"),
                            QStringLiteral("Eine Datenwiederherstellung wurde nicht zu Ende geführt.\n"
                                           "Die Daten wurden aus\n%1\nzurückgeholt.")
                                .arg(recovered.value()));

    kb::Session session(folders);
    kb::ui::TStart window(session);
    if (const kb::Status s = window.FormCreate(); !s.ok()) {
        kb::ui::error(nullptr, QStringLiteral("KADERBLATT"), s);
        return 1;
    }
    kb::ui::endProgramWithWindow(&window);
    window.show();
    return app.exec();
}
