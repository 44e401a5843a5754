#pragma once
// How the programs look on this computer: the chosen appearance style, the main window's size
// and place, the league plan last loaded and where the club's web pages go, kept per program folder in
// DataDir beside the database. The style is in the database too; this copy lets the updater, which never
// opens the database, take the same look.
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

    // The league plan and matchday the league window showed last; planId 0 when none.
    struct LeaguePlace {
        int planId = 0;
        QString spielzeit, kennung; // tell a later plan under a reused number apart
        int matchday = 0;
    };
    LeaguePlace lastLeaguePlace() const;
    void setLastLeaguePlace(const LeaguePlace &place);

    // The folder the league window publishes the club's web pages into; empty when none was chosen.
    QString homepageFolder() const;
    void setHomepageFolder(const QString &folder);
    // Whether every results save publishes the pages afterwards; off unless the user ticked it.
    bool homepageAfterSave() const;
    void setHomepageAfterSave(bool on);

private:
    QString m_file;
};

} // namespace kb
