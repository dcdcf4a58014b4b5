/*
 * Joins the compatibility search to the application: prepare adds its Sorani dictionary entries,
 * and connect creates and publishes the operations, ties them to the cloud session if there is
 * one, and registers the pane and the full page. The session's flags are pushed into the
 * operations by a single callback.
 */
#include "compatibility/compatibility_module.h"

#include "cloud/vendor_client/cloud_session.h"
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
    CloudSession* cloud = context.find<CloudSession>();
    CompatibilityOperations& compatibility = context.make<CompatibilityOperations>(context.workshop(), cloud);
    context.publish(compatibility);
    if (cloud) {
        const auto follow = [cloud, &compatibility] {
            compatibility.setCloudSignedIn(cloud->isCloudSignedIn());
            compatibility.setCloudBusy(cloud->isCloudBusy());
        };
        // Run once by hand, so the flags match the session's present state without waiting for its
        // first change.
        follow();
        cloud->followCloudState(&compatibility, follow);
    }

    // The shell's pane shows the page embedded; the overflow action pushes it on its own.
    for (ShellEntry entry : shellPanes()) {
        // shellPanes leaves the page unset, so it is filled in here on a copy before the entry is
        // handed over.
        entry.page = kPanePage;
        context.addShellEntry(std::move(entry));
    }
    context.addShellPage(ShellAction::OpenCompatibility, kFullPage);
}

std::vector<ShellEntry> CompatibilityModule::shellPanes()
{
    return {ShellEntries::pane(150, "compatibility", {QStringLiteral("التوافقات"), QStringLiteral("Compatibility")}, "puzzle",
                               "#0891B2", "growth",
                               ShellEntries::place({QStringLiteral("بحث توافق القطع"), QStringLiteral("Parts fitment search")},
                                                   ShellBadges::word(QStringLiteral("بحث"), QStringLiteral("Search"))))};
}
