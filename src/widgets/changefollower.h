#pragma once
// Lets a window or page show what other programs saved: on a server when their notice comes, on a
// file when the window comes back (shown again or activated) and the file changed meanwhile. The
// refresh waits while the owner holds input that is not saved, while the owner is hidden and while
// another window stands above it; it runs when the owner says it has settled, when it is shown
// again or when its window is activated.
#include "core/changenotices.h"

#include <QObject>
#include <functional>

class QWidget;

namespace kb::ui {

class ChangeFollower : public QObject {
    Q_OBJECT
public:
    struct Owner {
        // Whether a change of this kind concerns the owner; an empty kind stands for any (the
        // file changed).
        std::function<bool(const QString &art, int planId)> concerns;
        // False while a refresh would replace input that is not saved, or while a save runs.
        std::function<bool()> mayRefresh;
        // Reads and shows the stored data again.
        std::function<void()> refresh;
    };
    ChangeFollower(QWidget *owner, Owner calls);

    // The owner is about to read its data itself: nothing is due, and the file's mark is taken anew.
    void readNow();
    // The owner's input was saved or dropped: a refresh that waited runs after the current step.
    void settled();
    bool isDue() const { return m_due; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void otherProgramSaved(const QString &art, int planId);
    void fileMayHaveChanged();
    void refreshIfDue();

    QWidget *m_owner;
    Owner m_calls;
    FileChanges m_fileChanges;
    bool m_due = false;
};

} // namespace kb::ui
