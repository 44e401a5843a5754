/*
 * Supplies the parts for mailing the squad list: the recipients of a club and function, the check
 * before sending, the subject, and a mailto link for the user's mail program. Such a link has no
 * standard way to carry an attachment, so the texts at the end ask the user to add the file by
 * hand.
 */
#include "kaderblattmail.h"

#include "masterdata/adressdruck.h"

#include <QDir>
#include <QUrl>

namespace kb::KaderblattMail {

Result<QList<MailEmpfaenger>> empfaenger(const QString &verein, const QString &funktion) {
    const Result<QList<AdressZeile>> rows = Adressendruck::liste(verein, funktion);
    if (!rows)
        return rows.status();
    QList<MailEmpfaenger> list;
    // The outer trim removes the joining blank when surname or first name is missing. Rows without
    // an e-mail address are kept, with an empty address.
    for (const AdressZeile &z : rows.value())
        list << MailEmpfaenger{z.email.trimmed(), QString(z.name + u' ' + z.vorname).trimmed()};
    return list;
}

// A field of blanks counts as filled, and with no fields at all the result is just `gespeichert`.
bool mailTest(bool gespeichert, const QStringList &felder) {
    for (const QString &f : felder)
        if (f.isEmpty())
            return false;
    return gespeichert;
}

QString betreff(const QString &verein) {
    return QStringLiteral("Spielerkaderblatt ") + verein;
}

QUrl standardMailLink(const QString &empfaenger, const QString &betreff, const QString &text) {
    // "@" is left unencoded so that the address keeps its usual form.
    QByteArray link = "mailto:" + QUrl::toPercentEncoding(empfaenger.trimmed(), "@");
    // Encoding keeps a "&" in a club name from starting a new link parameter: "A & B" becomes
    // "A%20%26%20B".
    link += "?subject=" + QUrl::toPercentEncoding(betreff);
    // Line breaks of a mail body are CR LF (RFC 6068).
    QString body = text;
    // Existing CR LF pairs are reduced to LF first; otherwise the second step would turn them into
    // CR CR LF.
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
    link += "&body=" + QUrl::toPercentEncoding(body);
    // The parts are already percent-encoded, so the link is parsed as encoded text and not encoded
    // a second time.
    return QUrl::fromEncoded(link, QUrl::StrictMode);
}

namespace ListMailTexts {
QString anlageHinzufuegen(const QString &datei) {
    return QStringLiteral("Fügen der erzeugten Mail noch die Kaderblattdatei\n\n") +
           QDir::toNativeSeparators(datei) + QStringLiteral("\n\nals Anlage hinzu !\n");
}

QString ohneMailprogramm(const QString &datei) {
    return QStringLiteral("Es ist kein E-Mail-Programm eingerichtet, das die Mail öffnen kann.\n\n"
                          "Bitte richten Sie ein E-Mail-Programm als Standard ein, oder versenden Sie die "
                          "Kaderblattdatei\n\n") +
           QDir::toNativeSeparators(datei) + QStringLiteral("\n\nmit Ihrem E-Mail-Zugang als Anlage.\n");
}
} // namespace ListMailTexts

} // namespace kb::KaderblattMail
