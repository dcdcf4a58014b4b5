/*
 * Keeps the list of open debts in step with the workshop's lists and carries out the writes on
 * debts. Reloaded tables lead to rebuild(), which patches the entries of the changed rows, builds
 * the list again or, before the first build, leaves that to the first read through ledger(). Total
 * and count can be worked out without the list while it waits. Payments are routed by an entry's
 * source type to the recorder that owns the record, and external debts are written here. A write
 * commits first and then reloads the lists. Record pointers lead into those lists, so a reload
 * ends their use.
 */
#include "receivables/debt_operations.h"

#include "core/money_format.h"
#include "core/newest_first.h"
#include "core/operation_support.h"
#include "core/qml_singleton.h"
#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "data/external_debt_store.h"
#include "data/store_error.h"
#include "platform/clock.h"

#include <QtCore/QDebug>
#include <QtQml/QJSEngine>

namespace {

using OperationSupport::BusyScope;
using OperationSupport::describe;

// The tables the debts list reads; a reload of any other leaves it as it is.
bool touchesDebts(const QStringList& tables)
{
    // A table the debts come to depend on must be named both here and in the chain in rebuild():
    // without this entry its reload is ignored, and without the other it changes nothing in the
    // list.
    static const QStringList read = {
        QStringLiteral("devices"),        QStringLiteral("device_payments"),        QStringLiteral("installment_plans"),
        QStringLiteral("inventory_sales"), QStringLiteral("inventory_sale_returns"), QStringLiteral("retail_sales"),
        QStringLiteral("retail_sale_returns"), QStringLiteral("external_debts"),    QStringLiteral("external_debt_payments"),
    };
    for (const QString& t : tables)
        if (read.contains(t))
            return true;
    return false;
}

// A listed record by its row id; the lists hold a record once.
template <typename T>
const T* recordById(std::span<const T> records, qint64 id)
{
    // Zero and negative ids stand for no record, so they end here without a walk through the list.
    if (id <= 0)
        return nullptr;
    for (const T& r : records)
        if (r.id && *r.id == id)
            return &r;
    return nullptr;
}

// The same for a list kept newest first by `time` (equal times: the larger id first), found
// by the time the entry carries: the sales lists, which a page asks on every card.
template <typename T, typename Time>
const T* recordByTime(std::span<const T> records, Time time, qint64 at, qint64 id)
{
    // The search relies on the order of the list and on `at` being the record's own time, not just
    // on the id. The pointer returned leads into the list and must not be kept past a reload.
    const std::optional<size_t> found = newestFirstPosition(records, time, at, id);
    return found ? &records[*found] : nullptr;
}

} // namespace

DebtOperations::DebtOperations(WorkshopController& workshop, QObject* parent) : QObject(parent), m_workshop(workshop), m_messaging(workshop)
{
    // The list is built once per reload, after every list holds its new content; the texts of
    // its entries follow the language.
    connect(&m_workshop, &WorkshopController::tablesReloaded, this, [this](const QStringList& tables) {
        if (touchesDebts(tables))
            rebuild(tables);
    });
    // The entries carry translated texts, so a new language makes all of them stale although no
    // table changed.
    connect(&m_workshop.settings().regional(), &RegionalSettingsGroup::appLanguageChanged, this, [this] { rebuild(); });
    rebuild();
}

DebtOperations::~DebtOperations() = default;

void DebtOperations::setQmlInstance(DebtOperations* operations)
{
    QmlSingletonSlot<DebtOperations>::install(operations);
}

DebtOperations* DebtOperations::qmlInstance()
{
    return QmlSingletonSlot<DebtOperations>::installed();
}

DebtOperations* DebtOperations::create(QQmlEngine*, QJSEngine*)
{
    return QmlSingletonSlot<DebtOperations>::forEngine("DebtOps");
}

QString DebtOperations::tr(const QString& ar, const QString& en) const
{
    return m_workshop.tr(ar, en);
}

void DebtOperations::rebuild()
{
    // An empty table list stands for a change that no table explains, such as the language;
    // rebuild() then does not try to patch.
    rebuild(QStringList());
}

namespace {

// Where the rows a reload changed in place or put in stand in the list now.
void addChangedRows(const ListPatch& patch, std::vector<size_t>& positions)
{
    // Inserted positions already count in the new list, while changed ones count in the old list
    // and are translated. If a row was put in at 0, the row changed at 3 is now found at 4.
    positions.insert(positions.end(), patch.inserted.begin(), patch.inserted.end());
    for (size_t before : patch.changed)
        positions.push_back(patch.positionAfter(before));
}

// The rows of one list a reload changed, for the kind of entry it feeds; false when the list
// was read whole (or never patched), and the kind is built again.
bool addListChanges(const RecordListModel& list, int kind, DebtChanges& changes)
{
    // The kind is the index shared by the arrays in DebtChanges: 0 for devices, 1 for inventory
    // sales, 2 for retail sales and 3 for external debts. Nothing is added to the changes when the
    // result is false.
    const std::optional<ListPatch>& patch = list.lastPatch();
    if (!patch)
        return false;
    addChangedRows(*patch, changes.positions[size_t(kind)]);
    // Deleted rows have no position in the new list, so they are passed on separately from the
    // positions above.
    changes.deleted[size_t(kind)].insert(changes.deleted[size_t(kind)].end(), patch->deleted.begin(), patch->deleted.end());
    return true;
}

// Rows put in on the payments or returns side of a kind: the rows they name (`owner`) are
// worked out again. A change or removal there cannot be followed by the owner alone (the row
// it named before is gone): false, and the kind is built again.
template <typename Rows, typename Owner>
bool addOwners(const RecordListModel& list, const Rows& rows, Owner owner, std::vector<qint64>& ids,
               std::vector<size_t>* inserted = nullptr)
{
    const std::optional<ListPatch>& patch = list.lastPatch();
    // Only a patch made purely of insertions passes. If a payment moved from device 5 to device 8,
    // the row now names 8 alone, and device 5 would keep a wrong balance.
    if (!patch || !patch->changed.empty() || !patch->removed.empty() || !patch->deleted.empty())
        return false;
    for (size_t at : patch->inserted) {
        // A position past the end means that the patch and the rows do not belong together. Ids
        // already collected stay in the list, but the false result has the whole kind built again.
        if (at >= rows.size())
            return false;
        // A new payment on device 12 adds 12 here, so that device's entry is worked out again
        // although its own row did not change.
        ids.push_back(owner(rows[at]));
    }
    // Handed over only after every position was checked, for the kinds that also need to know
    // which rows are new.
    if (inserted)
        *inserted = patch->inserted;
    return true;
}

} // namespace

DebtSources DebtOperations::sources() const
{
    const WorkshopController& w = m_workshop;
    // Gathered afresh for each build. It carries the address of the tickets' paid sums and a
    // translator bound to this object, so it must not be kept beyond either of them.
    return DebtSources{w.lists().tickets().devices(), w.lists().tickets().devicePayments(), w.lists().money().installmentPlans(), w.lists().stock().inventorySales(),
                       w.lists().stock().inventorySaleReturns(), w.lists().retail().retailSales(), w.lists().retail().retailSaleReturns(),
                       w.lists().money().externalDebts(), w.lists().money().externalDebtPayments(),
                       [this](const QString& ar, const QString& en) { return tr(ar, en); },
                       &w.lists().tickets().paidSums()};
}

const DebtLedger& DebtOperations::ledger() const
{
    // Reading the list is what triggers a waiting build, which is why this const method changes
    // members. Without a waiting build the list is returned as it stands.
    if (!m_deferred)
        return m_ledger;
    // The flag falls before the build, so a build that throws is not repeated on every read. The
    // list then stays empty until a later change leads to another rebuild.
    m_deferred = false;
    // From here on total and count come from the list, so the figures worked out ahead of it are
    // dropped.
    m_deferredFigures.reset();
    // Set even if the build fails. Later changes are then applied at once in rebuild() and no
    // longer wait for a reader.
    m_built = true;
    ++m_wholeWalks;
    try {
        m_ledger.rebuild(sources());
    } catch (const std::exception& e) {
        qWarning().noquote() << "The debts list could not be built:" << e.what();
        m_ledger = DebtLedger();
    }
    return m_ledger;
}

const DebtFigures* DebtOperations::figuresWhileDeferred() const
{
    // The shortcut is given for one state of the lists only. The first read walks the sources for
    // the figures and the next reads reuse them. After a change has cleared them, m_figuresGiven
    // is still true, so null comes back and the caller builds the list. Repeated reloads thus do
    // not cost a figures walk each and then the build as well.
    if (!m_deferred || (m_figuresGiven && !m_deferredFigures))
        return nullptr;
    if (!m_deferredFigures) {
        ++m_wholeWalks;
        try {
            m_deferredFigures = debtFigures(sources());
        } catch (const std::exception& e) {
            qWarning().noquote() << "The debts figures could not be worked out:" << e.what();
            // Null sends the caller on to ledger(). As m_figuresGiven is still false, a later read
            // during a wait may try the figures again.
            return nullptr;
        }
        m_figuresGiven = true;
    }
    return &*m_deferredFigures;
}

double DebtOperations::totalDebtAmount() const
{
    // Total and count share one result: when debtsCount() is asked after this method and nothing
    // changed in between, it does not walk the sources again.
    if (const DebtFigures* figures = figuresWhileDeferred())
        return figures->total;
    return ledger().totalDebtAmount();
}

int DebtOperations::debtsCount() const
{
    if (const DebtFigures* figures = figuresWhileDeferred())
        return figures->count;
    return ledger().debtsCount();
}

void DebtOperations::rebuild(const QStringList& tables)
{
    const WorkshopController& w = m_workshop;
    // A list waiting for its build stays waiting: its build reads the lists as they stand.
    // The figures worked out for it are of the lists before this change.
    if (m_deferred) {
        m_deferredFigures.reset();
    } else {
        try {
            const DebtSources sources = this->sources();
            // A reload names its tables and its lists name the rows it read again: only the
            // entries of those rows are worked out again and moved to their places. A list
            // read whole builds the kinds of entry it feeds again, once the list was built; until
            // its first build (the start-up's reload) the build waits for the first read.
            if (tables.isEmpty()) {
                // Without table names there are no rows to patch: a built list is built again at
                // once, and one nobody has read yet is only marked as waiting.
                if (m_built) {
                    ++m_wholeWalks;
                    m_ledger.rebuild(sources);
                } else {
                    m_deferred = true;
                }
            } else {
                DebtChanges changes;
                // Several tables of one reload are gathered into a single set of changes, so a
                // device and its new payment are patched together. Installment plans carry no row
                // positions and only set a flag; a table outside the chain adds nothing.
                for (const QString& t : tables) {
                    // Each kind but the plans is fed by two tables, and |= keeps the stricter
                    // answer of the two. If the devices could be patched but a device payment was
                    // removed, whole[0] ends up true whichever table came first.
                    if (t == QLatin1String("devices"))
                        changes.whole[0] |= !addListChanges(*m_workshop.lists().tickets().devicesModel(), 0, changes);
                    else if (t == QLatin1String("device_payments"))
                        changes.whole[0] |= !addOwners(*m_workshop.lists().tickets().devicePaymentsModel(), w.lists().tickets().devicePayments(),
                                                       [](const DevicePaymentModel& p) { return p.deviceId; }, changes.ids[0],
                                                       &changes.newPayments);
                    else if (t == QLatin1String("installment_plans"))
                        changes.plans = true;
                    else if (t == QLatin1String("inventory_sales"))
                        changes.whole[1] |= !addListChanges(*m_workshop.lists().stock().inventorySalesModel(), 1, changes);
                    else if (t == QLatin1String("inventory_sale_returns"))
                        changes.whole[1] |= !addOwners(*m_workshop.lists().stock().inventorySaleReturnsModel(), w.lists().stock().inventorySaleReturns(),
                                                       [](const InventorySaleReturnModel& r) { return r.saleId; }, changes.ids[1]);
                    else if (t == QLatin1String("retail_sales"))
                        changes.whole[2] |= !addListChanges(*m_workshop.lists().retail().retailSalesModel(), 2, changes);
                    else if (t == QLatin1String("retail_sale_returns"))
                        changes.whole[2] |= !addOwners(*m_workshop.lists().retail().retailSaleReturnsModel(), w.lists().retail().retailSaleReturns(),
                                                       [](const RetailSaleReturnModel& r) { return r.saleId; }, changes.ids[2],
                                                       &changes.newCashierReturns);
                    else if (t == QLatin1String("external_debts"))
                        changes.whole[3] |= !addListChanges(*m_workshop.lists().money().externalDebtsModel(), 3, changes);
                    else if (t == QLatin1String("external_debt_payments"))
                        changes.whole[3] |= !addOwners(*m_workshop.lists().money().externalDebtPaymentsModel(), w.lists().money().externalDebtPayments(),
                                                       [](const ExternalDebtPaymentModel& p) { return p.externalDebtId; },
                                                       changes.ids[3]);
                }
                // The positions in the changes fit the lists only as they stand now, so they are
                // applied at once and not saved for later. If the patch is refused, a built list
                // is built again for the named tables, and one never built goes on waiting.
                if (!m_ledger.patch(sources, changes)) {
                    if (m_built) {
                        ++m_wholeWalks;
                        m_ledger.rebuild(sources, tables);
                    } else {
                        m_deferred = true;
                    }
                }
            }
        } catch (const std::exception& e) {
            qWarning().noquote() << "The debts list could not be built:" << e.what();
            // An exception may have left the list half changed, so an empty one takes its place.
            // The signals below still go out, and readers drop the entries they had.
            m_ledger = DebtLedger();
        }
    }
    // Emitted for a waiting list too: a reader that answers by asking for entries or figures sets
    // off the work then. Both signals come last, when the list or its waiting flag is settled.
    Q_EMIT debtsChanged();
    // The badges and the home tiles read the published figures on this signal.
    Q_EMIT m_workshop.receivablesFiguresChanged();
}

const DebtEntry* DebtOperations::findEntry(DebtSourceType type, const QString& reference) const
{
    // This walks the entries in order and returns the first match. The pointer leads into the list
    // and is good only until the next rebuild.
    for (const DebtEntry& e : debtEntries())
        if (e.sourceType == type && e.reference == reference)
            return &e;
    return nullptr;
}

QString DebtOperations::debtSourceLabel(DebtSourceType type) const
{
    // The leading :: selects the free function. Without it, name lookup would stop at this method,
    // which has the same name; the three external debt helpers below need it for the same reason.
    return ::debtSourceLabel(type, [this](const QString& ar, const QString& en) { return tr(ar, en); });
}

double DebtOperations::paidForExternalDebt(const ExternalDebtModel& debt) const
{
    return ::paidForExternalDebt(debt, m_workshop.lists().money().externalDebtPayments());
}

double DebtOperations::remainingForExternalDebt(const ExternalDebtModel& debt) const
{
    return ::remainingForExternalDebt(debt, m_workshop.lists().money().externalDebtPayments());
}

std::vector<ExternalDebtPaymentModel> DebtOperations::paymentsForExternalDebt(std::optional<qint64> debtId) const
{
    return ::paymentsForExternalDebt(debtId, m_workshop.lists().money().externalDebtPayments());
}

const ExternalDebtModel* DebtOperations::externalDebtById(qint64 id) const
{
    return recordById<ExternalDebtModel>(m_workshop.lists().money().externalDebts(), id);
}

const DeviceModel* DebtOperations::deviceOf(const DebtEntry& entry) const
{
    // An id means something only together with its source type, since device 7 and sale 7 can both
    // exist. The type is therefore tested before the lookup.
    return entry.sourceType == DebtSourceType::Device ? recordById<DeviceModel>(m_workshop.lists().tickets().devices(), entry.sourceId) : nullptr;
}

const InventorySaleModel* DebtOperations::inventorySaleOf(const DebtEntry& entry) const
{
    if (entry.sourceType != DebtSourceType::InventorySale)
        return nullptr;
    // The entry's date must be exactly the sale's soldAt for this lookup; for retail sales it is
    // createdAt. An entry that carried another time would not lead to its sale.
    return recordByTime<InventorySaleModel>(m_workshop.lists().stock().inventorySales(), [](const InventorySaleModel& s) { return s.soldAt; },
                                            entry.dateMs, entry.sourceId);
}

const RetailSaleModel* DebtOperations::retailSaleOf(const DebtEntry& entry) const
{
    if (entry.sourceType != DebtSourceType::RetailSale)
        return nullptr;
    return recordByTime<RetailSaleModel>(m_workshop.lists().retail().retailSales(), [](const RetailSaleModel& s) { return s.createdAt; },
                                         entry.dateMs, entry.sourceId);
}

const ExternalDebtModel* DebtOperations::externalDebtOf(const DebtEntry& entry) const
{
    return entry.sourceType == DebtSourceType::External ? externalDebtById(entry.sourceId) : nullptr;
}

const InstallmentPlanModel* DebtOperations::installmentPlanOf(const DebtEntry& entry) const
{
    if (entry.sourceType != DebtSourceType::RetailProduct && entry.sourceType != DebtSourceType::Standalone)
        return nullptr;
    // The entry's source id is compared with the plan's source id and not with the plan's own id,
    // so the type and the reference are needed to single out the plan. Inactive plans are passed
    // over, and an entry whose plan was closed gives null.
    for (const InstallmentPlanModel& plan : m_workshop.lists().money().installmentPlans())
        if (plan.isActive && plan.sourceType == entry.sourceType && plan.sourceId == entry.sourceId
            && plan.referenceNo == entry.reference)
            return &plan;
    return nullptr;
}

void DebtOperations::reloadAfterWrite()
{
    OperationSupport::VersionedWrite::reloadLists(m_workshop, "a debt write");
}

void DebtOperations::showUnavailable()
{
    m_workshop.showSnack(tr(QStringLiteral("قريباً"), QStringLiteral("Coming soon")),
                         tr(QStringLiteral("هذه الميزة غير متوفرة في هذه النسخة بعد"),
                            QStringLiteral("This feature is not available in this version yet")),
                         false);
}

// --- external debts ------------------------------------------------------------------------

bool DebtOperations::saveExternalDebt(const ExternalDebtModel& given)
{
    const QString error = tr(QStringLiteral("خطأ"), QStringLiteral("Error"));
    const QString name = given.creditorName.trimmed();
    if (name.isEmpty()) {
        m_workshop.showSnack(error, tr(QStringLiteral("اسم الجهة مطلوب."), QStringLiteral("Creditor name is required.")));
        return false;
    }
    // The amount is checked as entered, before rounding, so a value that cannot be stored does not
    // reach the calculations below.
    if (OperationSupport::refuseUnstorableMoney(m_workshop, {given.totalAmount}))
        return false;
    const double amount = ::roundMoney(given.totalAmount);
    // Written as a negation so that NaN is refused too: every comparison with NaN is false, and
    // `amount <= 0` would let it through. An amount that rounds to 0 is refused as well.
    if (!(amount > 0)) {
        m_workshop.showSnack(error, tr(QStringLiteral("أدخل مبلغ دين صحيح."), QStringLiteral("Enter a valid debt amount.")));
        return false;
    }
    // Only a stored debt can have payments. With 300 paid, a new total of 250 is refused and 300
    // is accepted; the 0.001 absorbs the rounding noise of summed doubles.
    if (given.id && paidForExternalDebt(given) > amount + 0.001) {
        m_workshop.showSnack(error, tr(QStringLiteral("المبلغ الكلي أقل من الدفعات المسجلة."),
                                       QStringLiteral("Total amount is less than recorded payments.")));
        return false;
    }
    const qint64 now = Clock::instance().nowMs();
    // Starts from the given record so that the id and the fields not set below are carried over;
    // the cleaned values then replace the raw ones.
    ExternalDebtModel record = given;
    record.creditorName = name;
    record.creditorPhone = m_workshop.regional()->normalizePhoneNumber(given.creditorPhone);
    record.title = given.title.trimmed().isEmpty() ? tr(QStringLiteral("دين خارجي"), QStringLiteral("External debt"))
                                                   : given.title.trimmed();
    record.totalAmount = amount;
    record.note = given.note.trimmed();
    // An edit keeps its creation time; a value below 1 marks a debt that has none yet. One clock
    // reading serves the record and the versioned write, so their times agree.
    record.createdAt = given.createdAt < 1 ? now : given.createdAt;
    record.updatedAt = now;

    const QString failed = tr(QStringLiteral("تعذر حفظ الدين الخارجي"), QStringLiteral("Could not save external debt"));
    {
        // The block ends the busy state before the success notice, while the write and the reload
        // both run inside it.
        BusyScope busy(m_workshop);
        try {
            // Opened before the store is touched and committed only after the store call
            // succeeded. An exception or the early return below leaves without commit().
            OperationSupport::VersionedWrite versioned(m_workshop, now, "saveExternalDebt");
            if (!record.id) {
                ExternalDebtStore::insertExternalDebt(m_workshop.db(), record);
            } else if (ExternalDebtStore::updateExternalDebt(m_workshop.db(), record) == 0) {
                // Deleted meanwhile (here or by a sync): nothing was written.
                m_workshop.showSnack(error, failed + QStringLiteral(": ")
                                                + tr(QStringLiteral("لم يعد هذا الدين موجوداً"),
                                                     QStringLiteral("This debt no longer exists")));
                return false;
            }
            versioned.commit();
        } catch (const std::exception& e) {
            qWarning().noquote() << "Saving an external debt failed:" << e.what();
            m_workshop.showSnack(error, failed + QStringLiteral(": ") + describe(e));
            return false;
        }
        // Reloading after the commit lets the lists read the stored result, and doing it inside
        // the busy block keeps the page busy until they are fresh.
        reloadAfterWrite();
    }
    m_workshop.showSnack(tr(QStringLiteral("تم"), QStringLiteral("Done")),
                         record.id ? tr(QStringLiteral("تم تحديث الدين الخارجي."), QStringLiteral("External debt updated."))
                                   : tr(QStringLiteral("تمت إضافة الدين الخارجي."), QStringLiteral("External debt added.")),
                         false);
    return true;
}

bool DebtOperations::deleteExternalDebt(const ExternalDebtModel& debt)
{
    // A debt without an id was never stored, so there is nothing to delete and no notice is shown.
    if (!debt.id)
        return false;
    {
        BusyScope busy(m_workshop);
        try {
            OperationSupport::VersionedWrite versioned(m_workshop, Clock::instance().nowMs(), "deleteExternalDebt");
            ExternalDebtStore::deleteExternalDebtById(m_workshop.db(), *debt.id);
            versioned.commit();
        } catch (const std::exception& e) {
            qWarning().noquote() << "Deleting an external debt failed:" << e.what();
            m_workshop.showSnack(tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                                 tr(QStringLiteral("تعذر حذف الدين الخارجي"), QStringLiteral("Could not delete external debt"))
                                     + QStringLiteral(": ") + describe(e));
            return false;
        }
        // A failed delete has already returned, so the lists are read again only after a committed
        // change.
        reloadAfterWrite();
    }
    m_workshop.showSnack(tr(QStringLiteral("تم"), QStringLiteral("Done")),
                         tr(QStringLiteral("تم حذف الدين الخارجي ودفعاته."), QStringLiteral("External debt and payments deleted.")),
                         false);
    return true;
}

bool DebtOperations::addExternalDebtPayment(const ExternalDebtModel& debt, double given)
{
    const QString error = tr(QStringLiteral("خطأ"), QStringLiteral("Error"));
    if (!debt.id) {
        m_workshop.showSnack(error, tr(QStringLiteral("لا يمكن تسجيل دفعة لهذا الدين."), QStringLiteral("Cannot record this payment.")));
        return false;
    }
    if (OperationSupport::refuseUnstorableMoney(m_workshop, {given}))
        return false;
    const double amount = ::roundMoney(given);
    const QString fullyPaid = tr(QStringLiteral("تم تسديد هذا الدين بالكامل."), QStringLiteral("This debt is fully paid."));
    const QString invalid = tr(QStringLiteral("أدخل مبلغاً صحيحاً لا يتجاوز المتبقي."),
                               QStringLiteral("Enter a valid amount that does not exceed remaining."));
    // Worked out from the loaded payments, which gives a quick answer without a write. The store
    // judges the amount again below, as these lists may be behind it.
    const double remaining = remainingForExternalDebt(debt);
    // A fully paid debt is reported before the amount is judged, and as information: any amount
    // would be too much, and the general message about a valid amount would mislead.
    if (remaining <= 0.001) {
        m_workshop.showSnack(tr(QStringLiteral("معلومة"), QStringLiteral("Info")), fullyPaid, false);
        return false;
    }
    // With 40 remaining, 40 passes while 0, NaN and 41 are refused. The 0.001 keeps a final
    // payment from failing on a tiny difference between doubles.
    if (!(amount > 0) || amount > remaining + 0.001) {
        m_workshop.showSnack(error, invalid);
        return false;
    }
    const qint64 now = Clock::instance().nowMs();
    ExternalDebtPaymentModel payment;
    payment.externalDebtId = *debt.id;
    payment.amount = amount;
    payment.createdAt = now;
    {
        BusyScope busy(m_workshop);
        try {
            OperationSupport::VersionedWrite versioned(m_workshop, now, "addExternalDebtPayment");
            // The payment and the debt's change time together, judged on the stored rows: a
            // payment taken elsewhere meanwhile counts, and no other field of the debt is
            // written back from the record in hand.
            ExternalDebtStore::addExternalDebtPayment(m_workshop.db(), payment, now);
            versioned.commit();
        } catch (const StoreError& e) {
            // The store can refuse what the checks above allowed, for example when 40 seemed open
            // but another payment has settled the debt. These two refusals reuse the early
            // messages, so the user reads the same words wherever the limit was found.
            if (e.code() == QStringLiteral("EXTERNAL_DEBT_FULLY_PAID")) {
                m_workshop.showSnack(tr(QStringLiteral("معلومة"), QStringLiteral("Info")), fullyPaid, false);
            } else if (e.code() == QStringLiteral("PAYMENT_EXCEEDS_REMAINING")) {
                m_workshop.showSnack(error, invalid);
            } else {
                // A debt that is gone gets a sentence of its own; any other code is shown as it
                // is, so that it can be reported.
                const QString why = e.code() == QStringLiteral("EXTERNAL_DEBT_NOT_FOUND")
                                        ? tr(QStringLiteral("لم يعد هذا الدين موجوداً"), QStringLiteral("This debt no longer exists"))
                                        : e.code();
                m_workshop.showSnack(error, tr(QStringLiteral("تعذر تسجيل الدفعة"), QStringLiteral("Could not record payment"))
                                                + QStringLiteral(": ") + why);
            }
            return false;
        } catch (const std::exception& e) {
            qWarning().noquote() << "Recording an external debt payment failed:" << e.what();
            m_workshop.showSnack(error, tr(QStringLiteral("تعذر تسجيل الدفعة"), QStringLiteral("Could not record payment"))
                                            + QStringLiteral(": ") + describe(e));
            return false;
        }
        reloadAfterWrite();
    }
    m_workshop.showSnack(tr(QStringLiteral("تم"), QStringLiteral("Done")),
                         tr(QStringLiteral("تم تسجيل الدفعة."), QStringLiteral("Payment recorded.")), false);
    return true;
}

bool DebtOperations::recordPayment(const DebtEntry& entry, double amount)
{
    // The owner of each source checks the payment against its stored row; the record handed
    // over is a copy, since the payment's reload replaces the lists it was read from.
    const auto gone = [this] {
        // Returns false so that it can stand as the other branch of the lookups below, giving the
        // notice and the result in one expression.
        m_workshop.showSnack(tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                             tr(QStringLiteral("لم يعد هذا الدين موجوداً"), QStringLiteral("This debt no longer exists")));
        return false;
    };
    try {
        // Each case tests its recorder before it looks for the record. An absent feature is thus
        // reported as unavailable, and the notice about a vanished debt is left for records that
        // really are no longer listed.
        switch (entry.sourceType) {
        case DebtSourceType::Device: {
            if (!m_recorders.tickets)
                return showUnavailable(), false;
            const DeviceModel* device = deviceOf(entry);
            return device ? m_recorders.tickets->recordPayment(DeviceModel(*device), amount) : gone();
        }
        case DebtSourceType::InventorySale: {
            if (!m_recorders.partSales)
                return showUnavailable(), false;
            const InventorySaleModel* sale = inventorySaleOf(entry);
            return sale ? m_recorders.partSales->recordPayment(InventorySaleModel(*sale), amount) : gone();
        }
        case DebtSourceType::RetailSale: {
            if (!m_recorders.retailSales)
                return showUnavailable(), false;
            const RetailSaleModel* sale = retailSaleOf(entry);
            return sale ? m_recorders.retailSales->recordPayment(RetailSaleModel(*sale), amount) : gone();
        }
        // External debts need no recorder, because their payments are written by this class with
        // its own checks and notices.
        case DebtSourceType::External: {
            const ExternalDebtModel* debt = externalDebtOf(entry);
            return debt ? addExternalDebtPayment(ExternalDebtModel(*debt), amount) : gone();
        }
        // Both types stand for installment plans without a listed sale or device behind them, so
        // they share one lookup and one recorder.
        case DebtSourceType::RetailProduct:
        case DebtSourceType::Standalone: {
            if (!m_recorders.installments)
                return showUnavailable(), false;
            const InstallmentPlanModel* plan = installmentPlanOf(entry);
            return plan ? m_recorders.installments->recordPayment(InstallmentPlanModel(*plan), amount) : gone();
        }
        }
    } catch (const std::exception& e) {
        // Catches what a recorder throws, so the caller gets false and the user a notice instead
        // of an exception passing into the page.
        qWarning().noquote() << "A debt payment failed:" << e.what();
        m_workshop.showSnack(tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                             tr(QStringLiteral("تعذر تسجيل الدفعة"), QStringLiteral("Could not record payment"))
                                 + QStringLiteral(": ") + describe(e));
    }
    return false;
}

QCoro::Task<void> DebtOperations::printSaleReceipt(DebtEntry entry)
{
    // The entry is a parameter by value, so it stays alive in the coroutine while the print is
    // awaited. Source types other than the two sales print nothing.
    try {
        if (entry.sourceType == DebtSourceType::InventorySale) {
            if (!m_receiptPrints) {
                showUnavailable();
                co_return;
            }
            // A copy taken before the print starts: a reload may come while it runs.
            if (const InventorySaleModel* sale = inventorySaleOf(entry))
                co_await m_receiptPrints->printInventorySale(InventorySaleModel(*sale));
        } else if (entry.sourceType == DebtSourceType::RetailSale) {
            if (!m_receiptPrints) {
                showUnavailable();
                co_return;
            }
            // A sale that is no longer listed ends the task without printing and without a notice.
            if (const RetailSaleModel* sale = retailSaleOf(entry))
                co_await m_receiptPrints->printRetailSale(RetailSaleModel(*sale));
        }
    } catch (const std::exception& e) {
        // The error stops here and is only logged, so awaiting the task does not tell the caller
        // whether a receipt was printed.
        qWarning().noquote() << "A sale receipt print failed:" << e.what();
    }
}

