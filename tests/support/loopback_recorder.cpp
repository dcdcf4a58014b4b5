/*
 * Speaks just enough HTTP/1.1 over Qt sockets to store what a client sent and write back an answer
 * chosen by the script. A new socket goes from accept() to read(), which gathers bytes until a
 * whole request is there, and then to respond(), which records it before answering. Connection
 * records stay in the list until the recorder is destroyed, so the later calls on kept connections
 * must check each socket's state. Everything is driven by signals, so the event loop has to run
 * for requests to arrive.
 */
#include "support/loopback_recorder.h"

#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <algorithm>

namespace {

// Bounds the bytes buffered for one connection, head and body together; read() aborts the
// connection once they exceed it.
constexpr qsizetype kMaxRequestBytes = 16 * 1024 * 1024;

QByteArray reasonOf(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 307: return "Temporary Redirect";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

} // namespace

struct LoopbackRecorder::Connection
{
    // Becomes null by itself when the socket deletes itself after disconnecting, while this record
    // lives on.
    QPointer<QTcpSocket> socket;
    QByteArray buffer;
    // Set once an answer with keepOpen has gone out. From then on read() parses no further request
    // here, and the flag stays set even after the socket closes.
    bool kept = false;
};

QByteArray LoopbackRecorder::Request::path() const
{
    const qsizetype query = target.indexOf('?');
    return query < 0 ? target : target.left(query);
}

QByteArray LoopbackRecorder::Request::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

// The target is tried both as sent and percent-decoded, so "a b" is found in "/x?q=a%20b". Of the
// headers only the values are searched, not the names.
bool LoopbackRecorder::Request::carries(const QByteArray& text) const
{
    // contains() is true for an empty array, so without this an empty text would match every
    // request.
    if (text.isEmpty())
        return false;
    if (target.contains(text) || QByteArray::fromPercentEncoding(target).contains(text) || body.contains(text))
        return true;
    return std::any_of(headers.begin(), headers.end(), [&text](const auto& h) { return h.second.contains(text); });
}

LoopbackRecorder::LoopbackRecorder(const QHostAddress& address)
    : m_server(std::make_unique<QTcpServer>()), m_address(address)
{
    QObject::connect(m_server.get(), &QTcpServer::newConnection, this, [this] { accept(); });
    m_server->listen(address, 0);
}

LoopbackRecorder::~LoopbackRecorder()
{
    for (const auto& connection : m_connections) {
        if (connection->socket) {
            // Cuts the signals to this object first, so that aborting cannot call back into a
            // recorder being torn down. The delete is needed because accept() left the socket
            // without a parent.
            QObject::disconnect(connection->socket, nullptr, this, nullptr);
            connection->socket->abort();
            delete connection->socket;
        }
    }
}

bool LoopbackRecorder::isListening() const
{
    return m_server->isListening();
}

quint16 LoopbackRecorder::port() const
{
    return m_server->serverPort();
}

QString LoopbackRecorder::origin() const
{
    return QStringLiteral("http://") + m_address.toString() + u':' + QString::number(port());
}

void LoopbackRecorder::answerAlways(Answer answer)
{
    m_script = [answer](const Request&) { return answer; };
}

LoopbackRecorder::Answer LoopbackRecorder::json(const QByteArray& body, int status)
{
    Answer answer;
    answer.status = status;
    answer.headers = {{"Content-Type", "application/json; charset=utf-8"}};
    answer.body = body;
    return answer;
}

LoopbackRecorder::Answer LoopbackRecorder::redirect(const QString& location, int status)
{
    Answer answer;
    answer.status = status;
    answer.headers = {{"Location", location.toUtf8()}};
    return answer;
}

void LoopbackRecorder::accept()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        // Takes the socket from the server, which would otherwise delete it as its child; the
        // destructor and deleteLater() own its end instead.
        socket->setParent(nullptr);
        auto connection = std::make_unique<Connection>();
        connection->socket = socket;
        // The lambda may hold this pointer because the record is on the heap: growth of the vector
        // moves the unique_ptr, not the record.
        Connection* raw = connection.get();
        m_connections.push_back(std::move(connection));
        QObject::connect(socket, &QTcpSocket::readyRead, this, [this, raw] { read(*raw); });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // Bytes may have arrived before readyRead was connected, and no new signal would announce
        // them.
        read(*raw);
    }
}

void LoopbackRecorder::read(Connection& connection)
{
    if (!connection.socket)
        return;
    connection.buffer += connection.socket->readAll();
    if (connection.buffer.size() > kMaxRequestBytes) {
        connection.socket->abort();
        return;
    }
    // One request after another on the same connection, as a client that keeps it alive sends.
    while (!connection.kept) {
        const qsizetype headEnd = connection.buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        // Splitting at '\n' leaves a '\r' on each line, which trimmed() removes.
        const QList<QByteArray> lines = connection.buffer.left(headEnd).split('\n');
        Request request;
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.target = first.value(1);
        qint64 length = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed();
            const QByteArray value = line.mid(colon + 1).trimmed();
            request.headers.append({name, value});
            if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
                length = value.toLongLong();
        }
        // The body starts after the four bytes of the blank line. With headEnd 60 and a length of
        // 5, the request is complete at 69 bytes; until then the buffer is left whole for the next
        // readyRead.
        if (connection.buffer.size() < headEnd + 4 + length)
            return;
        request.body = connection.buffer.mid(headEnd + 4, length);
        connection.buffer.remove(0, headEnd + 4 + length);
        respond(connection, std::move(request));
        if (!connection.socket)
            return;
    }
}

void LoopbackRecorder::respond(Connection& connection, Request request)
{
    // Stored before the script runs, so a script that looks at requests() finds the current one
    // last.
    m_requests.push_back(request);
    Answer answer;
    if (m_script) {
        answer = m_script(m_requests.back());
    } else {
        answer.status = 404;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reasonOf(answer.status) + "\r\n";
    for (const auto& [name, value] : answer.headers)
        head += name + ": " + value + "\r\n";
    // A length of 0 or more is sent as given, even if it disagrees with the body: 10 with a 5-byte
    // body announces five bytes that are not sent here. Negative values other than -1 leave the
    // header out.
    if (answer.contentLength == -1)
        head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    else if (answer.contentLength >= 0)
        head += "Content-Length: " + QByteArray::number(answer.contentLength) + "\r\n";
    head += answer.keepOpen ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    connection.socket->write(head + answer.body);
    if (answer.keepOpen) {
        connection.kept = true;
        return;
    }
    connection.socket->disconnectFromHost();
}

// Counts connections, not bytes; those closed by either side are skipped.
int LoopbackRecorder::trickle(const QByteArray& bytes)
{
    int written = 0;
    for (const auto& connection : m_connections) {
        if (connection->kept && connection->socket && connection->socket->state() == QAbstractSocket::ConnectedState) {
            connection->socket->write(bytes);
            ++written;
        }
    }
    return written;
}

int LoopbackRecorder::keptConnections() const
{
    return int(std::count_if(m_connections.begin(), m_connections.end(), [](const auto& connection) {
        return connection->kept && connection->socket && connection->socket->state() == QAbstractSocket::ConnectedState;
    }));
}

// Bytes already queued by trickle() are still sent before the socket closes.
void LoopbackRecorder::closeOpenConnections()
{
    for (const auto& connection : m_connections) {
        if (connection->kept && connection->socket)
            connection->socket->disconnectFromHost();
    }
}
