#include "promotions/promotions_module.h"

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
}
