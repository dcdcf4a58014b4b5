/*
 * Adds the store's Sorani texts in `prepare`; `connect` then creates the client, publishes it and
 * adds the pane with its page. The client comes first because the URL opener, the publication and
 * the resume subscription all need it.
 */
#include "tools_store/tools_store_module.h"

#include "cloud/vendor_client/cloud_session.h"
#include "core/workshop_controller.h"
#include "tools_store/tools_store_client.h"
#include "tools_store/tools_store_sorani.h"

namespace {

const QString kToolsStorePage = QStringLiteral("qrc:/Korvanta/ToolsStore/ToolsStorePage.qml");
const QString kResumeListener = QStringLiteral("checkPendingDeposit");

} // namespace

void ToolsStoreModule::prepare(AppContext& context)
{
    context.addSoraniDictionary(toolsStoreSoraniEntries());
}

void ToolsStoreModule::connect(AppContext& context)
{
    WorkshopController& workshop = context.workshop();
    ToolsStoreClient& client = context.make<ToolsStoreClient>(workshop, context.find<CloudSession>());
    client.setUrlOpener(context.platform().urlOpener);
    context.publish(client);
    for (ShellEntry entry : shellPanes()) {
        entry.page = kToolsStorePage;
        context.addShellEntry(std::move(entry));
    }

    WorkshopHooks& hooks = workshop.hooks();
    // The lambda holds the client by reference, so the client has to live at least as long as this
    // subscription, which is handed to the context to keep.
    context.keep(hooks.resumed.subscribe(kResumeListener, [&client] { client.notifyResumed(); }));
}

std::vector<ShellEntry> ToolsStoreModule::shellPanes()
{
    const ShellText subtitle{QStringLiteral("أدوات وخدمات الصيانة"), QStringLiteral("Repair tools and services")};
    const BadgeRule badge = ShellBadges::word(QStringLiteral("متجر"), QStringLiteral("Store"));
    return {ShellEntries::pane(130, "toolsStore", {QStringLiteral("متجر الأدوات"), QStringLiteral("Tools Store")}, "wrench",
                               "#2563EB", "growth", ShellEntries::place(subtitle, badge), ShellEntries::place(subtitle, badge, 4))};
}
