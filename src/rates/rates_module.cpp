#include "rates/rates_module.h"

#include "cloud/vendor_client/public_app_config.h"
#include "core/workshop_controller.h"
#include "modularity/shell_registry.h"
#include "rates/rates_operations.h"
#include "rates/rates_sorani.h"

#include <nlohmann/json.hpp>

namespace {

const QString kTivranoPage = QStringLiteral("qrc:/Korvanta/Rates/TivranoBorsaPage.qml");

} // namespace

std::vector<ShellEntry> RatesModule::shellPanes(std::function<bool()> mayShow, ShellFollow follow)
{
    const ShellText subtitle{QStringLiteral("أسعار البورصة في العراق"), QStringLiteral("Iraq borsa prices")};
    const BadgeRule live = ShellBadges::word(QStringLiteral("مباشر"), QStringLiteral("Live"));
    ShellEntry tivrano = ShellEntries::pane(120, "tivrano", {QStringLiteral("تيفرانو"), QStringLiteral("Tivrano")},
                                            "trending-up", "#0EA5E9", "communication", ShellEntries::place(subtitle, live),
                                            ShellEntries::place(subtitle, live, 6));
    tivrano.shown = [mayShow = std::move(mayShow)] { return mayShow && mayShow(); };
    tivrano.follow = std::move(follow);
    return {std::move(tivrano)};
}

std::vector<ShellEntry> RatesModule::shellPanes(RatesOperations& rates)
{
    return shellPanes([&rates] { return rates.canShowTivranoSection(); },
                      [&rates](QObject* receiver, const std::function<void()>& changed) {
                          QObject::connect(&rates, &RatesOperations::canShowTivranoSectionChanged, receiver, changed);
                      });
}

void RatesModule::prepare(AppContext& context)
{
    context.addSoraniDictionary(ratesSoraniEntries());
}

void RatesModule::connect(AppContext& context)
{
    // Where nothing may reach the network (pictures, tests) the quote service has no address.
    RatesOperations& rates = context.platform().readsBackendConfig
                                 ? context.make<RatesOperations>(context.workshop())
                                 : context.make<RatesOperations>(context.workshop(), [] { return QUrl(); });
    context.publish(rates);
    // The cloud module makes the public configuration only where the backend may be reached.
    if (PublicAppConfigOperations* config = context.find<PublicAppConfigOperations>()) {
        rates.setPublicConfigLoader([config](bool force) -> QCoro::Task<void> {
            co_await config->loadPublicAppConfig(force);
        });
    }
    // The gated pane shows the page embedded; the shell's action pushes it on its own, and
    // does nothing at all while the section may not be shown.
    for (ShellEntry entry : shellPanes(rates)) {
        entry.page = kTivranoPage;
        context.addShellEntry(std::move(entry));
    }
    context.addShellHost(QStringLiteral("tivranoPageOpener"), QStringLiteral("qrc:/Korvanta/Rates/TivranoPageOpener.qml"));
    context.addShellHandler(ShellAction::OpenTivranoBorsa, [&rates](const QString&) {
        rates.openTivranoBorsa();
        return true;
    });
}
