#pragma once

#include "data/inventory_records.h"
#include "inventory/inventory_section.h"
#include "inventory/rules/sale_money.h"

#include <QtCore/QSet>
#include <QtCore/QString>

#include <optional>

// What the part-sale form hands over: the texts as typed, the figures as the form reads them.
struct InventorySaleInput
{
    QString buyerName;
    QString buyerPhone;
    QString invoiceNo;
    QString note;
    qint64 itemId = 0;
    qint64 quantity = 0;
    double unitCost = 0.0;
    double profitPerUnit = 0.0;
    double paidAmount = 0.0;
    qint64 soldAt = 0;  // below 1: now
    bool addProfit = false;
};

// The stock that comes in and goes out: restocking purchases, part sales with their receipt
// numbers, later payments and returns.
class InventoryPartSales : private InventorySection
{
public:
    explicit InventoryPartSales(InventoryOperations& operations) : InventorySection(operations) {}

    static constexpr int kReceiptRandomTries = 5000;
    static constexpr qint64 kReceiptSpace = 100'000'000;  // eight digits
    // A restocking purchase (the time 0 or less: now). False, with its message and nothing
    // written, for a refused check, a part gone, a stock past the limit or a store error.
    bool addInventoryPurchase(qint64 itemId, qint64 quantity, double unitCost, const QString& supplierName,
                              const QString& supplierPhone, const QString& invoiceNo, const QString& note,
                              qint64 purchasedAt);
    // A sale from stock with its receipt number; what is not paid now stays owed.
    bool addInventorySale(const InventorySaleInput& input);
    // A receipt number no loaded sale carries: eight random digits, else the next free number
    // of the stored sequence (which is then saved; a sale steps it in its own commit instead).
    // Throws when every number is taken.
    QString generateInventorySaleReceiptNo();
    // A later payment on a sale, judged against what the stored sale still owes.
    bool addInventorySalePayment(const InventorySaleModel& sale, double amount);
    // Gives back `quantity` units of a sale: restocked, set against what is owed, the rest
    // refunded in cash.
    bool returnInventorySale(const InventorySaleModel& sale, qint64 quantity, const QString& note);
    const InventorySaleModel* inventorySaleById(qint64 id) const;
    // The returns of the loaded sales, grouped once per reload; every figure of a part sale
    // (the page, the return sheet, the debts list, the receipt) reads it.
    const SaleReturnsIndex& saleReturns() const;
    // Starts the sale's receipt print; one that is not part of this version says so.
    void printInventorySaleReceipt(const InventorySaleModel& sale);

private:
    friend class InventoryOperations;

    // The message of a part sale that is no longer stored.
    QString saleGone() const;
    // The number generateInventorySaleReceiptNo draws, with the sequence's next value when the
    // sequence gave it; nothing is stored.
    QString drawInventorySaleReceiptNo(std::optional<qint64>& counter);

    mutable std::optional<SaleReturnsIndex> m_saleReturns;
    // The receipt numbers of the loaded sales, gathered once per reload of the sales.
    mutable std::optional<QSet<QString>> m_saleReceiptNos;
};
