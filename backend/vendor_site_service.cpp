/*
 * Plays a small download site by writing raw HTTP answers straight to the client's socket. Short
 * answers go out whole and close the connection, while an installer is generated byte by byte from
 * its offset and sent in pieces as the socket drains. The manifest takes its size and digest from
 * the same settings and byte generator, so by default it matches what a download delivers. Test
 * settings change these answers through control() and stay in force until reset().
 */
#include "vendor_site_service.h"

#include <QtHttpServer/QHttpServerRequest>

#include <QtCore/QCryptographicHash>
#include <QtCore/QRegularExpression>
#include <QtCore/QUrlQuery>
#include <QtNetwork/QTcpSocket>

using nlohmann::ordered_json;

namespace {

// This is 3146245 bytes, or 48 full pieces and one of 517 bytes, so a default download also
// exercises a short last piece.
constexpr qint64 kDefaultSize = 3 * 1024 * 1024 + 517;
constexpr qint64 kPiece = 64 * 1024;
constexpr const char* kFileName = "KorvantaSetup-9.9.0.exe";

// Invalid UTF-8 in a value set by a test is replaced in the output; the default handler would
// throw.
QByteArray siteJson(const ordered_json& value)
{
    return QByteArray::fromStdString(value.dump(-1, ' ', false, ordered_json::error_handler_t::replace));
}

// Codes without a phrase here, such as 405, get the plain word "Status", so a test may choose
// another code without a change here.
QByteArray statusLine(int status)
{
    const char* reason = status == 200 ? "OK" : status == 304 ? "Not Modified" : status == 404 ? "Not Found" : "Status";
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
}

// A whole answer, then the connection closes.
void writeAnswer(QTcpSocket* socket, int status, const QByteArray& contentType, const QByteArray& body)
{
    QByteArray head = statusLine(status);
    if (!contentType.isEmpty())
        head += "Content-Type: " + contentType + "\r\n";
    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";
    socket->write(head + body);
    // The socket closes only after its pending bytes are written, so the answer is not cut off.
    socket->disconnectFromHost();
}

QByteArray escapedHtml(const QString& text)
{
    return text.toHtmlEscaped().toUtf8();
}

// Bytes depend on their absolute offset, not on the piece, so hashing and sending agree however
// the content is split.
void fill(QByteArray& piece, qint64 from)
{
    for (qsizetype i = 0; i < piece.size(); ++i)
        piece[i] = standinInstallerByte(from + i);
}

} // namespace

char standinInstallerByte(qint64 index)
{
    // A cheap mix of the index: not compressible, the same on every run.
    quint64 x = quint64(index) * 0x9E3779B97F4A7C15ULL;
    // Brings higher bits down into the byte that is kept. The low byte of the product alone
    // depends only on the low byte of the index and would repeat every 256 bytes.
    x ^= x >> 29;
    return char(x & 0xFF);
}

// One installer on its way to a client, written as the socket drains.
struct StandinVendorSite::Transfer
{
    QPointer<QTcpSocket> socket;
    qint64 size = 0;
    // Counts bytes handed to the socket, which may still be waiting in its write buffer.
    qint64 sent = 0;
    qint64 stopAt = -1;  // held after this many bytes
    QMetaObject::Connection drained;
    QMetaObject::Connection gone;
};

StandinVendorSite::StandinVendorSite()
{
    reset();
}

// The socket handlers capture this object and its transfers, and a socket can outlive both, so
// they are cut off first.
StandinVendorSite::~StandinVendorSite()
{
    for (const std::unique_ptr<Transfer>& transfer : m_transfers) {
        QObject::disconnect(transfer->drained);
        QObject::disconnect(transfer->gone);
    }
}

// Also gives a new object its defaults, among them the size, which the class declares as 0. Cached
// digests stay, since they depend on the size alone.
void StandinVendorSite::reset()
{
    m_windows = ordered_json::object();
    m_top = ordered_json::object();
    m_manifest.reset();
    m_manifestStatus = 200;
    m_sizeBytes = kDefaultSize;
    m_contentLength = true;
    m_holdAfterBytes = -1;
    m_installerStatus = 200;
    m_lastChat = nullptr;
    for (const std::unique_ptr<Transfer>& transfer : m_transfers) {
        // Both handlers go before the socket is closed, so neither can change the list during this
        // loop or use a Transfer freed by the clear below.
        QObject::disconnect(transfer->drained);
        QObject::disconnect(transfer->gone);
        if (transfer->socket)
            transfer->socket->disconnectFromHost();
    }
    m_transfers.clear();
}

// Hashes the generated content piece by piece, so a large size needs little memory, and remembers
// the result by size because manifests and control replies ask for it repeatedly.
std::string StandinVendorSite::digestOf(qint64 size) const
{
    const auto known = m_digests.find(size);
    if (known != m_digests.end())
        return known->second;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray piece;
    for (qint64 at = 0; at < size; at += kPiece) {
        piece.resize(qsizetype(std::min(kPiece, size - at)));
        fill(piece, at);
        hash.addData(piece);
    }
    const std::string digest = hash.result().toHex().toStdString();
    m_digests[size] = digest;
    return digest;
}

ordered_json StandinVendorSite::manifest(const QString& origin) const
{
    // A manifest set by a test is served untouched: no merging, and no digest keywords replaced.
    if (m_manifest)
        return *m_manifest;
    ordered_json windows{{"version", "9.9.0"},
                         {"build", 9999},
                         {"url", (origin + QStringLiteral("/downloads/desktop/") + QString::fromLatin1(kFileName)).toStdString()},
                         {"fileName", kFileName},
                         {"sha256", "right"},
                         {"sizeBytes", m_sizeBytes},
                         {"installHintAr", "أغلق التطبيق قبل التثبيت."},
                         {"installHintEn", "Close the app before installing."}};
    // Merged before the digest is resolved, so a test can pass a keyword such as "upper". A
    // `sizeBytes` given here changes only the advertised number; the digest still follows the
    // installer's real size.
    for (auto& [key, value] : m_windows.items())
        windows[key] = value;
    // Any value other than the four keywords is served as given.
    const ordered_json sha = windows.value("sha256", ordered_json());
    if (sha == "right")
        windows["sha256"] = digestOf(m_sizeBytes);
    else if (sha == "upper")
        windows["sha256"] = QString::fromStdString(digestOf(m_sizeBytes)).toUpper().toStdString();
    else if (sha == "wrong")
        windows["sha256"] = std::string(64, '0');
    else if (sha == "none")
        windows.erase("sha256");
    ordered_json top{{"platforms", {{"windows", windows}}},
                     {"notesAr", {"مزامنة أسرع بين أجهزة الورشة.", "طباعة وصولات أوضح على الطابعات الحرارية."}},
                     {"notesEn", {"Faster sync between the workshop's computers.", "Clearer receipts on thermal printers."}},
                     {"publishedAt", "2026-12-01"}};
    // The merge is shallow: a `platforms` member replaces the whole Windows entry built above.
    for (auto& [key, value] : m_top.items())
        top[key] = value;
    return top;
}

bool StandinVendorSite::handle(const QHttpServerRequest& request, QTcpSocket* socket)
{
    const QString path = request.url().path();
    const bool get = request.method() == QHttpServerRequest::Method::Get;
    static const QRegularExpression chatPath(QStringLiteral("^/([0-9]{8,})$"));
    const QRegularExpressionMatch chat = chatPath.match(path);
    // Must come before the installer prefix below, which this path also matches.
    if (path == u"/downloads/desktop/latest.json") {
        if (!get)
            writeAnswer(socket, 405, {}, {});
        else if (m_manifestStatus != 200)
            writeAnswer(socket, m_manifestStatus, {}, {});
        else {
            const QUrl url = request.url();
            // Built from the request's own address, so the installer link leads back to the server
            // the client reached.
            const QString origin = url.scheme() + QStringLiteral("://") + url.host() + QLatin1Char(':') + QString::number(url.port());
            writeAnswer(socket, 200, "application/json; charset=utf-8", siteJson(manifest(origin)));
        }
        return true;
    }
    if (path.startsWith(u"/downloads/desktop/")) {
        const QString name = path.mid(int(std::char_traits<char>::length("/downloads/desktop/")));
        if (!get || name.isEmpty() || name.contains(QLatin1Char('/')))
            writeAnswer(socket, 404, {}, {});
        else
            sendInstaller(socket, name);
        return true;
    }
    if (path == u"/privacy/" || path == u"/privacy") {
        writeAnswer(socket, 200, "text/html; charset=utf-8",
                    "<!doctype html><html><head><meta charset=\"utf-8\"><title>Korvanta privacy policy</title></head>"
                    "<body><h1>Korvanta privacy policy</h1><p>Workshop data stays on the workshop's own computers. "
                    "Cloud sync keeps a copy only when it is switched on.</p></body></html>");
        return true;
    }
    // Other methods on a chat path fall through to false and leave the last chat as it was.
    if (chat.hasMatch() && get) {
        const QString text = QUrlQuery(request.url()).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded);
        m_lastChat = ordered_json{{"number", chat.captured(1).toStdString()},
                                  {"text", text.toStdString()},
                                  {"query", request.url().query(QUrl::FullyEncoded).toStdString()}};
        writeAnswer(socket, 200, "text/html; charset=utf-8",
                    "<!doctype html><html><head><meta charset=\"utf-8\"><title>Chat</title></head><body><h1>"
                        + chat.captured(1).toUtf8() + "</h1><pre>" + escapedHtml(text) + "</pre></body></html>");
        return true;
    }
    return false;
}

void StandinVendorSite::sendInstaller(QTcpSocket* socket, const QString& name)
{
    // Any single-segment file name gets the same content; the settings alone decide size and
    // status.
    Q_UNUSED(name);
    if (m_installerStatus != 200) {
        writeAnswer(socket, m_installerStatus, "text/plain", "no installer here");
        return;
    }
    QByteArray head = statusLine(200) + "Content-Type: application/octet-stream\r\n";
    // Without this header the client can tell the end of the body only by the connection closing.
    if (m_contentLength)
        head += "Content-Length: " + QByteArray::number(m_sizeBytes) + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);

    auto transfer = std::make_unique<Transfer>();
    Transfer* raw = transfer.get();
    raw->socket = socket;
    // Size and hold point are copied, so later control calls do not alter a download already
    // running.
    raw->size = m_sizeBytes;
    raw->stopAt = m_holdAfterBytes;
    // Runs once directly and then whenever the socket reports written bytes. Each run tops the
    // buffer up until 256 KiB or more are waiting, so at most just under 320 KiB are queued.
    const auto pump = [this, raw] {
        QTcpSocket* to = raw->socket;
        if (!to)
            return;
        // A few pieces ahead of the network, never the whole body in memory.
        while (raw->sent < raw->size && to->bytesToWrite() < 4 * kPiece) {
            if (raw->stopAt >= 0 && raw->sent >= raw->stopAt)
                return;
            qint64 length = std::min(kPiece, raw->size - raw->sent);
            // Shortens the piece to end exactly at the hold point. With a hold after 100000 bytes,
            // pieces of 65536 and 34464 go out; the next pass returns and leaves the connection
            // open.
            if (raw->stopAt >= 0)
                length = std::min(length, raw->stopAt - raw->sent);
            QByteArray piece(qsizetype(length), Qt::Uninitialized);
            fill(piece, raw->sent);
            to->write(piece);
            raw->sent += length;
        }
        // Closing waits for an empty buffer, and the handler is removed first so that this end is
        // reached once.
        if (raw->sent >= raw->size && to->bytesToWrite() == 0) {
            QObject::disconnect(raw->drained);
            to->disconnectFromHost();
        }
    };
    raw->drained = QObject::connect(socket, &QTcpSocket::bytesWritten, socket, pump);
    // The list owns the Transfer and `raw` only borrows it, so the entry is dropped when its
    // socket is destroyed, whether the download finished or not.
    raw->gone = QObject::connect(socket, &QObject::destroyed, socket, [this, raw] {
        m_transfers.remove_if([raw](const std::unique_ptr<Transfer>& entry) { return entry.get() == raw; });
    });
    m_transfers.push_back(std::move(transfer));
    pump();
}

StandinServer::Reply StandinVendorSite::control(bool post, const ordered_json& body)
{
    if (!post) {
        ordered_json state{{"sha256", digestOf(m_sizeBytes)}, {"sizeBytes", m_sizeBytes}, {"fileName", kFileName},
                           {"lastChat", m_lastChat}};
        return StandinServer::ok(std::move(state));
    }
    // Members add up over several calls; one set earlier stays until it is overwritten or reset()
    // runs.
    if (body.contains("windows") && body.at("windows").is_object())
        for (auto& [key, value] : body.at("windows").items())
            m_windows[key] = value;
    if (body.contains("top") && body.at("top").is_object())
        for (auto& [key, value] : body.at("top").items())
            m_top[key] = value;
    if (body.contains("manifest"))
        m_manifest = body.at("manifest");
    if (body.contains("manifestStatus"))
        m_manifestStatus = body.at("manifestStatus").get<int>();
    if (body.contains("installer") && body.at("installer").is_object()) {
        const ordered_json& installer = body.at("installer");
        // The current value is the fallback, so a request changes only the members it names.
        m_sizeBytes = installer.value("sizeBytes", m_sizeBytes);
        m_contentLength = installer.value("contentLength", m_contentLength);
        m_holdAfterBytes = installer.value("holdAfterBytes", m_holdAfterBytes);
        m_installerStatus = installer.value("status", m_installerStatus);
    }
    // Computed after the settings are applied, so the caller learns the digest of the new size.
    return StandinServer::ok({{"sha256", digestOf(m_sizeBytes)}, {"sizeBytes", m_sizeBytes}});
}
