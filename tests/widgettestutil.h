#pragma once
// Driving windows in tests as a user does: widgets found by their object names, buttons clicked,
// text typed. Including this header also makes ScriptedDialogs faults (a question without a queued
// answer, answers never asked for) fail the running test.
#include "widgets/dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>

namespace kbtest {

// Records a fault of the dialog script as a failure of the running test; between tests nothing
// could be blamed, so the program stops.
inline void failScriptedDialogs(const QString &text) {
    if (!QTest::currentTestFunction())
        qFatal("ScriptedDialogs: %s", qPrintable(text));
    if (!QTest::currentTestFailed()) // the first failure of a test says more than this follow-up
        QTest::qFail(qPrintable(QStringLiteral("ScriptedDialogs: ") + text), __FILE__, __LINE__);
}
inline const bool scriptedDialogsFailTests =
    (kb::ui::ScriptedDialogs::setFailureHandler(&failScriptedDialogs), true);

// A widget that must exist; a missing one stops the test program with its name.
template <class T> T *child(QWidget *root, const char *name) {
    T *c = root->findChild<T *>(QLatin1String(name));
    if (!c)
        qFatal("widget %s missing", name);
    return c;
}
template <class T> T *child(QWidget &root, const char *name) {
    return child<T>(&root, name);
}

// A widget that may be missing: nullptr and a warning, for tests that check it with QVERIFY.
template <class T> T *find(QWidget *root, const char *name) {
    auto *w = root->findChild<T *>(QLatin1String(name));
    if (!w)
        qWarning("widget %s not found", name);
    return w;
}

// Shows the window and waits until it is on screen.
inline bool exposed(QWidget &w) {
    w.show();
    return QTest::qWaitForWindowExposed(&w);
}

// Clicks an enabled button with the mouse; a disabled one fails the test. A button on a page not
// shown yet cannot take mouse events and is pressed directly.
inline void click(QWidget *root, const char *name) {
    QAbstractButton *b = child<QAbstractButton>(root, name);
    QVERIFY2(b->isEnabled(), name);
    if (b->isVisible())
        QTest::mouseClick(b, Qt::LeftButton);
    else
        b->click();
}
inline void click(QWidget &root, const char *name) {
    click(&root, name);
}

// Replaces the text of a line edit by typing; text beyond Latin-1 arrives as typed input does.
inline void typeInto(QLineEdit *edit, const QString &text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    for (QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(edit, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// The radio button of a group with this caption.
inline QRadioButton *choice(QWidget *group, const QString &text) {
    for (auto *b : group->findChildren<QRadioButton *>())
        if (b->text() == text)
            return b;
    qWarning() << "no choice" << text;
    return nullptr;
}

// The texts of a combo box's items, in their order.
inline QStringList itemTexts(const QComboBox *box) {
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// The folder named by KB_SCREENSHOT_DIR, where tests leave pictures of windows to look at; empty
// when it is not set.
inline QString screenshotDir() {
    return qEnvironmentVariable("KB_SCREENSHOT_DIR");
}
// Saves a picture of the window there under `name` ("spieler.png"), when it is set.
inline void maybeScreenshot(QWidget *w, const QString &name) {
    if (const QString dir = screenshotDir(); !dir.isEmpty())
        w->grab().save(dir + u'/' + name);
}

// Works on the next modal dialog once it shows; a dialog still open afterwards is rejected, so a
// failed check inside cannot leave the test waiting.
inline void onNextDialog(std::function<void(QDialog *)> work) {
    QTimer::singleShot(0, qApp, [work] {
        auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!d) {
            qWarning("no modal dialog");
            return;
        }
        work(d);
        if (d->isVisible())
            d->reject();
    });
}

} // namespace kbtest
