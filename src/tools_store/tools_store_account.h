#pragma once

#include <QCoro/QCoroTask>
#include <nlohmann/json_fwd.hpp>

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

class Timer;
class ToolsStoreDepositDialogState;
class ToolsStoreOrderSheetState;
class ToolsStoreOrdersDialogState;
class ToolsStorePageState;
class ToolsStoreWalletHistoryState;

// The account side of the tools store page: the balance card, the order sheet and its
// confirmation, the 30 s refresh of pending orders, the recent-orders and history dialogs,
// and deposits (the dialog, the checkout in the browser and the 8 s status checks). It reads
// and patches the page's store data; everything it awaits checks that the page still stands.
class ToolsStoreAccount : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The tools store page owns its account side")
    Q_MOC_INCLUDE("tools_store/tools_store_order_sheet_state.h")
    Q_MOC_INCLUDE("tools_store/tools_store_orders.h")
    Q_MOC_INCLUDE("tools_store/tools_store_wallet.h")
    Q_MOC_INCLUDE("tools_store/tools_store_deposit.h")
    // --- the balance card ---------------------------------------------------------------------
    Q_PROPERTY(QString balanceText READ balanceText NOTIFY walletChanged)
    Q_PROPERTY(int ordersCount READ ordersCount NOTIFY walletChanged)
    Q_PROPERTY(bool depositsOpen READ depositsOpen NOTIFY walletChanged)
    Q_PROPERTY(QString depositTooltip READ depositTooltip NOTIFY walletChanged)
    // --- what is open -------------------------------------------------------------------------
    Q_PROPERTY(ToolsStoreOrderSheetState* orderSheet READ orderSheet NOTIFY orderSheetChanged)
    Q_PROPERTY(ToolsStoreOrdersDialogState* ordersDialog READ ordersDialog NOTIFY ordersDialogChanged)
    Q_PROPERTY(ToolsStoreWalletHistoryState* historyDialog READ historyDialog NOTIFY historyDialogChanged)
    Q_PROPERTY(ToolsStoreDepositDialogState* depositDialog READ depositDialog NOTIFY depositDialogChanged)
    // The confirmation of the last placed order.
    Q_PROPERTY(QString confirmationMessage READ confirmationMessage NOTIFY confirmationChanged)
    Q_PROPERTY(QString confirmationEmail READ confirmationEmail NOTIFY confirmationChanged)
public:
    static constexpr qint64 kOrderRefreshMs = 30000;
    static constexpr qint64 kDepositCheckMs = 8000;
    static constexpr int kMaxDepositChecks = 38;

    explicit ToolsStoreAccount(ToolsStorePageState& page);
    ~ToolsStoreAccount() override;

    QString balanceText() const;
    int ordersCount() const;
    bool depositsOpen() const;
    QString depositTooltip() const;
    // Out of line: a QPointer converts to its pointer only where the class is complete.
    ToolsStoreOrderSheetState* orderSheet() const;
    ToolsStoreOrdersDialogState* ordersDialog() const;
    ToolsStoreWalletHistoryState* historyDialog() const;
    ToolsStoreDepositDialogState* depositDialog() const;
    QString confirmationMessage() const;
    QString confirmationEmail() const { return m_confirmationEmail; }

    // --- the page's moments -------------------------------------------------------------------
    // A home or setup reply became the store data.
    void storeDataApplied();
    // Signed out: the timers stop (a pending deposit is kept for the next resume) and what is
    // open closes.
    void signedOut();
    // The order sheet of a service record.
    void openService(const nlohmann::ordered_json& service);
    // One status check of the pending deposit (the application's return, the 8 s timer).
    void checkDepositStatus();

    Q_INVOKABLE void closeOrderSheet();
    Q_INVOKABLE void openOrders();
    Q_INVOKABLE void closeOrders();
    Q_INVOKABLE void openWalletHistory();
    Q_INVOKABLE void closeWalletHistory();
    Q_INVOKABLE void openDeposit();
    Q_INVOKABLE void closeDeposit();

    // --- the actions (awaited by tests) -------------------------------------------------------
    QCoro::Task<std::vector<nlohmann::ordered_json>> reloadOrders();
    QCoro::Task<std::vector<nlohmann::ordered_json>> reloadWalletHistory();
    QCoro::Task<void> startDeposit(double amount, QString provider);
    QCoro::Task<bool> resumeDepositFromHistory(nlohmann::ordered_json entry);
    QCoro::Task<void> runDepositStatusCheck();
    void startDepositStatusPolling();

    QString pendingDepositReferenceId() const { return m_pendingDepositReferenceId; }
    int depositStatusChecks() const { return m_depositStatusChecks; }
    bool isPollingDeposits() const;
    bool isCheckingDepositStatus() const { return m_checkingDepositStatus; }
    // A `create_deposit` is on its way: Deposit offers its checkout rather than a second one.
    bool isStartingDeposit() const { return m_startingDeposit; }
    bool isRefreshingOrders() const;

Q_SIGNALS:
    void walletChanged();
    void orderSheetChanged();
    void ordersDialogChanged();
    void historyDialogChanged();
    void depositDialogChanged();
    void confirmationChanged();
    // An order was placed: the sheet closed and the confirmation is to be shown.
    void orderSubmitted();

private:
    void orderPlacedByClient(const QString& identity, const QString& orderId, const QString& email, bool listed);
    void configureOrderAutoRefresh();
    void applyWallet(const nlohmann::ordered_json& reply);
    void snack(const QString& title, const QString& message, bool isError);
    QString tr(const QString& ar, const QString& en) const;
    QString messageFor(const QString& code) const;
    bool isSignedIn() const;
    template <class T>
    void dispose(QPointer<T>& open, void (ToolsStoreAccount::*changed)());

    ToolsStorePageState& m_page;
    QPointer<ToolsStoreOrderSheetState> m_orderSheet;
    QPointer<ToolsStoreOrdersDialogState> m_ordersDialog;
    QPointer<ToolsStoreWalletHistoryState> m_historyDialog;
    QPointer<ToolsStoreDepositDialogState> m_depositDialog;
    std::unique_ptr<Timer> m_orderRefreshTimer;
    std::unique_ptr<Timer> m_depositStatusTimer;
    QString m_pendingDepositReferenceId;
    int m_depositStatusChecks = 0;
    bool m_checkingDepositStatus = false;
    bool m_startingDeposit = false;
    bool m_hasConfirmation = false;
    QString m_confirmationOrderId;
    QString m_confirmationEmail;
};
