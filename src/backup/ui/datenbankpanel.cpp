/*
 * Shows whether the open connection works on the folder's file or on a server, stores a server
 * address for the folder and copies the file's data onto the server. A stored address takes effect
 * at the next program start, so the place shown and the address in the edit field can differ until
 * then. Copying goes through move(), which leaves the connection closed; btnServerUebernehmenClick
 * opens it again before it asks or reports anything. After a successful copy dataReplaced tells
 * the other windows to read their data anew.
 */
#include "datenbankpanel.h"

#include "backup/datensicherung.h"
#include "core/database.h"
#include "core/folders.h"
#include "core/serveraddress.h"
#include "session/session.h"
#include "widgets/dialogs.h"
#include "widgets/waitcursor.h"

#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>

namespace kb::ui {
namespace {

const QString kTitle = QStringLiteral("Datenbank");

} // namespace

DatenbankPanel::DatenbankPanel(Session &session, QWidget *parent)
    : QGroupBox(kTitle, parent), m_session(session), m_folders(session.folders()) {
    setObjectName(QStringLiteral("pnlDatenbank"));
    auto *form = new QFormLayout(this);
    m_where = new QLabel(this);
    m_where->setObjectName(QStringLiteral("lblDatenbankOrt"));
    m_where->setWordWrap(true);
    m_where->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(m_where);

    m_address = new QLineEdit(this);
    m_address->setObjectName(QStringLiteral("edtServerAdresse"));
    m_address->setPlaceholderText(QStringLiteral("postgresql://benutzer@server:5432/datenbank"));
    m_address->setToolTip(QStringLiteral(
        "Adresse einer PostgreSQL-Datenbank für alle Programme dieses Ordners; leer: die Datei im "
        "Programmordner. Ein Passwort gehört nicht hierher, sondern in die Passwortdatei (~/.pgpass)."));
    auto *label = new QLabel(QStringLiteral("Server-A&dresse"), this);
    label->setBuddy(m_address);
    form->addRow(label, m_address);

    m_store = new QPushButton(QStringLiteral("Adresse spe&ichern"), this);
    m_store->setObjectName(QStringLiteral("btnServerSpeichern"));
    connect(m_store, &QPushButton::clicked, this, &DatenbankPanel::btnServerSpeichernClick);
    m_move = new QPushButton(QStringLiteral("Daten auf den Server ü&bernehmen …"), this);
    m_move->setObjectName(QStringLiteral("btnServerUebernehmen"));
    m_move->setToolTip(QStringLiteral("Kopiert die Daten der Datei im Programmordner in die Datenbank "
                                      "des Servers, mit dem KADERBLATT gerade arbeitet."));
    connect(m_move, &QPushButton::clicked, this, &DatenbankPanel::btnServerUebernehmenClick);
    form->addRow(QString(), m_store);
    form->addRow(QString(), m_move);
    refresh();
}

void DatenbankPanel::refresh() {
    const QString uri = serverUri(m_folders);
    QString text;
    // The open connection decides, not the stored address: after an address is saved in a session
    // that works on the file, onServer() is still false and the text goes on naming the file.
    if (Database::onServer() && !uri.isEmpty()) {
        const Result<ServerAddress> address = parseServerUri(uri);
        // An address that cannot be parsed is still shown, but through withoutPassword instead of
        // as it stands.
        text = QStringLiteral("Die Daten liegen auf dem Server: Datenbank %1.")
                   .arg(address.ok() ? address.value().describe() : withoutPassword(uri));
        if (!serverUriFromEnvironment().isEmpty())
            text += QStringLiteral(" Die Adresse kommt aus der Umgebungsvariablen %1 und gilt vor der "
                                   "hier gespeicherten.")
                        .arg(QLatin1String(serverUriVariable));
    } else {
        text = QStringLiteral("Die Daten liegen in der Datei %1.")
                   .arg(QDir::toNativeSeparators(m_folders.mainDatabase()));
    }
    m_where->setText(text);
    m_address->setText(storedServerUri(m_folders));
    // Copying needs both ends: a connection that already works on the server and a file in the
    // program folder to read from.
    m_move->setEnabled(Database::onServer() && QFileInfo::exists(m_folders.mainDatabase()));
}

void DatenbankPanel::btnServerSpeichernClick() {
    const QString uri = m_address->text().trimmed();
    // Unchanged text ends here, without probing the server or showing a message.
    if (uri == storedServerUri(m_folders))
        return;
    // An empty address is valid and means going back to the file, so there is nothing to parse or
    // probe.
    if (!uri.isEmpty()) {
        const Result<ServerAddress> address = parseServerUri(uri);
        if (!address.ok())
            return error(this, kTitle, address);
        // An address that does not answer now may still be right (the server is down, the
        // password file comes later): the user decides.
        if (const Status probe = Database::probeServer(uri); !probe.ok())
            if (!question(this, kTitle, probe.error() + QStringLiteral("\n\nDie Adresse trotzdem speichern?"),
                          false))
                return;
    }
    if (Status s = storeServerUri(m_folders, uri); !s.ok())
        return error(this, kTitle, s);
    QString text = uri.isEmpty() ? QStringLiteral("Beim nächsten Start arbeitet KADERBLATT wieder mit der "
                                                  "Datei im Programmordner.")
                                 : QStringLiteral("Die Adresse ist gespeichert. Beim nächsten Start arbeitet "
                                                  "KADERBLATT mit dieser Datenbank.");
    // The address from the environment goes before the stored one, so without this addition the
    // message above would promise a change that the next start does not bring.
    if (!serverUriFromEnvironment().isEmpty())
        text += QStringLiteral("\n\nSolange die Umgebungsvariable %1 gesetzt ist, gilt aber deren Adresse.")
                    .arg(QLatin1String(serverUriVariable));
    information(this, kTitle, text);
    refresh();
}

namespace {

// One line per table that has rows; counts of 3 for a table A and 0 for a table B give just "A:
// 3".
QString rowsText(const Datensicherung::TableCounts &counts) {
    QStringList lines;
    for (const Datensicherung::TableRows &t : counts)
        if (t.rows > 0)
            lines << QStringLiteral("%1: %2").arg(t.table, QString::number(t.rows));
    return lines.join(u'\n');
}

} // namespace

Result<Datensicherung::ServerCopy> DatenbankPanel::move(bool replace) {
    // The null button text leaves out the cancel button, so the user cannot break off the copy
    // from this dialog.
    QProgressDialog progress(QStringLiteral("Die Daten werden auf den Server übernommen …"), QString(), 0,
                             100, this);
    progress.setWindowTitle(kTitle);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    WaitCursor wait;
    return Datensicherung::moveLocalDataToServer(m_session.folders(), replace,
                                                 [&](qint64 done, qint64 total) {
                                                     // A total of 0 would divide by zero, so such a
                                                     // report leaves the bar where it is. The percentage
                                                     // is worked out in 64 bits before the cast: 250 of
                                                     // 1000 gives 25. As the dialog is modal, setValue
                                                     // also lets Qt process events, which keeps it
                                                     // painted during the copy.
                                                     if (total > 0)
                                                         progress.setValue(int(done * 100 / total));
                                                 });
}

// Works in up to two passes: the first never replaces data, and only if it was refused and the
// user agrees does the second one replace them.
void DatenbankPanel::btnServerUebernehmenClick() {
    const Folders &f = m_session.folders();
    const QString server = Datensicherung::dataLocation(f);
    if (!question(this, kTitle,
                  QStringLiteral("Die Daten der Datei\n%1\nin die Serverdatenbank %2 übernehmen?")
                      .arg(QDir::toNativeSeparators(f.mainDatabase()), server)))
        return;
    // The first pass leaves it to the copy routine to find out whether the server holds data; its
    // answer also brings the row counts for the question below.
    Result<Datensicherung::ServerCopy> r = move(false);
    if (r.ok() && r->refused) {
        // The routine left the connection closed; the question is asked with it open again.
        if (Status s = openDataModule(m_session); !s.ok())
            return error(this, kTitle, s);
        if (!question(
                this, kTitle,
                QStringLiteral("Die Serverdatenbank %1 enthält schon Daten:\n%2\n\nSollen sie durch die "
                               "Daten der Datei ersetzt werden? Was auf dem Server steht, geht dabei "
                               "verloren.")
                    .arg(server, rowsText(r->present)),
                false))
            return;
        r = move(true);
    }
    // The connection is opened again whether or not the copy succeeded, because the program goes
    // on working in both cases. A failed copy is reported ahead of a failed reopening.
    const Status reopened = openDataModule(m_session);
    if (!r.ok())
        return error(this, kTitle, r);
    if (!reopened.ok())
        return error(this, kTitle, reopened);
    information(this, kTitle,
                QStringLiteral("Die Daten sind auf dem Server (%1 Zeilen):\n%2")
                    .arg(QString::number(Datensicherung::totalRows(r->copied)), rowsText(r->copied)));
    refresh();
    // Sent last, when the connection is open again, so that the receivers can read the new data at
    // once.
    Q_EMIT dataReplaced();
}

} // namespace kb::ui
