#pragma once
// Starting the main window on a throw-away folder and driving its pages as a user does.
#include "app/mainwindow.h"
#include "testutil.h"
#include "widgets/dateedit.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

namespace kbtest {

// Runs the statements of a fixture file, one per line; lines starting with "--" are comments.
inline void load(const QString &fixture) {
    QFile f(QStringLiteral(KB_TEST_DATA "/masterdata/") + fixture);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
    for (const QString &line : QString::fromUtf8(f.readAll()).split(u'\n')) {
        const QString sql = line.trimmed();
        if (!sql.isEmpty() && !sql.startsWith(QStringLiteral("--")))
            exec(sql.chopped(sql.endsWith(u';') ? 1 : 0));
    }
}

// The start sequence on the folder, the window shown and active.
inline std::unique_ptr<kb::ui::TStart> startShown(ProgramFolder &pf) {
    auto w = std::make_unique<kb::ui::TStart>(pf.session);
    const kb::Status s = w->FormCreate();
    if (!s.ok()) {
        qWarning().noquote() << s.error();
        return nullptr;
    }
    w->show();
    if (!QTest::qWaitForWindowActive(w.get()))
        return nullptr;
    return w;
}

template <class T> T *find(QWidget *root, const char *name) {
    auto *w = root->findChild<T *>(QLatin1String(name));
    if (!w)
        qWarning("widget %s not found", name);
    return w;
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

// Types the digits of a date ("31022017") into a date field from its first position.
inline void typeDate(kb::ui::DateEdit *field, const QString &digits) {
    QLineEdit *edit = field->lineEdit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    edit->setCursorPosition(0);
    QTest::keyClicks(edit, digits);
}

inline QRadioButton *choice(QWidget *group, const QString &text) {
    for (auto *b : group->findChildren<QRadioButton *>())
        if (b->text() == text)
            return b;
    qWarning() << "no choice" << text;
    return nullptr;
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
