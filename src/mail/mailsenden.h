#pragma once
// Hands one mail with one attachment to the user's mail program (xdg-email), which shows it for
// sending.
#include "core/result.h"

#include <QString>

namespace kb {

// Code when no mail hand-off is installed.
inline constexpr int mailHandOffMissing = -1;

// Success when the mail program took the mail; otherwise a failure with mailErrorText of the code
// (-1 when there is no mail hand-off, else the hand-off's exit code) and the code as its cause.
// Empty texts leave that part out. The mail program shows the recipient by its address and the
// user's own sender, so the names are not passed on.
Status MailSenden(const QString &subject, const QString &body, const QString &attachment,
                  const QString &senderName, const QString &senderAddress, const QString &recipientName,
                  const QString &recipientAddress);

// The error text for a result other than 0: a German sentence that names the cause and what to
// do, then "Error sending mail (" + result + ").".
QString mailErrorText(int result);

} // namespace kb
