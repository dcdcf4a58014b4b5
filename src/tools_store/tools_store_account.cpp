/*
 * Runs the signed-in side of the tools store page: the balance card, the order sheet, the orders,
 * wallet history and deposit dialogs, and the two timers that keep orders and a pending deposit up
 * to date. The store data belongs to the page; balance and order values are computed from it on
 * each read, and replies are merged back into it. Dialogs are children of this object and report
 * through signals or callbacks. A deposit goes from dialog to create request to browser checkout,
 * then is polled by its reference until it is credited, fails or runs out of checks. Coroutines
 * check a QPointer after waiting, because this object or the client may be gone by then.
 */
#include "tools_store/tools_store_account.h"

#include "cloud/vendor_client/backend_errors.h"
#include "core/workshop_controller.h"
#include "platform/timer.h"
#include "platform/url_opener.h"
#include "tools_store/rules/tools_store_account_rules.h"
#include "tools_store/rules/tools_store_catalog.h"
#include "tools_store/tools_store_client.h"
#include "tools_store/tools_store_deposit.h"
#include "tools_store/tools_store_order_sheet_state.h"
#include "tools_store/tools_store_orders.h"
#include "tools_store/tools_store_page_state.h"
#include "tools_store/tools_store_wallet.h"

#include <nlohmann/json.hpp>

#include <QtCore/QDebug>

using nlohmann::ordered_json;

namespace {

// Only a JSON boolean true counts. A missing member, the text "true" and the number 1 all give
// false, so a loosely typed reply cannot report a deposit as credited.
bool accountTrue(const ordered_json& object, const char* key)
{
    const ordered_json& value = toolsStoreMember(object, key);
    return value.is_boolean() && value.get<bool>();
}

const ordered_json& emptyStoreData()
{
    // Static because callers bind to the returned reference. It also lets both sides of `data ?
    // *data : emptyStoreData()` be lvalues, so the store data is not copied just to read a
    // summary.
    static const ordered_json empty = ordered_json::object();
    return empty;
}

} // namespace

ToolsStoreAccount::ToolsStoreAccount(ToolsStorePageState& page) : QObject(&page), m_page(page)
{
    // Balance, order count and deposit state are derived from the page's data, so any change of
    // that data makes them stale.
    connect(&m_page, &ToolsStorePageState::dataChanged, this, &ToolsStoreAccount::walletChanged);
    connect(&m_page, &ToolsStorePageState::clientChanged, this, [this] {
        if (!m_page.client())
            return;
        // The language setting is reached through the client's workshop, so it can only be hooked
        // once a client exists. Texts are translated when they are read, hence both the wallet and
        // the confirmation texts must be announced again after a language change.
        connect(&m_page.client()->workshop().settings().regional(), &RegionalSettingsGroup::appLanguageChanged, this,
                [this] {
            Q_EMIT walletChanged();
            Q_EMIT confirmationChanged();
        });
        connect(m_page.client(), &ToolsStoreClient::orderPlaced, this, &ToolsStoreAccount::orderPlacedByClient);
    });
}

void ToolsStoreAccount::orderPlacedByClient(const QString& identity, const QString&, const QString&, bool listed)
{
    // An open sheet of the same order confirms it and reloads the store itself; an orders
    // list that showed it has just been applied.
    if (listed || (m_orderSheet && m_orderSheet->orderIdentity() == identity))
        return;
    // A reply that came after its sheet closed: the order was charged, so the orders and the
    // wallet on screen are out of date.
    [](QPointer<ToolsStoreAccount> self) -> QCoro::Task<void> {
        try {
            auto refresh = self->reloadOrders();
            co_await refresh;
        } catch (...) {
            // Like the automatic refresh: the last data stays.
        }
    }(QPointer<ToolsStoreAccount>(this));
}

ToolsStoreAccount::~ToolsStoreAccount() = default;

// These four getters give null while nothing is open. A closed dialog may still exist until the
// event loop deletes it, but it is no longer returned here.
ToolsStoreOrderSheetState* ToolsStoreAccount::orderSheet() const { return m_orderSheet; }
ToolsStoreOrdersDialogState* ToolsStoreAccount::ordersDialog() const { return m_ordersDialog; }
ToolsStoreWalletHistoryState* ToolsStoreAccount::historyDialog() const { return m_historyDialog; }
ToolsStoreDepositDialogState* ToolsStoreAccount::depositDialog() const { return m_depositDialog; }

// A code the message table does not know still gives the table's default text, so the result can
// be shown without checking the code first.
QString ToolsStoreAccount::messageFor(const QString& code) const
{
    const auto [ar, en] = toolsStoreErrorMessage(code);
    return tr(ar, en);
}

// Without a client there is no workshop to tell the language, and the English text is used.
QString ToolsStoreAccount::tr(const QString& ar, const QString& en) const
{
    return m_page.client() ? m_page.client()->workshop().tr(ar, en) : en;
}

bool ToolsStoreAccount::isSignedIn() const
{
    return m_page.client() && m_page.client()->isSignedIn();
}

// Without a client there is nowhere to show the message, and it is dropped.
void ToolsStoreAccount::snack(const QString& title, const QString& message, bool isError)
{
    if (m_page.client())
        m_page.client()->workshop().showSnack(title, message, isError);
}

// Closes one dialog and announces it. Does nothing, and emits nothing, when none is open, so it
// can be called before every opening.
template <class T>
void ToolsStoreAccount::dispose(QPointer<T>& open, void (ToolsStoreAccount::*changed)())
{
    if (!open)
        return;
    T* closing = open;
    // Cleared before the signal, so that a listener reading the getter already sees null. Deletion
    // is deferred because this can run inside a signal of the very object being closed, as with
    // `placed` and `submitted`.
    open.clear();
    closing->deleteLater();
    (this->*changed)();
}

// --- the balance card --------------------------------------------------------------------------

QString ToolsStoreAccount::balanceText() const
{
    // Before any store data has arrived the summary is taken from an empty object, so the card
    // still has a text. An amount of 12.5 in USD reads "12.50 USD"; the code is appended here
    // because the formatter leaves it out.
    const ordered_json* data = m_page.storeData();
    const ToolsStoreWalletSummary wallet = toolsStoreWalletSummary(data ? *data : emptyStoreData());
    return toolsStoreFormatAmount(wallet.balance, wallet.currency) + u' ' + wallet.currency;
}

int ToolsStoreAccount::ordersCount() const
{
    const ordered_json* data = m_page.storeData();
    return toolsStoreWalletSummary(data ? *data : emptyStoreData()).ordersCount;
}

bool ToolsStoreAccount::depositsOpen() const
{
    const ordered_json* data = m_page.storeData();
    return toolsStoreWalletSummary(data ? *data : emptyStoreData()).depositsOpen;
}

// While deposits are open this names the action; otherwise it explains the block, using the reason
// in the wallet summary as an error code.
QString ToolsStoreAccount::depositTooltip() const
{
    const ordered_json* data = m_page.storeData();
    const ToolsStoreWalletSummary wallet = toolsStoreWalletSummary(data ? *data : emptyStoreData());
    if (wallet.depositsOpen)
        return tr(QStringLiteral("إيداع رصيد"), QStringLiteral("Deposit balance"));
    const auto [ar, en] = toolsStoreErrorMessage(wallet.blockedReason);
    return tr(ar, en);
}

// --- the page's moments ------------------------------------------------------------------------

void ToolsStoreAccount::storeDataApplied()
{
    configureOrderAutoRefresh();
    Q_EMIT walletChanged();
}

void ToolsStoreAccount::signedOut()
{
    // The timers go first, so no further tick can post a request for the account that left. Each
    // dialog announces its own closing.
    m_orderRefreshTimer.reset();
    m_depositStatusTimer.reset();
    dispose(m_orderSheet, &ToolsStoreAccount::orderSheetChanged);
    dispose(m_ordersDialog, &ToolsStoreAccount::ordersDialogChanged);
    dispose(m_historyDialog, &ToolsStoreAccount::historyDialogChanged);
    dispose(m_depositDialog, &ToolsStoreAccount::depositDialogChanged);
}

// Decides afresh from the current data whether the orders need polling. The old timer is dropped
// first, so there is never more than one, and data with nothing to wait for leaves none running.
void ToolsStoreAccount::configureOrderAutoRefresh()
{
    m_orderRefreshTimer.reset();
    const ordered_json* data = m_page.storeData();
    if (!data || !toolsStoreNeedsOrderRefresh(*data))
        return;
    m_orderRefreshTimer = TimerFactory::instance().create(TimerFactory::Kind::Periodic, [this] {
        // A tick while signed out is skipped but does not end the timer.
        if (!isSignedIn())
            return;
        // A read: a tick does not wait for the previous one's request.
        [](QPointer<ToolsStoreAccount> self) -> QCoro::Task<void> {
            try {
                auto refresh = self->reloadOrders();
                co_await refresh;
            } catch (...) {
                // The automatic refresh drops its failures; the last data stays.
            }
        }(QPointer<ToolsStoreAccount>(this));
    });
    m_orderRefreshTimer->start(kOrderRefreshMs);
}

bool ToolsStoreAccount::isRefreshingOrders() const
{
    return m_orderRefreshTimer && m_orderRefreshTimer->isActive();
}

// Merges only the wallet of a reply into the store data. A reply without a wallet object leaves
// the balance on screen as it was.
void ToolsStoreAccount::applyWallet(const ordered_json& reply)
{
    const ordered_json& wallet = toolsStoreMember(reply, "wallet");
    if (wallet.is_object())
        m_page.replaceStoreMembers(ordered_json{{"wallet", wallet}});
}

// Shared by the timer, the orders dialog and the late order reply. Failures are thrown to the
// caller, which decides whether to show or drop them; the result holds only those orders that are
// objects.
QCoro::Task<std::vector<ordered_json>> ToolsStoreAccount::reloadOrders()
{
    QPointer<ToolsStoreAccount> self(this);
    QPointer<ToolsStoreClient> client = m_page.client();
    if (!client)
        throw ToolsStoreRequestError(QStringLiteral("session_required"));
    auto request = client->post(ordered_json{{"action", "refresh_orders"}});
    const ordered_json reply = co_await request;
    // A reference into `reply`, which lives in the coroutine frame until the end, so it stays
    // valid for the steps below.
    const ordered_json& orders = toolsStoreMember(reply, "orders");
    if (self) {
        self->m_page.replaceStoreMembers(ordered_json{{"orders", orders}, {"wallet", toolsStoreMember(reply, "wallet")}});
        // Must follow the replacement above, because it reads the orders from the page. It also
        // restarts the interval: the next tick comes a full period after this reply, or not at all
        // if no order needs it any more.
        self->configureOrderAutoRefresh();
    }
    // Checked apart from `self`: the client is told of the orders even when this object went away
    // during the request.
    if (client)
        client->noteOrders(orders);
    co_return toolsStoreMaps(orders);
}

// --- the order sheet ---------------------------------------------------------------------------

void ToolsStoreAccount::openService(const ordered_json& service)
{
    dispose(m_orderSheet, &ToolsStoreAccount::orderSheetChanged);
    const ordered_json* data = m_page.storeData();
    auto* sheet = new ToolsStoreOrderSheetState(m_page.client(), service, data ? *data : emptyStoreData(), this);
    connect(sheet, &ToolsStoreOrderSheetState::placed, this, [this, sheet](const QString& id, const QString& email) {
        // A sheet that was closed or replaced can still emit until it is deleted. The comparison
        // keeps its late success from closing a newer sheet, while the confirmation is shown
        // either way.
        if (m_orderSheet == sheet)
            dispose(m_orderSheet, &ToolsStoreAccount::orderSheetChanged);
        m_page.load(false);
        // All three fields are set before the signals, because listeners read the message back
        // through confirmationMessage.
        m_hasConfirmation = true;
        m_confirmationOrderId = id;
        m_confirmationEmail = email;
        Q_EMIT confirmationChanged();
        Q_EMIT orderSubmitted();
    });
    m_orderSheet = sheet;
    Q_EMIT orderSheetChanged();
}

void ToolsStoreAccount::closeOrderSheet()
{
    dispose(m_orderSheet, &ToolsStoreAccount::orderSheetChanged);
}

// Empty until an order was placed. An order without an id gets a sentence with no number; with the
// id 412 the English text reads "Order #412 can be tracked from your orders list."
QString ToolsStoreAccount::confirmationMessage() const
{
    if (!m_hasConfirmation)
        return {};
    if (m_confirmationOrderId.isEmpty())
        return tr(QStringLiteral("يمكنك متابعة حالة الطلب من قائمة الطلبات."),
                  QStringLiteral("You can track the order from your orders list."));
    if (!m_page.client())
        return QStringLiteral("Order #") + m_confirmationOrderId + QStringLiteral(" can be tracked from your orders list.");
    // The number sits inside the sentence, so each language's form is given whole.
    const QString arabic =
        QStringLiteral("رقم الطلب #") + m_confirmationOrderId + QStringLiteral(" ويمكنك متابعة حالته من قائمة الطلبات.");
    const QString kurdish = QStringLiteral("داواکاری #") + m_confirmationOrderId
                            + QStringLiteral(" دەتوانیت لە لیستی داواکارییەکانەوە بەدوای دۆخەکەیدا بچیت.");
    return m_page.client()->workshop().tr(
        arabic, QStringLiteral("Order #") + m_confirmationOrderId + QStringLiteral(" can be tracked from your orders list."),
        kurdish);
}

// --- the dialogs -------------------------------------------------------------------------------

void ToolsStoreAccount::openOrders()
{
    dispose(m_ordersDialog, &ToolsStoreAccount::ordersDialogChanged);
    const ordered_json* data = m_page.storeData();
    QPointer<ToolsStoreAccount> self(this);
    m_ordersDialog = new ToolsStoreOrdersDialogState(
        m_page.client(), toolsStoreMaps(data ? toolsStoreMember(*data, "orders") : ordered_json()),
        [self]() -> QCoro::Task<std::vector<ordered_json>> {
            if (!self)
                throw ToolsStoreRequestError(QStringLiteral("request_failed"));
            // `self` is used only before the first wait. QCoro tasks start at once, so the request
            // is already under way when the coroutine suspends and the captured pointer is not
            // needed afterwards.
            auto reload = self->reloadOrders();
            co_return co_await reload;
        },
        this);
    Q_EMIT ordersDialogChanged();
}

void ToolsStoreAccount::closeOrders()
{
    dispose(m_ordersDialog, &ToolsStoreAccount::ordersDialogChanged);
}

// Unlike the orders dialog it is given no initial list, as the history comes from its own request.
// The second callback answers true only when a checkout page was opened.
void ToolsStoreAccount::openWalletHistory()
{
    dispose(m_historyDialog, &ToolsStoreAccount::historyDialogChanged);
    QPointer<ToolsStoreAccount> self(this);
    auto* dialog = new ToolsStoreWalletHistoryState(
        m_page.client(),
        [self]() -> QCoro::Task<std::vector<ordered_json>> {
            if (!self)
                throw ToolsStoreRequestError(QStringLiteral("request_failed"));
            auto reload = self->reloadWalletHistory();
            co_return co_await reload;
        },
        [self](ordered_json entry) -> QCoro::Task<bool> {
            if (!self)
                co_return false;
            auto resume = self->resumeDepositFromHistory(std::move(entry));
            co_return co_await resume;
        },
        this);
    connect(dialog, &ToolsStoreWalletHistoryState::closeRequested, this, &ToolsStoreAccount::closeWalletHistory);
    m_historyDialog = dialog;
    Q_EMIT historyDialogChanged();
}

void ToolsStoreAccount::closeWalletHistory()
{
    dispose(m_historyDialog, &ToolsStoreAccount::historyDialogChanged);
}

// Asks for up to 100 entries. The reply's wallet is applied on the way, so the balance card agrees
// with the history; the entries are returned even if this object is gone by then.
QCoro::Task<std::vector<ordered_json>> ToolsStoreAccount::reloadWalletHistory()
{
    QPointer<ToolsStoreAccount> self(this);
    QPointer<ToolsStoreClient> client = m_page.client();
    if (!client)
        throw ToolsStoreRequestError(QStringLiteral("session_required"));
    auto request = client->post(ordered_json{{"action", "wallet_history"}, {"limit", 100}});
    const ordered_json reply = co_await request;
    if (self)
        self->applyWallet(reply);
    co_return toolsStoreMaps(toolsStoreMember(reply, "history"));
}

// --- deposits ----------------------------------------------------------------------------------

void ToolsStoreAccount::openDeposit()
{
    // Checked here as well as in the tooltip, so a call made while deposits are blocked opens
    // nothing.
    if (!depositsOpen())
        return;
    if (m_startingDeposit) {
        // One top-up at a time: the checkout of the one on its way opens when it is ready.
        snack(tr(QStringLiteral("تنبيه"), QStringLiteral("Notice")),
              tr(QStringLiteral("يجري تجهيز صفحة الدفع للإيداع الحالي، وستفتح في المتصفح عند جاهزيتها."),
                 QStringLiteral("The payment page of the deposit being started opens in your browser as soon as it is ready.")),
              false);
        return;
    }
    dispose(m_depositDialog, &ToolsStoreAccount::depositDialogChanged);
    const ordered_json* data = m_page.storeData();
    const ordered_json& config = data ? toolsStoreMember(*data, "deposit") : ordered_json();
    const QString email = data ? toolsStoreText(*data, "deliveryEmail").trimmed() : QString();
    const QString workshopName = m_page.client() ? m_page.client()->workshop().settings().identity().workshopName().trimmed() : QString();
    // A deposit configuration that is missing or not an object is passed as an empty object, so
    // the dialog can count on an object.
    auto* dialog = new ToolsStoreDepositDialogState(m_page.client(), config.is_object() ? config : ordered_json::object(),
                                                    email, workshopName, this);
    connect(dialog, &ToolsStoreDepositDialogState::submitted, this, [this](double amount, const QString& provider) {
        // The dialog is closed before the request starts. `provider` remains readable because
        // deletion is deferred, and startDeposit takes its own copy to carry across the wait.
        closeDeposit();
        startDeposit(amount, provider);
    });
    m_depositDialog = dialog;
    Q_EMIT depositDialogChanged();
}

void ToolsStoreAccount::closeDeposit()
{
    dispose(m_depositDialog, &ToolsStoreAccount::depositDialogChanged);
}

// Creates the deposit, opens its checkout page and starts polling. All failures end in one error
// message at the bottom, chosen by `code`; success returns before reaching it.
QCoro::Task<void> ToolsStoreAccount::startDeposit(double amount, QString provider)
{
    QPointer<ToolsStoreAccount> self(this);
    QPointer<ToolsStoreClient> client = m_page.client();
    const QString title = tr(QStringLiteral("تعذر بدء الإيداع"), QStringLiteral("Could not start deposit"));
    if (!client || m_startingDeposit)
        co_return;
    // Held for the whole request, so a second submission cannot create another deposit meanwhile.
    // Every way of ending the request must come past the line that clears it.
    m_startingDeposit = true;
    ordered_json body = ordered_json::object();
    body["action"] = "create_deposit";
    body["amount"] = amount;  // a floating-point number: 100 goes out as 100.0
    body["provider"] = provider.toStdString();
    std::optional<ordered_json> reply;
    QString code;
    try {
        auto request = client->post(std::move(body));
        // A refusal by the backend keeps its own code and so its own message. A timeout has a
        // separate code, and any other failure is logged and shown as an unavailable gateway.
        reply = co_await request;
    } catch (const ToolsStoreRequestError& e) {
        code = e.code();
    } catch (const BackendTimeoutError&) {
        code = QStringLiteral("request_timeout");
    } catch (const std::exception& e) {
        qWarning().noquote() << "Tools store deposit error:" << e.what();
        code = QStringLiteral("payment_gateway_unavailable");
    } catch (...) {
        qWarning().noquote() << "Tools store deposit error: unknown error";
        code = QStringLiteral("payment_gateway_unavailable");
    }
    if (!self)
        co_return;
    // Cleared before the reply is examined, because the success branch leaves early.
    m_startingDeposit = false;
    if (reply) {
        const QString address = toolsStoreText(*reply, "checkoutUrl").trimmed();
        const QString reference = toolsStoreText(*reply, "referenceId").trimmed();
        UrlOpener* opener = client ? client->urlOpener() : nullptr;
        // Only a web address opens: a reply naming a file or another program's link is refused.
        if (reference.isEmpty() || !toolsStoreCheckoutAddressUsable(address) || !opener
            || !opener->openUrl(QUrl(address, QUrl::StrictMode))) {
            code = QStringLiteral("payment_url_missing");
        } else {
            // Taking the new reference ends interest in an earlier deposit, and the fresh count
            // gives this one its full number of checks.
            m_pendingDepositReferenceId = reference;
            m_depositStatusChecks = 0;
            startDepositStatusPolling();
            snack(tr(QStringLiteral("تم فتح الدفع"), QStringLiteral("Payment opened")),
                  tr(QStringLiteral("بعد إكمال العملية ارجع إلى التطبيق وسيتم تحديث الرصيد تلقائياً."),
                     QStringLiteral("Return to the app after payment and the balance will update automatically.")),
                  false);
            co_return;
        }
    }
    const auto [ar, en] = toolsStoreErrorMessage(code);
    snack(title, tr(ar, en), true);
}

// The caller sets the reference and resets the count first, since the first tick reads both.
// Assigning the timer replaces one left from an earlier deposit. The first check comes one
// interval after the start, not at once.
void ToolsStoreAccount::startDepositStatusPolling()
{
    m_depositStatusTimer = TimerFactory::instance().create(TimerFactory::Kind::Periodic, [this] {
        if (m_depositStatusChecks < kMaxDepositChecks && !m_pendingDepositReferenceId.isEmpty())
            checkDepositStatus();
        else
            m_depositStatusTimer->stop();  // the reference stays for the next resume
    });
    m_depositStatusTimer->start(kDepositCheckMs);
}

bool ToolsStoreAccount::isPollingDeposits() const
{
    // The timer object outlives its last check, because reaching the limit only stops it; its
    // existence alone does not mean polling.
    return m_depositStatusTimer && m_depositStatusTimer->isActive();
}

void ToolsStoreAccount::checkDepositStatus()
{
    runDepositStatusCheck();
}

// Makes one status request for the pending deposit. It returns quietly when there is no reference,
// no client or a check still running, so a slow reply makes ticks pass unused instead of piling up
// requests.
QCoro::Task<void> ToolsStoreAccount::runDepositStatusCheck()
{
    if (m_pendingDepositReferenceId.isEmpty() || m_checkingDepositStatus || !m_page.client())
        co_return;
    QPointer<ToolsStoreAccount> self(this);
    QPointer<ToolsStoreClient> client = m_page.client();
    m_checkingDepositStatus = true;
    // Counted only when a request is really made: ticks skipped above cost nothing, but a check
    // that fails does.
    ++m_depositStatusChecks;
    // Kept to recognise the reply. If deposit B starts while A's check is running, the pending
    // reference is B when A's reply arrives, and that reply is ignored, its wallet included.
    const QString reference = m_pendingDepositReferenceId;
    std::optional<ordered_json> reply;
    try {
        auto request = client->post(ordered_json{{"action", "deposit_status"}, {"referenceId", reference.toStdString()}});
        reply = co_await request;
    } catch (...) {
        // A failed check is dropped; the next tick tries again.
    }
    if (!self)
        co_return;
    // Cleared before the reply is judged, so that a failed or outdated check does not block the
    // following ones.
    m_checkingDepositStatus = false;
    if (!reply || m_pendingDepositReferenceId != reference)
        co_return;  // failed, or a newer deposit took its place
    // Applied whatever the status, even while the payment is still pending.
    applyWallet(*reply);
    const bool credited = accountTrue(*reply, "isCredited");
    const bool test = accountTrue(*reply, "isTest");
    // Either flag settles the deposit and ends the polling. When both are set the credited message
    // wins, as it is tested first.
    if (credited || test) {
        m_depositStatusTimer.reset();
        m_pendingDepositReferenceId.clear();
        if (credited)
            snack(tr(QStringLiteral("تم إيداع الرصيد"), QStringLiteral("Balance deposited")),
                  tr(QStringLiteral("تم تحديث رصيد حسابك بنجاح."), QStringLiteral("Your account balance was updated successfully.")),
                  false);
        else
            snack(tr(QStringLiteral("عملية تجريبية"), QStringLiteral("Test payment")),
                  tr(QStringLiteral("اكتملت عملية الاختبار ولم تتم إضافة رصيد حقيقي."),
                     QStringLiteral("The test payment completed without adding real balance.")),
                  false);
    } else if (toolsStoreDepositStatusFailed(toolsStoreText(*reply, "status"))) {
        m_depositStatusTimer.reset();
        m_pendingDepositReferenceId.clear();
        snack(tr(QStringLiteral("لم تكتمل العملية"), QStringLiteral("Payment not completed")),
              tr(QStringLiteral("لم تتم إضافة أي رصيد إلى حسابك."), QStringLiteral("No balance was added to your account.")), true);
    }
}

// Asks for the current status before opening anything, since the history entry may be older than
// the payment's state. False covers every outcome without an opened page, including a deposit that
// turns out to be credited already.
QCoro::Task<bool> ToolsStoreAccount::resumeDepositFromHistory(ordered_json entry)
{
    QPointer<ToolsStoreAccount> self(this);
    QPointer<ToolsStoreClient> client = m_page.client();
    const QString title = tr(QStringLiteral("تعذر فتح الدفع"), QStringLiteral("Could not open payment"));
    const QString reference = toolsStoreText(entry, "referenceId").trimmed();
    if (reference.isEmpty() || !client) {
        snack(title, messageFor(QStringLiteral("payment_status_failed")), true);
        co_return false;
    }
    std::optional<ordered_json> reply;
    QString code;
    try {
        auto request = client->post(ordered_json{{"action", "deposit_status"}, {"referenceId", reference.toStdString()}});
        reply = co_await request;
    } catch (const ToolsStoreRequestError& e) {
        code = e.code();
    } catch (const std::exception& e) {
        qWarning().noquote() << "Resume tools store deposit failed:" << e.what();
        code = QStringLiteral("payment_status_failed");
    } catch (...) {
        qWarning().noquote() << "Resume tools store deposit failed: unknown error";
        code = QStringLiteral("payment_status_failed");
    }
    if (!self)
        co_return false;
    // No reply means one of the catches above ran, so `code` holds the reason to show.
    if (!reply) {
        snack(title, messageFor(code), true);
        co_return false;
    }
    applyWallet(*reply);
    if (accountTrue(*reply, "isCredited")) {
        snack(tr(QStringLiteral("تم إيداع الرصيد"), QStringLiteral("Balance deposited")),
              tr(QStringLiteral("تم تحديث رصيد حسابك بنجاح."), QStringLiteral("Your account balance was updated successfully.")),
              false);
        co_return false;
    }
    const QString address = toolsStoreText(*reply, "checkoutUrl").trimmed();
    // Both are needed: the backend must allow resuming with a real boolean, and the address must
    // be one the checkout rules accept. Otherwise the user is told to create a new deposit.
    if (accountTrue(*reply, "canResume") && toolsStoreCheckoutAddressUsable(address)) {
        UrlOpener* opener = client ? client->urlOpener() : nullptr;
        if (!opener || !opener->openUrl(QUrl(address, QUrl::StrictMode))) {
            snack(title, messageFor(QStringLiteral("payment_url_missing")), true);
            co_return false;
        }
        // Set only once the page has opened, so a failed resume leaves the polling of another
        // deposit undisturbed. From here it is followed just like a newly created one.
        m_pendingDepositReferenceId = reference;
        m_depositStatusChecks = 0;
        startDepositStatusPolling();
        co_return true;
    }
    snack(tr(QStringLiteral("رابط الدفع غير متاح"), QStringLiteral("Payment link unavailable")),
          tr(QStringLiteral("انتهى الرابط أو لم تعد العملية قابلة للمتابعة. أنشئ عملية إيداع جديدة."),
             QStringLiteral("The link expired or the payment can no longer be resumed. Create a new deposit.")),
          true);
    co_return false;
}
