#pragma once

#include "data/promotion_records.h"
#include "promotions/coupon_delivery.h"
#include "promotions/rules/coupon_eligibility.h"
#include "promotions/coupon_rules.h"
#include "promotions/raffle_operations.h"
#include "promotions/raffle_rules.h"

#include <QCoro/QCoroTask>
#include <nlohmann/json_fwd.hpp>

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <vector>

class QJSEngine;
class QQmlEngine;
class ShellActionRunner;
class WorkshopController;
class WhatsappService;
class WhatsappLink;

// What a distribution asks for: the coupon every eligible customer gets (title, target, type,
// value, minimum, uses, validity, note), who is eligible, and whether the coupons go out on
// WhatsApp.
struct CouponDistribution
{
    DiscountCouponModel coupon;
    EligibilityRule rule;
    bool sendWhatsapp = false;
};

// The discount coupons: the single coupon's save, delete, pause and use, the counters over
// every coupon, who is eligible for a distribution, the distribution itself in one transaction
// and the delivery of its coupons on WhatsApp (its part `delivery`). The prize draws are its
// part `raffles`. Writes follow the one road (checks, isBusy, one store call, reload,
// data-version bump, message).
class PromotionOperations : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PromotionOps)
    QML_SINGLETON
    Q_PROPERTY(int allDiscountCouponCount READ allDiscountCouponCount NOTIFY couponsChanged)
    Q_PROPERTY(int activeDiscountCouponCount READ activeDiscountCouponCount NOTIFY couponsChanged)
    Q_PROPERTY(int usedDiscountCouponCount READ usedDiscountCouponCount NOTIFY couponsChanged)
    Q_PROPERTY(int expiredDiscountCouponCount READ expiredDiscountCouponCount NOTIFY couponsChanged)
    // Set while a distribution's coupons are being sent; the writes are done by then.
    Q_PROPERTY(bool isSendingCoupons READ isSendingCoupons NOTIFY isSendingCouponsChanged)
    Q_PROPERTY(RaffleOperations* raffles READ rafflesObject CONSTANT)
    // Whether the WhatsApp link is up (down where WhatsApp is not composed).
    Q_PROPERTY(bool isWhatsappConnected READ isWhatsappConnected NOTIFY whatsappLinkChanged)

public:
    explicit PromotionOperations(WorkshopController& workshop, QObject* parent = nullptr);
    ~PromotionOperations() override;

    static void setQmlInstance(PromotionOperations* operations);
    static PromotionOperations* qmlInstance();
    static PromotionOperations* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    WorkshopController& workshop() const { return m_workshop; }
    // The WhatsApp service the coupons are sent through (the application's one, which
    // outlives this); without it nothing is sent.
    void setWhatsappService(const WhatsappService* service) { m_whatsapp = service; }
    const WhatsappService* whatsappService() const { return m_whatsapp; }
    // The WhatsApp link (the application's one, which outlives this).
    void setWhatsappLink(const WhatsappLink* link);
    bool isWhatsappConnected() const;

    // --- one coupon ----------------------------------------------------------------------
    // Inserts (no id) or updates the coupon; refused with its message and nothing written.
    bool saveDiscountCoupon(const DiscountCouponModel& coupon);
    Q_INVOKABLE QString generateDiscountCouponCode() const;
    bool deleteDiscountCoupon(const DiscountCouponModel& coupon);
    // Writes only the active flag and the update time; no message when it worked.
    bool toggleDiscountCouponActive(const DiscountCouponModel& coupon, bool active);
    const DiscountCouponModel* discountCouponById(qint64 id) const;

    // The page's actions by the coupon's id, read from the loaded list at the moment of the
    // press (never a copy the page kept).
    Q_INVOKABLE bool useCoupon(double couponId);
    Q_INVOKABLE bool toggleCoupon(double couponId);
    Q_INVOKABLE bool deleteCoupon(double couponId);
    Q_INVOKABLE void copyCouponCode(double couponId);
    Q_INVOKABLE QString couponCode(double couponId) const;
    // Reads every list again (the page's pull and its refresh button).
    Q_INVOKABLE void reload();

    int allDiscountCouponCount() const;
    int activeDiscountCouponCount() const;
    int usedDiscountCouponCount() const;
    int expiredDiscountCouponCount() const;

    // --- distribution --------------------------------------------------------------------
    // Reads only the loaded lists, through an index built once per reload.
    std::vector<RaffleParticipant> discountEligibleCustomersFor(const EligibilityRule& rule) const;
    ZeroEligibleReason zeroEligibleReason(const EligibilityRule& rule) const;
    std::optional<qint64> earliestEligibleTransactionMs() const;
    // Checks the request, writes one coupon per eligible customer in one transaction (a
    // failure leaves none), reloads, reports; then, when asked, sends them. isBusy covers the
    // writes only; isSendingCoupons the sending. Answers the coupons created, 0 when refused
    // or failed, and 0 without a word while an earlier run is still sending.
    QCoro::Task<int> distributeDiscountCoupons(CouponDistribution request);
    bool isSendingCoupons() const { return m_isSendingCoupons; }

    // --- delivery ------------------------------------------------------------------------
    CouponDelivery& delivery() { return m_delivery; }
    const CouponDelivery& delivery() const { return m_delivery; }

    // --- prize draws ---------------------------------------------------------------------
    RaffleOperations& raffles() { return m_raffles; }
    const RaffleOperations& raffles() const { return m_raffles; }
    // The Prizes badge's figure.
    int endedRaffleCampaignCount() const { return m_raffles.endedRaffleCampaignCount(); }

    // The distribution sheet's "Link first": the shell's WhatsApp center, through the shell's
    // actions (the module gives them; they outlive these operations); an action nobody
    // registered says the feature is not there yet.
    Q_INVOKABLE void openWhatsAppCenter();
    void setShellActions(const ShellActionRunner* actions) { m_shellActions = actions; }
    const ShellActionRunner* shellActions() const { return m_shellActions; }

    QString tr(const QString& ar, const QString& en) const;
    QString tr(const PromotionText& text) const { return tr(text.ar, text.en); }

Q_SIGNALS:
    void couponsChanged();
    void whatsappLinkChanged();
    void isSendingCouponsChanged();
    // The lists eligibility reads changed (or the dial code): previews are worth reading again.
    void eligibilitySourcesChanged();

private:
    // The draws and the coupons' delivery send through the one WhatsApp seam below.
    friend class RaffleOperations;
    friend class CouponDelivery;

    RaffleOperations* rafflesObject() { return &m_raffles; }
    const EligibilityIndex& eligibilityIndex() const;
    // A list the index reads changed: its part of the index and the participants that read
    // it are worked out again when next asked.
    void markEligibilityStale(unsigned parts);
    void reloadAfterWrite();
    // One write with its data version under the busy flag, then the reload. A failure is
    // logged ("<logAction> failed: ...") and shown as `failed` with its reason; a success shows
    // `done`. Returns whether the write committed.
    bool writeAndReport(qint64 now, const char* what, const char* logAction, const QString& failed, const QString& done,
                        const std::function<void()>& write);
    void setSendingCoupons(bool sending);
    // The one place the WhatsApp service is called from.
    QCoro::Task<nlohmann::ordered_json> postWhatsapp(nlohmann::ordered_json body);
    QCoro::Task<void> refreshWhatsappStatus();

    // One message of a run: the recipient's phone as stored, and the body of its request for
    // the phone's WhatsApp digits at the run's send time.
    struct WhatsappMessage
    {
        QString phone;
        std::function<nlohmann::ordered_json(const QString& digits, qint64 sendMs)> body;
    };
    // What a run of messages says.
    struct WhatsappRunTexts
    {
        const char* logWhat;  // a failed request is logged as "<logWhat> error: ..."
        QString notLinked;    // the link is down, even after asking the service again
        bool offersLinking;   // `notLinked` offers "Link WhatsApp"
        QString partlyFailed; // %1 sent, %2 failed
        QString allSent;      // %1 sent
    };
    // A run of send_status_notification requests, one after another without a pause, after a
    // check of the link; a phone with no WhatsApp number, or a failed request, counts as
    // failed. One report at the end.
    QCoro::Task<void> sendEach(std::vector<WhatsappMessage> messages, WhatsappRunTexts texts);

    WorkshopController& m_workshop;
    const WhatsappService* m_whatsapp = nullptr;
    const WhatsappLink* m_whatsappLink = nullptr;
    const ShellActionRunner* m_shellActions = nullptr;
    // Built when first asked; a reload marks the parts of it that its lists feed as stale,
    // and the next question reads only those again, in the memory the index already holds.
    mutable EligibilityIndex m_index;
    mutable unsigned m_staleParts = EligibilityIndex::Everything;
    bool m_isSendingCoupons = false;
    CouponDelivery m_delivery{*this};
    // Last, so that it goes first: its draws use the index above.
    RaffleOperations m_raffles{*this, m_workshop};
};
