// Typed dates come from users: the parser must reject anything malformed without crashing.
#include "core/calendar.h"

#include <QString>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QDate d = kb::parseGermanDate(text);
    if (d.isValid())
        (void)kb::formatGermanDate(d);
    return 0;
}
