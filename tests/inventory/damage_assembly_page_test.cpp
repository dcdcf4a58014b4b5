/*
 * Drives the damage and assembly pages as a user would, by clicks and typed keys on a page stack,
 * and then compares what the page shows with what reached the database. The host page offers small
 * functions that open a page and tell whether it opened, and the tests call them by name. The
 * depth of the stack shows whether a form is open, was refused or has closed after saving. Tests
 * put rows straight into the database, so they reload the workshop before they open a page that
 * needs them. The whole set is repeated for each look.
 */
#include "inventory_pages_fixture.h"

#include "shell/shell_entries.h"
#include "support/page_host.h"

namespace {

// A page stack as the root view has it, without its slides, with the openers the shell, the
// spare-parts page and the assemblies pane call.
const QByteArray kHost = stackHostOf("import Korvanta.Inventory", "Item {}", {}, R"(
    function openDamage(itemId) { return InventoryForms.openDamageForm(itemId, 0) !== null; }
    function openTicketDamage(deviceId) { return InventoryForms.openDamageForm(0, deviceId) !== null; }
    function openShell(unused) { return Navigator.push("qrc:/Korvanta/Shell/MainShell.qml", {}, {}) !== null; }
    function openDamageFor(itemId, deviceId) { return InventoryForms.openDamageForm(itemId, deviceId) !== null; }
    function openAssemblies(unused) { return Navigator.push("qrc:/Korvanta/Inventory/InventoryAssembliesPage.qml", {}, {}) !== null; }
)");

// The damage form in both modes and the assembly form with its pickers, driven by mouse and
// keys in every language and theme; any QML warning fails the test.
class DamageAssemblyPages : public InventoryPagesFixture
{
protected:
    void SetUp() override
    {
        // The base goes first, because the loader and snacks used below are not set up here.
        InventoryPagesFixture::SetUp();
        root = loader->loadText(kHost, {}, 1280, 1900);
        loader->settle();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use root
        // without checking it.
        ASSERT_TRUE(root) << loader->warnings().join(QLatin1Char('\n')).toStdString();
        // Drops messages from the start, so that lastSnack reports what the test itself caused.
        snacks->clear();
    }
    // Writes past the workshop's own operations, so the loaded lists don't know the new stock
    // until the test calls loadData.
    qint64 addStock(const QString& name, qint64 quantity, double cost)
    {
        const qint64 id = addPart(name);
        db().execute(QStringLiteral("UPDATE inventory_items SET quantity = ?, unitCost = ? WHERE id = ?"), {quantity, cost, id});
        return id;
    }
    // The part's cost may be absent. The last flag says whether the part came from stock, and the
    // tests below use it to get the form's stock mode or the ticket's own part.
    qint64 addTicket(const QString& partName, std::optional<double> partCost, bool fromInventory)
    {
        DeviceModel d;
        d.ticketId = QStringLiteral("48213377");
        d.customerName = QStringLiteral("Karwan");
        d.customerPhone = QStringLiteral("07501234567");
        d.partName = partName;
        d.partCost = partCost;
        d.partFromInventory = fromInventory;
        return insertStamped(db(), u"devices", std::move(d));
    }
    qint64 stock(qint64 id) { return db().queryCount(QStringLiteral("SELECT quantity FROM inventory_items WHERE id = ?"), {id}); }
    qint64 rows(const char* table) { return db().queryCount(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))); }
};

TEST_P(DamageAssemblyPages, StockDamageChecksOnSaveAndWritesOnce)
{
    // With no parts at all the form does not open, and a message says why.
    EXPECT_FALSE(call("openDamage"));
    EXPECT_EQ(lastSnack(), tr("أضف قطعة للمخزون أولاً قبل تسجيل التلف", "Add an inventory item first before recording damage"));
    const qint64 empty = addStock(QStringLiteral("Flex"), 0, 4);
    const qint64 glass = addStock(QStringLiteral("Glass"), 3, 12.5);
    workshop().loadData();
    // A part of the card is chosen whatever its stock; the quantity check refuses it.
    ASSERT_TRUE(call("openDamage", double(empty)));
    EXPECT_EQ(text("itemFieldTitle"), QStringLiteral("Flex"));
    EXPECT_FALSE(find("sourceChips")->isVisible());
    EXPECT_FALSE(find("linkedDeviceBanner")->isVisible());
    // Refused because Flex has 0 in stock. A depth of 2, the host's first page and the form, shows
    // that the form stayed open for correction.
    click("saveButton");
    EXPECT_EQ(text("quantityFieldError"), tr("الكمية أكبر من المتاح", "Quantity exceeds available stock"));
    EXPECT_EQ(depth(), 2);

    click("itemFieldBox");
    type("pickerSearch", QStringLiteral("gla"));
    key(Qt::Key_Return);
    EXPECT_EQ(text("itemFieldTitle"), QStringLiteral("Glass"));
    // A cost already in the field stays when another part is picked.
    EXPECT_EQ(form()->property("unitCostText").toString(), QStringLiteral("4.00"));
    // The leading zeros don't hide the size of the number: 7 is more than the 3 in stock.
    type("quantityFieldInput", QStringLiteral("007"));
    click("saveButton");
    EXPECT_EQ(text("quantityFieldError"), tr("الكمية أكبر من المتاح", "Quantity exceeds available stock"));
    type("quantityFieldInput", QStringLiteral("3"));
    type("unitCostFieldInput", QStringLiteral("12.5"));
    // 3 pieces at 12.5 make 37.5, and the summary shows it before anything is saved.
    EXPECT_EQ(text("summaryTotal"), workshop().regional()->formatMoney(37.5));
    click("resolutionOption1");
    EXPECT_EQ(text("summaryImpact"), tr("تخصم من الربح", "Deducted from profit"));
    click("saveButton");
    EXPECT_EQ(depth(), 1);
    EXPECT_EQ(stock(glass), 0);
    // One row in all, so neither of the two refused saves left anything behind.
    ASSERT_EQ(rows("inventory_damages"), 1);
    EXPECT_EQ(ops().damages().totalInventoryDamageLoss(), 37.5);
}

// The ticket's part was bought outside the stock, so the form starts on a card with the ticket's
// own part name and cost, and the stock field stays hidden.
TEST_P(DamageAssemblyPages, TicketDamageStartsOnTheTicketsOwnPart)
{
    const qint64 glass = addStock(QStringLiteral("Glass"), 2, 9);
    const qint64 ticket = addTicket(QStringLiteral("LCD"), 35.0, false);
    workshop().loadData();
    ASSERT_TRUE(call("openTicketDamage", double(ticket)));
    EXPECT_TRUE(find("sourceChips")->isVisible());
    EXPECT_TRUE(find("manualPartCard")->isVisible());
    EXPECT_FALSE(find("itemField")->isVisible());
    EXPECT_EQ(text("manualPartName"), QStringLiteral("LCD"));
    EXPECT_EQ(form()->property("unitCostText").toString(), QStringLiteral("35.00"));
    EXPECT_TRUE(text("linkedDeviceText").contains(QStringLiteral("48213377")));

    // Stock and back: the first stocked part fills the cost, the ticket's part restores its own.
    click("fromStockChip");
    // Switching the source replaces the cost, 35.00 by 9.00. That differs from picking another
    // part inside stock mode, where the test above keeps 4.00.
    EXPECT_EQ(text("itemFieldTitle"), QStringLiteral("Glass"));
    EXPECT_EQ(form()->property("unitCostText").toString(), QStringLiteral("9.00"));
    click("devicePartChip");
    EXPECT_EQ(form()->property("unitCostText").toString(), QStringLiteral("35.00"));

    type("quantityFieldInput", QStringLiteral("2"));
    click("saveButton");
    EXPECT_EQ(depth(), 1);
    // Stops before front() is called on a list that might be empty.
    ASSERT_EQ(workshop().lists().stock().inventoryDamages().size(), 1u);
    const InventoryDamageModel& d = workshop().lists().stock().inventoryDamages().front();
    // An item id of 0 marks damage that belongs to no stocked part. The link to the ticket carries
    // it instead, and the cost is 2 times 35.
    EXPECT_EQ(d.itemId, 0);
    EXPECT_EQ(d.deviceId, ticket);
    EXPECT_EQ(d.deviceTicketId, QStringLiteral("48213377"));
    EXPECT_EQ(d.totalCost, 70);
    // No resolution was clicked, so this is the form's default for a ticket's part.
    EXPECT_EQ(d.resolution, InventoryDamageResolution::ReturnToSupplier);
    // Glass was chosen for a moment and then given up again, so its stock must not have moved.
    EXPECT_EQ(stock(glass), 2);
}

// A ticket's damaged part counted past the stock limit is refused with the limit's message; it
// is never kept as 9,999,999.
TEST_P(DamageAssemblyPages, TicketDamagePastTheStockLimitIsRefused)
{
    const qint64 ticket = addTicket(QStringLiteral("LCD"), 35.0, false);
    workshop().loadData();
    ASSERT_TRUE(call("openTicketDamage", double(ticket)));
    find("quantityFieldInput")->setProperty("text", QString());
    // The ticket's own part has no stock to compare with, so 12000000 meets the general limit and
    // not the available quantity.
    type("quantityFieldInput", QStringLiteral("12000000"));
    click("saveButton");
    EXPECT_EQ(text("quantityFieldError"),
              tr("الكمية تتجاوز الحد الأعلى للمخزون 9,999,999", "Quantity exceeds the stock limit of 9,999,999"));
    EXPECT_EQ(rows("inventory_damages"), 0);
    EXPECT_EQ(depth(), 2);
    loader->expectNoWarnings();
}

TEST_P(DamageAssemblyPages, TicketsStockedPartOpensInStockMode)
{
    addStock(QStringLiteral("Glass"), 2, 9);
    // The lower case and the space at the end are deliberate. The ticket writes Battery inside a
    // list split by a plus sign and an Arabic comma, and the match must still be found.
    const qint64 battery = addStock(QStringLiteral("battery "), 1, 6);
    const qint64 ticket = addTicket(QStringLiteral("Glass + Battery، Flex"), 30.0, true);
    workshop().loadData();
    // Looked up after the reload, since the ticket was written straight into the database. The
    // lookup can give null, so it is checked before use.
    const DeviceModel* device = ops().damages().deviceById(ticket);
    ASSERT_TRUE(device);
    // The ticket page's opener, as its hook runs it: with nobody showing pages it says so
    // and is done at once.
    QCoro::Task<void> unanswered = openDeviceDamageForm(ops(), *device);
    // Nothing is connected to the request signal yet, so no page could ever finish the task. It
    // must therefore be complete already, or its caller would wait for good.
    EXPECT_TRUE(unanswered.isReady());
    EXPECT_EQ(lastSnack(), tr("هذه الميزة غير متوفرة في هذه النسخة بعد", "This feature is not available in this version yet"));
    // With root as the context object, the connection ends when root is destroyed.
    QObject::connect(&ops(), &InventoryOperations::damageFormRequested, root, [this](double item, double dev) {
        QVariant ignored;
        // Functions written in QML take and return QVariant, so both the arguments and the result
        // are passed in that type.
        QMetaObject::invokeMethod(root, "openDamageFor", Q_RETURN_ARG(QVariant, ignored), Q_ARG(QVariant, item), Q_ARG(QVariant, dev));
    });
    QCoro::Task<void> second = openDeviceDamageForm(ops(), *device);
    loader->settle();
    ASSERT_EQ(depth(), 2);
    // The task stays open as long as the form does, and closing the form completes it. A caller
    // can thus wait for the user to be done.
    EXPECT_FALSE(second.isReady());
    EXPECT_FALSE(find("manualPartCard")->isVisible());
    // Glass is in stock too and comes first in the ticket's text, yet the form opens on the
    // battery.
    EXPECT_EQ(form()->property("selectedItemId").toDouble(), double(battery));
    click("closeButton");
    EXPECT_EQ(depth(), 1);
    EXPECT_TRUE(second.isReady());
}

TEST_P(DamageAssemblyPages, AssemblyFormPicksItsProductAndPartsByKeyboard)
{
    EXPECT_TRUE(call("openAssemblies"));
    EXPECT_TRUE(find("emptyState")->isVisible());
    click("newAssemblyButton");
    // The assemblies page is the second on the stack. Without parts the button adds no third page.
    EXPECT_EQ(depth(), 2);
    EXPECT_EQ(lastSnack(), tr("أضف قطع غيار للمخزون أولاً قبل إنشاء تجميع", "Add spare parts before creating an assembly"));

    const qint64 board = addStock(QStringLiteral("Board"), 4, 10);
    const qint64 charger = addProduct(QStringLiteral("Charger"), std::nullopt, QStringLiteral("CH-9"));
    db().execute(QStringLiteral("UPDATE retail_products SET sellPrice = 40, quantity = 1 WHERE id = ?"), {charger});
    // A second product, so that the search has something to filter out. Cable does not contain the
    // letters ch.
    addProduct(QStringLiteral("Cable"));
    workshop().loadData();
    click("newAssemblyButton");
    ASSERT_EQ(depth(), 3);
    EXPECT_FALSE(find("saveButton")->isEnabled());

    click("finalProductSelector");
    QQuickItem* search = find("retailPickerSearch");
    // The search field must have the focus as soon as the picker opens, so that typing works
    // without another click.
    ASSERT_TRUE(search && search->hasActiveFocus());
    type("retailPickerSearch", QStringLiteral("ch"));
    key(Qt::Key_Return);
    EXPECT_EQ(form()->property("finalName").toString(), QStringLiteral("Charger"));
    EXPECT_EQ(form()->property("sellPriceText").toString(), QStringLiteral("40.00"));
    EXPECT_TRUE(find("clearProductButton")->isVisible());

    click("addComponentButton");
    type("pickerSearch", QStringLiteral("board"));
    key(Qt::Key_Return);
    // Raises the component from 1 to 2 pieces per unit made.
    click("increaseButton0");
    type("producedFieldInput", QStringLiteral("3"));
    // 2 per unit for 3 units is 6 of the 4 on the shelf: marked short, Save stays off.
    EXPECT_EQ(text("componentRequired0"), tr("المطلوب: ", "Required: ") + QStringLiteral("6"));
    EXPECT_FALSE(find("saveButton")->isEnabled());
    // 2 units need 4 pieces, exactly what is there, and using up the whole stock is allowed.
    type("producedFieldInput", QStringLiteral("2"));
    EXPECT_TRUE(find("unitProfitFigure")->isVisible());
    EXPECT_TRUE(find("saveButton")->isEnabled());
    click("saveButton");
    EXPECT_EQ(depth(), 2);
    EXPECT_EQ(stock(board), 0);
    // The product had 1 piece before, and the 2 made are added to it.
    EXPECT_EQ(db().queryCount(QStringLiteral("SELECT quantity FROM retail_products WHERE id = ?"), {charger}), 3);
    EXPECT_TRUE(find("assemblyCard0")->isVisible());
}

TEST_P(DamageAssemblyPages, AssemblyWhoseOutputWasSoldCannotBeEdited)
{
    const qint64 board = addStock(QStringLiteral("Board"), 5, 3);
    workshop().loadData();
    InventoryAssemblyInput in;
    in.finalName = QStringLiteral("Kit");
    in.quantityProduced = 4;
    // One board per kit, so the 4 kits use 4 of the 5 boards and leave 1.
    in.components = {{board, 1}};
    ASSERT_TRUE(ops().assemblies().createInventoryAssembly(in));
    const qint64 kit = workshop().lists().stock().inventoryAssemblies().front().finalItemId;
    // Lowers the kits from 4 to 3 as a sale would. With one gone, the assembly can no longer be
    // undone in full, and both editing and deleting depend on that.
    db().execute(QStringLiteral("UPDATE retail_products SET quantity = 3 WHERE id = ?"), {kit});
    workshop().loadData();
    ASSERT_TRUE(call("openAssemblies"));
    click("editButton0");
    ASSERT_EQ(depth(), 3);
    EXPECT_TRUE(form()->property("editMode").toBool());
    EXPECT_TRUE(find("cannotEditWarning")->isVisible());
    EXPECT_FALSE(find("saveButton")->isEnabled());
    // Edit mode counts what the revert gives back: 1 left plus 4 used.
    EXPECT_TRUE(form()->property("components").value<QObject*>()->property("componentRows").toList().front().toMap().value(QStringLiteral("costLine")).toString().endsWith(QStringLiteral(": 5")));
    click("closeButton");
    click("deleteButton0");
    click("confirmDeleteButton");
    // Deleting can be confirmed, but it is refused afterwards. The row stays, and the board count
    // remains 1 because no parts were given back.
    EXPECT_EQ(snacks->last().at(0).toString(), tr("لا يمكن الحذف", "Cannot delete"));
    EXPECT_EQ(rows("inventory_assemblies"), 1);
    EXPECT_EQ(stock(board), 1);
}

TEST_P(DamageAssemblyPages, TheShellsHeaderOpensTheDamageFormAndItsPaneShowsTheAssemblies)
{
    // Has to run before the lookup, since this call adds the module's entries to the shell.
    InventoryModule::addShellEntries(*app);
    const std::optional<UtilityPane> pane = findUtilityPane(QStringLiteral("assemblies"));
    ASSERT_TRUE(pane);
    EXPECT_EQ(pane->page, QStringLiteral("qrc:/Korvanta/Inventory/InventoryAssembliesPage.qml"));
    // One stocked part is enough to let the damage form open. Without it the form is refused, as
    // the first test shows.
    addStock(QStringLiteral("Glass"), 2, 9);
    // Both marks are stored before the shell is opened, so it starts as it would for a user who
    // has already seen the policy and the hint.
    workshop().saveSetting(Setting::privacyPolicyAcceptedAtMs, 1);
    workshop().saveSetting(Setting::startupHintShownAtMs, 1);
    workshop().loadData();
    ASSERT_TRUE(call("openShell"));
    // Kept now, because top() will return the damage form once the action has run. The shell is
    // needed again after that form closes.
    QQuickItem* shell = top();
    QMetaObject::invokeMethod(shell, "runAction", Q_ARG(QVariant, QStringLiteral("recordDamage")));
    loader->settle();
    ASSERT_EQ(depth(), 3);
    EXPECT_EQ(top()->objectName(), QStringLiteral("inventoryDamageFormPage"));
    click("closeButton");
    ASSERT_EQ(depth(), 2);
    QObject* layout = shell->findChild<QObject*>(QStringLiteral("shellLayout"));
    ASSERT_TRUE(layout);
    QObject* utility = layout->property("pane").value<QObject*>();
    ASSERT_TRUE(utility);
    // The argument is a QString here but a QVariant for runAction above. A call by name with Q_ARG
    // has to match the types the method was declared with.
    QMetaObject::invokeMethod(utility, "open", Q_ARG(QString, QStringLiteral("assemblies")));
    loader->settle();
    QQuickItem* page = find("inventoryAssembliesPage");
    ASSERT_TRUE(page && page->isVisible());
    // In the pane the page knows that it is embedded and hides its own title bar. The list is
    // empty because a part was added but nothing was assembled.
    EXPECT_TRUE(page->property("embedded").toBool());
    EXPECT_FALSE(page->findChild<QQuickItem*>(QStringLiteral("titleBar"))->isVisible());
    EXPECT_TRUE(page->findChild<QQuickItem*>(QStringLiteral("emptyState"))->isVisible());
}

// Each test in the class runs once for every entry of kLooks, so expected texts go through tr
// instead of being fixed in one language.
INSTANTIATE_TEST_SUITE_P(Looks, DamageAssemblyPages, ::testing::ValuesIn(kLooks), LookName());

} // namespace
