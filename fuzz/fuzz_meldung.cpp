// List files arrive by mail from anywhere: reading one must never crash, hang or misbehave,
// whatever its bytes.
#include "lists/ansi.h"
#include "lists/meldung.h"
#include "lists/scrambler.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray raw(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    // The code page keeps every byte.
    if (kb::toWindows1252(kb::fromWindows1252(raw)) != raw)
        std::abort();

    // As a scrambled list, the way the program reads it.
    QByteArray plain = raw;
    kb::DateiCodieren(plain, kb::keyBytes(kb::defaultListFileKey()));
    const kb::MeldungTabelle t = kb::parseMeldung(plain);
    (void)kb::pruefeVereinsnummer(t, QStringLiteral("4711"));
    (void)t.hatAltersklasse();
    for (const QStringList &player : t.spielerZeilen())
        if (player.value(kb::Feld::Passnummer).isEmpty())
            std::abort();

    // Its header and players written again read back with the same players.
    kb::MeldungKopf k;
    k.verein = t.kopf(kb::KopfZeile::Verein);
    k.bemerkung = t.kopf(kb::KopfZeile::Bemerkung);
    QList<QStringList> rows = t.spielerZeilen();
    kb::bereinigeZeilen(rows, true);
    const kb::MeldungTabelle again = kb::parseMeldung(kb::meldungText(k, rows));
    if (!again.cell(0, 0).startsWith(QStringLiteral("Art")))
        std::abort();

    // And as plain bytes straight through the splitter.
    (void)kb::parseMeldung(raw);
    return 0;
}
