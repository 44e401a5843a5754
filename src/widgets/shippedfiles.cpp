/*
 * Finds a file through the program's folders and passes it to the desktop by way of Dialogs, so
 * that a test double can answer instead; a help topic is just a numbered page opened the same way.
 */
#include "shippedfiles.h"

#include "core/folders.h"
#include "dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace kb::ui {

void openShippedFile(QWidget *parent, const Folders &folders, const QString &relativePath,
                     const QString &caption, const QString &what) {
    const QString path = shippedFile(folders, relativePath);
    const QString shown = QDir::toNativeSeparators(path);
    // Checked first, because the bool from openUrl could not tell a missing file from a missing
    // viewer.
    if (!QFileInfo::exists(path))
        return error(parent, caption, QStringLiteral("%1\n%2\nwurde nicht gefunden.").arg(what, shown));
    if (!Dialogs::instance().openUrl(QUrl::fromLocalFile(path)))
        error(parent, caption, QStringLiteral("%1\n%2\nkann nicht geöffnet werden.").arg(what, shown));
}

void openHelpTopic(QWidget *parent, const Folders &folders, int topic) {
    openShippedFile(parent, folders, QStringLiteral("Hilfe/%1.html").arg(topic), QStringLiteral("Hilfe"),
                    QStringLiteral("Die Hilfeseite"));
}

} // namespace kb::ui
