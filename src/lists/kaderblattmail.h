#pragma once
// Sending a saved registration list: the recipients from the address book, the send condition and
// the link for the default mail program.
#include "core/result.h"

#include <QList>
#include <QString>
#include <QStringList>

class QUrl;

namespace kb {

struct MailEmpfaenger {
    QString mail; // trimmed; may be empty
    QString name; // surname, a blank and first name, trimmed
    bool operator==(const MailEmpfaenger &) const = default;
};

namespace KaderblattMail {

// Entries of the address book with a surname; an empty club or function means any. Ordered by
// surname and first name. Entries without an e-mail address are listed too.
Result<QList<MailEmpfaenger>> empfaenger(const QString &verein, const QString &funktion);

// Sending is allowed once the list is saved and sender name, sender address, recipient name and
// recipient address all hold text.
bool mailTest(bool gespeichert, const QStringList &felder);

// "Spielerkaderblatt " and the club name.
QString betreff(const QString &verein);

// A "mailto:" link to the recipient with subject and body, every part percent-encoded (RFC 6068):
// blanks, umlauts, "&", "?" and line breaks cannot change the link's meaning.
QUrl standardMailLink(const QString &empfaenger, const QString &betreff, const QString &text);

namespace ListMailTexts {
inline const QString titelVersenden = QStringLiteral("Mail versenden");
inline const QString keineAdressen =
    QStringLiteral("In den Adress-Stammdaten sind keine Daten vorhanden !\n\nName und Mail-Adresse des "
                   "Empfängers müssen manuell eingetragen werden !\n");
inline const QString titelStandard = QStringLiteral("Kaderblatt per Mail versenden");
// The reminder to attach the file by hand.
QString anlageHinzufuegen(const QString &datei);
// Shown on the mail page when the desktop has no mail program.
inline const QString keinMailprogramm = QStringLiteral("Es ist kein E-Mail-Programm eingerichtet.");
// A send without mail program: that first, then where the file to attach lies.
QString ohneMailprogramm(const QString &datei);
} // namespace ListMailTexts

} // namespace KaderblattMail
} // namespace kb
