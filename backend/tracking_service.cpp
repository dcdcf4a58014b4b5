/*
 * Stores ticket records as JSON text in a key-value store and renders one of them as an HTML
 * table. Two kinds of entry work together: the record itself, keyed by install id and ticket id,
 * and one shared index that remembers which install last wrote a ticket. The upsert and delete
 * actions update both, while the page reads the index just when the request carries no install id.
 */
#include "tracking_service.h"

#include "request_form.h"
#include "standin_store.h"

using nlohmann::ordered_json;

namespace {

constexpr const char* kIndexKey = "tracking.index";  // ticket id -> install id of its record

std::string recordKey(const std::string& installId, const std::string& ticketId)
{
    return "tracking.record." + installId + "." + ticketId;
}

// Parsing runs without exceptions, so damaged text gives a discarded value. That, like a missing
// entry, ends as an empty object, and callers can look up or add members at once.
ordered_json index(const StandinStore& store)
{
    const std::optional<std::string> stored = store.value(kIndexKey);
    ordered_json parsed = stored ? ordered_json::parse(*stored, nullptr, false) : ordered_json::object();
    return parsed.is_object() ? parsed : ordered_json::object();
}

} // namespace

void installTracking(StandinServer::Service& tracking, StandinStore& store)
{
    tracking.actions["upsert"] = [&store](const ordered_json& body) {
        const std::string installId = RequestForm::trimmedText(body, "installId");
        const std::string ticketId = RequestForm::trimmedText(body, "ticketId");
        if (ticketId.empty())
            return StandinServer::refuse(400, "ticket_id_required");
        ordered_json record = body;
        record.erase("token");
        store.setValue(recordKey(installId, ticketId), record.dump());
        ordered_json tickets = index(store);
        // The last writer wins: if installs A and B both upsert ticket 7, a page request for 7
        // alone shows B's record.
        tickets[ticketId] = installId;
        store.setValue(kIndexKey, tickets.dump());
        return StandinServer::ok({{"stored", true}});
    };
    tracking.actions["delete"] = [&store](const ordered_json& body) {
        const std::string installId = RequestForm::trimmedText(body, "installId");
        const std::string ticketId = RequestForm::trimmedText(body, "ticketId");
        // The entry is blanked, not removed; trackingPage treats empty text as no record.
        store.setValue(recordKey(installId, ticketId), std::string());
        ordered_json tickets = index(store);
        // The index entry goes only if it still names this install, so A deleting its own copy
        // leaves B's newer one reachable.
        if (tickets.value(ticketId, std::string()) == installId)
            tickets.erase(ticketId);
        store.setValue(kIndexKey, tickets.dump());
        return StandinServer::ok({{"deleted", true}});
    };
}

StandinServer::Reply trackingPage(const StandinStore& store, const QUrlQuery& query)
{
    const std::string ticketId = query.queryItemValue(QStringLiteral("ticket"), QUrl::FullyDecoded).trimmed().toStdString();
    std::string installId = query.queryItemValue(QStringLiteral("installId"), QUrl::FullyDecoded).trimmed().toStdString();
    if (installId.empty())
        installId = index(store).value(ticketId, std::string());
    const std::optional<std::string> stored = store.value(recordKey(installId, ticketId));
    ordered_json record = stored && !stored->empty() ? ordered_json::parse(*stored, nullptr, false) : ordered_json();
    StandinServer::Reply reply;
    reply.contentType = "text/html; charset=utf-8";
    if (!record.is_object()) {
        reply.status = 404;
        reply.body = "<!doctype html><html><body><p>Ticket not found</p></body></html>";
        return reply;
    }
    QString rows;
    for (const char* key : {"ticketId", "customerName", "deviceModel", "issue", "status", "remaining", "currencySymbol",
                            "workshopName", "workshopPhone", "trackingPagePrimaryColor"}) {
        const auto value = record.find(key);
        // A missing member gives an empty cell, and a value that is not a string is shown as its
        // JSON text.
        const std::string text = value == record.end() ? std::string() : value->is_string() ? value->get<std::string>() : value->dump();
        rows += QStringLiteral("<tr><th>%1</th><td>%2</td></tr>")
                    .arg(QString::fromLatin1(key), QString::fromStdString(text).toHtmlEscaped());
    }
    reply.body = QStringLiteral("<!doctype html><html><body><table>%1</table></body></html>").arg(rows).toUtf8();
    return reply;
}
