/*
 * Sends a mail through kb::MailSenden and reports a failure in a box over the given window;
 * success stays silent.
 */
#include "mailsendendialog.h"

#include "mail/mailsenden.h"
#include "widgets/dialogs.h"

namespace kb::ui {

void MailSenden(QWidget *parent, const QString &subject, const QString &body, const QString &attachment,
                const QString &senderName, const QString &senderAddress, const QString &recipientName,
                const QString &recipientAddress) {
    // The kb:: prefix selects the sending function; unqualified, the name would find this one.
    if (const Status s = kb::MailSenden(subject, body, attachment, senderName, senderAddress, recipientName,
                                        recipientAddress);
        !s.ok())
        error(parent, QStringLiteral("Mail versenden"), s);
}

} // namespace kb::ui
