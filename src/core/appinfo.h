#pragma once
// Maker and support data shown in the program information, and the update server.
// These are settings of the distribution: change them here for another maker.
#include <QString>

namespace kb::AppInfo {

inline const QString productName = QStringLiteral("KADERBLATT");
inline const QString makerName = QStringLiteral("Kaderblatt-Team");
inline const QString makerStreet = QStringLiteral("Am Sportplatz 1");
inline const QString makerPlace = QStringLiteral("12345 Musterstadt");
inline const QString makerTelephone = QStringLiteral("01234 567890");
inline const QString makerFax = QStringLiteral("01234 567891");
// SupportMailAddress: the support mailbox for list and backup mails.
inline const QString supportMailAddress = QStringLiteral("support@kaderblatt.example");
// UpdateBaseUrl: the update server of the updater.
inline const QString updateBaseUrl = QStringLiteral("https://update.kaderblatt.example/");

} // namespace kb::AppInfo
