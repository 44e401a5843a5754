// Kaderblatt: the main program.
#include "app/mainwindow.h"
#include "core/calendar.h"
#include "core/folders.h"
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
    kb::InstanceLock lock(folders);
    if (!lock.tryLock()) {
        kb::ui::error(nullptr, QStringLiteral("KADERBLATT"), QStringLiteral("KADERBLATT läuft bereits !"));
        return 1;
    }

    kb::Session session(folders);
    kb::ui::TStart window(session);
    if (const kb::Status s = window.FormCreate(); !s.ok()) {
        kb::ui::error(nullptr, QStringLiteral("KADERBLATT"), s.error());
        return 1;
    }
    window.show();
    return app.exec();
}
