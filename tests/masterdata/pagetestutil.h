#pragma once
// Starting the main window on a throw-away folder and driving its pages as a user does.
#include "app/mainwindow.h"
#include "testutil.h"
#include "widgets/dateedit.h"
#include "widgettestutil.h"

#include <QFile>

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

} // namespace kbtest
