#pragma once
// Where the updater fetches from, whom it trusts, and where it puts files.
#include <QByteArray>
#include <QString>

namespace kb::update {

// File names on the server and on disk.
inline const QString serverFolder = QStringLiteral("U_KB8/");
inline const QString infoFileName = QStringLiteral("TEST_KB8.CSV");
inline const QString signatureSuffix = QStringLiteral(".sig");
inline const QString mainProgramName = QStringLiteral("kaderblatt8");
inline const QString updaterName = QStringLiteral("kbupdate");

// The publisher's Ed25519 public key (raw 32 bytes, base64). Only the publisher holds the
// private key that signs the information file.
inline constexpr const char *defaultPublicKey = "hP5xQtGdbHfBw+y2ZBhRh2q226pPrfvw/OIEStoKLyc=";

struct Settings {
    QString baseUrl;      // UpdateBaseUrl, ends with "/"
    QByteArray publicKey; // raw 32 bytes

    // The built-in values, overridden by KADERBLATT_UPDATE_URL and KADERBLATT_UPDATE_KEY (base64).
    static Settings current();
};

// The folders the updater works in; every path ends with "/".
struct Places {
    QString programDir; // the program files (main program, manual, help)
    QString reportDir;  // report templates
    QString tempDbDir;  // the downloaded information file

    // The program files beside the updater; report and temporary folders as the main program finds them.
    static Places locate();
    // Everything below one program folder (portable install, tests).
    static Places under(const QString &programDir);

    QString infoFile() const;
    QString mainProgram() const;
};

} // namespace kb::update
