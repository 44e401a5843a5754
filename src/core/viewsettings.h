#pragma once
// How the programs look on this computer: the chosen appearance style and the main window's size
// and place, kept per program folder in DataDir beside the database. The style is in the database
// too; this copy lets the updater, which never opens the database, take the same look.
#include <QByteArray>
#include <QString>

namespace kb {

struct Folders;

class ViewSettings {
public:
    explicit ViewSettings(const Folders &folders);

    // -1 when none was stored.
    int style() const;
    void setStyle(int index);
    // QWidget::saveGeometry of the main window; empty when none was stored.
    QByteArray mainWindowGeometry() const;
    void setMainWindowGeometry(const QByteArray &geometry);

private:
    QString m_file;
};

} // namespace kb
