// Kaderblatt: the main program.
#include "app/mainwindow.h"
#include "core/calendar.h"
#include "core/folders.h"
#include "core/startup.h"
#include "widgets/dialogs.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kaderblatt8"));
    QApplication::setOrganizationName(QStringLiteral("Kaderblatt"));
    QApplication::setApplicationVersion(kb::programVersion()); // also links the version marker in
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Qt's own dialogs speak German when the translations are installed.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    const kb::Folders folders = kb::Folders::locate();
    kb::InstanceLock lock(folders);
    if (!lock.tryLock()) {
        kb::ui::error(nullptr, QStringLiteral("KADERBLATT"), QStringLiteral("KADERBLATT läuft bereits !"));
        return 1;
    }

    kb::ui::TStart window;
    if (const kb::Status s = window.FormCreate(folders); !s.ok()) {
        kb::ui::error(nullptr, QStringLiteral("KADERBLATT"), s.error());
        return 1;
    }
    window.show();
    return app.exec();
}
