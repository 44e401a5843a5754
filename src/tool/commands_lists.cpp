#include "commands.h"

#include "lists/meldung.h"
#include "lists/scrambler.h"

#include <QDir>
#include <QTextStream>

namespace kb::tool {
namespace {

int scramble(const QStringList &args, Io &io) {
    if (const Status s = DateiCodieren(listFileKey(), args[0], args[1]); !s.ok()) {
        io.err << s.error().simplified() << '\n';
        return 1;
    }
    return 0;
}

int readList(const QStringList &args, Io &io) {
    const Result<MeldungTabelle> t = MeldungLesen(args[0], listFileKey());
    if (!t.ok()) {
        io.err << t.error().simplified() << '\n';
        return 1;
    }
    if (t->cell(KopfZeile::Art, 0) != u"Art") {
        io.err << QStringLiteral(
                      "Die Datei %1 ist kein Kaderblatt (oder mit einem anderen Schlüssel verschlüsselt).\n")
                      .arg(QDir::toNativeSeparators(args[0]));
        return 1;
    }
    const int headerLines = t->hatAltersklasse() ? KopfZeile::Altersklasse + 1 : KopfZeile::Altersklasse;
    for (int r = 0; r < headerLines; ++r)
        io.out << t->cell(r, 0) << '\t' << t->kopf(r) << '\n';
    io.out << '\n';
    for (const QStringList &player : t->spielerZeilen()) {
        QStringList fields;
        for (int f = 0; f < Feld::Anzahl; ++f)
            fields << player.value(f);
        io.out << fields.join(u'\t') << '\n';
    }
    return 0;
}

} // namespace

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
         false, 2, 2, scramble},
    };
}

} // namespace kb::tool
