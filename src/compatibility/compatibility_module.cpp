#include "compatibility/compatibility_module.h"

#include "cloud/cloud_operations.h"
#include "compatibility/compatibility_operations.h"
#include "compatibility/compatibility_sorani.h"
#include "core/workshop_controller.h"
#include "modularity/shell_registry.h"

namespace {

const QString kPanePage = QStringLiteral("qrc:/Korvanta/Compatibility/CompatibilityPane.qml");
const QString kFullPage = QStringLiteral("qrc:/Korvanta/Compatibility/CompatibilityPage.qml");

} // namespace

void CompatibilityModule::prepare(AppContext& context)
{
    context.addSoraniDictionary(compatibilitySoraniEntries());
}

void CompatibilityModule::connect(AppContext& context)
{
    CloudOperations* cloud = context.find<CloudOperations>();
    CompatibilityCloudSession session;
    session.ensureCloudSession = [cloud](bool interactive) -> QCoro::Task<bool> {
        if (!cloud)
            co_return false;
        auto ensuring = cloud->ensureCloudSession(interactive);
        const bool available = co_await ensuring;
        co_return available;
    };
    // The account the requests name comes from the cloud's identity seam; without the cloud
    // feature it is empty, as when signed out.
    const CloudIdentity identity = cloud ? cloud->identity() : CloudIdentity();
    session.sessionToken = [identity] { return identity.currentSessionToken(); };
    session.accountEmail = [identity] { return identity.currentAccountEmail(); };
    session.clearCloudSession = [cloud]() -> QCoro::Task<void> {
        if (!cloud)
            co_return;
        auto clearing = cloud->clearCloudSession();
        co_await clearing;
        cloud->setDriveSession(false);
    };
    session.signIn = [cloud] {
        if (cloud)
            cloud->requestSignInToGoogleDrive();
    };
    CompatibilityOperations& compatibility = context.make<CompatibilityOperations>(context.workshop(), std::move(session));
    context.publish(compatibility);
    if (cloud) {
        compatibility.setCloudSignedIn(cloud->isCloudSignedIn());
        compatibility.setCloudBusy(cloud->isCloudBusy());
        QObject::connect(cloud, &CloudOperations::isCloudSignedInChanged, &compatibility,
                         [cloud, &compatibility] { compatibility.setCloudSignedIn(cloud->isCloudSignedIn()); });
        QObject::connect(cloud, &CloudOperations::isCloudBusyChanged, &compatibility,
                         [cloud, &compatibility] { compatibility.setCloudBusy(cloud->isCloudBusy()); });
    }

    // The shell's pane shows the page embedded; the overflow action pushes it on its own.
    context.setShellEntryPage(QStringLiteral("compatibility"), kPanePage);
    context.addShellPage(QStringLiteral("openCompatibility"), kFullPage);
}
