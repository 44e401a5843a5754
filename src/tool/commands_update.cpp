/*
 * Two kbtool commands prepare signed updates: one fills sizes and hashes into an update
 * information file and signs it, the other creates the key pair. updateCommands lists both in the
 * table from which main picks a handler after checking the argument count, so the handlers index
 * args without looking at its size. Each handler has its results complete in memory before one of
 * the two write helpers touches the disk. Messages go to io.err, results to io.out, and the
 * handlers return 0 or 1.
 */
#include "commands.h"

#include "core/log.h"

#include "domain/signing.h"
#include "domain/updateinfo.h"
#include "domain/updatesettings.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

namespace kb::tool {
namespace {

// QSaveFile collects the data in a temporary file that commit() puts in place of the old one, so a
// failed or short write leaves the previous content untouched.
bool writeFile(const QString &path, const QByteArray &data, QFileDevice::Permissions permissions, Io &io) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        io.err << QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2\n")
                      .arg(path, file.errorString());
        return false;
    }
    // The rights are set by name after commit(), when path already leads to the new content; a
    // failure here returns false with that content in place.
    if (!QFile::setPermissions(path, permissions)) {
        io.err
            << QStringLiteral("Die Zugriffsrechte der Datei \"%1\" können nicht gesetzt werden.\n").arg(path);
        return false;
    }
    return true;
}

// The private key is readable by its owner alone from its first byte on; an existing file is never
// replaced. A file left half written is removed.
bool writePrivateKey(const QString &path, const QByteArray &data, Io &io) {
    QFile file(path);
    // NewOnly makes the creation itself fail if the file exists, which also covers one that
    // appeared after the check in makeKey.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        io.err << QStringLiteral("Die Datei \"%1\" kann nicht angelegt werden: %2\n")
                      .arg(path, file.errorString());
        return false;
    }
    // The mask of the process narrows the rights given at opening, but never widens them.
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // Small writes stay in QFile's buffer, so flush() is needed to bring out an error such as a
    // full disk before success is judged.
    const bool written = file.write(data) == data.size() && file.flush();
    const bool privateFile = !(file.permissions() & others);
    if (written && privateFile) {
        file.close();
        if (file.error() == QFileDevice::NoError)
            return true;
    }
    // Fetched before close() and remove() below, which can change errorString().
    const QString reason =
        !privateFile ? QStringLiteral("sie wäre für andere Benutzer lesbar") : file.errorString();
    file.close();
    if (!file.remove())
        qCWarning(lcTool).noquote() << "Die unvollständige Schlüsseldatei" << path
                                    << "konnte nicht gelöscht werden:" << file.errorString();
    io.err << QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2\n").arg(path, reason);
    return false;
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
        reportFailure(io, filled);
        return 1;
    }
    // Read back as the updater will read it: a file the updater would refuse is not signed.
    const Result<QList<update::InfoRow>> rows = update::parseInfo(filled.value());
    if (!rows) {
        reportFailure(io, rows);
        return 1;
    }
    // The signature covers exactly the filled bytes that are written below; altering them in
    // between would make it invalid.
    const Result<QByteArray> signature = update::signData(filled.value(), key);
    if (!signature) {
        reportFailure(io, signature);
        return 1;
    }
    const auto readable = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                          QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    // The || stops at the first failure, so no signature is written when the information file
    // could not be.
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
        reportFailure(io, pair);
        return 1;
    }
    // The public key is printed only once its private half is on disk, so a failed run hands out
    // no key without its counterpart.
    if (!writePrivateKey(path, pair->privatePem, io))
        return 1;
    io.out << QString::fromLatin1(pair->publicKey.toBase64()) << '\n';
    return 0;
}

} // namespace

// The false entries are the writes flag: main then takes no lock and opens the program folder for
// reading. The numbers are the least and greatest argument counts.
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
