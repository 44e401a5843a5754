/*
 * Pushes one override cursor and pops it once, on release() or destruction; Qt stacks these, so
 * guards can nest.
 */
#include "waitcursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace kb {

WaitCursor::WaitCursor() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor() {
    release();
}

void WaitCursor::release() {
    if (m_active)
        QGuiApplication::restoreOverrideCursor();
    m_active = false;
}

} // namespace kb
