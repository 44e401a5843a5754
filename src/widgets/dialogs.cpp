/*
 * Every message, question, file choice and opened link passes through the one object that
 * Dialogs::instance() returns: real Qt windows normally, or a ScriptedDialogs that has installed
 * itself and answers from queues without showing anything. The free warning and error functions
 * write to the log first and then hand the text to that object. Scripted answers must be queued
 * before the code that asks runs, since a question that finds the queue empty goes to the fault
 * handler, as do answers left over at the end.
 */
#include "dialogs.h"

#include "core/log.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>

namespace kb::ui {
namespace {

// Size and date columns of the file dialog in the program's locale.
class GermanFileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        // Columns 1 and 3 are size and modification date in QFileSystemModel. Folders have no size
        // to format and fall through to the base class, as do the other columns and roles.
        if (role == Qt::DisplayRole && files && (index.column() == 1 || index.column() == 3)) {
            const QModelIndex source = mapToSource(index);
            // A default-constructed QLocale is the one set for the program, not necessarily the
            // system's. With it 1536 bytes read as 1.5 kB, the decimal sign following the locale.
            const QLocale locale;
            if (index.column() == 3)
                return locale.toString(files->lastModified(source), QLocale::ShortFormat);
            if (!files->isDir(source))
                return locale.formattedDataSize(files->size(source), 1, QLocale::DataSizeTraditionalFormat);
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// The window a message belongs to: the one named, else the open modal window, else the active one,
// else any shown window. A message without a parent is a window of its own, and closing it could
// count as closing the program's last window.
QWidget *ownerFor(QWidget *parent) {
    if (parent)
        return parent;
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget *active = QApplication::activeWindow())
        return active;
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    // Popups and tooltips vanish on their own and would take a child message box with them. Qt's
    // window types share bits, so the test for Qt::Popup also skips tool windows and splash
    // screens.
    for (auto it = windows.crbegin(); it != windows.crend(); ++it)
        if ((*it)->isVisible() && (*it)->isWindow() && !(*it)->windowFlags().testFlag(Qt::ToolTip) &&
            !(*it)->windowFlags().testFlag(Qt::Popup))
            return *it;
    // With no window shown yet, the message has no parent.
    return nullptr;
}

class WidgetDialogs final : public Dialogs {
public:
    void message(QWidget *parent, Icon icon, const QString &title, const QString &text) override {
        QMessageBox box(boxIcon(icon), title, text, QMessageBox::Ok, ownerFor(parent));
        box.exec();
    }
    // defaultYes only decides which button Enter presses. Escape or closing the box counts as No,
    // because that is the box's only button with a rejecting role, so the result is false even
    // when Yes was the default.
    bool question(QWidget *parent, const QString &title, const QString &text, bool defaultYes) override {
        QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No,
                        ownerFor(parent));
        box.button(QMessageBox::Yes)->setText(QStringLiteral("&Ja"));
        box.button(QMessageBox::No)->setText(QStringLiteral("&Nein"));
        box.setDefaultButton(defaultYes ? QMessageBox::Yes : QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    }
    Answer questionWithCancel(QWidget *parent, const QString &title, const QString &text) override {
        QMessageBox box(QMessageBox::Question, title, text,
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, ownerFor(parent));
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
        // Escape and the window's close button arrive here too, through the escape button set
        // above.
        default:
            return Answer::Cancel;
        }
    }
    Answer questionWithChoices(QWidget *parent, const QString &title, const QString &text,
                               const QString &first, const QString &second) override {
        QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, ownerFor(parent));
        QPushButton *yes = box.addButton(first, QMessageBox::AcceptRole);
        QPushButton *no = box.addButton(second, QMessageBox::DestructiveRole);
        QPushButton *cancel = box.addButton(QStringLiteral("&Abbrechen"), QMessageBox::RejectRole);
        box.setDefaultButton(yes);
        box.setEscapeButton(cancel);
        box.exec();
        // exec() returns no standard button code for buttons added with their own text, so the
        // clicked button is compared instead. The first choice is reported as Yes, the second as
        // No.
        if (box.clickedButton() == yes)
            return Answer::Yes;
        if (box.clickedButton() == no)
            return Answer::No;
        return Answer::Cancel;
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
    // Through xdg-open when it is there, so that a desktop without a viewer for the file is told to the
    // user (xdg-open ends with an error then) instead of nothing happening.
    // Only the mail program is asked for: xdg-mime names the desktop's default for "mailto:" links, and
    // without one both xdg-open and xdg-email fail only after the user was told how to go on.
    bool hasProgramFor(const QUrl &url) override {
        if (url.scheme() != u"mailto")
            return true;
        const QString mime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
        // Doubt counts as yes: without xdg-mime, after a timeout or on a failed query the caller
        // may go on. Only a successful query with empty output gives false.
        if (mime.isEmpty())
            return true;
        QProcess query;
        query.setStandardErrorFile(QProcess::nullDevice());
        query.start(mime, {QStringLiteral("query"), QStringLiteral("default"),
                           QStringLiteral("x-scheme-handler/mailto")});
        // This blocks the calling thread for up to three seconds. It also returns false when the
        // program could not be started.
        if (!query.waitForFinished(3000) || query.exitStatus() != QProcess::NormalExit ||
            query.exitCode() != 0)
            return true;
        return !query.readAllStandardOutput().trimmed().isEmpty();
    }
    bool openUrl(const QUrl &url) override {
        // The viewer's failure is told in the window that asked for it, even when the desktop has
        // moved the focus elsewhere meanwhile.
        const QPointer<QWidget> owner = ownerFor(nullptr);
        const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        if (opener.isEmpty()) {
            if (QDesktopServices::openUrl(url))
                return true;
            showNoViewer(owner, url);
            return true; // told the user already
        }
        // The process outlives this call, so it belongs to the application and deletes itself in
        // its finished handler.
        auto *process = new QProcess(qApp);
        // Its complaints are for the user's message, not the terminal.
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QProcess::nullDevice());
        QObject::connect(process, &QProcess::finished, process,
                         [process, url, owner](int code, QProcess::ExitStatus status) {
                             process->deleteLater();
                             // This runs later from the event loop, when openUrl has long returned
                             // true. If the asking window is gone by then, the QPointer is null
                             // and showNoViewer looks for another owner.
                             if (status != QProcess::NormalExit || code != 0)
                                 showNoViewer(owner, url);
                         });
        // Local files are passed as plain paths, everything else as a URL string.
        process->start(opener, {url.isLocalFile() ? url.toLocalFile() : url.toString()});
        // A process that never started emits no finished signal, so it is released here. This is
        // the one path that returns false, and the user has been told nothing yet. True means only
        // that the opener runs or that the user was already told.
        if (!process->waitForStarted(5000)) {
            process->deleteLater();
            return false;
        }
        return true;
    }

private:
    // Qt's own file dialog in the program's look and language: the desktop's dialog would follow the
    // desktop's locale and style, and Qt's lists dates and sizes in the system locale otherwise.
    static QString chooseFile(QWidget *parent, const QString &title, const QString &dir,
                              const QString &filter, QFileDialog::FileMode mode,
                              QFileDialog::AcceptMode accept) {
        QFileDialog dialog(ownerFor(parent), title, dir, filter);
        dialog.setObjectName(QStringLiteral("kbFileDialog"));
        // Must come before setProxyModel, which has an effect only in Qt's own widget dialog.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(mode);
        dialog.setAcceptMode(accept);
        if (mode == QFileDialog::Directory)
            dialog.setOption(QFileDialog::ShowDirsOnly);
        // The dialog is the parent and deletes the proxy when it leaves scope.
        dialog.setProxyModel(new GermanFileColumns(&dialog));
        // An empty string tells the caller that the user cancelled.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().constFirst();
    }

    static void showNoViewer(QWidget *owner, const QUrl &url) {
        // Goes through instance() rather than this object, so that a dialogs object installed
        // meanwhile receives the message.
        Dialogs::instance().message(ownerFor(owner), Icon::Error, QStringLiteral("KADERBLATT"),
                                    noViewerText(url));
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

// Not owned; null selects the real dialogs.
Dialogs *g_installed = nullptr;

void stopOnScriptFault(const QString &text) {
    // qFatal ends the program. The "%s" keeps percent signs in the text from being read as format
    // codes.
    qFatal("%s", qPrintable(text));
}
// Shared by all ScriptedDialogs objects. A replaced handler may return, so the callers below still
// give a result after calling it.
ScriptedDialogs::FailureHandler g_scriptFault = stopOnScriptFault;

} // namespace

Dialogs::~Dialogs() = default;

bool Dialogs::hasProgramFor(const QUrl &) {
    return true;
}

namespace {

// Title "Import", text "Fehler" and cause "x" are logged as "Import: Fehler" with "Ursache: x" on
// a second line; an empty cause adds no line.
void logShown(QtMsgType type, const QString &title, const QString &text, const QString &cause) {
    QString line = title + QStringLiteral(": ") + text.trimmed();
    if (!cause.isEmpty())
        line += QStringLiteral("\nUrsache: ") + cause.trimmed();
    if (type == QtCriticalMsg)
        qCCritical(lcUi).noquote() << line;
    else
        qCWarning(lcUi).noquote() << line;
}

} // namespace

void warning(QWidget *p, const QString &title, const QString &text) {
    logShown(QtWarningMsg, title, text, QString());
    Dialogs::instance().message(p, Icon::Warning, title, text);
}

void error(QWidget *p, const QString &title, const QString &text) {
    logShown(QtCriticalMsg, title, text, QString());
    Dialogs::instance().message(p, Icon::Error, title, text);
}

void warning(QWidget *p, const QString &title, const Status &failure) {
    logShown(QtWarningMsg, title, failure.error(), failure.cause());
    // The user sees only the error text; the cause goes to the log alone.
    Dialogs::instance().message(p, Icon::Warning, title, failure.error());
}

void error(QWidget *p, const QString &title, const Status &failure) {
    logShown(QtCriticalMsg, title, failure.error(), failure.cause());
    Dialogs::instance().message(p, Icon::Error, title, failure.error());
}

QString noViewerText(const QUrl &url) {
    if (url.scheme() == u"mailto")
        return QStringLiteral("Es ist kein E-Mail-Programm eingerichtet, das die Nachricht an\n") +
               url.path() +
               QStringLiteral("\nöffnen kann.\n\nBitte richten Sie ein E-Mail-Programm als Standard ein.");
    const QString shown = url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : url.toString();
    // Only the last extension counts, in lower case: "Plan.HTML" gives "html", which the "htm"
    // prefix catches along with "htm" itself.
    const QString suffix = QFileInfo(url.path()).suffix().toLower();
    const QString viewer = suffix.startsWith(u"htm") ? QStringLiteral("einen Webbrowser")
                           : suffix == u"pdf" ? QStringLiteral("ein Programm zum Anzeigen von PDF-Dateien")
                                              : QStringLiteral("ein Programm, das diese Datei öffnen kann");
    return shown +
           QStringLiteral("\nkann nicht geöffnet werden: Es ist kein Programm eingerichtet, das sie "
                          "anzeigen kann.\n\nBitte installieren Sie ") +
           viewer + QStringLiteral(" und legen Sie es als Standard fest.");
}

void markCloseButton(QAbstractButton *button) {
    button->setIcon(QApplication::style()->standardIcon(QStyle::SP_DialogCloseButton));
}

Dialogs &Dialogs::instance() {
    // Created on the first call and kept until the program ends, even while another object is
    // installed.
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
    // Uninstalls only itself: if another object was installed later, that one stays. No earlier
    // object is put back; the real dialogs return.
    if (&Dialogs::instance() == this)
        Dialogs::install(nullptr);
    // Unused answers mean that an expected question never came. Unused file names are not
    // reported.
    if (!m_answers.isEmpty())
        g_scriptFault(QString::number(m_answers.size()) +
                      QStringLiteral(" queued answer(s) never asked for; last question: ") + lastQuestion());
}

void ScriptedDialogs::setFailureHandler(FailureHandler handler) {
    // A null handler restores the one that ends the program. The setting outlasts the object under
    // which it was made.
    g_scriptFault = handler ? handler : stopOnScriptFault;
}

QString ScriptedDialogs::lastQuestion() const {
    // Searches from the newest entry back. File choices are recorded as questions with an empty
    // text and are passed over here.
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
    if (!m_answers.isEmpty()) {
        const std::optional<Answer> answer = m_answers.takeFirst();
        // A queued answer without a value means "take the default", here defaultYes. A queued
        // Cancel counts as No.
        return answer ? *answer == Answer::Yes : defaultYes;
    }
    g_scriptFault(QStringLiteral("question without a queued answer: ") + title + QStringLiteral(": ") + text);
    return defaultYes;
}

Answer ScriptedDialogs::questionWithCancel(QWidget *, const QString &title, const QString &text) {
    shown << Shown{Icon::Question, title, text};
    // An answer without a value becomes Cancel, although the real box preselects Yes.
    if (!m_answers.isEmpty())
        return m_answers.takeFirst().value_or(Answer::Cancel);
    g_scriptFault(QStringLiteral("question without a queued answer: ") + title + QStringLiteral(": ") + text);
    return Answer::Cancel;
}

Answer ScriptedDialogs::questionWithChoices(QWidget *parent, const QString &title, const QString &text,
                                            const QString &first, const QString &second) {
    // The button texts are kept in their own list; the question itself is recorded and answered as
    // in questionWithCancel.
    choices << QStringList{first, second};
    return questionWithCancel(parent, title, text);
}

QString ScriptedDialogs::nextFileName(const QString &title) {
    shown << Shown{Icon::Question, title, QString()};
    // An empty queue is no fault here, unlike for questions: it plays a user who cancels the file
    // dialog.
    return m_fileNames.isEmpty() ? QString() : m_fileNames.takeFirst();
}

QString ScriptedDialogs::openFileName(QWidget *, const QString &title, const QString &dir, const QString &) {
    proposedFiles << dir;
    return nextFileName(title);
}
QString ScriptedDialogs::saveFileName(QWidget *, const QString &title, const QString &dir, const QString &) {
    proposedFiles << dir;
    return nextFileName(title);
}
QString ScriptedDialogs::existingDirectory(QWidget *, const QString &title, const QString &dir) {
    proposedFiles << dir;
    return nextFileName(title);
}

bool ScriptedDialogs::hasProgramFor(const QUrl &url) {
    // Decided by scheme alone: with "mailto" in the list, every mail link lacks a program.
    return !m_noProgram.contains(url.scheme());
}

bool ScriptedDialogs::openUrl(const QUrl &url) {
    // Only recorded; nothing is opened, and the result is success in every case.
    openedUrls << url;
    return true;
}

} // namespace kb::ui
