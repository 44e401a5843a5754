#include "commands.h"

#include "domain/signing.h"
#include "domain/updateinfo.h"
#include "domain/updatesettings.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

namespace kb::tool {
namespace {

bool writeFile(const QString &path, const QByteArray &data, QFileDevice::Permissions permissions, Io &io) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        io.err << QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2\n")
                      .arg(path, file.errorString());
        return false;
    }
    QFile::setPermissions(path, permissions);
    return true;
}

int signInfo(const QStringList &args, Io &io) {
    const QString &infoPath = args[0];
    QFile infoFile(infoPath);
    if (!infoFile.open(QIODevice::ReadOnly)) {
        io.err << QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden.\n").arg(infoPath);
        return 1;
    }
    const QByteArray info = infoFile.readAll();
    infoFile.close();
    QFile keyFile(args[2]);
    if (!keyFile.open(QIODevice::ReadOnly)) {
        io.err << QStringLiteral("Der private Schlüssel \"%1\" kann nicht gelesen werden.\n").arg(args[2]);
        return 1;
    }
    const QByteArray key = keyFile.readAll();

    const Result<QByteArray> filled = update::fillSizesAndHashes(info, args[1]);
    if (!filled) {
        io.err << filled.error() << '\n';
        return 1;
    }
    // Read back as the updater will read it: a file the updater would refuse is not signed.
    const Result<QList<update::InfoRow>> rows = update::parseInfo(filled.value());
    if (!rows) {
        io.err << rows.error() << '\n';
        return 1;
    }
    const Result<QByteArray> signature = update::signData(filled.value(), key);
    if (!signature) {
        io.err << signature.error() << '\n';
        return 1;
    }
    const auto readable = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                          QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (!writeFile(infoPath, filled.value(), readable, io) ||
        !writeFile(infoPath + update::signatureSuffix, signature.value() + '\n', readable, io))
        return 1;
    for (const update::InfoRow &row : rows.value())
        io.out << row.name << ';' << row.size << ';' << row.sha256 << '\n';
    return 0;
}

int makeKey(const QStringList &args, Io &io) {
    const QString &path = args[0];
    if (QFileInfo::exists(path)) {
        io.err << QStringLiteral(
                      "Die Datei \"%1\" gibt es schon; ein vorhandener Schlüssel wird nicht überschrieben.\n")
                      .arg(path);
        return 1;
    }
    const Result<update::KeyPair> pair = update::generateKeyPair();
    if (!pair) {
        io.err << pair.error() << '\n';
        return 1;
    }
    if (!writeFile(path, pair->privatePem, QFileDevice::ReadOwner | QFileDevice::WriteOwner, io))
        return 1;
    io.out << QString::fromLatin1(pair->publicKey.toBase64()) << '\n';
    return 0;
}

} // namespace

QList<Command> updateCommands() {
    return {
        {QStringLiteral("update-signieren"), QStringLiteral("INFODATEI DATEIORDNER SCHLUESSELDATEI"),
         QStringLiteral("trägt Größe und SHA-256 der Dateien aus DATEIORDNER in die Update-Informationen ein "
                        "und signiert sie (INFODATEI.sig); je Zeile Datei;Größe;SHA-256"),
         false, 3, 3, signInfo},
        {QStringLiteral("update-schluessel"), QStringLiteral("SCHLUESSELDATEI"),
         QStringLiteral("erzeugt ein Schlüsselpaar für die Update-Signatur: den privaten Schlüssel in "
                        "SCHLUESSELDATEI, den öffentlichen auf der Ausgabe"),
         false, 1, 1, makeKey},
    };
}

} // namespace kb::tool
