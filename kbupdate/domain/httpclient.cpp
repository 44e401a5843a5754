/*
 * Runs one download at a time and makes an asynchronous network reply look like a blocking call.
 * get() waits in a local event loop, so the caller's events go on and may reach abort() or get()
 * again meanwhile; m_reply marks the running transfer. Data goes to the target piece by piece, and
 * passing the limit or failing to write aborts the reply from inside. Once the loop has ended, the
 * reply's error, its HTTP status and the flags set on the way become a Status and a Cause.
 */
#include "httpclient.h"

#include <QEventLoop>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace kb::update {
namespace {

// A reply without any status, as when no response came, passes here, so the final verdict also
// needs reply->error().
bool isSuccessStatus(const QNetworkReply *reply) {
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return !status.isValid() || (status.toInt() >= 200 && status.toInt() < 300);
}

HttpClient::Cause causeOf(const QNetworkReply *reply, bool tooLong, bool writeFailed) {
    using Cause = HttpClient::Cause;
    // Stops made by get() itself are tested first: they leave OperationCanceledError in the reply,
    // which would read as Unreachable below.
    if (tooLong)
        return Cause::TooLarge;
    if (writeFailed)
        return Cause::WriteError;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && (status.toInt() == 404 || status.toInt() == 410))
        return Cause::NotFound;
    if (status.isValid() && !isSuccessStatus(reply))
        return Cause::ServerError;
    switch (reply->error()) {
    case QNetworkReply::NoError:
        return Cause::None;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError: // the stall timeout before the request went out
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        return Cause::Unreachable;
    case QNetworkReply::ContentNotFoundError:
        return Cause::NotFound;
    default:
        return Cause::Other;
    }
}

} // namespace

HttpClient::HttpClient(QObject *parent) : QObject(parent), m_manager(new QNetworkAccessManager(this)) {}

HttpClient::~HttpClient() {
    abort();
}

Status HttpClient::get(const QUrl &url, QIODevice &target, qint64 maxBytes) {
    if (m_reply)
        return Status::failure(QStringLiteral("Es läuft bereits ein Download."));
    m_cause = Cause::None;
    m_aborted = false;
    QNetworkRequest request(url);
    request.setTransferTimeout(m_stallTimeoutMs);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    QNetworkReply *reply = m_manager->get(request);
    m_reply = reply;
    Q_EMIT transferStarted();

    qint64 received = 0;
    QString writeError;
    bool &tooLong = m_exceededLimit;
    tooLong = false;
    const auto takeData = [&] {
        // The body of an error status is no file of ours.
        if (!reply->isOpen() || !isSuccessStatus(reply) || !writeError.isEmpty() || tooLong)
            return;
        // Never more than the limit in memory or on disk.
        const QByteArray chunk = reply->read(maxBytes - received + 1);
        if (chunk.isEmpty())
            return;
        // The read asks for one byte more than is left, which makes an overrun visible. With
        // maxBytes 100 and 90 received it asks for 11: getting 11 makes 101 and stops with 90
        // bytes written, getting 10 makes exactly 100 and passes.
        if (received + chunk.size() > maxBytes) {
            tooLong = true;
            reply->abort();
            return;
        }
        if (target.write(chunk) != chunk.size()) {
            writeError = target.errorString();
            reply->abort();
            return;
        }
        received += chunk.size();
        Q_EMIT transferProgress(received);
    };
    connect(reply, &QNetworkReply::readyRead, this, takeData);
    // A server that took the request and then falls silent is not answering, not unreachable.
    bool requestSent = false;
    connect(reply, &QNetworkReply::requestSent, this, [&requestSent] { requestSent = true; });
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A slot of transferStarted() may already have called abort(). The reply has then finished
    // before `loop` was connected, and exec() would wait for a quit that never comes.
    if (!reply->isFinished())
        loop.exec();
    // Fetches what is still buffered without a further readyRead; after a stop the checks at the
    // top of takeData make this do nothing.
    takeData();

    m_reply = nullptr;
    // takeData refers to locals of this call, so it must not be called any more. The reply itself
    // is still read below, as deleteLater() leaves the deletion to the event loop.
    reply->disconnect(this);
    reply->deleteLater();
    Q_EMIT transferEnded();

    m_cause = causeOf(reply, tooLong, !writeError.isEmpty());
    // Qt's transfer timeout ends in the same error code as an abort, so a stall is what remains
    // once abort(), the size limit and a write error are ruled out.
    const bool stalled = !m_aborted && !tooLong && writeError.isEmpty() &&
                         reply->error() == QNetworkReply::OperationCanceledError;
    if (stalled && requestSent) {
        m_cause = Cause::NotAnswering;
        const double seconds = m_stallTimeoutMs / 1000.0;
        return Status::failure(
            QStringLiteral("Der Server %1 antwortet nicht: nach %2 %3 ohne Antwort wurde der "
                           "Download von %4 abgebrochen.")
                .arg(url.host(), QLocale(QLocale::German).toString(seconds, 'g', 4),
                     seconds == 1 ? QStringLiteral("Sekunde") : QStringLiteral("Sekunden"),
                     url.toDisplayString()));
    }
    if (tooLong)
        return Status::failure(QStringLiteral("%1 ist größer als die erwarteten %2 Bytes; der Download wurde "
                                              "abgebrochen.")
                                   .arg(url.toDisplayString(), QString::number(maxBytes)));
    if (!writeError.isEmpty())
        return Status::failure(QStringLiteral("Die Datei kann nicht geschrieben werden: %1").arg(writeError));
    if (reply->error() != QNetworkReply::NoError || !isSuccessStatus(reply))
        return Status::failure(QStringLiteral("Download von %1 abgebrochen: %2")
                                   .arg(url.toDisplayString(), reply->errorString()));
    return Status::success();
}

// Only stops the reply; get() then leaves its loop, clears m_reply and returns the failure.
// Without a running transfer this does nothing.
void HttpClient::abort() {
    if (m_reply) {
        m_aborted = true;
        m_reply->abort();
    }
}

} // namespace kb::update
