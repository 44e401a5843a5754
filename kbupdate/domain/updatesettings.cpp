/*
 * Supplies the server address, the public key and the working folders that the check and the
 * installation receive as parameters.
 */
#include "updatesettings.h"

#include "core/appinfo.h"
#include "core/fileutil.h"
#include "core/folders.h"

namespace kb::update {
namespace {

QString withSlash(QString url) {
    if (!url.endsWith(u'/'))
        url += u'/';
    return url;
}

} // namespace

Settings Settings::current() {
    Settings s;
    // An unset and an empty variable both read as empty, so either one selects the built-in value.
    const QString url = qEnvironmentVariable("KADERBLATT_UPDATE_URL");
    s.baseUrl = withSlash(url.isEmpty() ? AppInfo::updateBaseUrl : url);
    const QByteArray key = qgetenv("KADERBLATT_UPDATE_KEY");
    s.publicKey = QByteArray::fromBase64(key.isEmpty() ? QByteArray(defaultPublicKey) : key);
    return s;
}

Places Places::locate() {
    const Folders f = Folders::locate();
    Places p;
    // The program folder comes from installDir() here, while under() takes all three folders from
    // one root.
    p.programDir = installDir();
    p.reportDir = f.reportDir;
    p.tempDbDir = f.tempDbDir;
    return p;
}

Places Places::under(const QString &programDir) {
    const Folders f = Folders::under(programDir);
    return {f.programDir, f.reportDir, f.tempDbDir};
}

QString Places::infoFile() const {
    return resolveFile(tempDbDir, infoFileName);
}

QString Places::mainProgram() const {
    return resolveFile(programDir, mainProgramName);
}

} // namespace kb::update
