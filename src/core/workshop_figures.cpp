// The badge figures of the features around the shell, over the loaded lists.
#include "core/money_format.h"
#include "core/workshop_controller.h"
#include "inventory/product_location_figures.h"
#include "platform/clock.h"
#include "promotions/rules/promotion_figures.h"
#include "receivables/rules/receivables_figures.h"

#include <initializer_list>

void WorkshopController::connectBadgeFigures()
{
    // A list model announces every reload of its table through `contentChanged`, so the
    // figures follow the reload whatever path it took.
    using Lists = std::initializer_list<RecordListModel*>;
    for (RecordListModel* list : Lists{&m_expenses, &m_installmentPlans, &m_installmentPayments})
        connect(list, &RecordListModel::contentChanged, this, &WorkshopController::receivablesFiguresChanged);
    for (RecordListModel* list : Lists{&m_raffleCampaigns, &m_discountCoupons})
        connect(list, &RecordListModel::contentChanged, this, &WorkshopController::promotionFiguresChanged);
    for (RecordListModel* list : Lists{&m_inventoryItems, &m_retailProducts, &m_productLocations})
        connect(list, &RecordListModel::contentChanged, this, &WorkshopController::inventoryFiguresChanged);
    // The payments per ticket follow their list: a reload that only put payments in adds them;
    // any other change drops the sums, built again when read.
    connect(&m_devicePayments, &RecordListModel::contentChanged, this, [this] {
        const std::optional<ListPatch>& patch = m_devicePayments.lastPatch();
        if (!m_ticketPaidSums || !patch || !patch->changed.empty() || !patch->removed.empty()) {
            m_ticketPaidSums.reset();
            return;
        }
        const auto& payments = m_devicePayments.records();
        for (size_t at : patch->inserted) {
            if (at >= payments.size()) {
                m_ticketPaidSums.reset();
                return;
            }
            m_ticketPaidSums->add(payments[at].deviceId, payments[at].amount);
        }
    });
    connect(this, &WorkshopController::tivranoSectionEnabledRemoteChanged, this,
            &WorkshopController::canShowTivranoSectionChanged);
    connect(this, &WorkshopController::countryCodeChanged, this, &WorkshopController::canShowTivranoSectionChanged);
}

const TicketPaidSums& WorkshopController::ticketPaidSums() const
{
    if (!m_ticketPaidSums)
        m_ticketPaidSums.emplace(devicePayments());
    return *m_ticketPaidSums;
}

bool WorkshopController::isWhatsappConnected() const
{
    return m_whatsappConnectionStatus.trimmed().toLower() == u"open";
}

void WorkshopController::noteWhatsappSession(const std::optional<QString>& connectionStatus,
                                             const std::optional<QString>& linkedPhone)
{
    if (connectionStatus)
        setWhatsappConnectionStatus(*connectionStatus);
    if (linkedPhone)
        setWhatsappLinkedPhone(*linkedPhone);
}

bool WorkshopController::canShowTivranoSection() const
{
    return m_tivranoSectionEnabledRemote && m_countryCode.trimmed().toUpper() == u"IQ";
}

int WorkshopController::activeExpenseCount() const
{
    return ::activeExpenseCount(m_expenses.records());
}

int WorkshopController::activeInstallmentPlanCount() const
{
    return ::activeInstallmentPlanCount(m_installmentPlans.records(), m_installmentPayments.records(),
                                        [](double amount) { return ::roundMoney(amount); });
}

int WorkshopController::endedRaffleCampaignCount() const
{
    return ::endedRaffleCampaignCount(m_raffleCampaigns.records(), Clock::instance().nowMs());
}

int WorkshopController::activeDiscountCouponCount() const
{
    return ::activeDiscountCouponCount(m_discountCoupons.records(), Clock::instance().nowMs());
}

int WorkshopController::productsWithoutLocationCount() const
{
    return ::productsWithoutLocationCount(m_inventoryItems.records(), m_retailProducts.records(),
                                          m_productLocations.records());
}
