// The tools store's account side: the wallet and its movements, orders charged once per
// idempotency key, deposits with their checkout page, and the test routes that move them on.
#include "tools_store_service.h"

#include "request_form.h"
#include "standin_store.h"
#include "sync_accounts.h"

#include <QtHttpServer/QHttpServerRequest>

#include <QtCore/QDateTime>
#include <QtCore/QRegularExpression>

#include <algorithm>
#include <cmath>

using nlohmann::ordered_json;

namespace {

// Each of these three store keys holds one JSON object as text. A change reads the whole object,
// edits the copy and writes it back, so entries of other accounts, deposits or counters survive
// only because they were read first.
constexpr const char* kAccountsKey = "tools_store.accounts";  // e-mail -> account
constexpr const char* kDepositsKey = "tools_store.deposits";  // reference -> deposit
constexpr const char* kCountersKey = "tools_store.counters";
// placeOrder compares the request's `termsVersion` with this text exactly, so changing it refuses
// orders that still send the former value.
constexpr const char* kTermsVersion = "2026-01";

// Gives a copy: an edit reaches the store only when the caller dumps it back with setValue. A
// missing key, text that does not parse and JSON that is not an object all come back as an empty
// object, so callers can look up members without checking first.
ordered_json readObject(const StandinStore& store, const char* key)
{
    const std::optional<std::string> stored = store.value(key);
    // The last argument turns exceptions off: broken text gives a discarded value, which the
    // is_object test below turns into an empty object.
    ordered_json parsed = stored ? ordered_json::parse(*stored, nullptr, false) : ordered_json::object();
    return parsed.is_object() ? parsed : ordered_json::object();
}

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// Money in the wallet's currency: whole dinars, cents otherwise.
double money(double amount, const std::string& currency)
{
    // std::round takes halves away from zero, so 1250.5 IQD becomes 1251. Sums are rounded after
    // each step, which keeps binary fractions from piling up in a balance.
    return currency == "IQD" ? std::round(amount) : std::round(amount * 100) / 100;
}

// The e-mail found here is the key under which accounts are stored and the owner written into a
// deposit.
std::string emailOf(const StandinStore& store, const ordered_json& body)
{
    return syncSessionEmail(store, RequestForm::trimmedText(body, "sessionToken"));
}

// An integer from a JSON integer or a float without a fraction; none otherwise.
std::optional<long long> integerOf(const ordered_json& value)
{
    if (value.is_number_integer())
        return value.get<long long>();
    return std::nullopt;
}

// Gives a string without its JSON quotes, null as empty text and other values as their JSON text.
// The number 12 and the string "12" both become "12", so an id matches whichever way the request
// sends it.
std::string textOf(const ordered_json& value)
{
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_null())
        return {};
    return value.dump();
}

// Text made only of spaces, tabs and line ends becomes empty, which placeOrder counts as a field
// left out.
std::string trimmed(std::string text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    // `last` is a position, not a length, hence the + 1: in " ab " first is 1 and last is 2, which
    // gives two characters.
    return text.substr(first, last - first + 1);
}

// The opening movements of a demo account, oldest first, ending at its opening balance.
ordered_json openingHistory(const std::string& currency, qint64 now)
{
    const bool dinars = currency == "IQD";
    struct Movement
    {
        const char* kind;
        double usd;
        double iqd;
        const char* note;
        const char* provider;
        qint64 daysAgo;
    };
    // The running balance depends on this order. In dollars it goes 20, 30, 23.5, 25.5; in dinars
    // 30000, 45000, 35250, 37500. Purchases are negative, so the loop only adds.
    const Movement movements[] = {
        {"admin_adjustment", 20, 30000, "Welcome credit", nullptr, 9},
        {"wallet_agent_topup", 10, 15000, "Agent Baghdad Center", nullptr, 6},
        {"purchase", -6.5, -9750, "FRP removal by IMEI", nullptr, 3},
        {"refund", 2, 2250, "Partial refund", nullptr, 2},
    };
    ordered_json history = ordered_json::array();
    double balance = 0;
    int id = 1;
    for (const Movement& m : movements) {
        const double amount = dinars ? m.iqd : m.usd;
        balance = money(balance + amount, currency);
        ordered_json entry{{"id", "mv-" + std::to_string(id++)},
                           {"kind", m.kind},
                           {"amount", amount},
                           {"currency", currency},
                           {"note", m.note},
                           {"balanceAfter", balance},
                           {"createdAtMs", now - m.daysAgo * 86400000LL}};
        // The balances have to be worked out from the oldest movement on, but a history is kept
        // newest first, so each entry goes in at the front. The front one, mv-4, then carries the
        // opening balance that account() reads.
        history.insert(history.begin(), std::move(entry));
    }
    return history;
}

// Hands out the number stored under `name`, or `first` when there is none yet, and stores the one
// after it before returning. Orders thus start at 10421 and go on with 10422. The number is used
// up even if the caller then saves nothing, so ask for one only after the last refusal.
long long nextCounter(StandinStore& store, const char* name, long long first)
{
    ordered_json counters = readObject(store, kCountersKey);
    const long long next = counters.value(name, first);
    counters[name] = next + 1;
    store.setValue(kCountersKey, counters.dump());
    return next;
}

} // namespace

// Besides being sent to the client, this object is what createDeposit checks the minimum amount
// and the provider against, so a change here changes what is accepted too. The fees are figures
// for display: the deposit is stored and credited without them.
ordered_json StandinToolsStore::depositConfig(const std::string& country) const
{
    const bool iraq = country == "IQ";
    ordered_json providers = iraq
        ? ordered_json::array({{{"id", "zaincash"}, {"name", "ZainCash"}, {"fixedFee", 500}, {"percentageFee", 1}},
                               {{"id", "alqaseh"}, {"name", "Al-Qaseh"}, {"fixedFee", 0}, {"percentageFee", 2}},
                               {{"id", "wayl"}, {"name", "Wayl"}, {"fixedFee", 0}, {"percentageFee", 0}}})
        : ordered_json::array({{{"id", "wayl"}, {"name", "Wayl"}, {"fixedFee", 0.3}, {"percentageFee", 2.9}},
                               {{"id", "nowpayments"}, {"name", "NOWPayments"}, {"fixedFee", 0}, {"percentageFee", 1}},
                               {{"id", "binancepay"}, {"name", "Binance Pay"}, {"fixedFee", 0}, {"percentageFee", 0}}});
    ordered_json config{{"available", !m_depositsBlocked},
                        {"currency", iraq ? "IQD" : "USD"},
                        {"minimumAmount", iraq ? 25000 : 10},
                        {"providers", std::move(providers)}};
    // The reason is present only while deposits are blocked; createDeposit falls back to a general
    // code when it is empty.
    if (m_depositsBlocked)
        config["blockedReason"] = m_depositsBlockedReason;
    if (!iraq)
        config["financialWhatsapp"] = "+964 770 123 4567";
    return config;
}

// A stored account is returned as it is, and `country` matters only for one not stored yet. That
// one is built afresh on each call and not saved here, so its opening movements are dated from the
// current time until some method calls saveAccount.
ordered_json StandinToolsStore::account(const std::string& email, const std::string& country) const
{
    const ordered_json accounts = readObject(m_store, kAccountsKey);
    const auto found = accounts.find(email);
    if (found != accounts.end() && found->is_object())
        return *found;
    const std::string currency = country == "IQ" ? "IQD" : "USD";
    ordered_json history = openingHistory(currency, nowMs());
    // The newest movement stands at the front, so its balanceAfter is the opening balance: 25.5
    // USD or 37500 IQD.
    const double balance = history.empty() ? 0.0 : history.front().at("balanceAfter").get<double>();
    // The other methods rely on these four members and read them with at(), which throws when one
    // is missing. `orders` and `history` are newest first; `keys` maps an idempotency key to the
    // id of its order.
    return {{"wallet", {{"balance", balance}, {"currency", currency}}},
            {"orders", ordered_json::array()},
            {"history", std::move(history)},
            {"keys", ordered_json::object()}};
}

// Replaces the whole account with the caller's copy. Anything written to the same account between
// the caller's account() and this call would be lost, so nothing else may save it in between;
// nextCounter may run there because it writes another store key.
void StandinToolsStore::saveAccount(const std::string& email, const ordered_json& account)
{
    ordered_json accounts = readObject(m_store, kAccountsKey);
    accounts[email] = account;
    m_store.setValue(kAccountsKey, accounts.dump());
}

// A delay set by the "hold" test route counts for one request: it is removed when taken, and the
// next call for the same action gives 0.
int StandinToolsStore::takeHold(const std::string& action)
{
    const auto found = m_holds.find(action);
    if (found == m_holds.end())
        return 0;
    // Copied out first, because erasing the entry invalidates `found`.
    const int delay = found->second;
    m_holds.erase(found);
    return delay;
}

// --- orders ------------------------------------------------------------------------------------

StandinServer::Reply StandinToolsStore::placeOrder(const ordered_json& body)
{
    // The refusals come before the counter, the wallet or the key is touched. A refused order
    // therefore costs nothing, uses no order number and leaves its idempotency key free for
    // another try.
    const std::string email = emailOf(m_store, body);
    const std::string country = countryOf(email);
    if (country.empty())
        return StandinServer::refuse(409, "country_required");
    const std::string key = RequestForm::trimmedText(body, "idempotencyKey");
    if (key.empty())
        return StandinServer::refuse(400, "idempotency_key_required");
    // A private copy: the charge, the order, the key and the movement below are made in it and
    // become visible together at saveAccount.
    ordered_json stored = account(email, country);

    // A repeated key is the same order: answered again, charged once.
    const ordered_json& keys = stored.at("keys");
    // This stands before the purchase switch, the terms and the balance check, so a retry finds
    // its order even if purchases were disabled or the wallet emptied since. The key alone
    // decides; the rest of the request is not compared. The answer carries the order and the
    // wallet as they are now, not as they were first sent. Keys belong to one account, so two
    // accounts may use the same one.
    if (const auto known = keys.find(key); known != keys.end()) {
        for (const ordered_json& order : stored.at("orders")) {
            if (order.value("id", std::string()) == known->get<std::string>())
                return StandinServer::ok({{"order", order}, {"wallet", stored.at("wallet")}});
        }
    }

    if (m_purchasesDisabled)
        return StandinServer::refuse(403, "purchases_disabled");
    const auto accepted = body.find("termsAccepted");
    // Only the JSON value true counts as consent; 1, "true" or a missing member is refused, as is
    // another terms version.
    if (accepted == body.end() || !accepted->is_boolean() || !accepted->get<bool>()
        || RequestForm::trimmedText(body, "termsVersion") != kTermsVersion)
        return StandinServer::refuse(400, "purchase_terms_required");

    const std::string serviceId = body.contains("serviceId") ? textOf(body.at("serviceId")) : std::string();
    // `service` points into this list, so the list has to stay alive and unchanged until the order
    // is built.
    const ordered_json catalog = services(country);
    const ordered_json* service = nullptr;
    for (const ordered_json& candidate : catalog) {
        if (textOf(candidate.at("id")) == serviceId)
            service = &candidate;
    }
    if (!service)
        return StandinServer::refuse(404, "service_not_found");

    // A missing or unusable quantity becomes none and gets the same refusal as one out of range.
    // Both limits are themselves allowed.
    const std::optional<long long> quantity = body.contains("quantity") ? integerOf(body.at("quantity")) : std::nullopt;
    if (!quantity || *quantity < service->at("minQuantity").get<long long>()
        || *quantity > service->at("maxQuantity").get<long long>())
        return StandinServer::refuse(400, "invalid_quantity");

    // The object is required even when the service has no required field, because it is copied
    // into the order.
    const auto fields = body.find("fields");
    if (fields == body.end() || !fields->is_object())
        return StandinServer::refuse(400, "required_field_missing");
    // Goes through the service's own fields, not the request's. The checks look at the trimmed
    // value, while the order keeps the fields as they were sent.
    for (const ordered_json& field : service->at("fields")) {
        const std::string name = field.at("name").get<std::string>();
        const std::string value = fields->contains(name) ? trimmed(textOf(fields->at(name))) : std::string();
        if (value.empty()) {
            if (field.value("required", false))
                return StandinServer::refuse(400, "required_field_missing");
            // An optional field left empty skips the length and option checks; an empty value
            // would otherwise fail a list of options.
            continue;
        }
        // Measured as a QString, so the limit counts UTF-16 units rather than UTF-8 bytes: an
        // Arabic letter counts as one, not two. A value exactly at the limit passes, and 500
        // applies when the service sets none.
        if (QString::fromStdString(value).size() > field.value("maxLength", 500))
            return StandinServer::refuse(400, "invalid_field_value");
        if (field.contains("options")) {
            const ordered_json& options = field.at("options");
            // The value is wrapped as a JSON string for the comparison, so an option has to be a
            // string as well: the number 5 in the list would not match "5".
            if (std::find(options.begin(), options.end(), ordered_json(value)) == options.end())
                return StandinServer::refuse(400, "invalid_field_value");
        }
    }

    // Refers into `stored`. ordered_json keeps its members in a vector, so adding a new member to
    // `stored` while this is in use could leave it dangling; the names indexed below are ones
    // account() already puts there.
    ordered_json& wallet = stored["wallet"];
    const std::string currency = wallet.at("currency").get<std::string>();
    // Three pieces at 6.5 USD make 19.5; in dinars the product is rounded to a whole number.
    const double total = money(service->at("price").get<double>() * double(*quantity), currency);
    const double balance = wallet.at("balance").get<double>();
    // The small allowance lets a balance equal to the total pass even when its binary form lies a
    // hair below it.
    if (balance + 1e-9 < total)
        return StandinServer::refuse(402, "insufficient_balance");

    const double after = money(balance - total, currency);
    wallet["balance"] = after;
    const qint64 now = nowMs();
    // Taken only now, after the last refusal, because nextCounter writes to the store at once.
    const std::string id = std::to_string(nextCounter(m_store, "order", 10421));
    ordered_json order{{"id", id},
                       {"serviceId", serviceId},
                       {"serviceName", service->at("name")},
                       {"status", "submitted"},
                       {"quantity", *quantity},
                       {"total", total},
                       {"currency", currency},
                       {"deliveryEmail", email},
                       {"confirmationEmailSent", true},
                       {"resultEmailSent", false},
                       {"resultCode", ""},
                       {"fields", *fields},
                       {"createdAtMs", now}};
    // Put at the front to keep the list newest first, which the "order" test route relies on when
    // it is given no id.
    stored["orders"].insert(stored["orders"].begin(), order);
    stored["keys"][key] = id;
    stored["history"].insert(stored["history"].begin(),
                             ordered_json{{"id", "mv-order-" + id},
                                          {"kind", "purchase"},
                                          {"amount", -total},
                                          {"currency", currency},
                                          {"note", service->at("name")},
                                          {"balanceAfter", after},
                                          {"createdAtMs", now}});
    // One write holds the new balance, the order, its key and the movement, so a stored charge
    // comes with the key that stops it from being made twice.
    saveAccount(email, stored);
    return StandinServer::ok({{"order", std::move(order)}, {"wallet", wallet}});
}

StandinServer::Reply StandinToolsStore::refreshOrders(const ordered_json& body)
{
    const std::string email = emailOf(m_store, body);
    const std::string country = countryOf(email);
    if (country.empty())
        return StandinServer::refuse(409, "country_required");
    // Only reads: a status changes through the "order" test route, and this reply is where the
    // client sees it, together with a wallet that may have been refunded.
    const ordered_json stored = account(email, country);
    return StandinServer::ok({{"orders", stored.at("orders")}, {"wallet", stored.at("wallet")}});
}

StandinServer::Reply StandinToolsStore::walletHistory(const ordered_json& body)
{
    const std::string email = emailOf(m_store, body);
    const std::string country = countryOf(email);
    if (country.empty())
        return StandinServer::refuse(409, "country_required");
    // The limit has to be sent; there is no default. Values from 1 to 100 are accepted.
    const std::optional<long long> limit = body.contains("limit") ? integerOf(body.at("limit")) : std::nullopt;
    if (!limit || *limit < 1 || *limit > 100)
        return StandinServer::refuse(400, "invalid_limit");
    const ordered_json stored = account(email, country);
    ordered_json history = ordered_json::array();
    for (const ordered_json& entry : stored.at("history")) {
        // The list is newest first, so stopping here keeps the latest entries: a fresh account
        // asked for 2 gives the refund and the purchase.
        if (qsizetype(history.size()) >= *limit)
            break;
        history.push_back(entry);
    }
    return StandinServer::ok({{"history", std::move(history)}, {"wallet", stored.at("wallet")}});
}

// --- deposits ----------------------------------------------------------------------------------

StandinServer::Reply StandinToolsStore::createDeposit(const ordered_json& body)
{
    const std::string email = emailOf(m_store, body);
    const std::string country = countryOf(email);
    if (country.empty())
        return StandinServer::refuse(409, "country_required");
    if (m_depositsBlocked)
        return StandinServer::refuse(403, m_depositsBlockedReason.empty() ? "tools_store_deposit_unavailable"
                                                                          : m_depositsBlockedReason);
    // Providers and the minimum depend on the country, so one offered in one country may be
    // refused in another.
    const ordered_json config = depositConfig(country);
    const auto amountField = body.find("amount");
    if (amountField == body.end() || !amountField->is_number() || !std::isfinite(amountField->get<double>())
        || amountField->get<double>() <= 0)
        return StandinServer::refuse(400, "tools_store_deposit_amount_invalid");
    const double amount = amountField->get<double>();
    // The margin forgives rounding in the client's figure: 9.99995 passes a minimum of 10 and is
    // stored as 10.
    if (amount + 0.0001 < config.at("minimumAmount").get<double>())
        return StandinServer::refuse(400, "tools_store_deposit_below_minimum");
    const std::string provider = RequestForm::trimmedText(body, "provider");
    const ordered_json& providers = config.at("providers");
    if (std::none_of(providers.begin(), providers.end(),
                     [&](const ordered_json& p) { return p.at("id").get<std::string>() == provider; }))
        return StandinServer::refuse(400, "tools_store_deposit_provider_unavailable");

    const std::string currency = config.at("currency").get<std::string>();
    // The first one is dep7001. payPage accepts only lowercase letters and digits here, and the
    // "deposit" test route reads the number after the first three characters, so a new form of
    // reference has to suit both.
    const std::string reference = "dep" + std::to_string(nextCounter(m_store, "deposit", 7001));
    ordered_json deposits = readObject(m_store, kDepositsKey);
    // The e-mail and country are kept because settleDeposit gets nothing but the reference and has
    // to find the account from it. `canResume` marks a deposit as still open.
    deposits[reference] = {{"email", email},
                           {"country", country},
                           {"amount", money(amount, currency)},
                           {"currency", currency},
                           {"provider", provider},
                           {"status", "pending"},
                           {"isCredited", false},
                           {"isTest", false},
                           {"canResume", true}};
    m_store.setValue(kDepositsKey, deposits.dump());

    ordered_json stored = account(email, country);
    // The wallet is not touched yet, so the pending movement has no balanceAfter. Its referenceId
    // is what settleDeposit later finds it by.
    stored["history"].insert(stored["history"].begin(),
                             ordered_json{{"id", "mv-" + reference},
                                          {"kind", "gateway_deposit"},
                                          {"amount", money(amount, currency)},
                                          {"currency", currency},
                                          {"provider", provider},
                                          {"status", "pending"},
                                          {"isCredited", false},
                                          {"canResume", true},
                                          {"referenceId", reference},
                                          {"createdAtMs", nowMs()}});
    saveAccount(email, stored);
    return StandinServer::ok({{"checkoutUrl", m_origin() + "/pay/" + reference}, {"referenceId", reference}});
}

StandinServer::Reply StandinToolsStore::depositStatus(const ordered_json& body)
{
    const std::string email = emailOf(m_store, body);
    const std::string reference = RequestForm::trimmedText(body, "referenceId");
    const ordered_json deposits = readObject(m_store, kDepositsKey);
    const auto found = deposits.find(reference);
    // A deposit of another account is answered just like an unknown reference.
    if (reference.empty() || found == deposits.end() || found->value("email", std::string()) != email)
        return StandinServer::refuse(404, "deposit_not_found");
    const ordered_json& deposit = *found;
    const ordered_json stored = account(email, deposit.at("country").get<std::string>());
    const bool canResume = deposit.value("canResume", false);
    ordered_json reply{{"status", deposit.at("status")},
                       {"isCredited", deposit.at("isCredited")},
                       {"isTest", deposit.at("isTest")},
                       {"wallet", stored.at("wallet")},
                       {"canResume", canResume}};
    // The checkout address is given only while the deposit is open; after that there is nothing
    // left to finish there.
    if (canResume)
        reply["checkoutUrl"] = m_origin() + "/pay/" + reference;
    return StandinServer::ok(std::move(reply));
}

// Ends an open deposit: "pay" credits the wallet, "test" marks it paid without crediting, and
// other text becomes the status itself. False means only that the reference is unknown.
bool StandinToolsStore::settleDeposit(const std::string& referenceId, const std::string& how)
{
    ordered_json deposits = readObject(m_store, kDepositsKey);
    const auto found = deposits.find(referenceId);
    if (found == deposits.end())
        return false;
    ordered_json& deposit = *found;
    if (!deposit.value("canResume", false))
        return true;  // settled already: a second press changes nothing
    const std::string email = deposit.at("email").get<std::string>();
    ordered_json stored = account(email, deposit.at("country").get<std::string>());
    ordered_json& wallet = stored["wallet"];
    const std::string currency = wallet.at("currency").get<std::string>();
    // Set only when money was credited, so a cancelled or test deposit leaves its movement without
    // a balance.
    std::optional<double> balanceAfter;
    if (how == "pay") {
        deposit["status"] = "paid";
        deposit["isCredited"] = true;
        // A deposit of 10 USD on a balance of 25.5 leaves 35.5.
        const double after = money(wallet.at("balance").get<double>() + deposit.at("amount").get<double>(), currency);
        wallet["balance"] = after;
        balanceAfter = after;
    } else if (how == "test") {
        deposit["status"] = "paid";
        deposit["isTest"] = true;
    } else {
        deposit["status"] = how;
    }
    // Closing the deposit is what keeps the check above from letting a second credit through.
    deposit["canResume"] = false;
    // The movement holds its own copy of the state, so it is brought in line with the deposit;
    // otherwise walletHistory and depositStatus would disagree. Movements without a referenceId
    // are passed over.
    for (ordered_json& entry : stored["history"]) {
        if (entry.value("referenceId", std::string()) != referenceId)
            continue;
        entry["status"] = deposit.at("status");
        entry["isCredited"] = deposit.at("isCredited");
        entry["canResume"] = false;
        if (balanceAfter)
            entry["balanceAfter"] = *balanceAfter;
    }
    saveAccount(email, stored);
    m_store.setValue(kDepositsKey, deposits.dump());
    return true;
}

// The checkout page a person finishes a deposit on: the amount, and Pay, Cancel and Test.
std::optional<StandinServer::Reply> StandinToolsStore::payPage(const QHttpServerRequest& request)
{
    // The first group is the reference, the second the step, which is empty for the page itself.
    // An unknown step does not match and is answered as not found.
    static const QRegularExpression form(QStringLiteral("^/pay/([a-z0-9]+)(?:/(pay|cancel|test))?$"));
    const QRegularExpressionMatch match = form.match(request.url().path());
    if (!match.hasMatch())
        return StandinServer::refuse(404, "not_found");
    const std::string reference = match.captured(1).toStdString();
    const QString step = match.captured(2);
    const bool post = request.method() == QHttpServerRequest::Method::Post;
    // The page must not be a POST and a step must be one: GET /pay/dep7001 passes, while GET
    // /pay/dep7001/pay and POST /pay/dep7001 are refused. Merely opening an address thus settles
    // nothing.
    if (step.isEmpty() != !post)
        return StandinServer::refuse(405, "method_not_allowed");
    if (post && !settleDeposit(reference, step == u"cancel" ? "CANCELLED" : step.toStdString()))
        return StandinServer::refuse(404, "not_found");

    // Read after the step was carried out, so the reply to a button press already shows the new
    // status.
    const ordered_json deposits = readObject(m_store, kDepositsKey);
    const auto found = deposits.find(reference);
    if (found == deposits.end())
        return StandinServer::refuse(404, "not_found");
    const ordered_json& deposit = *found;
    // Dinars are shown without decimals, other money with two: 25000 and 10.00.
    const QString amount = QString::number(deposit.at("amount").get<double>(), 'f',
                                           deposit.at("currency") == "IQD" ? 0 : 2);
    const QString what = (amount + u' ' + QString::fromStdString(deposit.at("currency").get<std::string>()) + QStringLiteral(" · ")
                          + QString::fromStdString(deposit.at("provider").get<std::string>()))
                             .toHtmlEscaped();
    QString content;
    if (deposit.value("canResume", false)) {
        const QString base = QStringLiteral("/pay/") + QString::fromStdString(reference);
        // Both values go into a single arg() call, which fills the places in one pass, so a
        // percent sign inside `what` is not taken for a place. %2 is filled in all three forms.
        content = QStringLiteral("<p>%1</p>"
                                 "<form method='post' action='%2/pay'><button>Pay</button></form>"
                                 "<form method='post' action='%2/cancel'><button>Cancel</button></form>"
                                 "<form method='post' action='%2/test'><button>Test</button></form>")
                      .arg(what, base);
    } else {
        content = QStringLiteral("<p>%1</p><p>Status: %2. You can return to Korvanta now.</p>")
                      .arg(what, QString::fromStdString(deposit.at("status").get<std::string>()).toHtmlEscaped());
    }
    StandinServer::Reply reply;
    reply.contentType = "text/html; charset=utf-8";
    reply.body = (QStringLiteral("<!doctype html><html><head><meta charset='utf-8'><title>Checkout</title></head>"
                                 "<body><h1>Stand-in checkout</h1>")
                  + content + QStringLiteral("</body></html>"))
                     .toUtf8();
    return reply;
}

// --- test routes -------------------------------------------------------------------------------

std::optional<StandinServer::Reply> StandinToolsStore::accountControl(const QString& route, const ordered_json& body)
{
    if (route == u"hold") {
        // Waits until takeHold asks for the same action; a second hold before that replaces the
        // delay.
        m_holds[body.value("action", std::string())] = body.value("delayMs", 0);
        return StandinServer::ok();
    }
    if (route == u"purchases") {
        // The flag is kept the other way round from the request, so a body without `enabled`
        // switches purchases back on.
        m_purchasesDisabled = !body.value("enabled", true);
        return StandinServer::ok();
    }
    if (route == u"deposits") {
        m_depositsBlocked = !body.value("available", true);
        // Replaced on each call, so a reason from an earlier block does not linger.
        m_depositsBlockedReason = body.value("blockedReason", std::string());
        return StandinServer::ok();
    }
    if (route == u"wallet") {
        // Every account's balance.
        ordered_json accounts = readObject(m_store, kAccountsKey);
        // Covers the accounts in the store; one not saved yet still opens with its demo balance.
        // No movement is added to the history, and a body without `balance` sets 0.
        for (auto& [email, stored] : accounts.items()) {
            Q_UNUSED(email);
            stored["wallet"]["balance"] = body.value("balance", 0.0);
        }
        m_store.setValue(kAccountsKey, accounts.dump());
        return StandinServer::ok();
    }
    if (route == u"order") {
        // The order named (the newest of any account when none is), moved to `status`.
        ordered_json accounts = readObject(m_store, kAccountsKey);
        const std::string id = body.contains("id") ? textOf(body.at("id")) : std::string();
        for (auto& [email, stored] : accounts.items()) {
            Q_UNUSED(email);
            for (ordered_json& order : stored["orders"]) {
                // With an id, other orders are skipped; without one the first order met is taken.
                // The return below ends both loops after one order.
                if (!id.empty() && order.value("id", std::string()) != id)
                    continue;
                const std::string status = body.value("status", std::string("processing"));
                order["status"] = status;
                if (body.contains("resultCode"))
                    order["resultCode"] = body.at("resultCode");
                // Other statuses leave the e-mail mark as it was.
                if (status == "completed" || status == "failed")
                    order["resultEmailSent"] = body.value("resultEmailSent", true);
                if (status == "failed") {
                    // The charge goes back to the wallet.
                    ordered_json& wallet = stored["wallet"];
                    const std::string currency = wallet.at("currency").get<std::string>();
                    // Failing the 19.5 USD order on a balance of 6 brings it back to 25.5.
                    const double after = money(wallet.at("balance").get<double>() + order.at("total").get<double>(), currency);
                    wallet["balance"] = after;
                    stored["history"].insert(stored["history"].begin(),
                                             ordered_json{{"id", "mv-refund-" + order.at("id").get<std::string>()},
                                                          {"kind", "refund"},
                                                          {"amount", order.at("total")},
                                                          {"currency", currency},
                                                          {"note", order.at("serviceName")},
                                                          {"balanceAfter", after},
                                                          {"createdAtMs", nowMs()}});
                }
                // The order was changed inside the full accounts object, so that object is written
                // back directly instead of through saveAccount.
                m_store.setValue(kAccountsKey, accounts.dump());
                return StandinServer::ok({{"order", order}});
            }
        }
        return StandinServer::refuse(404, "order_not_found");
    }
    if (route == u"deposit") {
        // The deposit named (the newest when none is) settled as `how`: "pay", "test" or the
        // status it ends in.
        std::string reference = body.value("referenceId", std::string());
        if (reference.empty()) {
            const ordered_json deposits = readObject(m_store, kDepositsKey);
            long long newest = -1;
            for (const auto& [candidate, deposit] : deposits.items()) {
                Q_UNUSED(deposit);
                // Skips the "dep" prefix and compares as numbers, since as text dep9999 would come
                // after dep10000. With no deposits the reference stays empty and is answered as
                // not found.
                const long long number = std::stoll(candidate.substr(3));
                if (number > newest) {
                    newest = number;
                    reference = candidate;
                }
            }
        }
        // When both members are sent, `how` wins and the deposit is settled. Here `canResume` is
        // left alone, so the deposit can still be paid or cancelled afterwards.
        if (body.contains("status") && !body.contains("how")) {
            // A status that is not an ending: the deposit stays open.
            ordered_json deposits = readObject(m_store, kDepositsKey);
            if (!deposits.contains(reference))
                return StandinServer::refuse(404, "deposit_not_found");
            deposits[reference]["status"] = body.at("status");
            m_store.setValue(kDepositsKey, deposits.dump());
            return StandinServer::ok({{"referenceId", reference}});
        }
        // Without `how` the deposit is paid. One settled before also gets the ok reply, unchanged.
        if (!settleDeposit(reference, body.value("how", std::string("pay"))))
            return StandinServer::refuse(404, "deposit_not_found");
        return StandinServer::ok({{"referenceId", reference}});
    }
    // None tells the caller that the route is not one of these, as opposed to a refusal, which is
    // an answer.
    return std::nullopt;
}
