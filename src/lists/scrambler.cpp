#include "scrambler.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace kb {

QString defaultListFileKey() {
    return QStringLiteral("Tulpen47");
}

QString listFileKey() {
    const QString set = qEnvironmentVariable("KADERBLATT_LISTENSCHLUESSEL");
    return set.isEmpty() ? defaultListFileKey() : set;
}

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
    char *d = data.data();
    const char *k = key.constData();
    qsizetype j = keyPos % n;
    for (qsizetype i = 0, size = data.size(); i < size; ++i) {
        d[i] = char(d[i] ^ k[j]);
        if (++j == n)
            j = 0;
    }
}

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
        pos += chunk.size();
        if (out.write(chunk) != chunk.size())
            break;
    }
    if (in.error() != QFileDevice::NoError) {
        out.cancelWriting();
        return Status::failure(QStringLiteral("Die Datei\n\n%1\n\nkann nicht gelesen werden.\n\n%2")
                                   .arg(QDir::toNativeSeparators(source), in.errorString()));
    }
    in.close();
    if (!out.flush() || !out.commit())
        return Status::failure(QStringLiteral("Die Datei\n\n%1\n\nkann nicht geschrieben werden.\n\n%2")
                                   .arg(QDir::toNativeSeparators(target), out.errorString()));
    return Status::success();
}

} // namespace kb
