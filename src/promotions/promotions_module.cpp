#include "promotions/promotions_module.h"

#include "core/workshop_controller.h"
#include "modularity/shell_registry.h"
#include "promotions/promotion_operations.h"
#include "promotions/promotions_sorani.h"
#include "whatsapp/templates/whatsapp_service.h"

void PromotionsModule::prepare(AppContext& context)
{
    context.addSoraniDictionary(promotionsSoraniEntries());
}

void PromotionsModule::connect(AppContext& context)
{
    PromotionOperations& promotions = context.make<PromotionOperations>(context.workshop());
    context.publish(promotions);
    promotions.setWhatsappService(context.find<WhatsappService>());
    promotions.runShellAction = [](const QString& action) { return ShellRegistry::instance().run(action); };
    // The Discounts pane keeps its place, texts and badge; only its page is new.
    context.setShellEntryPage(QStringLiteral("discounts"), QStringLiteral("qrc:/Korvanta/Promotions/DiscountsPage.qml"));
    context.setShellEntryPage(QStringLiteral("raffles"), QStringLiteral("qrc:/Korvanta/Promotions/RafflesPage.qml"));
    // Their badges: the campaigns waiting for a draw and the coupons still usable (both read
    // against the clock at each read).
    WorkshopController& workshop = context.workshop();
    context.addBadgeSource(QStringLiteral("promotions"),
                           {[&promotions](BadgeFigures& f) {
                                f.endedRaffleCampaignCount = promotions.endedRaffleCampaignCount();
                                f.activeDiscountCouponCount = promotions.activeDiscountCouponCount();
                            },
                            [&workshop](QObject* receiver, const std::function<void()>& changed) {
                                for (RecordListModel* list : {workshop.raffleCampaignsModel(), workshop.discountCouponsModel()})
                                    QObject::connect(list, &RecordListModel::contentChanged, receiver, changed);
                            }});
}
