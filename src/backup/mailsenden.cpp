/*
 * Hands a message to the desktop's mail program by running xdg-email, waits for that tool to end
 * and returns a number, which mailErrorText turns into text for the user. The number is
 * mailHandOffMissing when the tool is not found or cannot be started; otherwise it is the tool's
 * exit code or one of two codes set here.
 */
#include "mailsenden.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace kb {

int MailSenden(const QString &subject, const QString &body, const QString &attachment, const QString &senderName,
               const QString &senderAddress, const QString &recipientName, const QString &recipientAddress) {
    (void)senderName;
    (void)senderAddress;
    (void)recipientName;
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (program.isEmpty())
        return mailHandOffMissing;

    QStringList args;
    if (!subject.isEmpty())
        args << QStringLiteral("--subject") << subject;
    if (!body.isEmpty())
        args << QStringLiteral("--body") << body;
    // The path is made absolute so that it does not depend on the working directory of the program
    // that opens it.
    if (!attachment.isEmpty())
        args << QStringLiteral("--attach") << QFileInfo(attachment).absoluteFilePath();
    const QString recipient = recipientAddress.trimmed();
    if (!recipient.isEmpty()) {
        // An address is never read as an option of the hand-off.
        if (recipient.startsWith(u'-'))
            return 1;
        args << recipient;
    }

    // Some mail programs keep the hand-off waiting until their window closes: wait without
    // freezing the caller's window.
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    QEventLoop loop;
    // A process that fails to start never emits finished, so both signals are needed to end the
    // loop.
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            loop.quit();
    });
    process.start(program, args);
    // A quit() before exec() is lost, so the loop is entered only while the process is starting or
    // running.
    if (process.state() != QProcess::NotRunning)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (process.error() == QProcess::FailedToStart)
        return mailHandOffMissing;
    if (process.exitStatus() != QProcess::NormalExit)
        return 4; // the hand-off's own code for a failed action
    return process.exitCode();
}

QString mailErrorText(int result) {
    QString text = QStringLiteral("Error sending mail (%1).").arg(result);
    if (result == mailHandOffMissing)
        text += QStringLiteral("\n\nEs ist kein Programm zur Übergabe an das E-Mail-Programm (xdg-email) installiert.");
    return text;
}

} // namespace kb
