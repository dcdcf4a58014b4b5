/*
 * Writes the full text report of one customer: a header with counts and totals, then tickets,
 * cashier sales, installment plans, collection receipts and external debts. The build step first
 * picks the customer's records by phone and groups the rows that belong to tickets and sales by
 * their ids, then adds up the section totals, and only then writes. The append methods each write
 * one record through the shared text writer and look up its rows in those groups, so grouping has
 * to be finished before the first of them runs. One moment, taken at construction, serves all
 * installment progress, which keeps the totals and the details in step.
 */
#include "reports/printed/customer_report.h"

#include "core/money_format.h"
#include "core/workshop_controller.h"
#include "platform/clock.h"
#include "receivables/rules/customer_figures.h"
#include "receivables/rules/debt_entries.h"
#include "receivables/rules/installment_progress.h"
#include "reports/printed/report_text_writer.h"
#include "reports/rules/profit_ledger.h"
#include "retail/engine/retail_sale_figures.h"
#include "tickets/rules/ticket_rules.h"

#include <QtCore/QHash>

#include <algorithm>

namespace {

// The records of the customer's tickets, grouped by ticket row id in one pass over each list.
struct TicketRecords
{
    QHash<qint64, std::vector<DevicePaymentModel>> payments;  // oldest first
    QHash<qint64, std::vector<InventoryDamageModel>> damages; // oldest first
    QHash<qint64, std::vector<InstallmentPlanModel>> plans;   // newest first
};

// Sorts by the moment that the time accessor returns, earliest first. The accessor is a parameter
// because the row types name that field differently, createdAt for payments and damagedAt for
// damages.
template <typename T, typename Time>
void oldestFirst(std::vector<T>& rows, Time time)
{
    // The lists' own operations give newest first (ties: higher id first); the report
    // writes the reverse.
    std::stable_sort(rows.begin(), rows.end(), [&](const T& a, const T& b) {
        if (time(a) != time(b))
            return time(a) < time(b);
        // Equal times fall back to the lower id, so ids 5 and 4 of the same moment come out as 4,
        // 5. A row without an id sorts as 0.
        return a.id.value_or(0) < b.id.value_or(0);
    });
}

// Holds the state of one report and is meant for a single build() call: the writer and the grouped
// rows only grow, so a second call would add the same rows and text again. The workshop and the
// customer are held by reference and must outlive the object.
class CustomerReport
{
public:
    // Members are initialised in the order they are declared, not the order written here. The
    // phone lambda keeps a reference to the workshop, so it is usable only as long as the workshop
    // exists.
    CustomerReport(const WorkshopController& workshop, const CustomerModel& customer)
        : m_workshop(workshop), m_customer(customer), m_out(workshop), m_now(Clock::instance().nowLocal()),
          m_lists{workshop.lists().tickets().devices(), workshop.lists().tickets().devicePayments(), workshop.lists().retail().retailSales(), workshop.lists().money().installmentPlans(),
                  workshop.lists().money().externalDebts(),
                  [&workshop](const QString& phone) { return workshop.regional()->normalizePhoneNumber(phone); },
                  [](double amount) { return ::roundMoney(amount); }}
    {
    }

    QString build();

private:
    QString tr(const char* ar, const char* en) const { return m_out.tr(ar, en); }
    // Translates the label only; the value must already be finished text in the report's language.
    void field(const char* ar, const char* en, const QString& value) { m_out.field(tr(ar, en), value); }
    QString money(double amount) const { return m_out.money(amount); }

    void groupTicketRecords(RecordSpan<DeviceModel> devices);
    void appendDevice(const DeviceModel& device);
    void appendRetailSale(const RetailSaleModel& sale);
    void appendPlan(const InstallmentPlanModel& plan);
    void appendReceipt(const CustomerCollectionReceiptModel& receipt);
    void appendExternalDebt(const ExternalDebtModel& debt);
    QString calculationModeLabel(InstallmentCalculationMode mode) const;

    const WorkshopController& m_workshop;
    const CustomerModel& m_customer;
    // Collects the report text; the order of calls on it is the order of the report.
    ReportTextWriter m_out;
    // Read once, so that a plan cannot become due between the header total and its own section.
    QDateTime m_now;
    // The lists and helper functions that the customer figures work on, bundled so that each
    // lookup by phone gets the same input.
    CustomerLists m_lists;
    TicketRecords m_records;
    // Return sums by sale id, filled in build() before any sale is totalled or written.
    RetailSaleFigures::ReturnSumsBySale m_retailReturns;
    // Lines of this customer's sales by sale id, newest first; a sale without lines has no key.
    QHash<qint64, std::vector<RetailSaleItemModel>> m_saleItems;
};

// Collects the payments, damages and plans of the given tickets into m_records. Each list is
// walked once against a set of ticket ids, so the cost does not grow with tickets times rows. The
// span is read only during the call and is not kept.
void CustomerReport::groupTicketRecords(RecordSpan<DeviceModel> devices)
{
    QSet<qint64> ids;
    // A ticket without an id cannot be referred to by other rows, so it is left out of the set and
    // later prints with empty details.
    for (const DeviceModel& d : devices)
        if (d.id)
            ids.insert(*d.id);
    for (const DevicePaymentModel& p : m_workshop.lists().tickets().devicePayments())
        if (ids.contains(p.deviceId))
            m_records.payments[p.deviceId].push_back(p);
    // A damage may belong to no ticket at all, hence the check before the id is read.
    for (const InventoryDamageModel& d : m_workshop.lists().stock().inventoryDamages())
        if (d.deviceId && ids.contains(*d.deviceId))
            m_records.damages[*d.deviceId].push_back(d);
    // sourceId is a ticket id only when the source type is Device; without the type check a plan
    // for another kind of source with id 7 would land under ticket 7.
    for (const InstallmentPlanModel& p : m_workshop.lists().money().installmentPlans())
        if (p.sourceType == DebtSourceType::Device && ids.contains(p.sourceId))
            m_records.plans[p.sourceId].push_back(p);
    for (auto& rows : m_records.payments)
        oldestFirst(rows, [](const DevicePaymentModel& p) { return p.createdAt; });
    for (auto& rows : m_records.damages)
        oldestFirst(rows, [](const InventoryDamageModel& d) { return d.damagedAt; });
    // Plans stay newest first, unlike payments and damages. Plans created at the same moment keep
    // their order from the workshop list.
    for (auto& rows : m_records.plans)
        std::stable_sort(rows.begin(), rows.end(),
                         [](const InstallmentPlanModel& a, const InstallmentPlanModel& b) { return a.createdAtMs > b.createdAtMs; });
}

// Runs in three stages: select and group the records, add up the totals, write the text. The
// header prints counts and totals of every section, so all records have to be selected before the
// first line is written.
QString CustomerReport::build()
{
    const QString& phone = m_customer.phone;
    const std::vector<DeviceModel> devices = devicesForCustomer(phone, m_workshop.lists().tickets().devices());
    const std::vector<RetailSaleModel> sales = retailSalesForCustomer(phone, m_lists);
    const std::vector<InstallmentPlanModel> plans = installmentPlansForCustomer(phone, m_lists);
    const std::vector<CustomerCollectionReceiptModel> receipts = collectionReceiptsForCustomer(phone, m_lists);
    const std::vector<ExternalDebtModel> debts = externalDebtsForCustomer(phone, m_lists);
    // Must run before appendDevice, which reads only m_records for a ticket's payments, damages
    // and plans.
    groupTicketRecords(devices);
    m_retailReturns = RetailSaleFigures::returnSumsBySale(m_workshop.lists().retail().retailSaleReturns());
    // Without sales no line could match, so the walk over all sale lines is skipped.
    if (!sales.empty()) {
        QSet<qint64> saleIds;
        for (const RetailSaleModel& s : sales)
            if (s.id)
                saleIds.insert(*s.id);
        for (const RetailSaleItemModel& item : m_workshop.lists().retail().retailSaleItems())
            if (saleIds.contains(item.saleId))
                m_saleItems[item.saleId].push_back(item);
        // In the order of the sale's own line list: newest first, ties by the higher id.
        for (auto& rows : m_saleItems)
            std::stable_sort(rows.begin(), rows.end(), [](const RetailSaleItemModel& a, const RetailSaleItemModel& b) {
                if (a.createdAt != b.createdAt)
                    return a.createdAt > b.createdAt;
                return a.id.value_or(0) > b.id.value_or(0);
            });
    }

    // Added up as whole cents, because sums of doubles drift: adding 0.1 ten times gives
    // 0.9999999999999999. Integer additions stay exact, and moneyOfCents prints the result.
    qint64 salesTotal = 0, salesPaid = 0, salesRemaining = 0, planRemaining = 0, debtRemaining = 0;
    for (const RetailSaleModel& s : sales) {
        salesTotal += moneyCents(s.total);
        salesPaid += moneyCents(s.paidAmount);
        // value() gives empty return sums for a sale that has no returns, and a sale without an id
        // gets the same, so both go through the one remaining rule.
        salesRemaining += moneyCents(RetailSaleFigures::remaining(s, s.id ? m_retailReturns.value(*s.id) : RetailSaleFigures::ReturnSums{}));
    }
    // Uses the same rule, payments and moment as appendPlan, so this total matches the remaining
    // amounts printed in the plan section.
    for (const InstallmentPlanModel& p : plans)
        planRemaining += moneyCents(installmentProgressForPlan(p, m_workshop.lists().money().installmentPayments(), m_now).remainingAmount);
    for (const ExternalDebtModel& d : debts)
        debtRemaining += moneyCents(remainingForExternalDebt(d, m_workshop.lists().money().externalDebtPayments()));

    m_out.workshopHeader();
    m_out.line(tr("تقرير العميل", "Customer Report"));
    field("التاريخ", "Date", m_out.nowText());
    field("الاسم", "Name", m_customer.name);
    field("الهاتف", "Phone", m_workshop.regional()->normalizePhoneNumber(phone));
    field("عدد الأجهزة", "Devices count", ReportTextWriter::count(qint64(devices.size())));
    field("عدد مبيعات الكاشير", "Cashier sales count", ReportTextWriter::count(qint64(sales.size())));
    field("عدد خطط التقسيط", "Installment plans count", ReportTextWriter::count(qint64(plans.size())));
    field("عدد سندات القبض", "Collection receipts count", ReportTextWriter::count(qint64(receipts.size())));
    field("عدد الديون الخارجية", "External debts count", ReportTextWriter::count(qint64(debts.size())));
    // This and the next total come from the shared customer figures for the phone; they are not
    // the sum of the section totals printed below them.
    field("إجمالي المدفوع", "Total paid", money(totalPaidForCustomer(phone, m_lists)));
    field("إجمالي المتبقي", "Total remaining", money(totalRemainingForCustomer(phone, m_lists)));
    field("إجمالي مشتريات الكاشير", "Cashier purchases total", m_out.moneyOfCents(salesTotal));
    field("مدفوع مشتريات الكاشير", "Cashier purchases paid", m_out.moneyOfCents(salesPaid));
    field("متبقي مشتريات الكاشير", "Cashier purchases remaining", m_out.moneyOfCents(salesRemaining));
    field("متبقي التقسيط", "Installment remaining", m_out.moneyOfCents(planRemaining));
    field("متبقي الديون الخارجية", "External debts remaining", m_out.moneyOfCents(debtRemaining));
    m_out.rule();

    // With no tickets just this sentence is written, without a section heading or a rule; the
    // sections after it always have a heading.
    if (devices.empty()) {
        m_out.line(tr("لا توجد أجهزة لهذا العميل", "No devices for this customer"));
    } else {
        m_out.section(tr("تفاصيل أجهزة العميل", "Customer device details"));
        m_out.rule();
        for (const DeviceModel& d : devices) {
            appendDevice(d);
            m_out.rule();
        }
    }

    // Writes one section for any record type: the heading, then either the empty text or each
    // record followed by a rule. Both ways end with a rule, so the next heading is always set
    // apart. It is a generic lambda because the four lists hold different types, and append picks
    // the matching method.
    const auto listSection = [&](const char* headingAr, const char* headingEn, const char* emptyAr, const char* emptyEn,
                                 const auto& rows, const auto& append) {
        m_out.section(tr(headingAr, headingEn));
        m_out.rule();
        if (rows.empty()) {
            m_out.line(tr(emptyAr, emptyEn));
            m_out.rule();
            return;
        }
        for (const auto& row : rows) {
            append(row);
            m_out.rule();
        }
    };
    listSection("مبيعات الكاشير", "Cashier sales", "لا توجد مبيعات كاشير لهذا العميل", "No cashier sales for this customer",
                sales, [&](const RetailSaleModel& s) { appendRetailSale(s); });
    listSection("خطط التقسيط", "Installment plans", "لا توجد خطط تقسيط لهذا العميل", "No installment plans for this customer",
                plans, [&](const InstallmentPlanModel& p) { appendPlan(p); });
    listSection("سندات القبض", "Collection receipts", "لا توجد سندات قبض لهذا العميل", "No collection receipts for this customer",
                receipts, [&](const CustomerCollectionReceiptModel& r) { appendReceipt(r); });
    listSection("الديون الخارجية", "External debts", "لا توجد ديون خارجية مرتبطة بهذا الرقم", "No external debts linked to this number",
                debts, [&](const ExternalDebtModel& d) { appendExternalDebt(d); });
    // The footer closes the text, so new sections belong above it.
    m_out.footer();
    return m_out.text();
}

// Writes one ticket: its own fields first, then its payments, damages and installment plans from
// m_records. The figures are computed from the same rows that are listed below them, so a change
// to the grouping affects both.
void CustomerReport::appendDevice(const DeviceModel& d)
{
    const auto label = [&](const TextPair& pair) { return m_workshop.tr(pair.ar, pair.en); };
    // Named empty lists, so that the references below have something to bind to when the ticket
    // has no rows.
    const std::vector<DevicePaymentModel> noPayments;
    const std::vector<InventoryDamageModel> noDamages;
    const qint64 id = d.id.value_or(0);
    const auto payments = m_records.payments.constFind(id);
    // The id check matters because a missing id was turned into 0 above and must not pick up rows
    // stored under key 0. The reference points into the hash, so m_records must not be changed
    // while the ticket is being written.
    const std::vector<DevicePaymentModel>& paid = d.id && payments != m_records.payments.cend() ? *payments : noPayments;
    const auto damageRows = m_records.damages.constFind(id);
    const std::vector<InventoryDamageModel>& damaged = d.id && damageRows != m_records.damages.cend() ? *damageRows : noDamages;

    m_out.item(d.ticketId, m_out.textOrNone(d.deviceModel));
    field("رقم الجهاز", "Ticket", d.ticketId);
    field("موديل الجهاز", "Device model", m_out.textOrNone(d.deviceModel));
    field("العطل", "Issue", m_out.textOrNone(d.issue));
    field("الحالة", "Status", label(deviceStatusLabel(d.status)));
    field("قبل الاستلام", "Before intake", label(intakePowerStateLabel(d.intakePowerState)));
    field("تاريخ الاستلام", "Received date", m_out.dateOrNone(d.createdAt));
    field("آخر تحديث", "Last update", m_out.dateOrNone(d.updatedAt));
    field("التسليم المتوقع", "Expected delivery", m_out.dateOrNone(d.expectedDeliveryAt));
    field("اسم القطعة", "Part name", m_out.textOrNone(d.partName));
    field("مصدر القطعة", "Part source", d.partFromInventory ? tr("من المخزون", "From inventory") : tr("يدوي", "Manual"));
    field("تكلفة القطعة", "Part cost", money(d.partCost.value_or(0.0)));
    field("المتفق", "Agreed", money(d.estimatedCost));
    // The first payment is a field of the ticket and later ones are rows of their own, which is
    // why they are printed apart before the paid total.
    field("الدفعة الأولى", "Initial paid", money(d.paid));
    field("دفعات إضافية", "Additional payments", money(paymentTotalForDevice(d.id, paid)));
    field("المدفوع", "Paid", money(totalPaidForDevice(d, paid)));
    field("المتبقي", "Remaining", money(remainingForDevice(d, paid)));
    // Gross profit depends on the payments, the loss on the damages, and the net figure on both,
    // so the three need the same two lists.
    field("ربح الجهاز قبل التلف", "Device profit before damage", money(deviceGrossProfit(d, paid)));
    field("خسائر التلف", "Damage losses", money(deviceDamageLoss(d, damaged)));
    field("ربح الجهاز الصافي", "Device net profit", money(deviceNetProfit(d, paid, damaged)));
    field("ملاحظات", "Notes", m_out.textOrNone(d.note));
    // Entries are trimmed and blank ones dropped before joining: "charger ", "" and "case" print
    // as charger, case. If nothing is left, the none text is printed.
    QStringList words;
    for (const QString& word : d.attachments.toList())
        if (!word.trimmed().isEmpty())
            words << word.trimmed();
    field("مرفقات الاستلام", "Intake attachments", words.isEmpty() ? m_out.none() : words.join(QStringLiteral(", ")));
    field("عدد الصور", "Photos count", ReportTextWriter::count(d.imagePaths.size()));
    // Says whether an end date is set, not whether the warranty is still running; an expired one
    // still reads yes.
    field("الضمان", "Warranty", m_out.yesNo(d.warrantyUntilAt.has_value()));
    field("نهاية الضمان", "Warranty until", m_out.dateOrNone(d.warrantyUntilAt));
    field("ملاحظة الضمان", "Warranty note", m_out.textOrNone(d.warrantyNote));
    field("اسم الفني", "Technician name", m_out.textOrNone(d.technicianName));
    field("هاتف الفني", "Technician phone", m_out.phoneOrNone(d.technicianPhone));
    field("موعد الفني", "Technician schedule", m_out.dateOrNone(d.technicianScheduledAt));
    field("مدة الفني بالدقائق", "Technician duration minutes", ReportTextWriter::count(d.technicianDurationMin.value_or(0)));
    field("ملاحظة الفني", "Technician note", m_out.textOrNone(d.technicianNote));
    // Whether a lock is set and of which kind; the code itself never leaves the ticket.
    field("قفل الجهاز", "Device lock", m_out.yesNo(d.hasDeviceLock));
    field("نوع القفل", "Lock type", label(deviceLockTypeLabel(d.deviceLockType)));

    field("عدد دفعات الجهاز", "Device payments count", ReportTextWriter::count(qint64(paid.size())));
    if (paid.empty()) {
        field("تفاصيل دفعات الجهاز", "Device payment details", tr("لا توجد", "None"));
    } else {
        // Rows are oldest first and n is raised before use, so number 1 is the earliest payment.
        int n = 0;
        for (const DevicePaymentModel& p : paid) {
            m_out.numberedField(tr("دفعة جهاز", "Device payment"), ++n, m_out.dateOrNone(p.createdAt));
            field("المبلغ", "Amount", money(p.amount));
            field("رقم الوصل", "Receipt no", m_out.textOrNone(p.receiptNo));
            field("طريقة التوزيع", "Distribution method", m_out.textOrNone(p.distributionMethod));
        }
    }

    field("عدد تلف القطع", "Damaged parts count", ReportTextWriter::count(qint64(damaged.size())));
    if (damaged.empty()) {
        field("تفاصيل التلف", "Damage details", m_out.none());
    } else {
        int n = 0;
        for (const InventoryDamageModel& dm : damaged) {
            // Only a workshop loss costs the workshop money. A damage of 40 returned to the
            // supplier prints a total of 40 and a workshop loss of 0; any resolution other than
            // WorkshopLoss is worded as a return to the supplier.
            const bool loss = dm.resolution == InventoryDamageResolution::WorkshopLoss;
            m_out.numberedField(tr("تلف قطعة", "Damaged part"), ++n, m_out.textOrNone(dm.itemName));
            field("التاريخ", "Date", m_out.dateOrNone(dm.damagedAt));
            field("الكمية", "Quantity", ReportTextWriter::count(dm.quantity));
            field("تكلفة الوحدة", "Unit cost", money(dm.unitCost));
            field("الإجمالي", "Total", money(dm.totalCost));
            field("المعالجة", "Resolution", loss ? tr("يتحملها المركز", "Workshop loss") : tr("إرجاع للمورد", "Return to supplier"));
            field("الخسارة على المركز", "Workshop loss", money(loss ? dm.totalCost : 0.0));
            field("المورد", "Supplier", m_out.textOrNone(dm.supplierName));
            field("هاتف المورد", "Supplier phone", m_out.phoneOrNone(dm.supplierPhone));
            field("ملاحظة", "Note", m_out.textOrNone(dm.note));
        }
    }

    const auto planRows = m_records.plans.constFind(id);
    // A count above 0 proves that the id exists and the iterator is valid, so the loop below may
    // dereference planRows; with 0 it must not.
    const qint64 planCount = d.id && planRows != m_records.plans.cend() ? qint64(planRows->size()) : 0;
    field("خطط التقسيط", "Installment plans", ReportTextWriter::count(planCount));
    if (planCount > 0)
        for (const InstallmentPlanModel& p : *planRows)
            appendPlan(p);
}

// Writes one cashier sale with its lines. Most amounts are those stored on the sale, while the
// remaining amount and the recognized profit are computed with the sale's return sums.
void CustomerReport::appendRetailSale(const RetailSaleModel& s)
{
    const RetailSaleFigures::ReturnSums sums = s.id ? m_retailReturns.value(*s.id) : RetailSaleFigures::ReturnSums{};
    m_out.item(tr("وصل كاشير", "Cashier receipt"), s.receiptNo);
    field("رقم الوصل", "Receipt no", m_out.textOrNone(s.receiptNo));
    field("التاريخ", "Date", m_out.dateOrNone(s.createdAt));
    field("عدد الأصناف", "Items count", ReportTextWriter::count(s.itemsCount));
    field("المجموع قبل الخصم", "Subtotal", money(s.subtotal));
    field("الخصم", "Discount", money(s.discount));
    field("الإجمالي النهائي", "Final total", money(s.total));
    field("المدفوع", "Paid", money(s.paidAmount));
    field("المتبقي", "Remaining", money(RetailSaleFigures::remaining(s, sums)));
    field("كلفة البضاعة", "Cost total", money(s.costTotal));
    field("الربح الاسمي", "Nominal profit", money(s.profit));
    // The nominal profit above is the stored one; this figure is worked out from the sale and its
    // returns, so the two can differ.
    field("الربح المحتسب", "Recognized profit", money(RetailSaleFigures::profitFromSale(s, sums)));
    field("ملاحظات", "Notes", m_out.textOrNone(s.note));
    static const std::vector<RetailSaleItemModel> noItems;
    // A sale without an id takes the end iterator, so the one comparison below covers both a
    // missing id and a sale without lines.
    const auto found = s.id ? m_saleItems.constFind(*s.id) : m_saleItems.cend();
    const std::vector<RetailSaleItemModel>& items = found != m_saleItems.cend() ? *found : noItems;
    // The number of line rows found, whereas the items count above is the value stored on the
    // sale; the two are read from different places.
    field("تفاصيل الأصناف", "Item details", ReportTextWriter::count(qint64(items.size())));
    int n = 0;
    for (const RetailSaleItemModel& item : items) {
        m_out.numberedField(tr("صنف", "Item"), ++n, m_out.textOrNone(item.productName));
        // The label is the same in both languages, so it goes to the writer directly instead of
        // through the translating helper.
        m_out.field(QStringLiteral("SKU"), m_out.textOrNone(item.productSku));
        field("الكمية", "Quantity", ReportTextWriter::count(item.quantity));
        field("سعر البيع", "Sell price", money(item.sellPrice));
        field("الكلفة", "Cost", money(item.costPrice));
        field("إجمالي السطر", "Line total", money(item.lineTotal));
        field("ربح السطر", "Line profit", money(item.lineProfit));
    }
}

// ManualPerAmount leaves the switch and takes the last return, which also gives a label to a value
// outside the listed modes. As there is no default case, compilers can warn when a new mode is not
// handled here.
QString CustomerReport::calculationModeLabel(InstallmentCalculationMode mode) const
{
    switch (mode) {
    case InstallmentCalculationMode::Duration:
        return tr("بدون فائدة", "No interest");
    case InstallmentCalculationMode::Percent:
        return tr("فائدة نسبة", "Interest percent");
    case InstallmentCalculationMode::ManualPerAmount:
        break;
    }
    return tr("فائدة إجمالية", "Total interest");
}

// Writes one plan with its progress and payments. It serves both the ticket details and the plan
// section, so a change to its layout shows in both places.
void CustomerReport::appendPlan(const InstallmentPlanModel& p)
{
    const InstallmentPlanProgress progress = installmentProgressForPlan(p, m_workshop.lists().money().installmentPayments(), m_now);
    const auto count = [](qint64 v) { return ReportTextWriter::count(v); };
    const QString title = p.title.trimmed();
    // A title that is empty or only spaces is replaced by the kind, so the heading never ends in a
    // blank.
    m_out.item(tr("خطة تقسيط", "Installment plan"), title.isEmpty() ? tr("خطة تقسيط", "Installment plan") : title);
    field("المصدر", "Source", debtSourceLabel(p.sourceType, [this](const QString& ar, const QString& en) { return m_workshop.tr(ar, en); }));
    field("المرجع", "Reference", m_out.textOrNone(p.referenceNo));
    QString status;
    // Tested before the active flag, so a plan that is paid off reads Completed even when it is
    // inactive. Up to 0.001 left counts as paid, which absorbs rounding residue in doubles.
    if (progress.remainingAmount <= 0.001)
        status = tr("مكتملة", "Completed");
    else
        status = p.isActive ? tr("فعّالة", "Active") : tr("متوقفة", "Inactive");
    field("الحالة", "Status", status);
    field("نوع الاحتساب", "Calculation type", calculationModeLabel(p.calculationMode));
    // A plan without a base amount uses its principal, which makes its interest 0. With base 1000
    // and principal 1100 the interest is 100; with base 0 and principal 1100 the base prints as
    // 1100.
    const double base = p.baseAmount > 0 ? p.baseAmount : p.principalAmount;
    field("المبلغ الأصلي", "Base amount", money(base));
    field("نسبة الفائدة", "Interest percent", QString::number(p.ratePercent, 'f', 2) + QLatin1Char('%'));
    // The lower bound keeps a principal smaller than the base from printing as negative interest.
    field("الفائدة", "Interest", money(std::max(0.0, p.principalAmount - base)));
    field("إجمالي التقسيط", "Installment total", money(p.principalAmount));
    field("القسط الشهري", "Monthly payment", money(p.monthlyAmount));
    field("مدة التقسيط", "Term", count(p.months));
    field("أول استحقاق", "First due", m_out.dateOrNone(p.firstDueAtMs));
    field("تاريخ الإنشاء", "Created at", m_out.dateOrNone(p.createdAtMs));
    field("آخر تحديث", "Last update", m_out.dateOrNone(p.updatedAtMs));
    field("المدفوع", "Paid", money(progress.paidAmount));
    field("المتبقي", "Remaining", money(progress.remainingAmount));
    field("المستحق الآن", "Due now", money(progress.dueNowAmount));
    // Printed as a share of the term: 3 paid months of 12 read 3/12. The due count below has the
    // same form.
    field("الأقساط المدفوعة", "Paid installments", count(progress.paidMonths) + QLatin1Char('/') + count(p.months));
    field("الأقساط المستحقة", "Due installments", count(progress.dueInstallmentsCount) + QLatin1Char('/') + count(p.months));
    // A value below 1 means that there is no next due date, and without this check it would be
    // passed on as a real moment.
    field("الاستحقاق القادم", "Next due", progress.nextDueAtMs < 1 ? m_out.none() : m_out.dateOrNone(progress.nextDueAtMs));
    std::vector<InstallmentPaymentModel> payments = installmentPaymentsForPlan(p.id, m_workshop.lists().money().installmentPayments());
    // The payments come newest first, so reversing them numbers the earliest as 1. The vector is a
    // local one, and the workshop's list keeps its order.
    std::reverse(payments.begin(), payments.end());
    field("عدد الدفعات", "Payments count", count(qint64(payments.size())));
    if (payments.empty()) {
        field("دفعات التقسيط", "Installment payments", tr("لا توجد", "None"));
        return;
    }
    int n = 0;
    for (const InstallmentPaymentModel& payment : payments) {
        m_out.numberedField(tr("دفعة", "Payment"), ++n, m_out.dateOrNone(payment.createdAtMs));
        field("المبلغ", "Amount", money(payment.amount));
        // Receipt number and note are left out when blank, which keeps a plan with many payments
        // short.
        if (!payment.receiptNo.trimmed().isEmpty())
            field("رقم الوصل", "Receipt no", payment.receiptNo.trimmed());
        if (!payment.note.trimmed().isEmpty())
            field("ملاحظة", "Note", payment.note.trimmed());
    }
}

// Writes one collection receipt from what is stored on it. The amounts remaining before and after
// are the receipt's own values, not recalculated, so later payments do not change them here.
void CustomerReport::appendReceipt(const CustomerCollectionReceiptModel& r)
{
    // The bracketed kind is one of the report titles, so the renderers take this heading for
    // a title line and drop it: the receipt number is written again as the first row.
    m_out.item(tr("سند قبض", "Collection Receipt"), r.receiptNo);
    field("رقم سند القبض", "Receipt no", m_out.textOrNone(r.receiptNo));
    field("التاريخ", "Date", m_out.dateOrNone(r.createdAt));
    field("المبلغ", "Amount", money(r.totalAmount));
    field("المتبقي قبل", "Remaining before", money(r.remainingBefore));
    field("المتبقي بعد", "Remaining after", money(r.remainingAfter));
    // Any method other than Equal is worded as manual.
    field("طريقة التوزيع", "Distribution method",
          r.distributionMethod == CustomerCollectionDistributionMethod::Equal ? tr("توزيع متساوٍ", "Equal")
                                                                              : tr("توزيع يدوي", "Manual"));
    field("عدد الأجهزة", "Devices count", ReportTextWriter::count(qint64(r.items.size())));
    int n = 0;
    for (const CustomerCollectionReceiptItem& item : r.items) {
        // Ticket id and model are taken from the receipt's item, so the row needs no lookup in the
        // ticket list.
        m_out.numberedField(tr("جهاز", "Device"), ++n, item.ticketId + QStringLiteral(" - ") + item.deviceModel);
        field("المدفوع", "Paid", money(item.amount));
        field("المتبقي قبل", "Remaining before", money(item.remainingBefore));
        field("المتبقي بعد", "Remaining after", money(item.remainingAfter));
    }
}

// Writes one external debt and its payments. Paid and remaining are computed from the debt
// payments, with the same remaining rule that build() uses for the header total.
void CustomerReport::appendExternalDebt(const ExternalDebtModel& debt)
{
    const QString title = debt.title.trimmed();
    m_out.item(tr("دين خارجي", "External debt"), title.isEmpty() ? tr("دين خارجي", "External debt") : title);
    // Shows the active flag alone; unlike a plan, a debt with nothing remaining gets no status of
    // its own.
    field("الحالة", "Status", debt.isActive ? tr("فعّال", "Active") : tr("متوقف", "Inactive"));
    field("إجمالي الدين", "Debt total", money(debt.totalAmount));
    field("المدفوع", "Paid", money(paidForExternalDebt(debt, m_workshop.lists().money().externalDebtPayments())));
    field("المتبقي", "Remaining", money(remainingForExternalDebt(debt, m_workshop.lists().money().externalDebtPayments())));
    field("تاريخ الإنشاء", "Created at", m_out.dateOrNone(debt.createdAt));
    field("آخر تحديث", "Last update", m_out.dateOrNone(debt.updatedAt));
    field("ملاحظات", "Notes", m_out.textOrNone(debt.note));
    std::vector<ExternalDebtPaymentModel> payments = paymentsForExternalDebt(debt.id, m_workshop.lists().money().externalDebtPayments());
    // Turned around as for the plans, so that payment 1 is the earliest.
    std::reverse(payments.begin(), payments.end());
    field("عدد الدفعات", "Payments count", ReportTextWriter::count(qint64(payments.size())));
    // Without payments the loop writes nothing, and the count of 0 above is the only sign of it.
    int n = 0;
    for (const ExternalDebtPaymentModel& p : payments) {
        m_out.numberedField(tr("دفعة دين خارجي", "External debt payment"), ++n, m_out.dateOrNone(p.createdAt));
        field("المبلغ", "Amount", money(p.amount));
        field("ملاحظة", "Note", m_out.textOrNone(p.note));
    }
}

} // namespace

// A new report object for each call, as build() may run only once per object. The object ends with
// this function, so its references to the arguments stay valid throughout.
QString buildCustomerReportMessage(const WorkshopController& workshop, const CustomerModel& customer)
{
    CustomerReport report(workshop, customer);
    return report.build();
}
