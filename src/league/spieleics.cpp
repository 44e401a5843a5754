/*
 * Exports a club's games as an iCalendar file. spieleIcs writes the calendar head, a fixed time
 * zone block and one event for each game with a date, counting the written and the skipped ones;
 * writeSpieleIcs saves the bytes only if there is at least one event. Every line goes through
 * appendLine, which folds it and ends it, and free text must pass through escaped before that. The
 * identifiers from gameUid contain no export time, so a calendar can recognise a game when it is
 * exported again.
 */
#include "spieleics.h"

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTime>

namespace kb::league {
namespace {

// iCalendar requires this line ending on every platform, so the file is opened without text
// translation.
const QByteArray crlf("\r\n");

// TEXT values escape backslash, semicolon, comma and line breaks.
QString escaped(const QString &text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // "Halle 1, Platz 2" becomes "Halle 1\, Platz 2". A carriage return is dropped, so a
        // Windows line break turns into a single escaped one.
        if (c == u'\\' || c == u';' || c == u',')
            out += u'\\', out += c;
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c != u'\r')
            out += c;
    }
    return out;
}

// Content lines are folded after at most 75 octets, never inside a UTF-8 sequence.
void appendLine(QByteArray &out, const QString &line) {
    // The limit counts octets, not characters, so the folding works on the encoded bytes.
    const QByteArray utf8 = line.toUtf8();
    int start = 0, width = 75;
    // A line of 160 ASCII characters is cut into 75, 74 and 11. The loop condition also guarantees
    // that the byte at cut exists.
    while (utf8.size() - start > width) {
        int cut = start + width;
        // Bytes of the form 10xxxxxx continue a character, so the cut moves back to the byte that
        // begins one. A UTF-8 character has at most four bytes, so each piece still makes
        // progress.
        while (cut > start && (uchar(utf8[cut]) & 0xC0) == 0x80)
            --cut;
        out += utf8.mid(start, cut - start);
        out += crlf;
        // A leading blank marks the line as a continuation; readers remove it together with the
        // line break.
        out += ' ';
        start = cut;
        width = 74; // the leading blank of a continuation line counts
    }
    out += utf8.mid(start);
    out += crlf;
}

// Characters of a UID part other than letters, digits, '.', '_' and '-' are written as hex.
QString uidPart(const QString &text) {
    QString out;
    // The season "2023/24" becomes "2023x2f24". Plain range tests are used so that umlauts are
    // written as hex too and the result stays ASCII.
    for (const QChar c : text.trimmed()) {
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'.' ||
            c == u'_' || c == u'-')
            out += c;
        else
            out += u'x' + QString::number(c.unicode(), 16);
    }
    return out;
}

// A kick-off time "hh:mm"; none for an empty or unreadable time and for 00:00, which schedule
// files give for "no time".
QTime kickOff(const QString &zeit) {
    // This format takes a one-digit hour such as "9:30".
    QTime t = QTime::fromString(zeit.trimmed(), QStringLiteral("h:mm"));
    if (!t.isValid())
        t = QTime::fromString(zeit.trimmed(), QStringLiteral("hh:mm"));
    // Midnight is a valid QTime, so it has to be turned into an invalid one here; spieleIcs then
    // writes an all-day event.
    return t.isValid() && t != QTime(0, 0) ? t : QTime();
}

QString localStamp(const QDateTime &t) {
    // The stamp has no zone mark, so it is complete only together with the TZID parameter in front
    // of it.
    return t.toString(QStringLiteral("yyyyMMdd'T'HHmmss"));
}

// The TZID here must match the one in the DTSTART and DTEND lines of the events. Each change falls
// on the last Sunday of the month, and its start is given in the clock time valid just before it:
// 02:00 in March, 03:00 in October.
const char *const berlin[] = {"BEGIN:VTIMEZONE",
                              "TZID:Europe/Berlin",
                              "BEGIN:DAYLIGHT",
                              "TZOFFSETFROM:+0100",
                              "TZOFFSETTO:+0200",
                              "TZNAME:CEST",
                              "DTSTART:19810329T020000",
                              "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU",
                              "END:DAYLIGHT",
                              "BEGIN:STANDARD",
                              "TZOFFSETFROM:+0200",
                              "TZOFFSETTO:+0100",
                              "TZNAME:CET",
                              "DTSTART:19961027T030000",
                              "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU",
                              "END:STANDARD",
                              "END:VTIMEZONE"};

} // namespace

QString icsFileName(const QString &clubName, const QString &season, GameSide side) {
    QStringList parts{QStringLiteral("Spiele")};
    // The slash of a season becomes a hyphen before the general replacement below, so "2023/24"
    // gives "2023-24" and not "2023_24". Empty parts are left out, which avoids double blanks.
    for (const QString &p : {clubName.simplified(), QString(season).replace(u'/', u'-').simplified()})
        if (!p.isEmpty())
            parts << p;
    if (side != GameSide::Alle)
        parts << sideText(side);
    QString name = parts.join(u' ');
    static const QRegularExpression unfit(QStringLiteral(R"([\\/:*?"<>|]+)"));
    // A run of unfit characters becomes a single underscore.
    name.replace(unfit, QStringLiteral("_"));
    return name + QStringLiteral(".ics");
}

QString gameUid(const ClubGame &g) {
    // With a code the identifier does not depend on the plan's number, so it survives a new import
    // that gives the plan another one. Without a code the number has to keep plans apart.
    const QString plan = g.kennung.trimmed().isEmpty() ? QStringLiteral("plan") + QString::number(g.planId)
                                                       : uidPart(g.kennung);
    // Season "2023/24", code "B1" and game 7 give "spiel-2023x2f24-B1-7" before the fixed suffix.
    return QStringLiteral("spiel-") + uidPart(g.spielzeit) + u'-' + plan + u'-' + QString::number(g.spielNr) +
           QStringLiteral("@kaderblatt");
}

IcsCalendar spieleIcs(const QList<ClubGame> &games, const QString &clubName, const QDateTime &stamp) {
    IcsCalendar cal;
    QByteArray &out = cal.data;
    // DTSTAMP must be in UTC, and the revision is counted from the same value. A stamp one day
    // after the start of 2020 gives 1440; an earlier one than 2020 gives 0. Exports within the
    // same minute share a revision.
    const QDateTime utc = stamp.toUTC();
    const QString dtstamp = utc.toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    // Minutes since 2020: a later export carries the higher revision, so calendars take its changes.
    const qint64 sequence =
        std::max<qint64>(0, QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC).secsTo(utc) / 60);

    appendLine(out, QStringLiteral("BEGIN:VCALENDAR"));
    appendLine(out, QStringLiteral("VERSION:2.0"));
    appendLine(out, QStringLiteral("PRODID:-//Kaderblatt//Spiele eines Vereins//DE"));
    appendLine(out, QStringLiteral("CALSCALE:GREGORIAN"));
    appendLine(out, QStringLiteral("METHOD:PUBLISH"));
    appendLine(out, QStringLiteral("X-WR-CALNAME:") + escaped(clubName + QStringLiteral(" - Spiele")));
    appendLine(out, QStringLiteral("X-WR-TIMEZONE:Europe/Berlin"));
    for (const char *line : berlin)
        appendLine(out, QLatin1String(line));

    for (const ClubGame &g : games) {
        // An event needs a start, so a game without date is only counted, for the message about
        // missing games.
        if (!g.datum.isValid()) {
            ++cal.skipped;
            continue;
        }
        ++cal.events;
        appendLine(out, QStringLiteral("BEGIN:VEVENT"));
        appendLine(out, QStringLiteral("UID:") + gameUid(g));
        appendLine(out, QStringLiteral("DTSTAMP:") + dtstamp);
        appendLine(out, QStringLiteral("SEQUENCE:") + QString::number(sequence));
        const QTime time = kickOff(g.zeit);
        if (time.isValid()) {
            // Holds date and clock time for formatting only; the zone comes from the TZID written
            // with it.
            const QDateTime start(g.datum, time);
            // Playing time plus the half-time break.
            const int minutes = (g.spieldauer > 0 ? g.spieldauer : 90) + 15;
            appendLine(out, QStringLiteral("DTSTART;TZID=Europe/Berlin:") + localStamp(start));
            appendLine(out,
                       QStringLiteral("DTEND;TZID=Europe/Berlin:") + localStamp(start.addSecs(minutes * 60)));
        } else {
            // Without a kick-off time the event covers the whole day. The end date is exclusive in
            // iCalendar, hence the following day.
            appendLine(out,
                       QStringLiteral("DTSTART;VALUE=DATE:") + g.datum.toString(QStringLiteral("yyyyMMdd")));
            appendLine(out, QStringLiteral("DTEND;VALUE=DATE:") +
                                g.datum.addDays(1).toString(QStringLiteral("yyyyMMdd")));
        }
        appendLine(out, QStringLiteral("SUMMARY:") + escaped(g.heim + QStringLiteral(" - ") + g.ausw));
        if (!g.platz.isEmpty())
            appendLine(out, QStringLiteral("LOCATION:") + escaped(g.platz));
        // The line break before the result is a real one here; it becomes the two characters of
        // the escape when the finished text is escaped below.
        QString description =
            g.staffel + QStringLiteral(", ") + QString::number(g.spieltag) + QStringLiteral(". Spieltag");
        if (!g.erg.trimmed().isEmpty())
            description += QStringLiteral("\nErgebnis: ") + g.erg.trimmed();
        appendLine(out, QStringLiteral("DESCRIPTION:") + escaped(description));
        if (!g.staffel.isEmpty())
            appendLine(out, QStringLiteral("CATEGORIES:") + escaped(g.staffel));
        // Only the value of the first side is consulted. A game with one of the two codes stays in
        // the calendar and shows its state there.
        appendLine(out, QStringLiteral("STATUS:") +
                            (g.toreV1 == GoalCode::Ausgefallen ? QStringLiteral("CANCELLED")
                             : g.toreV1 == GoalCode::Verlegt   ? QStringLiteral("TENTATIVE")
                                                               : QStringLiteral("CONFIRMED")));
        appendLine(out, QStringLiteral("END:VEVENT"));
    }
    appendLine(out, QStringLiteral("END:VCALENDAR"));
    return cal;
}

Result<IcsCalendar> writeSpieleIcs(const QString &path, const QList<ClubGame> &games, const QString &clubName,
                                   const QDateTime &stamp) {
    IcsCalendar cal = spieleIcs(games, clubName, stamp);
    // Returns before the file is opened, so an existing calendar at this path stays untouched. The
    // message distinguishes an empty list from games that all lack a date.
    if (cal.events == 0)
        return Status::failure(games.isEmpty()
                                   ? QStringLiteral("Keine Daten vorhanden !\n\nEs wurde keine Kalenderdatei "
                                                    "geschrieben.")
                                   : QStringLiteral("Keines der Spiele hat ein Datum.\n\nEs wurde keine "
                                                    "Kalenderdatei geschrieben."));
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed or
    // short write keeps the previous file.
    if (!file.open(QIODevice::WriteOnly) || file.write(cal.data) != cal.data.size() || !file.commit())
        return Status::failure(QStringLiteral("Die Kalenderdatei\n%1\nkann nicht geschrieben werden:\n%2")
                                   .arg(QDir::toNativeSeparators(path), file.errorString()));
    return cal;
}

QString IcsTexts::written(int events, int skipped, const QString &path) {
    QString text = (events == 1 ? QStringLiteral("1 Spiel wurde")
                                : QString::number(events) + QStringLiteral(" Spiele wurden")) +
                   QStringLiteral(" in die Kalenderdatei\n") + QDir::toNativeSeparators(path) +
                   QStringLiteral("\ngeschrieben.");
    // The second sentence appears only if games were skipped, with singular and plural chosen
    // separately from the first.
    if (skipped > 0)
        text += QStringLiteral("\n\n") +
                (skipped == 1 ? QStringLiteral("1 Spiel hat")
                              : QString::number(skipped) + QStringLiteral(" Spiele haben")) +
                QStringLiteral(" noch kein Datum und fehlt im Kalender.");
    return text;
}

} // namespace kb::league
