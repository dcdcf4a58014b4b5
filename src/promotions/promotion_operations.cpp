/*
 * Runs the coupon actions and the eligibility queries over the workshop's loaded lists. A coupon
 * write stores its change together with a new data version and then reloads the lists, so a record
 * found in a list is copied before the write. List changes only mark parts of the eligibility
 * index as stale; the next query rebuilds them. A distribution picks its customers from that
 * index, writes their coupons in one go and may then pass them on for sending. Sending suspends,
 * so distributeDiscountCoupons and sendEach check after their waits that this object still exists.
 */
#include "promotions/promotion_operations.h"

#include "core/operation_support.h"
#include "core/qml_singleton.h"
#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "data/record_codes.h"
#include "modularity/shell_action_runner.h"
#include "platform/clock.h"
#include "platform/secure_random.h"
#include "promotions/rules/promotion_figures.h"
#include "platform/timer.h"
#include "promotions/engine/coupon_usage.h"
#include "whatsapp/messages/status_notification.h"
#include "whatsapp/messages/whatsapp_link.h"
#include "whatsapp/messages/whatsapp_service.h"

#include <nlohmann/json.hpp>

#include <QtCore/QDebug>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtQml/QJSEngine>

#include <algorithm>
#include <stdexcept>

namespace {

using OperationSupport::BusyScope;
using OperationSupport::describe;

} // namespace

PromotionOperations::PromotionOperations(WorkshopController& workshop, QObject* parent)
    : QObject(parent), m_workshop(workshop)
{
    connect(m_workshop.lists().promotions().discountCouponsModel(), &RecordListModel::contentChanged, this, &PromotionOperations::couponsChanged);
    // A language change counts as a coupon change too, so readers bound to this signal ask again
    // in the new language.
    connect(&m_workshop.settings().regional(), &RegionalSettingsGroup::appLanguageChanged, this,
            &PromotionOperations::couponsChanged);
    // The index of the eligibility lists is read again only after one of them changed, and
    // then only the part that list feeds.
    const std::pair<RecordListModel*, unsigned> feeds[] = {
        {m_workshop.lists().tickets().devicesModel(), EligibilityIndex::Repairs},
        {m_workshop.lists().tickets().devicePaymentsModel(), EligibilityIndex::Repairs},
        {m_workshop.lists().retail().retailSalesModel(), EligibilityIndex::RetailSales},
        {m_workshop.lists().stock().inventorySalesModel(), EligibilityIndex::PartSales},
        {m_workshop.lists().tickets().customersModel(), EligibilityIndex::Customers},
    };
    // The init capture gives each connection its own copy of the part flag, since the array it
    // comes from is gone when the constructor returns.
    for (const auto& [list, parts] : feeds)
        connect(list, &RecordListModel::contentChanged, this, [this, parts = parts] { markEligibilityStale(parts); });
    // The index is built with the workshop's phone rule, and a new default dial code can change
    // what a phone normalises to, so no part of it can be kept.
    connect(&m_workshop.settings().regional(), &RegionalSettingsGroup::defaultDialCodeChanged, this,
            [this] { markEligibilityStale(EligibilityIndex::Everything); });
}

PromotionOperations::~PromotionOperations() = default;

void PromotionOperations::setQmlInstance(PromotionOperations* operations)
{
    QmlSingletonSlot<PromotionOperations>::install(operations);
}

void PromotionOperations::setWhatsappLink(const WhatsappLink* link)
{
    if (link == m_whatsappLink)
        return;
    // The old link is let go first; otherwise its connection changes would still be reported as
    // those of the new one.
    if (m_whatsappLink)
        disconnect(m_whatsappLink, &WhatsappLink::connectionChanged, this, &PromotionOperations::whatsappLinkChanged);
    m_whatsappLink = link;
    if (m_whatsappLink)
        connect(m_whatsappLink, &WhatsappLink::connectionChanged, this, &PromotionOperations::whatsappLinkChanged);
    // Emitted for a null link as well, because swapping or removing the link can change the
    // connected state without any signal from the link itself.
    Q_EMIT whatsappLinkChanged();
}

bool PromotionOperations::isWhatsappConnected() const
{
    return WhatsappLink::isConnected(m_whatsappLink);
}

PromotionOperations* PromotionOperations::qmlInstance()
{
    return QmlSingletonSlot<PromotionOperations>::installed();
}

PromotionOperations* PromotionOperations::create(QQmlEngine*, QJSEngine*)
{
    return QmlSingletonSlot<PromotionOperations>::forEngine("PromotionOps");
}

QString PromotionOperations::tr(const QString& ar, const QString& en) const
{
    return m_workshop.tr(ar, en);
}

// After a write that carried its data version: a failed reload is a notice of its own, so that a
// retry cannot write twice.
bool PromotionOperations::writeAndReport(qint64 now, const char* what, const char* logAction, const QString& failed,
                                         const QString& done, const std::function<void()>& write)
{
    {
        // The busy scope lasts to the end of the inner block. It covers the write and the reload
        // and is over before the success notice, while a failure notice is shown with it still in
        // place.
        BusyScope busy(m_workshop);
        try {
            OperationSupport::VersionedWrite::run(m_workshop, now, what, write);
        } catch (const std::exception& e) {
            qWarning().noquote() << logAction << "failed:" << e.what();
            m_workshop.showSnack(tr(QStringLiteral("خطأ"), QStringLiteral("Error")), failed + QStringLiteral(": ") + describe(e));
            return false;
        }
        // Kept outside the try, so trouble while reloading is not reported as a failed write.
        reloadAfterWrite();
    }
    m_workshop.showSnack(tr(QStringLiteral("تم"), QStringLiteral("Done")), done, false);
    return true;
}

void PromotionOperations::reloadAfterWrite()
{
    OperationSupport::VersionedWrite::reloadLists(m_workshop, "a coupon write");
}

// --- one coupon --------------------------------------------------------------------------------

bool PromotionOperations::saveDiscountCoupon(const DiscountCouponModel& coupon)
{
    // The normalised phone is used both for the check and for the stored record, so what was
    // checked is what gets saved.
    const QString phone = m_workshop.regional()->normalizePhoneNumber(coupon.customerPhone);
    if (const std::optional<PromotionText> refusal = discountCouponSaveRefusal(coupon, phone, m_workshop.lists().promotions().discountCoupons())) {
        m_workshop.showSnack(tr(QStringLiteral("خطأ"), QStringLiteral("Error")), tr(*refusal));
        return false;
    }
    if (OperationSupport::refuseUnstorableMoney(m_workshop, {coupon.discountValue, coupon.minAmount}))
        return false;
    const qint64 now = Clock::instance().nowMs();
    // Built with the same time that goes to the write as its data version time.
    const DiscountCouponModel stored = storedDiscountCoupon(coupon, phone, now);
    return writeAndReport(now, "a coupon save", "Saving a discount coupon",
                          tr(QStringLiteral("تعذر حفظ كوبون الخصم"), QStringLiteral("Could not save discount coupon")),
                          tr(QStringLiteral("تم حفظ كوبون الخصم"), QStringLiteral("Discount coupon saved")), [&] {
                              // A coupon without an id is new and is inserted; one with an id
                              // replaces its row. The throw turns an update that hit no row into
                              // the failure notice, where it would otherwise be announced as
                              // saved.
                              if (!stored.id)
                                  m_workshop.db().promotions().insertDiscountCoupon(stored);
                              else if (m_workshop.db().promotions().updateDiscountCoupon(stored) == 0)
                                  // Deleted meanwhile (here or by a sync): nothing was written.
                                  throw std::runtime_error("DISCOUNT_COUPON_NOT_FOUND");
                          });
}

QString PromotionOperations::generateDiscountCouponCode() const
{
    // The set is built anew from the loaded coupons on each call, so a code handed out earlier but
    // not yet saved is not in it.
    return CouponCodeSet(m_workshop.lists().promotions().discountCoupons()).nextSingle(SecureRandom::instance(), Clock::instance().nowMs());
}

bool PromotionOperations::deleteDiscountCoupon(const DiscountCouponModel& coupon)
{
    // A coupon that was never stored has nothing to delete; the refusal is silent.
    if (!coupon.id)
        return false;
    return writeAndReport(Clock::instance().nowMs(), "a coupon deletion", "Deleting a discount coupon",
                          tr(QStringLiteral("تعذر حذف كوبون الخصم"), QStringLiteral("Could not delete discount coupon")),
                          tr(QStringLiteral("تم حذف كوبون الخصم"), QStringLiteral("Discount coupon deleted")),
                          [&] { m_workshop.db().promotions().deleteDiscountCouponById(*coupon.id); });
}

bool PromotionOperations::toggleDiscountCouponActive(const DiscountCouponModel& coupon, bool active)
{
    if (!coupon.id)
        return false;
    const qint64 now = Clock::instance().nowMs();
    // The update takes a whole record, so the flag and the time are changed in a copy and the
    // other fields go back as they were handed in.
    DiscountCouponModel changed = coupon;
    changed.isActive = active;
    changed.updatedAt = now;
    // Done without writeAndReport because a successful switch shows no notice; only a failure
    // does.
    try {
        OperationSupport::VersionedWrite::run(m_workshop, now, "a coupon pause", [&] {
            if (m_workshop.db().promotions().updateDiscountCoupon(changed) == 0)
                throw std::runtime_error("DISCOUNT_COUPON_NOT_FOUND");
        });
    } catch (const std::exception& e) {
        qWarning().noquote() << "Pausing or resuming a discount coupon failed:" << e.what();
        m_workshop.showSnack(tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                             tr(QStringLiteral("تعذر تحديث الكوبون"), QStringLiteral("Could not update coupon"))
                                 + QStringLiteral(": ") + describe(e));
        return false;
    }
    reloadAfterWrite();
    return true;
}

const DiscountCouponModel* PromotionOperations::discountCouponById(qint64 id) const
{
    // The pointer leads into the loaded list and is good only until the next reload, so callers
    // that write take a copy first. An unknown id gives null.
    for (const DiscountCouponModel& c : m_workshop.lists().promotions().discountCoupons())
        if (c.id && *c.id == id)
            return &c;
    return nullptr;
}

bool PromotionOperations::useCoupon(double couponId)
{
    // The id arrives as a double; whole numbers up to 2 to the power of 53 survive the conversion
    // exactly.
    const DiscountCouponModel* coupon = discountCouponById(qint64(couponId));
    // The temporary copy lives until the call returns, so the record stays valid while the lists
    // are reloaded inside it.
    return coupon && markDiscountCouponUsed(m_workshop, DiscountCouponModel(*coupon), true);
}

bool PromotionOperations::toggleCoupon(double couponId)
{
    const DiscountCouponModel* coupon = discountCouponById(qint64(couponId));
    if (!coupon)
        return false;
    const DiscountCouponModel copy = *coupon;  // the list is replaced by the reload
    // The new state is the opposite of the one in the loaded list, so an active coupon is paused
    // and a paused one resumed.
    return toggleDiscountCouponActive(copy, !copy.isActive);
}

bool PromotionOperations::deleteCoupon(double couponId)
{
    const DiscountCouponModel* coupon = discountCouponById(qint64(couponId));
    if (!coupon)
        return false;
    // Copied for the same reason as in toggleCoupon.
    const DiscountCouponModel copy = *coupon;
    return deleteDiscountCoupon(copy);
}

QString PromotionOperations::couponCode(double couponId) const
{
    const DiscountCouponModel* coupon = discountCouponById(qint64(couponId));
    return coupon ? coupon->code.trimmed() : QString();
}

void PromotionOperations::copyCouponCode(double couponId)
{
    const QString code = couponCode(couponId);
    // Covers an unknown id as well as a blank code: the clipboard keeps its content and no notice
    // appears.
    if (code.isEmpty())
        return;
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(code);
    m_workshop.feedback()->requestSnack(tr(QStringLiteral("تم"), QStringLiteral("Done")),
                                        tr(QStringLiteral("تم نسخ رمز الكوبون"), QStringLiteral("Coupon code copied")), false, true);
}

void PromotionOperations::reload()
{
    try {
        // The lists are the only result; a failure ends here as a log line and a notice and does
        // not reach the caller.
        m_workshop.loadData();
    } catch (const std::exception& e) {
        qWarning().noquote() << "Reloading the lists failed:" << e.what();
        m_workshop.showSnack(tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                             tr(QStringLiteral("تعذر تحديث البيانات"), QStringLiteral("Could not refresh the data"))
                                 + QStringLiteral(": ") + describe(e));
    }
}

int PromotionOperations::allDiscountCouponCount() const
{
    return int(m_workshop.lists().promotions().discountCoupons().size());
}

int PromotionOperations::activeDiscountCouponCount() const
{
    // The leading colons pick the free function, as the plain name would find this method. The
    // clock is read on each call, so the count can change with time while the list stays the same.
    return ::activeDiscountCouponCount(m_workshop.lists().promotions().discountCoupons(), Clock::instance().nowMs());
}

int PromotionOperations::usedDiscountCouponCount() const
{
    return ::usedDiscountCouponCount(m_workshop.lists().promotions().discountCoupons());
}

int PromotionOperations::expiredDiscountCouponCount() const
{
    return ::expiredDiscountCouponCount(m_workshop.lists().promotions().discountCoupons(), Clock::instance().nowMs());
}

// --- distribution ------------------------------------------------------------------------------

const EligibilityIndex& PromotionOperations::eligibilityIndex() const
{
    // Rebuilds on demand. The first use builds everything whatever the flags say; later, a change
    // in the retail sales alone refreshes only that part, and a query with no change in between
    // costs nothing.
    if (m_staleParts != 0 || !m_index.isBuilt()) {
        const WorkshopController& w = m_workshop;
        m_index.rebuild(EligibilitySources{w.lists().tickets().devices(), w.lists().tickets().devicePayments(), w.lists().retail().retailSales(), w.lists().stock().inventorySales(), w.lists().tickets().customers()},
                        [&w](const QString& phone) { return w.regional()->normalizePhoneNumber(phone); },
                        m_index.isBuilt() ? m_staleParts : unsigned(EligibilityIndex::Everything));
        // Cleared after the rebuild, so if that throws, the parts stay marked and the next query
        // tries again.
        m_staleParts = 0;
    }
    return m_index;
}

void PromotionOperations::markEligibilityStale(unsigned parts)
{
    // Flags add up: tickets and customers changing before the next query lead to one rebuild of
    // both parts.
    m_staleParts |= parts;
    m_raffles.forgetParticipants(parts);
    // Sent last, so a handler that queries at once already finds the parts marked and gets fresh
    // results.
    Q_EMIT eligibilitySourcesChanged();
}

std::vector<RaffleParticipant> PromotionOperations::discountEligibleCustomersFor(const EligibilityRule& rule) const
{
    return eligibilityIndex().eligibleCustomers(rule);
}

ZeroEligibleReason PromotionOperations::zeroEligibleReason(const EligibilityRule& rule) const
{
    return eligibilityIndex().zeroEligibleReason(rule);
}

std::optional<qint64> PromotionOperations::earliestEligibleTransactionMs() const
{
    return eligibilityIndex().earliestTransactionMs();
}

void PromotionOperations::setSendingCoupons(bool sending)
{
    if (m_isSendingCoupons == sending)
        return;
    m_isSendingCoupons = sending;
    Q_EMIT isSendingCouponsChanged();
}

// Gives the number of coupons created, not of messages sent. The request is taken by value because
// the coroutine must own it while suspended. There is no wait before the sending step, so the
// checks, the write and the reload run through without a return to the event loop.
QCoro::Task<int> PromotionOperations::distributeDiscountCoupons(CouponDistribution request)
{
    // The flag is up only during the sending step; a second call in that time creates nothing and
    // shows no notice.
    if (m_isSendingCoupons)
        co_return 0;
    const QString error = tr(QStringLiteral("خطأ"), QStringLiteral("Error"));
    EligibilityRule rule = request.rule;
    if (!rule.maintenance.included && !rule.purchases.included) {
        m_workshop.showSnack(error, tr(QStringLiteral("فعّل الصيانة أو المشتريات كشرط واحد على الأقل."),
                                       QStringLiteral("Enable maintenance or purchases as at least one condition.")));
        co_return 0;
    }
    // Equal times are refused too, since the period would be empty; the coupon's own dates follow
    // the same rule.
    if (rule.startMs >= rule.endMs) {
        m_workshop.showSnack(error, tr(QStringLiteral("يجب أن يكون تاريخ نهاية الأهلية بعد تاريخ البدء."),
                                       QStringLiteral("Eligibility end date must be after the start date.")));
        co_return 0;
    }
    const DiscountCouponModel& c = request.coupon;
    if (c.startsAt >= c.expiresAt) {
        m_workshop.showSnack(error, tr(QStringLiteral("يجب أن يكون انتهاء الكوبون بعد تاريخ البدء."),
                                       QStringLiteral("Coupon expiry must be after the start date.")));
        co_return 0;
    }
    const QString type = normalizeDiscountType(c.discountType);
    const double value = std::max(c.discountValue, 0.0);
    // Written as a negation so that NaN is refused as well; "value <= 0" would let it through.
    if (!(value > 0)) {
        m_workshop.showSnack(error, tr(QStringLiteral("أدخل قيمة الخصم"), QStringLiteral("Enter discount value")));
        co_return 0;
    }
    // The limit of 100 holds for percentages only; a fixed amount may be higher.
    if (type == QLatin1String("percent") && value > 100) {
        m_workshop.showSnack(error, tr(QStringLiteral("نسبة الخصم لا يمكن أن تتجاوز 100%"), QStringLiteral("Percent cannot exceed 100%")));
        co_return 0;
    }
    if (OperationSupport::refuseUnstorableMoney(m_workshop, {value, c.minAmount}))
        co_return 0;
    // Looping over pointers changes the local rule itself. A required count of 0 becomes 1 and a
    // negative amount becomes 0, so a source cannot qualify a customer through a figure below the
    // smallest sensible one.
    for (EligibilityCondition* condition : {&rule.maintenance, &rule.purchases}) {
        condition->minTransactions = std::max<qint64>(condition->minTransactions, 1);
        condition->minAmount = std::max(condition->minAmount, 0.0);
    }
    // Held by value, so the list of customers stays whole when the later reload marks the index
    // stale.
    const std::vector<RaffleParticipant> eligible = discountEligibleCustomersFor(rule);
    if (eligible.empty()) {
        m_workshop.showSnack(tr(QStringLiteral("تنبيه"), QStringLiteral("Notice")),
                             tr(QStringLiteral("لا يوجد عملاء يطابقون شروط الخصم هذه."),
                                QStringLiteral("No customers match these discount conditions.")));
        co_return 0;
    }

    // One time for the whole run: the codes, the created and updated times and the data version
    // all share it.
    const qint64 runMs = Clock::instance().nowMs();
    std::vector<DiscountCouponModel> coupons;
    {
        BusyScope busy(m_workshop);
        CouponCodeSet codes(m_workshop.lists().promotions().discountCoupons());
        SecureRandom& random = SecureRandom::instance();
        // A blank title gets the default in the language in use now, and that text is stored with
        // the coupons, so a later language change does not alter it.
        const QString title = c.title.trimmed().isEmpty()
                                  ? tr(QStringLiteral("خصم للعملاء المؤهلين"), QStringLiteral("Discount for eligible customers"))
                                  : c.title.trimmed();
        coupons.reserve(eligible.size());
        for (const RaffleParticipant& p : eligible) {
            DiscountCouponModel coupon;
            coupon.code = codes.nextForRun(random, runMs);
            coupon.title = title;
            coupon.customerName = p.customerName;
            coupon.customerPhone = p.customerPhone;
            coupon.target = normalizeDiscountTarget(c.target);
            coupon.discountType = type;
            coupon.discountValue = value;
            coupon.minAmount = std::max(c.minAmount, 0.0);
            coupon.startsAt = c.startsAt;
            coupon.expiresAt = c.expiresAt;
            // A limit of 0 or less becomes 1, so each coupon allows at least one use.
            coupon.usageLimit = std::max<qint64>(c.usageLimit, 1);
            coupon.usedCount = 0;
            coupon.isActive = true;
            coupon.note = c.note.trimmed();
            coupon.createdAt = runMs;
            coupon.updatedAt = runMs;
            coupons.push_back(std::move(coupon));
        }
        // The coupons and the data version reach the disk together, or nothing does, so a
        // retry after a failure cannot hand anyone a second coupon.
        try {
            OperationSupport::VersionedWrite::run(m_workshop, runMs, "a coupon distribution",
                                                  [&] { m_workshop.db().promotions().insertDiscountCoupons(coupons); });
        } catch (const std::exception& e) {
            qWarning().noquote() << "Distributing discount coupons failed:" << e.what();
            m_workshop.showSnack(error, tr(QStringLiteral("تعذر توزيع الخصم"), QStringLiteral("Could not distribute discount"))
                                            + QStringLiteral(": ") + describe(e));
            co_return 0;
        }
        // The coupons are stored by now, so a failed reload only adds a notice, and the run goes
        // on to the result and the sending.
        try {
            m_workshop.loadData();
        } catch (const std::exception& e) {
            qWarning().noquote() << "Reload after a coupon distribution failed:" << e.what();
            m_workshop.showSnack(tr(QStringLiteral("تنبيه"), QStringLiteral("Notice")),
                                 tr(QStringLiteral("تعذر تحديث البيانات"), QStringLiteral("Could not refresh the data"))
                                     + QStringLiteral(": ") + describe(e));
        }
    }
    // Counted before the vector is moved into the sending step, after which its size can no longer
    // be relied on.
    const int created = int(coupons.size());
    m_workshop.showSnack(tr(QStringLiteral("تم توزيع الخصم"), QStringLiteral("Discount distributed")),
                         QString::number(created)
                             + tr(QStringLiteral(" كوبون أُنشئت للعملاء المؤهلين."),
                                  QStringLiteral(" coupon(s) were created for eligible customers.")),
                         false);
    if (request.sendWhatsapp) {
        // This object may be destroyed during the wait. The tracked pointer shows that afterwards,
        // and the result comes from a local, so it can still be returned.
        QPointer<PromotionOperations> self(this);
        setSendingCoupons(true);
        // The exception is held here so that the sending flag is lowered again; left up, it would
        // block later distributions. The count stays as it was, because the coupons exist whether
        // or not the messages went out.
        try {
            co_await m_delivery.send(std::move(coupons));
        } catch (const std::exception& e) {
            qWarning().noquote() << "Discount coupon WhatsApp notification error:" << e.what();
        }
        if (!self)
            co_return created;
        setSendingCoupons(false);
    }
    co_return created;
}

// --- delivery ----------------------------------------------------------------------------------

QCoro::Task<nlohmann::ordered_json> PromotionOperations::postWhatsapp(nlohmann::ordered_json body)
{
    const WhatsappService* service = m_whatsapp;
    // Thrown rather than returned, so sendEach counts the message as failed like any other posting
    // error.
    if (!service)
        throw std::runtime_error("whatsapp_api_url_missing");
    nlohmann::ordered_json reply = co_await service->post(body, kQueuedNotificationTimeoutMs);
    // The session in the reply is applied before the caller gets it. The service is used again
    // here after the wait, so it has to outlive the request.
    service->applySession(reply);
    co_return reply;
}

QCoro::Task<void> PromotionOperations::refreshWhatsappStatus()
{
    const WhatsappService* service = m_whatsapp;
    if (!service)
        co_return;
    // Errors stay here; the caller learns the outcome by asking isWhatsappConnected again.
    try {
        co_await service->refreshConnection();
    } catch (const std::exception& e) {
        qWarning().noquote() << "WhatsApp status error:" << e.what();
    }
}

QCoro::Task<void> PromotionOperations::sendEach(std::vector<WhatsappMessage> messages, WhatsappRunTexts texts)
{
    if (messages.empty())
        co_return;
    QPointer<PromotionOperations> self(this);
    // The known state may be old, so the status is asked for once before the run is given up. If
    // there is still no connection, no message is tried and one notice covers them all.
    if (!isWhatsappConnected()) {
        co_await refreshWhatsappStatus();
        if (!self)
            co_return;
        if (!isWhatsappConnected()) {
            if (texts.offersLinking)
                m_workshop.showSnack(QStringLiteral("WhatsApp"), texts.notLinked, true,
                                     tr(QStringLiteral("ربط واتساب"), QStringLiteral("Link WhatsApp")), [self] {
                                         // The button may be pressed long after this coroutine has
                                         // ended, so the action holds the tracked pointer and does
                                         // nothing once the object is gone.
                                         if (self)
                                             self->openWhatsAppCenter();
                                     });
            else
                m_workshop.showSnack(QStringLiteral("WhatsApp"), texts.notLinked);
            co_return;
        }
    }
    const qint64 sendMs = Clock::instance().nowMs();
    int sent = 0;
    int failed = 0;
    // Messages go one after another, each waiting for the reply to the one before. Of five
    // messages, one without a usable number and one refused by the service give 3 sent and 2
    // failed, and the run still reaches the last.
    for (const WhatsappMessage& message : messages) {
        const QString phone = customerWhatsappNumber(m_workshop, message.phone);
        if (phone.isEmpty()) {
            ++failed;
            continue;
        }
        try {
            co_await postWhatsapp(message.body(phone, sendMs));
            // Tested after the wait on both the success and the failure path, because the next
            // round and the closing notice use members of this object.
            if (!self)
                co_return;
            ++sent;
        } catch (const std::exception& e) {
            if (!self)
                co_return;
            // The client keeps the failure as the last WhatsApp error.
            qWarning().noquote() << texts.logWhat << "error:" << e.what();
            ++failed;
        }
    }
    // One failure is enough for the mixed text, which takes the sent count first and the failed
    // count second.
    if (failed > 0)
        m_workshop.showSnack(QStringLiteral("WhatsApp"), texts.partlyFailed.arg(sent).arg(failed));
    else
        m_workshop.showSnack(QStringLiteral("WhatsApp"), texts.allSent.arg(sent), false);
}

void PromotionOperations::openWhatsAppCenter()
{
    // Stays false in three cases: no runner is set, the runner reports that it did not run the
    // action, or it throws. All three end in the same notice.
    bool ran = false;
    try {
        ran = m_shellActions && m_shellActions->run(ShellAction::OpenWhatsAppCenter);
    } catch (const std::exception& e) {
        qWarning().noquote() << "Opening the WhatsApp center failed:" << e.what();
    }
    if (!ran)
        m_workshop.feedback()->requestSnack(tr(QStringLiteral("قريباً"), QStringLiteral("Coming soon")),
                                            tr(QStringLiteral("هذه الميزة غير متوفرة في هذه النسخة بعد"),
                                               QStringLiteral("This feature is not available in this version yet")),
                                            false);
}
