/*
 * Drives the purchase form, the sale form, the return sheet and the part picker by mouse and keys,
 * and checks the messages, the page depth and the stored rows they leave. A test puts parts
 * straight into the store, reloads the workshop's lists, opens a page through a function of the
 * QML host, then types and clicks by object name. What a form shows is read back as item text or
 * form properties; what it wrote is read by SQL. The SQL writes go past the loaded lists, so the
 * reload has to stand between them and the opener.
 */
#include "inventory_pages_fixture.h"

#include "support/page_host.h"

namespace {

// A page stack as the root view has it, without its slides, with the openers the shell and
// the spare-parts page call.
const QByteArray kHost = stackHostOf("import Korvanta.Inventory", "Item {}", {},
                                      "function openPurchase(itemId) { return InventoryForms.openPurchaseForm(itemId) !== null; }\n"
                                      "function openSale(itemId) { return InventoryForms.openSaleForm(itemId) !== null; }\n"
                                      "function openPartsPage(unused) { Navigator.push(\"qrc:/Korvanta/Inventory/InventoryPage.qml\", {}, {}); }\n");

// The purchase and sale forms, the return sheet and the part picker, driven by mouse and
// keys in every language and theme; any QML warning fails the test.
class PartForms : public InventoryPagesFixture
{
protected:
    void SetUp() override
    {
        // The base connects the module and sets the look first; the host's QML is then loaded into
        // that state.
        InventoryPagesFixture::SetUp();
        root = loader->loadText(kHost, {}, 1280, 1700);
        loader->settle();
        // The fixture's helpers use root unchecked, so a host that failed to load stops the test
        // here, with the QML warnings as the reason.
        ASSERT_TRUE(root) << loader->warnings().join(QLatin1Char('\n')).toStdString();
        // Messages raised while loading are dropped, so lastSnack() answers for what the test
        // itself does.
        snacks->clear();
    }
    // Adds the part, then overwrites its stored row by SQL. The loaded lists know nothing of these
    // figures until the test calls loadData().
    qint64 addStock(const QString& name, qint64 quantity, double cost, const QString& supplier = {})
    {
        const qint64 id = addPart(name);
        db().execute(QStringLiteral("UPDATE inventory_items SET quantity = ?, unitCost = ?, supplierName = ? WHERE id = ?"),
                     {quantity, cost, supplier, id});
        return id;
    }
    // Reads the stored row, not the loaded list, so a form that changed only its own view would
    // not pass.
    qint64 stock(qint64 id) { return db().queryCount(QStringLiteral("SELECT quantity FROM inventory_items WHERE id = ?"), {id}); }
    qint64 rows(const char* table) { return db().queryCount(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))); }
    // Presses Save again from inside the first save, while the store is being written.
    void pressAgainWhileBusy()
    {
        // Call this with the form already open: the state is taken from the page on top now. It is
        // also the context of the connection, which therefore ends when the form is destroyed.
        QObject* state = form();
        QObject::connect(&controller->status(), &WorkshopStatus::isBusyChanged, state, [this, state] {
            // The signal comes when the busy state starts and again when it ends; only the start
            // is a moment inside the first save.
            if (workshop().status().isBusy()) {
                // Starts as true, so a call that never reaches save() is recorded as an accepted
                // second press and fails the test.
                bool again = true;
                QMetaObject::invokeMethod(state, "save", Q_RETURN_ARG(bool, again));
                secondPress = again;
            }
        });
    }

    // Empty until the second press has happened. An empty optional does not equal false, so the
    // tests' comparison also fails when the store never turned busy.
    std::optional<bool> secondPress;
};

TEST_P(PartForms, PurchaseFormChecksOnSaveKeepsInputOnRefusalAndWritesOnce)
{
    // With no part the opener says why and opens nothing.
    EXPECT_FALSE(call("openPurchase"));
    // A depth of 1 is the host's first item alone; an opened form makes it 2.
    EXPECT_EQ(depth(), 1);
    EXPECT_EQ(lastSnack(), tr("أضف قطعة للمخزون أولاً قبل تسجيل شراء من المورد",
                              "Add an inventory item first before recording supplier purchase"));

    // Four units below the limit of 9,999,999, so that a purchase of 10 would reach 10,000,005.
    const qint64 full = addStock(QStringLiteral("Screw"), 9'999'995, 0.0);
    const qint64 battery = addStock(QStringLiteral("Battery"), 2, 7.5, QStringLiteral("Rafidain"));
    workshop().loadData();
    ASSERT_TRUE(call("openPurchase", double(full)));
    EXPECT_EQ(text("itemFieldTitle"), QStringLiteral("Screw"));

    // Nothing typed: the supplier and the cost are refused under their fields.
    type("quantityFieldInput", {});
    // One press reports the three fields together, so a check must not stop at the first refusal.
    // The quantity was emptied by hand above, which makes its note independent of what the form
    // starts with.
    click("saveButton");
    EXPECT_EQ(text("supplierFieldError"), tr("اسم المورد مطلوب", "Supplier name is required"));
    EXPECT_EQ(text("quantityFieldError"), tr("أدخل كمية أكبر من صفر", "Enter quantity greater than zero"));
    EXPECT_EQ(text("unitCostFieldError"), tr("أدخل تكلفة صحيحة", "Enter a valid unit cost"));
    EXPECT_EQ(rows("inventory_purchases"), 0);

    // Past the stock limit: refused by the store, the page and every input stay.
    type("supplierFieldInput", QStringLiteral("Zagros"));
    type("quantityFieldInput", QStringLiteral("10"));
    type("unitCostFieldInput", QStringLiteral("1250"));
    click("saveButton");
    // The page may close only after the store has accepted the purchase; here the refusal comes
    // from the store, with every field valid by itself.
    EXPECT_EQ(depth(), 2);
    EXPECT_EQ(lastSnack(), tr("الكمية بعد الشراء تتجاوز الحد الأعلى للمخزون 9,999,999", "Stock after this purchase would exceed 9,999,999"));
    EXPECT_EQ(form()->property("supplierName").toString(), QStringLiteral("Zagros"));
    // The field groups the digits while they are typed: 1250 reads 1,250.
    EXPECT_EQ(form()->property("unitCostText").toString(), QStringLiteral("1,250"));
    EXPECT_TRUE(text("supplierFieldError").isEmpty());

    // Another part from the picker keeps the typed supplier and cost.
    click("itemFieldBox");
    ASSERT_TRUE(find("pickerSearch") && find("pickerSearch")->isVisible());
    // The search ignores case: "batt" finds "Battery", which becomes the first row.
    type("pickerSearch", QStringLiteral("batt"));
    click("pickerRow0");
    EXPECT_EQ(text("itemFieldTitle"), QStringLiteral("Battery"));
    EXPECT_EQ(form()->property("supplierName").toString(), QStringLiteral("Zagros"));

    // Hooked in after the refused attempts, so the only save it meets is the one that goes
    // through.
    pressAgainWhileBusy();
    click("saveButton");
    EXPECT_EQ(secondPress, false);
    EXPECT_EQ(depth(), 1);
    // The quantity of 10 typed for the first part was kept too: 2 in stock and 10 bought make 12.
    // A second accepted press would have made 22 and two rows.
    EXPECT_EQ(stock(battery), 12);
    EXPECT_EQ(rows("inventory_purchases"), 1);
}

TEST_P(PartForms, SaleFormShowsItsFiguresLiveAndClosesOnceSold)
{
    EXPECT_FALSE(call("openSale"));
    EXPECT_EQ(lastSnack(), tr("أضف قطعة للمخزون أولاً قبل تسجيل بيع", "Add an inventory item first before recording a sale"));
    const qint64 id = addStock(QStringLiteral("Charger"), 3, 10.0);
    workshop().loadData();
    ASSERT_TRUE(call("openSale", double(id)));
    EXPECT_EQ(form()->property("unitCostText").toString(), QStringLiteral("10.00"));
    EXPECT_TRUE(find("availableNote")->isVisible());

    // Four is one more than the stock of 3, and 100 paid is more than 4 at 10, which is 40; with
    // no buyer typed, one save has three fields to refuse.
    type("quantityFieldInput", QStringLiteral("4"));
    type("paidFieldInput", QStringLiteral("100"));
    click("saveButton");
    EXPECT_EQ(text("buyerFieldError"), tr("اسم المشتري مطلوب", "Buyer name is required"));
    EXPECT_EQ(text("quantityFieldError"), tr("الكمية أكبر من المتاح", "Quantity exceeds available stock"));
    EXPECT_EQ(text("paidFieldError"), tr("المدفوع أكبر من الإجمالي", "Paid amount exceeds total"));
    EXPECT_EQ(depth(), 2);

    // Two at 10 plus 2.5 profit each, 5 paid now: 25 in all, 20 owed, 5 profit.
    type("buyerFieldInput", QStringLiteral("Karwan"));
    type("quantityFieldInput", QStringLiteral("2"));
    // The switch is set on the form's state, not clicked; settling lets the page follow before the
    // profit field is typed into.
    form()->setProperty("addProfit", true);
    loader->settle();
    type("profitFieldInput", QStringLiteral("2.5"));
    type("paidFieldInput", QStringLiteral("5"));
    EXPECT_EQ(form()->property("totalText").toString(), workshop().regional()->formatMoney(25));
    EXPECT_EQ(form()->property("remainingText").toString(), workshop().regional()->formatMoney(20));
    EXPECT_TRUE(form()->property("remainingIsDebt").toBool());
    EXPECT_EQ(form()->property("totalProfitText").toString(), workshop().regional()->formatMoney(5));

    pressAgainWhileBusy();
    click("saveButton");
    EXPECT_EQ(secondPress, false);
    EXPECT_EQ(depth(), 1);
    EXPECT_EQ(stock(id), 1);
    ASSERT_EQ(rows("inventory_sales"), 1);
    // The row count asserted above makes sure there is a sale to look at. Its figures come from
    // the reloaded list, which must agree with what the form showed.
    const InventorySaleModel& sale = workshop().lists().stock().inventorySales().front();
    EXPECT_DOUBLE_EQ(sale.totalAmount, 25.0);
    EXPECT_DOUBLE_EQ(sale.paidAmount, 5.0);
    EXPECT_EQ(sale.buyerName, QStringLiteral("Karwan"));
}

TEST_P(PartForms, CountThatIsNotAWholeNumberStaysAsTypedShowsTheNoteAndIsNeverWritten)
{
    const QString note = tr("أدخل عدداً صحيحاً بالأرقام فقط", "Enter a whole number, digits only");
    // The part carries a supplier and a cost because the purchase below types only a quantity; the
    // form has to take the other required values from the part.
    const qint64 id = addStock(QStringLiteral("Speaker"), 20, 4.0, QStringLiteral("Rafidain"));
    workshop().loadData();

    // A purchase of "5a.7" is no purchase of 57.
    ASSERT_TRUE(call("openPurchase", double(id)));
    type("quantityFieldInput", QStringLiteral("5a.7"));
    EXPECT_EQ(text("quantityFieldInput"), QStringLiteral("5a.7"));
    EXPECT_EQ(text("quantityFieldError"), note) << "shown while it is typed";
    click("saveButton");
    EXPECT_EQ(depth(), 2);
    EXPECT_EQ(text("quantityFieldInput"), QStringLiteral("5a.7"));
    EXPECT_EQ(text("quantityFieldError"), note);
    EXPECT_EQ(rows("inventory_purchases"), 0);
    // Neither a cleaned-up 57 nor a cut-off 5 may reach the stock: it is still 20.
    EXPECT_EQ(stock(id), 20);
    // Mended, the note goes as it is typed and the purchase is stored as typed.
    type("quantityFieldInput", QStringLiteral("5"));
    EXPECT_TRUE(text("quantityFieldError").isEmpty());
    click("saveButton");
    EXPECT_EQ(depth(), 1);
    // The 20 in stock and the 5 bought.
    EXPECT_EQ(stock(id), 25);

    // A sale of "1.5" is refused the same way.
    ASSERT_TRUE(call("openSale", double(id)));
    type("buyerFieldInput", QStringLiteral("Karwan"));
    type("quantityFieldInput", QStringLiteral("1.5"));
    EXPECT_EQ(text("quantityFieldError"), note);
    click("saveButton");
    EXPECT_EQ(depth(), 2);
    EXPECT_EQ(text("quantityFieldInput"), QStringLiteral("1.5"));
    EXPECT_EQ(text("quantityFieldError"), note);
    EXPECT_EQ(rows("inventory_sales"), 0);
    EXPECT_EQ(stock(id), 25);
}

TEST_P(PartForms, ReturnSheetStepsTheQuantityAndClosesWhenStored)
{
    // Six in stock less the five sold below leaves 1 on the shelf. The sale comes to 100 with 80
    // paid, so 20 is still owed.
    const qint64 id = addStock(QStringLiteral("Lens"), 6, 20.0);
    workshop().loadData();
    InventorySaleInput in;
    in.buyerName = QStringLiteral("Dara");
    in.itemId = id;
    in.quantity = 5;
    in.unitCost = 20;
    in.paidAmount = 80;
    ASSERT_TRUE(ops().partSales().addInventorySale(in));
    const qint64 saleId = *workshop().lists().stock().inventorySales().front().id;
    // This host function returns nothing, so its answer says nothing; finding the page below is
    // the check.
    call("openPartsPage");
    QQuickItem* page = find("inventoryPage");
    ASSERT_TRUE(page);
    QMetaObject::invokeMethod(page, "openSaleReturn", Q_ARG(QVariant, double(saleId)));
    loader->settle();
    ASSERT_TRUE(find("confirmReturnButton") && find("confirmReturnButton")->isVisible());

    EXPECT_EQ(text("returnQuantity"), QStringLiteral("1"));
    // The sheet starts at 1, its lowest quantity, so there is nothing to step down to.
    EXPECT_FALSE(find("decreaseButton")->isEnabled());
    click("increaseButton");
    click("increaseButton");
    EXPECT_EQ(text("returnQuantity"), QStringLiteral("3"));
    click("returnAllButton");
    EXPECT_EQ(text("returnQuantity"), QStringLiteral("5"));
    // Five is all that was sold, and the upper end is closed in the same way.
    EXPECT_FALSE(find("increaseButton")->isEnabled());
    // Three steps down from 5 leave 2.
    click("decreaseButton");
    click("decreaseButton");
    click("decreaseButton");
    // Two of 100 with 80 paid: 20 against the debt, 20 back in cash.
    EXPECT_EQ(text("refundTileValue"), workshop().regional()->formatMoney(40));
    EXPECT_EQ(text("debtTileValue"), workshop().regional()->formatMoney(20));
    EXPECT_EQ(text("cashTileValue"), workshop().regional()->formatMoney(20));

    click("confirmReturnButton");
    // After closing, the button may be gone or just hidden; both count as a closed sheet.
    QQuickItem* confirm = find("confirmReturnButton");
    EXPECT_FALSE(confirm && confirm->isVisible());
    // The 1 left on the shelf and the 2 returned.
    EXPECT_EQ(stock(id), 3);
    EXPECT_EQ(rows("inventory_sale_returns"), 1);

    // All given back: the opener says so and shows no sheet.
    ASSERT_TRUE(ops().partSales().returnInventorySale(*ops().partSales().inventorySaleById(saleId), 3, {}));
    // The 2 returned by the sheet and the 3 returned by the operation make up the 5 sold, so the
    // same opener now has to refuse.
    QMetaObject::invokeMethod(page, "openSaleReturn", Q_ARG(QVariant, double(saleId)));
    loader->settle();
    EXPECT_EQ(lastSnack(), tr("كل كمية هذه الفاتورة مرتجعة مسبقاً", "All quantity in this invoice has already been returned"));
    QQuickItem* button = find("confirmReturnButton");
    EXPECT_FALSE(button && button->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Looks, PartForms, ::testing::ValuesIn(kLooks), LookName());

} // namespace
