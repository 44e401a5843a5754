#include "appsetup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kb::ui {

void setUpApplication(const QString &name, const QString &version) {
    QApplication::setApplicationName(name);
    QApplication::setOrganizationName(QStringLiteral("Kaderblatt"));
    QApplication::setApplicationVersion(version);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Qt's own dialogs speak German when the translations are installed.
    auto *qtTexts = new QTranslator(qApp);
    if (qtTexts->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qtTexts);
}

} // namespace kb::ui
