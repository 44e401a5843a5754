#include "infodialog.h"

#include "masterdata/ui/clubpage.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace kb::ui {

InfoDialog::InfoDialog(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlgInfo"));
    setWindowTitle(QStringLiteral("KADERBLATT 8"));
    auto *layout = new QVBoxLayout(this);
    auto *head = new QHBoxLayout;
    auto *icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    head->addWidget(icon);
    auto *instruction = new QLabel(QStringLiteral("Information"), this);
    QFont f = instruction->font();
    f.setPointSizeF(f.pointSizeF() * 1.3);
    f.setBold(true);
    instruction->setFont(f);
    head->addWidget(instruction, 1);
    layout->addLayout(head);
    auto *panel = new InfoPanel(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    layout->addWidget(panel);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

} // namespace kb::ui
