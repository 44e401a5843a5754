/*
 * Turns differences between two field lists into rows of the table Protokoll and reads them back
 * as stamps and entries. changed and created merely build rows; nothing is stored until the caller
 * passes them to record. Where the dialect has a notice call, record also sends one notice per
 * topic, in the form that ChangeNotices::parse reads. The readers take the row with the highest
 * LfdNr as the latest of a key.
 */
#include "changelog.h"

#include "clock.h"
#include "database.h"
#include "sqlstatement.h"

#include <QDate>
#include <QSet>
#include <QSqlQuery>

namespace kb::ChangeLog {
namespace {

// Used for writing and reading alike. With the largest unit first and fixed widths, the text order
// is the time order, which the comparison and sorting in entries need.
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
// Up to this many rows go with their notices in one statement; more take the bulk path.
constexpr qsizetype kRowsWithNotice = 200;

// The widths of the table's columns: a server refuses longer texts.
QString fit(const QString &text, int width) {
    return text.size() <= width ? text : text.left(width);
}

// What other programs are told: the kind of record, and for results the plan.
QString topicOf(const Change &c) {
    // The key "7/3" of a result gives the topic "Ergebnis|7": listeners learn the plan, not the
    // game.
    if (c.art == Art::ergebnis)
        return c.art + u'|' + c.schluessel.section(u'/', 0, 0);
    return c.art;
}

// A time that does not fit the format leaves the stamp invalid, and stampText then returns an
// empty text.
Stamp stampOf(const QVariant &user, const QVariant &time) {
    return {user.toString(), QDateTime::fromString(time.toString(), kTimeFormat)};
}

} // namespace

// Fields are paired by position, not by name, so both lists must hold the same columns in the same
// order. A field beyond the end of `before` counts as formerly empty; one beyond the end of
// `after` is ignored.
QList<Change> changed(const QString &art, const QString &key, const Fields &before, const Fields &after) {
    QList<Change> rows;
    for (qsizetype i = 0; i < after.size(); ++i) {
        const QString old = i < before.size() ? before[i].second : QString();
        if (old != after[i].second)
            rows.append({art, key, after[i].first, old, after[i].second});
    }
    return rows;
}

QList<Change> created(const QString &art, const QString &key, const Fields &after) {
    QList<Change> rows{{art, key, angelegt, {}, {}}};
    for (const auto &[field, value] : after)
        if (!value.isEmpty())
            rows.append({art, key, field, {}, value});
    return rows;
}

Status record(const QList<Change> &changes) {
    if (changes.isEmpty())
        return Status::success();
    // Taken once, so that the rows of one save carry the same time.
    const QString time = Clock::now().toString(kTimeFormat);
    const QString user = fit(Database::userName(), 63);
    const QStringList columns{QStringLiteral("Zeit"),       QStringLiteral("Benutzer"), QStringLiteral("Art"),
                              QStringLiteral("Schluessel"), QStringLiteral("Feld"),     QStringLiteral("Alt"),
                              QStringLiteral("Neu")};
    QList<QVariantList> rows;
    QVariantList topics;
    for (const Change &c : changes) {
        rows.append({time, user, fit(c.art, 20), fit(c.schluessel, 40), fit(c.feld, 30),
                     sqlText(fit(c.alt, 255)), sqlText(fit(c.neu, 255))});
        // Ten results of plan 7 in one save lead to a single notice "Ergebnis|7".
        if (!topics.contains(topicOf(c)))
            topics << topicOf(c);
    }
    const QString notice = Database::dialect().noticeCall();
    // One call per topic, each with one placeholder for it.
    QStringList calls(topics.size(), notice);
    // A server gets the rows of a save and its notices in one statement, one round trip.
    if (!notice.isEmpty() && rows.size() <= kRowsWithNotice) {
        const QString row = u'(' + QStringList(columns.size(), QStringLiteral("?")).join(u',') + u')';
        QVariantList values;
        for (const QVariantList &r : rows)
            values << r;
        // The placeholders of the rows come first in the text, so their values are bound before
        // the topics: two rows and one topic make 14 values and then 1. The INSERT inside WITH is
        // carried out although the SELECT does not read from it.
        return Database::exec(QStringLiteral("WITH neu AS (INSERT INTO Protokoll (%1) VALUES %2) SELECT %3")
                                  .arg(columns.join(QStringLiteral(", ")),
                                       QStringList(rows.size(), row).join(QStringLiteral(", ")),
                                       calls.join(QStringLiteral(", "))),
                              values + topics);
    }
    SqlRowInsert insert(QStringLiteral("Protokoll"), columns);
    for (const QVariantList &r : rows)
        if (Status s = insert.add(r); !s.ok())
            return s;
    // The notices follow only after the insert has finished without an error; a failed insert
    // returns before any is sent.
    if (Status s = insert.finish(); !s.ok())
        return s;
    return notice.isEmpty()
               ? Status::success()
               : Database::exec(QStringLiteral("SELECT ") + calls.join(QStringLiteral(", ")), topics);
}

Status recordDeletion(const QString &art, const QString &key) {
    // Only Alt and Neu are emptied; the field names, times and users of the earlier rows remain.
    if (Status s = Database::exec(
            QStringLiteral("UPDATE Protokoll SET Alt = '', Neu = '' WHERE Art = ? AND Schluessel = ?"),
            {art, key});
        !s.ok())
        return s;
    return record({{art, key, geloescht, {}, {}}});
}

Status announcePlanChange(int planId) {
    const QString notice = Database::dialect().noticeCall();
    if (notice.isEmpty())
        return Status::success(); // other programs on a file see the file's data version change
    // The game number 0 is a filler: topicOf cuts it off, so plan 7 is announced as "Ergebnis|7",
    // just like a recorded result.
    return Database::exec(QStringLiteral("SELECT ") + notice,
                          {topicOf({Art::ergebnis, QStringLiteral("%1/0").arg(planId), {}, {}, {}})});
}

QString stampText(const Stamp &stamp) {
    if (!stamp.isValid())
        return {};
    return QStringLiteral("zuletzt geändert von %1 am %2 um %3 Uhr")
        .arg(stamp.benutzer, stamp.zeit.toString(QStringLiteral("dd.MM.yyyy")),
             stamp.zeit.toString(QStringLiteral("HH:mm")));
}

Result<Stamp> lastChange(const QString &art, const QString &key) {
    QSqlQuery q(Database::connection());
    q.setForwardOnly(true);
    // Sorted by LfdNr rather than Zeit, because the time has whole seconds and several rows can
    // share one.
    if (Status s = Database::run(q,
                                 QStringLiteral("SELECT Benutzer, Zeit FROM Protokoll WHERE Art = ? AND "
                                                "Schluessel = ? ORDER BY LfdNr DESC LIMIT 1"),
                                 {art, key});
        !s.ok())
        return s;
    if (!q.next())
        return Stamp{};
    // No row at all is not an error: the caller gets an invalid stamp, while a failed query
    // returns its status.
    return stampOf(q.value(0), q.value(1));
}

Result<QHash<QString, Stamp>> lastChanges(const QString &art, const QString &keyPrefix) {
    QSqlQuery q(Database::connection());
    q.setForwardOnly(true);
    // Keys never hold "%" or "_": the prefix is a plain start of the key.
    if (Status s =
            Database::run(q,
                          QStringLiteral("SELECT Schluessel, Benutzer, Zeit FROM Protokoll WHERE Art = ? "
                                         "AND Schluessel LIKE ? ORDER BY LfdNr"),
                          {art, QString(keyPrefix + u'%')});
        !s.ok())
        return s;
    // The rows arrive in ascending LfdNr and insert replaces an earlier value, so the last row of
    // each key remains. The slash in a prefix such as "7/" keeps out plan 70.
    QHash<QString, Stamp> latest;
    while (q.next())
        latest.insert(q.value(0).toString(), stampOf(q.value(1), q.value(2)));
    return latest;
}

Result<QList<Entry>> entries(const QDate &since) {
    QSqlQuery q(Database::connection());
    q.setForwardOnly(true);
    // A date without a time sorts before every time of that day: "2024-03-01" is less than
    // "2024-03-01 00:00:00", so the first day is included in full.
    const QString from = since.isValid() ? since.toString(Qt::ISODate) : QString();
    if (Status s = Database::run(q,
                                 QStringLiteral("SELECT Zeit, Benutzer, Art, Schluessel, Feld, Alt, Neu FROM "
                                                "Protokoll WHERE Zeit >= ? ORDER BY Zeit, LfdNr"),
                                 {sqlText(from)});
        !s.ok())
        return s;
    QList<Entry> rows;
    while (q.next())
        rows.append({QDateTime::fromString(q.value(0).toString(), kTimeFormat), q.value(1).toString(),
                     q.value(2).toString(), q.value(3).toString(), q.value(4).toString(),
                     q.value(5).toString(), q.value(6).toString()});
    return rows;
}

} // namespace kb::ChangeLog
