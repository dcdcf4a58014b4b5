/*
 * Records spare-part purchases, sales, later payments and returns, and answers whether the
 * matching forms may open. The four writes follow one path: check the input, open a busy scope,
 * run the store call inside a VersionedWrite, then reload the lists and show a notice; true is
 * returned only after the commit. Checks against the loaded lists give a quick first answer, while
 * the store decides on the stored rows and its refusal codes become messages here. Sales also keep
 * a cached set of receipt numbers, and payments and returns use a lazily built index of earlier
 * returns.
 */
#include "inventory/inventory_part_sales.h"

#include "inventory/inventory_operations.h"
#include "core/operation_support.h"

#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "data/part_sale_money.h"
#include "data/part_sale_store.h"
#include "data/store_error.h"
#include "platform/clock.h"
#include "platform/secure_random.h"

#include <QtCore/QDebug>

#include <algorithm>
#include <stdexcept>

using OperationSupport::BusyScope;
using OperationSupport::describe;

namespace {

// Pads with zeros to eight digits, so 42 becomes "00000042". Taken numbers are compared as text,
// so a change of width would stop new candidates from matching the receipts already stored.
QString receiptText(qint64 number)
{
    return QStringLiteral("%1").arg(number, 8, 10, QLatin1Char('0'));
}

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

// Shared by payments and returns for the store's INVENTORY_SALE_NOT_FOUND answer, so both describe
// a vanished sale alike.
QString InventoryPartSales::saleGone() const
{
    return tr(QStringLiteral("لم تعد هذه الفاتورة موجودة"), QStringLiteral("This invoice no longer exists"));
}


// Searches the loaded sales one by one and passes over rows without an id. The pointer refers into
// that list, so it must not be kept across a reload; null means that the sale is not loaded.
const InventorySaleModel* InventoryPartSales::inventorySaleById(qint64 id) const
{
    for (const InventorySaleModel& sale : m_workshop.lists().stock().inventorySales()) {
        if (sale.id && *sale.id == id)
            return &sale;
    }
    return nullptr;
}

bool InventoryOperations::canOpenPurchaseForm() const
{
    if (!m_workshop.lists().stock().inventoryItems().empty())
        return true;
    m_workshop.showSnack(tr(QStringLiteral("تنبيه"), QStringLiteral("Notice")),
                         tr(QStringLiteral("أضف قطعة للمخزون أولاً قبل تسجيل شراء من المورد"),
                            QStringLiteral("Add an inventory item first before recording supplier purchase")),
                         false);
    return false;
}

bool InventoryOperations::canOpenSaleForm() const
{
    if (!m_workshop.lists().stock().inventoryItems().empty())
        return true;
    m_workshop.showSnack(tr(QStringLiteral("تنبيه"), QStringLiteral("Notice")),
                         tr(QStringLiteral("أضف قطعة للمخزون أولاً قبل تسجيل بيع"),
                            QStringLiteral("Add an inventory item first before recording a sale")),
                         false);
    return false;
}

bool InventoryOperations::canOpenSaleReturn(double saleId) const
{
    // The id arrives as a double, the number type of QML's JavaScript, which holds whole numbers
    // exactly up to 2^53.
    const InventorySaleModel* sale = m_partSales.inventorySaleById(qint64(saleId));
    if (sale && m_partSales.saleReturns().returnableQuantity(*sale) > 0)
        return true;
    m_workshop.showSnack(tr(QStringLiteral("معلومة"), QStringLiteral("Info")),
                         tr(QStringLiteral("كل كمية هذه الفاتورة مرتجعة مسبقاً"),
                            QStringLiteral("All quantity in this invoice has already been returned")),
                         false);
    return false;
}

// The checks stop at the first refusal, so one attempt shows one notice and nothing is written. A
// purchasedAt below 1 means that no time was given, and the present time is used.
bool InventoryPartSales::addInventoryPurchase(qint64 itemId, qint64 quantity, double unitCost, const QString& supplierName,
                                               const QString& supplierPhone, const QString& invoiceNo, const QString& note,
                                               qint64 purchasedAt)
{
    const QString errorTitle = tr(QStringLiteral("خطأ"), QStringLiteral("Error"));
    const QString supplier = supplierName.trimmed();
    if (supplier.isEmpty()) {
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("اسم المورد مطلوب"), QStringLiteral("Supplier name is required")));
        return false;
    }
    if (quantity <= 0) {
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("الكمية يجب أن تكون أكبر من صفر"),
                                            QStringLiteral("Quantity must be greater than 0")));
        return false;
    }
    if (unitCost < 0) {
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("تكلفة الوحدة لا يمكن أن تكون سالبة"),
                                            QStringLiteral("Unit cost cannot be negative")));
        return false;
    }
    // The total is checked along with the unit cost, because a cost that fits by itself may no
    // longer fit once multiplied by the quantity. The multiplication is done in double, so it
    // cannot overflow an integer.
    if (OperationSupport::refuseUnstorableMoney(m_workshop, {unitCost, unitCost * double(quantity)}))
        return false;
    const InventoryItemModel* item = m_operations.spareParts().inventoryItemById(itemId);
    const QString notFound = tr(QStringLiteral("تعذر العثور على قطعة المخزون"), QStringLiteral("Inventory item was not found"));
    if (!item) {
        m_workshop.showSnack(errorTitle, notFound);
        return false;
    }
    // One clock reading serves the creation time, the fallback purchase time and the versioned
    // write, so these cannot differ by a few milliseconds.
    const qint64 now = Clock::instance().nowMs();
    InventoryPurchaseModel purchase;
    purchase.itemId = itemId;
    purchase.itemName = item->name;
    purchase.supplierName = supplier;
    purchase.supplierPhone = supplierPhone.trimmed();
    purchase.invoiceNo = invoiceNo.trimmed();
    // Never clamped: past the limit the store refuses the purchase as a whole.
    purchase.quantity = quantity;
    purchase.unitCost = roundMoney2(unitCost);
    purchase.note = note.trimmed();
    purchase.purchasedAt = purchasedAt >= 1 ? purchasedAt : now;
    purchase.createdAt = now;
    // Copied because item points to a loaded row, and the closing notice is shown after the reload
    // may have replaced it.
    const QString itemName = item->name;

    // Opened after the checks, so a refused input never enters the busy state; it lasts until the
    // function returns, reload included.
    BusyScope busy(m_workshop);
    try {
        OperationSupport::VersionedWrite versioned(m_workshop, now, "addInventoryPurchase");
        // The purchase and the added stock go through one store call ahead of the commit. If it
        // throws, commit() is not reached.
        PartSaleStore::insertInventoryPurchaseAndRestock(m_workshop.db(), purchase);
        versioned.commit();
    } catch (const StoreError& e) {
        // Codes with a purchase-specific text are matched first, then the refusals common to the
        // store's writes; whatever is left is shown with its raw code.
        if (e.code() == u"INVENTORY_ITEM_NOT_FOUND") {
            m_workshop.showSnack(errorTitle, notFound);
        } else if (e.code() == u"INVENTORY_STOCK_LIMIT") {
            m_workshop.showSnack(errorTitle, tr(QStringLiteral("الكمية بعد الشراء تتجاوز الحد الأعلى للمخزون 9,999,999"),
                                                QStringLiteral("Stock after this purchase would exceed 9,999,999")));
        } else if (const std::optional<QString> common = OperationSupport::commonStoreRefusal(m_workshop, e.code())) {
            m_workshop.showSnack(errorTitle, *common);
        } else {
            m_workshop.showSnack(errorTitle, tr(QStringLiteral("تعذر تسجيل عملية الشراء"), QStringLiteral("Failed to record purchase"))
                                                 + QStringLiteral(": ") + e.code());
        }
        return false;
    } catch (const std::exception& e) {
        qWarning().noquote() << "Recording a purchase failed:" << e.what();
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("تعذر تسجيل عملية الشراء"), QStringLiteral("Failed to record purchase"))
                                             + QStringLiteral(": ") + describe(e));
        return false;
    }
    // Reached only after the commit, so the lists read again here include the new purchase and the
    // raised stock.
    reloadAfterWrite();
    const QString count = QString::number(purchase.quantity);
    // Both values go in through a single arg call, which replaces the markers in one pass. With
    // chained calls, an item name containing "%2" could be taken for a marker.
    m_workshop.showSnack(tr(QStringLiteral("تم"), QStringLiteral("Done")),
                         tr(QStringLiteral("تم تسجيل شراء %1 من %2 بنجاح"), QStringLiteral("Purchase of %1 for %2 recorded successfully"))
                             .arg(count, quoted(itemName)),
                         false);
    return true;
}

// Stores a stepped counter at once, unlike addInventorySale, which steps it together with the
// sale. A randomly drawn number leaves the counter empty and saves nothing; a failed save throws,
// so the number is not handed out.
QString InventoryPartSales::generateInventorySaleReceiptNo()
{
    std::optional<qint64> counter;
    const QString number = drawInventorySaleReceiptNo(counter);
    if (counter && !m_workshop.saveSetting(Setting::inventorySaleReceiptSequence, *counter, SettingSave(SettingSave::KeepDataVersion)))
        throw std::runtime_error("Unable to store the inventory sale receipt sequence");
    return number;
}

// Tries random numbers first and falls back to a stored sequence. The counter is set only when the
// sequence supplied the number, which tells the caller that a new position must be saved. Drawing
// does not reserve the number: it is not added to the set here, and the setting is left untouched.
QString InventoryPartSales::drawInventorySaleReceiptNo(std::optional<qint64>& counter)
{
    // The set is gathered from the loaded sales on first use and kept for later draws. Numbers are
    // trimmed and blank ones skipped, so that sales without a receipt do not count as taken.
    if (!m_saleReceiptNos) {
        QSet<QString> taken;
        taken.reserve(qsizetype(m_workshop.lists().stock().inventorySales().size()));
        for (const InventorySaleModel& sale : m_workshop.lists().stock().inventorySales()) {
            const QString no = sale.receiptNo.trimmed();
            if (!no.isEmpty())
                taken.insert(no);
        }
        m_saleReceiptNos = std::move(taken);
    }
    const QSet<QString>& taken = *m_saleReceiptNos;
    SecureRandom& random = SecureRandom::instance();
    // While few numbers are in use, a random candidate is nearly always free. The bound on tries
    // keeps a crowded set from holding up the draw without end.
    for (int i = 0; i < kReceiptRandomTries; ++i) {
        const QString candidate = receiptText(random.uniform(quint32(kReceiptSpace)));
        if (!taken.contains(candidate))
            return candidate;
    }
    // Past that many clashes the book is nearly full: walk the sequence 1 ... 99,999,999.
    qint64 sequence = m_workshop.plain().inventorySaleReceiptSequence;
    // One round visits each number of the sequence once, so the loop ends even if all are taken.
    for (qint64 i = 0; i < kReceiptSpace - 1; ++i) {
        // The remainder wraps the sequence: 41 gives 42, while 99,999,999 leaves 0 and so gives 1.
        // Zero is never produced here.
        sequence = (sequence % (kReceiptSpace - 1)) + 1;
        const QString candidate = receiptText(sequence);
        if (taken.contains(candidate))
            continue;
        // Reports the position that was used, so the next walk starts after it and not from the
        // old place.
        counter = sequence;
        return candidate;
    }
    throw std::runtime_error("Unable to generate unique inventory sale receipt no");
}

// Works in three stages: checks on the input and the loaded stock, then the figures and the
// receipt number, then the write. The number is drawn late, so that a sale refused by the checks
// costs no draw.
bool InventoryPartSales::addInventorySale(const InventorySaleInput& input)
{
    const QString errorTitle = tr(QStringLiteral("خطأ"), QStringLiteral("Error"));
    const QString noticeTitle = tr(QStringLiteral("تنبيه"), QStringLiteral("Notice"));
    const QString buyer = input.buyerName.trimmed();
    if (buyer.isEmpty()) {
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("اسم المشتري مطلوب"), QStringLiteral("Buyer name is required")));
        return false;
    }
    if (input.quantity <= 0) {
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("الكمية يجب أن تكون أكبر من صفر"),
                                            QStringLiteral("Quantity must be greater than 0")));
        return false;
    }
    // The sale's figures hold the units to the stock limit: past it the typed units would be
    // stored cut, so they are refused.
    if (input.quantity > PartSaleStore::kMaxStockQuantity) {
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("الكمية تتجاوز الحد الأعلى للمخزون 9,999,999"),
                                            QStringLiteral("Quantity exceeds the stock limit of 9,999,999")));
        return false;
    }
    if (input.unitCost < 0) {
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("تكلفة الوحدة لا يمكن أن تكون سالبة"),
                                            QStringLiteral("Unit cost cannot be negative")));
        return false;
    }
    if (input.profitPerUnit < 0) {
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("قيمة الربح لا يمكن أن تكون سالبة"),
                                            QStringLiteral("Profit cannot be negative")));
        return false;
    }
    const QString notFound = tr(QStringLiteral("تعذر العثور على قطعة المخزون"), QStringLiteral("Inventory item was not found"));
    const InventoryItemModel* item = m_operations.spareParts().inventoryItemById(input.itemId);
    if (!item) {
        m_workshop.showSnack(errorTitle, notFound);
        return false;
    }
    // Compares with the loaded quantity for a quick answer. The stock may have changed since
    // loading, so the store can still refuse with INVENTORY_STOCK_INSUFFICIENT below.
    if (item->quantity < input.quantity) {
        m_workshop.showSnack(noticeTitle, tr(QStringLiteral("الكمية المطلوبة غير متوفرة في المخزون"),
                                             QStringLiteral("Requested quantity is not available in stock")));
        return false;
    }

    // The raw inputs are checked before the figures are computed from them; the computed amounts
    // get their own check afterwards.
    if (OperationSupport::refuseUnstorableMoney(m_workshop, {input.unitCost, input.profitPerUnit, input.paidAmount}))
        return false;
    const qint64 now = Clock::instance().nowMs();
    const InventorySaleFigures figures = inventorySaleFigures(input.quantity, input.unitCost, input.profitPerUnit,
                                                              input.paidAmount, input.addProfit);
    // The price times the units can pass what the store keeps though each is within it.
    if (OperationSupport::refuseUnstorableMoney(m_workshop, {figures.sellUnitPrice, figures.totalCost, figures.totalAmount,
                                                             figures.profit}))
        return false;
    InventorySaleModel sale;
    // A number the counter gave steps the counter in the sale's commit: a refused sale leaves
    // it where it was.
    std::optional<qint64> counter;
    // Stays empty for a randomly drawn number. For a number from the sequence it carries the
    // setting's key and new text, to be written along with the sale.
    WriteAlongside counterStep;
    try {
        sale.receiptNo = drawInventorySaleReceiptNo(counter);
        if (counter) {
            const SettingChange step = m_workshop.settingChange(Setting::inventorySaleReceiptSequence, *counter);
            counterStep.counters.emplace_back(step.key, step.text());
        }
    } catch (const std::exception& e) {
        qWarning().noquote() << "Drawing a part sale receipt number failed:" << e.what();
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("تعذر تسجيل عملية البيع"), QStringLiteral("Failed to record sale"))
                                             + QStringLiteral(": ") + describe(e));
        return false;
    }
    sale.itemId = input.itemId;
    sale.itemName = item->name;
    sale.buyerName = buyer;
    sale.buyerPhone = m_workshop.regional()->normalizePhoneNumber(input.buyerPhone);
    sale.invoiceNo = input.invoiceNo.trimmed();
    // The amounts are taken from the computed figures and not from the input, so the stored row
    // holds the same values that were checked above.
    sale.quantity = figures.quantity;
    sale.unitCost = figures.unitCost;
    sale.sellUnitPrice = figures.sellUnitPrice;
    sale.totalCost = figures.totalCost;
    sale.totalAmount = figures.totalAmount;
    sale.paidAmount = figures.paidAmount;
    sale.profit = figures.profit;
    sale.note = input.note.trimmed();
    sale.soldAt = input.soldAt >= 1 ? input.soldAt : now;
    sale.createdAt = now;

    BusyScope busy(m_workshop);
    try {
        OperationSupport::VersionedWrite versioned(m_workshop, now, "addInventorySale");
        // Handed over inside the versioned write and before the insert, so the counter and the
        // sale belong to the same commit.
        m_workshop.db().writeAlongside(counterStep);
        PartSaleStore::insertInventorySaleAndConsumeStock(m_workshop.db(), sale);
        versioned.commit();
    } catch (const StoreError& e) {
        // The two stock answers have their own texts. Insufficient stock is titled as a notice,
        // like the earlier check on the loaded quantity.
        if (e.code() == u"INVENTORY_ITEM_NOT_FOUND")
            m_workshop.showSnack(errorTitle, notFound);
        else if (e.code() == u"INVENTORY_STOCK_INSUFFICIENT")
            m_workshop.showSnack(noticeTitle, tr(QStringLiteral("المخزون غير كافٍ لإتمام البيع"),
                                                 QStringLiteral("Not enough stock to complete sale")));
        else
            m_workshop.showSnack(errorTitle, tr(QStringLiteral("تعذر تسجيل عملية البيع"), QStringLiteral("Failed to record sale"))
                                                 + QStringLiteral(": ") + e.code());
        return false;
    } catch (const std::exception& e) {
        qWarning().noquote() << "Recording a part sale failed:" << e.what();
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("تعذر تسجيل عملية البيع"), QStringLiteral("Failed to record sale"))
                                             + QStringLiteral(": ") + describe(e));
        return false;
    }
    // The value in memory moves only after the commit. Moving it earlier would leave it ahead of
    // the stored setting whenever the sale was refused.
    if (counter)
        m_workshop.plain().inventorySaleReceiptSequence = *counter;
    // The reload only adds this sale's row: keep the gathered numbers with the new one rather
    // than gathering every sale's number again on the next draw.
    std::optional<QSet<QString>> receipts = std::move(m_saleReceiptNos);
    // The set exists if the draw above filled it; the new number is added now because the sale is
    // stored.
    if (receipts)
        receipts->insert(sale.receiptNo);
    reloadAfterWrite();
    // The set is put back only if it has as many numbers as there are sales loaded. With 500 sales
    // and 500 distinct numbers, both counts become 501. Blank or repeated receipt numbers, or
    // sales that arrived from elsewhere, make the counts differ, and the set is then not reused.
    if (receipts && m_workshop.lists().stock().inventorySales().size() == size_t(receipts->size()))
        m_saleReceiptNos = std::move(receipts);
    // The quantity, name and receipt fill their markers in one arg call, so a percent marker
    // inside the item name stays as typed.
    m_workshop.showSnack(tr(QStringLiteral("تم"), QStringLiteral("Done")),
                         tr(QStringLiteral("تم تسجيل بيع %1 من %2 • رقم الوصل: %3"), QStringLiteral("Sold %1 of %2 • Receipt: %3"))
                             .arg(QString::number(sale.quantity), quoted(sale.itemName), sale.receiptNo),
                         false);
    return true;
}

// Checks the amount against the loaded remainder, then lets the store check again while writing.
// The sale reference is not read after a reload, which may replace the row it refers to.
bool InventoryPartSales::addInventorySalePayment(const InventorySaleModel& sale, double amount)
{
    const QString errorTitle = tr(QStringLiteral("خطأ"), QStringLiteral("Error"));
    if (!sale.id) {
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("تعذر تسجيل الدفعة لهذا الدين"),
                                            QStringLiteral("Cannot record payment for this debt")));
        return false;
    }
    // These two notices are shared by the early check and the store's later answer, so that both
    // word the same refusal alike.
    const auto settled = [this] {
        m_workshop.showSnack(tr(QStringLiteral("معلومة"), QStringLiteral("Info")),
                             tr(QStringLiteral("لا يوجد مبلغ متبقي على هذا البيع"), QStringLiteral("No remaining amount for this sale")),
                             false);
    };
    const auto tooMuch = [this, &errorTitle](double remaining) {
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("المبلغ أكبر من المتبقي (%1)"), QStringLiteral("Amount is greater than remaining (%1)"))
                                             .arg(m_workshop.regional()->formatMoney(remaining)));
    };
    // A first answer from the loaded lists; the stored rows have the last word below.
    const double remaining = saleReturns().remaining(sale);
    if (OperationSupport::refuseUnstorableMoney(m_workshop, {amount}))
        return false;
    // The rounded amount is the one compared and stored, so an input that rounds to zero is
    // refused as not greater than zero.
    const double paying = roundMoney2(amount);
    // Tested before the amount itself, so a settled sale gives the same answer whatever was typed.
    // The tolerance keeps a tiny floating-point remainder from counting as debt.
    if (remaining <= kMoneyTolerance) {
        settled();
        return false;
    }
    if (paying <= 0) {
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("أدخل مبلغاً صحيحاً أكبر من صفر"),
                                            QStringLiteral("Enter a valid amount greater than zero")));
        return false;
    }
    // With 50 remaining, a payment of 60 is refused and the notice names 50; an excess within the
    // tolerance passes.
    if (paying > remaining + kMoneyTolerance) {
        tooMuch(remaining);
        return false;
    }

    BusyScope busy(m_workshop);
    PartSaleStore::PaymentOutcome outcome;
    try {
        OperationSupport::VersionedWrite versioned(m_workshop, Clock::instance().nowMs(), "addInventorySalePayment");
        // An amount that no longer fits comes back as an outcome with recorded false, not as an
        // exception, and is handled after the try block.
        outcome = PartSaleStore::recordInventorySalePayment(m_workshop.db(), *sale.id, paying);
        versioned.commit();
    } catch (const StoreError& e) {
        qWarning().noquote() << "Recording a part sale payment refused:" << e.code();
        // A missing sale is matched first, then the common refusals; value_or supplies the general
        // text with the raw code when neither applies.
        m_workshop.showSnack(errorTitle, e.code() == u"INVENTORY_SALE_NOT_FOUND" ? saleGone()
                                         : OperationSupport::commonStoreRefusal(m_workshop, e.code())
                                               .value_or(tr(QStringLiteral("تعذر تسجيل الدفعة"), QStringLiteral("Failed to record payment"))
                                                         + QStringLiteral(": ") + e.code()));
        return false;
    } catch (const std::exception& e) {
        qWarning().noquote() << "Recording a part sale payment failed:" << e.what();
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("تعذر تسجيل الدفعة"), QStringLiteral("Failed to record payment"))
                                             + QStringLiteral(": ") + describe(e));
        return false;
    }
    if (!outcome.recorded) {
        // Another payment or a return reached the sale since the lists were loaded.
        reloadAfterWrite();
        // The notice uses the remainder that the store found, not the one computed earlier. If 50
        // was loaded but only 20 was left, a payment of 40 is refused with 20 in the text.
        if (outcome.remainingBefore <= kMoneyTolerance)
            settled();
        else
            tooMuch(outcome.remainingBefore);
        return false;
    }
    reloadAfterWrite();
    m_workshop.showSnack(tr(QStringLiteral("تم"), QStringLiteral("Done")),
                         tr(QStringLiteral("تم تسجيل الدفعة بنجاح"), QStringLiteral("Payment recorded successfully")), false);
    return true;
}

// The request carries only the sale, quantity, note and times. The money side is worked out by the
// store and comes back in the stored return.
bool InventoryPartSales::returnInventorySale(const InventorySaleModel& sale, qint64 quantity, const QString& note)
{
    const QString errorTitle = tr(QStringLiteral("خطأ"), QStringLiteral("Error"));
    if (!sale.id) {
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("تعذر تحديد الفاتورة"), QStringLiteral("Could not identify the invoice")));
        return false;
    }
    // The upper limit is what earlier loaded returns leave over: a sale of 5 units with 2 returned
    // accepts 1 to 3. The store may still answer RETURN_QUANTITY_INVALID if its own rows say
    // otherwise.
    if (quantity <= 0 || quantity > saleReturns().returnableQuantity(sale)) {
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("كمية المرتجع غير صحيحة"), QStringLiteral("Invalid return quantity")));
        return false;
    }
    const qint64 now = Clock::instance().nowMs();
    InventorySaleReturnModel request;
    request.saleId = *sale.id;
    request.quantity = quantity;
    request.note = note.trimmed();
    request.returnedAt = now;
    request.createdAt = now;

    BusyScope busy(m_workshop);
    // Declared outside the try block because the closing notice needs the amounts the store filled
    // in.
    InventorySaleReturnModel stored;
    try {
        OperationSupport::VersionedWrite versioned(m_workshop, now, "returnInventorySale");
        // The return and the restocking are one store call before the commit, so the stock does
        // not rise without a recorded return.
        stored = PartSaleStore::insertInventorySaleReturnAndRestock(m_workshop.db(), request);
        versioned.commit();
    } catch (const StoreError& e) {
        if (e.code() == u"RETURN_QUANTITY_INVALID")
            m_workshop.showSnack(errorTitle, tr(QStringLiteral("لا يمكن إرجاع كمية أكبر من المتبقي في الفاتورة"),
                                                QStringLiteral("Cannot return more than the remaining invoice quantity")));
        else if (e.code() == u"INVENTORY_ITEM_NOT_FOUND")
            m_workshop.showSnack(errorTitle, tr(QStringLiteral("قطعة المخزون غير موجودة"), QStringLiteral("Inventory item was not found")));
        else if (e.code() == u"INVENTORY_SALE_NOT_FOUND")
            m_workshop.showSnack(errorTitle, saleGone());
        else
            m_workshop.showSnack(errorTitle, tr(QStringLiteral("تعذر تسجيل المرتجع"), QStringLiteral("Could not save return"))
                                                 + QStringLiteral(": ") + e.code());
        return false;
    } catch (const std::exception& e) {
        qWarning().noquote() << "Recording a part sale return failed:" << e.what();
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("تعذر تسجيل المرتجع"), QStringLiteral("Could not save return"))
                                             + QStringLiteral(": ") + describe(e));
        return false;
    }
    reloadAfterWrite();
    const QString count = QString::number(stored.quantity);
    // A cash refund above zero selects the refund text; otherwise the notice tells by how much the
    // debt fell. Both read the stored row, not the request.
    m_workshop.showSnack(tr(QStringLiteral("تم المرتجع"), QStringLiteral("Return saved")),
                         stored.cashRefundAmount > 0
                             ? tr(QStringLiteral("تم إرجاع %1 • المبلغ المسترد %2"), QStringLiteral("Returned %1 • Cash refund %2"))
                                   .arg(count, m_workshop.regional()->formatMoney(stored.cashRefundAmount))
                             : tr(QStringLiteral("تم إرجاع %1 وخفض الدين %2"), QStringLiteral("Returned %1 and reduced debt by %2"))
                                   .arg(count, m_workshop.regional()->formatMoney(stored.debtReductionAmount)),
                         false);
    return true;
}

// Builds the index from the loaded returns on first use and hands out the same one afterwards,
// without comparing it with the list. It must therefore be dropped whenever that list changes, and
// callers should not keep the reference beyond that point.
const SaleReturnsIndex& InventoryPartSales::saleReturns() const
{
    if (!m_saleReturns)
        m_saleReturns.emplace(m_workshop.lists().stock().inventorySaleReturns());
    return *m_saleReturns;
}

void InventoryPartSales::printInventorySaleReceipt(const InventorySaleModel& sale)
{
    SparePartPrints* prints = m_operations.prints();
    // Printing is optional: without a print object the user is told so and nothing else happens.
    if (!prints) {
        notAvailable();
        return;
    }
    // A failure to start printing is logged and goes no further, so it cannot disturb the caller;
    // the sale itself is not changed here.
    try {
        prints->printInventorySaleReceipt(sale);
    } catch (const std::exception& e) {
        qWarning().noquote() << "Part sale receipt print could not start:" << e.what();
    }
}
