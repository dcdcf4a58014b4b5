#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QtCore/QPair>
#include <QtCore/QString>

#include <optional>
#include <vector>

// The account side of the tools store as pure rules: the order statuses and which keep a
// refresh running, the wallet history's rows, the deposit's fees, checks and links.

using ToolsStoreTextPair = QPair<QString, QString>;  // Arabic, English

// --- orders ------------------------------------------------------------------------------------

struct ToolsStoreOrderStatus
{
    ToolsStoreTextPair label;
    QString color;
    bool keepsPageRefresh = false;    // the page's 30 s refresh
    bool keepsDialogRefresh = false;  // the recent-orders dialog's 15 s refresh
};
ToolsStoreOrderStatus toolsStoreOrderStatus(const QString& status);
// Whether store data keeps the page's orders refresh running: a submitted or processing
// order, and no country setup asked.
bool toolsStoreNeedsOrderRefresh(const nlohmann::ordered_json& storeData);
// Whether an order shown keeps the dialog's refresh sending.
bool toolsStoreHasPendingOrders(const std::vector<nlohmann::ordered_json>& orders);

// An order row's texts.
struct ToolsStoreOrderRow
{
    QString id;
    QString serviceName;
    QString metaLine;  // "#" id " · " total currency
    QString status;
    ToolsStoreOrderStatus style;
    bool completed = false;
    QString email;           // trimmed; empty: no e-mail box
    bool updateSent = false; // the e-mail that fits the status went out
    QString result;          // shown only for completed and failed orders
};
ToolsStoreOrderRow toolsStoreOrderRow(const nlohmann::ordered_json& order);

// --- the wallet --------------------------------------------------------------------------------

struct ToolsStoreWalletSummary
{
    double balance = 0;
    QString currency;  // "USD" when absent
    int ordersCount = 0;
    bool depositsOpen = false;
    QString blockedReason;  // "tools_store_deposit_unavailable" when none is given
};
ToolsStoreWalletSummary toolsStoreWalletSummary(const nlohmann::ordered_json& storeData);

enum class ToolsStoreHistoryTone { Pending, Out, In };

struct ToolsStoreHistoryRow
{
    QString id;
    ToolsStoreTextPair kind;
    ToolsStoreTextPair subtitle;  // the provider's label, else the note (both languages alike)
    ToolsStoreTextPair statusLabel;
    QString pillBackground;
    QString pillText;
    ToolsStoreHistoryTone tone = ToolsStoreHistoryTone::In;
    QString toneColor;
    QString amountText;  // sign, amount, a blank and the currency code
    QString balanceAfterText;  // empty when `balanceAfter` does not read
    QString date;
    bool canResume = false;
};
ToolsStoreHistoryRow toolsStoreHistoryRow(const nlohmann::ordered_json& entry);
// "yyyy/MM/dd  HH:mm" in local time with Western digits; empty for 0 or less.
QString toolsStoreHistoryDate(qint64 ms);
ToolsStoreTextPair toolsStoreHistoryKind(const QString& kind, double amount);
ToolsStoreTextPair toolsStoreHistoryProvider(const QString& provider);
// Whether a deposit's lower-case status ended it without money, for the history's pill.
bool toolsStoreHistoryStatusEnded(const QString& status);

// --- deposits ----------------------------------------------------------------------------------

// A typed amount: trimmed, commas dropped; none when it does not read as a number.
std::optional<double> toolsStoreTypedAmount(const QString& text);

struct ToolsStoreDepositAmounts
{
    double amount = 0;
    double fee = 0;
    double total = 0;
};
// The amount and fee each rounded (whole dinars for IQD, else hundredths, halves away from
// zero) and their sum.
ToolsStoreDepositAmounts toolsStoreDepositAmounts(double amount, double fixedFee, double percentageFee,
                                                  const QString& currency);

enum class ToolsStoreDepositInput { Valid, AmountInvalid, BelowMinimum, ProviderRequired };
ToolsStoreDepositInput toolsStoreCheckDeposit(const QString& typed, double minimum, const QString& providerId);

ToolsStoreTextPair toolsStoreDepositProviderLabel(const QString& id, const QString& name);

// The finance number's digits, or none when it has fewer than 8 or more than 15 digits or
// starts with 0.
std::optional<QString> toolsStoreFinanceDigits(const QString& number);
// The finance message in each language (line breaks of e-mail and name folded).
struct ToolsStoreFinanceMessage
{
    QString arabic;
    QString english;
    QString kurdish;
};
ToolsStoreFinanceMessage toolsStoreFinanceMessage(const QString& deliveryEmail, const QString& workshopName);

// Whether a deposit status ends the polling without money (six words, any case).
bool toolsStoreDepositStatusFailed(const QString& status);
// Whether a checkout address may be opened: an https or http address with a host. A reply
// that names another scheme (a file, another program's protocol) opens nothing.
bool toolsStoreCheckoutAddressUsable(const QString& address);
