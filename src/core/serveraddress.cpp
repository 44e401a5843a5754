/*
 * Reads, checks, shows and stores the address of a PostgreSQL database. parseServerUri splits a
 * URI into a ServerAddress and refuses one with a password; configure hands the parts to a
 * QSqlDatabase, while shown and describe turn them back into text. serverUri picks the address in
 * force, the environment before the ini file. A raw URI enters a failure only through
 * withoutPassword.
 */
#include "serveraddress.h"

#include "folders.h"

#include <QDir>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlDatabase>
#include <QUrl>
#include <QUrlQuery>

namespace kb {
namespace {

const QString kForm = QStringLiteral("postgresql://BENUTZER@SERVER:PORT/DATENBANK");

Status addressFailure(const QString &uri, const QString &why) {
    return Status::failure(
        QStringLiteral("Die Datenbankadresse\n%1\nkann nicht verwendet werden: %2\n\n"
                       "Erwartet wird eine Adresse der Form %3.")
            .arg(withoutPassword(uri), why, kForm),
        QStringLiteral("%1=%2").arg(QLatin1String(serverUriVariable), withoutPassword(uri)));
}

// A libpq value in single quotes, so that blanks in a path stay part of it.
QString quotedValue(const QString &value) {
    QString v = value;
    // Backslashes are doubled first; in the other order the one just set before a quote would be
    // doubled as well. The value a'b becomes 'a\'b'.
    v.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + v + u'\'';
}

} // namespace

// Leaves out the parts that are not set. The user name is percent-encoded, so that an @ or a slash
// in it is not taken for the end of that part.
QString ServerAddress::shown() const {
    QString text = QStringLiteral("postgresql://");
    if (!user.isEmpty())
        text += QString::fromUtf8(QUrl::toPercentEncoding(user)) + u'@';
    text += host;
    if (port > 0)
        text += u':' + QString::number(port);
    text += u'/' + database;
    if (!options.isEmpty())
        text += u'?' + options.join(u'&');
    return text;
}

QString ServerAddress::describe() const {
    const QString server = host.isEmpty() ? QStringLiteral("diesem Rechner") : host;
    return QStringLiteral("„%1“ auf %2%3")
        .arg(database, server, port > 0 ? u':' + QString::number(port) : QString());
}

void ServerAddress::configure(QSqlDatabase &db) const {
    db.setHostName(host);
    // An address without a port has -1 here, which is also Qt's own value for no port.
    db.setPort(port);
    db.setUserName(user);
    db.setDatabaseName(database);
    QStringList quoted;
    for (const QString &option : options) {
        // Only the first equals sign separates: a=b=c is the name a with the value b=c.
        const qsizetype eq = option.indexOf(u'=');
        quoted << option.left(eq) + u'=' + quotedValue(option.mid(eq + 1));
    }
    // The driver joins these to libpq's connection string; no password is ever among them.
    db.setConnectOptions(quoted.join(u';'));
}

Result<ServerAddress> parseServerUri(const QString &uri) {
    const QUrl url(uri.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != u"postgresql" && url.scheme() != u"postgres"))
        return addressFailure(uri, QStringLiteral("sie ist keine PostgreSQL-Adresse."));
    if (!url.password().isEmpty())
        return addressFailure(uri, QStringLiteral("sie enthält ein Passwort. Kaderblatt nimmt Passwörter nur "
                                                  "aus der Passwortdatei (~/.pgpass), einer Dienstdatei oder "
                                                  "der Umgebungsvariablen PGPASSWORD."));
    if (url.host().contains(u','))
        return addressFailure(uri,
                              QStringLiteral("mehrere Server in einer Adresse werden nicht unterstützt."));
    ServerAddress a;
    a.user = url.userName();
    a.host = url.host();
    a.port = url.port(-1);
    // The path "/kb" gives kb. An empty path or a lone slash gives an empty name and "/a/b" gives
    // a/b; the check below refuses both.
    a.database = url.path().mid(1);
    if (a.database.isEmpty() || a.database.contains(u'/'))
        return addressFailure(uri, QStringLiteral("der Name der Datenbank fehlt."));
    // Names are decoded before they are checked, so a percent-encoded spelling of password is
    // recognised too.
    for (const auto &[key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        if (key.compare(QStringLiteral("password"), Qt::CaseInsensitive) == 0)
            return addressFailure(uri,
                                  QStringLiteral("sie enthält ein Passwort. Kaderblatt nimmt Passwörter nur "
                                                 "aus der Passwortdatei (~/.pgpass), einer Dienstdatei oder "
                                                 "der Umgebungsvariablen PGPASSWORD."));
        static const QRegularExpression name(QStringLiteral("^[a-z_]+$"));
        // configure separates the options with semicolons, so one inside a value would start a new
        // option.
        if (!name.match(key).hasMatch() || value.contains(u';'))
            return addressFailure(
                uri, QStringLiteral("die Angabe „%1“ ist kein Parameter der Form name=wert.").arg(key));
        a.options << key + u'=' + value;
    }
    return a;
}

// Uses patterns instead of QUrl, because it must also handle text that could not be parsed.
// "://u:p@h" becomes "://u@h", and "?password=p" becomes "?password=***".
QString withoutPassword(const QString &uri) {
    static const QRegularExpression inUser(QStringLiteral("(://[^/@:]*):[^/@]*@"));
    static const QRegularExpression inQuery(QStringLiteral("([?&]password=)[^&]*"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString text = uri;
    text.replace(inUser, QStringLiteral("\\1@"));
    text.replace(inQuery, QStringLiteral("\\1***"));
    return text;
}

QString serverUriFromEnvironment() {
    return qEnvironmentVariable(serverUriVariable).trimmed();
}

namespace {

const QString kUriKey = QStringLiteral("Datenbank/Server");

QString settingsFile(const Folders &folders) {
    return folders.dataDir + QStringLiteral("Datenbank.ini");
}

} // namespace

QString storedServerUri(const Folders &folders) {
    return QSettings(settingsFile(folders), QSettings::IniFormat).value(kUriKey).toString().trimmed();
}

// An empty text removes the entry. Any other must parse first, so an unusable address does not
// replace the stored one.
Status storeServerUri(const Folders &folders, const QString &uri) {
    const QString text = uri.trimmed();
    if (!text.isEmpty())
        if (const Result<ServerAddress> address = parseServerUri(text); !address.ok())
            return address.status();
    folders.createDataFolders();
    QSettings settings(settingsFile(folders), QSettings::IniFormat);
    if (text.isEmpty())
        settings.remove(kUriKey);
    else
        settings.setValue(kUriKey, text);
    // QSettings would otherwise write at a later time; forcing it now lets status() show whether
    // the file could be written.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        return Status::failure(QStringLiteral("Die Adresse konnte nicht in\n%1\ngespeichert werden.")
                                   .arg(QDir::toNativeSeparators(settingsFile(folders))),
                               QStringLiteral("QSettings status %1").arg(int(settings.status())));
    return Status::success();
}

// The environment's value is returned unchecked, so a faulty one is not replaced by the stored
// address.
QString serverUri(const Folders &folders) {
    if (QString uri = serverUriFromEnvironment(); !uri.isEmpty())
        return uri;
    return storedServerUri(folders);
}

} // namespace kb
