/*
 * Applies the exclusive-or of the list files to data in memory or to whole files, and writes files
 * so that a target changes only at commit. Key text goes through keyBytes() first; the in-place
 * DateiCodieren() then runs over the bytes. The file version feeds it blocks and carries the key
 * position along, so the result equals one pass over the whole.
 */
#include "scrambler.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <cstring>
#include <numeric>
#include <vector>

namespace kb {

QString defaultListFileKey() {
    return QStringLiteral("Tulpen47");
}

QString listFileKey() {
    const QString set = qEnvironmentVariable("KADERBLATT_LISTENSCHLUESSEL");
    return set.isEmpty() ? defaultListFileKey() : set;
}

// Characters above U+00FF lose their high byte: the euro sign, U+20AC, becomes 0xAC, not the 0x80
// of Windows-1252. Another mapping would no longer read files written with such keys.
QByteArray keyBytes(const QString &key) {
    QByteArray k;
    k.reserve(key.size());
    for (QChar c : key)
        k.append(char(c.unicode() & 0xFF));
    return k;
}

void DateiCodieren(QByteArray &data, const QByteArray &key, qsizetype keyPos) {
    const qsizetype n = key.size();
    if (n == 0 || data.isEmpty())
        return;
    unsigned char *d = reinterpret_cast<unsigned char *>(data.data());
    const unsigned char *k = reinterpret_cast<const unsigned char *>(key.constData());
    const qsizetype size = data.size();
    // In C++ the remainder of a negative position is never positive, hence the correction: -3 with
    // a key of 8 becomes 5.
    qsizetype j = keyPos % n;
    if (j < 0)
        j += n;
    // The key repeated from the current position over a whole number of 64-bit words: after
    // `period` bytes the key position is where it started, so the same words serve every period.
    // Several periods to a block keep the inner loop long enough to run in vector registers.
    qsizetype period = std::lcm(n, qsizetype(sizeof(quint64)));
    if (period > 4096 || size < 2 * period) {
        for (qsizetype i = 0; i < size; ++i) {
            d[i] ^= k[j];
            if (++j == n)
                j = 0;
        }
        return;
    }
    // Doubling keeps the period a multiple of both the key length and 8: a key of 7 gives 56, then
    // 448. The data may now be shorter than one period; `whole` is then 0 and the last loop does
    // it all.
    while (period < 256)
        period *= 2;
    std::vector<quint64> words(size_t(period / sizeof(quint64)));
    auto *pattern = reinterpret_cast<unsigned char *>(words.data());
    for (qsizetype i = 0; i < period; ++i)
        pattern[i] = k[(j + i) % n];
    const size_t count = words.size();
    qsizetype i = 0;
    for (const qsizetype whole = size - size % period; i < whole; i += period) {
        for (size_t w = 0; w < count; ++w) {
            quint64 v;
            std::memcpy(&v, d + i + qsizetype(w * sizeof v), sizeof v);
            v ^= words[w];
            std::memcpy(d + i + qsizetype(w * sizeof v), &v, sizeof v);
        }
    }
    // `i` stands on a period boundary, so the rest starts at pattern[0]: of 1000 bytes with period
    // 448, these are the last 104.
    for (qsizetype r = 0; i < size; ++i, ++r)
        d[i] ^= pattern[r];
}

// Callers take an empty text for success, so a failure without a system text returns a fallback.
QString saveWhole(const QString &path, const QByteArray &bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // The buffer is flushed first: a commit does not notice a failed final flush, and would
    // put a short file in place of the target.
    if (file.write(bytes) != bytes.size() || !file.flush() || !file.commit())
        return file.errorString().isEmpty() ? QStringLiteral("Schreibfehler") : file.errorString();
    return QString();
}

Status DateiCodieren(const QString &key, const QString &source, const QString &target) {
    const QByteArray k = keyBytes(key);
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return Status::failure(QStringLiteral("Die Datei\n\n%1\n\nkann nicht gelesen werden.\n\n%2")
                                   .arg(QDir::toNativeSeparators(source), in.errorString()));
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return Status::failure(QStringLiteral("Die Datei\n\n%1\n\nkann nicht angelegt werden.\n\n%2")
                                   .arg(QDir::toNativeSeparators(target), out.errorString()));
    constexpr qint64 block = 1 << 16;
    qsizetype pos = 0;
    while (!in.atEnd()) {
        QByteArray chunk = in.read(block);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            break;
        DateiCodieren(chunk, k, pos);
        // A block need not end with the key: 65536 bytes with a key of 7 leave the next block at
        // key position 2.
        pos += chunk.size();
        if (out.write(chunk) != chunk.size())
            break;
    }
    // Checked before the commit, or a source read only in part would replace the target.
    if (in.error() != QFileDevice::NoError) {
        out.cancelWriting();
        return Status::failure(QStringLiteral("Die Datei\n\n%1\n\nkann nicht gelesen werden.\n\n%2")
                                   .arg(QDir::toNativeSeparators(source), in.errorString()));
    }
    // When source and target are one file, Windows would refuse to replace it while it is open
    // here.
    in.close();
    if (!out.flush() || !out.commit())
        return Status::failure(QStringLiteral("Die Datei\n\n%1\n\nkann nicht geschrieben werden.\n\n%2")
                                   .arg(QDir::toNativeSeparators(target), out.errorString()));
    return Status::success();
}

} // namespace kb
