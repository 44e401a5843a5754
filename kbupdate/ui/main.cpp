// KBUpdate: the updater program, started by the main program and starting it again at its end.
#include "tstart.h"

#include "core/calendar.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QNetworkProxyFactory>
#include <QTranslator>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KBUpdate"));
    QApplication::setOrganizationName(QStringLiteral("Kaderblatt"));
    QApplication::setApplicationVersion(kb::programVersion()); // also links the version marker in
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
    // Clubs behind a proxy reach the update server as their other programs do.
    QNetworkProxyFactory::setUseSystemConfiguration(true);

    kb::update::TStart window;
    window.show();
    return app.exec();
}
