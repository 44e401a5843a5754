/*
 * Builds a small dialog from top to bottom: a heading with an icon, the shared information panel
 * and the path of the log file. The caller passes the path in; the dialog only displays it and
 * does not open the file.
 */
#include "infodialog.h"

#include "masterdata/ui/clubpage.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace kb::ui {

InfoDialog::InfoDialog(const QString &logFile, QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlgInfo"));
    setWindowTitle(QStringLiteral("KADERBLATT 8"));
    auto *layout = new QVBoxLayout(this);
    auto *head = new QHBoxLayout;
    auto *icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    head->addWidget(icon);
    auto *instruction = new QLabel(QStringLiteral("Information"), this);
    QFont f = instruction->font();
    // Scales from the current font instead of a fixed size, so a 10 pt font gives a 13 pt heading.
    f.setPointSizeF(f.pointSizeF() * 1.3);
    f.setBold(true);
    instruction->setFont(f);
    head->addWidget(instruction, 1);
    layout->addLayout(head);
    auto *panel = new InfoPanel(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    layout->addWidget(panel);
    auto *log = new QLabel(QStringLiteral("Protokolldatei (bitte einer Fehlermeldung an die Unterstützung "
                                          "beifügen):\n%1")
                               .arg(QDir::toNativeSeparators(logFile)),
                           this);
    log->setObjectName(QStringLiteral("lblProtokoll"));
    log->setWordWrap(true);
    // Selectable by mouse and keyboard so that the user can copy the path.
    log->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    layout->addWidget(log);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // A button box does not close its dialog by itself; without this connection Ok would do
    // nothing.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

} // namespace kb::ui
