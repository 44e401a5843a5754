#pragma once
// Finding and pressing widgets of the league window by their object names.
#include <QAbstractButton>
#include <QTest>
#include <QWidget>

namespace kbtest {

template <class T> T *child(QWidget *w, const char *name) {
    T *c = w->findChild<T *>(QLatin1String(name));
    if (!c)
        qFatal("no widget %s", name);
    return c;
}

// Clicks an enabled button; a disabled one fails the test.
inline void click(QWidget *w, const char *name) {
    QAbstractButton *b = child<QAbstractButton>(w, name);
    QVERIFY2(b->isEnabled(), name);
    b->click();
}

} // namespace kbtest
