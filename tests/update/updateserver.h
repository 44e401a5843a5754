#pragma once
// A small HTTP server on loopback for the updater's tests: serves a folder and records requests;
// with the published fixture files and an older local installation.
#include "domain/signing.h"
#include "domain/updateinfo.h"
#include "domain/updatesettings.h"
#include "testutil.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <functional>

namespace kbtest {

class UpdateServer : public QTcpServer {
public:
    // Files below `root`, requested as "/U_KB8/<name>".
    explicit UpdateServer(const QString &root) : m_root(root) {
        connect(this, &QTcpServer::newConnection, this, &UpdateServer::accept);
        listen(QHostAddress::LocalHost);
    }

    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1/").arg(serverPort()); }
    // Paths asked for, in order.
    QStringList requests;
    // Bodies served instead of the files (a file replaced on its way).
    QHash<QString, QByteArray> replaced;
    // Takes requests but never answers (a server that hangs); `onSilentRequest` runs for each.
    bool silent = false;
    std::function<void()> onSilentRequest;

private:
    void accept() {
        while (QTcpSocket *socket = nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
        }
    }

    void answer(QTcpSocket *socket) {
        QByteArray &buffer = m_pending[socket];
        buffer += socket->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
        m_pending.remove(socket);
        const QString path = requestLine.size() > 1
                                 ? QString::fromUtf8(QByteArray::fromPercentEncoding(requestLine[1]))
                                 : QString();
        requests << path;
        if (silent) {
            if (onSilentRequest)
                onSilentRequest();
            return;
        }
        QByteArray body;
        bool found = false;
        if (replaced.contains(path)) {
            body = replaced.value(path);
            found = true;
        } else if (!path.contains(QStringLiteral(".."))) {
            QFile file(m_root + path);
            found = file.open(QIODevice::ReadOnly);
            if (found)
                body = file.readAll();
        }
        const QByteArray status = found ? "200 OK" : "404 Not Found";
        if (!found)
            body = "nicht gefunden";
        socket->write("HTTP/1.1 " + status +
                      "\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    QString m_root;
    QHash<QTcpSocket *, QByteArray> m_pending;
};

const QString published = QStringLiteral(KB_TEST_DATA "/update/published/");
const QString infoTemplate = QStringLiteral(KB_TEST_DATA "/update/TEST_KB8.CSV");

inline void writeFile(const QString &path, const QByteArray &content, const QDate &day) {
    // Late in the day: the check compares whole days only.
    QVERIFY(writeBytes(path, content, QDateTime(day, QTime(23, 30))));
}

// Every file below a folder with its content, to show that nothing changed.
inline QMap<QString, QByteArray> snapshot(const QString &dir) {
    QMap<QString, QByteArray> files;
    QDir root(dir);
    for (const QString &name : root.entryList(QDir::Files | QDir::Hidden)) // program folder
        files.insert(name, fileBytes(root.filePath(name)));
    QDir reports(dir + QStringLiteral("/Berichte"));
    for (const QString &name : reports.entryList(QDir::Files | QDir::Hidden))
        files.insert(QStringLiteral("Berichte/") + name, fileBytes(reports.filePath(name)));
    return files;
}

// The published files in `serverRoot` + "/U_KB8/" with an information file signed by `key`.
inline void publish(const QString &serverRoot, const kb::update::KeyPair &key) {
    const QString dir = serverRoot + QStringLiteral("/U_KB8/");
    QDir().mkpath(dir);
    for (const QString &name : QDir(published).entryList(QDir::Files))
        QVERIFY(QFile::copy(published + name, dir + name));
    const QByteArray text = fileBytes(infoTemplate);
    const kb::Result<QByteArray> filled = kb::update::fillSizesAndHashes(text, dir);
    QVERIFY2(filled.ok(), qPrintable(filled.error()));
    const kb::Result<QByteArray> sig = kb::update::signData(filled.value(), key.privatePem);
    QVERIFY(sig.ok());
    QFile info(dir + QStringLiteral("TEST_KB8.CSV"));
    QVERIFY(info.open(QIODevice::WriteOnly));
    info.write(filled.value());
    QFile sigFile(dir + QStringLiteral("TEST_KB8.CSV.sig"));
    QVERIFY(sigFile.open(QIODevice::WriteOnly));
    sigFile.write(sig.value());
}

// An older installation: program 8.0.0.1 and manual from January, the help file and one
// template current, the other template missing.
inline void installOld(const kb::update::Places &places) {
    const QDate january(2017, 1, 15);
    writeFile(places.programDir + QStringLiteral("kaderblatt8"), "alt\nKBFILEVERSION=8.0.0.1\n", january);
    writeFile(places.programDir + QStringLiteral("Kaderblatt_Handbuch.PDF"), "altes Handbuch", january);
    writeFile(places.programDir + QStringLiteral("Kaderblatt.chm"), "Hilfe", january);
    writeFile(places.reportDir + QStringLiteral("KB_Tabelle.fr3"), "Tabelle", january);
}

} // namespace kbtest
