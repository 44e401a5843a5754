#include "viewsettings.h"

#include "folders.h"

#include <QSettings>

namespace kb {

ViewSettings::ViewSettings(const Folders &folders)
    : m_file(folders.dataDir + QStringLiteral("Ansicht.ini")) {}

int ViewSettings::style() const {
    bool ok = false;
    const int index =
        QSettings(m_file, QSettings::IniFormat).value(QStringLiteral("Ansicht/Stil")).toInt(&ok);
    return ok ? index : -1;
}

void ViewSettings::setStyle(int index) {
    QSettings(m_file, QSettings::IniFormat).setValue(QStringLiteral("Ansicht/Stil"), index);
}

QByteArray ViewSettings::mainWindowGeometry() const {
    return QSettings(m_file, QSettings::IniFormat)
        .value(QStringLiteral("Hauptfenster/Geometrie"))
        .toByteArray();
}

void ViewSettings::setMainWindowGeometry(const QByteArray &geometry) {
    QSettings(m_file, QSettings::IniFormat).setValue(QStringLiteral("Hauptfenster/Geometrie"), geometry);
}

} // namespace kb
