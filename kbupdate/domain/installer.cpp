#include "installer.h"

#include "httpclient.h"
#include "updateinfo.h"
#include "updatesettings.h"

#include "core/fileutil.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QUrl>

namespace kb::update {
namespace {

QString bakOf(const QString &path) {
    return path + QStringLiteral(".BAK");
}

QFileDevice::Permissions permissionsFor(const QFileInfo &target, bool program) {
    QFileDevice::Permissions p = target.exists() ? target.permissions()
                                                 : QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                       QFileDevice::ReadUser | QFileDevice::WriteUser |
                                                       QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (program) // the main program must stay startable
        p |= QFileDevice::ExeOwner | QFileDevice::ExeUser | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    return p;
}

} // namespace

QUrl fileUrl(const Settings &settings, const QString &name) {
    QUrl url(settings.baseUrl + serverFolder);
    url.setPath(url.path(QUrl::FullyDecoded) + name, QUrl::DecodedMode);
    return url;
}

Status installFile(HttpClient &http, const QUrl &url, const InfoRow &row, const QString &targetPath) {
    const QFileInfo target(targetPath);
    const QString dir = target.absolutePath();
    QDir().mkpath(dir);
    QTemporaryFile part(dir + QStringLiteral("/.kbupdate-XXXXXX"));
    if (!part.open())
        return Status::failure(QStringLiteral("Im Ordner \"%1\" kann keine Datei angelegt werden: %2")
                                   .arg(QDir::toNativeSeparators(dir), part.errorString()));
    if (Status s = http.get(url, part); !s.ok())
        return s;
    if (!part.flush())
        return Status::failure(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2")
                                   .arg(row.name, part.errorString()));

    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!part.seek(0) || !hash.addData(&part))
        return Status::failure(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden.").arg(row.name));
    if (QString::fromLatin1(hash.result().toHex()) != row.sha256)
        return Status::failure(QStringLiteral("Die Datei \"%1\" ist nicht die veröffentlichte Datei "
                                              "(die Prüfsumme stimmt nicht) und wurde nicht installiert.")
                                   .arg(row.name));

    // The published date as file time makes the next check find the file current.
    const QDateTime stamp(row.date, QTime(0, 0));
    part.setPermissions(permissionsFor(target, row.line == 1));
    if (!part.setFileTime(stamp, QFileDevice::FileModificationTime) ||
        !part.setFileTime(stamp, QFileDevice::FileAccessTime))
        return Status::failure(
            QStringLiteral("Das Datum der Datei \"%1\" kann nicht gesetzt werden.").arg(row.name));
    part.close();

    const QString bak = bakOf(targetPath);
    if (QFileInfo::exists(bak) && !QFile::remove(bak))
        return Status::failure(QStringLiteral("Die Datei \"%1\" kann nicht gelöscht werden.")
                                   .arg(QDir::toNativeSeparators(bak)));
    const bool hadTarget = target.exists();
    if (hadTarget && !QFile::rename(targetPath, bak))
        return Status::failure(QStringLiteral("Die Datei \"%1\" kann nicht umbenannt werden.")
                                   .arg(QDir::toNativeSeparators(targetPath)));
    if (!part.rename(targetPath)) {
        if (hadTarget)
            QFile::rename(bak, targetPath);
        return Status::failure(QStringLiteral("Die Datei \"%1\" kann nicht ersetzt werden.")
                                   .arg(QDir::toNativeSeparators(targetPath)));
    }
    part.setAutoRemove(false);
    return Status::success();
}

void restoreMainProgram(const Places &places) {
    const QString program = places.mainProgram();
    if (!QFileInfo::exists(program) && QFileInfo::exists(bakOf(program)))
        QFile::rename(bakOf(program), program);
}

} // namespace kb::update
