#pragma once
// Plain HTTP(S) GET into a local file while the caller's window keeps processing its events.
#include "core/result.h"

#include <QObject>

class QIODevice;
class QNetworkAccessManager;
class QNetworkReply;
class QUrl;

namespace kb::update {

class HttpClient : public QObject {
    Q_OBJECT
public:
    explicit HttpClient(QObject *parent = nullptr);
    ~HttpClient() override;

    // Writes the response body to `target`. Fails on no connection, an error status, a stalled
    // transfer, a write error, a body longer than `maxBytes` (stopped there) or abort(); what was
    // written by then stays in `target`.
    Status get(const QUrl &url, QIODevice &target, qint64 maxBytes);
    // Ends the running transfer with an error.
    void abort();
    bool isRunning() const { return m_reply != nullptr; }
    // True when the last transfer was stopped at its size limit.
    bool exceededLimit() const { return m_exceededLimit; }

    // A transfer that receives nothing for this long is given up (30 seconds unless set).
    void setStallTimeout(int ms) { m_stallTimeoutMs = ms; }
    int stallTimeout() const { return m_stallTimeoutMs; }

    // Why the last transfer failed, for telling the user what to do. NotAnswering: the server took
    // the request but sent nothing for the stall timeout.
    enum class Cause { None, Unreachable, NotAnswering, NotFound, ServerError, TooLarge, WriteError, Other };
    Cause lastCause() const { return m_cause; }

Q_SIGNALS:
    void transferStarted();
    void transferProgress(qint64 received);
    void transferEnded();

private:
    QNetworkAccessManager *m_manager;
    QNetworkReply *m_reply = nullptr;
    bool m_exceededLimit = false;
    bool m_aborted = false;
    int m_stallTimeoutMs = 30000;
    Cause m_cause = Cause::None;
};

} // namespace kb::update
