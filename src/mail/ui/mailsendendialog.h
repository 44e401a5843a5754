#pragma once
// The mail hand-off for windows: a failure is shown in an error box.
#include <QString>

class QWidget;

namespace kb::ui {

void MailSenden(QWidget *parent, const QString &subject, const QString &body, const QString &attachment,
                const QString &senderName, const QString &senderAddress, const QString &recipientName,
                const QString &recipientAddress);

} // namespace kb::ui
