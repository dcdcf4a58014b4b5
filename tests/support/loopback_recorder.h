#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPair>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtNetwork/QHostAddress>

#include <functional>
#include <memory>
#include <vector>

class QTcpServer;
class QTcpSocket;

// A recording HTTP/1.1 server of a test's own, on a loopback address and a port the system
// picks, for the tests where the wire form is the point: it keeps every request it receives
// and answers each as the test scripts it, including answers no real server would give (a
// body that never ends, a redirect elsewhere, bytes that are not what they claim). It runs on
// the test's own event loop; nothing in it waits on the wall clock.
class LoopbackRecorder : public QObject
{
public:
    struct Request
    {
        QByteArray method;
        QByteArray target;  // the path and query as sent
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        QByteArray path() const;                          // the target without its query
        QByteArray header(const QByteArray& name) const;  // case-insensitive; empty when absent
        // Whether `text` appears anywhere in the request: its target, headers or body.
        bool carries(const QByteArray& text) const;
    };
    struct Answer
    {
        int status = 200;
        QList<QPair<QByteArray, QByteArray>> headers;  // Content-Type, Location...
        QByteArray body;
        // The Content-Length sent: the body's size when -1; none at all when -2.
        qint64 contentLength = -1;
        // The connection stays open after the body, for trickle() (a body that never ends).
        bool keepOpen = false;
    };
    using Script = std::function<Answer(const Request&)>;

    explicit LoopbackRecorder(const QHostAddress& address = QHostAddress(QHostAddress::LocalHost));
    ~LoopbackRecorder() override;

    bool isListening() const;
    quint16 port() const;
    // "http://<address>:<port>"
    QString origin() const;

    // How every request is answered (a 404 until one is set).
    void setScript(Script script) { m_script = std::move(script); }
    // The same answer for every request.
    void answerAlways(Answer answer);

    const std::vector<Request>& requests() const { return m_requests; }
    void clear() { m_requests.clear(); }
    // Writes `bytes` to every connection kept open; how many connections took them.
    int trickle(const QByteArray& bytes);
    // The connections kept open now.
    int keptConnections() const;
    // Closes the connections kept open.
    void closeOpenConnections();

    // An answer whose body is JSON.
    static Answer json(const QByteArray& body, int status = 200);
    // A redirect to `location`.
    static Answer redirect(const QString& location, int status = 302);

private:
    struct Connection;
    void accept();
    void read(Connection& connection);
    void respond(Connection& connection, Request request);

    std::unique_ptr<QTcpServer> m_server;
    QHostAddress m_address;
    Script m_script;
    std::vector<Request> m_requests;
    std::vector<std::unique_ptr<Connection>> m_connections;
};
