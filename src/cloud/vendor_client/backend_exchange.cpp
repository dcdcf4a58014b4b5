#include "cloud/vendor_client/backend_exchange.h"

#include "cloud/vendor_client/backend_errors.h"
#include "platform/address_rules.h"
#include "platform/timer.h"

#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroTimer>

#include <QtCore/QCoreApplication>
#include <QtCore/QList>
#include <QtCore/QStringDecoder>
#include <QtCore/QTimer>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

#include <algorithm>
#include <functional>
#include <memory>

// Outside the anonymous namespace: the coroutine's frame holds one.
struct BackendReplyDeleter
{
    void operator()(QObject* object) const { object->deleteLater(); }
};

namespace {

constexpr qint64 kSinkSliceBytes = 1024 * 1024;
constexpr int kSinkSlicesPerTurn = 4;
// What may wait in a sink, and in the reply's own buffer, before the reading pauses.
constexpr qint64 kSinkBacklogBytes = 16 * 1024 * 1024;

// The charset parameter of a Content-Type, in lower case; empty when there is none.
QByteArray charsetOf(const QByteArray& contentType)
{
    const QList<QByteArray> parts = contentType.split(';');
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray parameter = parts.at(i).trimmed();
        if (!parameter.toLower().startsWith("charset="))
            continue;
        QByteArray value = parameter.mid(8).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value.toLower();
    }
    return {};
}

QString decodeBody(const QByteArray& body, const QByteArray& contentType)
{
    QByteArray charset = charsetOf(contentType);
    if (charset.isEmpty()) {
        const QByteArray media = contentType.split(';').first().trimmed().toLower();
        charset = media.contains("json") ? QByteArray("utf-8") : QByteArray("iso-8859-1");
    }
    QStringDecoder decoder(charset.constData());
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Utf8);
    return decoder.decode(body);
}

void abortLater(QNetworkReply* reply)
{
    QMetaObject::invokeMethod(reply, [reply] { reply->abort(); }, Qt::QueuedConnection);
}

// Failures below HTTP (the connection, TLS, a reply that breaks the protocol). Qt reports an
// HTTP error status as an error too (400 as an invalid operation, 404 as content not found):
// with a status, that is an ordinary reply for the reply rule.
bool isTransportError(QNetworkReply::NetworkError error, bool hasStatus)
{
    const int code = int(error);
    if (code == QNetworkReply::NoError)
        return false;
    if (code < QNetworkReply::ProxyConnectionRefusedError || code == QNetworkReply::ProtocolUnknownError
        || code == QNetworkReply::ProtocolFailure)
        return true;
    return !hasStatus;
}

} // namespace

QNetworkAccessManager& backendNetwork()
{
    static QNetworkAccessManager* manager = [] {
        auto* created = new QNetworkAccessManager(QCoreApplication::instance());
        return created;
    }();
    return *manager;
}

void keepRedirectsOnHost(QNetworkRequest& request)
{
    // Qt asks before each hop, so a refused one never reaches the other host.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(AddressRules::kMaxRedirects);
}

void watchRedirects(QNetworkReply* reply, const QUrl& origin, QObject* context, bool* refused)
{
    QObject::connect(reply, &QNetworkReply::redirected, context, [reply, origin, refused](const QUrl& target) {
        // Every hop is measured against the address the client chose, not the previous hop.
        if (AddressRules::isFollowableRedirect(origin, reply->url().resolved(target))) {
            Q_EMIT reply->redirectAllowed();
            return;
        }
        *refused = true;
        abortLater(reply);
    });
}

QCoro::Task<BackendHttpReply> sendBackendRequest(BackendHttpRequest request)
{
    QNetworkRequest networkRequest(request.url);
    if (!request.authorization.isEmpty())
        networkRequest.setRawHeader("Authorization", request.authorization);
    QNetworkReply* raw = nullptr;
    if (request.method == BackendHttpRequest::Method::Post) {
        networkRequest.setHeader(QNetworkRequest::ContentTypeHeader,
                                 request.contentType.isEmpty() ? QByteArrayLiteral("application/json; charset=utf-8")
                                                               : request.contentType);
        networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        if (request.bodyDevice) {
            networkRequest.setHeader(QNetworkRequest::ContentLengthHeader, request.bodyDevice->size());
            raw = backendNetwork().post(networkRequest, request.bodyDevice);
        } else {
            raw = backendNetwork().post(networkRequest, request.body);
        }
    } else {
        keepRedirectsOnHost(networkRequest);
        raw = backendNetwork().get(networkRequest);
    }
    const std::unique_ptr<QNetworkReply, BackendReplyDeleter> reply(raw);
    if (request.replySink)
        raw->setReadBufferSize(kSinkBacklogBytes);

    // Every connection below dies with `context`, before this frame's locals do.
    auto context = std::make_unique<QObject>();
    bool redirectRefused = false;
    watchRedirects(raw, request.url, context.get(), &redirectRefused);
    bool timedOut = false;
    bool tooLarge = false;
    bool sinkFailed = false;
    QByteArray received;
    qint64 sunk = 0;
    QIODevice* const sink = request.replySink;
    const qint64 cap = request.maxReplyBytes;
    // An abort finishes the reply, and the awaiting coroutine resumes inside that call: it is
    // queued, so that the coroutine never destroys the timer or a connection from within it.
    const std::unique_ptr<Timer> deadline =
        TimerFactory::instance().create(TimerFactory::Kind::SingleShot, [&timedOut, raw] {
            timedOut = true;
            abortLater(raw);
        });
    deadline->start(request.timeoutMs);
    QObject::connect(raw, &QNetworkReply::metaDataChanged, context.get(), [&tooLarge, raw, cap] {
        const QVariant length = raw->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > cap && !tooLarge) {
            tooLarge = true;
            abortLater(raw);
        }
    });
    // Takes what has arrived; false once the reply is refused (too large, the sink failed). A
    // sink takes it in slices through one buffer, a few per turn of the event loop: a reply of
    // hundreds of megabytes neither holds this thread nor allocates its pieces anew.
    QByteArray slice;
    bool sinkFull = false;  // the sink holds its backlog: nothing more until it writes some
    const std::function<bool()> take = [&received, &sunk, &tooLarge, &sinkFailed, &slice, &sinkFull, sink, raw, cap] {
        if (tooLarge || sinkFailed)
            return false;
        // What has arrived, not the whole allowance: a read of up to the limit (64 MiB for the
        // store's echo) allocates that much anew on every call.
        const qint64 arrived = raw->bytesAvailable();
        if (!sink) {
            received += raw->read(std::min(arrived, cap + 1 - received.size()));
            tooLarge = received.size() > cap;
            return !tooLarge;
        }
        if (slice.isEmpty())
            slice.resize(kSinkSliceBytes);
        for (int i = 0; i < kSinkSlicesPerTurn; ++i) {
            sinkFull = sink->bytesToWrite() >= kSinkBacklogBytes;
            if (sinkFull)
                break;
            const qint64 wanted = std::min({raw->bytesAvailable(), cap + 1 - sunk, kSinkSliceBytes});
            if (wanted <= 0)
                break;
            const qint64 got = raw->read(slice.data(), wanted);
            if (got <= 0)
                break;
            sunk += got;
            if (sunk > cap) {
                tooLarge = true;
                return false;
            }
            if (sink->write(slice.constData(), got) != got) {
                sinkFailed = true;
                return false;
            }
        }
        return true;
    };
    // What a turn left is taken in the next one (one such call waits at a time).
    bool morePending = false;
    std::function<void()> pump;
    pump = [&take, &pump, &morePending, &sinkFull, &context, raw] {
        morePending = false;
        if (!take()) {
            abortLater(raw);
            return;
        }
        if (raw->bytesAvailable() > 0 && !morePending && !sinkFull) {
            morePending = true;
            QMetaObject::invokeMethod(context.get(), [&pump] { pump(); }, Qt::QueuedConnection);
        }
    };
    QObject::connect(raw, &QIODevice::readyRead, context.get(), [&pump, &morePending] {
        if (!morePending)
            pump();
    });
    if (sink) {
        // The sink wrote some of its backlog (told from its own thread, queued here).
        QObject::connect(sink, &QIODevice::bytesWritten, context.get(), [&pump, &morePending, &sinkFull, sink, raw] {
            if (!sinkFull || sink->bytesToWrite() >= kSinkBacklogBytes || raw->isFinished())
                return;
            sinkFull = false;
            if (!morePending)
                pump();
        });
    }

    if (!raw->isFinished())
        co_await raw;
    deadline->stop();
    if (!tooLarge && !timedOut) {
        // The rest, still a few slices per turn; while the sink is full, a turn a millisecond.
        while (take() && sink && raw->bytesAvailable() > 0) {
            QTimer turn;
            turn.setSingleShot(true);
            turn.start(sinkFull ? 1 : 0);
            co_await turn;
        }
    }
    context.reset();

    if (redirectRefused)
        throw BackendNetworkError(kRedirectRefusedMessage);
    if (timedOut)
        throw BackendTimeoutError("The request timed out after " + std::to_string(request.timeoutMs) + " ms");
    if (tooLarge)
        throw BackendNetworkError("The reply is larger than " + std::to_string(cap) + " bytes");
    if (sinkFailed)
        throw BackendNetworkError("The reply could not be written: " + sink->errorString().toStdString());
    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (isTransportError(raw->error(), status.isValid()) || !status.isValid())
        throw BackendNetworkError("The request failed: " + raw->errorString().toStdString());
    // A reply cut short without the transport noticing (its body shorter than announced).
    const QVariant length = raw->header(QNetworkRequest::ContentLengthHeader);
    const qint64 receivedBytes = sink ? sunk : received.size();
    if (length.isValid() && !raw->hasRawHeader("Content-Encoding") && length.toLongLong() != receivedBytes)
        throw BackendNetworkError("The reply was cut short");

    BackendHttpReply result;
    result.status = status.toInt();
    result.contentType = raw->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    result.bodyBytes = receivedBytes;
    if (!sink)
        result.body = decodeBody(received, result.contentType);
    co_return result;
}
