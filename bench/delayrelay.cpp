// A TCP relay on 127.0.0.1 that holds every piece of data for a fixed time in each direction, so a
// benchmark sees a database server as if it stood across a network; it also counts round trips.
//
//   delayrelay TARGET_HOST TARGET_PORT DELAY_MS
//
// Prints the port it listens on as the first line. Each line "count" on standard input answers
// with the round trips since the last "count": a round trip starts whenever the client sends after
// the server has answered (or sends first). Ends when standard input closes.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <unistd.h>

namespace {

// One direction of one connection: data leaves `to` DELAY_MS after it arrived, in order.
class DelayedPipe : public QObject {
public:
    DelayedPipe(QTcpSocket *from, QTcpSocket *to, int delayMs, QObject *parent)
        : QObject(parent), m_to(to), m_delayMs(delayMs) {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, &DelayedPipe::flush);
        connect(from, &QTcpSocket::readyRead, this, [this, from] {
            m_pending.push_back({m_clock.elapsed() + m_delayMs, from->readAll()});
            if (!m_timer.isActive())
                m_timer.start(m_delayMs);
            if (onData)
                onData();
        });
        // The other side closes only after what is still held has left.
        connect(from, &QTcpSocket::disconnected, this, [this] {
            m_closing = true;
            if (m_pending.empty())
                m_to->disconnectFromHost();
        });
        m_clock.start();
        // Data that came before this pipe existed would otherwise wait for the next arrival.
        if (from->bytesAvailable() > 0)
            QMetaObject::invokeMethod(from, &QTcpSocket::readyRead, Qt::QueuedConnection);
    }
    std::function<void()> onData;

private:
    struct Piece {
        qint64 due;
        QByteArray data;
    };
    void flush() {
        const qint64 now = m_clock.elapsed();
        while (!m_pending.empty() && m_pending.front().due <= now) {
            m_to->write(m_pending.front().data);
            m_pending.pop_front();
        }
        if (!m_pending.empty())
            m_timer.start(int(m_pending.front().due - now));
        else if (m_closing)
            m_to->disconnectFromHost();
    }

    QTcpSocket *m_to;
    int m_delayMs;
    QElapsedTimer m_clock;
    QTimer m_timer;
    std::deque<Piece> m_pending;
    bool m_closing = false;
};

struct Counter {
    qint64 roundTrips = 0;
};

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: delayrelay TARGET_HOST TARGET_PORT DELAY_MS\n");
        return 2;
    }
    const QString host = args[1];
    const quint16 port = quint16(args[2].toUInt());
    const int delayMs = args[3].toInt();

    Counter counter;
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost)) {
        std::fprintf(stderr, "delayrelay: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        while (QTcpSocket *client = server.nextPendingConnection()) {
            auto *upstream = new QTcpSocket(client);
            upstream->connectToHost(host, port);
            if (!upstream->waitForConnected(5000)) {
                client->close();
                client->deleteLater();
                continue;
            }
            auto clientTurn = std::make_shared<bool>(false);
            auto *up = new DelayedPipe(client, upstream, delayMs, client);
            auto *down = new DelayedPipe(upstream, client, delayMs, client);
            up->onData = [clientTurn, &counter] {
                if (!*clientTurn)
                    ++counter.roundTrips;
                *clientTurn = true;
            };
            down->onData = [clientTurn] { *clientTurn = false; };
            QObject::connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
        }
    });
    std::printf("%u\n", unsigned(server.serverPort()));
    std::fflush(stdout);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            app.quit();
            return;
        }
        if (QByteArray(buffer, int(n)).contains("count")) {
            std::printf("%lld\n", static_cast<long long>(counter.roundTrips));
            std::fflush(stdout);
            counter.roundTrips = 0;
        }
    });
    return app.exec();
}
