/*
 * Builds finished products out of spare parts, and edits or deletes such assemblies while stock
 * stays in step. Create and update run through one shared draft step that checks the input against
 * the loaded lists, works out the costs and fills the assembly record and the product to write.
 * The store then applies both inside a versioned write, the lists are reloaded and a message is
 * shown. Deletion skips the draft and leaves the stock check to the store. Failures are shown to
 * the user and reported as false, so callers need no message of their own. Pointers into the
 * loaded lists must not be used after a reload.
 */
#include "inventory/inventory_assemblies.h"

#include "inventory/inventory_operations.h"
#include "core/operation_support.h"

#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "data/assembly_store.h"
#include "data/part_sale_money.h"
#include "data/retail_stock.h"
#include "data/store_error.h"
#include "inventory/rules/spare_parts_rules.h"
#include "inventory/rules/stock_codes.h"
#include "platform/clock.h"

#include <QtCore/QDebug>

#include <algorithm>

using OperationSupport::BusyScope;
using OperationSupport::describe;

namespace {

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The form in which codes and names are compared: outer blanks and letter case do not count.
QString folded(const QString& text)
{
    return text.trimmed().toLower();
}

// The message of a store refusal of an assembly write, or none for a code it does not know.
std::optional<QString> assemblyRefusal(const WorkshopController& workshop, const QString& code)
{
    // Takes the Arabic text first and the English second, both as UTF-16 literals.
    const auto tr = [&workshop](const char16_t* ar, const char16_t* en) {
        return workshop.tr(QString::fromUtf16(ar), QString::fromUtf16(en));
    };
    if (code == u"ASSEMBLY_COMPONENTS_EMPTY")
        return tr(u"أضف قطعة غيار واحدة على الأقل للتجميع", u"Add at least one spare part");
    if (code == u"ASSEMBLY_QUANTITY_INVALID")
        return tr(u"كمية الإنتاج يجب أن تكون بين 1 و 9,999,999", u"Produced quantity must be between 1 and 9,999,999");
    if (code == u"ASSEMBLY_FINAL_PRODUCT_NOT_FOUND")
        return tr(u"تعذر العثور على المنتج النهائي في مخزون المنتجات", u"Final product was not found in products stock");
    if (code == u"ASSEMBLY_COMPONENT_NOT_FOUND")
        return tr(u"تعذر العثور على إحدى قطع الغيار المستخدمة في التجميع", u"A spare part used in assembly was not found");
    if (code == u"ASSEMBLY_COMPONENT_STOCK_INSUFFICIENT")
        return tr(u"مخزون قطع الغيار غير كافٍ لإتمام التجميع", u"Spare parts stock is not enough to complete assembly");
    if (code == u"ASSEMBLY_FINAL_STOCK_INSUFFICIENT")
        return tr(u"لا توجد كمية كافية من المنتج النهائي لعكس التجميع القديم.",
                  u"There is not enough final product stock to revert the old assembly.");
    if (code == u"ASSEMBLY_FINAL_STOCK_LIMIT")
        return tr(u"مخزون المنتج النهائي بعد التجميع يتجاوز الحد الأعلى 9,999,999",
                  u"The final product's stock after this assembly would exceed 9,999,999");
    if (code == u"ASSEMBLY_NOT_FOUND")
        return tr(u"لم تعد عملية التجميع هذه موجودة", u"This assembly no longer exists");
    // Codes that are not about assemblies go to the refusals shared by other operations, which may
    // also have no message for them.
    return OperationSupport::commonStoreRefusal(workshop, code);
}

} // namespace

// The result points into the workshop's loaded list, so it holds only until the next reload; copy
// the record when it is needed longer. Entries without an id are passed over.
const InventoryAssemblyModel* InventoryAssemblies::inventoryAssemblyById(qint64 id) const
{
    for (const InventoryAssemblyModel& a : m_workshop.lists().stock().inventoryAssemblies()) {
        if (a.id && *a.id == id)
            return &a;
    }
    return nullptr;
}

// Points into the loaded product list, under the same limit as the assembly lookup above. Null
// means the id is not among the loaded products.
const RetailProductModel* InventoryAssemblies::retailProductById(qint64 id) const
{
    for (const RetailProductModel& p : m_workshop.lists().retail().retailProducts()) {
        if (p.id && *p.id == id)
            return &p;
    }
    return nullptr;
}

std::vector<InventoryAssemblyModel> InventoryAssemblies::recentInventoryAssemblies() const
{
    return SpareParts::recentAssemblies(m_workshop.lists().stock().inventoryAssemblies());
}

// An assembly needs at least one spare part, so an empty stock list shows a notice and keeps the
// form closed. Parts with a quantity of zero still let it open, since only the list is checked.
bool InventoryOperations::canOpenAssemblyForm() const
{
    if (!m_workshop.lists().stock().inventoryItems().empty())
        return true;
    m_workshop.showSnack(tr(QStringLiteral("تنبيه"), QStringLiteral("Notice")),
                         tr(QStringLiteral("أضف قطع غيار للمخزون أولاً قبل إنشاء تجميع"),
                            QStringLiteral("Add spare parts before creating an assembly")),
                         false);
    return false;
}

// Finds the product an assembly adds to. A given id decides alone: when it is not found the result
// is null, with no fallback to code or name. Otherwise the code is tried on the whole list before
// the name, so a product with the same code wins over an earlier one that only shares the name.
// Null without an id means a new product.
const RetailProductModel* InventoryAssemblies::findAssemblyFinalRetailProduct(std::optional<qint64> finalProductId,
                                                                              const QString& name, const QString& sku) const
{
    if (finalProductId)
        return retailProductById(*finalProductId);
    const auto& products = m_workshop.lists().retail().retailProducts();
    const QString code = folded(sku);
    // A blank code is not compared, or it would match the first product that has no code.
    if (!code.isEmpty()) {
        for (const RetailProductModel& p : products) {
            if (folded(p.sku) == code)
                return &p;
        }
    }
    const QString typed = folded(name);
    if (!typed.isEmpty()) {
        for (const RetailProductModel& p : products) {
            if (folded(p.name) == typed)
                return &p;
        }
    }
    return nullptr;
}

// Chooses the product's code in this order: the typed one, the one the product already has, then a
// newly drawn one. Only the last case touches the database, and it may throw, so callers need to
// catch.
QString InventoryAssemblies::resolveRetailProductSkuForSave(const QString& sku, std::optional<qint64> productId,
                                                            const RetailProductModel* existingProduct)
{
    const QString typed = sku.trimmed();
    if (!typed.isEmpty())
        return typed;
    if (existingProduct && !existingProduct->sku.trimmed().isEmpty())
        return existingProduct->sku.trimmed();
    // The product's own id goes along with the draw; the found product supplies it when the form
    // gave none, as after a match by code or name.
    std::optional<qint64> own = productId;
    if (!own && existingProduct)
        own = existingProduct->id;
    const qint64 stored = StockCodes::parseCounter(m_workshop.db().getSettings().value(StockCodes::kRetailSequenceKey));
    const StockCodes::Draw drawn = StockCodes::draw(StockCodes::kRetailPrefix, stored, m_workshop.lists().stock().inventoryItems(),
                                                    m_workshop.lists().retail().retailProducts(), std::nullopt, own);
    // Stored before the assembly's transaction, so a failed write never hands the same code
    // out twice.
    m_workshop.db().saveSetting(StockCodes::kRetailSequenceKey, QString::number(drawn.number));
    return drawn.code;
}

namespace {

// What one assembly writes: the assembly record and the product it feeds. The product's quantity
// here is the number produced, not the stock that results.
struct AssemblyDraft
{
    InventoryAssemblyModel record;
    RetailProductModel product;
};

} // namespace

// The checks both create and update share, then the record and the product to write. False
// when a check refused (its message shown); `restoredFrom` is the stored assembly of an edit.
static bool buildAssemblyDraft(InventoryOperations& ops, WorkshopController& workshop, const InventoryAssemblyInput& input,
                               const InventoryAssemblyModel* restoredFrom, AssemblyDraft& draft)
{
    const auto tr = [&workshop](const char16_t* ar, const char16_t* en) {
        return workshop.tr(QString::fromUtf16(ar), QString::fromUtf16(en));
    };
    const QString errorTitle = tr(u"خطأ", u"Error");
    // The trimmed name is used from here on, both for the product lookup and for what is stored.
    const QString name = input.finalName.trimmed();
    if (name.isEmpty()) {
        workshop.showSnack(errorTitle, tr(u"اكتب اسم المنتج النهائي", u"Enter final product name"));
        return false;
    }
    if (input.quantityProduced <= 0) {
        workshop.showSnack(errorTitle, tr(u"كمية الإنتاج يجب أن تكون أكبر من صفر", u"Produced quantity must be greater than 0"));
        return false;
    }
    if (input.quantityProduced > InventoryAssemblies::kMaxProducedQuantity) {
        workshop.showSnack(errorTitle, tr(u"كمية الإنتاج يجب أن تكون بين 1 و 9,999,999", u"Produced quantity must be between 1 and 9,999,999"));
        return false;
    }
    // Merged before the checks below, so that stock is compared per part and not per entered line.
    // An empty result covers both an empty form and one whose lines were all discarded.
    const auto merged = SpareParts::mergeAssemblyComponents(input.components);
    if (merged.empty()) {
        workshop.showSnack(errorTitle, tr(u"أضف قطعة غيار واحدة على الأقل للتجميع", u"Add at least one spare part"));
        return false;
    }
    const RetailProductModel* found = ops.assemblies().findAssemblyFinalRetailProduct(input.finalProductId, name, input.sku);
    // Only an id that leads nowhere is refused. A missing match by code or name is normal and
    // means the product will be created.
    if (input.finalProductId && !found) {
        workshop.showSnack(errorTitle, tr(u"تعذر العثور على المنتج النهائي في مخزون المنتجات", u"Final product was not found in products stock"));
        return false;
    }
    if (found) {
        // Refused like a purchase before anything is drawn; the store checks it again.
        qint64 held = std::max<qint64>(0, found->quantity);
        // An edit takes back what the old assembly produced, but only if it fed this same product.
        // With 50 in stock, 20 of them from the old assembly, 30 count as held.
        if (restoredFrom && found->id && restoredFrom->finalItemId == *found->id)
            held = std::max<qint64>(0, held - restoredFrom->quantityProduced);
        // Subtracting from the limit instead of adding to the quantity keeps the comparison free
        // of overflow.
        if (input.quantityProduced > RetailStock::kMaxStockQuantity - held) {
            // The code is one of those listed in assemblyRefusal, so the optional holds a message.
            workshop.showSnack(errorTitle, *assemblyRefusal(workshop, QStringLiteral("ASSEMBLY_FINAL_STOCK_LIMIT")));
            return false;
        }
    }
    // The entered amounts are checked before any calculation uses them; the amounts derived from
    // them are checked again further down.
    if (OperationSupport::refuseUnstorableMoney(workshop, {input.extraUnitCost, input.suggestedSellPrice}))
        return false;
    std::vector<InventoryAssemblyComponentModel> lines;
    double componentsUnitCost = 0.0;
    for (const auto& [itemId, perUnit] : merged) {
        const InventoryItemModel* item = ops.spareParts().inventoryItemById(itemId);
        if (!item) {
            workshop.showSnack(errorTitle, tr(u"تعذر العثور على إحدى قطع الغيار المستخدمة في التجميع", u"A spare part used in assembly was not found"));
            return false;
        }
        // Bounded before the multiplication: 9,999,999 units per product times 9,999,999
        // products stays far inside qint64.
        if (perUnit > SpareParts::kMaxQuantity) {
            workshop.showSnack(errorTitle, tr(u"كمية القطعة لكل وحدة يجب أن تكون بين 1 و 9,999,999",
                                              u"Units of a part per product must be between 1 and 9,999,999"));
            return false;
        }
        const qint64 required = perUnit * input.quantityProduced;
        // On an edit, the units the old assembly used count as available again. At 3 per product
        // and 10 products, 30 are required; 12 in stock and 20 restored make 32, which is enough,
        // though 12 alone would not be.
        const qint64 restored = restoredFrom ? SpareParts::restoredQuantity(*restoredFrom, itemId) : 0;
        if (item->quantity + restored < required) {
            const QString have = QString::number(item->quantity + restored);
            const QString need = QString::number(required);
            const QString message = restoredFrom
                ? tr(u"المتوفر من %1 بعد عكس التجميع القديم هو %2 والمطلوب %3.",
                     u"%1 has %2 available after reverting the old assembly, but %3 are required.").arg(quoted(item->name), have, need)
                : tr(u"المتوفر من %1 هو %2 والمطلوب %3.", u"%1 has %2 available, but %3 are required.").arg(quoted(item->name), have, need);
            workshop.showSnack(tr(u"نقص في المخزون", u"Insufficient stock"), message);
            return false;
        }
        // The part's name and cost are copied into the line, so the record keeps the values of
        // this moment even if the part changes later.
        InventoryAssemblyComponentModel line;
        line.itemId = itemId;
        line.itemName = item->name;
        line.quantityPerUnit = perUnit;
        line.totalQuantity = required;
        line.unitCost = item->unitCost;
        line.lineCost = roundMoney2(double(required) * item->unitCost);
        lines.push_back(line);
        // Summed per product and left unrounded, so rounding happens once at the end. A part
        // costing 1.50, used twice in each of 10 products, has a line cost of 30.00 and adds 3.00
        // to the unit cost.
        componentsUnitCost += item->unitCost * double(perUnit);
    }
    // A negative extra cost or sell price counts as zero.
    const double extra = std::max(0.0, input.extraUnitCost);
    const double suggested = std::max(0.0, input.suggestedSellPrice);
    const double unitCost = roundMoney2(componentsUnitCost + extra);
    const double produced = double(input.quantityProduced);
    // A storable unit cost can still grow too large once multiplied by the quantity, so the line
    // costs and the totals below are checked as well.
    for (const InventoryAssemblyComponentModel& line : lines) {
        if (OperationSupport::refuseUnstorableMoney(workshop, {line.lineCost}))
            return false;
    }
    if (OperationSupport::refuseUnstorableMoney(workshop, {unitCost, unitCost * produced, suggested * produced}))
        return false;
    // One moment serves the product and a new record, so their times agree.
    const qint64 now = Clock::instance().nowMs();

    QString sku;
    // Comes after the last check because drawing a code moves the stored counter; a refused form
    // thus uses up no number. Nothing below this step refuses.
    try {
        sku = ops.assemblies().resolveRetailProductSkuForSave(input.sku, input.finalProductId, found);
    } catch (const std::exception& e) {
        qWarning().noquote() << "Drawing a retail product code failed:" << e.what();
        workshop.showSnack(errorTitle, (restoredFrom ? tr(u"تعذر تحديث التجميع", u"Could not update assembly")
                                                     : tr(u"تعذر تنفيذ التجميع", u"Could not complete assembly"))
                                           + QStringLiteral(": ") + describe(e));
        return false;
    }
    RetailProductModel& product = draft.product;
    product = RetailProductModel{};
    // A matched product keeps its id; a new one goes to the store without any.
    if (found)
        product.id = found->id;
    product.name = name;
    product.sku = sku;
    const QString category = input.category.trimmed();
    // Category, location and note follow one rule: what the form gives wins, a blank keeps the
    // product's present value, and a new product stays blank.
    product.category = !category.isEmpty() ? category : found ? found->category : QString();
    product.locationId = input.locationId ? input.locationId : found ? found->locationId : std::nullopt;
    // The produced count alone, not added to the present stock. Whoever changes the store call
    // must keep to this meaning, or the stock is counted twice.
    product.quantity = input.quantityProduced;
    product.minQuantity = found ? found->minQuantity : 0;
    product.costPrice = unitCost;
    // A suggested price of 0 means none was given, so an existing product keeps its sell price and
    // a new one starts at 0.
    product.sellPrice = suggested > 0 ? roundMoney2(suggested) : found ? found->sellPrice : 0.0;
    const QString note = input.note.trimmed();
    product.note = !note.isEmpty() ? note : found ? found->note : QString();
    product.createdAt = found ? found->createdAt : now;
    product.updatedAt = now;

    InventoryAssemblyModel& record = draft.record;
    // An edit starts from the stored record, so its id, assembly time and creation time survive;
    // only a new record gets the present time.
    record = restoredFrom ? *restoredFrom : InventoryAssemblyModel{};
    if (!restoredFrom) {
        record.id.reset();
        record.assembledAt = now;
        record.createdAt = now;
    }
    // 0 marks a product that has no id yet.
    record.finalItemId = found && found->id ? *found->id : 0;
    record.finalItemName = name;
    record.finalItemSku = sku;
    record.quantityProduced = input.quantityProduced;
    record.unitCost = unitCost;
    record.extraUnitCost = roundMoney2(extra);
    record.suggestedSellPrice = roundMoney2(suggested);
    // The lines travel inside the record as JSON; there is no separate list of them in the draft.
    record.componentsJson = InventoryAssemblyModel::componentsToJson(lines);
    // The record takes the note as typed, even a blank one, whereas the product above keeps its
    // old note when the field is blank.
    record.note = note;
    return true;
}

// Returns true once the assembly is stored, even if the reload afterwards has trouble. Any refusal
// or failure shows its message and returns false, so the form can stay open with its input.
bool InventoryAssemblies::createInventoryAssembly(const InventoryAssemblyInput& input)
{
    AssemblyDraft draft;
    if (!buildAssemblyDraft(m_operations, m_workshop, input, nullptr, draft))
        return false;
    const QString errorTitle = tr(QStringLiteral("خطأ"), QStringLiteral("Error"));
    // The write is stamped with the record's own creation time, not with a second reading of the
    // clock.
    const qint64 now = draft.record.createdAt;
    {
        BusyScope busy(m_workshop);
        try {
            // The commit is reached only when the store call did not throw, so the new version and
            // the stock change belong together. Keep the store call between these two lines.
            OperationSupport::VersionedWrite versioned(m_workshop, now, "createInventoryAssembly");
            AssemblyStore::insertInventoryAssemblyAndApply(m_workshop.db(), draft.record, draft.product);
            versioned.commit();
        } catch (const std::exception& e) {
            // Tells refusals of the store, which carry a code, from other exceptions. Only the
            // latter are logged; a refusal is an expected answer.
            const auto* store = dynamic_cast<const StoreError*>(&e);
            // Possible although the draft checked the parts, since the draft used the loaded lists
            // and the store looks at its own data. The title matches the draft's shortage message.
            if (store && store->code() == u"ASSEMBLY_COMPONENT_STOCK_INSUFFICIENT") {
                m_workshop.showSnack(tr(QStringLiteral("نقص في المخزون"), QStringLiteral("Insufficient stock")),
                                     tr(QStringLiteral("مخزون قطع الغيار غير كافٍ لإتمام التجميع"),
                                        QStringLiteral("Spare parts stock is not enough to complete assembly")));
            } else {
                if (!store)
                    qWarning().noquote() << "Storing an assembly failed:" << e.what();
                // A code without a message of its own falls back to the general text followed by
                // the error's description.
                const std::optional<QString> known = store ? assemblyRefusal(m_workshop, store->code()) : std::nullopt;
                m_workshop.showSnack(errorTitle, known ? *known
                                                       : tr(QStringLiteral("تعذر تنفيذ التجميع"), QStringLiteral("Could not complete assembly"))
                                                             + QStringLiteral(": ") + describe(e));
            }
            return false;
        }
        // Stored: a failed reload is its own notice, and the form closes so no second press
        // can assemble again.
        reloadAfterWrite();
    }
    m_workshop.showSnack(tr(QStringLiteral("تم التجميع"), QStringLiteral("Assembly completed")),
                         tr(QStringLiteral("تم إنتاج %1 من %2 وإضافتها لمخزون المنتجات."),
                            QStringLiteral("Produced %1 of %2 and added it to products stock."))
                             .arg(QString::number(draft.record.quantityProduced), quoted(draft.record.finalItemName)),
                         false);
    return true;
}

// Replaces a stored assembly with the form's values. The old product must still exist and still
// hold the units the old assembly made, because the edit first takes them back. `stored` may point
// into the loaded list: it is last read before the reload.
bool InventoryAssemblies::updateInventoryAssembly(const InventoryAssemblyModel& stored, const InventoryAssemblyInput& input)
{
    const QString errorTitle = tr(QStringLiteral("خطأ"), QStringLiteral("Error"));
    const QString cannotEdit = tr(QStringLiteral("لا يمكن التعديل"), QStringLiteral("Cannot edit"));
    if (!stored.id) {
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("تعذر تحديد عملية التجميع"), QStringLiteral("Could not identify assembly record")));
        return false;
    }
    // The product of the old assembly, which may differ from the one the form now names; the draft
    // looks that one up itself.
    const RetailProductModel* old = retailProductById(stored.finalItemId);
    if (!old) {
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("تعذر العثور على المنتج النهائي القديم في مخزون المنتجات"),
                                            QStringLiteral("Could not find the old final product in products stock")));
        return false;
    }
    // An assembly of 20 with only 15 left in stock cannot be reverted. Checked ahead of the draft,
    // so no product code is drawn for an edit that cannot go through.
    if (old->quantity < stored.quantityProduced) {
        m_workshop.showSnack(cannotEdit, tr(QStringLiteral("كمية المنتج النهائي الحالية أقل من كمية هذا التجميع. يبدو أن جزءاً منه تم بيعه أو استخدامه."),
                                            QStringLiteral("Current final item stock is lower than this assembly quantity. Some units appear to have been sold or used.")));
        return false;
    }
    AssemblyDraft draft;
    // Passing the stored assembly makes the draft count its parts and products as returned, and
    // keep its id and times.
    if (!buildAssemblyDraft(m_operations, m_workshop, input, &stored, draft))
        return false;
    const qint64 now = Clock::instance().nowMs();
    {
        BusyScope busy(m_workshop);
        try {
            OperationSupport::VersionedWrite versioned(m_workshop, now, "updateInventoryAssembly");
            // The store gets the old assembly's id beside the new record, since the old effect on
            // stock has to be undone before the new one is applied.
            AssemblyStore::updateInventoryAssemblyAndApply(m_workshop.db(), draft.record, *stored.id, draft.product);
            versioned.commit();
        } catch (const std::exception& e) {
            const auto* store = dynamic_cast<const StoreError*>(&e);
            // The loaded list passed this check above, but the store can still find fewer units.
            // The user then sees the same "Cannot edit" title as for the earlier check.
            if (store && store->code() == u"ASSEMBLY_FINAL_STOCK_INSUFFICIENT") {
                m_workshop.showSnack(cannotEdit, tr(QStringLiteral("لا توجد كمية كافية من المنتج النهائي لعكس التجميع القديم."),
                                                    QStringLiteral("There is not enough final product stock to revert the old assembly.")));
            } else if (store && store->code() == u"ASSEMBLY_COMPONENT_STOCK_INSUFFICIENT") {
                m_workshop.showSnack(tr(QStringLiteral("نقص في المخزون"), QStringLiteral("Insufficient stock")),
                                     tr(QStringLiteral("مخزون قطع الغيار غير كافٍ لإتمام التعديل"),
                                        QStringLiteral("Spare parts stock is not enough to complete the edit")));
            } else {
                if (!store)
                    qWarning().noquote() << "Updating an assembly failed:" << e.what();
                const std::optional<QString> known = store ? assemblyRefusal(m_workshop, store->code()) : std::nullopt;
                m_workshop.showSnack(errorTitle, known ? *known
                                                       : tr(QStringLiteral("تعذر تحديث التجميع"), QStringLiteral("Could not update assembly"))
                                                             + QStringLiteral(": ") + describe(e));
            }
            return false;
        }
        // Inside the busy scope, so the workshop stays marked busy until the lists show the new
        // stock; the success message comes after it.
        reloadAfterWrite();
    }
    m_workshop.showSnack(tr(QStringLiteral("تم التحديث"), QStringLiteral("Updated")),
                         tr(QStringLiteral("تم تحديث التجميع والمخزون."), QStringLiteral("Assembly and stock were updated.")), false);
    return true;
}

// Removes an assembly, takes its products out of stock and returns its parts. Unlike an edit, it
// does not compare the loaded stock first: units already sold come to light as a refusal by the
// store.
bool InventoryAssemblies::deleteInventoryAssembly(const InventoryAssemblyModel& stored)
{
    const QString errorTitle = tr(QStringLiteral("خطأ"), QStringLiteral("Error"));
    if (!stored.id) {
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("تعذر تحديد عملية التجميع"), QStringLiteral("Could not identify assembly record")));
        return false;
    }
    const qint64 now = Clock::instance().nowMs();
    {
        BusyScope busy(m_workshop);
        try {
            OperationSupport::VersionedWrite versioned(m_workshop, now, "deleteInventoryAssembly");
            // Only the id is handed over, so the store works from its own record and not from the
            // caller's copy.
            m_workshop.db().stock().deleteInventoryAssemblyAndRevert(*stored.id);
            versioned.commit();
        } catch (const std::exception& e) {
            const auto* store = dynamic_cast<const StoreError*>(&e);
            // Given its own title and a fuller text than assemblyRefusal has for this code, whose
            // wording speaks of reverting an old assembly.
            if (store && store->code() == u"ASSEMBLY_FINAL_STOCK_INSUFFICIENT") {
                m_workshop.showSnack(tr(QStringLiteral("لا يمكن الحذف"), QStringLiteral("Cannot delete")),
                                     tr(QStringLiteral("كمية المنتج النهائي الحالية أقل من كمية هذا التجميع. يبدو أن جزءاً منه تم بيعه أو استخدامه."),
                                        QStringLiteral("Current final item stock is lower than this assembly quantity. Some units appear to have been sold or used.")));
            } else {
                if (!store)
                    qWarning().noquote() << "Deleting an assembly failed:" << e.what();
                const std::optional<QString> known = store ? assemblyRefusal(m_workshop, store->code()) : std::nullopt;
                m_workshop.showSnack(errorTitle, known ? *known
                                                       : tr(QStringLiteral("تعذر حذف التجميع"), QStringLiteral("Could not delete assembly"))
                                                             + QStringLiteral(": ") + describe(e));
            }
            return false;
        }
        reloadAfterWrite();
    }
    m_workshop.showSnack(tr(QStringLiteral("تم الحذف"), QStringLiteral("Deleted")),
                         tr(QStringLiteral("تم حذف التجميع واسترجاع قطع الغيار المستخدمة للمخزون."),
                            QStringLiteral("Assembly was deleted and used spare parts were returned to stock.")),
                         false);
    return true;
}

// Entry point for callers that hold only an id, passed as a double. The cast drops any fraction,
// and whole numbers are exact up to 2^53. An id not in the loaded list shows the same message as a
// record without an id.
bool InventoryOperations::deleteInventoryAssemblyById(double assemblyId)
{
    const InventoryAssemblyModel* stored = m_assemblies.inventoryAssemblyById(qint64(assemblyId));
    if (!stored) {
        m_workshop.showSnack(tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                             tr(QStringLiteral("تعذر تحديد عملية التجميع"), QStringLiteral("Could not identify assembly record")));
        return false;
    }
    const InventoryAssemblyModel copy = *stored;  // the reload replaces the list
    return m_assemblies.deleteInventoryAssembly(copy);
}
