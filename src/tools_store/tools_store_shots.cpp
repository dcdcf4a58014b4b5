// The tools store page: signed out, the country setup, the store in the shell's pane and as a
// narrow page of its own, the filter sheet and a search that finds nothing. Its requests are
// answered here from a demo catalog whose pictures are drawn here and served from this
// computer (the store shows pictures only from https, or http to a loopback host), so nothing
// reaches the network.
#include "app/shots_support.h"

#include "cloud/cloud_operations.h"
#include "core/workshop_controller.h"
#include "tools_store/tools_store_client.h"

#include <nlohmann/json.hpp>

#include <QtCore/QBuffer>
#include <QtCore/QDateTime>
#include <QtCore/QUrlQuery>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <map>

using nlohmann::ordered_json;

namespace {

const char* const kToolsStorePage = "qrc:/Korvanta/ToolsStore/ToolsStorePage.qml";

// The drawn pictures, each answered to a GET of its path on a loopback port for as long as
// the tool runs.
class PictureServer
{
public:
    // Built when the first picture is added and kept until the program exits, so every address
    // handed out stays valid across all the shots.
    static PictureServer& instance()
    {
        static PictureServer server;
        return server;
    }
    // The address the picture is served at.
    std::string add(QByteArray png)
    {
        // The map's size numbers the path, which stays unique because pictures are never removed.
        // One `storeData` reply draws 16 pictures (six for banners, three for categories, seven
        // for services), so the first reply uses 0 to 15 and the next starts at `/picture-16.png`.
        const QByteArray path = "/picture-" + QByteArray::number(qulonglong(m_pictures.size())) + ".png";
        m_pictures[path] = std::move(png);
        return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()).toStdString() + path.toStdString();
    }

private:
    PictureServer()
    {
        // Port 0 lets the system choose a free port, so several runs can go on side by side. `add`
        // reads the chosen number back for its addresses.
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            // Takes every connection that is waiting, since more than one may have queued up by
            // the time this runs.
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                // A pending socket is a child of the server, which lives until exit, so each one
                // is released as soon as it disconnects.
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
            }
        });
    }
    void answer(QTcpSocket* socket)
    {
        // A request may arrive in several pieces. They are gathered per socket, and nothing is
        // answered until the blank line that ends the headers is there.
        QByteArray& request = m_requests[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        // The request line reads like `GET /picture-0.png HTTP/1.1`, so the second word is the
        // path. A line without one gives an empty path, which is answered as not found.
        const QByteArray path = request.split(' ').value(1);
        // This ends the life of the `request` reference, so the path has to be copied out before
        // it.
        m_requests.erase(socket);
        const auto found = m_pictures.find(path);
        const QByteArray body = found == m_pictures.end() ? QByteArray() : found->second;
        // An unknown path gets a 404 with a length of 0. The length is taken from the body itself,
        // so the receiver knows where the picture ends.
        socket->write((found == m_pictures.end() ? QByteArray("HTTP/1.1 404 Not Found\r\n") : QByteArray("HTTP/1.1 200 OK\r\n"))
                      + "Content-Type: image/png\r\nContent-Length: " + QByteArray::number(body.size())
                      + "\r\nConnection: close\r\n\r\n" + body);
        // Closes only after the written bytes have gone out, as the `Connection: close` header
        // announced.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    std::map<QByteArray, QByteArray> m_pictures;
    std::map<QTcpSocket*, QByteArray> m_requests;
};

// A picture of the given size and tone, served from this computer.
std::string picture(int width, int height, int hue)
{
    // A new image holds undefined pixels; the gradient below covers the whole rectangle, so none
    // of them show.
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(0, 0, width, height);
    background.setColorAt(0, QColor::fromHsv(hue, 150, 240));
    // The remainder keeps the hue within 0 to 359: 340 would become 15 rather than 375, which is
    // not a valid hue.
    background.setColorAt(1, QColor::fromHsv((hue + 35) % 360, 200, 160));
    painter.fillRect(image.rect(), background);
    painter.setPen(Qt::NoPen);
    const int side = std::min(width, height);
    painter.setBrush(QColor(255, 255, 255, 70));
    // For a 320 by 240 picture the centre is (240, 120) and the radius 96, so the circle reaches x
    // = 336 and is cut by the right edge.
    painter.drawEllipse(QPoint(width * 3 / 4, height / 2), side * 2 / 5, side * 2 / 5);
    painter.setBrush(QColor(255, 255, 255, 210));
    // Three bars, each shorter than the one above. At 320 by 240 their tops lie at 72, 108 and
    // 144, and their widths are 134.4, 102.4 and 70.4.
    for (int bar = 0; bar < 3; ++bar)
        painter.drawRoundedRect(QRectF(width * 0.08, height * (0.3 + 0.15 * bar), width * (0.42 - 0.1 * bar), height * 0.08), 6, 6);
    // Painting has to be finished before the image is read for saving.
    painter.end();
    QByteArray png;
    // The buffer writes straight into `png`, so the array is moved away only after the buffer is
    // closed.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    buffer.close();
    return PictureServer::instance().add(std::move(png));
}

// Serves both the store reply and `refresh_orders`, so a refresh shows the same list again. The
// four orders have four different statuses, and the failed one carries its reason in `resultCode`,
// where the completed one carries the unlock code.
ordered_json demoOrders(bool arabic)
{
    // Each name is "Arabic|English", as in the catalog below.
    const auto name = [arabic](const char* both) {
        const QString pair = QString::fromUtf8(both);
        // `section` with only a start takes everything from that part on, so the English half
        // would keep any further bar in the text.
        return (arabic ? pair.section(u'|', 0, 0) : pair.section(u'|', 1)).toStdString();
    };
    return ordered_json::array({
        {{"id", "10424"}, {"serviceName", name("إزالة FRP عبر IMEI|FRP removal by IMEI")}, {"status", "processing"},
         {"total", 19500}, {"currency", "IQD"}, {"deliveryEmail", "owner@workshop.example"}, {"confirmationEmailSent", true}},
        {{"id", "10423"}, {"serviceName", name("فك شبكة آسيا سريع|Network unlock Asia express")}, {"status", "completed"},
         {"total", 32500}, {"currency", "IQD"}, {"deliveryEmail", "owner@workshop.example"}, {"resultEmailSent", true},
         {"resultCode", "UNLOCK-4821-9930"}},
        {{"id", "10422"}, {"serviceName", name("تقرير شبكة كامل|IMEI full carrier report")}, {"status", "provider_unknown"},
         {"total", 1750}, {"currency", "IQD"}, {"deliveryEmail", "owner@workshop.example"}},
        {{"id", "10421"}, {"serviceName", name("رصيد سيرفر 100|Server credits 100")}, {"status", "failed"},
         {"total", 14750}, {"currency", "IQD"}, {"resultCode", "Server rejected the account"}, {"resultEmailSent", true}},
    });
}

// The same flag picks the wallet's currency in `storeData`, so the deposit and the balance agree.
// Both variants include a provider whose two fees are zero, next to others that charge.
ordered_json depositConfig(bool dollars)
{
    if (dollars)
        return {{"available", true}, {"currency", "USD"}, {"minimumAmount", 10}, {"financialWhatsapp", "+964 770 123 4567"},
                {"providers", ordered_json::array({{{"id", "wayl"}, {"fixedFee", 0.3}, {"percentageFee", 2.9}},
                                                   {{"id", "nowpayments"}, {"fixedFee", 0}, {"percentageFee", 1}},
                                                   {{"id", "binancepay"}, {"fixedFee", 0}, {"percentageFee", 0}}})}};
    return {{"available", true}, {"currency", "IQD"}, {"minimumAmount", 25000},
            {"providers", ordered_json::array({{{"id", "zaincash"}, {"fixedFee", 500}, {"percentageFee", 1}},
                                               {{"id", "alqaseh"}, {"fixedFee", 0}, {"percentageFee", 2}},
                                               {{"id", "wayl"}, {"fixedFee", 0}, {"percentageFee", 0}}})}};
}

ordered_json demoHistory()
{
    const qint64 day = 86400000;
    // A fixed moment instead of the clock, so that the entries carry the same times on every run.
    const qint64 now = QDateTime(QDate(2026, 3, 14), QTime(10, 30)).toMSecsSinceEpoch();
    // Newest first, with balances that add up from the bottom: 7250 + 15000 = 22250, then - 9750 =
    // 12500, then + 25000 = 37500, which is the dinar wallet balance in `storeData`. The expired
    // and the pending deposit change nothing and so carry no `balanceAfter`. Keep the chain and
    // the wallet in step when changing an amount. `day / 24` is one hour.
    return ordered_json::array({
        {{"id", "h6"}, {"kind", "gateway_deposit"}, {"amount", 50000}, {"currency", "IQD"}, {"provider", "zaincash"},
         {"status", "pending"}, {"canResume", true}, {"referenceId", "dep7002"}, {"createdAtMs", now - day / 24}},
        {{"id", "h5"}, {"kind", "gateway_deposit"}, {"amount", 25000}, {"currency", "IQD"}, {"provider", "wayl"},
         {"status", "paid"}, {"isCredited", true}, {"balanceAfter", 37500}, {"createdAtMs", now - day}},
        {{"id", "h4"}, {"kind", "purchase"}, {"amount", -9750}, {"currency", "IQD"}, {"note", "FRP removal by IMEI"},
         {"balanceAfter", 12500}, {"createdAtMs", now - 2 * day}},
        {{"id", "h3"}, {"kind", "gateway_deposit"}, {"amount", 30000}, {"currency", "IQD"}, {"provider", "alqaseh"},
         {"status", "EXPIRED"}, {"createdAtMs", now - 3 * day}},
        {{"id", "h2"}, {"kind", "wallet_agent_topup"}, {"amount", 15000}, {"currency", "IQD"}, {"note", "Agent Baghdad Center"},
         {"balanceAfter", 22250}, {"createdAtMs", now - 6 * day}},
        {{"id", "h1"}, {"kind", "admin_adjustment"}, {"amount", -2000}, {"currency", "IQD"}, {"note", "Correction"},
         {"balanceAfter", 7250}, {"createdAtMs", now - 9 * day}},
    });
}

// Builds the complete reply anew on each call, drawing its pictures as it goes. `dollars` changes
// only the wallet and the deposit settings; the services stay priced in dinars. `checkoutOpen`
// ends up in `purchaseEnabled`.
ordered_json storeData(bool arabic, bool dollars = false, bool checkoutOpen = true)
{
    // Each name is "Arabic|English": the catalog a workshop of that language would be sent.
    const auto text = [arabic](const char* both) {
        const QString pair = QString::fromUtf8(both);
        return (arabic ? pair.section(u'|', 0, 0) : pair.section(u'|', 1)).toStdString();
    };
    ordered_json banners = ordered_json::array();
    // The declared sizes are twice the drawn ones with the same proportions: 600 by 250 stands for
    // 1200 by 500, and 900 by 300 for 1800 by 600.
    for (int hue : {215, 165, 28})
        banners.push_back({{"imageUrl", picture(600, 250, hue)},
                           {"desktopImageUrl", picture(900, 300, hue)},
                           {"hasDesktopImage", true},
                           {"width", 1200},
                           {"height", 500},
                           {"desktopWidth", 1800},
                           {"desktopHeight", 600}});
    // Three levels linked by `parentId`: 121 lies under 12, which lies under 1. One top category
    // has no picture, so that case is shown too. The `serviceCount` values are written by hand and
    // do not follow changes to the services below.
    ordered_json categories = ordered_json::array({
        {{"id", 1}, {"name", text("خدمات الفك|Unlock services")}, {"imageUrl", picture(120, 120, 215)}, {"depth", 0}},
        {{"id", 2}, {"name", text("برامج الصيانة|Software tools")}, {"imageUrl", picture(120, 120, 165)}, {"depth", 0}},
        {{"id", 3}, {"name", text("رصيد السيرفر|Server credits")}, {"depth", 0}},
        {{"id", 4}, {"name", text("فحص IMEI|IMEI checks")}, {"imageUrl", picture(120, 120, 280)}, {"depth", 0}},
        {{"id", 11}, {"parentId", 1}, {"name", text("حساب Google و FRP|FRP and account")}, {"serviceCount", 2}, {"depth", 1}},
        {{"id", 12}, {"parentId", 1}, {"name", text("فك الشبكة|Network unlock")}, {"serviceCount", 4}, {"depth", 1}},
        {{"id", 121}, {"parentId", 12}, {"name", text("شبكات آسيا|Asia carriers")}, {"serviceCount", 2}, {"depth", 2}},
    });
    // Makes one service record. Both names are bilingual pairs that go through `text`, a negative
    // `hue` means no picture, and `fields` says how many inputs the order asks for.
    const auto service = [&](int id, const char* name, int group, const char* groupName, double price, const char* currency, const char* time, int hue, int fields) {
        ordered_json list = ordered_json::array();
        for (int i = 0; i < fields; ++i) {
            // The first field is the IMEI, a free text of at most 15 characters; any later one is
            // a choice from a list of models. With a count of 0 the list stays an empty array.
            if (i == 0)
                list.push_back({{"name", "IMEI"}, {"required", true}, {"maxLength", 15},
                                {"description", text("اطلب *#06# لمعرفته.|Dial *#06# to see it.")}});
            else
                list.push_back({{"name", text("الطراز|Model")}, {"required", true},
                                {"options", ordered_json::array({"Galaxy A14", "Galaxy A54", "Redmi Note 12"})}});
        }
        // Dropping the last digit of a group gives its parent category: 11 becomes 1 and 121
        // becomes 12. A one-digit group such as 4 would become 0, so it stands for itself.
        return ordered_json{{"id", id},
                            {"name", text(name)},
                            {"groupId", group},
                            {"groupName", text(groupName)},
                            {"categoryIds", ordered_json::array({group / 10 > 0 ? group / 10 : group})},
                            {"price", price},
                            {"currency", currency},
                            {"estimatedTime", time},
                            {"imageUrl", hue >= 0 ? picture(320, 240, hue) : std::string()},
                            {"info", text("تُنفَّذ عن بُعد عبر السيرفر.|Fulfilled remotely through the server.")},
                            {"minQuantity", 1},
                            {"maxQuantity", 5},
                            {"fields", std::move(list)}};
    };
    // The prices decide which row `openOrderSheet` hits, so adding or repricing a service can
    // change what the order shots show.
    ordered_json services = ordered_json::array({
        service(101, "إزالة FRP عبر IMEI|FRP removal by IMEI", 11, "حساب Google و FRP|FRP and account", 9750, "IQD",
                "5-30 min", 215, 2),
        service(102, "فك حساب بريميوم|Account unlock premium", 11, "حساب Google و FRP|FRP and account", 20750, "IQD",
                "1-6 h", -1, 1),
        service(103, "فك شبكة آسيا سريع|Network unlock Asia express", 121, "شبكات آسيا|Asia carriers", 32500, "IQD",
                "1-3 days", 190, 1),
        service(201, "تفعيل صندوق صيانة 12 شهراً|Repair box activation 12 months", 2, "برامج الصيانة|Software tools",
                72500, "IQD", "", 165, 1),
        service(301, "رصيد سيرفر 100|Server credits 100", 3, "رصيد السيرفر|Server credits", 14750, "IQD", "", 28, 0),
        service(401, "فحص القائمة السوداء|IMEI blacklist check", 4, "فحص IMEI|IMEI checks", 500, "IQD", "1 min", 280, 1),
        service(402, "تقرير شبكة كامل|IMEI full carrier report", 4, "فحص IMEI|IMEI checks", 1750, "IQD", "5 min", -1, 1),
        service(501, "ملفات فلاش رسمية ليوم|Stock firmware day pass", 2, "برامج الصيانة|Software tools", 7000, "IQD",
                "", 120, 0),
        // A price the catalog sent wrong: shown as unavailable, never offered.
        service(502, "ترخيص أداة الإصلاح|Repair tool licence", 2, "برامج الصيانة|Software tools", -5, "IQD", "", 60, 0),
    });
    return {{"ok", true},         {"setupRequired", false}, {"banners", banners},
            {"categories", categories}, {"services", services}, {"warning", ""},
            {"wallet", dollars ? ordered_json{{"balance", 125.5}, {"currency", "USD"}}
                               : ordered_json{{"balance", 37500}, {"currency", "IQD"}}},
            {"orders", demoOrders(arabic)},
            {"deposit", depositConfig(dollars)},
            {"purchasePolicy", {{"version", "2026-01"},
                                {"descriptionAr", "تُسلَّم الخدمات الرقمية إلى بريد حسابك بعد تنفيذها."},
                                {"descriptionEn", "Digital services are delivered to your account e-mail once fulfilled."},
                                {"warningAr", "لا يمكن استرجاع مبلغ خدمة بدأ تنفيذها."},
                                {"warningEn", "A service cannot be refunded once its processing has started."}}},
            {"deliveryEmail", "owner@workshop.example"}, {"purchaseEnabled", checkoutOpen}};
}

// Signed in, with the store's answers given here: the setup question or the catalog, the
// orders, the history, and the refusal an order meets.
std::function<void(WorkshopController&)> storeState(bool signedIn, bool setupRequired, bool dollars = false,
                                                    bool checkoutOpen = true)
{
    // Everything is captured by value, because the returned function runs after `storeState` has
    // returned.
    return [=](WorkshopController& w) {
        answered(w);
        CloudOperations* cloud = CloudOperations::qmlInstance();
        ToolsStoreClient* client = ToolsStoreClient::qmlInstance();
        if (!cloud || !client)
            return;
        // The page state sends no load while signed out, so the gate needs no prepared answers.
        if (!signedIn) {
            cloud->setDriveSession(false);
            return;
        }
        // The language is read once, when the state is set up, and stays fixed in the transport; a
        // later switch would not change the names in the replies.
        const bool arabic = w.isArabicLanguage();
        // Answers each request from its `action` member. Nothing is awaited inside, so the reply
        // is complete by the time the call returns.
        client->setTransport([setupRequired, arabic, dollars, checkoutOpen](BackendHttpRequest request) -> QCoro::Task<BackendHttpReply> {
            BackendHttpReply reply;
            reply.status = 200;
            // Parsing is told not to throw. A body that is not JSON gives a discarded value, which
            // is no object, so the action stays empty and the last branch below answers.
            const ordered_json sent = ordered_json::parse(request.body.toStdString(), nullptr, false);
            const std::string action = sent.is_object() ? sent.value("action", std::string()) : std::string();
            ordered_json body;
            if (action == "refresh_orders")
                body = {{"ok", true}, {"orders", demoOrders(arabic)}};
            else if (action == "wallet_history")
                body = {{"ok", true}, {"history", demoHistory()}};
            else if (action == "place_order") {
                // The one answer that is not a 200: it lets `orderRefused` show what the order
                // sheet does with a refusal.
                reply.status = 402;
                body = {{"ok", false}, {"error", "insufficient_balance"}};
            } else
                body = setupRequired ? ordered_json{{"ok", true}, {"setupRequired", true}}
                                     : storeData(arabic, dollars, checkoutOpen);
            reply.body = QString::fromStdString(body.dump());
            co_return reply;
        });
        // Comes last because signing in sets off the page's first load; the transport must already
        // be in place to answer it.
        cloud->setDriveSession(true, QStringLiteral("owner@workshop.example"),
                               {QStringLiteral("shots-session"), qint64(1001), qint64(4)});
    };
}

// Null when the page is not there, so the helpers below test the result and then do nothing.
QObject* pageState(QObject& root)
{
    return findNamed(&root, u"pageState");
}

void searchNothing(QObject& root)
{
    // Set through the property, as typing would do, so the page filters again and finds no match
    // in the demo catalog.
    if (QObject* state = pageState(root))
        state->setProperty("search", QStringLiteral("zzz"));
}

void openFilters(QObject& root)
{
    QObject* state = pageState(root);
    // The filters are applied before the sheet opens, so it comes up with values already in force.
    // The argument types must match the method's signature, as a call by name that finds no match
    // does nothing.
    if (QObject* filters = state ? state->property("filters").value<QObject*>() : nullptr)
        QMetaObject::invokeMethod(filters, "applyFilters", Q_ARG(int, 1), Q_ARG(QString, QStringLiteral("1000")),
                                  Q_ARG(QString, QString()));
    if (QObject* page = findNamed(&root, u"toolsStorePage"))
        QMetaObject::invokeMethod(page, "openFilters");
}

void chooseCategory(QObject& root)
{
    // Network unlock, a middle-level category with a child of its own. The property takes text,
    // although the catalog sends this id as a number.
    if (QObject* state = pageState(root))
        state->setProperty("selectedCategoryId", QStringLiteral("12"));
}

void openStorePane(QObject& root)
{
    // `openPane` returns a function, which is called at once. The wait after it gives the pane
    // time to appear; without a page state in the tree, `chooseCategory` would do nothing.
    openPane("toolsStore")(root);
    pump(300);
    chooseCategory(root);
}

QObject* account(QObject& root)
{
    // Null when either the page state or its account is missing, so callers need only one check.
    QObject* state = pageState(root);
    return state ? state->property("account").value<QObject*>() : nullptr;
}

// The order sheet of the FRP removal (fourth by price), which asks for two fields.
void openOrderSheet(QObject& root)
{
    // Rows count from 0. The services at 500, 1750 and 7000 come before this one at 9750, which
    // puts it at row 3.
    if (QObject* state = pageState(root))
        QMetaObject::invokeMethod(state, "openService", Q_ARG(int, 3));
}

void orderRefused(QObject& root)
{
    // The sheet has to be open for its service before its fields can be read and filled.
    openOrderSheet(root);
    QObject* owner = account(root);
    QObject* sheet = owner ? owner->property("orderSheet").value<QObject*>() : nullptr;
    if (!sheet)
        return;
    const QVariantList fields = sheet->property("fields").toList();
    // Fills whatever fields the sheet lists, by name, so the loop needs no change when the service
    // asks for others. The value has 15 digits, exactly the IMEI field's `maxLength`.
    for (const QVariant& field : fields)
        QMetaObject::invokeMethod(sheet, "setFieldValue", Q_ARG(QString, field.toMap().value("name").toString()),
                                  Q_ARG(QString, QStringLiteral("490154203237518")));
    // The terms are accepted before the order is placed; the demo transport then answers
    // `place_order` with a 402 for insufficient balance.
    sheet->setProperty("termsAccepted", true);
    QMetaObject::invokeMethod(sheet, "placeOrder");
}

void openOrders(QObject& root)
{
    if (QObject* owner = account(root))
        QMetaObject::invokeMethod(owner, "openOrders");
}

void openHistory(QObject& root)
{
    // The store reply has no history in it; the entries come from `demoHistory` through the
    // separate `wallet_history` action.
    if (QObject* owner = account(root))
        QMetaObject::invokeMethod(owner, "openWalletHistory");
}

void openDeposit(QObject& root)
{
    // The deposit settings came with the store reply, so the `dollars` argument of `storeState`
    // decides which currency this dialog shows.
    if (QObject* owner = account(root))
        QMetaObject::invokeMethod(owner, "openDeposit");
}

} // namespace

std::vector<ShotPage> toolsStoreShots()
{
    // Each entry joins a page with the state to prepare and, for some, a last step to run on the
    // loaded page. The pane shot loads the shell's root instead of the store page, so its step
    // must open the pane itself. The closed checkout passes `false` for `dollars` only to reach
    // the argument after it.
    return {
        {"ToolsStoreGate", kToolsStorePage, storeState(false, false), {1024}, 300},
        {"ToolsStoreSetup", kToolsStorePage, storeState(true, true), {1024}, 400},
        // In the shell's pane, the wide catalog with a category open.
        {"ToolsStorePane", kRoot, storeState(true, false), {1400}, 900, false, nullptr, 900, openStorePane},
        // A narrow page of its own: the compact cards.
        {"ToolsStoreNarrow", kToolsStorePage, storeState(true, false), {800}, 900, false, nullptr, 1000},
        {"ToolsStoreFilters", kToolsStorePage, storeState(true, false), {1024}, 900, false, nullptr, 0, openFilters},
        {"ToolsStoreNoResults", kToolsStorePage, storeState(true, false), {1024}, 900, false, nullptr, 0, searchNothing},
        // The account side: the order sheet open, with checkout closed and with a refusal, the
        // recent orders, the balance history and the deposit dialog in dinars and dollars.
        {"ToolsStoreOrderSheet", kToolsStorePage, storeState(true, false), {1024}, 700, false, nullptr, 1000, openOrderSheet},
        {"ToolsStoreOrderClosed", kToolsStorePage, storeState(true, false, false, false), {1024}, 700, false, nullptr, 1000,
         openOrderSheet},
        {"ToolsStoreOrderError", kToolsStorePage, storeState(true, false), {1024}, 1400, false, nullptr, 1000, orderRefused},
        {"ToolsStoreOrders", kToolsStorePage, storeState(true, false), {1024}, 900, false, nullptr, 900, openOrders},
        {"ToolsStoreHistory", kToolsStorePage, storeState(true, false), {1024}, 900, false, nullptr, 900, openHistory},
        {"ToolsStoreDepositIqd", kToolsStorePage, storeState(true, false), {1024}, 900, false, nullptr, 900, openDeposit},
        {"ToolsStoreDepositUsd", kToolsStorePage, storeState(true, false, true), {1024}, 900, false, nullptr, 900, openDeposit},
    };
}
