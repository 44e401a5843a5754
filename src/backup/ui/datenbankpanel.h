#pragma once
// Where the data live: the program folder's file or a PostgreSQL server, the server address stored
// for the folder, and moving the folder's data onto the server.
#include "core/result.h"

#include <QGroupBox>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kb {
struct Folders;
class Session;
namespace Datensicherung {
struct ServerCopy;
}
} // namespace kb

namespace kb::ui {

class DatenbankPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit DatenbankPanel(Session &session, QWidget *parent = nullptr);

    // Shows where the open connection's data are and what is stored for the folder.
    void refresh();

public Q_SLOTS:
    void btnServerSpeichernClick();
    void btnServerUebernehmenClick();

Q_SIGNALS:
    // The server's data were replaced: the windows show them anew.
    void dataReplaced();

private:
    // Copies the folder's file onto the server, with progress; the connection is closed after.
    Result<Datensicherung::ServerCopy> move(bool replace);

    Session &m_session;
    const Folders &m_folders;
    QLabel *m_where = nullptr;
    QLineEdit *m_address = nullptr;
    QPushButton *m_store = nullptr;
    QPushButton *m_move = nullptr;
};

} // namespace kb::ui
