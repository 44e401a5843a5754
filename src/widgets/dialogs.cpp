#include "dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace kb::ui {
namespace {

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
    QString openFileName(QWidget *parent, const QString &title, const QString &dir,
                         const QString &filter) override {
        return QFileDialog::getOpenFileName(parent, title, dir, filter);
    }
    QString saveFileName(QWidget *parent, const QString &title, const QString &dir,
                         const QString &filter) override {
        return QFileDialog::getSaveFileName(parent, title, dir, filter);
    }
    QString existingDirectory(QWidget *parent, const QString &title, const QString &dir) override {
        return QFileDialog::getExistingDirectory(parent, title, dir);
    }
    bool openUrl(const QUrl &url) override { return QDesktopServices::openUrl(url); }

private:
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

void stopOnScriptFault(const QString &text) {
    qFatal("%s", qPrintable(text));
}
ScriptedDialogs::FailureHandler g_scriptFault = stopOnScriptFault;

} // namespace

Dialogs::~Dialogs() = default;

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
    if (!m_answers.isEmpty())
        g_scriptFault(QString::number(m_answers.size()) +
                      QStringLiteral(" queued answer(s) never asked for; last question: ") + lastQuestion());
}

void ScriptedDialogs::setFailureHandler(FailureHandler handler) {
    g_scriptFault = handler ? handler : stopOnScriptFault;
}

QString ScriptedDialogs::lastQuestion() const {
    for (auto it = shown.crbegin(); it != shown.crend(); ++it)
        if (it->icon == Icon::Question && !it->text.isEmpty())
            return u'"' + it->text + u'"';
    return QStringLiteral("none");
}

void ScriptedDialogs::message(QWidget *, Icon icon, const QString &title, const QString &text) {
    shown << Shown{icon, title, text};
}

bool ScriptedDialogs::question(QWidget *, const QString &title, const QString &text, bool defaultYes) {
    shown << Shown{Icon::Question, title, text};
    if (!m_answers.isEmpty())
        return m_answers.takeFirst().value_or(defaultYes);
    g_scriptFault(QStringLiteral("question without a queued answer: ") + title + QStringLiteral(": ") + text);
    return defaultYes;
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
