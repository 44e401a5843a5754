#pragma once
// Starting the main window on a throw-away folder and driving its pages as a user does.
#include "app/mainwindow.h"
#include "core/changenotices.h"
#include "testutil.h"
#include "widgets/dateedit.h"
#include "widgettestutil.h"

#include <QApplication>
#include <QFile>
#include <QSignalSpy>

namespace kbtest {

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

// Types the digits of a date ("31022017") into a date field from its first position.
inline void typeDate(kb::ui::DateEdit *field, const QString &digits) {
    QLineEdit *edit = field->lineEdit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    edit->setCursorPosition(0);
    QTest::keyClicks(edit, digits);
}

// Another program runs `sql` and tells of it as its save does, with the notice `art`: a server
// tells at once, and this returns once the notice was handled; a file is asked when the main window
// is activated again.
inline void otherProgramSaves(const ProgramFolder &pf, QWidget *window, const QString &art,
                              const QString &sql) {
    QVERIFY(execElsewhere(pf.folders, sql));
    if (onServer()) {
        QSignalSpy notices(&kb::ChangeNotices::instance(), &kb::ChangeNotices::changed);
        QVERIFY(execElsewhere(pf.folders, QStringLiteral("SELECT pg_notify('kaderblatt', '%1')").arg(art)));
        QTRY_COMPARE(notices.size(), 1);
        return;
    }
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
}

} // namespace kbtest
