#include "dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>

namespace kb::ui {
namespace {

// Size and date columns of the file dialog in the program's locale.
class GermanFileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role == Qt::DisplayRole && files && (index.column() == 1 || index.column() == 3)) {
            const QModelIndex source = mapToSource(index);
            const QLocale locale;
            if (index.column() == 3)
                return locale.toString(files->lastModified(source), QLocale::ShortFormat);
            if (!files->isDir(source))
                return locale.formattedDataSize(files->size(source), 1, QLocale::DataSizeTraditionalFormat);
        }
        return QIdentityProxyModel::data(index, role);
    }
};

class WidgetDialogs final : public Dialogs {
public:
    void message(QWidget *parent, Icon icon, const QString &title, const QString &text) override {
        QMessageBox box(boxIcon(icon), title, text, QMessageBox::Ok,
                        parent ? parent : QApplication::activeWindow());
        box.exec();
    }
    bool question(QWidget *parent, const QString &title, const QString &text, bool defaultYes) override {
        QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No,
                        parent ? parent : QApplication::activeWindow());
        box.button(QMessageBox::Yes)->setText(QStringLiteral("&Ja"));
        box.button(QMessageBox::No)->setText(QStringLiteral("&Nein"));
        box.setDefaultButton(defaultYes ? QMessageBox::Yes : QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    }
    Answer questionWithCancel(QWidget *parent, const QString &title, const QString &text) override {
        QMessageBox box(QMessageBox::Question, title, text,
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                        parent ? parent : QApplication::activeWindow());
        box.button(QMessageBox::Yes)->setText(QStringLiteral("&Ja"));
        box.button(QMessageBox::No)->setText(QStringLiteral("&Nein"));
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("&Abbrechen"));
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
        switch (box.exec()) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        default:
            return Answer::Cancel;
        }
    }
    QString openFileName(QWidget *parent, const QString &title, const QString &dir,
                         const QString &filter) override {
        return chooseFile(parent, title, dir, filter, QFileDialog::ExistingFile, QFileDialog::AcceptOpen);
    }
    QString saveFileName(QWidget *parent, const QString &title, const QString &dir,
                         const QString &filter) override {
        return chooseFile(parent, title, dir, filter, QFileDialog::AnyFile, QFileDialog::AcceptSave);
    }
    QString existingDirectory(QWidget *parent, const QString &title, const QString &dir) override {
        return chooseFile(parent, title, dir, QString(), QFileDialog::Directory, QFileDialog::AcceptOpen);
    }
    bool openUrl(const QUrl &url) override { return QDesktopServices::openUrl(url); }

private:
    // Qt's own file dialog in the program's look and language: the desktop's dialog would follow the
    // desktop's locale and style, and Qt's lists dates and sizes in the system locale otherwise.
    static QString chooseFile(QWidget *parent, const QString &title, const QString &dir,
                              const QString &filter, QFileDialog::FileMode mode,
                              QFileDialog::AcceptMode accept) {
        QFileDialog dialog(parent ? parent : QApplication::activeWindow(), title, dir, filter);
        dialog.setObjectName(QStringLiteral("kbFileDialog"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(mode);
        dialog.setAcceptMode(accept);
        if (mode == QFileDialog::Directory)
            dialog.setOption(QFileDialog::ShowDirsOnly);
        dialog.setProxyModel(new GermanFileColumns(&dialog));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().constFirst();
    }

    static QMessageBox::Icon boxIcon(Icon icon) {
        switch (icon) {
        case Icon::Information:
            return QMessageBox::Information;
        case Icon::Warning:
            return QMessageBox::Warning;
        case Icon::Error:
            return QMessageBox::Critical;
        case Icon::Question:
            return QMessageBox::Question;
        }
        return QMessageBox::NoIcon;
    }
};

Dialogs *g_installed = nullptr;

} // namespace

Dialogs::~Dialogs() = default;

void markCloseButton(QAbstractButton *button) {
    button->setIcon(QApplication::style()->standardIcon(QStyle::SP_DialogCloseButton));
}

Dialogs &Dialogs::instance() {
    static WidgetDialogs production;
    return g_installed ? *g_installed : production;
}

void Dialogs::install(Dialogs *dialogs) {
    g_installed = dialogs;
}

ScriptedDialogs::ScriptedDialogs() {
    Dialogs::install(this);
}

ScriptedDialogs::~ScriptedDialogs() {
    if (&Dialogs::instance() == this)
        Dialogs::install(nullptr);
}

void ScriptedDialogs::message(QWidget *, Icon icon, const QString &title, const QString &text) {
    shown << Shown{icon, title, text};
}

bool ScriptedDialogs::question(QWidget *, const QString &title, const QString &text, bool defaultYes) {
    shown << Shown{Icon::Question, title, text};
    return m_answers.isEmpty() ? defaultYes : m_answers.takeFirst() == Answer::Yes;
}

Answer ScriptedDialogs::questionWithCancel(QWidget *, const QString &title, const QString &text) {
    shown << Shown{Icon::Question, title, text};
    return m_answers.isEmpty() ? Answer::Yes : m_answers.takeFirst();
}

QString ScriptedDialogs::nextFileName(const QString &title) {
    shown << Shown{Icon::Question, title, QString()};
    return m_fileNames.isEmpty() ? QString() : m_fileNames.takeFirst();
}

QString ScriptedDialogs::openFileName(QWidget *, const QString &title, const QString &, const QString &) {
    return nextFileName(title);
}
QString ScriptedDialogs::saveFileName(QWidget *, const QString &title, const QString &, const QString &) {
    return nextFileName(title);
}
QString ScriptedDialogs::existingDirectory(QWidget *, const QString &title, const QString &) {
    return nextFileName(title);
}

bool ScriptedDialogs::openUrl(const QUrl &url) {
    openedUrls << url;
    return true;
}

} // namespace kb::ui
