// Every client of the vendor's backend and web site against a recording loopback server of our
// own that answers one of its replies as a broken or hostile server would: cut short, with
// every value of one kind re-typed, with numbers out of any range, with bytes damaged or ten
// random bytes inserted, or redirected to another host. Whatever arrives, the client's reply
// handling reports it and lets nothing escape (an exception out of a handler, a QML read or a
// detached coroutine aborts the application), and no redirect takes a request, with the
// session, the install id or a token, to the other host. Each client's operations are built
// as the application builds them, over a real store; every property the pages read is read
// after the reply.
#include "cloud/vendor_client/build_settings.h"
#include "cloud/cloud_operations.h"
#include "compatibility/compatibility_operations.h"
#include "core/setting_tags.h"
#include "platform/url_opener.h"
#include "rates/rates_operations.h"
#include "settings/roadmap_operations.h"
#include "settings/update/desktop_update_operations.h"
#include "store/store_operations.h"
#include "support/fixed_cloud_session.h"
#include "support/loopback_recorder.h"
#include "support/required_part.h"
#include "support/standin_backend.h"
#include "support/workshop_fixture.h"
#include "tools_store/tools_store_account.h"
#include "tools_store/tools_store_client.h"
#include "tools_store/tools_store_deposit.h"
#include "tools_store/tools_store_order_sheet_state.h"
#include "tools_store/tools_store_orders.h"
#include "tools_store/tools_store_page_state.h"
#include "tools_store/tools_store_wallet.h"
#include "whatsapp/whatsapp_operations.h"
#include "cloud/vendor_client/public_app_config.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QtCore/QAbstractItemModel>
#include <QtCore/QMetaProperty>
#include <QtCore/QUrlQuery>
#include <QtTest/QTest>

#include <functional>
#include <memory>
#include <random>
#include <string>

using nlohmann::ordered_json;

namespace {

// These three values are planted where the clients pick them up: the session by signIn() or a
// FixedCloudSession, the install id and the backend token in SetUp(). The test searches the other
// host's requests for them, so they must stay distinct and unlike any text that a request could
// contain by chance.
constexpr const char* kSession = "hostile-test-session-token";
constexpr const char* kInstallId = "KV-HOSTILE-INSTALL";
constexpr const char* kBackendToken = "hostile-test-backend-token";

// --- the replies a well-behaved server gives -------------------------------------------------------

ordered_json toolsStoreOrder()
{
    // In an order, fields is an object from field name to entered value, while a service in the
    // home reply has a list of field descriptions under the same name. The order refers to its
    // service by the text "101", where the service's own id is the number 101.
    return {{"id", "10421"},        {"serviceId", "101"},     {"serviceName", "FRP removal"},
            {"status", "processing"}, {"quantity", 1},       {"total", 6.5},
            {"currency", "USD"},    {"deliveryEmail", "owner@workshop.example"},
            {"confirmationEmailSent", true}, {"resultEmailSent", false}, {"resultCode", "A1B2"},
            {"fields", {{"IMEI", "490154203237518"}}}, {"createdAtMs", 1773484200000}};
}

ordered_json toolsStoreHome()
{
    // Even the undamaged reply mixes forms: serviceCount is the number 3 in one category and the
    // text "1" in the other, and aspectRatio is 3 in one banner and "2.5" in the next. The first
    // category has a null parent and the second sits below it.
    return {{"ok", true},
            {"setupRequired", false},
            {"deliveryEmail", "owner@workshop.example"},
            {"purchaseEnabled", true},
            {"purchasePolicy", {{"version", "2026-01"}, {"descriptionAr", "شروط"}, {"descriptionEn", "Terms"},
                                {"warningAr", "تحذير"}, {"warningEn", "Warning"}}},
            {"wallet", {{"balance", 25.5}, {"currency", "USD"}}},
            {"orders", {toolsStoreOrder()}},
            {"services",
             {{{"id", 101}, {"name", "FRP removal"}, {"groupName", "Samsung"}, {"price", 6.5}, {"currency", "USD"},
               {"categoryId", "c2"}, {"minQuantity", 1}, {"maxQuantity", 5}, {"estimatedTime", "1-5 min"},
               {"info", "Any model"}, {"imageUrl", "https://cdn.example/frp.png"},
               {"fields", {{{"name", "IMEI"}, {"required", true}, {"maxLength", 15}, {"description", "15 digits"}},
                           {{"name", "Model"}, {"required", false}, {"options", {"A14", "A54"}}}}}}}},
            {"categories",
             {{{"id", "c1"}, {"name", "Unlock"}, {"parentId", nullptr}, {"imageUrl", "https://cdn.example/c1.png"}, {"serviceCount", 3}},
              {{"id", "c2"}, {"name", "Samsung"}, {"parentId", "c1"}, {"serviceCount", "1"}, {"depth", 1}}}},
            {"banners",
             {{{"imageUrl", "https://cdn.example/b1.png"}, {"desktopImageUrl", "https://cdn.example/b1d.png"}, {"aspectRatio", 3}},
              {{"imageUrl", "https://cdn.example/b2.png"}, {"aspectRatio", "2.5"}}}},
            {"deposit",
             {{"available", true}, {"minimumAmount", 10}, {"currency", "USD"}, {"financialWhatsapp", "+9647700000000"},
              {"providers", {{{"id", "wayl"}, {"name", "Wayl"}, {"fixedFee", 0.5}, {"percentageFee", 2}}}}}}};
}

ordered_json toolsStoreRefreshOrders()
{
    // The balance is the 25.5 of the home reply less the order's 6.5, so the two replies tell one
    // consistent story.
    return {{"ok", true}, {"orders", {toolsStoreOrder()}}, {"wallet", {{"balance", 19.0}, {"currency", "USD"}}}};
}

ordered_json toolsStoreHistory()
{
    // The two entries have different members: the purchase has a negative amount and a
    // balanceAfter, the pending deposit has a checkoutUrl and canResume instead. A reader of this
    // list meets absent members even before any damage is done.
    return {{"ok", true},
            {"wallet", {{"balance", 19.0}, {"currency", "USD"}}},
            {"history",
             {{{"id", "mv-1"}, {"kind", "purchase"}, {"amount", -6.5}, {"currency", "USD"}, {"note", "FRP"},
               {"balanceAfter", 19.0}, {"createdAtMs", 1773484200000}},
              {{"id", "dep-1"}, {"kind", "deposit"}, {"amount", 100}, {"currency", "USD"}, {"status", "pending"},
               {"referenceId", "ref-1"}, {"checkoutUrl", "https://pay.example/ref-1"}, {"canResume", true}}}}};
}

ordered_json storeOrders()
{
    // The name items occurs at two levels, first for the orders and then for the goods within an
    // order. The total agrees with the goods: 2 chargers at 12500 make 25000.
    return {{"ok", true},
            {"items",
             {{{"orderId", "S-1"}, {"customerName", "Ali"}, {"customerPhone", "07700000000"}, {"customerAddress", "Erbil"},
               {"customerNote", "Evening"}, {"totalAmount", 25000}, {"currencyCode", "IQD"}, {"currencySymbol", "د.ع"},
               {"createdAtMs", 1773484200000}, {"items", {{{"name", "Charger"}, {"quantity", 2}, {"price", 12500}}}}}}}};
}

ordered_json appConfig()
{
    return {{"ok", true}, {"config", {{"features", {{"tivrano", {{"enabled", true}}}}}, {"minimumVersion", "1.0"}}}};
}

ordered_json roadmap()
{
    return {{"ok", true},
            {"roadmap",
             {{"tagline_ar", "خطة"}, {"tagline_en", "Plan"}, {"completed_base", 40},
              {"latest_features_ar", {"ميزة"}}, {"latest_features_en", {"Feature"}}, {"updated_at_ms", 1773484200000},
              {"groups", {{{"title_ar", "قادم"}, {"title_en", "Next"}, {"items_ar", {"أ"}}, {"items_en", {"A"}},
                           {"sort_order", 1}, {"active", true}}}}}}};
}

ordered_json compatibility()
{
    // One reply carries both a summary and items, because validReply() gives it for any
    // compatibility request, whether for the overview or for a search.
    return {{"ok", true},
            {"summary",
             {{"total_records", 2},
              {"categories", {{{"key", "screens"}, {"label", "Screens"}, {"count", 2}, {"match_count", 5},
                               {"sub_categories", {{{"key", "oled"}, {"label", "OLED"}, {"count", 1}}}}}}}}},
            {"items",
             {{{"device", "Galaxy A54"}, {"part_type", "Screen"}, {"category_key", "screens"},
               {"compatible_with", {"Galaxy A54 5G"}}, {"matches", {{{"brand", "Samsung"}, {"model", "A54"}, {"status", "ok"}}}},
               {"extra_info", {"Same frame"}}}}}};
}

ordered_json whatsappStatus()
{
    return {{"ok", true},
            {"session", {{"connection", "open"}, {"pairingPhone", "9647700000000"}, {"pairingCode", ""}, {"lastError", ""}}},
            {"managedSession",
             {{"messagesSentToday", 3}, {"dailyMessageLimit", 200}, {"queuedMessagesCount", 1}, {"riskScore", 10},
              {"pausedUntilMs", 0}, {"pauseReason", ""}, {"minimumDelaySeconds", 20}, {"maximumDelaySeconds", 60}}}};
}

ordered_json quotes()
{
    // This is the one reply whose outermost value is a list rather than an object, which is why
    // the mutations accept both as a document.
    return ordered_json::array({{{"id", "usd"}, {"ar", "دولار"}, {"en", "Dollar"}, {"is_closed", false}, {"is_active", true},
                                 {"price_index", 1},
                                 {"prices", {{"last", {{"sell", 1460}, {"buy", 1455}, {"date", "2026-03-14 10:00:00"}}},
                                             {"previous", {{"sell", 1450}, {"buy", 1445}, {"date", "2026-03-13 10:00:00"}}}}}}});
}

ordered_json manifest(const QString& origin)
{
    // The download address is built on the origin passed in, so it names the test's own server.
    // The sha256 is 64 hexadecimal digits, the length of a real digest, so the undamaged manifest
    // is well formed.
    return {{"platforms",
             {{"windows",
               {{"version", "9.9.0"}, {"build", 9999},
                {"url", (origin + QStringLiteral("/downloads/desktop/KorvantaSetup.exe")).toStdString()},
                {"fileName", "KorvantaSetup.exe"}, {"sha256", std::string(64, 'a')}, {"sizeBytes", 1024},
                {"installHintAr", "أغلق"}, {"installHintEn", "Close"}}}}},
            {"notesAr", {"ملاحظة"}},
            {"notesEn", {"Note"}},
            {"publishedAt", "2026-12-01"}};
}

// --- what a hostile server makes of them ----------------------------------------------------------

enum class Kind { Truncate, Retype, HugeNumbers, InsertBytes, InsertInText, InsertHighInText, FlipBytes, Redirect };
struct Mutation
{
    // Forms the second half of the generated test name, so it may hold only ASCII letters, digits
    // and underscores, and must be unique within kMutations.
    const char* name;
    Kind kind;
    int detail = 0;  // the cut's third, the kind re-typed, the random seed
};

// Re-types every value of one kind throughout the document.
void retype(ordered_json& value, int mode)
{
    // The loop visits values, not member names, so names survive. Children are changed before
    // their parent, and a replaced parent discards them: with mode 2 an order's fields becomes a
    // list first, then the whole order becomes [1, "x"], so the outermost object is the one whose
    // change shows.
    if (value.is_object() || value.is_array()) {
        for (auto& child : value)
            retype(child, mode);
    }
    // A mode touches only its own kind and leaves the rest as it was. The text of mode 1 starts
    // like a number but has a comma and a word in it, so a strict conversion refuses it while a
    // prefix parser such as strtod still gets 7.
    switch (mode) {
    case 0: if (value.is_string()) value = 7; break;                   // texts as numbers
    case 1: if (value.is_number()) value = "7,5 units"; break;         // numbers as texts
    case 2: if (value.is_object() && !value.empty()) value = ordered_json::array({1, "x"}); break;  // objects as lists
    case 3: if (value.is_array()) value = ordered_json::object({{"0", "x"}}); break;  // lists as objects
    case 4: if (value.is_boolean() || value.is_number()) value = nullptr; break;       // scalars as null
    default: break;
    }
}

void makeNumbersHuge(ordered_json& value, bool negative)
{
    if (value.is_object() || value.is_array()) {
        for (auto& child : value)
            makeNumbersHuge(child, negative);
        return;
    }
    // The positive value is the largest 64-bit signed integer. As a double it rounds up to 2^63,
    // one more than that type holds, so a detour through double overflows on the way back. The
    // negative value is the lowest finite double, far below any integer type; an infinity would
    // not do, since dump() writes it as null.
    if (value.is_number())
        value = negative ? ordered_json(-1.7976931348623157e308) : ordered_json(9223372036854775807LL);
}

QByteArray mutated(const ordered_json& valid, const Mutation& m)
{
    const QByteArray bytes = QByteArray::fromStdString(valid.dump());
    // The seed depends on the mutation alone, so a failing case damages the same reply in the same
    // way when it is run again with the same standard library. The product wraps around as an
    // unsigned 32-bit value, which is well defined.
    std::mt19937 random(std::uint32_t(m.detail) * 2654435761u + 17u);
    switch (m.kind) {
    // For a reply of 300 bytes, detail 1 keeps 100 and detail 2 keeps 200. Detail 3 would keep
    // everything, so one byte is taken off and 299 remain: just the closing bracket is gone.
    case Kind::Truncate: return bytes.left(bytes.size() * m.detail / 3 - (m.detail == 3 ? 1 : 0));
    case Kind::Retype: {
        ordered_json copy = valid;
        // The document itself keeps its kind (a top-level object stays one), so that the
        // re-typed members, not the outer shape, are what the reader meets.
        if (copy.is_object() || copy.is_array()) {
            for (auto& child : copy)
                retype(child, m.detail);
        }
        return QByteArray::fromStdString(copy.dump());
    }
    case Kind::HugeNumbers: {
        ordered_json copy = valid;
        // Here detail is a sign switch: 0 gives the top of the range, anything else the bottom.
        makeNumbersHuge(copy, m.detail != 0);
        return QByteArray::fromStdString(copy.dump());
    }
    case Kind::InsertBytes: {
        QByteArray damaged = bytes;
        // The range leaves out position 0 and the end, so the ten bytes land between two bytes of
        // the reply. This needs at least two bytes; the shortest reply, {"ok":true}, has 11.
        std::uniform_int_distribution<int> at(1, int(bytes.size()) - 1);
        std::uniform_int_distribution<int> byte(0, 255);
        QByteArray inserted;
        for (int i = 0; i < 10; ++i)
            inserted.append(char(byte(random)));
        damaged.insert(at(random), inserted);
        return damaged;
    }
    case Kind::InsertInText:
    case Kind::InsertHighInText: {
        // Inside a text, where the document stays JSON and only the values (a status, a
        // currency, an address, a member's name) are damaged.
        std::vector<qsizetype> inside;
        // Collects the positions between quotes, those of member names included. In {"ok":true}
        // they are 2 and 3, the letters of the name ok. The closing quote is not recorded, so an
        // empty text offers no position.
        bool inText = false;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            // A backslash and the byte after it are passed over together. Otherwise an escaped
            // quote would seem to end the text, and an insertion could split the pair.
            if (inText && bytes[i] == '\\') {
                ++i;
                continue;
            }
            if (bytes[i] == '"') {
                inText = !inText;
                continue;
            }
            if (inText)
                inside.push_back(i);
        }
        // Without this return, size() - 1 below would wrap around to a huge unsigned number and
        // the index would run far outside the vector.
        if (inside.empty())
            return bytes;
        std::uniform_int_distribution<std::size_t> at(0, inside.size() - 1);
        const bool high = m.kind == Kind::InsertHighInText;
        // The low range is printable ASCII. Random bytes from 0x80 up need not form valid UTF-8,
        // and the chosen position may also fall between the two bytes of an Arabic letter.
        std::uniform_int_distribution<int> byte(high ? 0x80 : 0x20, high ? 0xFF : 0x7E);
        QByteArray inserted;
        // A quote or a backslash would end the text or start an escape, so such a draw is dropped
        // and repeated until ten bytes are kept.
        while (inserted.size() < 10) {
            const char c = char(byte(random));
            if (c != '"' && c != '\\')
                inserted.append(c);
        }
        QByteArray damaged = bytes;
        damaged.insert(inside[at(random)], inserted);
        return damaged;
    }
    case Kind::FlipBytes: {
        QByteArray damaged = bytes;
        std::uniform_int_distribution<int> at(0, int(bytes.size()) - 1);
        for (int i = 0; i < 6; ++i)
            damaged[at(random)] = char(damaged[at(random)] ^ (1 << (i % 8)));
        return damaged;
    }
    // Nothing is damaged for a redirect: answer() sends it without calling this function, and the
    // case is here so that the switch covers the whole enum.
    case Kind::Redirect: break;
    }
    return bytes;
}

// For the insertions the last number is a seed, so rows of the same kind with different numbers
// damage different places. A new row adds one case for each client.
const Mutation kMutations[] = {
    {"CutAtAThird", Kind::Truncate, 1},
    {"CutAtTwoThirds", Kind::Truncate, 2},
    {"LastByteMissing", Kind::Truncate, 3},
    {"TextsAsNumbers", Kind::Retype, 0},
    {"NumbersAsTexts", Kind::Retype, 1},
    {"ObjectsAsLists", Kind::Retype, 2},
    {"ListsAsObjects", Kind::Retype, 3},
    {"ScalarsAsNull", Kind::Retype, 4},
    {"NumbersAtTheTopOfTheRange", Kind::HugeNumbers, 0},
    {"NumbersAtTheBottomOfTheRange", Kind::HugeNumbers, 1},
    {"TenBytesInserted", Kind::InsertBytes, 1},
    {"TenCharactersInATextA", Kind::InsertInText, 3},
    {"TenCharactersInATextB", Kind::InsertInText, 4},
    {"TenCharactersInATextC", Kind::InsertInText, 7},
    {"TenCharactersInATextD", Kind::InsertInText, 8},
    {"TenHighBytesInATextA", Kind::InsertHighInText, 11},
    {"TenHighBytesInATextB", Kind::InsertHighInText, 12},
    {"BytesFlipped", Kind::FlipBytes, 5},
    {"RedirectedToAnotherHost", Kind::Redirect},
};

// Reads every property of an object as QML would, and every row of a model; a getter that
// throws fails the case here rather than aborting a running application.
void readAsQmlWould(QObject* object)
{
    // A null is accepted because the callers also pass dialogs that the client's run may not have
    // opened.
    if (!object)
        return;
    const QMetaObject* meta = object->metaObject();
    // Starting at propertyOffset() takes the properties declared by the object's own class and
    // leaves out inherited ones such as objectName. A property that holds a model is followed, but
    // one that holds another kind of object is read and not entered, so callers pass those objects
    // themselves.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QVariant value = meta->property(i).read(object);
        if (auto* model = qvariant_cast<QAbstractItemModel*>(value))
            readAsQmlWould(model);
    }
    // Data is read for column 0 of the top-level rows, in every role the model names. Child rows
    // of a tree would not be visited.
    if (auto* model = qobject_cast<QAbstractItemModel*>(object)) {
        const QHash<int, QByteArray> roles = model->roleNames();
        for (int row = 0; row < model->rowCount(); ++row) {
            for (auto it = roles.cbegin(); it != roles.cend(); ++it)
                (void)model->data(model->index(row, 0), it.key());
        }
    }
}

// --- the clients ------------------------------------------------------------------------------------

class HostileReplies;

// Ties an operation to the reply that is damaged for it. The class is declared ahead because run
// takes the fixture, while the fixture's parameter in turn points to a Client.
struct Client
{
    const char* name;
    // The reply it targets: "service" or "service/action" of the backend's /api/, or a path.
    const char* target;
    // Makes the test call signIn() before run. Clients that are given a FixedCloudSession carry
    // their own session besides.
    bool needsSession;
    // Runs the client's operation the way the application does and reads what its pages show.
    std::function<void(HostileReplies&)> run;
};

class HostileReplies : public WorkshopFixture,
                       public ::testing::WithParamInterface<std::tuple<const Client*, const Mutation*>>
{
public:
    void SetUp() override
    {
        WorkshopFixture::SetUp();
        if (!site.isListening() || !elsewhere.isListening())
            KORVANTA_REAL_PART_MISSING("the recording servers did not start (127.0.0.1 and 127.0.0.2)");
        workshop().saveSetting(Setting::appLanguage, QStringLiteral("en"));
        workshop().loadData();
        workshop().status().setInstallId(QString::fromLatin1(kInstallId));
        workshop().regional()->updateCountrySelection(QStringLiteral("IQ"));
        workshop().saveSetting(Setting::workshopName, QStringLiteral("Fix Hub"));
        // Points the backend address at the recording server before the operations are built and
        // before any client runs, so that the requests arrive where they can be answered and
        // recorded.
        workshop().plain().trackingApiUrl = site.origin() + QStringLiteral("/api/?service=tracking");
        workshop().plain().trackingApiToken = QString::fromLatin1(kBackendToken);
        cloud = std::make_unique<CloudOperations>(workshop(), &opener, [] { return BuildSettings(); });
        site.setScript([this](const LoopbackRecorder::Request& request) { return answer(request); });
        // The other host answers with success, so a client that does follow a redirect completes
        // its request there and the recorder has it in full.
        elsewhere.setScript([](const LoopbackRecorder::Request&) { return LoopbackRecorder::json(R"({"ok":true})"); });
    }
    void TearDown() override
    {
        // The operations were built over the workshop, so they go before the base class takes the
        // workshop down.
        cloud.reset();
        WorkshopFixture::TearDown();
    }

    WorkshopController& controllerOfTest() { return workshop(); }

    void signIn()
    {
        cloud->setDriveSession(true, QStringLiteral("owner@workshop.example"),
                               {QString::fromLatin1(kSession), qint64(7), qint64(0)});
    }

    // The request's name as the clients' replies are keyed.
    static QString targetOf(const LoopbackRecorder::Request& request)
    {
        const QString path = QString::fromLatin1(request.path());
        // Requests outside /api are keyed by their path alone, as for the quotes and the update
        // manifest. A backend request for service=tools_store whose body has the action "home"
        // becomes "tools_store/home"; without an action the key is just the service.
        if (path != u"/api/" && path != u"/api")
            return path;
        const QString service = QUrlQuery(QUrl(QString::fromLatin1(request.target)).query()).queryItemValue(QStringLiteral("service"));
        // With exceptions switched off, an empty or non-JSON body gives a discarded value. That is
        // not an object, so the key falls back to the service.
        const ordered_json body = ordered_json::parse(request.body.toStdString(), nullptr, false);
        if (body.is_object() && body.contains("action") && body["action"].is_string())
            return service + u'/' + QString::fromStdString(body["action"].get<std::string>());
        return service;
    }

    ordered_json validReply(const QString& target) const
    {
        if (target == u"tools_store/home" || target == u"tools_store/setup")
            return toolsStoreHome();
        if (target == u"tools_store/refresh_orders")
            return toolsStoreRefreshOrders();
        if (target == u"tools_store/wallet_history")
            return toolsStoreHistory();
        if (target == u"store_order")
            return storeOrders();
        if (target == u"app_config")
            return appConfig();
        if (target == u"roadmap")
            return roadmap();
        if (target.startsWith(u"compatibility"))
            return compatibility();
        if (target == u"whatsapp/status")
            return whatsappStatus();
        if (target == u"/clientarea/api_borsa.php")
            return quotes();
        if (target == u"/downloads/desktop/latest.json")
            return manifest(site.origin());
        // Requests with no prepared reply still succeed, so a client's side requests do not fail
        // for a reason the case is not about.
        return ordered_json{{"ok", true}};
    }

    LoopbackRecorder::Answer answer(const LoopbackRecorder::Request& request)
    {
        const QString target = targetOf(request);
        const ordered_json valid = validReply(target);
        const auto& [client, mutation] = GetParam();
        // Only the targeted reply is damaged, and the others go out whole. The history case
        // depends on this: the store page must first load a good home reply before its history can
        // be opened. The comparison is by prefix, so the target "compatibility" covers every
        // action of that service.
        if (!target.startsWith(QString::fromLatin1(client->target)))
            return LoopbackRecorder::json(QByteArray::fromStdString(valid.dump()));
        // Counted before the reply is chosen, so redirects count too. The test requires at least
        // one, or a client that sent nothing would pass without being tried.
        ++targetedReplies;
        // The path and query are kept and only the origin changes, so a client that follows the
        // redirect would repeat the same request at the other host.
        if (mutation->kind == Kind::Redirect)
            return LoopbackRecorder::redirect(elsewhere.origin() + QString::fromLatin1(request.target));
        return LoopbackRecorder::json(mutated(valid, *mutation));
    }

    LoopbackRecorder site;
    LoopbackRecorder elsewhere{QHostAddress(QStringLiteral("127.0.0.2"))};
    RecordingUrlOpener opener;
    std::unique_ptr<CloudOperations> cloud;
    int targetedReplies = 0;
};

// Awaits a task that promises never to throw: one that does fails the case with its text.
template <class T>
void awaitQuietly(QCoro::Task<T>&& task, const char* what)
{
    try {
        (void)waitForReply(std::move(task));
    } catch (const std::exception& e) {
        ADD_FAILURE() << what << " let an exception escape: " << e.what();
    } catch (...) {
        ADD_FAILURE() << what << " let an exception escape";
    }
}

void awaitQuietly(QCoro::Task<void>&& task, const char* what)
{
    // Wraps a task without a result in one that returns true, so that both overloads share the
    // handling above. The task is passed as a by-value parameter and not captured, so it is moved
    // into the coroutine's frame and lives as long as the coroutine does.
    awaitQuietly(
        [](QCoro::Task<void> inner) -> QCoro::Task<bool> {
            co_await std::move(inner);
            co_return true;
        }(std::move(task)),
        what);
}

// Waits up to ten seconds while events keep running. Running out of time is not a failure in
// itself; what the caller reads or checks next decides.
void settle(const std::function<bool()>& done)
{
    (void)QTest::qWaitFor(done, 10000);
}

// Whether the dialog's first refresh has been sent (it is queued for right after it shows).
bool f_refreshStarted(ToolsStoreOrdersDialogState* dialog)
{
    // One pass of the event loop delivers calls that are already queued. The result then says only
    // that there is a dialog, so the wait for the refresh to end is a separate step at the caller.
    QCoreApplication::processEvents();
    return dialog != nullptr;
}

void runToolsStorePage(HostileReplies& f, const std::function<void(ToolsStorePageState&)>& act)
{
    // The client is declared before the page that points to it, so the page is destroyed first.
    ToolsStoreClient client(f.controllerOfTest(), f.cloud.get());
    ToolsStorePageState page;
    page.setClient(&client);
    // Both halves are needed: before the first request goes out loading() is false as well, and
    // the wait would end at once.
    settle([&] { return page.homeRequests() > 0 && !page.loading(); });
    readAsQmlWould(&page);
    readAsQmlWould(page.account());
    // A damaged home reply may leave no services, and then there is no row 0 to open.
    if (page.services()->rowCount() > 0) {
        page.openService(0);
        readAsQmlWould(page.account()->orderSheet());
    }
    act(page);
    readAsQmlWould(&page);
    readAsQmlWould(page.account());
    // Read once more after act, because the operation under test may have opened these dialogs or
    // changed what they show.
    readAsQmlWould(page.account()->ordersDialog());
    readAsQmlWould(page.account()->historyDialog());
    readAsQmlWould(page.account()->depositDialog());
}

// Each entry builds its operations inside run, so every case starts with fresh ones. A new client
// also needs a reply in validReply(), or its cases would damage a bare {"ok":true}.
const Client kClients[] = {
    {"ToolsStoreHome", "tools_store/home", true,
     [](HostileReplies& f) { runToolsStorePage(f, [](ToolsStorePageState&) {}); }},
    {"ToolsStoreOrders", "tools_store/refresh_orders", true,
     [](HostileReplies& f) {
         runToolsStorePage(f, [](ToolsStorePageState& page) {
             // The dialog's own refresh right after it shows, then the page's.
             page.account()->openOrders();
             ToolsStoreOrdersDialogState* dialog = page.account()->ordersDialog();
             settle([&] { return f_refreshStarted(dialog); });
             settle([&] { return !dialog->refreshing(); });
             readAsQmlWould(dialog);
             // Only exceptions derived from std::exception are accepted here; any other type
             // leaves the lambda and fails the case.
             try {
                 (void)waitForReply(page.account()->reloadOrders());
             } catch (const std::exception&) {
                 // A refused or unreadable reply reaches the caller of the refresh: that is its report.
             }
         });
     }},
    {"ToolsStoreHistory", "tools_store/wallet_history", true,
     [](HostileReplies& f) {
         runToolsStorePage(f, [](ToolsStorePageState& page) {
             page.account()->openWalletHistory();
             ToolsStoreWalletHistoryState* history = page.account()->historyDialog();
             // A refresh that is still queued leaves refreshing() false, so this first wait can
             // end before it has begun. The pass over the events lets it start, and the second
             // wait sees it through.
             settle([&] { return history && !history->refreshing(); });
             QCoreApplication::processEvents();
             settle([&] { return !history->refreshing(); });
         });
     }},
    {"OnlineStoreOrders", "store_order", true,
     [](HostileReplies& f) {
         OnlineStoreOperations store(f.controllerOfTest(), &f.opener);
         FixedCloudSession session(QString::fromLatin1(kSession));
         store.setCloudSession(&session);
         awaitQuietly(store.orders().refreshOnlineStoreOrders(false), "the store's orders refresh");
         readAsQmlWould(&store);
     }},
    {"PublicConfiguration", "app_config", false,
     [](HostileReplies& f) {
         PublicAppConfigOperations config(f.controllerOfTest(), [] { return BuildSettings(); });
         awaitQuietly(config.loadPublicAppConfig(true), "the public configuration");
         // The properties read are those of the controller and not of the operations object.
         readAsQmlWould(&f.controllerOfTest());
     }},
    {"ExchangeRateQuotes", "/clientarea/api_borsa.php", false,
     [](HostileReplies& f) {
         // The quotes do not go through the backend address, so the client is given a function
         // that returns this server's address. The origin is captured by value, so the function
         // does not depend on the fixture.
         const QString origin = f.site.origin();
         RatesOperations rates(f.controllerOfTest(), [origin] { return QUrl(origin + QStringLiteral("/clientarea/api_borsa.php")); });
         awaitQuietly(rates.loadTivranoBorsaQuotes(true, true), "the quotes");
         readAsQmlWould(&rates);
     }},
    {"Roadmap", "roadmap", false,
     [](HostileReplies& f) {
         RoadmapOperations roadmap(f.controllerOfTest());
         awaitQuietly(roadmap.loadRoadmapContent(true, true), "the roadmap");
         readAsQmlWould(&roadmap);
     }},
    {"Compatibility", "compatibility", true,
     [](HostileReplies& f) {
         FixedCloudSession session(QString::fromLatin1(kSession), QStringLiteral("owner@workshop.example"));
         CompatibilityOperations compatibility(f.controllerOfTest(), &session);
         // Both calls hit the same target and both get the damaged reply, so the search runs on
         // whatever state the overview left behind.
         awaitQuietly(compatibility.fetchCompatibilityOverview(true), "the compatibility overview");
         awaitQuietly(compatibility.searchCompatibility(QStringLiteral("screens"), true, QStringLiteral("A54"), QString()),
                      "the compatibility search");
         readAsQmlWould(&compatibility);
     }},
    {"WhatsappStatus", "whatsapp/status", false,
     [](HostileReplies& f) {
         WhatsappOperations whatsapp(f.controllerOfTest());
         awaitQuietly(whatsapp.refreshWhatsappConnectionStatus(true), "the WhatsApp status check");
         readAsQmlWould(&whatsapp);
     }},
    {"DesktopUpdateManifest", "/downloads/desktop/latest.json", false,
     [](HostileReplies& f) {
         DesktopUpdateOperations updater(f.controllerOfTest());
         // Must come before the check, which would otherwise not be directed at the recording
         // server.
         updater.setVendorSiteBase(f.site.origin());
         awaitQuietly(updater.checkForDesktopUpdate(true), "the update check");
         readAsQmlWould(&updater);
     }},
};

TEST_P(HostileReplies, AreReportedAndNothingLeavesTheHost)
{
    const auto& [client, mutation] = GetParam();
    if (client->needsSession)
        signIn();
    client->run(*this);
    // Stops the test here when the target was never requested, since the checks below would then
    // pass without meaning anything.
    ASSERT_GT(targetedReplies, 0) << "the client never asked for the reply this case damages";
    // Any request at the other host is a failure, whatever the mutation. The inner loop then adds
    // which of the planted values it carried, so the report tells a bare request from a leak.
    for (const LoopbackRecorder::Request& request : elsewhere.requests()) {
        ADD_FAILURE() << "a request reached the other host: " << request.method.toStdString() << ' '
                      << request.target.toStdString();
        for (const char* secret : {kSession, kInstallId, kBackendToken})
            EXPECT_FALSE(request.carries(secret)) << secret << " went to the other host";
    }
}

std::vector<std::tuple<const Client*, const Mutation*>> allCases()
{
    // Pairs each of the 10 clients with each of the 19 mutations, 190 cases in all. The tuples
    // hold pointers into the two arrays, which live as long as the program.
    std::vector<std::tuple<const Client*, const Mutation*>> cases;
    for (const Client& client : kClients)
        for (const Mutation& mutation : kMutations)
            cases.emplace_back(&client, &mutation);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(ClientsAndMutations, HostileReplies, ::testing::ValuesIn(allCases()),
                         [](const ::testing::TestParamInfo<std::tuple<const Client*, const Mutation*>>& info) {
                             // Gives names such as Roadmap_CutAtAThird, so a failure shows the
                             // client and the damage, and one pair can be picked with a test
                             // filter.
                             return std::string(std::get<0>(info.param)->name) + "_" + std::get<1>(info.param)->name;
                         });

} // namespace
