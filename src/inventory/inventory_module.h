#pragma once

#include "modularity/app_context.h"
#include "data/ticket_records.h"

#include <QCoro/QCoroTask>

class InventoryOperations;

// The spare parts: their operations, the stock codes filled after each reload, the
// spare-parts page the device form opens, the damage form of a ticket's details page, the
// credit payment of a part sale, the part prints (barcode labels and sale receipts), the shell
// actions the spare parts raise, the Spare Parts section's page and part form, and the shell's
// entries of the stock alerts, assemblies, product locations and storehouse.
class InventoryModule final : public AppModule
{
public:
    // What the stock alerts', assemblies', product locations' and storehouse's badges read
    // (none where null), and the signals after which the stock is read again.
    struct BadgeCounts
    {
        ShellCount lowStockAlerts;
        ShellCount assemblies;
        ShellCount productsWithoutLocation;
        ShellCount lowRetailStock;
        ShellFollow follow;
    };
    static BadgeCounts badgeCounts(InventoryOperations& operations);

    void prepare(AppContext& context) override;
    void provide(AppContext& context) override;
    void connect(AppContext& context) override;

    // The controller's hooks, the shell's actions, pages and badges over spare parts built
    // elsewhere (a test's own): what connect() gives the operations it built.
    static void connect(AppContext& context, InventoryOperations& operations);
    // The recorder the debts page takes a part sale's credit payment through.
    static void providePartSalePayments(AppContext& context, InventoryOperations& operations);
    // The stock alerts, assemblies, product locations and storehouse entries, with the pages
    // of the locations and assemblies.
    static void addShellEntries(AppContext& context, const BadgeCounts& counts = {});
    // Those entries with their badges and the stock alerts' page, without the inventory's own
    // pages (the shell's own tests show them so).
    static std::vector<ShellEntry> shellPanes(const BadgeCounts& counts = {});
};

// The opener a ticket's details page runs (through the stock pages the module provides): the
// damage form for the ticket with the spare part its names point to, or the notice when there
// is nothing to write off; done when the form closes.
QCoro::Task<void> openDeviceDamageForm(InventoryOperations& operations, DeviceModel device);
