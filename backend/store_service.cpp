/*
 * Publishes small web shops and takes orders for them. A signed-in installation uploads its
 * profile and catalog under a slug through upsert; handle then routes plain HTTP requests to the
 * shop's page, its pictures, the placing of orders and the owner's order list. All shops live in
 * one JSON object under a single store key: a request reads the whole object, and upsert and
 * placeOrder change their copy and write it back whole. What checkedCatalog lets in is what the
 * page and the order code later rely on without testing again.
 */
#include "store_service.h"

#include "request_form.h"
#include "standin_store.h"
#include "sync_accounts.h"

#include <QtHttpServer/QHttpServerRequest>

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QRegularExpression>
#include <QtCore/QUrlQuery>

#include <algorithm>
#include <cmath>
#include <regex>

using nlohmann::ordered_json;

namespace {

// An entry also holds `catalog`, the checked copy that upsert stores.
constexpr const char* kStoresKey = "store.stores";  // slug -> {email, installId, profile, orders}
// The text limits are compared with std::string::size, so they count UTF-8 bytes: 200 leaves room
// for 100 two-byte letters.
constexpr std::size_t kMaxNameChars = 200;
constexpr std::size_t kMaxImageChars = 4 * 1024 * 1024;
constexpr std::size_t kMaxLogoChars = 200000;
constexpr std::size_t kMaxCategories = 500;
constexpr std::size_t kMaxProducts = 5000;
constexpr std::size_t kMaxBanners = 20;
constexpr qint64 kMaxOrderBodyBytes = 64 * 1024;
constexpr int kMaxOrderLines = 50;

// Accepts 1 to 64 lower-case letters, digits and hyphens, with no hyphen at either end and no two
// in a row: `a` and `my-shop` pass, `-shop` and `my--shop` do not. The slug becomes a path segment
// and is written into the page as it is, so loosening this form affects publicPage too.
bool isSlug(const std::string& slug)
{
    static const std::regex form("^[a-z0-9](?:[a-z0-9-]{0,62}[a-z0-9])?$");
    return std::regex_match(slug, form) && slug.find("--") == std::string::npos;
}

bool isText(const ordered_json& object, const char* key, std::size_t maxChars)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_string() && found->get_ref<const std::string&>().size() <= maxChars;
}

// Only an absent key is excused. A key that is present with null or a number fails like a required
// one.
bool optionalText(const ordered_json& object, const char* key, std::size_t maxChars)
{
    return !object.contains(key) || isText(object, key, maxChars);
}

// The size of a baseline or progressive JPEG from its first frame header; none when the bytes
// are not a JPEG.
std::optional<std::pair<int, int>> jpegSize(const QByteArray& bytes)
{
    const auto at = [&](qsizetype i) { return static_cast<unsigned char>(bytes.at(i)); };
    if (bytes.size() < 4 || at(0) != 0xFF || at(1) != 0xD8)
        return std::nullopt;
    // Walks the segments that follow the two-byte start marker. Each has 0xFF, a marker byte and a
    // two-byte big-endian length, which is why four bytes must be left for a turn of the loop.
    qsizetype i = 2;
    while (i + 4 <= bytes.size()) {
        if (at(i) != 0xFF)
            return std::nullopt;
        const unsigned char marker = at(i + 1);
        // A marker may be preceded by extra 0xFF fill bytes, so this steps one byte and looks
        // again.
        if (marker == 0xFF) {
            ++i;
            continue;
        }
        // The length counts its own two bytes but not the marker's two. It must therefore be at
        // least 2, and the segment ends at i + 2 + length, which has to lie within the data.
        const int length = (at(i + 2) << 8) | at(i + 3);
        if (length < 2 || i + 2 + length > bytes.size())
            return std::nullopt;
        // C0 to CF are frame headers except C4 (Huffman tables), C8 (reserved) and CC (arithmetic
        // coding conditions), whose bytes would be misread as a size.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // The last byte read below is at i + 8, and a length of 7 is the smallest that covers
            // it.
            if (length < 7)
                return std::nullopt;
            // The precision byte at i + 4 is skipped. Height comes before width in the header, but
            // the pair is returned width first. Bytes 0x01 0x2C give 1 * 256 + 44 = 300.
            const int height = (at(i + 5) << 8) | at(i + 6);
            const int width = (at(i + 7) << 8) | at(i + 8);
            return std::make_pair(width, height);
        }
        // With a first segment of length 16 at i = 2, the next marker is looked for at 2 + 2 + 16
        // = 20.
        i += 2 + length;
    }
    return std::nullopt;
}

// Tells whether a category picture may stay in the catalog: a base64 JPEG data URI, within the
// byte limit once decoded, and exactly kCategoryImageSide on both sides. The size is read from the
// decoded bytes, so the URI's declared type alone is not enough.
bool keepsCategoryImage(const std::string& uri)
{
    static const std::string prefix = "data:image/jpeg;base64,";
    if (uri.rfind(prefix, 0) != 0)
        return false;
    const QByteArray encoded = QByteArray::fromStdString(uri.substr(prefix.size()));
    // Without the abort option stray characters would be skipped, and a damaged picture could
    // still decode to something.
    const auto decoded = QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() > qsizetype(StandinStoreService::kMaxCategoryImageBytes))
        return false;
    const auto size = jpegSize(decoded.decoded);
    return size && size->first == StandinStoreService::kCategoryImageSide
        && size->second == StandinStoreService::kCategoryImageSide;
}

// The catalog as the service accepts it, or none when any part is malformed or too large.
std::optional<ordered_json> checkedCatalog(const ordered_json& catalog)
{
    if (!catalog.is_object())
        return std::nullopt;
    // Returns the named array, or null when it is missing, too long or holds anything but objects.
    // The later loops can then look up keys in every element. The pointer refers into `catalog`,
    // which stays unchanged; edits go to the copy `kept`.
    const auto list = [&](const char* key, std::size_t max) -> const ordered_json* {
        const auto found = catalog.find(key);
        if (found == catalog.end() || !found->is_array() || found->size() > max)
            return nullptr;
        for (const ordered_json& element : *found)
            if (!element.is_object())
                return nullptr;
        return &*found;
    };
    const ordered_json* categories = list("categories", kMaxCategories);
    const ordered_json* products = list("products", kMaxProducts);
    const ordered_json* banners = list("banners", kMaxBanners);
    if (!categories || !products || !banners || !isText(catalog, "currencyCode", 8) || !isText(catalog, "currencySymbol", 16))
        return std::nullopt;
    ordered_json kept = catalog;
    for (ordered_json& category : kept["categories"]) {
        if (!isText(category, "id", kMaxNameChars) || !isText(category, "name", kMaxNameChars)
            || !optionalText(category, "imageDataUri", kMaxImageChars))
            return std::nullopt;
        // An unsuitable category picture is blanked instead of failing the whole upload. The check
        // above has already made sure that the member is a string, so get cannot throw here.
        if (category.contains("imageDataUri") && !keepsCategoryImage(category["imageDataUri"].get<std::string>()))
            category["imageDataUri"] = "";
    }
    // placeOrder reads the price as a number and publicPage prints it without looking again, so
    // both depend on this check. The stock quantity must be a JSON integer: 3 passes, 3.0 does
    // not.
    for (const ordered_json& product : *products) {
        const auto price = product.find("price");
        const auto quantity = product.find("quantity");
        if (!isText(product, "id", kMaxNameChars) || !isText(product, "name", kMaxNameChars)
            || !isText(product, "category", kMaxNameChars) || !optionalText(product, "description", 4000)
            || !optionalText(product, "imageDataUri", kMaxImageChars) || price == product.end() || !price->is_number()
            || quantity == product.end() || !quantity->is_number_integer())
            return std::nullopt;
    }
    for (const ordered_json& banner : *banners)
        if (!isText(banner, "id", kMaxNameChars) || !isText(banner, "imageDataUri", kMaxImageChars))
            return std::nullopt;
    return kept;
}

// Both kinds of quote are replaced as well, because the result also goes inside attribute values.
std::string escapedHtml(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

// A missing member and one that is not a string both read as empty, so callers can compare or
// print the result without a type check.
std::string textOf(const ordered_json& object, const char* key)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

} // namespace

ordered_json StandinStoreService::stores() const
{
    const std::optional<std::string> stored = m_store.value(kStoresKey);
    if (!stored)
        return ordered_json::object();
    // The last argument turns exceptions off: text that does not parse gives a discarded value,
    // which is not an object and so reads as no shops at all.
    ordered_json parsed = ordered_json::parse(*stored, nullptr, false);
    return parsed.is_object() ? parsed : ordered_json::object();
}

// Replaces the whole stored object, so the caller must pass everything stores() returned with its
// change made, not just the changed entry.
void StandinStoreService::saveStores(const ordered_json& stores)
{
    m_store.setValue(kStoresKey, stores.dump());
}

StandinServer::Service StandinStoreService::service()
{
    StandinServer::Service service;
    service.identification = StandinServer::Identification::Session;
    // Only publishing goes through the action table; the other requests arrive through handle. The
    // lambda holds `this`, so this object must outlive the returned service.
    service.actions["upsert"] = [this](const ordered_json& body) { return upsert(body); };
    return service;
}

// Creates, updates or renames the one shop an installation has. Nothing is saved until every check
// has passed, so a refusal leaves the stored shops as they were.
StandinServer::Reply StandinStoreService::upsert(const ordered_json& body)
{
    const std::string email = syncSessionEmail(m_store, RequestForm::trimmedText(body, "sessionToken"));
    if (email.empty())
        return StandinServer::refuse(401, "session_invalid");
    const std::string installId = RequestForm::trimmedText(body, "installId");
    if (installId.empty())
        return StandinServer::refuse(400, "install_id_required");
    const std::string slug = textOf(body, "storeSlug");
    if (!isSlug(slug))
        return StandinServer::refuse(400, "invalid_slug");
    for (const char* key : {"shopName", "shopPhone", "shopAddress", "shopSlogan", "primaryColor", "accentColor"})
        if (!isText(body, key, kMaxNameChars))
            return StandinServer::refuse(400, "invalid_profile");
    if (!isText(body, "shopLogoDataUri", kMaxLogoChars))
        return StandinServer::refuse(400, "invalid_profile");
    const auto catalog = body.find("catalog");
    if (catalog == body.end())
        return StandinServer::refuse(400, "invalid_catalog");
    const std::optional<ordered_json> kept = checkedCatalog(*catalog);
    if (!kept)
        return StandinServer::refuse(400, "invalid_catalog");

    ordered_json all = stores();
    std::string previousSlug;
    // Finds the shop this installation published before, under whatever slug. An installation
    // stays tied to the account that first published from it, so another account is refused even
    // when it asks for a new slug.
    for (auto& [key, entry] : all.items()) {
        if (textOf(entry, "installId") != installId)
            continue;
        if (textOf(entry, "email") != email)
            return StandinServer::refuse(403, "store_linked_to_another_account");
        previousSlug = key;
    }
    // A slug held by this same installation is not taken: that is an ordinary update.
    if (all.contains(slug) && textOf(all[slug], "installId") != installId)
        return StandinServer::refuse(409, "slug_taken");

    ordered_json entry = ordered_json::object();
    ordered_json orders = ordered_json::array();
    if (!previousSlug.empty()) {
        // The orders are copied out before the old entry is erased, or they would be lost with it.
        // Going from `old-shop` to `new-shop` frees the first slug and carries its orders along;
        // with an unchanged slug the entry is simply rebuilt.
        orders = all[previousSlug].value("orders", ordered_json::array());
        all.erase(previousSlug);
    }
    ordered_json profile = ordered_json::object();
    // The loops above have checked all seven members, so `at` finds each of them.
    for (const char* key : {"shopName", "shopPhone", "shopAddress", "shopSlogan", "shopLogoDataUri", "primaryColor", "accentColor"})
        profile[key] = body.at(key);
    entry["email"] = email;
    entry["installId"] = installId;
    entry["profile"] = std::move(profile);
    entry["catalog"] = *kept;
    entry["orders"] = std::move(orders);
    all[slug] = std::move(entry);
    saveStores(all);
    // The catalog goes back as JSON text in the form it was stored, so the caller can see which
    // category pictures were blanked.
    return StandinServer::ok({{"item", {{"storeSlug", slug}, {"catalog_json", kept->dump()}}}});
}

// Returns nothing when the path is not this service's, which leaves the request to the caller.
// Under /s/ it always answers, with 404 when no route fits.
std::optional<StandinServer::Reply> StandinStoreService::handle(const QHttpServerRequest& request)
{
    const QString path = request.url().path();
    const bool get = request.method() == QHttpServerRequest::Method::Get;
    if ((path == u"/api/" || path == u"/api") && get
        && request.query().queryItemValue(QStringLiteral("service")).trimmed().toLower() == u"store_order")
        return orders(request);
    if (!path.startsWith(u"/s/"))
        return std::nullopt;
    // `/s/my-shop/orders` becomes `my-shop` and `orders`. Empty parts are dropped, so
    // `/s/my-shop/` shows the same page as `/s/my-shop`.
    const QStringList parts = path.mid(3).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.size() == 1 && get)
        return publicPage(parts.first().toStdString());
    if (parts.size() == 2 && parts.at(1) == u"orders" && request.method() == QHttpServerRequest::Method::Post)
        return placeOrder(parts.first().toStdString(), request);
    if (parts.size() == 3 && parts.at(1) == u"images" && get)
        return image(parts.first().toStdString(), parts.at(2));
    return StandinServer::refuse(404, "not_found");
}

StandinServer::Reply StandinStoreService::orders(const QHttpServerRequest& request)
{
    const QUrlQuery query = request.query();
    // The default decoding can leave some characters percent-encoded, and the token would then not
    // match, so full decoding is asked for.
    const std::string email =
        syncSessionEmail(m_store, query.queryItemValue(QStringLiteral("sessionToken"), QUrl::FullyDecoded).trimmed().toStdString());
    if (email.empty())
        return StandinServer::refuse(401, "session_invalid");
    bool ok = false;
    // A missing or non-numeric limit leaves `ok` false, so the parameter is required and must be 1
    // to 100.
    const int limit = query.queryItemValue(QStringLiteral("limit")).toInt(&ok);
    if (!ok || limit < 1 || limit > 100)
        return StandinServer::refuse(400, "invalid_limit");
    const std::string slug = query.queryItemValue(QStringLiteral("slug"), QUrl::FullyDecoded).trimmed().toStdString();
    const ordered_json all = stores();
    ordered_json items = ordered_json::array();
    // An unknown slug is no error here: the reply is an empty list.
    if (all.contains(slug)) {
        const ordered_json& entry = all.at(slug);
        if (textOf(entry, "email") != email)
            return StandinServer::refuse(403, "store_linked_to_another_account");
        const ordered_json placed = entry.value("orders", ordered_json::array());
        std::vector<ordered_json> list(placed.begin(), placed.end());
        // Newest first, and sorted before the cut below, so the limit drops the oldest orders. An
        // order without a time counts as 0 and goes last.
        std::stable_sort(list.begin(), list.end(), [](const ordered_json& a, const ordered_json& b) {
            return a.value("createdAtMs", qint64(0)) > b.value("createdAtMs", qint64(0));
        });
        for (std::size_t i = 0; i < list.size() && i < std::size_t(limit); ++i)
            items.push_back(list[i]);
    }
    return StandinServer::ok({{"items", std::move(items)}});
}

StandinServer::Reply StandinStoreService::publicPage(const std::string& slug)
{
    const ordered_json all = stores();
    if (!all.contains(slug))
        return StandinServer::refuse(404, "store_not_found");
    const ordered_json& entry = all.at(slug);
    const ordered_json& catalog = entry.at("catalog");
    // Pictures are fetched from the page's own address: the stored data URIs never reach the HTML.
    const auto picture = [&slug](const ordered_json& record, const std::string& alt) {
        // An empty picture, such as a blanked category image, gives no img tag at all.
        if (textOf(record, "imageDataUri").empty())
            return std::string();
        // The slug needs no escaping: it was found among the stored keys, and upsert makes keys
        // only of what isSlug accepts. The id and the alternative text are free text from the
        // upload and do need it.
        return "<img src=\"/s/" + slug + "/images/" + escapedHtml(textOf(record, "id")) + ".jpg\" alt=\"" + escapedHtml(alt)
            + "\">";
    };
    std::string html = "<!doctype html><html><head><meta charset=\"utf-8\"><title>"
        + escapedHtml(textOf(entry.at("profile"), "shopName")) + "</title></head><body><h1>"
        + escapedHtml(textOf(entry.at("profile"), "shopName")) + "</h1>";
    html += "<section class=\"banners\">";
    for (const ordered_json& banner : catalog.value("banners", ordered_json::array()))
        html += "<figure data-id=\"" + escapedHtml(textOf(banner, "id")) + "\">" + picture(banner, "") + "</figure>";
    html += "</section><section class=\"categories\"><ul>";
    for (const ordered_json& category : catalog.value("categories", ordered_json::array()))
        html += "<li data-id=\"" + escapedHtml(textOf(category, "id")) + "\">" + picture(category, textOf(category, "name"))
            + escapedHtml(textOf(category, "name")) + "</li>";
    html += "</ul></section><section class=\"products\"><ul>";
    for (const ordered_json& product : catalog.at("products")) {
        // The price is printed as its JSON text, without rounding or padding: 12.5 stays 12.5 and
        // 10 stays 10.
        html += "<li data-id=\"" + escapedHtml(textOf(product, "id")) + "\">" + picture(product, textOf(product, "name"))
            + escapedHtml(textOf(product, "name")) + " " + escapedHtml(product.at("price").dump()) + " "
            + escapedHtml(textOf(catalog, "currencySymbol")) + "</li>";
    }
    html += "</ul></section></body></html>";
    StandinServer::Reply reply;
    reply.body = QByteArray::fromStdString(html);
    reply.contentType = "text/html; charset=utf-8";
    return reply;
}

StandinServer::Reply StandinStoreService::image(const std::string& slug, const QString& file)
{
    // The file name must be an id of 1 to 80 letters, digits, underscores or hyphens, followed by
    // .jpg; the id alone is captured.
    static const QRegularExpression name(QStringLiteral("^([A-Za-z0-9_-]{1,80})\\.jpg$"));
    const QRegularExpressionMatch match = name.match(file);
    if (!match.hasMatch())
        return StandinServer::refuse(404, "not_found");
    const std::string id = match.captured(1).toStdString();
    const ordered_json all = stores();
    if (!all.contains(slug))
        return StandinServer::refuse(404, "store_not_found");
    const ordered_json& catalog = all.at(slug).at("catalog");
    // The three lists share one space of ids. They are searched in this order and the first record
    // with the id settles the answer, even when it has no usable picture.
    for (const char* kind : {"banners", "categories", "products"}) {
        for (const ordered_json& record : catalog.value(kind, ordered_json::array())) {
            if (textOf(record, "id") != id)
                continue;
            const QByteArray uri = QByteArray::fromStdString(textOf(record, "imageDataUri"));
            // The first comma ends the data URI's header, and what follows it is taken as base64.
            // An emptied picture has no such header and answers 404.
            const qsizetype comma = uri.indexOf(',');
            if (!uri.startsWith("data:image/") || comma < 0)
                return StandinServer::refuse(404, "image_not_found");
            const auto decoded = QByteArray::fromBase64Encoding(uri.mid(comma + 1), QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded || decoded.decoded.isEmpty())
                return StandinServer::refuse(404, "image_not_found");
            StandinServer::Reply reply;
            reply.body = decoded.decoded;
            reply.contentType = "image/jpeg";
            return reply;
        }
    }
    return StandinServer::refuse(404, "image_not_found");
}

// Takes an order from a shop's visitor, without a session. The request supplies only product ids
// and quantities; names and prices come from the stored catalog, so a price sent along has no
// effect.
StandinServer::Reply StandinStoreService::placeOrder(const std::string& slug, const QHttpServerRequest& request)
{
    // A browser's form posts plain JSON, with or without its charset.
    if (!request.value("content-type").toLower().startsWith("application/json"))
        return StandinServer::refuse(415, "unsupported_media_type");
    // The size is checked before parsing, so an oversized body costs no parsing work.
    if (request.body().size() > kMaxOrderBodyBytes)
        return StandinServer::refuse(413, "payload_too_large");
    const std::optional<ordered_json> body = RequestForm::parseObjectWithinDepth(request.body(), 8);
    if (!body)
        return StandinServer::refuse(400, "invalid_json");
    ordered_json all = stores();
    if (!all.contains(slug))
        return StandinServer::refuse(404, "store_not_found");
    // A reference into `all`, not a copy: the order appended to it below is saved together with
    // `all`.
    ordered_json& entry = all[slug];
    // Name and phone must hold more than white space, but they are stored as sent, untrimmed.
    for (const char* key : {"customerName", "customerPhone"})
        if (!isText(*body, key, kMaxNameChars) || RequestForm::trimmedText(*body, key).empty())
            return StandinServer::refuse(400, "customer_required");
    for (const char* key : {"customerAddress", "customerNote"})
        if (!optionalText(*body, key, 1000))
            return StandinServer::refuse(400, "invalid_customer");
    const auto lines = body->find("items");
    if (lines == body->end() || !lines->is_array() || lines->empty() || lines->size() > std::size_t(kMaxOrderLines))
        return StandinServer::refuse(400, "items_required");

    const ordered_json& catalog = entry.at("catalog");
    ordered_json items = ordered_json::array();
    double total = 0;
    for (const ordered_json& line : *lines) {
        // The type is tested first because get would throw on text and would cut 1.5 down to 1.
        if (!line.is_object() || !line.contains("quantity") || !line.at("quantity").is_number_integer())
            return StandinServer::refuse(400, "invalid_item");
        const std::string productId = textOf(line, "productId");
        const qint64 quantity = line.at("quantity").get<qint64>();
        if (quantity < 1 || quantity > 999)
            return StandinServer::refuse(400, "invalid_quantity");
        const auto product = std::find_if(catalog.at("products").begin(), catalog.at("products").end(),
                                          [&](const ordered_json& p) { return textOf(p, "id") == productId; });
        if (product == catalog.at("products").end())
            return StandinServer::refuse(400, "unknown_product");
        const double price = product->at("price").get<double>();
        // Each line is rounded to cents before it is added, so the total agrees with the lines
        // shown: 0.333 * 3 = 0.999 becomes 1.
        const double lineTotal = std::round(price * double(quantity) * 100.0) / 100.0;
        total += lineTotal;
        // The product's details are copied into the order, so a later upload can change or remove
        // the product without altering orders already placed. checkedCatalog does not ask for
        // `sku`, which is stored empty when absent.
        items.push_back({{"productId", productId},
                         {"name", textOf(*product, "name")},
                         {"sku", textOf(*product, "sku")},
                         {"category", textOf(*product, "category")},
                         {"price", price},
                         {"quantity", quantity},
                         {"lineTotal", lineTotal}});
    }
    // Orders placed in the same millisecond still read newest first.
    const qint64 now = std::max(QDateTime::currentMSecsSinceEpoch(), m_lastOrderMs + 1);
    // If the last order got 1000 and the clock still reads 1000, or has gone back, this one gets
    // 1001. The sort in orders() relies on these times differing.
    m_lastOrderMs = now;
    const std::string orderId = "ord_" + std::to_string(now) + "_" + std::to_string(++m_orderCount);
    ordered_json order{{"orderId", orderId},
                       {"storeSlug", slug},
                       {"customerName", textOf(*body, "customerName")},
                       {"customerPhone", textOf(*body, "customerPhone")},
                       {"customerAddress", textOf(*body, "customerAddress")},
                       {"customerNote", textOf(*body, "customerNote")},
                       {"status", "new"},
                       {"items", std::move(items)},
                       {"totalAmount", std::round(total * 100.0) / 100.0},
                       {"currencyCode", textOf(catalog, "currencyCode")},
                       {"currencySymbol", textOf(catalog, "currencySymbol")},
                       {"createdAtMs", now},
                       {"updatedAtMs", now}};
    // Appended at the end, so the stored list runs oldest to newest and orders() does the
    // reversing.
    entry["orders"].push_back(std::move(order));
    saveStores(all);
    StandinServer::Reply reply = StandinServer::ok({{"orderId", orderId}});
    reply.status = 201;
    return reply;
}
