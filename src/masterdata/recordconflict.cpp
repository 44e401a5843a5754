#include "recordconflict.h"

#include <QDate>

namespace kb {
namespace {

QString byWhom(const ChangeLog::Stamp &stamp) {
    if (!stamp.isValid())
        return QStringLiteral(" von einem anderen Benutzer");
    return QStringLiteral(" von \u201E%1\u201C am %2 um %3 Uhr")
        .arg(stamp.benutzer, stamp.zeit.toString(QStringLiteral("dd.MM.yyyy")),
             stamp.zeit.toString(QStringLiteral("HH:mm")));
}

QString headline(const QString &subject, const ChangeLog::Stamp &stamp, bool plural, const QString &verb) {
    return subject + (plural ? QStringLiteral(" wurden inzwischen") : QStringLiteral(" wurde inzwischen")) +
           byWhom(stamp) + u' ' + verb + u'.';
}

} // namespace

namespace ConflictTexts {

QString changed(const QString &subject, const ChangeLog::Stamp &stamp, bool plural) {
    return headline(subject, stamp, plural, QStringLiteral("geändert")) + QStringLiteral("\n\n\u201E") +
           meineEingabe +
           QStringLiteral("\u201C überschreibt die andere Fassung mit Ihrer Eingabe.\n\u201E") +
           andereFassung +
           QStringLiteral("\u201C zeigt die gespeicherte Fassung; Ihre Eingabe wird dabei verworfen.\n"
                          "\u201EAbbrechen\u201C lässt Ihre Eingabe stehen, ohne zu speichern.");
}

QString deleted(const QString &subject, const ChangeLog::Stamp &stamp) {
    return headline(subject, stamp, false, QStringLiteral("gelöscht")) + QStringLiteral("\n\n\u201E") +
           alsNeu + QStringLiteral("\u201C legt Ihre Eingabe neu an.\n\u201E") + verwerfen +
           QStringLiteral("\u201C verwirft sie.\n\u201EAbbrechen\u201C lässt Ihre Eingabe stehen, ohne zu "
                          "speichern.");
}

Status changedFailure(const QString &subject, const ChangeLog::Stamp &stamp, bool plural) {
    return Status::failure(headline(subject, stamp, plural, QStringLiteral("geändert")) +
                           QStringLiteral("\n\nEs wurde nichts gespeichert. Bitte versuchen Sie es erneut."));
}

} // namespace ConflictTexts

QString changeLogDate(const QDate &date) {
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QString changeLogFlag(bool flag) {
    return flag ? QStringLiteral("ja") : QStringLiteral("nein");
}

} // namespace kb
