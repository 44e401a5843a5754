#include "mailsendendialog.h"

#include "mail/mailsenden.h"
#include "widgets/dialogs.h"

namespace kb::ui {

int MailSenden(QWidget *parent, const QString &subject, const QString &body, const QString &attachment,
               const QString &senderName, const QString &senderAddress, const QString &recipientName,
               const QString &recipientAddress) {
    const int result =
        kb::MailSenden(subject, body, attachment, senderName, senderAddress, recipientName, recipientAddress);
    if (result != 0)
        error(parent, QStringLiteral("Mail versenden"), mailErrorText(result));
    return result;
}

} // namespace kb::ui
