/*
 * Drives the spare parts pages with simulated clicks and keys, then checks the result on the
 * screen, in the workshop's lists and in the database. A test first seeds its rows, then loads a
 * page into a stack host through load(), acts on the items it finds by object name, and settles
 * the loader so that bindings catch up before the next check. Rows written by plain SQL reach the
 * pages through the workshop's lists, so loadData() has to come between the seeding and load().
 * Each test body runs once per entry of kLooks and ends by checking that the loader gathered no
 * warnings.
 */
#include "inventory_pages_fixture.h"

#include "support/page_host.h"

#include <QtCore/QAbstractItemModel>

namespace {

class SparePartsPages : public InventoryPagesFixture
{
protected:
    // The base set-up comes first because workshop() and snacks are inherited from it. Both
    // settings are stored before a page is loaded, and the snacks are cleared last so that a
    // message raised during the set-up is not taken for the test's own.
    void SetUp() override
    {
        InventoryPagesFixture::SetUp();
        workshop().saveSetting(Setting::privacyPolicyAcceptedAtMs, 1);
        workshop().saveSetting(Setting::startupHintShownAtMs, 1);
        snacks->clear();
    }
    // A page that fails to load gives a null root, so callers assert on the result and print the
    // loader's warnings as the reason.
    bool load(const char* page)
    {
        root = loader->loadText(stackHost(page), {}, 1500, 940);
        loader->settle();
        return root != nullptr;
    }
    // Adds the keys to what the field holds.
    void type(const char* field, const QString& text)
    {
        QQuickItem* input = find(field);
        // A failed ASSERT leaves this helper, not the test that called it: the test is marked
        // failed but goes on with its next step.
        ASSERT_TRUE(input);
        // typeKeys is given no target, so the field has to hold the keyboard focus before the keys
        // are sent.
        input->forceActiveFocus();
        typeKeys(text);
    }
    // Counts the rows of the model behind the page's state, not the cards drawn. -1 means the
    // page, its state or its model was not found, which keeps a broken page apart from an empty
    // list (0).
    int partsShown()
    {
        QObject* page = loader->find(QStringLiteral("inventoryPage"));
        QObject* state = page ? page->findChild<QObject*>(QStringLiteral("pageState")) : nullptr;
        auto* parts = state ? qvariant_cast<QAbstractItemModel*>(state->property("parts")) : nullptr;
        return parts ? parts->rowCount() : -1;
    }
    // Sets the figures by SQL on the stored row, so the lists in memory don't have them until the
    // next loadData(). The id is returned for rows that must point at the part.
    qint64 addStock(const QString& name, qint64 quantity, qint64 minimum)
    {
        const qint64 id = addPart(name);
        db().execute(QStringLiteral("UPDATE inventory_items SET quantity = ?, minQuantity = ?, supplierName = 'Rafidain' WHERE id = ?"),
                     {quantity, minimum, id});
        return id;
    }
};

TEST_P(SparePartsPages, TabByMouseAndKeysAddSearchDelete)
{
    // Quantity 1 under a minimum of 3 makes the battery the one low part, which the low stock
    // switch relies on further down.
    addStock(QStringLiteral("Battery"), 1, 3);
    workshop().loadData();
    ASSERT_TRUE(load("qrc:/Korvanta/Shell/MainShell.qml")) << loader->warnings().join(QLatin1Char('\n')).toStdString();

    // The sidebar's tile opens the section; Ctrl+1 and Ctrl+5 leave and come back.
    click(find("navTile4"));
    ASSERT_EQ(workshop().status().shellIndex(), 4);
    ASSERT_TRUE(find("inventoryPage"));
    EXPECT_EQ(partsShown(), 1);
    // The shortcuts count from one and the shell index from zero: Ctrl+1 is index 0 and Ctrl+5 is
    // index 4.
    key(Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(workshop().status().shellIndex(), 0);
    key(Qt::Key_5, Qt::ControlModifier);
    EXPECT_EQ(workshop().status().shellIndex(), 4);

    // Ctrl+I opens the part form; a new part without a supplier is refused under the field.
    key(Qt::Key_I, Qt::ControlModifier);
    ASSERT_EQ(depth(), 2);
    ASSERT_EQ(top()->objectName(), QStringLiteral("inventoryItemFormPage"));
    type("nameFieldInput", QStringLiteral("Glass"));
    click(find("saveButton"));
    EXPECT_EQ(depth(), 2);
    EXPECT_FALSE(find("supplierFieldError")->property("text").toString().isEmpty());
    EXPECT_TRUE(find("supplierFieldInput")->hasActiveFocus()) << "the first field in error takes the keyboard";
    type("supplierFieldInput", QStringLiteral("Rafidain"));
    EXPECT_TRUE(find("supplierFieldError")->property("text").toString().isEmpty()) << "filled: its message goes";
    // A count with a letter and a point in it is refused, never saved as the digits glued.
    type("quantityFieldInput", QStringLiteral("5a.7"));
    // The message is there before Save is clicked, so the count is checked while it is typed.
    EXPECT_FALSE(find("quantityFieldError")->property("text").toString().isEmpty());
    click(find("saveButton"));
    EXPECT_EQ(depth(), 2);
    EXPECT_TRUE(find("quantityFieldInput")->hasActiveFocus());
    // A count past the stock limit is refused with the limit's message, never kept as 9,999,999.
    find("quantityFieldInput")->setProperty("text", QString());
    type("quantityFieldInput", QStringLiteral("12,000,000"));
    EXPECT_EQ(find("quantityFieldError")->property("text").toString(),
              workshop().tr(QStringLiteral("الكمية تتجاوز الحد الأعلى للمخزون 9,999,999"),
                            QStringLiteral("Quantity exceeds the stock limit of 9,999,999")));
    click(find("saveButton"));
    EXPECT_EQ(depth(), 2);
    EXPECT_EQ(workshop().lists().stock().inventoryItems().size(), 1u);
    find("quantityFieldInput")->setProperty("text", QString());
    type("quantityFieldInput", QStringLiteral("7"));
    EXPECT_TRUE(find("quantityFieldError")->property("text").toString().isEmpty());
    click(find("saveButton"));
    // An accepted save closes the form, which takes the stack from 2 back to 1. The steps below
    // need the section on top, hence ASSERT.
    ASSERT_EQ(depth(), 1);
    ASSERT_EQ(workshop().lists().stock().inventoryItems().size(), 2u);
    EXPECT_EQ(partsShown(), 2);

    // The search narrows the cards and the switch keeps the low one.
    type("inventorySearchInput", QStringLiteral("gla"));
    EXPECT_EQ(partsShown(), 1);
    EXPECT_EQ(ops().inventorySearchQuery(), QStringLiteral("gla"));
    EXPECT_TRUE(find("inventorySearchInput")->hasActiveFocus()) << "the search keeps the keys while the cards change";
    // The query is dropped before the switch is tried: with "gla" still set, the battery, which is
    // the low part, would stay filtered out.
    ops().setInventorySearchQuery({});
    loader->settle();
    click(find("lowStockOnlySwitch"));
    EXPECT_EQ(partsShown(), 1);
    click(find("lowStockOnlySwitch"));
    EXPECT_EQ(partsShown(), 2);

    // Delete the new part through its card's dialog.
    qint64 glass = 0;
    for (const auto& item : workshop().lists().stock().inventoryItems())
        if (item.name == QStringLiteral("Glass"))
            glass = *item.id;
    // The QML function takes its argument as a QVariant and JavaScript numbers are doubles, so the
    // id is passed as one; whole numbers up to 2^53 survive that exactly.
    QMetaObject::invokeMethod(find("inventoryPage"), "confirmDelete", Q_ARG(QVariant, double(glass)));
    loader->settle();
    click(find("confirmDeleteButton"));
    ASSERT_EQ(workshop().lists().stock().inventoryItems().size(), 1u);
    EXPECT_EQ(partsShown(), 1);

    // The header's bell and "more" open their sheets over the section.
    QMetaObject::invokeMethod(top(), "runAction", Q_ARG(QVariant, QStringLiteral("lowStockAlerts")));
    loader->settle();
    loader->settle();
    QObject* alerts = top()->findChild<QObject*>(QStringLiteral("lowStockAlertsSheet"));
    ASSERT_TRUE(alerts);
    EXPECT_TRUE(alerts->property("visible").toBool());
    QMetaObject::invokeMethod(alerts, "close");
    QMetaObject::invokeMethod(top(), "runAction", Q_ARG(QVariant, QStringLiteral("inventoryMore")));
    loader->settle();
    QObject* more = top()->findChild<QObject*>(QStringLiteral("inventoryMoreMenu"));
    ASSERT_TRUE(more);
    EXPECT_TRUE(more->property("visible").toBool());
    EXPECT_TRUE(more->property("includeShortageReport").toBool());
    // Checked last so that warnings from the form, the dialog and both sheets count too.
    loader->expectNoWarnings();
}

// Loads the section's page without the shell around it. Screen has a sale of 3 that was returned
// in full and one damage record, so the log tabs have rows to draw.
TEST_P(SparePartsPages, StandalonePageFormAndSuppliersShowEveryPart)
{
    const qint64 id = addStock(QStringLiteral("Screen"), 0, 0);
    addStock(QStringLiteral("Battery"), 9, 2);
    db().execute(QStringLiteral("INSERT INTO inventory_sales (itemId, itemName, receiptNo, quantity, totalAmount, paidAmount, profit, soldAt, createdAt) "
                                "VALUES (?, 'Screen', 'PS-1', 3, 90, 90, 30, 5, 5)"),
                 {id});
    // last_insert_rowid() is the sale inserted just above, so no other insert may come between the
    // two statements on this connection.
    db().execute(QStringLiteral("INSERT INTO inventory_sale_returns (saleId, itemId, quantity, refundAmount, returnedAt, createdAt) "
                                "VALUES (last_insert_rowid(), ?, 3, 90, 6, 6)"),
                 {id});
    db().execute(QStringLiteral("INSERT INTO inventory_damages (itemId, itemName, quantity, totalCost, resolution, damagedAt, createdAt) "
                                "VALUES (?, 'Screen', 1, 15, 'return_to_supplier', 4, 4)"),
                 {id});
    workshop().loadData();
    ASSERT_TRUE(load("qrc:/Korvanta/Inventory/InventoryPage.qml")) << loader->warnings().join(QLatin1Char('\n')).toStdString();
    QObject* page = top();
    page->setProperty("embedded", false);
    loader->settle();
    EXPECT_TRUE(find("titleBar")->isVisible());
    // Standalone, the cards stand in one column whatever the width.
    EXPECT_EQ(find("partsView")->property("columns").toInt(), 0);
    // Each remaining tab is shown once so that a warning from its contents reaches the check at
    // the end.
    for (int tab = 1; tab <= 3; ++tab) {
        page->setProperty("tab", tab);
        loader->settle();
    }
    // The fully returned sale can no longer be returned.
    auto* sales = qvariant_cast<QAbstractItemModel*>(page->findChild<QObject*>(QStringLiteral("pageState"))->property("sales"));
    ASSERT_EQ(sales->rowCount(), 1);
    // Role numbers belong to the model, so the role is looked up by its name. Here 3 sold less 3
    // returned leaves nothing to return.
    const QHash<int, QByteArray> roles = sales->roleNames();
    EXPECT_FALSE(sales->data(sales->index(0, 0), roles.key("canReturn")).toBool());

    click(find("alertsButton"));
    EXPECT_TRUE(find("alertsList")->isVisible());
    click(find("closeAlertsButton"));
    click(find("moreButton"));
    click(find("moreRow_suppliers"));
    ASSERT_EQ(depth(), 2);
    EXPECT_EQ(top()->objectName(), QStringLiteral("inventorySuppliersPage"));
    // The button is searched for inside the top page, so one of the same name on the page below
    // can't be clicked instead.
    click(top()->findChild<QQuickItem*>(QStringLiteral("backButton")));
    ASSERT_EQ(depth(), 1);
    QMetaObject::invokeMethod(page, "openItemForm", Q_ARG(QVariant, double(id)));
    loader->settle();
    ASSERT_EQ(top()->objectName(), QStringLiteral("inventoryItemFormPage"));
    EXPECT_EQ(find("nameFieldInput")->property("text").toString(), QStringLiteral("Screen"));
    loader->expectNoWarnings();
}

// The supplier's delete dialog answered with its own buttons: Cancel keeps the directory row,
// Delete removes it.
TEST_P(SparePartsPages, SupplierDeleteDialogWritesWhatItsButtonsAnswer)
{
    ASSERT_TRUE(ops().spareParts().addInventorySupplierProfile(QStringLiteral("Rafid Parts"), QStringLiteral("07705550000")));
    ASSERT_TRUE(load("qrc:/Korvanta/Inventory/InventorySuppliersPage.qml")) << loader->warnings().join(QLatin1Char('\n')).toStdString();
    // Counts in the database on each call, so the checks show what the dialog wrote and not what
    // the page displays.
    const auto stored = [&] {
        return db().queryCount(QStringLiteral("SELECT COUNT(*) FROM supplier_directory WHERE name = 'Rafid Parts'"));
    };
    ASSERT_EQ(stored(), 1);
    click(find("deleteSupplierButton"));
    // Cancel is tried first because the second half of the test needs the row still there.
    click(find("cancelDeleteSupplierButton"));
    EXPECT_EQ(stored(), 1);
    click(find("deleteSupplierButton"));
    click(find("confirmDeleteSupplierButton"));
    EXPECT_EQ(stored(), 0);
    loader->expectNoWarnings();
}

INSTANTIATE_TEST_SUITE_P(Looks, SparePartsPages, ::testing::ValuesIn(kLooks), LookName());

} // namespace
