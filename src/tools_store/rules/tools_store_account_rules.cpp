/*
 * Turns the store's JSON into ready-to-show order rows, wallet figures and history rows, and
 * checks what is typed for a deposit. The functions hold no state between calls apart from
 * constant tables, and they read JSON through the toolsStoreMember, toolsStoreText and
 * toolsStoreNumber helpers, so a missing field becomes empty text or zero. One status table feeds
 * both the order row's style and the two refresh checks, which keeps colour, label and polling in
 * step. A history row combines the kind, provider, status and date rules below. On the deposit
 * side, typed text is parsed first, then checked against the minimum and the chosen provider,
 * while the fee sum is a separate calculation on plain numbers.
 */
#include "tools_store/rules/tools_store_account_rules.h"

#include "tools_store/rules/tools_store_catalog.h"

#include <nlohmann/json.hpp>

#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>

#include <algorithm>
#include <cmath>

using nlohmann::ordered_json;

namespace {

// Counts a flag as set only when it is the JSON boolean true. A missing key, the text "true" or
// the number 1 all give false, so whatever depends on the flag stays off unless the data says so
// outright.
bool exactlyTrue(const ordered_json& object, const char* key)
{
    if (!object.is_object())
        return false;
    const auto it = object.find(key);
    return it != object.end() && it->is_boolean() && it->get<bool>();
}

// Keeps "no number" apart from zero, which toolsStoreNumber cannot do. A balance of 0 is still
// shown, while a missing or unreadable one gives none.
std::optional<double> numberIfReads(const ordered_json& object, const char* key)
{
    const ordered_json& value = toolsStoreMember(object, key);
    if (value.is_number()) {
        const double number = value.get<double>();
        return std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
    }
    if (!value.is_string())
        return std::nullopt;
    bool ok = false;
    const double number = QString::fromStdString(value.get<std::string>()).trimmed().toDouble(&ok);
    return ok && std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
}

// Moves the wanted decimals in front of the point, rounds, and moves them back: 0.125 with 2
// decimals becomes 12.5, then 13, then 0.13.
double roundTo(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;  // std::round takes halves away from zero
}

// A missing, null or blank currency becomes USD, so an amount in the history is not left without a
// code.
QString currencyOr(const ordered_json& object)
{
    const QString code = toolsStoreText(object, "currency").trimmed();
    return code.isEmpty() ? QStringLiteral("USD") : code;
}

} // namespace

// --- orders ------------------------------------------------------------------------------------

ToolsStoreOrderStatus toolsStoreOrderStatus(const QString& status)
{
    // The two closing flags are keepsPageRefresh and keepsDialogRefresh, in the order the struct
    // declares them. The words are compared exactly, case included.
    if (status == u"submitted")
        return {{QStringLiteral("تم الإرسال"), QStringLiteral("Submitted")}, QStringLiteral("#2563EB"), true, true};
    if (status == u"processing")
        return {{QStringLiteral("قيد التنفيذ"), QStringLiteral("Processing")}, QStringLiteral("#2563EB"), true, true};
    // An order under review keeps the dialog refreshing but not the page, which is why the two
    // flags are separate.
    if (status == u"provider_unknown")
        return {{QStringLiteral("قيد المراجعة"), QStringLiteral("Under review")}, QStringLiteral("#D97706"), false, true};
    if (status == u"completed")
        return {{QStringLiteral("مكتمل"), QStringLiteral("Completed")}, QStringLiteral("#059669"), false, false};
    if (status == u"failed")
        return {{QStringLiteral("مرفوض"), QStringLiteral("Failed")}, QStringLiteral("#DC2626"), false, false};
    // An unknown or empty status reads as Processing, yet both flags are false, so a word this
    // table does not know cannot keep a refresh running.
    return {{QStringLiteral("قيد التنفيذ"), QStringLiteral("Processing")}, QStringLiteral("#2563EB"), false, false};
}

bool toolsStoreNeedsOrderRefresh(const ordered_json& storeData)
{
    if (exactlyTrue(storeData, "setupRequired"))
        return false;
    // When "orders" is missing or not an array the list is empty, and any_of over an empty list is
    // false, so no refresh is asked for.
    const std::vector<ordered_json> orders = toolsStoreMaps(toolsStoreMember(storeData, "orders"));
    return std::any_of(orders.begin(), orders.end(), [](const ordered_json& order) {
        return toolsStoreOrderStatus(toolsStoreText(order, "status")).keepsPageRefresh;
    });
}

// Differs from the page's check in two ways: an order in "provider_unknown" counts as pending
// here, and setupRequired plays no part because only the orders are passed in.
bool toolsStoreHasPendingOrders(const std::vector<ordered_json>& orders)
{
    return std::any_of(orders.begin(), orders.end(), [](const ordered_json& order) {
        return toolsStoreOrderStatus(toolsStoreText(order, "status")).keepsDialogRefresh;
    });
}

ToolsStoreOrderRow toolsStoreOrderRow(const ordered_json& order)
{
    ToolsStoreOrderRow row;
    row.id = toolsStoreText(order, "id");
    row.serviceName = toolsStoreText(order, "serviceName");
    row.status = toolsStoreText(order, "status");
    row.style = toolsStoreOrderStatus(row.status);
    row.completed = row.status == u"completed";
    // With id 7, total 12.5 and currency USD the line reads "#7 · 12.50 USD"; the currency also
    // decides how many decimals the total gets.
    const QString currency = toolsStoreText(order, "currency");
    row.metaLine = QStringLiteral("#") + row.id + QStringLiteral(" · ")
                   + toolsStoreFormatAmount(toolsStoreNumber(order, "total"), currency) + u' ' + currency;
    row.email = toolsStoreText(order, "deliveryEmail").trimmed();
    // A finished order looks at whether the result e-mail went out, and any other status, unknown
    // ones included, looks at the confirmation e-mail.
    const bool finished = row.status == u"completed" || row.status == u"failed";
    row.updateSent = exactlyTrue(order, finished ? "resultEmailSent" : "confirmationEmailSent");
    // A resultCode that arrives with an unfinished order is left out of the row.
    if (finished)
        row.result = toolsStoreText(order, "resultCode").trimmed();
    return row;
}

// --- the wallet --------------------------------------------------------------------------------

ToolsStoreWalletSummary toolsStoreWalletSummary(const ordered_json& storeData)
{
    ToolsStoreWalletSummary summary;
    const ordered_json& wallet = toolsStoreMember(storeData, "wallet");
    summary.balance = toolsStoreNumber(wallet, "balance");
    // The default applies when the key is absent or the wallet is not an object. A key that is
    // present is taken as it stands.
    summary.currency = wallet.is_object() && wallet.contains("currency") ? toolsStoreText(wallet, "currency")
                                                                         : QStringLiteral("USD");
    // Elements that are not objects are left out of the count, as they are in the refresh check.
    summary.ordersCount = int(toolsStoreMaps(toolsStoreMember(storeData, "orders")).size());
    const ordered_json& deposit = toolsStoreMember(storeData, "deposit");
    summary.depositsOpen = exactlyTrue(deposit, "available");
    summary.blockedReason = toolsStoreText(deposit, "blockedReason");
    // The reason is filled in even when deposits are open, so depositsOpen is the field to test
    // first. The fallback is one of the codes toolsStoreErrorMessage has a text for.
    if (summary.blockedReason.isEmpty())
        summary.blockedReason = QStringLiteral("tools_store_deposit_unavailable");
    return summary;
}

// The amount matters only for "admin_adjustment", where its sign picks credit or debit and zero
// counts as credit.
ToolsStoreTextPair toolsStoreHistoryKind(const QString& kind, double amount)
{
    if (kind == u"gateway_deposit")
        return {QStringLiteral("إيداع رصيد"), QStringLiteral("Balance deposit")};
    if (kind == u"purchase")
        return {QStringLiteral("شراء خدمة"), QStringLiteral("Service purchase")};
    if (kind == u"refund")
        return {QStringLiteral("استرجاع رصيد"), QStringLiteral("Balance refund")};
    if (kind == u"wallet_agent_topup")
        return {QStringLiteral("شحن بواسطة وكيل"), QStringLiteral("Agent top-up")};
    if (kind == u"admin_adjustment")
        return amount >= 0 ? ToolsStoreTextPair{QStringLiteral("إضافة من الإدارة"), QStringLiteral("Admin credit")}
                           : ToolsStoreTextPair{QStringLiteral("خصم من الإدارة"), QStringLiteral("Admin debit")};
    return {QStringLiteral("حركة رصيد"), QStringLiteral("Balance activity")};
}

// An unknown provider gives an empty pair, which toolsStoreHistoryRow takes as the signal to show
// the note instead.
ToolsStoreTextPair toolsStoreHistoryProvider(const QString& provider)
{
    if (provider == u"binancepay")
        return {QStringLiteral("Binance Pay"), QStringLiteral("Binance Pay")};
    if (provider == u"nowpayments")
        return {QStringLiteral("USDT"), QStringLiteral("USDT")};
    if (provider == u"zaincash")
        return {QStringLiteral("ZainCash"), QStringLiteral("ZainCash")};
    // Both card providers share one label in the history, while toolsStoreDepositProviderLabel
    // tells them apart when choosing how to pay.
    if (provider == u"wayl" || provider == u"alqaseh")
        return {QStringLiteral("بطاقة مصرفية"), QStringLiteral("Bank card")};
    return {};
}

bool toolsStoreHistoryStatusEnded(const QString& status)
{
    static const QStringList words{QStringLiteral("failed"),   QStringLiteral("failure"),  QStringLiteral("cancelled"),
                                   QStringLiteral("canceled"), QStringLiteral("declined"), QStringLiteral("expired"),
                                   QStringLiteral("refunded"), QStringLiteral("invalid"),  QStringLiteral("invalidated")};
    return words.contains(status.toLower());
}

QString toolsStoreHistoryDate(qint64 ms)
{
    if (ms <= 0)
        return {};
    // The locale is fixed so that the digits do not follow the system language.
    static const QLocale western(QLocale::English, QLocale::UnitedStates);
    return western.toString(QDateTime::fromMSecsSinceEpoch(ms), QStringLiteral("yyyy/MM/dd  HH:mm"));
}

ToolsStoreHistoryRow toolsStoreHistoryRow(const ordered_json& entry)
{
    ToolsStoreHistoryRow row;
    row.id = toolsStoreText(entry, "id");
    const QString kind = toolsStoreText(entry, "kind");
    const double amount = toolsStoreNumber(entry, "amount");
    const QString currency = currencyOr(entry);
    const bool deposit = kind == u"gateway_deposit";
    const bool credited = exactlyTrue(entry, "isCredited");
    // Means "a deposit not credited yet", and it stays true for one that has failed or expired.
    // Such a row has the Pending tone and no plus sign although its pill says Not completed.
    const bool pending = deposit && !credited;
    row.canResume = exactlyTrue(entry, "canResume");
    row.kind = toolsStoreHistoryKind(kind, amount);
    const ToolsStoreTextPair provider = toolsStoreHistoryProvider(toolsStoreText(entry, "provider"));
    const QString note = toolsStoreText(entry, "note").trimmed();
    row.subtitle = !provider.first.isEmpty() ? provider : ToolsStoreTextPair{note, note};

    const QString green = QStringLiteral("#047857");
    // The order of these tests sets priority. A credited deposit reads Credited whatever its
    // status word is, and an ended one reads Not completed even if canResume is set. Entries that
    // are not deposits skip the status and count as completed.
    if (!deposit) {
        row.statusLabel = {QStringLiteral("مكتمل"), QStringLiteral("Completed")};
        row.pillBackground = QStringLiteral("#E8F8F1");
        row.pillText = green;
    } else if (credited) {
        row.statusLabel = {QStringLiteral("تمت الإضافة"), QStringLiteral("Credited")};
        row.pillBackground = QStringLiteral("#E8F8F1");
        row.pillText = green;
    } else if (toolsStoreHistoryStatusEnded(toolsStoreText(entry, "status"))) {
        row.statusLabel = {QStringLiteral("لم تكتمل"), QStringLiteral("Not completed")};
        row.pillBackground = QStringLiteral("#FFEEEE");
        row.pillText = QStringLiteral("#B42318");
    } else if (row.canResume) {
        row.statusLabel = {QStringLiteral("بانتظار الدفع"), QStringLiteral("Awaiting payment")};
        row.pillBackground = QStringLiteral("#FFF7D6");
        row.pillText = QStringLiteral("#946200");
    } else {
        row.statusLabel = {QStringLiteral("قيد المعالجة"), QStringLiteral("Processing")};
        row.pillBackground = QStringLiteral("#EAF1FF");
        row.pillText = QStringLiteral("#2563EB");
    }

    // The tone is chosen apart from the pill: pending comes first, then the sign of the amount
    // decides, with zero counted as incoming.
    if (pending) {
        row.tone = ToolsStoreHistoryTone::Pending;
        row.toneColor = QStringLiteral("#B77900");
    } else if (amount < 0) {
        row.tone = ToolsStoreHistoryTone::Out;
        row.toneColor = QStringLiteral("#C2413A");
    } else {
        row.tone = ToolsStoreHistoryTone::In;
        row.toneColor = green;
    }
    // Only the plus is added here, since a negative amount brings its own minus from the
    // formatter. In USD a credited 25 gives "+25.00 USD", a purchase of -4 gives "-4.00 USD" and a
    // pending 25 gives "25.00 USD".
    const QString sign = !pending && amount >= 0 ? QStringLiteral("+") : QString();
    row.amountText = sign + toolsStoreFormatAmount(amount, currency) + u' ' + currency;
    if (const std::optional<double> after = numberIfReads(entry, "balanceAfter"))
        row.balanceAfterText = toolsStoreFormatAmount(*after, currency);
    // Going through text lets the time arrive as a JSON integer or as a string. Anything that is
    // not a whole number becomes 0, which gives an empty date.
    bool whole = false;
    const qint64 created = toolsStoreText(entry, "createdAtMs").trimmed().toLongLong(&whole);
    row.date = toolsStoreHistoryDate(whole ? created : 0);
    return row;
}

// --- deposits ----------------------------------------------------------------------------------

std::optional<double> toolsStoreTypedAmount(const QString& text)
{
    // Commas are treated as grouping marks, so "1,250.50" reads as 1250.5.
    QString cleaned = text.trimmed();
    cleaned.remove(u',');
    if (cleaned.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double value = cleaned.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

ToolsStoreDepositAmounts toolsStoreDepositAmounts(double amount, double fixedFee, double percentageFee,
                                                  const QString& currency)
{
    const int decimals = currency == u"IQD" ? 0 : 2;
    ToolsStoreDepositAmounts amounts;
    // The percentage is taken from the unrounded amount, and the total adds the two rounded parts
    // so that the figures shown add up. For 50 USD with a fixed fee of 0.30 and 2.5 percent, the
    // fee is 0.30 + 1.25 = 1.55 and the total 51.55.
    amounts.amount = roundTo(amount, decimals);
    amounts.fee = roundTo(fixedFee + percentageFee * amount / 100, decimals);
    amounts.total = amounts.amount + amounts.fee;
    return amounts;
}

// Reports the first problem found, in the order amount, minimum, provider, so a missing provider
// is reported only once the amount is acceptable.
ToolsStoreDepositInput toolsStoreCheckDeposit(const QString& typed, double minimum, const QString& providerId)
{
    const std::optional<double> amount = toolsStoreTypedAmount(typed);
    if (!amount || *amount <= 0)
        return ToolsStoreDepositInput::AmountInvalid;
    // The small allowance absorbs floating-point error at the limit. With a minimum of 10, 9.99995
    // passes and 9.99 does not.
    if (*amount + 0.0001 < minimum)
        return ToolsStoreDepositInput::BelowMinimum;
    if (providerId.isEmpty())
        return ToolsStoreDepositInput::ProviderRequired;
    return ToolsStoreDepositInput::Valid;
}

ToolsStoreTextPair toolsStoreDepositProviderLabel(const QString& id, const QString& name)
{
    if (id == u"wayl")
        return {QStringLiteral("فيزا أو ماستر كارد"), QStringLiteral("Visa or Mastercard")};
    if (id == u"alqaseh")
        return {QStringLiteral("البطاقات العراقية"), QStringLiteral("Iraqi cards")};
    if (id == u"nowpayments")
        return {QStringLiteral("الدفع بعملة USDT"), QStringLiteral("Pay with USDT")};
    if (id == u"zaincash")
        return {QStringLiteral("ZainCash"), QStringLiteral("ZainCash")};
    if (id == u"binancepay")
        return {QStringLiteral("Binance Pay"), QStringLiteral("Binance Pay")};
    // An unlisted provider is shown by its name, or by its id when it has no name, the same in
    // both languages.
    const QString shown = name.isEmpty() ? id : name;
    return {shown, shown};
}

std::optional<QString> toolsStoreFinanceDigits(const QString& number)
{
    QString digits;
    // Keeps ASCII digits and drops everything else, so "+1 (23) 456-789" becomes "123456789".
    // Digits of other scripts are dropped, not converted.
    for (const QChar c : number) {
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    }
    if (digits.size() < 8 || digits.size() > 15 || digits.startsWith(u'0'))
        return std::nullopt;
    return digits;
}

ToolsStoreFinanceMessage toolsStoreFinanceMessage(const QString& deliveryEmail, const QString& workshopName)
{
    static const QRegularExpression breaks(QStringLiteral("[\\r\\n]+"));
    // Each run of line breaks becomes one blank, so a value stays on its own line of the message.
    // A value left empty after trimming is replaced by "not provided" in each language.
    const QString email = QString(deliveryEmail).replace(breaks, QStringLiteral(" ")).trimmed();
    const QString name = QString(workshopName).replace(breaks, QStringLiteral(" ")).trimmed();
    const QString arabic = QStringLiteral("مرحباً\n\nأرغب بالإيداع\n\nالإيميل: ")
                           + (email.isEmpty() ? QStringLiteral("غير محدد") : email) + QStringLiteral("\nاسم الورشة: ")
                           + (name.isEmpty() ? QStringLiteral("غير محدد") : name);
    const QString english = QStringLiteral("Hello,\n\nI would like to make a deposit.\n\nEmail: ")
                            + (email.isEmpty() ? QStringLiteral("Not provided") : email)
                            + QStringLiteral("\nWorkshop name: ") + (name.isEmpty() ? QStringLiteral("Not provided") : name);
    const QString kurdish = QStringLiteral("سڵاو\n\nدەمەوێت پارە دابنێم\n\nئیمەیڵ: ")
                            + (email.isEmpty() ? QStringLiteral("دیاری نەکراوە") : email) + QStringLiteral("\nناوی وۆرکشۆپ: ")
                            + (name.isEmpty() ? QStringLiteral("دیاری نەکراوە") : name);
    // The order must follow the struct's fields: Arabic, English, Kurdish.
    return {arabic, english, kurdish};
}

// A shorter list than toolsStoreHistoryStatusEnded uses: "refunded", "invalid" and "invalidated"
// do not count as failed here.
bool toolsStoreDepositStatusFailed(const QString& status)
{
    static const QStringList words{QStringLiteral("failed"),   QStringLiteral("failure"),  QStringLiteral("cancelled"),
                                   QStringLiteral("canceled"), QStringLiteral("declined"), QStringLiteral("expired")};
    return words.contains(status.toLower());
}

bool toolsStoreCheckoutAddressUsable(const QString& address)
{
    // Strict mode rejects a malformed address where the tolerant default would try to repair it.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == u"https" || scheme == u"http";
}
