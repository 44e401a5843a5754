#include "datenbankpanel.h"

#include "core/database.h"
#include "core/folders.h"
#include "core/serveraddress.h"
#include "widgets/dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kb::ui {
namespace {

const QString kTitle = QStringLiteral("Datenbank");

} // namespace

DatenbankPanel::DatenbankPanel(const Folders &folders, QWidget *parent)
    : QGroupBox(kTitle, parent), m_folders(folders) {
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
    if (Database::onServer() && !uri.isEmpty()) {
        const Result<ServerAddress> address = parseServerUri(uri);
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
    m_move->setEnabled(Database::onServer() && QFileInfo::exists(m_folders.mainDatabase()));
}

void DatenbankPanel::btnServerSpeichernClick() {
    const QString uri = m_address->text().trimmed();
    if (uri == storedServerUri(m_folders))
        return;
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
    if (!serverUriFromEnvironment().isEmpty())
        text += QStringLiteral("\n\nSolange die Umgebungsvariable %1 gesetzt ist, gilt aber deren Adresse.")
                    .arg(QLatin1String(serverUriVariable));
    information(this, kTitle, text);
    refresh();
}

void DatenbankPanel::btnServerUebernehmenClick() {}

} // namespace kb::ui
