// Times the printouts a club official opens every week, on registers of 100, 300 and 600 entries:
// the player list without and with private data, and the address list. Each render to PDF is split
// into filling the template (scratch table included), reading and laying out the pages with rows kept
// together, and painting the pages into the PDF.
// The cost per row (between the smallest and the largest register) is set against its floor
// measured in the same run: the same rows painted straight onto PDF pages with QPainter.
// Usage: bench_printouts [repeats] [counts...]   e.g. bench_printouts 3 100 300 600
// With KB_BENCH_PDF_DIR set, the PDFs are kept there ("<printout>-<count>.pdf") for a look.
#include "core/database.h"
#include "core/folders.h"
#include "masterdata/adressdruck.h"
#include "masterdata/spielerliste.h"
#include "report/reportdocument.h"
#include "report/reportoutput.h"
#include "session/session.h"

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <functional>

namespace {

const QStringList kSurnames = {"Müller",  "Schmidt",    "Schneider", "Fischer",  "Weber",    "Meyer",
                               "Wagner",  "Becker",     "Schulz",    "Hoffmann", "Schäfer",  "Koch",
                               "Bauer",   "Richter",    "Klein",     "Wolf",     "Schröder", "Neumann",
                               "Schwarz", "Zimmermann", "Özdemir"};
const QStringList kFirstNames = {"Jonas", "Leon",  "Finn", "Lukas", "Anna",
                                 "Lea",   "Marie", "Emma", "Paul",  "Ben"};
const QStringList kStreets = {"Hauptstraße", "Lindenweg", "Am Sportplatz", "Gartenstraße", "Kirchgasse"};

// The list must not be empty, as there would be no index to draw.
QString pick(QRandomGenerator &random, const QStringList &from) {
    return from[random.bounded(from.size())];
}

// Players and address book entries with the contact data a club keeps: some have two phone numbers,
// a mobile number, an e-mail address or a remark, so rows differ in height as in real registers.
bool fillRegister(int count) {
    // The fixed seed gives the same entries on every call. Each entry draws the same kinds of
    // numbers in the same order whatever count is, so a register of 300 begins with the very
    // entries of the register of 100. The cost per row in main relies on this: the larger register
    // differs by its additional rows alone.
    QRandomGenerator random(4711);
    return kb::Database::transaction([&] {
               // Both tables are emptied first, since main calls this once for each count on the
               // same database and the register must hold exactly `count` entries.
               for (const char *table : {"Spieler", "Adressen"})
                   if (kb::Status s =
                           kb::Database::exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
                       !s.ok())
                       return s;
               // Both statements are prepared once and get new values for each entry. The values
               // are bound by position, so the order of the addBindValue calls has to follow the
               // column lists. Status is fixed in the SQL text, which leaves 15 values for the 16
               // columns of Spieler.
               QSqlQuery q(kb::Database::connection());
               q.prepare(QStringLiteral(
                   "INSERT INTO Spieler (Passnummer, Name, Vorname, GebDat, SpielBerPflicht, Aktiv, "
                   "Geschlecht, Status, Strasse, PLZ, Ort, Telefon1, Telefon2, TelMobil, EMail, Bemerkung) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, 'Amateur', ?, ?, ?, ?, ?, ?, ?, ?)"));
               QSqlQuery a(kb::Database::connection());
               a.prepare(QStringLiteral(
                   "INSERT INTO Adressen (AdrVerein, AdrFunktion, AdrAnrede, AdrName, AdrVorname, "
                   "AdrStrasse, AdrPLZ, AdrOrt, AdrTelPriv, AdrTelGesch, AdrTelMobil, AdrEMail, AdrBemerk) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
               for (int i = 0; i < count; ++i) {
                   // The number behind the surname repeats after 97 entries: entry 100 gets a 3.
                   // Together with the drawn surname this spreads the names without making them
                   // unique.
                   const QString name = pick(random, kSurnames) + QString::number(i % 97);
                   const QString first = pick(random, kFirstNames);
                   const QString street = pick(random, kStreets) + u' ' + QString::number(1 + i % 60);
                   const QString plz = QString::number(70173 + i % 40);
                   const QString phone = QStringLiteral("0711 %1").arg(100000 + i);
                   // About one entry in three has a second number. The others get a null string,
                   // which leaves the field empty.
                   const QString second =
                       random.bounded(3) == 0 ? QStringLiteral("0711 %1").arg(200000 + i) : QString();
                   const QString mobile =
                       random.bounded(2) ? QStringLiteral("0170 %1").arg(300000 + i) : QString();
                   const QString mail = random.bounded(2)
                                            ? QStringLiteral("%1.%2@example.org").arg(first, name).toLower()
                                            : QString();
                   const QString remark =
                       random.bounded(4) == 0 ? QStringLiteral("Trikot %1").arg(i % 30) : QString();
                   // Padded to six digits, so entry 42 becomes P000042. The number comes from i
                   // and is therefore unique within a register.
                   q.addBindValue(QStringLiteral("P%1").arg(i, 6, 10, QLatin1Char('0')));
                   q.addBindValue(name);
                   q.addBindValue(first);
                   // Birthdays start at 1 January 1960 and spread over 20,000 days, which reaches
                   // into 2014, so children and adults both occur. Dates are stored as ISO text.
                   q.addBindValue(QDate(1960, 1, 1).addDays(random.bounded(20000)).toString(Qt::ISODate));
                   q.addBindValue(QDate(2010, 1, 1).addDays(random.bounded(2000)).toString(Qt::ISODate));
                   // 0 comes up once in four draws, so about three quarters of the players are
                   // active.
                   q.addBindValue(random.bounded(4) ? 1 : 0);
                   q.addBindValue(random.bounded(2));
                   for (const QString &v :
                        {street, plz, QStringLiteral("Stuttgart"), phone, second, mobile, mail, remark})
                       q.addBindValue(v);
                   if (!q.exec())
                       return kb::Status::failure(QStringLiteral("Spieler: ") + q.lastError().text());
                   // The address entry takes the name and contact data of the player just stored,
                   // so both printouts work with rows of similar length.
                   for (const QString &v : {QStringLiteral("TSV Nord"), QStringLiteral("Trainer"),
                                            QStringLiteral("Herr"), name, first, street, plz,
                                            QStringLiteral("Stuttgart"), phone, second, mobile, mail, remark})
                       a.addBindValue(v);
                   if (!a.exec())
                       return kb::Status::failure(QStringLiteral("Adressen: ") + a.lastError().text());
               }
               return kb::Status::success();
           })
        .ok();
}

// Milliseconds for each phase of one render. Everything starts at zero, so a render that stops
// early returns zeros for the phases it did not reach.
struct Phases {
    double fill = 0, layout = 0, paint = 0;
    int pages = 0;
    double total() const { return fill + layout + paint; }
};

double msSince(const QElapsedTimer &t) {
    return t.nsecsElapsed() / 1e6;
}

// One render: filling the template (scratch table included), reading and laying out the pages
// (the report document's constructor), painting the pages into the PDF.
Phases render(const std::function<kb::Result<kb::PreparedReport>()> &prepare, const QString &pdf) {
    Phases ph;
    QElapsedTimer t;
    t.start();
    const kb::Result<kb::PreparedReport> report = prepare();
    ph.fill = msSince(t);
    // Without a report there is nothing to lay out. The error goes to stderr, which keeps the
    // table on stdout intact, and the result has no pages.
    if (!report) {
        QTextStream(stderr) << report.error() << '\n';
        return ph;
    }
    t.restart();
    kb::ReportDocument doc(report.value());
    // The page count is asked for before the clock is read, so any work it takes belongs to the
    // layout and not to the painting.
    ph.pages = doc.pageCount();
    ph.layout = msSince(t);
    t.restart();
    if (const kb::Status s = doc.writePdf(pdf); !s.ok())
        QTextStream(stderr) << s.error() << '\n';
    ph.paint = msSince(t);
    // Written after the last reading of the clock, so keeping the files does not lengthen the
    // painting phase.
    if (!qEnvironmentVariableIsEmpty("KB_BENCH_PDF_DIR")) // the filled template beside the PDF
        (void)doc.writeHtml(QString(pdf).replace(QStringLiteral(".pdf"), QStringLiteral(".html")));
    return ph;
}

// The floor: every field of every row painted as text in its column onto PDF pages, a new page
// when one is full. No layout beyond a fixed row height.
double paintRows(const kb::ReportDataset &ds, bool landscape) {
    QElapsedTimer t;
    t.start();
    // The PDF goes into memory, so the floor contains no disk access.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(300);
    writer.setPageLayout(kb::ReportDocument::pageLayoutFor(landscape));
    QPainter p(&writer);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(8);
    p.setFont(font);
    // The metrics are taken for the writer, not for the screen, so the height comes in the units
    // of the 300 dpi page in which y is counted.
    const double rowHeight = QFontMetricsF(font, &writer).height() * 1.3;
    const double pageHeight = writer.height();
    // The max keeps a dataset without columns from dividing by zero.
    const double columnWidth = writer.width() / std::max<qsizetype>(1, ds.columns.size());
    // drawText takes y as the baseline of the text. Starting one row down, here and after each new
    // page, keeps the first row from being cut off at the upper edge.
    double y = rowHeight;
    for (int r = 0; r < ds.rows.size(); ++r) {
        if (y + rowHeight > pageHeight) {
            writer.newPage();
            y = rowHeight;
        }
        for (int c = 0; c < ds.columns.size(); ++c)
            p.drawText(QPointF(c * columnWidth, y), ds.text(r, c));
        p.drawLine(QPointF(0, y + rowHeight * 0.3), QPointF(writer.width(), y + rowHeight * 0.3));
        y += rowHeight;
    }
    // Ending the painter completes the PDF, so it has to come before the clock is read.
    p.end();
    return msSince(t);
}

} // namespace

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments().mid(1);
    // At least one run, because the medians below read the middle element. Text that is not a
    // number gives 0 and so also ends up as 1.
    const int repeats = args.isEmpty() ? 3 : std::max(1, args[0].toInt());
    QList<int> counts;
    for (const QString &a : args.mid(1))
        counts << a.toInt();
    if (counts.isEmpty())
        counts = {100, 300, 600};

    QTemporaryDir dir;
    const kb::Folders folders = kb::Folders::under(dir.path());
    kb::Session session(folders);
    if (const kb::Status s = kb::openProgramFolder(session).status(); !s.ok()) {
        out << "Programmordner konnte nicht angelegt werden: " << s.error() << '\n';
        return 1;
    }
    // The program folder is new, so the templates are copied into it before the first report is
    // prepared. The file name is appended to reportDir directly, so that path has to end in a
    // separator. The templates come from a directory fixed when the program is built.
    QDir().mkpath(folders.reportDir);
    const QDir templates(QStringLiteral(KB_TEMPLATE_DIR));
    for (const QString &name : templates.entryList({QStringLiteral("*.fr3")}, QDir::Files))
        QFile::copy(templates.filePath(name), folders.reportDir + name);

    // Returns a function that prepares the player list anew on each call, so filling is part of
    // every timed run. `privat` is captured by value because the parameter is gone by the time of
    // the call; the session is captured by reference and outlives all calls.
    const auto players = [&session](bool privat) {
        return [privat, &session] {
            return kb::Spielerliste::vorbereiten(session.reportContext(),
                                                 kb::spielerDruckAuswahl(0, 2, 2, privat));
        };
    };
    // The addresses are read from the database again on each call, so that counts as filling too.
    // An error in reading is passed on as the status of the report, and render handles it like a
    // failed preparation.
    const auto addresses = [&session] {
        kb::Result<QList<kb::AdressZeile>> rows = kb::Adressendruck::liste(QString(), QString());
        if (!rows)
            return kb::Result<kb::PreparedReport>(rows.status());
        // A copy, because each row has to be marked for printing before the list is handed on.
        QList<kb::AdressZeile> marked = rows.value();
        for (kb::AdressZeile &z : marked)
            z.markiert = true;
        return kb::Adressendruck::vorbereiten(session.reportContext(), marked, kb::Adressendruck::Ausgabe());
    };
    // The names are used three times: as the first column of the table, as keys of the totals and
    // floors, and in the names of kept PDFs.
    const QList<std::pair<QString, std::function<kb::Result<kb::PreparedReport>()>>> printouts = {
        {QStringLiteral("Spielerliste"), players(false)},
        {QStringLiteral("Spielerliste privat"), players(true)},
        {QStringLiteral("Adressen"), addresses}};

    out << "Zeiten in ms, Median aus " << repeats << " Läufen\n";
    out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7\n")
               .arg(QStringLiteral("Ausdruck"), -20)
               .arg(QStringLiteral("Zeilen"), 6)
               .arg(QStringLiteral("Seiten"), 6)
               .arg(QStringLiteral("Füllen"), 8)
               .arg(QStringLiteral("Layout"), 8)
               .arg(QStringLiteral("PDF"), 8)
               .arg(QStringLiteral("gesamt"), 8);
    QHash<QString, QList<double>> totalsByPrintout, floorsByPrintout; // by count, in order
    for (const int count : counts) {
        // The register is filled once for each count and shared by all three printouts, which do
        // not see a change between their runs.
        if (!fillRegister(count)) {
            out << "Bestand konnte nicht angelegt werden\n";
            return 1;
        }
        for (const auto &[name, prepare] : printouts) {
            const QString keep = qEnvironmentVariable("KB_BENCH_PDF_DIR");
            // Without the variable every run overwrites the same file in the temporary folder.
            // With it the name carries printout and count, for example
            // "Spielerliste-privat-300.pdf", and the last run remains.
            const QString pdf =
                keep.isEmpty()
                    ? dir.filePath(QStringLiteral("out.pdf"))
                    : QStringLiteral("%1/%2-%3.pdf").arg(keep, QString(name).replace(u' ', u'-')).arg(count);
            QList<Phases> runs;
            for (int i = 0; i < repeats; ++i)
                runs << render(prepare, pdf);
            // Takes a pointer to the field, so each phase gets its own median. The three need not
            // add up to the median total: with fill and layout of 1/5, 2/1 and 3/3 the medians are
            // 2 and 3, but the median of the totals 6, 3 and 6 is 6. That is why the totals are
            // sorted separately.
            const auto median = [&](double Phases::*field) {
                QList<double> v;
                for (const Phases &p : runs)
                    v << p.*field;
                std::sort(v.begin(), v.end());
                return v[v.size() / 2];
            };
            QList<double> totals;
            for (const Phases &p : runs)
                totals << p.total();
            std::sort(totals.begin(), totals.end());
            totalsByPrintout[name] << totals[totals.size() / 2];
            // Prepared once more outside any clock, to get at the rows for the floor. The floor
            // paints the first dataset alone, in the orientation of the report. If the preparation
            // fails or gives no dataset, no floor is added, and the list of floors is then shorter
            // than that of the totals.
            if (const kb::Result<kb::PreparedReport> report = prepare();
                report && !report->datasets.isEmpty()) {
                QList<double> floors;
                for (int i = 0; i < repeats; ++i)
                    floors << paintRows(report->datasets.first(), report->landscape);
                std::sort(floors.begin(), floors.end());
                floorsByPrintout[name] << floors[floors.size() / 2];
            }
            out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7\n")
                       .arg(name, -20)
                       .arg(count, 6)
                       .arg(runs.first().pages, 6)
                       .arg(median(&Phases::fill), 8, 'f', 1)
                       .arg(median(&Phases::layout), 8, 'f', 1)
                       .arg(median(&Phases::paint), 8, 'f', 1)
                       .arg(totals[totals.size() / 2], 8, 'f', 1);
            // A large register takes a while; flushing shows each line as soon as it is measured.
            out.flush();
        }
    }
    // The cost per row comes from the difference of two registers, so one count alone gives none.
    if (counts.size() >= 2) {
        // First and last are taken in the order given on the command line, so the counts belong in
        // ascending order; 100 300 600 gives 500 rows.
        const int rows = counts.last() - counts.first();
        out << "\nKosten je Zeile (" << counts.last() << " minus " << counts.first()
            << " Zeilen), Boden: dieselben Zeilen direkt mit QPainter auf PDF-Seiten\n";
        for (const auto &entry : printouts) {
            const QString &name = entry.first;
            const QList<double> &t = totalsByPrintout[name];
            const QList<double> &f = floorsByPrintout[name];
            // A printout without two floors, for instance because its preparation failed, is left
            // out instead of being compared with nothing.
            if (t.size() < 2 || f.size() < 2)
                continue;
            // The subtraction removes what does not depend on the number of rows, such as reading
            // the template. If 100 rows take 900 ms and 600 rows 2400 ms, the cost is 1500 / 500 =
            // 3 ms per row. The floor is treated the same way, which takes out the setup of its
            // writer.
            const double perRow = (t.last() - t.first()) / rows;
            const double floorPerRow = (f.last() - f.first()) / rows;
            out << QStringLiteral("%1 %2 ms/Zeile, Boden %3 ms/Zeile, Verhältnis %4x\n")
                       .arg(name, -20)
                       .arg(perRow, 0, 'f', 3)
                       .arg(floorPerRow, 0, 'f', 3)
                       .arg(perRow / floorPerRow, 0, 'f', 1);
        }
    }
    // Closed while the session and the temporary folder still exist; both go at the end of main.
    kb::Database::close();
    return 0;
}
