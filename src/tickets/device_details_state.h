#pragma once

#include "core/page_state.h"
#include "data/records.h"
#include "tickets/device_details_actions.h"
#include "tickets/device_details_installment.h"
#include "tickets/device_details_ticket.h"
#include "tickets/ticket_operations.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

class WorkshopController;

// The ticket details page: which ticket it shows (what it shows of it is in `ticket`, taken
// afresh from the controller's lists on every change) and the flows its buttons start (the
// status change with the delivery settlement, a payment, the deletion). Each dialog the page
// shows is one value of `pendingDialog`; the page answers it through the methods below, and
// every answer first checks that the page is still shown.
class DeviceDetailsState : public PageState
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(TicketOperations* operations READ operations WRITE setOperations NOTIFY operationsChanged)
    Q_PROPERTY(double rowId READ rowId WRITE setRowId NOTIFY operationsChanged)
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
    // What the page shows of the ticket; its values notify whenever `changed` is emitted.
    Q_PROPERTY(DeviceDetailsTicket* ticket READ ticket CONSTANT)

    Q_PROPERTY(QString pendingDialog READ pendingDialog NOTIFY dialogChanged)
    Q_PROPERTY(QString dialogRemainingText READ dialogRemainingText NOTIFY dialogChanged)
    Q_PROPERTY(QString paymentAmountText READ paymentAmountText WRITE setPaymentAmountText NOTIFY dialogChanged)
    Q_PROPERTY(QString paymentError READ paymentError NOTIFY dialogChanged)
    // The plan of the installment dialog.
    Q_PROPERTY(DeviceDetailsInstallment* installment READ installment CONSTANT)
    // The action card's printing, sharing and contacting.
    Q_PROPERTY(DeviceDetailsActions* actions READ actions CONSTANT)

public:
    // The answers of the delivery settlement, in the order of its cards.
    enum SettlementAction { CashPayment = 0, KeepAsDebt = 1, InstallRemaining = 2 };
    Q_ENUM(SettlementAction)

    // A balance under this counts as settled: nothing to pay, nothing to ask at delivery.
    static constexpr double kBalanceEpsilon = 0.001;

    explicit DeviceDetailsState(QObject* parent = nullptr);

    TicketOperations* operations() const { return m_operations; }
    void setOperations(TicketOperations* operations);
    double rowId() const { return m_rowId; }
    void setRowId(double rowId);
    // A ticket given by C++ (the shots, a list that holds the record): shown as it is until
    // the lists hold its row.
    void openWith(const DeviceModel& device);
    bool shown() const { return m_shown; }
    void setShown(bool shown);

    // The ticket with the page's row id in the lists, else the one the page opened with.
    std::optional<DeviceModel> currentDevice() const;
    DeviceDetailsTicket* ticket() const { return m_ticket; }

    // "" when no dialog is open, else "settlement", "payment", "installment" or "delete".
    QString pendingDialog() const { return m_dialog; }
    QString dialogRemainingText() const;
    QString paymentAmountText() const { return m_paymentText; }
    void setPaymentAmountText(const QString& text);
    QString paymentError() const { return m_paymentError; }
    DeviceDetailsInstallment* installment() const { return m_installment; }
    DeviceDetailsActions* actions() const { return m_actions; }

    // A tap on a status pill. Only Delivered with a balance asks how the balance is settled.
    Q_INVOKABLE void chooseStatus(int status);
    Q_INVOKABLE void answerSettlement(int action);
    // Cancel, Escape or a click outside: the open dialog closes and nothing changes.
    Q_INVOKABLE void cancelDialog();
    // The money button of the balance.
    Q_INVOKABLE void openPaymentDialog();
    // The dialog's own check; a refused amount keeps it open with its message.
    Q_INVOKABLE void confirmPayment();
    Q_INVOKABLE void confirmInstallment();
    Q_INVOKABLE void requestDelete();
    Q_INVOKABLE void confirmDelete();

    Q_INVOKABLE void editTicket();

Q_SIGNALS:
    void operationsChanged();
    void shownChanged();
    void changed();
    void dialogChanged();
    // The device form on this ticket.
    void editRequested(double rowId);
    // The ticket is gone; the page goes back.
    void closeRequested();

private:
    // The shown values read the ticket the page opened with, as the page's own title does.
    friend class DeviceDetailsTicket;

    enum class Flow { None, Delivery };
    WorkshopController* workshop() const;
    using PageState::tr;
    // Every table the page reads, and the language its texts are in.
    void rebuild() override { Q_EMIT changed(); }
    double remaining(const DeviceModel& device) const;
    void openDialog(const QString& dialog);
    void closeDialog();
    void deliverFresh(const DeviceModel& shownTicket);
    bool openPaymentFor(const DeviceModel& device, Flow flow);
    bool openInstallmentFor(const DeviceModel& device);

    QPointer<TicketOperations> m_operations;
    double m_rowId = 0;
    std::optional<DeviceModel> m_opened;
    bool m_shown = true;

    QString m_dialog;
    Flow m_flow = Flow::None;
    std::optional<DeviceModel> m_dialogDevice;
    double m_dialogRemaining = 0.0;
    QString m_paymentText;
    QString m_paymentError;
    DeviceDetailsTicket* m_ticket;
    DeviceDetailsInstallment* m_installment;
    DeviceDetailsActions* m_actions;
};
