#pragma once

#include "receivables/debt_messaging.h"
#include "receivables/rules/debt_entries.h"
#include "printing/stock_prints.h"
#include "receivables/payment_recorder.h"

#include <QCoro/QCoroTask>

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <vector>

class QJSEngine;
class QQmlEngine;
class WorkshopController;

// The debts list and what is done on it: the list with its figures, built once per reload
// and published to the controller (`debtsCount`, `totalDebtAmount`, `debtEntries`); the
// external debts and their payments; and a payment taken on any entry, handed to the
// operation that owns its source. Every write answers at once; a committed write is the
// result, and a failure after it (the reload) is a notice of its own.
class DebtOperations : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(DebtOps)
    QML_SINGLETON
    Q_PROPERTY(int debtsCount READ debtsCount NOTIFY debtsChanged)
    Q_PROPERTY(double totalDebtAmount READ totalDebtAmount NOTIFY debtsChanged)

public:
    explicit DebtOperations(WorkshopController& workshop, QObject* parent = nullptr);
    ~DebtOperations() override;

    static void setQmlInstance(DebtOperations* operations);
    static DebtOperations* qmlInstance();
    static DebtOperations* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    WorkshopController& workshop() const { return m_workshop; }

    // The owners of the other sources' balances, taken from their modules (each null when
    // that feature is not composed): a payment on an entry whose owner is missing says it is
    // not available in this version and writes nothing. A balance carried by an installment
    // plan (products sold on installments, a standalone plan) is paid as one installment of
    // that plan.
    struct PaymentRecorders
    {
        TicketPaymentRecorder* tickets = nullptr;
        PartSalePaymentRecorder* partSales = nullptr;
        RetailSalePaymentRecorder* retailSales = nullptr;
        InstallmentPaymentRecorder* installments = nullptr;
    };
    void setPaymentRecorders(PaymentRecorders recorders) { m_recorders = recorders; }
    const PaymentRecorders& paymentRecorders() const { return m_recorders; }
    // The sale receipt prints (printing): null, the button says it is not available.
    void setReceiptPrints(SaleReceiptPrints* prints) { m_receiptPrints = prints; }
    SaleReceiptPrints* receiptPrints() const { return m_receiptPrints; }

    // The WhatsApp side of the debts: the reminder sends, the texts and the chat link.
    DebtMessaging& messaging() { return m_messaging; }

    // --- the list of the last reload -----------------------------------------------------------
    // The list's first whole build waits for its first read (the start-up's reload builds
    // nothing the first page shows but the count and the total): every read below builds it
    // first from the lists as they stand, with every write since followed. Once built, it
    // follows every reload at once.
    const DebtLedger& ledger() const;
    const DebtList& debtEntries() const { return ledger().entries(); }
    // The figures alone, while the list waits, the first time they are asked: the list's own
    // when it is built.
    double totalDebtAmount() const;
    int debtsCount() const;
    // Builds the list now if it waits (once the first screen is up, so that the first write
    // after it follows a built list instead of building it).
    void buildDeferred() const { ledger(); }
    // Whether the list waits for its first read.
    bool isDeferred() const { return m_deferred; }
    // How many times the figures or the list were worked out from every row of a kind (the
    // figures of a waiting list, a whole build, a kind built again): a start-up walks the
    // rows once, for the first screen's figures, and never again before a write.
    int wholeWalks() const { return m_wholeWalks; }
    // The entry of a source, by kind and reference, in the current list.
    const DebtEntry* findEntry(DebtSourceType type, const QString& reference) const;
    // Builds the list again from the loaded lists (a reload, a language change).
    void rebuild();
    // After a reload of these tables (all of them when empty).
    void rebuild(const QStringList& tables);

    QString debtSourceLabel(DebtSourceType type) const;
    double paidForExternalDebt(const ExternalDebtModel& debt) const;
    double remainingForExternalDebt(const ExternalDebtModel& debt) const;
    std::vector<ExternalDebtPaymentModel> paymentsForExternalDebt(std::optional<qint64> debtId) const;
    const ExternalDebtModel* externalDebtById(qint64 id) const;
    // The loaded record behind an entry of that kind, or null when it is no longer listed.
    const DeviceModel* deviceOf(const DebtEntry& entry) const;
    const InventorySaleModel* inventorySaleOf(const DebtEntry& entry) const;
    const RetailSaleModel* retailSaleOf(const DebtEntry& entry) const;
    const ExternalDebtModel* externalDebtOf(const DebtEntry& entry) const;
    // The active plan behind a product or standalone entry: the plan of that kind whose
    // reference and source row are the entry's.
    const InstallmentPlanModel* installmentPlanOf(const DebtEntry& entry) const;

    // --- writes ---------------------------------------------------------------------------------
    // Adds (no id) or edits an external debt. Refused, with its message and nothing written: a
    // blank name, an amount that rounds to 0 or below, a total below the recorded payments, an
    // edit of a debt deleted meanwhile.
    bool saveExternalDebt(const ExternalDebtModel& debt);
    // The debt and every payment of it, in one transaction. False without a word for no id.
    bool deleteExternalDebt(const ExternalDebtModel& debt);
    // One payment, judged again on the stored rows, with the debt's change time.
    bool addExternalDebtPayment(const ExternalDebtModel& debt, double amount);
    // Hands a payment on an entry to the operation of its source; false when nothing was
    // written.
    bool recordPayment(const DebtEntry& entry, double amount);
    // Prints the receipt of a sale entry; done when the print is.
    QCoro::Task<void> printSaleReceipt(DebtEntry entry);

Q_SIGNALS:
    // The list was built again.
    void debtsChanged();

private:
    QString tr(const QString& ar, const QString& en) const;
    DebtSources sources() const;
    // The figures of the list without building it, once: later reads build the list.
    const DebtFigures* figuresWhileDeferred() const;
    void reloadAfterWrite();
    void showUnavailable();

    WorkshopController& m_workshop;
    PaymentRecorders m_recorders;
    SaleReceiptPrints* m_receiptPrints = nullptr;
    mutable DebtLedger m_ledger;
    // The list was never built since the operations began, and its whole build waits for a
    // read; once built, it follows each reload as it comes.
    mutable bool m_deferred = false;
    mutable bool m_built = false;
    // The figures of the waiting list's lists, given once (the first screen's badge and tiles).
    mutable std::optional<DebtFigures> m_deferredFigures;
    mutable bool m_figuresGiven = false;
    mutable int m_wholeWalks = 0;
    DebtMessaging m_messaging;
};

