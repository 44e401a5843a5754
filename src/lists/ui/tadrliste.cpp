/*
 * Builds a modal window that prints the addresses of a given list of players. The constructor lays
 * out the controls and has AdrSpielerDruck::aufbauen build the rows for the pass numbers, so the
 * rows stand before the first click. Each click on "drucken" then reads the check boxes and the
 * heading afresh and passes a preparing function to runReport. A failure while building is kept in
 * m_fehler and blocks every later print.
 */
#include "tadrliste.h"

#include "lists/kaderblattdruck.h"
#include "report/reportoutput.h"
#include "report/ui/reportpreview.h"
#include "session/session.h"
#include "widgets/dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kb::ui {
namespace {
const QString kTitel = QStringLiteral("Adressliste aus Spielerkaderblatt drucken");
}

TAdrListe::TAdrListe(QWidget *parent, Session &session, const QString &verein, const QString &titel,
                     const QStringList &passnummern)
    : QDialog(parent), m_session(session), m_verein(verein) {
    setObjectName(QStringLiteral("TAdrListe"));
    setWindowTitle(kTitel);

    auto *group = new QGroupBox(QStringLiteral("Druckausgabe mit"), this);
    auto *checks = new QVBoxLayout(group);
    // Creates one option, ticked at the start, and places it in the group. The group is its Qt
    // parent and deletes it.
    const auto check = [group, checks](const char *name, const QString &text) {
        auto *c = new QCheckBox(text, group);
        c->setObjectName(QLatin1String(name));
        c->setChecked(true);
        checks->addWidget(c);
        return c;
    };
    chkPassnr = check("chkPassnr", QStringLiteral("Passnummer"));
    chkGebDat = check("chkGebDat", QStringLiteral("Geburtsdatum"));
    chkAdresse = check("chkAdresse", QStringLiteral("Adresse"));
    chkTelMail = check("chkTelMail", QStringLiteral("Telefon, Mail-Adresse"));

    edTitel = new QLineEdit(titel, this);
    edTitel->setObjectName(QStringLiteral("edTitel"));
    edTitel->setMinimumWidth(360);
    auto *label = new QLabel(QStringLiteral("Überschrift"), this);
    label->setBuddy(edTitel);

    btnListeDrucken = new QPushButton(QStringLiteral("drucken"), this);
    btnListeDrucken->setObjectName(QStringLiteral("btnListeDrucken"));
    // As the default button it also answers Enter typed in the heading field.
    btnListeDrucken->setDefault(true);
    btnEnde = new QPushButton(QStringLiteral("beenden"), this);
    btnEnde->setObjectName(QStringLiteral("btnEnde"));
    markCloseButton(btnEnde);

    auto *layout = new QGridLayout(this);
    layout->addWidget(group, 0, 0, 1, 2);
    layout->addWidget(label, 1, 0);
    layout->addWidget(edTitel, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnListeDrucken);
    buttons->addWidget(btnEnde);
    layout->addLayout(buttons, 2, 0, 1, 2);

    connect(btnListeDrucken, &QPushButton::clicked, this, &TAdrListe::btnListeDruckenClick);
    connect(btnEnde, &QPushButton::clicked, this, &TAdrListe::btnEndeClick);

    // The rows are built once: printing again with other choices prints the same players.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The failure is only stored here, because the window is not on screen yet. Both outcomes
    // reach the line that restores the cursor.
    if (Status s = AdrSpielerDruck::aufbauen(passnummern); !s.ok())
        m_fehler = s.error();
    QApplication::restoreOverrideCursor();
}

void TAdrListe::btnListeDruckenClick() {
    // Without rows there is nothing to print, so the stored reason is shown on each click and no
    // report is started.
    if (!m_fehler.isEmpty())
        return error(this, kTitel, m_fehler);
    AdrSpielerDruck::Ausgabe a;
    a.passnummer = chkPassnr->isChecked();
    a.gebDat = chkGebDat->isChecked();
    a.adresse = chkAdresse->isChecked();
    a.telMail = chkTelMail->isChecked();
    const QString titel = edTitel->text();
    // The function borrows titel and a by reference, so it may only be called before this method
    // returns.
    runReport(this, kTitel,
              [&] { return AdrSpielerDruck::vorbereiten(m_session.reportContext(), m_verein, titel, a); });
}

void TAdrListe::btnEndeClick() {
    accept();
}

void showAdrListe(QWidget *parent, Session &session, const QString &verein, const QString &titel,
                  const QStringList &passnummern) {
    // The window lives on the stack and exec blocks until it is closed, so the borrowed session
    // outlasts it.
    TAdrListe dialog(parent, session, verein, titel, passnummern);
    dialog.exec();
}

} // namespace kb::ui
