/*
 * Reads squad list files and converts them to and from plain text with the key from listFileKey().
 * Reading and scrambling a list share one test, notAListText(), so text that "meldung-lesen" would
 * reject is not turned into a list file. Errors are put on one line of io.err with exit code 1.
 */
#include "commands.h"

#include "lists/meldung.h"
#include "lists/scrambler.h"

#include <QDir>
#include <QTextStream>

namespace kb::tool {
namespace {

// Serves both directions: "entschluesseln" calls it directly, "verschluesseln" through
// scrambleList(), each with the same key and call.
int scramble(const QStringList &args, Io &io) {
    if (const Status s = DateiCodieren(listFileKey(), args[0], args[1]); !s.ok()) {
        io.err << s.error().simplified() << '\n';
        return 1;
    }
    return 0;
}

// What meldung-lesen refuses besides a file it cannot read: a text that is no list.
QString notAListText(const MeldungTabelle &t, const QString &path) {
    // The first header line of a list must carry the label "Art". Text unscrambled with a wrong
    // key does not show it, hence the wording below. An empty return value means the text is a
    // list.
    if (t.cell(KopfZeile::Art, 0) == u"Art")
        return {};
    return QStringLiteral(
               "Die Datei %1 ist kein Kaderblatt (oder mit einem anderen Schlüssel verschlüsselt).")
        .arg(QDir::toNativeSeparators(path));
}

// Only what meldung-lesen reads back is scrambled into a list file.
int scrambleList(const QStringList &args, Io &io) {
    const Result<QByteArray> plain = readMeldungBytes(args[0]);
    if (!plain.ok()) {
        io.err << plain.error().simplified() << '\n';
        return 1;
    }
    if (const QString text = notAListText(parseMeldung(plain.value()), args[0]); !text.isEmpty()) {
        io.err << text << '\n';
        return 1;
    }
    // The checked bytes are not passed on; scramble() opens the source file again by its name.
    return scramble(args, io);
}

int readList(const QStringList &args, Io &io) {
    const Result<MeldungTabelle> t = MeldungLesen(args[0], listFileKey());
    if (!t.ok()) {
        io.err << t.error().simplified() << '\n';
        return 1;
    }
    if (const QString text = notAListText(t.value(), args[0]); !text.isEmpty()) {
        io.err << text << '\n';
        return 1;
    }
    // The age class is the last header line and is missing from some files; without it the loop
    // stops one line earlier.
    const int headerLines = t->hatAltersklasse() ? KopfZeile::Altersklasse + 1 : KopfZeile::Altersklasse;
    for (int r = 0; r < headerLines; ++r)
        io.out << t->cell(r, 0) << '\t' << t->kopf(r) << '\n';
    io.out << '\n';
    for (const QStringList &player : t->spielerZeilen()) {
        QStringList fields;
        // value() gives an empty string for a field the row lacks, so each player line has
        // Feld::Anzahl columns.
        for (int f = 0; f < Feld::Anzahl; ++f)
            fields << player.value(f);
        io.out << fields.join(u'\t') << '\n';
    }
    return 0;
}

} // namespace

// `writes` is false even where ZIEL is created, because the flag concerns the program folder.
QList<Command> listCommands() {
    return {
        {QStringLiteral("meldung-lesen"), QStringLiteral("DATEI"),
         QStringLiteral("Kaderblatt-Datei (.SKBc) lesen: Kopfzeilen Schlüssel<TAB>Wert, eine Leerzeile, "
                        "dann je Spieler die 24 Felder durch TAB getrennt"),
         false, 1, 1, readList},
        {QStringLiteral("entschluesseln"), QStringLiteral("DATEI ZIEL"),
         QStringLiteral("Kaderblatt-Datei in Klartext umwandeln (ZIEL wird angelegt oder ersetzt)"), false, 2,
         2, scramble},
        {QStringLiteral("verschluesseln"), QStringLiteral("DATEI ZIEL"),
         QStringLiteral("Klartext in eine Kaderblatt-Datei umwandeln (ZIEL wird angelegt oder ersetzt)"),
         false, 2, 2, scrambleList},
    };
}

} // namespace kb::tool
