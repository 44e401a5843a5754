#pragma once
// Every message box, file chooser and hand-off to the desktop goes through this interface, so
// tests can answer them and read back what was shown.
#include "core/result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

class QAbstractButton;
class QWidget;

namespace kb::ui {

enum class Icon { Information, Warning, Error, Question };
enum class Answer { Yes, No, Cancel };

class Dialogs {
public:
    virtual ~Dialogs();
    virtual void message(QWidget *parent, Icon icon, const QString &title, const QString &text) = 0;
    // Yes/No question; true for Yes.
    virtual bool question(QWidget *parent, const QString &title, const QString &text, bool defaultYes) = 0;
    // Yes/No/Cancel question (Ja, Nein, Abbrechen); Yes is the default, Escape cancels.
    virtual Answer questionWithCancel(QWidget *parent, const QString &title, const QString &text) = 0;
    // A question with two choices of its own and "Abbrechen": Yes for the first choice, No for the
    // second; the first is the default, Escape cancels.
    virtual Answer questionWithChoices(QWidget *parent, const QString &title, const QString &text,
                                       const QString &first, const QString &second) = 0;
    virtual QString openFileName(QWidget *parent, const QString &title, const QString &dir,
                                 const QString &filter) = 0;
    virtual QString saveFileName(QWidget *parent, const QString &title, const QString &dir,
                                 const QString &filter) = 0;
    virtual QString existingDirectory(QWidget *parent, const QString &title, const QString &dir) = 0;
    // Opens a file or link with the desktop's default application.
    virtual bool openUrl(const QUrl &url) = 0;
    // Whether the desktop names a program for the link (a mail program for "mailto:"); true when it
    // cannot tell, so that the opening itself reports the failure.
    virtual bool hasProgramFor(const QUrl &url);

    static Dialogs &instance();
    // Replaces the production implementation (tests); the caller keeps ownership, nullptr restores it.
    static void install(Dialogs *dialogs);
};

inline void information(QWidget *p, const QString &title, const QString &text) {
    Dialogs::instance().message(p, Icon::Information, title, text);
}
// Warnings and errors also go to the log; a failure given as Status with its technical cause.
void warning(QWidget *p, const QString &title, const QString &text);
void error(QWidget *p, const QString &title, const QString &text);
void warning(QWidget *p, const QString &title, const Status &failure);
void error(QWidget *p, const QString &title, const Status &failure);
template <class T> void warning(QWidget *p, const QString &title, const Result<T> &failed) {
    warning(p, title, failed.status());
}
template <class T> void error(QWidget *p, const QString &title, const Result<T> &failed) {
    error(p, title, failed.status());
}
inline bool question(QWidget *p, const QString &title, const QString &text, bool defaultYes = true) {
    return Dialogs::instance().question(p, title, text, defaultYes);
}
inline Answer questionWithCancel(QWidget *p, const QString &title, const QString &text) {
    return Dialogs::instance().questionWithCancel(p, title, text);
}
inline Answer questionWithChoices(QWidget *p, const QString &title, const QString &text, const QString &first,
                                  const QString &second) {
    return Dialogs::instance().questionWithChoices(p, title, text, first, second);
}

// What the user is told when no program on the desktop can open the file or link.
QString noViewerText(const QUrl &url);

// Every window's close button carries the same icon; its caption stays the window's own.
void markCloseButton(QAbstractButton *button);

// The test double: records what was shown and gives queued answers. A question asked with no
// answer queued, and answers still queued when it goes, are faults of the test: they are reported
// to the failure handler (the shared test header routes them to Qt Test); without one the program
// stops.
class ScriptedDialogs : public Dialogs {
public:
    struct Shown {
        Icon icon;
        QString title;
        QString text;
    };
    using FailureHandler = void (*)(const QString &text);
    static void setFailureHandler(FailureHandler handler);

    ScriptedDialogs();
    ~ScriptedDialogs() override;

    void setNextAnswer(bool yes) { m_answers << (yes ? Answer::Yes : Answer::No); }
    // For a Yes/No question a queued Cancel counts as No.
    void setNextAnswer(Answer answer) { m_answers << answer; }
    // The next question is closed without choosing (Escape): a Yes/No question gets its default
    // answer, a question with Cancel gets Cancel.
    void setNextAnswerDefault() { m_answers << std::nullopt; }
    void setNextFileName(const QString &name) { m_fileNames << name; }
    // Links of these schemes have no program (for example "mailto").
    void setNoProgramFor(const QString &scheme) { m_noProgram << scheme; }

    QList<Shown> shown; // messages and questions, in order
    QList<QUrl> openedUrls;
    QStringList proposedFiles;  // the folder or file each file dialog was opened with
    QList<QStringList> choices; // the two own choices of each questionWithChoices

    void message(QWidget *parent, Icon icon, const QString &title, const QString &text) override;
    bool question(QWidget *parent, const QString &title, const QString &text, bool defaultYes) override;
    Answer questionWithCancel(QWidget *parent, const QString &title, const QString &text) override;
    // Records the choices' texts too (`choices`), so that a test can read what was offered.
    Answer questionWithChoices(QWidget *parent, const QString &title, const QString &text,
                               const QString &first, const QString &second) override;
    QString openFileName(QWidget *, const QString &title, const QString &, const QString &) override;
    QString saveFileName(QWidget *, const QString &title, const QString &, const QString &) override;
    QString existingDirectory(QWidget *, const QString &title, const QString &) override;
    bool openUrl(const QUrl &url) override;
    bool hasProgramFor(const QUrl &url) override;

    QString lastText() const { return shown.isEmpty() ? QString() : shown.last().text; }

private:
    QString nextFileName(const QString &title);
    QString lastQuestion() const;
    QList<std::optional<Answer>> m_answers; // nullopt: closed without choosing
    QStringList m_fileNames;
    QStringList m_noProgram;
};

} // namespace kb::ui
