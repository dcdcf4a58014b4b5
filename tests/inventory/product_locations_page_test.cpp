/*
 * Drives the product locations page through its real QML, once for each look. The helpers load a
 * page into a stack, find items by object name on the page on top, and send mouse and key events
 * to the window, settling after each step so bindings and layout catch up. Tests then compare what
 * the page shows with the workshop's lists and the database. Rows added straight through the
 * fixture reach the page only after loadData, so that call comes between adding and looking.
 */
#include "inventory_fixture.h"

#include "inventory/inventory_module.h"
#include "support/page_look.h"
#include "support/page_host.h"
#include "support/qml_loader.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

namespace {

class LocationPages : public InventoryFixture, public ::testing::WithParamInterface<Look>
{
protected:
    // The messages are cleared last, so a test starts without any that the set-up produced.
    void SetUp() override
    {
        useBasicStyle();
        InventoryFixture::SetUp();
        showInLook(workshop(), GetParam());
        snacks->clear();
    }

    void settle()
    {
        // One pass may not be enough, since handling events can schedule more work. Grabbing the
        // window forces a rendered frame, which also runs the pending layout. There may be no
        // window yet, hence the check.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            if (QQuickWindow* w = loader->window())
                w->grabWindow();
        }
    }
    bool load(const char* page)
    {
        root = loader->loadText(stackHost(page));
        settle();
        return root != nullptr;
    }
    QObject* stack() { return root->findChild<QObject*>(QStringLiteral("stack")); }
    int depth() { return stack()->property("depth").toInt(); }
    QQuickItem* top() { return qvariant_cast<QQuickItem*>(stack()->property("currentItem")); }
    // Searches the page on top of the stack unless another object is given, so items of a page
    // lying underneath are not found. The local root hides the member of the same name.
    QQuickItem* find(const char* name, QObject* under = nullptr)
    {
        QObject* root = under ? under : top();
        return root ? root->findChild<QQuickItem*>(QLatin1String(name)) : nullptr;
    }
    QObject* state(const char* name) { return top()->findChild<QObject*>(QLatin1String(name)); }
    // A failed ASSERT returns only from this helper: the test is marked failed but goes on with
    // its next line. The visibility check matters because the click goes to a position in the
    // window, not to the item itself.
    void click(QQuickItem* item)
    {
        ASSERT_TRUE(item);
        ASSERT_TRUE(item->isVisible());
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(loader->window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        settle();
    }
    // What the card's delete button starts.
    void askDelete()
    {
        // Needs at least one location, as front() of an empty list is undefined. The id goes over
        // as a double in a QVariant because QML functions take untyped arguments and JavaScript
        // numbers are doubles.
        const double id = double(*workshop().lists().stock().productLocations().front().id);
        QMetaObject::invokeMethod(top(), "confirmDelete", Q_ARG(QVariant, id));
        settle();
    }
    // For Latin-1 text only, since toLatin1 turns other characters into 0. Focus is forced, so
    // this does not show that the field would get or keep it by itself.
    void type(const char* field, const QString& text)
    {
        QQuickItem* input = find(field);
        ASSERT_TRUE(input);
        input->forceActiveFocus();
        // QTest types into widgets only; a window takes its keys one by one.
        for (const QChar c : text)
            QTest::keyClick(loader->window(), c.toLatin1());
        settle();
    }
    // Opens the link sheet of the first location through its details sheet.
    void openLinkSheet()
    {
        const double id = double(*workshop().lists().stock().productLocations().front().id);
        QMetaObject::invokeMethod(top(), "openDetails", Q_ARG(QVariant, id));
        settle();
        // The button sits in the details sheet, so it can be clicked only once that sheet is open.
        // The sheet belongs to the page, while the link sheet is pushed on the stack, which is why
        // the depth becomes 2.
        click(find("linkProductsButton"));
        ASSERT_EQ(depth(), 2);
        ASSERT_EQ(top()->objectName(), QStringLiteral("productLocationLinkSheet"));
    }
    // Toggles every row once; rows re-sort after each toggle, so the next row to flip is
    // found by its state rather than by its place.
    void toggleAll(bool chosen)
    {
        QObject* sheet = state("linkState");
        auto* model = qvariant_cast<QAbstractItemModel*>(sheet->property("entries"));
        ASSERT_TRUE(model);
        // Each pass flips at most one row, so as many passes as rows are enough. With two unchosen
        // rows, the first pass flips one and the second finds the other wherever it has moved;
        // rows already in the wanted state are skipped.
        for (int pass = 0; pass < model->rowCount(); ++pass) {
            for (int row = 0; row < model->rowCount(); ++row) {
                // Qt::UserRole + 2 is the role that holds whether the row is chosen, so it has to
                // match the role order of the entries model.
                if (model->data(model->index(row, 0), Qt::UserRole + 2).toBool() != chosen) {
                    QMetaObject::invokeMethod(sheet, "toggle", Q_ARG(int, row));
                    break;
                }
            }
        }
        settle();
    }

    // Declared in the derived class, so it is destroyed before the members of InventoryFixture.
    std::unique_ptr<QmlLoader> loader = std::make_unique<QmlLoader>();
    QObject* root = nullptr;
};

TEST_P(LocationPages, AddLinkRefuseDeleteUnlinkDeleteWalk)
{
    ASSERT_TRUE(load("qrc:/Korvanta/Inventory/ProductLocationsPage.qml")) << loader->warnings().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(find("locationsEmpty")->isVisible());

    // Add: a blank name is refused under the field, then the location is added.
    click(find("addLocationButton"));
    ASSERT_EQ(depth(), 2);
    click(find("saveLocationButton"));
    // A depth still at 2 means the form stayed open.
    EXPECT_EQ(depth(), 2);
    EXPECT_FALSE(state("formState")->property("nameError").toString().isEmpty());
    EXPECT_EQ(db().queryCount(QStringLiteral("SELECT COUNT(*) FROM product_locations")), 0);
    type("nameFieldInput", QStringLiteral("Shelf A"));
    type("codeFieldInput", QStringLiteral("a1"));
    click(find("saveLocationButton"));
    ASSERT_EQ(depth(), 1);
    ASSERT_EQ(workshop().lists().stock().productLocations().size(), 1u);
    // Typed as "a1", so the capital shows that saving from the form normalises the code.
    EXPECT_EQ(workshop().lists().stock().productLocations().front().code, QStringLiteral("A1"));

    const qint64 shelf = *workshop().lists().stock().productLocations().front().id;
    addPart(QStringLiteral("Battery"));
    addProduct(QStringLiteral("Case"));
    workshop().loadData();
    settle();

    // Link both products; the details sheet under the link sheet shows them afterwards.
    openLinkSheet();
    toggleAll(true);
    EXPECT_EQ(state("linkState")->property("selectedCount").toInt(), 2);
    click(find("saveLinksButton"));
    ASSERT_EQ(depth(), 1);
    EXPECT_EQ(ops().locations().productLocationLinkedCount(shelf), 2);
    // Kept in a variable because its visibility is checked again after it has been closed.
    QQuickItem* details = find("detailsSheet");
    ASSERT_TRUE(details && details->isVisible());
    EXPECT_EQ(find("detailsLinkedChip")->findChild<QQuickItem*>(QStringLiteral("statValue"))->property("text").toString(),
              QStringLiteral("2"));
    click(find("detailsCloseButton"));
    EXPECT_FALSE(details->isVisible());

    // Delete is refused while products are linked, without the dialog.
    QObject* dialog = top()->findChild<QObject*>(QStringLiteral("deleteDialog"));
    // Looked up while the page is on top. The same pointer is used again after the link sheet has
    // been pushed and popped, which works because the page stays on the stack underneath.
    ASSERT_TRUE(dialog);
    askDelete();
    EXPECT_FALSE(dialog->property("visible").toBool());
    EXPECT_EQ(workshop().lists().stock().productLocations().size(), 1u);
    EXPECT_FALSE(snacks->isEmpty());

    // Unlink everything, then delete through the dialog.
    openLinkSheet();
    toggleAll(false);
    click(find("saveLinksButton"));
    ASSERT_EQ(depth(), 1);
    EXPECT_EQ(ops().locations().productLocationLinkedCount(shelf), 0);
    click(find("detailsCloseButton"));
    askDelete();
    ASSERT_TRUE(dialog->property("visible").toBool());
    // A popup shows its content in the window's overlay, so the button is looked up from the
    // dialog's content item and not from the page.
    auto* dialogContent = qvariant_cast<QQuickItem*>(dialog->property("contentItem"));
    ASSERT_TRUE(dialogContent);
    click(dialogContent->findChild<QQuickItem*>(QStringLiteral("confirmDeleteButton")));
    EXPECT_TRUE(workshop().lists().stock().productLocations().empty());
    EXPECT_TRUE(find("locationsEmpty")->isVisible());
    loader->expectNoWarnings();
}

TEST_P(LocationPages, FinderListsTheProductsOfATypedCode)
{
    const qint64 shelf = addLocation(QStringLiteral("Shelf"), QStringLiteral("A1"));
    addPart(QStringLiteral("Battery"), shelf);
    // 99 is not the id of the shelf above, so Glass points at a location that does not exist.
    addProduct(QStringLiteral("Glass"), 99);
    workshop().loadData();
    ASSERT_TRUE(load("qrc:/Korvanta/Inventory/ProductLocationsPage.qml")) << loader->warnings().join(QLatin1Char('\n')).toStdString();
    QObject* page = state("pageState");
    // Sets the query on the state object directly; typing into the field is covered by the next
    // test.
    page->setProperty("productQuery", QStringLiteral("a1"));
    settle();
    auto* results = qvariant_cast<QAbstractItemModel*>(page->property("finderResults"));
    ASSERT_EQ(results->rowCount(), 1);
    // The dangling location counts as linked in the header, not as without a location.
    EXPECT_EQ(page->property("linkedCount").toInt(), 1);
    // Battery on the shelf is the one linked product, and Glass with its unknown id is the one
    // without a location.
    EXPECT_EQ(page->property("withoutLocationCount").toInt(), 1);
    page->setProperty("productQuery", QStringLiteral("zzz"));
    settle();
    EXPECT_TRUE(find("noProductFound")->isVisible());
    loader->expectNoWarnings();
}

// Both searches sit in the list's header, and every letter rebuilds the list under them:
// typed a letter at a time, each field keeps the keys and its whole text reaches the state.
TEST_P(LocationPages, TypingInTheSearchesKeepsTheFieldFocused)
{
    const qint64 shelf = addLocation(QStringLiteral("Shelf A"), QStringLiteral("A1"));
    addLocation(QStringLiteral("Shelf B"), QStringLiteral("B2"));
    addPart(QStringLiteral("Battery"), shelf);
    workshop().loadData();
    ASSERT_TRUE(load("qrc:/Korvanta/Inventory/ProductLocationsPage.qml")) << loader->warnings().join(QLatin1Char('\n')).toStdString();
    // Pairs the object name of an input with the state property its text must reach.
    struct Case {
        const char* field;
        const char* query;
        QString typed;
    };
    const Case cases[] = {
        {"locationSearchInput", "locationQuery", QStringLiteral("Shelf A")},
        {"productSearchInput", "productQuery", QStringLiteral("Bat")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        click(find(c.field));
        ASSERT_TRUE(find(c.field)->hasActiveFocus());
        // type() is not used here: it forces the focus and settles only after the last key.
        // Settling after each letter lets the list rebuild between keys, which is when the focus
        // could be lost.
        for (const QChar letter : c.typed) {
            QTest::keyClick(loader->window(), letter.toLatin1());
            settle();
        }
        // Looked up again, so the checks apply to the field that is on the page after the
        // rebuilds.
        QQuickItem* input = find(c.field);
        ASSERT_TRUE(input);
        EXPECT_EQ(state("pageState")->property(c.query).toString(), c.typed);
        EXPECT_TRUE(input->hasActiveFocus()) << "the field lost the keys while typing";
    }
}

TEST_P(LocationPages, ShellEntriesOpenThePageAndEscClosesIt)
{
    AppContext app(workshop());
    // The entries are added before the shell is loaded.
    InventoryModule::addShellEntries(app);
    workshop().saveSetting(Setting::privacyPolicyAcceptedAtMs, 1);
    workshop().saveSetting(Setting::startupHintShownAtMs, 1);
    ASSERT_TRUE(load("qrc:/Korvanta/Shell/MainShell.qml")) << loader->warnings().join(QLatin1Char('\n')).toStdString();
    // The quick action and the Ctrl+7 code both push the page.
    for (const char* action : {"openProductLocations", "10"}) {
        QMetaObject::invokeMethod(top(), "runAction", Q_ARG(QVariant, QString::fromLatin1(action)));
        settle();
        ASSERT_EQ(depth(), 2) << action;
        EXPECT_EQ(top()->objectName(), QStringLiteral("productLocationsPage"));
        // Key events go to the item with focus, so the page takes it first to receive Esc. Closing
        // brings the depth back to 1, which the second action relies on, as it calls runAction on
        // whatever is on top.
        top()->forceActiveFocus();
        QTest::keyClick(loader->window(), Qt::Key_Escape);
        settle();
        EXPECT_EQ(depth(), 1) << action;
    }
    loader->expectNoWarnings();
}

// Runs every test above once for each look in kLooks.
INSTANTIATE_TEST_SUITE_P(Looks, LocationPages, ::testing::ValuesIn(kLooks));

} // namespace
