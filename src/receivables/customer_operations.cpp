/*
 * Saves and deletes customers, records payments collected across several of their tickets, and
 * starts calls, chats and prints. A write checks its input, makes one store call inside a
 * versioned transaction while the workshop is marked busy, then reloads the lists and reports in a
 * snackbar. The store refuses by throwing, and the text of the exception picks the message. After
 * the commit, a failed reload changes only the notice, not the outcome. Table reloads mark the
 * cached card figures stale, and the next reader rebuilds them.
 */
#include "receivables/customer_operations.h"

#include "core/money_format.h"
#include "core/operation_support.h"
#include "core/qml_singleton.h"
#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "data/customer_store.h"
#include "data/store_error.h"
#include "platform/clock.h"
#include "platform/secure_random.h"
#include "platform/url_opener.h"
#include "printing/receivable_prints.h"
#include "tickets/ticket_events.h"
#include "tickets/ticket_photos.h"
#include "tickets/rules/ticket_rules.h"
#include "whatsapp/messages/whatsapp_service.h"

#include <QtCore/QDebug>
#include <QtCore/QSet>
#include <QtCore/QUrl>
#include <QtQml/QJSEngine>

#include <stdexcept>

namespace {

// Bounds the random phase of drawCollectionReceiptNo, which then falls back to counting up from
// the stored counter.
constexpr int kReceiptRandomDraws = 5000;
constexpr qint64 kReceiptNumberSpace = 100'000'000;  // 8 digits
// A reload of one of these tables makes the card figures stale. A table that starts to feed
// lists() belongs here too, or the cards keep showing old sums.
const QStringList kCustomerTables = {QStringLiteral("devices"), QStringLiteral("customers"),
                                     QStringLiteral("device_payments"), QStringLiteral("retail_sales"),
                                     QStringLiteral("installment_plans"), QStringLiteral("external_debts")};

using OperationSupport::BusyScope;
using OperationSupport::describe;

// Runs f at once on the calling thread and returns when it is done; "detached" refers to its
// errors only, which are logged and go no further. Lambdas that capture locals by reference are
// therefore fine here.
template <typename F>
void runDetached(const char* what, F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        qWarning().noquote() << what << "failed:" << e.what();
    } catch (...) {
        qWarning().noquote() << what << "failed";
    }
}

// Eight is a minimum width filled with zeros: 42 gives "00000042". A longer number would not be
// cut, so callers stay below kReceiptNumberSpace.
QString padReceiptNo(qint64 n)
{
    return QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0'));
}

} // namespace

CustomerOperations::CustomerOperations(WorkshopController& workshop, QObject* parent)
    : QObject(parent), m_workshop(workshop)
{
    // The first matching table ends the loop, so a reload of devices and customers together emits
    // each signal once. The stale flag is set before the signals, because a slot may ask for
    // cardFigures() straight away and would otherwise get the old index.
    connect(&m_workshop, &WorkshopController::tablesReloaded, this, [this](const QStringList& tables) {
        for (const QString& t : tables) {
            if (kCustomerTables.contains(t)) {
                m_figuresStale = true;
                Q_EMIT recordsReloaded();
                Q_EMIT customersChanged();
                return;
            }
        }
    });
    // The search, the language and the number locale change what is displayed but no record, so
    // these connections leave the figures index valid and skip recordsReloaded.
    connect(this, &CustomerOperations::customerSearchQueryChanged, this, &CustomerOperations::customersChanged);
    connect(&m_workshop.settings().regional(), &RegionalSettingsGroup::appLanguageChanged, this,
            &CustomerOperations::customersChanged);
    connect(&m_workshop, &WorkshopController::numberDateLocaleChanged, this, &CustomerOperations::customersChanged);
}

CustomerOperations::~CustomerOperations() = default;

void CustomerOperations::setQmlInstance(CustomerOperations* operations)
{
    QmlSingletonSlot<CustomerOperations>::install(operations);
}

CustomerOperations* CustomerOperations::qmlInstance()
{
    return QmlSingletonSlot<CustomerOperations>::installed();
}

CustomerOperations* CustomerOperations::create(QQmlEngine*, QJSEngine*)
{
    return QmlSingletonSlot<CustomerOperations>::forEngine("CustomerOps");
}

QString CustomerOperations::tr(const QString& ar, const QString& en) const
{
    return m_workshop.tr(ar, en);
}

// Returns false when the reload threw, after showing its own notice. Callers use that to leave out
// their success message, not to report the write as failed.
bool CustomerOperations::reloadAfterWrite()
{
    bool reloaded = true;
    try {
        m_workshop.loadData();
    } catch (const std::exception& e) {
        reloaded = false;
        qWarning().noquote() << "Reload after a customer write failed:" << e.what();
        m_workshop.showSnack(tr(QStringLiteral("تنبيه"), QStringLiteral("Notice")),
                             tr(QStringLiteral("تم الحفظ، لكن تعذر تحديث القوائم"),
                                QStringLiteral("Saved, but the lists could not be refreshed"))
                                 + QStringLiteral(": ") + describe(e));
    }
    return reloaded;
}

// Bundles the loaded lists with the two helpers the receivables rules need. The phone lambda
// captures the controller pointer and the last member points into the controller's lists, so the
// result must not outlive the workshop.
CustomerLists CustomerOperations::lists() const
{
    const WorkshopController* w = &m_workshop;
    return CustomerLists{m_workshop.lists().tickets().devices(),
                         m_workshop.lists().tickets().devicePayments(),
                         m_workshop.lists().retail().retailSales(),
                         m_workshop.lists().money().installmentPlans(),
                         m_workshop.lists().money().externalDebts(),
                         [w](const QString& phone) { return w->regional()->normalizePhoneNumber(phone); },
                         [](double amount) { return ::roundMoney(amount); },
                         &m_workshop.lists().tickets().paidSums()};
}

// --- writes -----------------------------------------------------------------------------------

bool CustomerOperations::saveCustomer(const QString& name, const std::optional<QString>& previousPhone, const QString& phone)
{
    const QString trimmedName = name.trimmed();
    const QString normalized = m_workshop.regional()->normalizePhoneNumber(phone);
    // A phone kept as it was (the usual edit) is not normalised twice.
    const QString previous = !previousPhone || *previousPhone == phone ? normalized
                                                                        : m_workshop.regional()->normalizePhoneNumber(*previousPhone);
    // An old phone that normalises to nothing is refused as well, since the store could not look
    // the customer up by it.
    if (trimmedName.isEmpty() || normalized.isEmpty() || previous.isEmpty()) {
        m_workshop.showSnack(tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                             tr(QStringLiteral("اسم العميل ورقم الهاتف مطلوبان"), QStringLiteral("Customer name and phone are required")));
        return false;
    }
    // True for an add as well, because previous is then a copy of normalized. Two spellings of one
    // number that normalise alike also count as the same phone and lead to a plain rename.
    const bool samePhone = previous == normalized;
    {
        // The inner block ends the busy state before the success message; the refusals below are
        // shown while it still holds.
        BusyScope busy(m_workshop);
        try {
            // The customer (and, for a new phone, its tickets and sales) and the data version
            // in one commit.
            OperationSupport::VersionedWrite::run(m_workshop, Clock::instance().nowMs(), "a customer save", [&] {
                if (samePhone)
                    m_workshop.db().tickets().upsertCustomer(trimmedName, normalized);
                else
                    CustomerStore::updateCustomer(m_workshop.db(), previous, trimmedName, normalized);
            });
        } catch (const std::exception& e) {
            // The store reports its refusals as codes in the exception text. The two expected ones
            // get a readable message and no log line; anything else is logged and shown with its
            // text.
            const QString code = describe(e);
            if (code == QLatin1String("PHONE_ALREADY_EXISTS"))
                m_workshop.showSnack(tr(QStringLiteral("تنبيه"), QStringLiteral("Notice")),
                                     tr(QStringLiteral("رقم الهاتف مستخدم لعميل آخر"),
                                        QStringLiteral("Phone number is already used by another customer")));
            else if (code == QLatin1String("CUSTOMER_NOT_FOUND"))
                m_workshop.showSnack(tr(QStringLiteral("تنبيه"), QStringLiteral("Notice")),
                                     tr(QStringLiteral("لم يتم العثور على العميل"), QStringLiteral("Customer was not found")));
            else {
                qWarning().noquote() << "Saving a customer failed:" << e.what();
                m_workshop.showSnack(tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                                     tr(QStringLiteral("تعذر حفظ العميل"), QStringLiteral("Failed to save customer"))
                                         + QStringLiteral(": ") + code);
            }
            return false;
        }
        // The customer is already committed, so the answer stays true. The reload notice has been
        // shown, and a success message on top of it would hide or contradict it.
        if (!reloadAfterWrite())
            return true;
    }
    m_workshop.showSnack(tr(QStringLiteral("تم"), QStringLiteral("Done")),
                         samePhone ? tr(QStringLiteral("تم حفظ العميل بنجاح"), QStringLiteral("Customer saved successfully"))
                                   : tr(QStringLiteral("تم تعديل بيانات العميل بنجاح"),
                                        QStringLiteral("Customer updated successfully")),
                         false);
    return true;
}

namespace {

// The phone forms a customer without a stored id is deleted by: as given (trimmed), then
// normalised, each once and only when not empty.
QStringList phoneFormsOf(const WorkshopController& w, const CustomerModel& customer)
{
    QStringList forms;
    const QString raw = customer.phone.trimmed();
    if (!raw.isEmpty())
        forms << raw;
    const QString normalized = w.regional()->normalizePhoneNumber(raw);
    if (!normalized.isEmpty() && !forms.contains(normalized))
        forms << normalized;
    return forms;
}

} // namespace

// Counts over the loaded tickets without touching the store. With an id, the phone comes from the
// loaded customer and not from the argument, which may carry an edited or outdated one; an id that
// is not loaded gives 0. Without an id, the phone forms of the argument decide.
int CustomerOperations::ticketsRemovedWithCustomer(const CustomerModel& customer) const
{
    QStringList exact;
    QString trimmedStored;
    bool byId = false;
    if (customer.id) {
        if (const auto stored = customerById(*customer.id)) {
            byId = true;
            trimmedStored = stored->phone.trimmed();
        } else {
            return 0;
        }
    } else {
        exact = phoneFormsOf(m_workshop, customer);
    }
    int count = 0;
    for (const DeviceModel& d : m_workshop.lists().tickets().devices()) {
        // The two modes compare differently. By id both sides are trimmed, so a stored "555 "
        // matches a ticket with " 555", and a blank stored phone matches nothing instead of every
        // ticket without a phone. By form the ticket's phone must equal a form exactly, so "555 "
        // is not counted for "555".
        if (byId ? (!trimmedStored.isEmpty() && d.customerPhone.trimmed() == trimmedStored) : exact.contains(d.customerPhone))
            ++count;
    }
    return count;
}

// Deletes in one transaction, then cleans up after the removed tickets, reloads and checks that
// the customer is really gone from the lists. False means that nothing was attempted, that the
// store threw, or that the customer is still listed after the reload.
bool CustomerOperations::deleteCustomer(const CustomerModel& customer)
{
    const QStringList forms = phoneFormsOf(m_workshop, customer);
    // Applies to a customer with an id too: without a usable phone form the store is not called
    // and no message appears.
    if (forms.isEmpty())
        return false;
    // What the tickets were before the rows go: their photos and tracking entries follow them.
    std::vector<DeviceModel> before;
    // Tickets without an id are left out, which is what allows *d.id to be read unchecked in the
    // loop after the deletion.
    for (const DeviceModel& d : m_workshop.lists().tickets().devices())
        if (d.id)
            before.push_back(d);

    CustomerStore::CustomerDeletion deletion;
    {
        BusyScope busy(m_workshop);
        try {
            deletion = OperationSupport::VersionedWrite::run(m_workshop, Clock::instance().nowMs(), "a customer deletion", [&] {
                return CustomerStore::deleteCustomerAndTickets(m_workshop.db(), customer.id, forms);
            });
        } catch (const std::exception& e) {
            qWarning().noquote() << "Deleting a customer failed:" << e.what();
            m_workshop.showSnack(tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                                 tr(QStringLiteral("تعذر حذف العميل"), QStringLiteral("Failed to delete customer"))
                                     + QStringLiteral(": ") + describe(e));
            return false;
        }
        // Only the tickets the store removed lose their photos and tracking entries.
        const QSet<qint64> removed(deletion.ticketIds.begin(), deletion.ticketIds.end());
        for (const DeviceModel& d : before) {
            if (!removed.contains(*d.id))
                continue;
            // Wrapped per ticket: when the files of one cannot be deleted, the failure is logged
            // and the remaining tickets are still handled. The rows are committed by now, so a
            // file error could not undo them anyway.
            if (m_ticketPhotos)
                runDetached("Deleting ticket photos", [&] { m_ticketPhotos->deleteManagedImages(d.imagePaths); });
            if (m_ticketEvents)
                m_ticketEvents->removed.notify(d);
        }
        // Same pattern as reloadAfterWrite, with its own text, because that method's notice says
        // "Saved".
        bool reloaded = true;
        try {
            m_workshop.loadData();
        } catch (const std::exception& e) {
            reloaded = false;
            qWarning().noquote() << "Reload after a customer delete failed:" << e.what();
            m_workshop.showSnack(tr(QStringLiteral("تنبيه"), QStringLiteral("Notice")),
                                 tr(QStringLiteral("تم حذف العميل، لكن تعذر تحديث القوائم"),
                                    QStringLiteral("The customer was deleted, but the lists could not be refreshed"))
                                     + QStringLiteral(": ") + describe(e));
        }
        // The old lists would still contain the customer and make the check below report a failure
        // for a deletion that was committed.
        if (!reloaded)
            return true;
        // Compares the fresh lists with the request: by id when there is one, otherwise by the
        // trimmed phone against the forms used for the deletion. A hit turns the answer to false
        // although the transaction itself went through.
        const bool remains = std::any_of(m_workshop.lists().tickets().customers().begin(), m_workshop.lists().tickets().customers().end(),
                                         [&](const CustomerModel& c) {
                                             return customer.id ? c.id == customer.id : forms.contains(c.phone.trimmed());
                                         });
        if (remains) {
            m_workshop.showSnack(tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                                 tr(QStringLiteral("تعذر حذف العميل"), QStringLiteral("Failed to delete customer"))
                                     + QStringLiteral(": CUSTOMER_NOT_DELETED"));
            return false;
        }
    }
    m_workshop.showSnack(tr(QStringLiteral("تم"), QStringLiteral("Done")),
                         tr(QStringLiteral("تم حذف العميل وكل أجهزته"), QStringLiteral("Customer and all devices were deleted")),
                         false);
    return true;
}

// --- queries ----------------------------------------------------------------------------------

std::vector<CustomerModel> CustomerOperations::filteredCustomers() const
{
    return filterCustomers(m_workshop.lists().tickets().customers(), m_customerSearchQuery);
}

// Scans the loaded customers and returns a copy, which stays valid over a reload. A customer whose
// id is unset matches no id.
std::optional<CustomerModel> CustomerOperations::customerById(qint64 id) const
{
    for (const CustomerModel& c : m_workshop.lists().tickets().customers())
        if (c.id == id)
            return c;
    return std::nullopt;
}

// Rebuilds on the first call after a reload and answers from the cache until the next one. The
// reference is to a member that is rebuilt in place, so don't hold it across a reload.
const CustomerFiguresIndex& CustomerOperations::cardFigures() const
{
    if (m_figuresStale) {
        m_figures.rebuild(lists());
        // Cleared only after the rebuild: if that throws, the flag stays set and the next call
        // tries again.
        m_figuresStale = false;
    }
    return m_figures;
}

// --- collections ----------------------------------------------------------------------------

std::vector<DeviceModel> CustomerOperations::customerPendingDevices(const QString& phone) const
{
    // The leading :: is needed, as the member of the same name hides the free function that holds
    // the rule.
    return ::customerPendingDevices(phone, lists());
}

CollectionAllocations CustomerOperations::suggestEqualCollectionAllocations(RecordSpan<DeviceModel> tickets,
                                                                           double amount) const
{
    return ::suggestEqualCollectionAllocations(tickets, amount, m_workshop.lists().tickets().devicePayments());
}

std::vector<CustomerCollectionReceiptModel> CustomerOperations::collectionReceiptsForCustomer(const QString& phone) const
{
    return ::collectionReceiptsForCustomer(phone, lists());
}

// For a number wanted outside createCustomerCollectionReceipt. A randomly drawn number stores
// nothing; one taken from the counter is returned only once the counter is saved, so that a later
// call goes on from there.
QString CustomerOperations::generateCollectionReceiptNo()
{
    std::optional<qint64> counter;
    const QString number = drawCollectionReceiptNo(counter);
    if (counter && !m_workshop.saveSetting(Setting::collectionReceiptSequence, *counter, SettingSave(SettingSave::KeepDataVersion)))
        throw std::runtime_error("Unable to store the collection receipt counter");
    return number;
}

// Tries random numbers first and counts up only when all those draws were taken. It leaves counter
// empty for a random number and sets it for a counted one; storing that value is up to the caller.
QString CustomerOperations::drawCollectionReceiptNo(std::optional<qint64>& counter) const
{
    // Only receipt numbers of the loaded payments are known here, so the result is as unique as
    // the lists are current. Several payments may share one number, and the set keeps it once.
    QSet<QString> taken;
    for (const DevicePaymentModel& p : m_workshop.lists().tickets().devicePayments()) {
        const QString no = p.receiptNo.trimmed();
        if (!no.isEmpty())
            taken.insert(no);
    }
    SecureRandom& random = SecureRandom::instance();
    // A draw fails only when it hits a taken number. With 1,000,000 numbers in use about one draw
    // in 100 does, so reaching the counter takes a nearly full range.
    for (int i = 0; i < kReceiptRandomDraws; ++i) {
        const QString candidate = padReceiptNo(random.uniform(quint32(kReceiptNumberSpace)));
        if (!taken.contains(candidate))
            return candidate;
    }
    qint64 sequence = m_workshop.plain().collectionReceiptSequence;
    for (qint64 i = 0; i < kReceiptNumberSpace - 1; ++i) {
        // Steps to the next value in 1 to 99,999,999 whatever was stored: 0 gives 1, 41 gives 42,
        // 99,999,999 wraps to 1, and a stray -5 gives 99,999,995. Adding the modulus before the
        // second % is what brings negative remainders back into range.
        sequence = (sequence % (kReceiptNumberSpace - 1) + (kReceiptNumberSpace - 1)) % (kReceiptNumberSpace - 1) + 1;
        const QString candidate = padReceiptNo(sequence);
        if (taken.contains(candidate))
            continue;
        // Set only for the number actually handed out, so skipped ones are not offered again by
        // the next count.
        counter = sequence;
        return candidate;
    }
    // Reached only after the counter has gone through its whole range once and found each number
    // taken.
    throw std::runtime_error("Unable to generate unique collection receipt no");
}

// Works in three stages: check the amount against what the pending tickets still owe, split it
// into shares per ticket, then write one payment per share under a common receipt number. Nothing
// is stored before the VersionedWrite, so each refusal above it leaves the data as it was.
std::optional<CustomerCollectionReceiptModel> CustomerOperations::createCustomerCollectionReceipt(
    const CustomerModel& customer, const CollectionAllocations& given, CustomerCollectionDistributionMethod method,
    double amountGiven)
{
    const QString errorTitle = tr(QStringLiteral("خطأ"), QStringLiteral("Error"));
    auto invalidShare = [this](const QString& ticket) {
        return tr(QStringLiteral("توزيع غير صالح: قيمة جهاز %1 أكبر من المتبقي"),
                  QStringLiteral("Invalid distribution: device %1 amount exceeds remaining"))
            .arg(ticket);
    };
    // Returns nullopt itself, so that "return refuse(...)" shows the message and ends without a
    // receipt in one statement.
    auto refuse = [&](const QString& ar, const QString& en) {
        m_workshop.showSnack(errorTitle, tr(ar, en));
        return std::nullopt;
    };
    const CustomerLists all = lists();
    const std::vector<DeviceModel> pending = ::customerPendingDevices(customer.phone, all);
    if (pending.empty()) {
        m_workshop.showSnack(tr(QStringLiteral("معلومة"), QStringLiteral("Info")),
                             tr(QStringLiteral("لا توجد مبالغ متبقية على أجهزة هذا العميل"),
                                QStringLiteral("No remaining dues for this customer devices")),
                             false);
        return std::nullopt;
    }
    if (OperationSupport::refuseUnstorableMoney(m_workshop, {amountGiven}))
        return std::nullopt;
    const double amount = ::roundMoney(amountGiven);
    // Written as a negation so that NaN is refused too; "amount <= 0" would let it pass. The test
    // follows the rounding, so an amount that rounds to zero is caught as well.
    if (!(amount > 0))
        return refuse(QStringLiteral("أدخل مبلغاً صحيحاً أكبر من صفر"), QStringLiteral("Enter a valid amount greater than zero"));
    // What each pending ticket owes before this receipt. It limits the manual shares, filters the
    // payments and goes into the finished receipt, so it must not be recalculated after the write.
    // Pending tickets need an id, which serves as the key.
    QHash<qint64, double> remaining;
    double totalRemaining = 0;
    for (const DeviceModel& d : pending) {
        const double r = remainingForDevice(d, all.payments);
        remaining.insert(*d.id, r);
        totalRemaining += r;
    }
    if (amount > totalRemaining + kMoneyTolerance) {
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("المبلغ أكبر من إجمالي المتبقي (%1)"),
                                            QStringLiteral("Amount is greater than total remaining (%1)"))
                                             .arg(m_workshop.regional()->formatMoney(totalRemaining)));
        return std::nullopt;
    }

    CollectionAllocations distribution;
    if (method == CustomerCollectionDistributionMethod::Equal) {
        distribution = ::suggestEqualCollectionAllocations(pending, amount, all.payments);
    } else {
        double sum = 0;
        for (const DeviceModel& d : pending) {
            double share = 0;
            // The last entry for a ticket wins: 10 and then 25 for the same id gives 25, not 35.
            // Entries for tickets that are not pending are never looked up, so their money is
            // missing from sum and shows in the comparison with the amount.
            for (const auto& [id, value] : given)
                if (id == *d.id)
                    share = value;
            share = ::roundMoney(share);
            if (!(share > 0))
                continue;
            // The check on the total is not enough: 80 and 20 on two tickets that owe 50 each add
            // up to the permitted 100, yet the first is 30 over.
            if (share > remaining.value(*d.id) + kMoneyTolerance) {
                m_workshop.showSnack(errorTitle, invalidShare(d.ticketId));
                return std::nullopt;
            }
            distribution.emplace_back(*d.id, share);
            sum += share;
        }
        if (distribution.empty() || !(sum > 0))
            return refuse(QStringLiteral("أدخل توزيعاً يدوياً صحيحاً على الأجهزة"),
                          QStringLiteral("Enter a valid manual distribution across devices"));
        // The payments are written from the shares, not from the amount, so the two may differ by
        // no more than this tolerance.
        if (std::abs(sum - amount) > kManualDistributionTolerance)
            return refuse(QStringLiteral("مجموع التوزيع اليدوي لا يساوي المبلغ المسدد"),
                          QStringLiteral("Manual distribution total does not match paid amount"));
    }
    // Concerns the equal split, which can come back empty; a manual one has already been refused
    // above in that case.
    if (distribution.empty())
        return refuse(QStringLiteral("تعذر إنشاء توزيع صالح للمبلغ على الأجهزة"),
                      QStringLiteral("Could not build a valid amount distribution across devices"));
    double distributed = 0;
    for (const auto& entry : distribution)
        distributed += entry.second;
    if (!(distributed > 0))
        return refuse(QStringLiteral("المبلغ الموزع يجب أن يكون أكبر من صفر"),
                      QStringLiteral("Distributed amount must be greater than zero"));

    const QString failed = tr(QStringLiteral("تعذر إنشاء سند القبض"), QStringLiteral("Failed to create collection receipt"));
    // Held until the function returns, so the write, the reload and the ticket events all happen
    // while busy.
    BusyScope busy(m_workshop);
    // Read once, so that the payments, the data version and the receipt carry the same time.
    const qint64 createdAt = Clock::instance().nowMs();
    QString receiptNo;
    // The counter's step (when the counter gave the number), the payments and the data version
    // in one commit: a refused receipt leaves the counter where it was.
    WriteAlongside alongside;
    std::optional<qint64> counter;
    // Draws without storing, unlike generateCollectionReceiptNo: the counter's new value waits in
    // alongside for the transaction.
    try {
        receiptNo = drawCollectionReceiptNo(counter);
        if (counter) {
            const SettingChange step = m_workshop.settingChange(Setting::collectionReceiptSequence, *counter);
            alongside.counters.emplace_back(step.key, step.text());
        }
    } catch (const std::exception& e) {
        m_workshop.showSnack(errorTitle, failed + QStringLiteral(": ") + describe(e));
        return std::nullopt;
    }
    std::vector<DevicePaymentModel> payments;
    CollectionAllocations written;
    // payments and written are filled together and have to stay in step: one goes to the store,
    // the other into the receipt. Shares for unknown tickets or that round to zero are dropped
    // from both.
    for (const auto& [id, share] : distribution) {
        if (!remaining.contains(id))
            continue;
        const double value = ::roundMoney(share);
        if (!(value > 0))
            continue;
        DevicePaymentModel p;
        p.deviceId = id;
        p.amount = value;
        p.createdAt = createdAt;
        p.receiptNo = receiptNo;
        p.distributionMethod = collectionMethodText(method);
        payments.push_back(p);
        written.emplace_back(id, value);
    }
    if (payments.empty())
        return refuse(QStringLiteral("لا توجد دفعات قابلة للتسجيل"), QStringLiteral("No payable entries to record"));
    try {
        OperationSupport::VersionedWrite::run(m_workshop, createdAt, "a collection receipt", [&] {
            CustomerStore::insertCollectionPayments(m_workshop.db(), payments, createdAt, &alongside);
        });
    } catch (const std::exception& e) {
        const QString code = describe(e);
        static const QString kShareOver = QStringLiteral("COLLECTION_SHARE_EXCEEDS_REMAINING:");
        // The code ends in the ticket's row id: after the prefix, "17" is looked up among the
        // pending tickets to show its ticketId. If none matches, the id itself is shown.
        if (code.startsWith(kShareOver)) {
            // A payment recorded behind this page's back: the stored rows decide.
            const qint64 id = code.mid(kShareOver.size()).toLongLong();
            QString ticket = QString::number(id);
            for (const DeviceModel& d : pending)
                if (d.id == id)
                    ticket = d.ticketId;
            m_workshop.showSnack(errorTitle, invalidShare(ticket));
        } else if (const std::optional<QString> common = OperationSupport::commonStoreRefusal(m_workshop, code)) {
            m_workshop.showSnack(errorTitle, *common);
        } else {
            qWarning().noquote() << "Creating a collection receipt failed:" << e.what();
            m_workshop.showSnack(errorTitle, failed + QStringLiteral(": ") + code);
        }
        return std::nullopt;
    }

    // Committed: the receipt is the result whatever follows.
    CustomerCollectionReceiptModel receipt =
        collectionReceiptAtCreation(receiptNo, customer, createdAt, method, pending, written, remaining, all.roundMoney);
    // The value in memory follows only after the commit that stored it. Moved earlier, it would
    // run ahead of the database whenever the write is refused.
    if (counter)
        m_workshop.plain().collectionReceiptSequence = *counter;
    const bool reloaded = reloadAfterWrite();
    // Comes after the reload so that listeners get the ticket as it stands with the new payment;
    // if the reload failed, they get the one loaded before.
    if (m_ticketEvents && !m_ticketEvents->saved.isEmpty()) {
        for (const DevicePaymentModel& p : payments) {
            for (const DeviceModel& d : m_workshop.lists().tickets().devices()) {
                if (d.id == p.deviceId) {
                    // A copy: a listener may reload the lists it comes from.
                    const DeviceModel paid = d;
                    m_ticketEvents->saved.notify(paid, paid);
                    // Needed for more than speed: a listener may have replaced the list, and going
                    // on would advance an iterator into the old one.
                    break;
                }
            }
        }
    }
    if (reloaded)
        m_workshop.showSnack(tr(QStringLiteral("تم"), QStringLiteral("Done")),
                             tr(QStringLiteral("تم إنشاء سند قبض رقم %1 بنجاح"),
                                QStringLiteral("Collection receipt #%1 created successfully"))
                                 .arg(receiptNo),
                             false);
    return receipt;
}

// --- contact and prints ------------------------------------------------------------------------

void CustomerOperations::showNotAvailableNotice() const
{
    m_workshop.showSnack(tr(QStringLiteral("قريباً"), QStringLiteral("Coming soon")),
                         tr(QStringLiteral("هذه الميزة غير متوفرة في هذه النسخة بعد"),
                            QStringLiteral("This feature is not available in this version yet")),
                         false);
}

void CustomerOperations::callCustomer(const QString& phone)
{
    const QString number = m_workshop.regional()->normalizePhoneNumber(phone);
    const QString errorTitle = tr(QStringLiteral("خطأ"), QStringLiteral("Error"));
    if (number.isEmpty()) {
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("رقم الهاتف غير صالح"), QStringLiteral("Invalid phone number")));
        return;
    }
    QUrl url;
    url.setScheme(QStringLiteral("tel"));
    url.setPath(number);
    // Stays false when no opener is set, when it declines and when it throws, so the three cases
    // share one message.
    bool launched = false;
    try {
        launched = m_opener && m_opener->openUrl(url);
    } catch (const std::exception& e) {
        qWarning().noquote() << "Starting a call failed:" << e.what();
    }
    if (!launched)
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("تعذر بدء الاتصال"), QStringLiteral("Could not start the call")));
}

void CustomerOperations::greetCustomerOnWhatsApp(const QString& phone, const QString& name)
{
    if (!m_whatsapp) {
        showNotAvailableNotice();
        return;
    }
    // openChat gets the phone as it was passed in; this method does not normalise it as
    // callCustomer does.
    runDetached("WhatsApp greeting", [&] {
        m_whatsapp->openChat(phone, tr(QStringLiteral("مرحباً %1"), QStringLiteral("Hello %1")).arg(name));
    });
}

// Takes the receipt by value: it then lives in the coroutine's frame, whereas a reference could
// dangle once the caller goes on after the first suspension. A failed print is only logged here.
QCoro::Task<void> CustomerOperations::printCustomerCollectionReceipt(CustomerCollectionReceiptModel receipt)
{
    if (!m_prints) {
        showNotAvailableNotice();
        co_return;
    }
    try {
        co_await m_prints->printCustomerCollectionReceipt(std::move(receipt));
    } catch (const std::exception& e) {
        qWarning().noquote() << "Printing a collection receipt failed:" << e.what();
    }
}

QCoro::Task<void> CustomerOperations::printCustomerReport(CustomerModel customer)
{
    // The report needs more than the print service: without its text it counts as unavailable,
    // while the receipt print above works without it.
    if (!m_prints || !m_prints->hasCustomerReport()) {
        showNotAvailableNotice();
        co_return;
    }
    try {
        co_await m_prints->printCustomerReport(std::move(customer));
    } catch (const std::exception& e) {
        qWarning().noquote() << "Printing a customer report failed:" << e.what();
    }
}
