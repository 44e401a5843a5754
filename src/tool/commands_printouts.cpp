/*
 * Produces printed reports as PDF files from the command line. The command "drucken" picks the
 * report by its first argument and passes the rest to spielerliste() or adressen(). Both run
 * parseOptions() with their own lists of permitted switches, turn the values into the selection
 * the report expects, and let the report module prepare it. writePdf() then finishes either
 * report. Nothing is written before the options are valid and the report is prepared.
 */
#include "commands.h"
#include "session/session.h"

#include "masterdata/adressdruck.h"
#include "masterdata/ageclasses.h"
#include "masterdata/spielerliste.h"
#include "report/reportdocument.h"
#include "report/reportoutput.h"

#include <QTextStream>

namespace kb::tool {
namespace {

// The target file has a field of its own because every report needs it. A repeated option keeps
// its last value; repeated flags are harmless, as they are only tested with contains().
struct Options {
    QString pdf;
    QMap<QString, QString> values; // --name VALUE
    QStringList flags;             // --name
};

// Options of "drucken": `withValue` names the options that take a value.
bool parseOptions(const QStringList &args, const QStringList &withValue, const QStringList &flags, Options &o,
                  Io &io) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        // The next argument is taken as the value whatever it looks like, so a description may
        // begin with "--". The bounds check has to come before the ++i below.
        if (a == u"--pdf" || withValue.contains(a)) {
            if (i + 1 >= args.size()) {
                io.err << QStringLiteral("Zur Angabe %1 fehlt der Wert.\n").arg(a);
                return false;
            }
            if (a == u"--pdf")
                o.pdf = args[++i];
            else
                o.values.insert(a, args[++i]);
        } else if (flags.contains(a)) {
            o.flags << a;
        } else {
            io.err << QStringLiteral("Unbekannte Angabe \"%1\". Übersicht: kbtool --help\n").arg(a);
            return false;
        }
    }
    // Can only be decided after the loop, since --pdf may stand at any position.
    if (o.pdf.isEmpty()) {
        io.err << QStringLiteral("Die Zieldatei fehlt: --pdf DATEI\n");
        return false;
    }
    return true;
}

// A choice by its German word; -1 when the word is none of them.
int choice(const QString &value, const QStringList &words) {
    // The position in `words` is the result, so the order of the list a caller passes carries the
    // meaning and must not be changed on its own.
    for (int i = 0; i < words.size(); ++i)
        if (value.compare(words[i], Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Takes the Result itself, so both reports can pass on what their preparation returned and have
// its failure reported here.
int writePdf(const Result<PreparedReport> &report, const QString &file, Io &io) {
    if (!report) {
        reportFailure(io, report);
        return 1;
    }
    ReportDocument doc(report.value());
    if (const Status s = doc.writePdf(file); !s.ok()) {
        reportFailure(io, s);
        return 1;
    }
    return 0;
}

int spielerliste(const QStringList &args, Io &io) {
    Options o;
    if (!parseOptions(args,
                      {QStringLiteral("--klasse"), QStringLiteral("--aktiv"), QStringLiteral("--geschlecht"),
                       QStringLiteral("--beschreibung")},
                      {QStringLiteral("--privat")}, o, io))
        return 1;
    QStringList klassen = ageClassSelectorNames();
    // Without --klasse the first entry of ageClassSelectorNames() applies.
    int klasse = 0;
    if (o.values.contains(QStringLiteral("--klasse"))) {
        const QString k = o.values.value(QStringLiteral("--klasse"));
        bool isNumber = false;
        klasse = k.toInt(&isNumber);
        // A number is used directly as the index; anything else is looked up as a name. Spaces are
        // removed on both sides and case is ignored, so "ab" finds an entry "A B".
        // replaceInStrings() changes `klassen` itself.
        if (!isNumber)
            klasse =
                choice(QString(k).remove(u' '), klassen.replaceInStrings(QStringLiteral(" "), QString()));
        // Catches the -1 of an unknown name as well as numbers outside the list. The names are
        // fetched afresh because `klassen` may have lost its spaces, and the message should show
        // them as they are.
        if (klasse < 0 || klasse >= ageClassSelectorNames().size()) {
            io.err << QStringLiteral("Unbekannte Altersklasse \"%1\". Erlaubt: %2 oder 0 bis 8.\n")
                          .arg(k, ageClassSelectorNames().join(QStringLiteral(", ")));
            return 1;
        }
    }
    // 2 is the position of "alle" in the word list below, so leaving the option out equals
    // choosing "alle": aktiv is 0, nicht-aktiv 1.
    int aktiv = 2;
    if (o.values.contains(QStringLiteral("--aktiv"))) {
        aktiv = choice(o.values.value(QStringLiteral("--aktiv")),
                       {QStringLiteral("aktiv"), QStringLiteral("nicht-aktiv"), QStringLiteral("alle")});
        if (aktiv < 0) {
            io.err << QStringLiteral("--aktiv erlaubt aktiv, nicht-aktiv oder alle.\n");
            return 1;
        }
    }
    // Same scheme: weiblich is 0, männlich 1, alle 2.
    int geschlecht = 2;
    if (o.values.contains(QStringLiteral("--geschlecht"))) {
        const QString g = o.values.value(QStringLiteral("--geschlecht"));
        geschlecht =
            choice(g, {QStringLiteral("weiblich"), QStringLiteral("männlich"), QStringLiteral("alle")});
        // Accepts the spelling without the umlaut, for consoles where it is hard to enter, and
        // gives it the index of "männlich".
        if (geschlecht < 0 && g.compare(u"maennlich", Qt::CaseInsensitive) == 0)
            geschlecht = 1;
        if (geschlecht < 0) {
            io.err << QStringLiteral("--geschlecht erlaubt weiblich, männlich oder alle.\n");
            return 1;
        }
    }
    SpielerDruckAuswahl auswahl =
        spielerDruckAuswahl(klasse, aktiv, geschlecht, o.flags.contains(QStringLiteral("--privat")));
    // Replaces the description that came with the selection, and only if the option was given; an
    // empty text given on purpose also replaces it.
    if (o.values.contains(QStringLiteral("--beschreibung")))
        auswahl.beschreibung = o.values.value(QStringLiteral("--beschreibung"));
    return writePdf(Spielerliste::vorbereiten(io.session.reportContext(), auswahl), o.pdf, io);
}

int adressen(const QStringList &args, Io &io) {
    Options o;
    if (!parseOptions(args, {QStringLiteral("--verein"), QStringLiteral("--funktion")},
                      {QStringLiteral("--ohne-verein"), QStringLiteral("--ohne-telefon"),
                       QStringLiteral("--ohne-bemerkung")},
                      o, io))
        return 1;
    // value() returns an empty string for an option that was not given, so liste() gets an empty
    // name where no filter is wanted.
    const Result<QList<AdressZeile>> rows = Adressendruck::liste(
        o.values.value(QStringLiteral("--verein")), o.values.value(QStringLiteral("--funktion")));
    if (!rows) {
        reportFailure(io, rows);
        return 1;
    }
    // No match is treated as an error, so no PDF without addresses is created.
    if (rows->isEmpty()) {
        io.err << Adressendruck::keineDaten << '\n';
        return 1;
    }
    // A copy, because `rows` is const. The command line has no way to pick single rows, so each
    // address found is marked for printing.
    QList<AdressZeile> marked = rows.value();
    for (AdressZeile &z : marked)
        z.markiert = true;
    Adressendruck::Ausgabe ausgabe;
    // The switches are negative, the fields positive: all three parts are printed unless their
    // --ohne switch is present.
    ausgabe.verein = !o.flags.contains(QStringLiteral("--ohne-verein"));
    ausgabe.telefon = !o.flags.contains(QStringLiteral("--ohne-telefon"));
    ausgabe.bemerkung = !o.flags.contains(QStringLiteral("--ohne-bemerkung"));
    return writePdf(Adressendruck::vorbereiten(io.session.reportContext(), marked, ausgabe), o.pdf, io);
}

} // namespace

// The minimum of 3 is the report name, --pdf and the file. The maximum of 12 fits "spielerliste":
// these 3, four options with a value (8) and --privat. A new option there has to raise it.
QList<Command> printoutCommands() {
    return {
        {QStringLiteral("drucken"), QStringLiteral("BERICHT --pdf DATEI [Angaben]"),
         QStringLiteral(
             "Ausdruck als PDF-Datei. BERICHT spielerliste: [--klasse \"D-Junioren\"|0..8] "
             "[--aktiv aktiv|nicht-aktiv|alle] [--geschlecht weiblich|männlich|alle] [--privat] "
             "[--beschreibung TEXT]; ohne --privat keine Anschriften, Telefonnummern, Mail-Adressen.\n"
             "      BERICHT adressen: alle Adressen, [--verein NAME] [--funktion NAME] [--ohne-verein] "
             "[--ohne-telefon] [--ohne-bemerkung]"),
         false, 3, 12,
         [](const QStringList &args, Io &io) {
             // The limit of at least 3 arguments makes args[0] valid. mid(1) drops the report
             // name, which parseOptions() would otherwise refuse as unknown.
             const QString bericht = args[0];
             if (bericht == u"spielerliste")
                 return spielerliste(args.mid(1), io);
             if (bericht == u"adressen")
                 return adressen(args.mid(1), io);
             io.err << QStringLiteral("Unbekannter Bericht \"%1\". Möglich: spielerliste, adressen.\n")
                           .arg(bericht);
             return 1;
         }},
    };
}

} // namespace kb::tool
