#pragma once
// A stand-in for the mail hand-off (xdg-email) for tests: put its folder first on PATH.
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTest>

namespace kbtest {

// Writes each argument on a line of its own to $FAKE_MAIL_LOG and exits with the code in
// $FAKE_MAIL_EXIT (0 when unset).
inline void installFakeMailer(const QString &dir) {
    QFile script(dir + QStringLiteral("/xdg-email"));
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$FAKE_MAIL_LOG\"\n"
                 "exit ${FAKE_MAIL_EXIT:-0}\n");
    script.close();
    QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

// The arguments the stand-in was called with, or "<nicht aufgerufen>".
inline QStringList loggedArguments(const QString &log) {
    QFile f(log);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("<nicht aufgerufen>")};
    QString text = QString::fromUtf8(f.readAll());
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text.split(u'\n');
}

} // namespace kbtest
