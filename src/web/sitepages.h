#pragma once
// The files of the club's web site, made from the site's data: the HTML pages from the templates
// kept as resources of the program, the style sheet, the JSON data files and the calendar files.
#include "core/result.h"
#include "sitedata.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace kb::web {

struct SiteFile {
    QString name; // inside the site's folder
    QByteArray data;
    bool calendar = false; // an iCalendar file, whose stamp lines change with every export
};

// "Sa., 12.08.2017"; empty for no date.
QString siteDate(const QDate &date);

// The files in the order they are written: the style sheet, the plans' pages, data and calendar
// files, the club's games, the list of plans and the overview page. `stamp` is the calendars'
// moment of export.
Result<QList<SiteFile>> siteFiles(const Site &site, const QDateTime &stamp);

// Whether the bytes on disk say what `fresh` says: equal, or for a calendar equal but for the
// stamp lines (DTSTAMP, SEQUENCE), which tell only when the export ran.
bool sameContent(const QByteArray &onDisk, const QByteArray &fresh, bool calendar);

} // namespace kb::web
