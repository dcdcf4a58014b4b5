#pragma once

#include <QCoro/QCoroTask>

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QUrl>

class QIODevice;
class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;
class QObject;

// One HTTP exchange with the backend, awaited on the event loop's thread.
struct BackendHttpRequest
{
    enum class Method { Get, Post };
    Method method = Method::Post;
    QUrl url;
    QByteArray body;                            // POST only, sent as JSON in UTF-8
    // POST only: another media type for the body (an OAuth form); JSON in UTF-8 when empty.
    QByteArray contentType;
    // An Authorization header ("Bearer ..."), for the sign-in's own requests only.
    QByteArray authorization;
    // POST only: the body read from this device instead of `body` (a large push streamed from
    // a file). It must stay open and unread from until the exchange ends; its size is sent.
    QIODevice* bodyDevice = nullptr;
    // The reply's body written to this device instead of being held (a large pull spooled to a
    // file); `maxReplyBytes` still bounds it and BackendHttpReply::body stays empty. A sink that
    // writes on its own (its bytesToWrite() counting what waits) is given no more while 16 MiB
    // wait, until its bytesWritten() signal, and the reply then stops reading from the
    // connection: the body never gathers in memory faster than the sink takes it.
    QIODevice* replySink = nullptr;
    int timeoutMs = 30000;                      // bounds the whole exchange
    qint64 maxReplyBytes = 4 * 1024 * 1024;     // a larger reply fails and is dropped
};

struct BackendHttpReply
{
    int status = 0;
    QString body;  // read in the charset of its Content-Type (UTF-8 for JSON, else Latin-1)
    QByteArray contentType;
    qint64 bodyBytes = 0;  // the bytes received (also when written to a sink)
};

// Sends the request and waits for the whole reply. A POST carries the one header Content-Type
// "application/json; charset=utf-8" and follows no redirect; a GET follows only redirects
// that keep to its host (AddressRules::isFollowableRedirect), and one that leaves it fails
// before anything is sent there. Throws BackendTimeoutError when
// the time-out (a timer of the platform's factory) runs out first, and BackendNetworkError
// when the connection fails, the reply is cut short or exceeds `maxReplyBytes`. A reply of any
// HTTP status is returned. Neither the body nor the address reaches the log.
QCoro::Task<BackendHttpReply> sendBackendRequest(BackendHttpRequest request);

// The one network access manager of the backend clients (made on first use, on this thread).
QNetworkAccessManager& backendNetwork();

// The redirect rule for a request sent through backendNetwork() outside sendBackendRequest
// (the updater's installer): set on the request before it is sent, then watched on its reply,
// which follows each redirect the rule allows and is aborted at the first it refuses, with
// `*refused` set. The connection lives with `context`.
void keepRedirectsOnHost(QNetworkRequest& request);
void watchRedirects(QNetworkReply* reply, const QUrl& origin, QObject* context, bool* refused);

// What a request fails with when its reply redirected it to another host.
inline constexpr const char* kRedirectRefusedMessage = "The reply redirected the request to another address";
