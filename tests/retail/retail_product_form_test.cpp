/*
 * The product form is driven as its page would drive it: properties are set, `save()` is called,
 * and the field messages, the signals, the loaded lists and the stored rows are checked. The
 * set-up hands the form its operations, which has to happen before a load. A load with 0 starts a
 * new product and one with an id starts an edit. Rows written straight into the table are followed
 * by `loadData()`, so that the lists know them before the form opens.
 */
#include "retail_fixture.h"

#include "retail/retail_product_form_state.h"
#include "support/named_case.h"
#include "support/records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

class ProductForm : public RetailFixture
{
protected:
    void SetUp() override
    {
        // The operations come from the base fixture, so its set-up runs before the form is given
        // them.
        RetailFixture::SetUp();
        form.setOperations(&ops());
    }
    RetailProductFormState form;
};

TEST_F(ProductForm, NewProductWithoutCodeDrawsTheNextRetailCode)
{
    form.load(0);
    form.setProperty("name", QStringLiteral("Glass protector"));
    form.setProperty("quantity", QStringLiteral("12,000,000"));
    form.setProperty("cost", QStringLiteral("1"));
    form.setProperty("sell", QStringLiteral("2.499"));
    // Attached before the refused save, so the count of 1 further down also proves that the
    // refusal sent no `saved`.
    QSignalSpy saved(&form, &RetailProductFormState::saved);
    // Past the stock limit the quantity is refused on its field, never held at the limit.
    EXPECT_FALSE(form.save());
    EXPECT_EQ(form.property("quantityError").toString(), QStringLiteral("Quantity exceeds the stock limit of 9,999,999"));
    EXPECT_EQ(count("retail_products"), 0);
    form.setProperty("quantity", QStringLiteral("9,999,999"));
    ASSERT_TRUE(form.save());
    EXPECT_EQ(saved.count(), 1);
    ASSERT_EQ(workshop().lists().retail().retailProducts().size(), 1u);
    // A reference into the loaded list: it may be read only until the next reload, so the checks
    // on it come before the form is used again.
    const RetailProductModel& p = workshop().lists().retail().retailProducts().front();
    EXPECT_TRUE(p.sku.startsWith(QStringLiteral("20")));
    EXPECT_EQ(p.sku.size(), 12);
    EXPECT_EQ(p.quantity, 9'999'999);
    // The 2.499 typed is rounded to two decimals when it is stored, which gives 2.50.
    EXPECT_DOUBLE_EQ(p.sellPrice, 2.5);
    // The sequence behind drawn codes lives in the settings, so drawing one has to leave a value
    // there.
    EXPECT_FALSE(store().getSettings().value(QStringLiteral("retailProductCodeSequence")).isEmpty());
    EXPECT_FALSE(form.save()) << "a saved form never saves twice";
    EXPECT_EQ(count("retail_products"), 1);
}

TEST_F(ProductForm, EmptyPricesAndNameAreRefusedOnTheirFields)
{
    form.load(0);
    // One refused save marks the name, the cost and the sell price together; it does not stop at
    // the first empty field.
    EXPECT_FALSE(form.save());
    EXPECT_FALSE(form.nameError().isEmpty());
    EXPECT_EQ(form.costError(), QStringLiteral("Enter a valid unit cost"));
    EXPECT_EQ(form.sellError(), QStringLiteral("Enter a valid sell price"));
    EXPECT_EQ(count("retail_products"), 0);
}

// A count or a price is saved as typed or refused on its field: "5a.7" was once stored as 57
// and a price of 1e20 as given. The count's note shows while it is typed; a refused save names
// every field at fault and each message goes as soon as its field passes.
TEST_F(ProductForm, CountsAndPricesAreKeptAsTypedOrRefusedOnTheirFields)
{
    form.load(0);
    form.setProperty("name", QStringLiteral("Case"));
    form.setProperty("cost", QStringLiteral("2"));
    form.setProperty("sell", QStringLiteral("1e20"));
    form.setProperty("quantity", QStringLiteral("5a.7"));
    EXPECT_EQ(form.quantityError(), QStringLiteral("Enter a whole number, digits only")) << "said while it is typed";
    EXPECT_TRUE(form.sellError().isEmpty()) << "a price is judged at the save";
    QSignalSpy refused(&form, &RetailProductFormState::refused);
    EXPECT_FALSE(form.save());
    EXPECT_EQ(refused.count(), 1);
    EXPECT_EQ(form.sellError(),
              QStringLiteral("The amount is larger than the app keeps exactly; the most is 999,999,999,999.99"));
    EXPECT_EQ(form.quantityError(), QStringLiteral("Enter a whole number, digits only"));
    EXPECT_EQ(count("retail_products"), 0);

    form.setProperty("quantity", QStringLiteral("57"));
    EXPECT_TRUE(form.quantityError().isEmpty());
    // Once a save has been refused, the price is judged again at each change: this amount is 0.01
    // above the bound and keeps its message, while the bound itself clears it.
    form.setProperty("sell", QStringLiteral("1,000,000,000,000.00"));
    EXPECT_FALSE(form.sellError().isEmpty()) << "still beyond the bound";
    form.setProperty("sell", QStringLiteral("999,999,999,999.99"));
    EXPECT_TRUE(form.sellError().isEmpty());
    ASSERT_TRUE(form.save());
    ASSERT_EQ(workshop().lists().retail().retailProducts().size(), 1u);
    EXPECT_EQ(workshop().lists().retail().retailProducts().front().quantity, 57);
    EXPECT_DOUBLE_EQ(workshop().lists().retail().retailProducts().front().sellPrice, 999'999'999'999.99);
}

TEST_F(ProductForm, ACodeAnotherItemCarriesIsAskedAboutNamingIt)
{
    addProduct(QStringLiteral("Blue case"), QStringLiteral("555"), 3, 9.0);
    workshop().loadData();
    form.load(0);
    form.setProperty("name", QStringLiteral("Red case"));
    // The blanks around the typed code do not hide the clash with the stored "555".
    form.setProperty("sku", QStringLiteral(" 555 "));
    form.setProperty("cost", QStringLiteral("2"));
    form.setProperty("sell", QStringLiteral("9"));
    QSignalSpy asked(&form, &RetailProductFormState::codeConflict);
    EXPECT_FALSE(form.save());
    ASSERT_EQ(asked.count(), 1);
    EXPECT_TRUE(asked.first().at(0).toString().contains(QStringLiteral("Blue case")));
    EXPECT_EQ(count("retail_products"), 1);
    // `save()` only asks, through the signal, and writes nothing; `saveConfirmed()` goes past the
    // question, so two products may end up with the same code.
    EXPECT_TRUE(form.saveConfirmed());
    EXPECT_EQ(count("retail_products"), 2);
}

TEST_F(ProductForm, AnEditKeepsStockSoldMeanwhileAndFailsForADeletedProduct)
{
    const qint64 id = addProduct(QStringLiteral("Cable"), QStringLiteral("111"), 10, 5.0, 2.0);
    workshop().loadData();
    // The id travels as a double, which holds whole numbers exactly up to 2^53.
    form.load(double(id));
    ASSERT_TRUE(form.isEdit());
    EXPECT_EQ(form.property("sell").toString(), QStringLiteral("5.00"));
    // The form was loaded with 10 units and the lists are not reloaded here. If the edit wrote
    // back the quantity it was loaded with, the three units sold would return to stock.
    db().execute(QStringLiteral("UPDATE retail_products SET quantity = 7 WHERE id = ?"), {id});  // a sale meanwhile
    form.setProperty("name", QStringLiteral("Cable 1m"));
    ASSERT_TRUE(form.save());
    EXPECT_EQ(stockOf(id), 7) << "the quantity field was not touched";

    // This form is loaded while the row still exists and saved after it is gone. The save has to
    // fail and must not insert the product anew, which the final count of 0 shows.
    RetailProductFormState second;
    second.setOperations(&ops());
    second.load(double(id));
    db().execute(QStringLiteral("DELETE FROM retail_products WHERE id = ?"), {id});
    snacks->clear();
    EXPECT_FALSE(second.save());
    EXPECT_TRUE(lastSnack().startsWith(QStringLiteral("Failed to save product")));
    EXPECT_EQ(count("retail_products"), 0);
}

// What the category part of the form writes, from the product's stored category and the
// cashier's choices; the names in use, offered in the drop-down, are "Audio" and "Cases".
struct CategoryCase : NamedCase
{
    QString stored;
    bool startsOnSaved;
    int startIndex;              // in the drop-down, 0 being "No category"
    // Here and in the two fields below, no value means that the step is not taken; row 0 is a real
    // choice that clears the category.
    std::optional<int> choose;   // a drop-down row picked
    std::optional<bool> useSaved;
    std::optional<QString> typed;
    QString written;
};

class ProductFormCategory : public ProductForm, public ::testing::WithParamInterface<CategoryCase> {};

TEST_P(ProductFormCategory, WritesTheChosenOrTypedName)
{
    const CategoryCase& c = GetParam();
    // "Cases" is stored before "Audio", yet the form has to offer "Audio" first, so the names do
    // not come in the order they were first stored.
    for (const char* category : {"Cases", "Audio"}) {
        RetailProductModel other = records::product(QStringLiteral("In ") + QLatin1String(category), 1);
        other.category = QLatin1String(category);
        other.sku = QStringLiteral("55") + QLatin1String(category);
        other.costPrice = 1;
        other.sellPrice = 2;
        ASSERT_TRUE(ops().products().saveRetailProduct(other));
    }
    RetailProductModel product = records::product(QStringLiteral("Charger"), 3);
    product.category = c.stored;
    product.sku = QStringLiteral("5501");
    product.costPrice = 3;
    product.sellPrice = 4;
    ASSERT_TRUE(ops().products().saveRetailProduct(product));
    // The id is found by name in the reloaded lists; 0 stands for not found and stops the test at
    // the assertion below.
    const auto id = [this] {
        for (const RetailProductModel& p : workshop().lists().retail().retailProducts())
            if (p.name == QStringLiteral("Charger"))
                return p.id.value_or(0);
        return qint64(0);
    }();
    ASSERT_GT(id, 0);

    form.load(double(id));
    RetailProductFormCategory* category = form.category();
    // Two products carry "Cases" once the charger is stored, but a name is offered once. With "No
    // category" at row 0, "Audio" is row 1 and "Cases" row 2.
    EXPECT_EQ(category->saved(), (QStringList{QStringLiteral("Audio"), QStringLiteral("Cases")}));
    EXPECT_EQ(category->choices().size(), 3);
    EXPECT_EQ(category->useSaved(), c.startsOnSaved);
    EXPECT_EQ(category->selectedIndex(), c.startIndex);
    // The order of the three steps matters. Leaving the drop-down carries the chosen name into the
    // text, as the last case shows by writing "Cases" with nothing typed, so the typed text has to
    // come afterwards to replace it. " Toys " is stored without its blanks.
    if (c.choose)
        category->setSelectedIndex(*c.choose);
    if (c.useSaved)
        category->setUseSaved(*c.useSaved);
    if (c.typed)
        category->setText(*c.typed);
    ASSERT_TRUE(form.save());
    // The two ends of the range come from separate calls, which works because both look at the
    // same loaded list.
    const auto written = std::find_if(workshop().lists().retail().retailProducts().begin(), workshop().lists().retail().retailProducts().end(),
                                      [id](const RetailProductModel& p) { return p.id == id; });
    ASSERT_NE(written, workshop().lists().retail().retailProducts().end());
    EXPECT_EQ(written->category, c.written);
}

INSTANTIATE_TEST_SUITE_P(Categories, ProductFormCategory, ::testing::Values(
    CategoryCase{"StoredSavedNameIsKept", QStringLiteral("Cases"), true, 2, {}, {}, {}, QStringLiteral("Cases")},
    CategoryCase{"AnotherSavedNameChosen", QStringLiteral("Cases"), true, 2, 1, {}, {}, QStringLiteral("Audio")},
    CategoryCase{"NoCategoryChosen", QStringLiteral("Cases"), true, 2, 0, {}, {}, QString()},
    CategoryCase{"NewNameTypedAfterLeavingTheDropDown", QStringLiteral("Cases"), true, 2, {}, false, QStringLiteral(" Toys "),
                 QStringLiteral("Toys")},
    CategoryCase{"LeavingTheDropDownKeepsTheChosenNameTyped", QStringLiteral("Cases"), true, 2, {}, false, {},
                 QStringLiteral("Cases")}),
    CaseName());

} // namespace
