/*
 * Keeps each setting in one INI file in the data folder and opens it anew in each call, so the
 * object itself holds just the file name. A getter therefore sees what an earlier setter stored,
 * also through another ViewSettings object on the same folder. The QSettings object writes its
 * changes out when it is destroyed, at the end of the statement or of the function. A missing key
 * reads as 0, empty or false, except for the style.
 */
#include "viewsettings.h"

#include "folders.h"

#include <QSettings>

namespace kb {

ViewSettings::ViewSettings(const Folders &folders)
    : m_file(folders.dataDir + QStringLiteral("Ansicht.ini")) {}

int ViewSettings::style() const {
    // toInt() gives 0 for a missing or non-numeric entry, and 0 may also be a stored index. `ok`
    // tells them apart: a stored "0" returns 0, no entry returns -1.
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

ViewSettings::LeaguePlace ViewSettings::lastLeaguePlace() const {
    QSettings settings(m_file, QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("Spielbetrieb"));
    LeaguePlace place;
    place.planId = settings.value(QStringLiteral("Plan")).toInt();
    place.spielzeit = settings.value(QStringLiteral("Spielzeit")).toString();
    place.kennung = settings.value(QStringLiteral("Kennung")).toString();
    place.matchday = settings.value(QStringLiteral("Spieltag")).toInt();
    return place;
}

void ViewSettings::setLastLeaguePlace(const LeaguePlace &place) {
    // Group and key names must match those in lastLeaguePlace(): a key renamed on one side only
    // reads back there as 0 or an empty text.
    QSettings settings(m_file, QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("Spielbetrieb"));
    settings.setValue(QStringLiteral("Plan"), place.planId);
    settings.setValue(QStringLiteral("Spielzeit"), place.spielzeit);
    settings.setValue(QStringLiteral("Kennung"), place.kennung);
    settings.setValue(QStringLiteral("Spieltag"), place.matchday);
}

QString ViewSettings::homepageFolder() const {
    return QSettings(m_file, QSettings::IniFormat).value(QStringLiteral("Homepage/Ordner")).toString();
}

void ViewSettings::setHomepageFolder(const QString &folder) {
    QSettings(m_file, QSettings::IniFormat).setValue(QStringLiteral("Homepage/Ordner"), folder);
}

bool ViewSettings::homepageAfterSave() const {
    return QSettings(m_file, QSettings::IniFormat)
        .value(QStringLiteral("Homepage/NachDemSpeichern"), false)
        .toBool();
}

void ViewSettings::setHomepageAfterSave(bool on) {
    QSettings(m_file, QSettings::IniFormat).setValue(QStringLiteral("Homepage/NachDemSpeichern"), on);
}

} // namespace kb
