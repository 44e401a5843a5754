// KBUpdate: the updater program, started by the main program and starting it again at its end.
#include "tstart.h"

#include "core/calendar.h"
#include "core/folders.h"
#include "core/log.h"
#include "core/viewsettings.h"
#include "masterdata/ui/appearance.h"

#include "widgets/appsetup.h"
#include "widgets/dialogs.h"

#include <QApplication>
#include <QIcon>
#include <QNetworkProxyFactory>
#include <algorithm>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    // The version call also links the version marker into the program file.
    kb::ui::setUpApplication(QStringLiteral("KBUpdate"), kb::programVersion());
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/kbupdate/update.png")));
    // Clubs behind a proxy reach the update server as their other programs do.
    QNetworkProxyFactory::setUseSystemConfiguration(true);

    const kb::Folders folders = kb::Folders::locate();
    kb::Log::install(folders.programDir);

    // Files of an installed copy belong to the package manager: change nothing.
    if (kb::isInstalledCopy()) {
        kb::ui::information(nullptr, QStringLiteral("KADERBLATT - Internet-Updates installieren"),
                            kb::packageManagedUpdateText());
        return 0;
    }

    kb::update::TStart window;
    // The look the main program was given last; the updater never opens the database.
    kb::ui::ApplyAppearanceStyle(std::max(0, kb::ViewSettings(folders).style()), &window);
    window.show();
    return app.exec();
}
