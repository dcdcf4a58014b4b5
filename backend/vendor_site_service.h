#pragma once

#include "standin_server.h"

#include <nlohmann/json.hpp>

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>

class QHttpServerRequest;
class QTcpSocket;

// The vendor's public web site on the stand-in: the desktop update manifest
// (/downloads/desktop/latest.json), the generated installers it names (/downloads/desktop/<file>,
// streamed in pieces, with or without Content-Length, or held after some bytes), a small privacy
// page (/privacy/) and the click-to-chat stand-in (/<8 or more digits>?text=...), which shows
// the text and keeps the last request; nothing goes to the vendor or to WhatsApp.
class StandinVendorSite
{
public:
    StandinVendorSite();
    ~StandinVendorSite();

    // Answers a request of the site's paths on the socket itself; false for any other path.
    bool handle(const QHttpServerRequest& request, QTcpSocket* socket);
    // The test route /__control/vendor_site. GET: {ok, sha256, sizeBytes, fileName, lastChat}.
    // POST: `windows` (members merged into the manifest's Windows entry; `sha256` may be
    // "right", "wrong", "upper" or "none"), `top` (members merged at the top level),
    // `manifest` (served as it is instead), `manifestStatus` (an empty answer of that status),
    // and `installer`: `sizeBytes`, `contentLength` (true by default), `holdAfterBytes` (sends
    // that many bytes, then nothing until the connection goes), `status`.
    StandinServer::Reply control(bool post, const nlohmann::ordered_json& body);
    void reset();

private:
    struct Transfer;
    nlohmann::ordered_json manifest(const QString& origin) const;
    std::string digestOf(qint64 size) const;
    void sendInstaller(QTcpSocket* socket, const QString& name);

    nlohmann::ordered_json m_windows;
    nlohmann::ordered_json m_top;
    std::optional<nlohmann::ordered_json> m_manifest;
    int m_manifestStatus = 200;
    qint64 m_sizeBytes = 0;
    bool m_contentLength = true;
    qint64 m_holdAfterBytes = -1;
    int m_installerStatus = 200;
    nlohmann::ordered_json m_lastChat;
    mutable std::map<qint64, std::string> m_digests;
    std::list<std::unique_ptr<Transfer>> m_transfers;
};

// The generated installer's byte at `index`: the same bytes on every run, so a digest is known.
char standinInstallerByte(qint64 index);
