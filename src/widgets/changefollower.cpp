#include "changefollower.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace kb::ui {

ChangeFollower::ChangeFollower(QWidget *owner, Owner calls)
    : QObject(owner), m_owner(owner), m_calls(std::move(calls)) {
    ChangeNotices &notices = ChangeNotices::instance();
    notices.follow();
    connect(&notices, &ChangeNotices::changed, this, &ChangeFollower::otherProgramSaved);
    owner->installEventFilter(this);
    m_fileChanges.take();
}

void ChangeFollower::readNow() {
    m_due = false;
    m_fileChanges.take();
}

void ChangeFollower::settled() {
    // After the step in progress, which may still work with what is shown.
    if (m_due)
        QTimer::singleShot(0, this, &ChangeFollower::refreshIfDue);
}

void ChangeFollower::otherProgramSaved(const QString &art, int planId) {
    if (!m_calls.concerns(art, planId))
        return;
    m_due = true;
    refreshIfDue();
}

void ChangeFollower::fileMayHaveChanged() {
    if (m_fileChanges.sinceTaken())
        otherProgramSaved(QString(), 0);
    else
        refreshIfDue();
}

bool ChangeFollower::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_owner) {
        if (event->type() == QEvent::WindowActivate)
            fileMayHaveChanged();
        else if (event->type() == QEvent::Show)
            // After the step that shows the owner, which may read the data itself.
            QTimer::singleShot(0, this, &ChangeFollower::fileMayHaveChanged);
    }
    return QObject::eventFilter(watched, event);
}

void ChangeFollower::refreshIfDue() {
    if (!m_due || !m_owner->isVisible() || !m_calls.mayRefresh())
        return;
    // A question or another window on top ends first; this window's activation brings the refresh.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != m_owner->window())
        return;
    m_due = false;
    // Marked before reading: a commit while it reads brings one more refresh, never none.
    m_fileChanges.take();
    m_calls.refresh();
}

} // namespace kb::ui
