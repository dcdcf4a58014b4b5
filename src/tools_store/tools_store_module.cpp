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
    context.setShellEntryPage(QStringLiteral("toolsStore"), kToolsStorePage);

    WorkshopHooks& hooks = workshop.hooks();
    hooks.resumed.join(kResumeListener, [&client] { client.notifyResumed(); });
    context.atEnd([&hooks] { hooks.resumed.leave(kResumeListener); });
}
