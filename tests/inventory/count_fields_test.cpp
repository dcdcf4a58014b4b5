/*
 * Puts the same typed texts into the quantity field of four inventory forms and checks the field,
 * its error and the database after a save. Each CountForm entry opens its form ready for saving,
 * so the shared test can work through Qt properties by name without knowing the form's class. A
 * second test follows one sale form through a series of edits, and the last one checks the text
 * parser alone. Stock and row counts are read from the database, so a form that reports success
 * without writing would fail.
 */
#include "inventory_fixture.h"

#include "inventory/inventory_assembly_form_state.h"
#include "inventory/inventory_damage_form_state.h"
#include "inventory/inventory_purchase_form_state.h"
#include "inventory/inventory_sale_form_state.h"
#include "inventory/part_form_state.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A count typed into the quantity of a purchase, a sale, a damage and the produced quantity
// of an assembly: written as the whole number it is, or refused with the field's note and
// nothing stored. `written` is none for a refusal; `note` says whether the refusal is the
// whole-number note (a blank or 0 is refused by the form's own check instead).
struct CountFieldCase : NamedCase
{
    const char* typed;
    std::optional<qint64> written;
    bool note = false;
};

// InventoryFixture already brings the test base class, so only the parameter interface is added.
// TestWithParam would bring that base in a second time.
class CountFields : public InventoryFixture, public ::testing::WithParamInterface<CountFieldCase>
{
protected:
    qint64 stock(qint64 id) { return db().queryCount(QStringLiteral("SELECT quantity FROM inventory_items WHERE id = ?"), {id}); }
    // A table name can't be bound as a query value, so it is put into the text. It comes from the
    // fixed list below.
    qint64 rows(const char* table) { return db().queryCount(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))); }
    QString note() { return workshop().tr(QStringLiteral("أدخل عدداً صحيحاً بالأرقام فقط"), QStringLiteral("Enter a whole number, digits only")); }
};

// One form: how it is started for the part, the table it writes, the property of its note and
// how the part's stock moves by a written count.
struct CountForm
{
    const char* name;
    const char* table;
    // Also tells the test which text property to type into: producedError goes with producedText,
    // the others with quantityText.
    const char* errorProperty;
    // Multiplied by the written count. The assembly has -1 because its one component is used once
    // per unit made, so 12 kits take 12 parts.
    qint64 stockSign;
    // Returns a form in which the other inputs are already filled in, so that the count decides
    // whether the save succeeds.
    std::function<std::unique_ptr<QObject>(InventoryOperations&, qint64 part)> open;
};

// The part's id is passed as a double, the number type QML uses, which holds whole numbers exactly
// up to 2^53. The damage form gets 0 as its ticket, meaning none. The assembly form is loaded with
// 0 as a new assembly, and the part joins it as a component instead.
const CountForm kCountForms[] = {
    {"purchase", "inventory_purchases", "quantityError", +1,
     [](InventoryOperations& ops, qint64 part) -> std::unique_ptr<QObject> {
         auto form = std::make_unique<InventoryPurchaseFormState>();
         form->setOperations(&ops);
         form->load(double(part));
         form->setSupplierName(QStringLiteral("Zagros"));
         return form;
     }},
    {"sale", "inventory_sales", "quantityError", -1,
     [](InventoryOperations& ops, qint64 part) -> std::unique_ptr<QObject> {
         auto form = std::make_unique<InventorySaleFormState>();
         form->setOperations(&ops);
         form->load(double(part));
         form->setProperty("buyerName", QStringLiteral("Karwan"));
         return form;
     }},
    {"damage", "inventory_damages", "quantityError", -1,
     [](InventoryOperations& ops, qint64 part) -> std::unique_ptr<QObject> {
         auto form = std::make_unique<InventoryDamageFormState>();
         form->setOperations(&ops);
         form->loadFor(double(part), 0);
         return form;
     }},
    {"assembly", "inventory_assemblies", "producedError", -1,
     [](InventoryOperations& ops, qint64 part) -> std::unique_ptr<QObject> {
         auto form = std::make_unique<InventoryAssemblyFormState>();
         form->setOperations(&ops);
         form->load(0);
         form->setFinalName(QStringLiteral("Kit"));
         form->components()->addComponent(double(part));
         return form;
     }},
};

TEST_P(CountFields, AreWrittenAsTypedOrRefusedWithTheNote)
{
    const qint64 part = addPart(QStringLiteral("Board"));
    // The forms run one after another on the same part, and three of them take from it. With the
    // largest count, 1000, stock goes 5000, 6000, 5000, 4000, 3000, so a shortage can't be what
    // refuses a save.
    db().execute(QStringLiteral("UPDATE inventory_items SET quantity = 5000, unitCost = 2 WHERE id = ?"), {part});
    workshop().loadData();
    const QString typed = QString::fromUtf8(GetParam().typed);
    for (const CountForm& f : kCountForms) {
        SCOPED_TRACE(f.name);
        // Taken again for each form, because the forms before it have already moved the stock.
        const qint64 stockBefore = stock(part);
        const qint64 rowsBefore = rows(f.table);
        std::unique_ptr<QObject> form = f.open(ops(), part);
        // The QByteArray makes this a comparison of the text. Two plain char pointers would be
        // compared by address.
        const char* textProperty = QByteArray(f.errorProperty) == "producedError" ? "producedText" : "quantityText";
        // setProperty returns false for a name the class does not declare, so a misspelt property
        // stops the test here.
        ASSERT_TRUE(form->setProperty(textProperty, typed));
        EXPECT_EQ(form->property(textProperty).toString(), typed) << "the field keeps what was typed";
        // The note is there while it is typed, before any Save.
        EXPECT_EQ(form->property(f.errorProperty).toString() == note(), GetParam().note);

        bool saved = false;
        // The form is held as a plain QObject, so save is called by name. If the call finds no
        // such method, saved stays false and the cases that expect a write fail.
        QMetaObject::invokeMethod(form.get(), "save", Q_RETURN_ARG(bool, saved));
        EXPECT_EQ(saved, GetParam().written.has_value());
        if (GetParam().written) {
            EXPECT_TRUE(form->property(f.errorProperty).toString().isEmpty());
            EXPECT_EQ(stock(part), stockBefore + f.stockSign * *GetParam().written);
            EXPECT_EQ(rows(f.table), rowsBefore + 1);
        } else {
            // A refusal must say something, even for a blank or 0. Comparing with the note tells
            // the two kinds of refusal apart.
            const QString error = form->property(f.errorProperty).toString();
            EXPECT_FALSE(error.isEmpty());
            EXPECT_EQ(error == note(), GetParam().note) << error.toStdString();
            EXPECT_EQ(stock(part), stockBefore);
            EXPECT_EQ(rows(f.table), rowsBefore);
        }
    }
}

// Outer spaces and correct grouping are accepted, as are Arabic and Persian digits. A space inside
// the number or a group of two digits is refused, not repaired. 5a.7 must not turn into 57, nor -5
// into 5.
INSTANTIATE_TEST_SUITE_P(Typed, CountFields, ::testing::Values(
    CountFieldCase{"Digits", "12", 12},
    CountFieldCase{"Spaces", " 7 ", 7},
    CountFieldCase{"Grouped", "1,000", 1000},
    CountFieldCase{"ArabicIndicDigits", "\u0661\u0662", 12},
    CountFieldCase{"PersianDigits", "\u06F3", 3},
    CountFieldCase{"LettersAndPoint", "5a.7", std::nullopt, true},
    CountFieldCase{"Fraction", "1.5", std::nullopt, true},
    CountFieldCase{"Minus", "-5", std::nullopt, true},
    CountFieldCase{"BadGrouping", "1,00", std::nullopt, true},
    CountFieldCase{"InnerSpace", "1 2", std::nullopt, true},
    CountFieldCase{"TooManyDigits", "1234567890123456", std::nullopt, true},
    CountFieldCase{"Zero", "0", std::nullopt, false},
    CountFieldCase{"Blank", "", std::nullopt, false}),
    CaseName());

// Two messages share one error field: the note, which comes and goes while typing, and the stock
// check, which Save makes.
TEST_F(InventoryFixture, CountNoteClearsOnceTheTextIsAWholeNumberAndLeavesOtherChecks)
{
    const qint64 part = addPart(QStringLiteral("Cable"));
    db().execute(QStringLiteral("UPDATE inventory_items SET quantity = 3, unitCost = 1 WHERE id = ?"), {part});
    workshop().loadData();
    const QString note = QStringLiteral("Enter a whole number, digits only");
    InventorySaleFormState form;
    form.setOperations(&ops());
    form.load(double(part));
    form.setProperty("buyerName", QStringLiteral("Dara"));

    form.setQuantityText(QStringLiteral("2x"));
    EXPECT_EQ(form.quantityError(), note);
    form.setQuantityText(QStringLiteral("2"));
    EXPECT_TRUE(form.quantityError().isEmpty()) << "mended as it is typed";

    // A check made by Save stays until the next Save; the note never hides it for good.
    form.setQuantityText(QStringLiteral("9"));
    // 9 is a proper whole number, so the note does not appear. Save refuses it because only 3 are
    // in stock.
    EXPECT_FALSE(form.save());
    EXPECT_EQ(form.quantityError(), QStringLiteral("Quantity exceeds available stock"));
    // 8 is still too many, but no check of stock runs while typing. The message seen is the one
    // left by the last Save.
    form.setQuantityText(QStringLiteral("8"));
    EXPECT_EQ(form.quantityError(), QStringLiteral("Quantity exceeds available stock"));
    // The note takes the place of the stock message. When the text is mended the field becomes
    // empty, and the older message does not come back.
    form.setQuantityText(QStringLiteral("8."));
    EXPECT_EQ(form.quantityError(), note);
    form.setQuantityText(QStringLiteral("3"));
    EXPECT_TRUE(form.quantityError().isEmpty());
    // Selling exactly what is in stock is allowed, which leaves 0.
    EXPECT_TRUE(form.save());
    EXPECT_EQ(db().queryCount(QStringLiteral("SELECT quantity FROM inventory_items WHERE id = ?"), {part}), 0);
}

struct QuantityTextCase : NamedCase
{
    const char* text;
    std::optional<qint64> value;
};
class QuantityText : public ::testing::TestWithParam<QuantityTextCase> {};
// A blank reads as 0 and not as a failure. That is why a blank in the forms above gets the form's
// own refusal and not the whole-number note.
TEST_P(QuantityText, ReadsABlankAsZeroAndRefusesWhatIsNoWholeNumber)
{
    EXPECT_EQ(parseQuantityText(QString::fromUtf8(GetParam().text)), GetParam().value);
}
// The long text has twenty digits, more than a 64-bit integer can hold, and must be refused
// instead of wrapping round or being cut to the largest value.
INSTANTIATE_TEST_SUITE_P(Texts, QuantityText, ::testing::Values(
    QuantityTextCase{"Empty", "", 0},
    QuantityTextCase{"Blank", "  ", 0},
    QuantityTextCase{"Pasted", "1,234", 1234},
    QuantityTextCase{"Spaces", " 12 ", 12},
    QuantityTextCase{"MinusIsNotFive", "-5", std::nullopt},
    QuantityTextCase{"LettersAreNotGlued", "5a.7", std::nullopt},
    QuantityTextCase{"TooLong", "99999999999999999999", std::nullopt}),
    CaseName());

} // namespace
