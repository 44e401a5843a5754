/*
 * Gives one notion of the current time: today() and currentYear() derive from now(), which prefers
 * the pinned moment.
 */
#include "clock.h"

#include <QByteArray>

namespace kb::Clock {
namespace {

QDateTime &fixedMoment() {
    static QDateTime moment = [] {
        // KADERBLATT_HEUTE=yyyy-mm-dd pins the date for scripted runs of the programs.
        const QByteArray env = qgetenv("KADERBLATT_HEUTE");
        if (env.isEmpty())
            return QDateTime();
        const QDate d = QDate::fromString(QString::fromLatin1(env), Qt::ISODate);
        // Noon is the pinned time of day; a text that is no ISO date leaves the system clock in
        // use.
        return d.isValid() ? QDateTime(d, QTime(12, 0)) : QDateTime();
    }();
    return moment;
}

} // namespace

QDateTime now() {
    const QDateTime &fixed = fixedMoment();
    return fixed.isValid() ? fixed : QDateTime::currentDateTime();
}

QDate today() {
    return now().date();
}

int currentYear() {
    return today().year();
}

void setFixed(const QDateTime &moment) {
    fixedMoment() = moment;
}

} // namespace kb::Clock
