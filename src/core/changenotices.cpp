/*
 * Tells the program about changes that others make to the shared database, in two separate ways.
 * On a server, ChangeNotices subscribes to a channel, filters and parses what arrives and emits
 * changed. For a database file, FileChanges compares a count of commits with the one it
 * remembered, so it has to be asked.
 */
#include "changenotices.h"

#include "database.h"
#include "log.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

namespace kb {

// The counterpart of topicOf in the change log. "Ergebnis|7" gives plan 7 and "Spieler" gives plan
// 0, meaning no plan; "Ergebnis", "Ergebnis|0" and "Spieler|3" are refused.
std::optional<ChangeNotices::Notice> ChangeNotices::parse(const QString &payload) {
    const QStringList parts = payload.split(u'|');
    const QString &art = parts.first();
    if (parts.size() == 1 && (art == u"Spieler" || art == u"Adresse" || art == u"Vereinsdaten"))
        return Notice{art, 0};
    if (parts.size() == 2 && art == u"Ergebnis") {
        bool ok = false;
        const int planId = parts[1].toInt(&ok);
        if (ok && planId > 0)
            return Notice{art, planId};
    }
    return std::nullopt;
}

ChangeNotices &ChangeNotices::instance() {
    static ChangeNotices notices;
    return notices;
}

void ChangeNotices::follow() {
    if (m_following)
        return;
    // Set before the call, because connectionOpened does nothing while the flag is false. It stays
    // set when listening fails, so the next opened connection tries again.
    m_following = true;
    connectionOpened();
}

void ChangeNotices::connectionOpened() {
    if (!m_following || !Database::onServer())
        return;
    if (const Status s = listen(); !s.ok())
        logPassedOver(lcCore, s, "the windows then show other programs' changes only when read again");
}

Status ChangeNotices::listen() {
    QSqlDriver *driver = Database::connection().driver();
    if (!driver->subscribedToNotifications().contains(channel) && !driver->subscribeToNotification(channel))
        return Status::failure(QStringLiteral("Die Fenster können Änderungen anderer Programme nicht "
                                              "sofort zeigen."),
                               driver->lastError().text());
    // The driver goes with its connection, and this connection with it; a new one is made again.
    if (m_driver != driver) {
        m_driver = driver;
        connect(driver, &QSqlDriver::notification, this,
                [this](const QString &name, QSqlDriver::NotificationSource source, const QVariant &payload) {
                    received(name, source == QSqlDriver::SelfSource, payload.toString());
                });
    }
    return Status::success();
}

void ChangeNotices::received(const QString &name, bool fromThisProgram, const QString &payload) {
    // The program's own saves have already refreshed its windows.
    if (name != channel || fromThisProgram)
        return;
    const std::optional<Notice> notice = parse(payload);
    // An unknown payload is logged and dropped.
    if (!notice) {
        qCDebug(lcCore).noquote() << "notification not known here:" << payload;
        return;
    }
    Q_EMIT changed(notice->art, notice->planId);
}

namespace {

// The file's count of commits by other connections; none on a server or without a connection.
std::optional<qint64> othersCommits() {
    const QString sql = Database::dialect().othersCommitsQuery();
    if (sql.isEmpty() || !Database::isOpen())
        return std::nullopt;
    QSqlQuery q(Database::connection());
    if (!Database::run(q, sql).ok() || !q.next())
        return std::nullopt;
    return q.value(0).toLongLong();
}

} // namespace

void FileChanges::take() {
    m_mark = othersCommits();
}

// With a mark of 5 and a count of 7 it returns true and moves the mark to 7, so the same change is
// reported once. Without a mark the first call returns false and sets one. When the count cannot
// be read, the old mark stays and the change shows at the next successful call.
bool FileChanges::sinceTaken() {
    const std::optional<qint64> now = othersCommits();
    const bool changed = m_mark && now && *now != *m_mark;
    if (now)
        m_mark = now;
    return changed;
}

} // namespace kb
