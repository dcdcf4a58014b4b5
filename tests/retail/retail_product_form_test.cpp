#include "retail_fixture.h"

#include "retail/retail_product_form_state.h"

#include <gtest/gtest.h>

namespace {

class ProductForm : public RetailFixture
{
protected:
    void SetUp() override
    {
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
    QSignalSpy saved(&form, &RetailProductFormState::saved);
    // Past the stock limit the quantity is refused on its field, never held at the limit.
    EXPECT_FALSE(form.save());
    EXPECT_EQ(form.property("quantityError").toString(), QStringLiteral("Quantity exceeds the stock limit of 9,999,999"));
    EXPECT_EQ(count("retail_products"), 0);
    form.setProperty("quantity", QStringLiteral("9,999,999"));
    ASSERT_TRUE(form.save());
    EXPECT_EQ(saved.count(), 1);
    ASSERT_EQ(workshop().retailProducts().size(), 1u);
    const RetailProductModel& p = workshop().retailProducts().front();
    EXPECT_TRUE(p.sku.startsWith(QStringLiteral("20")));
    EXPECT_EQ(p.sku.size(), 12);
    EXPECT_EQ(p.quantity, 9'999'999);
    EXPECT_DOUBLE_EQ(p.sellPrice, 2.5);
    EXPECT_FALSE(store().getSettings().value(QStringLiteral("retailProductCodeSequence")).isEmpty());
    EXPECT_FALSE(form.save()) << "a saved form never saves twice";
    EXPECT_EQ(count("retail_products"), 1);
}

TEST_F(ProductForm, EmptyPricesAndNameAreRefusedOnTheirFields)
{
    form.load(0);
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
    form.setProperty("sell", QStringLiteral("1,000,000,000,000.00"));
    EXPECT_FALSE(form.sellError().isEmpty()) << "still beyond the bound";
    form.setProperty("sell", QStringLiteral("999,999,999,999.99"));
    EXPECT_TRUE(form.sellError().isEmpty());
    ASSERT_TRUE(form.save());
    ASSERT_EQ(workshop().retailProducts().size(), 1u);
    EXPECT_EQ(workshop().retailProducts().front().quantity, 57);
    EXPECT_DOUBLE_EQ(workshop().retailProducts().front().sellPrice, 999'999'999'999.99);
}

TEST_F(ProductForm, ACodeAnotherItemCarriesIsAskedAboutNamingIt)
{
    addProduct(QStringLiteral("Blue case"), QStringLiteral("555"), 3, 9.0);
    workshop().loadData();
    form.load(0);
    form.setProperty("name", QStringLiteral("Red case"));
    form.setProperty("sku", QStringLiteral(" 555 "));
    form.setProperty("cost", QStringLiteral("2"));
    form.setProperty("sell", QStringLiteral("9"));
    QSignalSpy asked(&form, &RetailProductFormState::codeConflict);
    EXPECT_FALSE(form.save());
    ASSERT_EQ(asked.count(), 1);
    EXPECT_TRUE(asked.first().at(0).toString().contains(QStringLiteral("Blue case")));
    EXPECT_EQ(count("retail_products"), 1);
    EXPECT_TRUE(form.saveConfirmed());
    EXPECT_EQ(count("retail_products"), 2);
}

TEST_F(ProductForm, AnEditKeepsStockSoldMeanwhileAndFailsForADeletedProduct)
{
    const qint64 id = addProduct(QStringLiteral("Cable"), QStringLiteral("111"), 10, 5.0, 2.0);
    workshop().loadData();
    form.load(double(id));
    ASSERT_TRUE(form.isEdit());
    EXPECT_EQ(form.property("sell").toString(), QStringLiteral("5.00"));
    db().execute(QStringLiteral("UPDATE retail_products SET quantity = 7 WHERE id = ?"), {id});  // a sale meanwhile
    form.setProperty("name", QStringLiteral("Cable 1m"));
    ASSERT_TRUE(form.save());
    EXPECT_EQ(stockOf(id), 7) << "the quantity field was not touched";

    RetailProductFormState second;
    second.setOperations(&ops());
    second.load(double(id));
    db().execute(QStringLiteral("DELETE FROM retail_products WHERE id = ?"), {id});
    snacks->clear();
    EXPECT_FALSE(second.save());
    EXPECT_TRUE(lastSnack().startsWith(QStringLiteral("Failed to save product")));
    EXPECT_EQ(count("retail_products"), 0);
}

} // namespace
