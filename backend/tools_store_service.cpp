/*
 * Answers a demo store's actions and draws its pictures. Requests for an action pass through the
 * session wrapper built in service(), and home and setup both end in storeData, which joins the
 * catalog, the stored account and the deposit settings into one reply. A country has to be
 * confirmed through setup before home gives out the catalog, and that country also decides the
 * currency. The image addresses placed in the replies lead back to handleImage, which draws the
 * picture on request. Confirmed countries are kept in the store, while the test switches and holds
 * are plain members that reset() clears.
 */
#include "tools_store_service.h"

#include "request_form.h"
#include "standin_store.h"
#include "sync_accounts.h"

#include <QtHttpServer/QHttpServerRequest>

#include <QtCore/QBuffer>
#include <QtCore/QCryptographicHash>
#include <QtCore/QRegularExpression>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>
#include <set>

using nlohmann::ordered_json;

namespace {

// All accounts share this one entry, a JSON object saved as text. A write replaces the whole map,
// so it has to start from what readCountries returns or the other accounts lose their country.
constexpr const char* kCountriesKey = "tools_store.countries";  // e-mail -> ISO code
// Used both to build the addresses in the replies and to recognise them in handleImage, so the two
// stay in step. The closing slash is needed because picture names are appended directly.
constexpr const char* kImagePrefix = "/tools-store/images/";

// The countries the demo store sells in; any other code is refused.
const std::set<std::string>& knownCountries()
{
    // The lookup is exact and case-sensitive: "IQ" is found, "iq" is not. A new code gets dollar
    // prices unless services() is changed too, since only IQ is treated apart there.
    static const std::set<std::string> codes{"IQ", "SA", "AE", "JO", "KW", "EG", "TR", "DE", "US", "GB"};
    return codes;
}

// Every picture the catalog names, and its size.
struct DemoPicture
{
    // The bare name without ".png", as handleImage captures it from the path.
    const char* name;
    int width;
    int height;
};
const std::vector<DemoPicture>& demoPictures()
{
    // A picture named in the catalog but absent here is answered with 404. The banner sizes are
    // repeated as numbers in storeData, so a change to 1200x500 or 1800x600 must be made in both
    // places.
    static const std::vector<DemoPicture> pictures{
        {"banner-unlock", 1200, 500},       {"banner-unlock-wide", 1800, 600}, {"banner-tools", 1200, 500},
        {"banner-tools-wide", 1800, 600},   {"banner-credits", 1200, 500},     {"banner-credits-wide", 1800, 600},
        {"category-unlock", 240, 240},      {"category-software", 240, 240},   {"category-credits", 240, 240},
        {"category-checks", 240, 240},      {"service-frp", 320, 240},         {"service-network", 320, 240},
        {"service-imei", 320, 240},         {"service-box", 320, 240},         {"service-credits", 320, 240},
        {"service-flash", 320, 240},
    };
    return pictures;
}

// A missing entry, unreadable JSON and JSON that is not an object all read as an empty map. The
// false argument makes the parser return a discarded value instead of throwing, and is_object()
// then rejects it.
ordered_json readCountries(const StandinStore& store)
{
    const std::optional<std::string> stored = store.value(kCountriesKey);
    ordered_json parsed = stored ? ordered_json::parse(*stored, nullptr, false) : ordered_json::object();
    return parsed.is_object() ? parsed : ordered_json::object();
}

// An order field: its name is both its label and the key of its value.
ordered_json field(const char* name, bool required, int maxLength, const char* description = nullptr)
{
    // The library turns a braced list of pairs that start with a string into an object, not an
    // array.
    ordered_json f{{"name", name}, {"required", required}, {"maxLength", maxLength}};
    // Without a description the key is left out altogether rather than sent as null.
    if (description)
        f["description"] = description;
    return f;
}

} // namespace

// The handlers capture this, so the store object must outlive the Service it returns.
StandinServer::Service StandinToolsStore::service()
{
    StandinServer::Service service;
    service.identification = StandinServer::Identification::Session;
    // Wraps a handler in the shared checks, in a fixed order: a dead session gives 401 before a
    // wrong service or an empty platform gives 400. The handler is captured by value because the
    // parameter is gone once the wrapper has been returned.
    const auto withSession = [this](StandinServer::ActionHandler own) {
        return [this, own](const ordered_json& body) {
            if (syncSessionEmail(m_store, RequestForm::trimmedText(body, "sessionToken")).empty())
                return StandinServer::refuse(401, "session_invalid");
            if (RequestForm::trimmedText(body, "service") != "tools_store")
                return StandinServer::refuse(400, "service_mismatch");
            if (RequestForm::trimmedText(body, "platform").empty())
                return StandinServer::refuse(400, "platform_required");
            if (!own)
                return StandinServer::refuse(501, "not_implemented");
            return own(body);
        };
    };
    // A held reply still takes effect at once: only its answer waits.
    const auto held = [this, withSession](const char* action, StandinServer::ActionHandler own) {
        // The hold sits inside the session wrapper, so a request refused by the shared checks does
        // not use it up. A refusal from the handler itself, such as invalid_country, does. The
        // action name is kept as a pointer, which works because the callers pass literals.
        return withSession([this, action, own](const ordered_json& body) {
            StandinServer::Reply reply = own(body);
            reply.delayMs = takeHold(action);
            return reply;
        });
    };
    service.actions["home"] = held("home", [this](const ordered_json& body) { return home(body); });
    service.actions["setup"] = held("setup", [this](const ordered_json& body) { return setup(body); });
    service.actions["place_order"] = held("place_order", [this](const ordered_json& body) { return placeOrder(body); });
    service.actions["refresh_orders"] = held("refresh_orders", [this](const ordered_json& body) { return refreshOrders(body); });
    service.actions["wallet_history"] = held("wallet_history", [this](const ordered_json& body) { return walletHistory(body); });
    service.actions["create_deposit"] = held("create_deposit", [this](const ordered_json& body) { return createDeposit(body); });
    service.actions["deposit_status"] = held("deposit_status", [this](const ordered_json& body) { return depositStatus(body); });
    return service;
}

// An empty string means that no country is confirmed yet; home and setup both branch on that. The
// is_string() test keeps a value of another type from making get() throw.
std::string StandinToolsStore::countryOf(const std::string& email) const
{
    const ordered_json countries = readCountries(m_store);
    const auto found = countries.find(email);
    return found != countries.end() && found->is_string() ? found->get<std::string>() : std::string();
}

StandinServer::Reply StandinToolsStore::home(const ordered_json& body)
{
    // The wrapper passes on only the body, so the e-mail is looked up again from the token.
    const std::string email = syncSessionEmail(m_store, RequestForm::trimmedText(body, "sessionToken"));
    // The flag may be absent, but if present it must be a JSON boolean: the text "true" is
    // refused. The data is put together afresh on each call, whatever its value.
    const auto force = body.find("forceRefresh");
    if (force != body.end() && !force->is_boolean())
        return StandinServer::refuse(400, "invalid_force_refresh");
    const std::string country = countryOf(email);
    // The short reply carries no catalog or wallet; it tells the client to call setup first.
    if (country.empty())
        return StandinServer::ok({{"setupRequired", true}, {"deliveryEmail", email}});
    return StandinServer::ok(storeData(email, country));
}

StandinServer::Reply StandinToolsStore::setup(const ordered_json& body)
{
    const std::string email = syncSessionEmail(m_store, RequestForm::trimmedText(body, "sessionToken"));
    // The choice is made once. This test comes before the code is checked, so an account with a
    // country gets 409 even when it sends the same code again or an unknown one.
    if (!countryOf(email).empty())
        return StandinServer::refuse(409, "country_already_selected");
    const std::string code = RequestForm::trimmedText(body, "countryCode");
    if (!knownCountries().contains(code))
        return StandinServer::refuse(400, "invalid_country");
    // Read the full map, add one entry and write it all back, which keeps the other accounts'
    // countries.
    ordered_json countries = readCountries(m_store);
    countries[email] = code;
    m_store.setValue(kCountriesKey, countries.dump());
    // The account for the new country is handed to saveAccount before the reply is built, since
    // storeData asks account() for it again.
    saveAccount(email, account(email, code));
    return StandinServer::ok(storeData(email, code));
}

ordered_json StandinToolsStore::storeData(const std::string& email, const std::string& country) const
{
    // The origin is asked for on each call instead of being kept, so the picture addresses follow
    // whatever it returns at that moment.
    const std::string origin = m_origin() + kImagePrefix;
    const auto image = [&](const char* name) { return origin + name + ".png"; };

    ordered_json banners = ordered_json::array();
    // The wide picture is found by name alone: "banner-unlock" also needs "banner-unlock-wide" in
    // demoPictures(). The joined temporary string lives until the end of the push_back, long
    // enough for image() to read it.
    for (const char* name : {"banner-unlock", "banner-tools", "banner-credits"})
        banners.push_back({{"imageUrl", image(name)},
                           {"desktopImageUrl", image((std::string(name) + "-wide").c_str())},
                           {"hasDesktopImage", true},
                           {"width", 1200},
                           {"height", 500},
                           {"desktopWidth", 1800},
                           {"desktopHeight", 600}});

    // Three levels: roots, their groups, and the carriers under the network unlocks.
    ordered_json categories = ordered_json::array({
        {{"id", 1}, {"parentId", nullptr}, {"name", "Unlock services"}, {"imageUrl", image("category-unlock")}, {"serviceCount", 6}, {"depth", 0}},
        {{"id", 2}, {"parentId", nullptr}, {"name", "Software tools"}, {"imageUrl", image("category-software")}, {"serviceCount", 3}, {"depth", 0}},
        {{"id", 3}, {"parentId", nullptr}, {"name", "Server credits"}, {"imageUrl", image("category-credits")}, {"serviceCount", 2}, {"depth", 0}},
        {{"id", 4}, {"parentId", nullptr}, {"name", "IMEI checks"}, {"imageUrl", image("category-checks")}, {"serviceCount", "2"}, {"depth", 0}},
        {{"id", 11}, {"parentId", 1}, {"name", "FRP and account"}, {"imageUrl", ""}, {"serviceCount", 2}, {"depth", 1}},
        {{"id", 12}, {"parentId", "1"}, {"name", "Network unlock"}, {"imageUrl", ""}, {"serviceCount", 4}, {"depth", 1}},
        {{"id", 121}, {"parentId", 12}, {"name", "Asia carriers"}, {"serviceCount", 2}, {"depth", 2}},
        {{"id", 122}, {"parentId", 12}, {"name", "Europe carriers"}, {"serviceCount", 2}, {"depth", 2}},
        {{"id", 21}, {"parentId", 2}, {"name", "Box activations"}, {"serviceCount", 2}, {"depth", 1}},
        {{"id", 22}, {"parentId", 2}, {"name", "Flash files"}, {"serviceCount", 1}, {"depth", 1}},
    });

    // Wallet and orders are taken from one copy of the account, so they belong to the same state.
    // Both keys must exist, because at() throws when one is missing.
    const ordered_json stored = account(email, country);
    ordered_json data = ordered_json::object();
    data["setupRequired"] = false;
    data["banners"] = std::move(banners);
    data["categories"] = std::move(categories);
    // A failed catalog empties only the services. Banners, categories, wallet and orders are still
    // sent, and the warning tells this case from a store with nothing to sell.
    if (m_catalogFails) {
        data["services"] = ordered_json::array();
        data["warning"] = "catalog_refresh_failed";
    } else {
        data["services"] = services(country);
        // The key is present on success as well, with empty text.
        data["warning"] = "";
    }
    data["wallet"] = stored.at("wallet");
    data["orders"] = stored.at("orders");
    data["deposit"] = depositConfig(country);
    data["purchasePolicy"] = {
        {"version", "2026-01"},
        {"descriptionAr", "تُسلَّم الخدمات الرقمية إلى بريد حسابك بعد تنفيذها."},
        {"descriptionEn", "Digital services are delivered to your account e-mail once fulfilled."},
        {"warningAr", "لا يمكن استرجاع مبلغ خدمة بدأ تنفيذها."},
        {"warningEn", "A service cannot be refunded once its processing has started."}};
    data["deliveryEmail"] = email;
    data["purchaseEnabled"] = !m_purchasesDisabled;
    data["country"] = country;
    return data;
}

ordered_json StandinToolsStore::services(const std::string& country) const
{
    const std::string origin = m_origin() + kImagePrefix;
    const auto image = [&](const char* name) { return origin + name + ".png"; };
    // Currency and price both follow from this one flag, so a dinar amount cannot be labelled USD.
    // Countries other than IQ share the dollar prices.
    const bool iraq = country == "IQ";
    const char* currency = iraq ? "IQD" : "USD";

    // For Iraq 6.5 dollars become 9620 dinars, 9620 / 250 is 38.48, which rounds to 38 and gives
    // 9500. The cheapest service, at 0.3, comes to 444 and rounds up to 500. A dollar price under
    // about 0.084 would round to 0.
    const auto service = [&](int id, const char* name, int groupId, const char* groupName, ordered_json categoryIds,
                             double usd, const char* info, const char* time, const char* picture, ordered_json fields,
                             int minQuantity, int maxQuantity) {
        // The dinar price is the dollar price at the board's rate, rounded to 250.
        const double price = iraq ? std::round(usd * 1480 / 250) * 250 : usd;
        // A null picture gives an empty imageUrl, but the key stays. The fields arrive by value,
        // so moving them here leaves the shared lists below intact for the next call.
        return ordered_json{{"id", id},
                            {"name", name},
                            {"groupId", groupId},
                            {"groupName", groupName},
                            {"categoryIds", std::move(categoryIds)},
                            {"info", info},
                            {"price", price},
                            {"currency", currency},
                            {"estimatedTime", time},
                            {"imageUrl", picture ? image(picture) : std::string()},
                            {"minQuantity", minQuantity},
                            {"maxQuantity", maxQuantity},
                            {"fields", std::move(fields)}};
    };
    const ordered_json imeiField = ordered_json::array({field("IMEI", true, 15, "15 digits, dial *#06# to see it.")});
    ordered_json modelOptions = ordered_json::array(
        {field("IMEI", true, 15, "15 digits, dial *#06# to see it."), field("Model", true, 40)});
    // Index 1 is the Model field. Putting another field before it would attach these choices to
    // the wrong one.
    modelOptions[1]["options"] = ordered_json::array({"Galaxy A14", "Galaxy A54", "Redmi Note 12", "Other"});
    modelOptions.push_back(field("Note", false, 200));

    // categoryIds lists the path from the root, as in 1, 12, 121 for service 103, while 102 names
    // only its root and relies on groupId 11. Some ids are text, such as "11" and "122", so a
    // reader must accept both forms. An empty fields array means the order asks for no input. The
    // serviceCount values in storeData are written by hand: services 103 to 106 make up the 4 of
    // category 12 and count towards the 6 of category 1.
    ordered_json services = ordered_json::array({
        service(101, "FRP removal by IMEI", 11, "FRP and account", ordered_json::array({1, "11"}), 6.5,
                "Removes the Google account lock after a reset.", "5-30 minutes", "service-frp", modelOptions, 1, 5),
        service(102, "Account unlock premium", 11, "FRP and account", ordered_json::array({1}), 14,
                "Account lock removal for the newest security patches.", "1-6 hours", nullptr, imeiField, 1, 1),
        service(103, "Network unlock Asia express", 121, "Asia carriers", ordered_json::array({1, 12, 121}), 22,
                "Carrier unlock code for Asian networks.", "1-3 days", "service-network", imeiField, 1, 10),
        service(104, "Network unlock Asia standard", 121, "Asia carriers", ordered_json::array({1, 12, 121}), 12,
                "Carrier unlock code, standard queue.", "3-7 days", "service-network", imeiField, 1, 10),
        service(105, "Network unlock Europe", 122, "Europe carriers", ordered_json::array({1, 12, "122"}), 18,
                "Carrier unlock code for European networks.", "1-2 days", nullptr, imeiField, 1, 10),
        service(106, "Network unlock Europe premium", 122, "Europe carriers", ordered_json::array({1, 12, 122}), 35,
                "Priority carrier unlock for European networks.", "2-12 hours", "service-network", imeiField, 1, 3),
        service(201, "Repair box activation 12 months", 21, "Box activations", ordered_json::array({2, 21}), 49,
                "One year of updates and support for a repair box.", "Instant", "service-box",
                ordered_json::array({field("Box serial", true, 32)}), 1, 1),
        service(202, "Repair box activation 3 months", 21, "Box activations", ordered_json::array({2, 21}), 19,
                "Three months of updates for a repair box.", "Instant", "service-box",
                ordered_json::array({field("Box serial", true, 32)}), 1, 1),
        service(203, "Stock firmware download pass", 22, "Flash files", ordered_json::array({2, 22}), 4.75,
                "A day of downloads from the firmware archive.", "", "service-flash", ordered_json::array(), 1, 20),
        service(301, "Server credits 100", 3, "Server credits", ordered_json::array({3}), 10,
                "Credits for the online unlocking server.", "Instant", "service-credits", ordered_json::array(), 1, 50),
        service(302, "Server credits 500", 3, "Server credits", ordered_json::array({3}), 45,
                "Credits for the online unlocking server, at a lower rate.", "Instant", "service-credits",
                ordered_json::array(), 1, 10),
        service(401, "IMEI blacklist check", 4, "IMEI checks", ordered_json::array({4}), 0.3,
                "Tells whether an IMEI is reported lost or stolen.", "1 minute", "service-imei", imeiField, 1, 100),
        service(402, "IMEI full carrier report", 4, "IMEI checks", ordered_json::array({4}), 1.2,
                "Carrier, warranty and lock status of an IMEI.", "5 minutes", "service-imei", imeiField, 1, 100),
    });
    return services;
}

// No value means the path belongs to someone else and the caller may go on looking. Under the
// image prefix a reply is always given, even if it is a 404.
std::optional<StandinServer::Reply> StandinToolsStore::handleImage(const QHttpServerRequest& request)
{
    const QString path = request.url().path();
    // Checkout paths branch off before the GET-only test below, so payPage sees requests of any
    // method.
    if (path.startsWith(u"/pay/"))
        return payPage(request);
    if (!path.startsWith(QLatin1String(kImagePrefix)))
        return std::nullopt;
    if (request.method() != QHttpServerRequest::Method::Get)
        return StandinServer::refuse(405, "method_not_allowed");
    // Only lower-case letters, digits and hyphens may stand before ".png", so a further slash or
    // dot does not match. "banner-tools.png" captures "banner-tools".
    static const QRegularExpression form(QStringLiteral("^([a-z0-9-]+)\\.png$"));
    const QRegularExpressionMatch match = form.match(path.mid(int(std::char_traits<char>::length(kImagePrefix))));
    if (!match.hasMatch())
        return StandinServer::refuse(404, "not_found");
    const QByteArray png = picture(match.captured(1));
    // An empty array is how picture() reports a name it does not know.
    if (png.isEmpty())
        return StandinServer::refuse(404, "not_found");
    StandinServer::Reply reply;
    reply.body = png;
    reply.contentType = "image/png";
    return reply;
}

// A small picture drawn for the name: a two-tone gradient with rings and bars, its colours
// taken from the name so that every picture differs and stays the same between runs.
QByteArray StandinToolsStore::picture(const QString& name)
{
    // Only listed names are drawn, and at the listed size, so a request cannot choose the
    // dimensions. Both iterators come from the same static vector, which makes the comparison with
    // end() valid.
    const auto known = std::find_if(demoPictures().begin(), demoPictures().end(),
                                    [&](const DemoPicture& p) { return name == QLatin1String(p.name); });
    if (known == demoPictures().end())
        return {};
    const QByteArray digest = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256);
    // Scales the first digest byte to a hue: 0 stays 0, 128 gives 180 and 255 gives 358, below the
    // limit of 360. The cast matters because char may be signed, and a negative hue is not valid.
    const int hue = (quint8(digest[0]) * 360) / 256;
    QImage image(known->width, known->height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(0, 0, image.width(), image.height());
    background.setColorAt(0, QColor::fromHsv(hue, 170, 235));
    // The second tone lies 40 degrees further round the colour wheel; the remainder wraps it, so
    // 340 becomes 20.
    background.setColorAt(1, QColor::fromHsv((hue + 40) % 360, 200, 150));
    // A new QImage has undefined pixels, so the background must cover the whole area before
    // anything else is drawn.
    painter.fillRect(image.rect(), background);
    const int side = std::min(image.width(), image.height());
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 60));
    // Sizes follow the shorter side. At 320x240 the centre is (240, 120) with radii of 96 here and
    // 48 for the inner disc; at 240x240 the outer disc is cut off at the right edge.
    painter.drawEllipse(QPoint(image.width() * 3 / 4, image.height() / 2), side * 2 / 5, side * 2 / 5);
    painter.setBrush(QColor(255, 255, 255, 110));
    painter.drawEllipse(QPoint(image.width() * 3 / 4, image.height() / 2), side / 5, side / 5);
    painter.setBrush(QColor(255, 255, 255, 200));
    // Each bar starts 16% of the height lower and is 10% of the width shorter than the one before:
    // tops at 30, 46 and 62%, widths of 42, 32 and 22%.
    for (int bar = 0; bar < 3; ++bar)
        painter.drawRoundedRect(QRectF(image.width() * 0.08, image.height() * (0.3 + 0.16 * bar),
                                       image.width() * (0.42 - 0.1 * bar), image.height() * 0.08),
                                6, 6);
    // Ends painting before the image is encoded, so the drawing is complete and the painter no
    // longer holds the image.
    painter.end();
    QByteArray png;
    // The buffer writes straight into png, which has to outlive it; being declared first, it does.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

std::optional<StandinServer::Reply> StandinToolsStore::control(const QString& route, const ordered_json& body)
{
    if (route == u"catalog") {
        // Leaving out "failing" switches the failure off again. A value that is not a boolean
        // makes the library throw.
        m_catalogFails = body.value("failing", false);
        return StandinServer::ok();
    }
    // Routes other than `catalog` are left to accountControl, including the decision about unknown
    // ones.
    return accountControl(route, body);
}

// Touches only the members in memory. Confirmed countries and accounts stay in m_store, so an
// account that has been through setup still counts as set up afterwards.
void StandinToolsStore::reset()
{
    m_catalogFails = false;
    m_purchasesDisabled = false;
    m_depositsBlocked = false;
    m_depositsBlockedReason.clear();
    // Drops delays that no request has used yet, so they cannot slow down a later one.
    m_holds.clear();
}
