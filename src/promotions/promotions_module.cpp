/*
 * Registers the dictionary, operations and shell entries of coupons and prize draws with the
 * application. The dictionary goes in during prepare; connect then makes the operations object,
 * hands it the WhatsApp service, the link and the shell actions, and turns the two panes into
 * shell entries. The panes are built without pages, so connect looks the page up by the pane's
 * key. Badge figures are closures over the operations object, asked again after either list
 * reports a change.
 */
#include "promotions/promotions_module.h"

#include "core/workshop_controller.h"
#include "modularity/registry_shell_actions.h"
#include "modularity/shell_registry.h"
#include "promotions/promotion_operations.h"
#include "promotions/promotions_sorani.h"
#include "whatsapp/messages/whatsapp_link.h"
#include "whatsapp/messages/whatsapp_service.h"

void PromotionsModule::prepare(AppContext& context)
{
    context.addSoraniDictionary(promotionsSoraniEntries());
}

void PromotionsModule::connect(AppContext& context)
{
    // The badge closures below keep this reference, so the object has to live at least as long as
    // the shell entries that hold them.
    PromotionOperations& promotions = context.make<PromotionOperations>(context.workshop());
    context.publish(promotions);
    promotions.setWhatsappService(context.find<WhatsappService>());
    promotions.setWhatsappLink(context.find<WhatsappLink>());
    promotions.setShellActions(&context.make<RegistryShellActions>());
    // The keys must match those given in shellPanes: QHash::value answers an empty string for an
    // unknown key, and the pane would then be added without a page.
    const QHash<QString, QString> pages{{QStringLiteral("raffles"), QStringLiteral("qrc:/Korvanta/Promotions/RafflesPage.qml")},
                                        {QStringLiteral("discounts"), QStringLiteral("qrc:/Korvanta/Promotions/DiscountsPage.qml")}};
    // Their badges: the campaigns waiting for a draw and the coupons still usable (both read
    // against the clock at each read).
    WorkshopController& workshop = context.workshop();
    // The members are filled by position. The first two have the same type, so swapping them would
    // still compile and show the draws' count on the coupons' badge.
    const BadgeCounts counts{[&promotions] { return qint64(promotions.endedRaffleCampaignCount()); },
                             [&promotions] { return qint64(promotions.activeDiscountCouponCount()); },
                             [&workshop](QObject* receiver, const std::function<void()>& changed) {
                                 // The receiver is the connection's context object, so Qt drops
                                 // both connections when it is destroyed.
                                 for (RecordListModel* list : {workshop.lists().promotions().raffleCampaignsModel(), workshop.lists().promotions().discountCouponsModel()})
                                     QObject::connect(list, &RecordListModel::contentChanged, receiver, changed);
                             }};
    // Taken by value, so that the page can be set and the entry then moved into the context.
    for (ShellEntry pane : shellPanes(counts)) {
        pane.page = pages.value(pane.key);
        context.addShellEntry(std::move(pane));
    }
}

std::vector<ShellEntry> PromotionsModule::shellPanes(const BadgeCounts& counts)
{
    const auto pane = [](const char* key, int order, ShellText title, const char* icon, const char* accent,
                         ShellText subtitle, ShellText homeSubtitle, const ShellCount& figure, int homeOrder) {
        ShellEntry entry;
        entry.key = QString::fromLatin1(key);
        entry.order = order;
        entry.title = std::move(title);
        entry.icon = QString::fromLatin1(icon);
        entry.accent = QColor(QLatin1String(accent));
        entry.group = QStringLiteral("operations");
        // The same figure feeds both places, capped within the group and uncapped at home.
        entry.inGroup = ShellEntryPlace{{}, std::move(subtitle), ShellBadges::capped(figure), 1000};
        entry.atHome = ShellEntryPlace{{}, std::move(homeSubtitle), ShellBadges::uncapped(figure), homeOrder};
        return entry;
    };
    // After the stock alerts and assemblies, before the product locations.
    std::vector<ShellEntry> entries{
        pane("raffles", 80, {QStringLiteral("الجوائز"), QStringLiteral("Prizes")}, "gift", "#E11D48",
             {QStringLiteral("جوائز وسحب للفائزين من العملاء"), QStringLiteral("Customer prizes and winner draws")},
             {QStringLiteral("جوائز العملاء"), QStringLiteral("Customer prizes")}, counts.endedRaffleCampaigns, 10),
        pane("discounts", 90, {QStringLiteral("الخصومات"), QStringLiteral("Discounts")}, "ticket-percent", "#6D28D9",
             {QStringLiteral("كوبونات للصيانة أو المشتريات القادمة"), QStringLiteral("Coupons for next repairs or purchases")},
             {QStringLiteral("كوبونات العملاء"), QStringLiteral("Customer coupons")}, counts.activeDiscountCoupons, 11)};
    // Both lists' one follower reads the two entries again.
    entries.front().follow = counts.follow;
    return entries;
}
