#pragma once
// A small HTTP server on loopback for the updater's tests: serves a folder and records requests.
#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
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

} // namespace kbtest
