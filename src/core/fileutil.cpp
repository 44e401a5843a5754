/*
 * Small helpers for finding, replacing and removing files and for cleaning text read from them;
 * lookups match names without regard to letter case.
 */
#include "fileutil.h"

#include "log.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>

namespace kb {

QString resolveFile(const QString &dir, const QString &name) {
    const QString exact = dir + name;
    if (QFileInfo::exists(exact))
        return exact;
    // QDir matches names case-insensitively unless told otherwise, so this finds "KADERBLATT.MAD"
    // for "Kaderblatt.mad". The exact spelling was tried first and wins when both exist.
    const QStringList hits = QDir(dir).entryList({name}, QDir::Files | QDir::Hidden);
    return hits.isEmpty() ? exact : dir + hits.first();
}

QStringList filesMatching(const QString &dir, const QString &pattern) {
    QStringList paths;
    const QStringList names = QDir(dir).entryList({pattern}, QDir::Files | QDir::Hidden, QDir::Name);
    paths.reserve(names.size());
    for (const QString &n : names)
        paths << dir + n;
    return paths;
}

void removeQuietly(const QString &path) {
    QFile file(path);
    if (file.exists() && !file.remove())
        qCInfo(lcCore).noquote()
            << QStringLiteral("Übergangen: die Datei %1 bleibt liegen (%2)").arg(path, file.errorString());
}

// std::filesystem::rename replaces an existing target, whereas QFile::rename would refuse. The
// error_code overload reports failure by value instead of throwing.
bool renameOver(const QString &from, const QString &to) {
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(), ec);
    return !ec;
}

} // namespace kb

namespace kb {

QString withoutControlCharacters(QString text) {
    const auto isControl = [](QChar c) {
        return c.category() == QChar::Other_Control && c != u'\t' && c != u'\n' && c != u'\r';
    };
    // Most files hold none: the text is only copied when one is found.
    if (std::any_of(text.cbegin(), text.cend(), isControl))
        text.removeIf(isControl);
    return text;
}

} // namespace kb
