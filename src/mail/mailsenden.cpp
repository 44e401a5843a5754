/*
 * Hands a mail to xdg-email as a child process and turns the outcome into a Status. MailSenden
 * builds the argument list, starts the program and waits in a local event loop for its end, a
 * failed start or a time limit. Failures pass through failed, which joins the user's text from
 * mailErrorText with a technical cause. A process that is still running at the limit counts as
 * success and from then on owns its own cleanup.
 */
#include "mailsenden.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <memory>

namespace kb {
namespace {
// Longest wait for the hand-off in milliseconds, that is 15 seconds.
constexpr int handOffWaitMs = 15000;

Status failed(int code, const QString &cause) {
    return Status::failure(mailErrorText(code), cause);
}

} // namespace

Status MailSenden(const QString &subject, const QString &body, const QString &attachment,
                  const QString &senderName, const QString &senderAddress, const QString &recipientName,
                  const QString &recipientAddress) {
    (void)senderName;
    (void)senderAddress;
    (void)recipientName;
    // Searches the directories in PATH; an empty result means that the program was not found.
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (program.isEmpty())
        return failed(mailHandOffMissing, QStringLiteral("xdg-email nicht gefunden"));

    QStringList args;
    if (!subject.isEmpty())
        args << QStringLiteral("--subject") << subject;
    if (!body.isEmpty())
        args << QStringLiteral("--body") << body;
    // An absolute path still names the same file for a program that works in another directory.
    if (!attachment.isEmpty())
        args << QStringLiteral("--attach") << QFileInfo(attachment).absoluteFilePath();
    const QString recipient = recipientAddress.trimmed();
    // An address of blanks only is empty after trimming and is left out, so the mail opens without
    // a recipient.
    if (!recipient.isEmpty()) {
        // An address is never read as an option of the hand-off.
        if (recipient.startsWith(u'-'))
            return failed(1,
                          QStringLiteral("Empfängeradresse beginnt mit \"-\"; xdg-email nicht aufgerufen"));
        args << recipient;
    }

    // Some mail programs keep the hand-off waiting until their window closes. Wait for its answer
    // without freezing the caller's window; a hand-off still running after a while has passed the
    // mail on and is left to run.
    auto *process = new QProcess;
    // The child writes straight to this program's own output, so no pipe has to be read while it
    // runs.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    QEventLoop loop;
    QObject::connect(process, &QProcess::finished, &loop, &QEventLoop::quit);
    // A process that fails to start never emits finished, so this case must end the loop itself.
    // After a crash finished still follows, so other errors need no handling here.
    QObject::connect(process, &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            loop.quit();
    });
    // With the loop as its context, the timer is dropped when the loop is destroyed on an early
    // return.
    QTimer::singleShot(handOffWaitMs, &loop, &QEventLoop::quit);
    process->start(program, args);
    // If the start has already failed, the quit came before exec and would have no effect; the
    // loop would then wait out the full 15 seconds. User input is held back meanwhile, but timers
    // and repaints still run.
    if (process->state() != QProcess::NotRunning)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (process->state() != QProcess::NotRunning) {
        // Deleting it would end the mail program with it.
        process->disconnect(&loop);
        // The process has no parent, so it must delete itself once it ends. Its exit code is no
        // longer looked at.
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return Status::success();
    }
    // The process has ended or never started; from here each return deletes it.
    const std::unique_ptr<QProcess> done(process);
    if (process->error() == QProcess::FailedToStart)
        return failed(mailHandOffMissing,
                      program + QStringLiteral(" startet nicht: ") + process->errorString());
    if (process->exitStatus() != QProcess::NormalExit) // the hand-off's own code for a failed action
        return failed(4, program + QStringLiteral(" abgestürzt: ") + process->errorString());
    // The exit code selects the user's text: 3, for example, gives the advice to set up a mail
    // program.
    if (process->exitCode() != 0)
        return failed(process->exitCode(),
                      program + QStringLiteral(" endete mit Rückgabewert %1").arg(process->exitCode()));
    return Status::success();
}

// The missing hand-off is -1, which cannot collide with an exit code. Codes without a case of
// their own get the general advice, and the number is still appended at the end.
QString mailErrorText(int result) {
    // The cause by the hand-off's exit codes, and what the user can do about it.
    QString cause;
    switch (result) {
    case mailHandOffMissing:
        cause = QStringLiteral("Es ist kein Programm zur Übergabe an das E-Mail-Programm (xdg-email) "
                               "installiert. Installieren Sie das Paket \u201Exdg-utils\u201C oder versenden "
                               "Sie die Datei von Hand mit Ihrem E-Mail-Programm.");
        break;
    case 1:
        cause = QStringLiteral("Das E-Mail-Programm hat die Angaben der E-Mail nicht angenommen. Prüfen Sie "
                               "die E-Mail-Adresse des Empfängers.");
        break;
    case 2:
        cause = QStringLiteral("Die Datei für die Anlage wurde nicht gefunden. Speichern Sie sie erneut und "
                               "versuchen Sie es noch einmal.");
        break;
    case 3:
        cause =
            QStringLiteral("Es ist kein E-Mail-Programm eingerichtet. Richten Sie in den "
                           "Systemeinstellungen ein Standard-E-Mail-Programm ein und versuchen Sie es noch "
                           "einmal.");
        break;
    case 4:
        cause = QStringLiteral("Das E-Mail-Programm ließ sich nicht starten oder hat die E-Mail nicht "
                               "geöffnet. Prüfen Sie, ob Ihr E-Mail-Programm startet, und versuchen Sie es "
                               "noch einmal.");
        break;
    case 5:
        cause = QStringLiteral("Die Datei für die Anlage darf nicht gelesen werden. Prüfen Sie die "
                               "Zugriffsrechte der Datei.");
        break;
    default:
        cause = QStringLiteral("Das E-Mail-Programm hat die E-Mail nicht übernommen. Prüfen Sie Ihr "
                               "E-Mail-Programm oder versenden Sie die Datei von Hand.");
    }
    return cause + QStringLiteral("\n\nError sending mail (%1).").arg(result);
}

} // namespace kb
