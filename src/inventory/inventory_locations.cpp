/*
 * Saves, deletes and links product locations, prints their labels, and answers questions about
 * them from the workshop's loaded lists. The writing methods share one path: a busy scope, a
 * versioned write around the store call, its commit, a reload of the lists and a closing message.
 * An exception caught on that path is turned into a message and a false result, with the reload
 * skipped. The reading methods pass the loaded lists to free functions of the same name, so they
 * show a write only after the reload.
 */
#include "inventory/inventory_locations.h"

#include "core/operation_support.h"
#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "data/store_error.h"
#include "inventory/inventory_operations.h"
#include "inventory/rules/product_location_figures.h"
#include "inventory/rules/product_location_rules.h"
#include "platform/clock.h"

#include <QtCore/QDebug>

using OperationSupport::BusyScope;
using OperationSupport::describe;

// Works as both add and edit: a record without an id is inserted, one with an id updates its row.
// The checks run before the busy scope and the write begin, so a refused name or code never
// touches the store.
bool InventoryLocations::saveProductLocation(const ProductLocationModel& given)
{
    const QString name = given.name.trimmed();
    // The normalized form is both what is compared with the other locations and what is stored, so
    // the two cannot differ.
    const QString code = normalizeLocationCode(given.code);
    if (name.isEmpty()) {
        m_workshop.showSnack(tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                             tr(QStringLiteral("اسم الموقع مطلوب"), QStringLiteral("Location name is required")));
        return false;
    }
    // Against the loaded list only: stored files and synced peers may already hold equal
    // codes, so the table carries no unique index that would refuse them.
    if (isLocationCodeTaken(m_workshop.lists().stock().productLocations(), code, given.id)) {
        m_workshop.showSnack(tr(QStringLiteral("تنبيه"), QStringLiteral("Notice")),
                             tr(QStringLiteral("كود الموقع مستخدم مسبقاً"), QStringLiteral("Location code is already used")));
        return false;
    }
    // Read once, so the row's times and the versioned write carry the same moment.
    const qint64 now = Clock::instance().nowMs();
    ProductLocationModel record;
    record.id = given.id;
    record.isActive = given.isActive;
    record.name = name;
    record.code = code;
    record.description = given.description.trimmed();
    // An edited location keeps its creation time; a value below 1, such as 0, counts as unset and
    // becomes `now`.
    record.createdAt = given.createdAt >= 1 ? given.createdAt : now;
    record.updatedAt = now;

    const QString failed = tr(QStringLiteral("تعذر حفظ موقع المنتج"), QStringLiteral("Failed to save product location"));
    // Lives until the method returns, so the reload and the closing message also run inside it.
    BusyScope busy(m_workshop);
    try {
        OperationSupport::VersionedWrite versioned(m_workshop, now, "saveProductLocation");
        if (!record.id) {
            m_workshop.db().stock().insertProductLocation(record);
        } else if (m_workshop.db().stock().updateProductLocation(record) == 0) {
            // Deleted meanwhile (on this computer or by a sync): nothing was written.
            m_workshop.showSnack(tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                                 failed + QStringLiteral(": ")
                                     + tr(QStringLiteral("لم يعد هذا الموقع موجوداً"),
                                          QStringLiteral("This location no longer exists")));
            // Leaves without reaching commit(), so this attempt is not committed as a versioned
            // write.
            return false;
        }
        // Runs only after the insert, or after an update that matched a row; an exception from the
        // store skips it.
        versioned.commit();
    } catch (const std::exception& e) {
        // The log gets the raw exception text, while the message on screen gets the wording from
        // describe().
        qWarning().noquote() << "Saving a product location failed:" << e.what();
        m_workshop.showSnack(tr(QStringLiteral("خطأ"), QStringLiteral("Error")), failed + QStringLiteral(": ") + describe(e));
        return false;
    }
    reloadAfterWrite();
    // Whether the given record had an id also picks the wording: updated or added. The last
    // argument, false, is passed with the success messages here and left out of the error ones.
    m_workshop.showSnack(tr(QStringLiteral("تم"), QStringLiteral("Done")),
                         given.id ? tr(QStringLiteral("تم تحديث موقع المنتج"), QStringLiteral("Product location updated"))
                                  : tr(QStringLiteral("تمت إضافة موقع المنتج"), QStringLiteral("Product location added")),
                         false);
    return true;
}

bool InventoryLocations::deleteProductLocation(const ProductLocationModel& location)
{
    // A location that was never stored has no row to delete, so the call ends without a message.
    if (!location.id)
        return false;
    BusyScope busy(m_workshop);
    try {
        OperationSupport::VersionedWrite versioned(m_workshop, Clock::instance().nowMs(), "deleteProductLocation");
        m_workshop.db().stock().deleteProductLocationById(*location.id);
        versioned.commit();
    } catch (const StoreError& e) {
        // Handlers are tried in order, so this one stands ahead of the std::exception handler to
        // read the store's code. A location still in use gets a notice telling the user to move
        // its products first; other codes are shown as part of an error.
        if (e.code() == u"PRODUCT_LOCATION_IN_USE") {
            m_workshop.showSnack(tr(QStringLiteral("تنبيه"), QStringLiteral("Notice")),
                                 tr(QStringLiteral("لا يمكن حذف الموقع لأنه مرتبط بمنتجات. انقل المنتجات إلى موقع آخر أولاً."),
                                    QStringLiteral("This location has linked products. Move products to another location first.")));
        } else {
            m_workshop.showSnack(tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                                 tr(QStringLiteral("تعذر حذف موقع المنتج"), QStringLiteral("Failed to delete product location"))
                                     + QStringLiteral(": ") + e.code());
        }
        return false;
    } catch (const std::exception& e) {
        qWarning().noquote() << "Deleting a product location failed:" << e.what();
        m_workshop.showSnack(tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                             tr(QStringLiteral("تعذر حذف موقع المنتج"), QStringLiteral("Failed to delete product location"))
                                 + QStringLiteral(": ") + describe(e));
        return false;
    }
    // A row already gone counts as deleted: the workshop wanted it gone.
    reloadAfterWrite();
    m_workshop.showSnack(tr(QStringLiteral("تم"), QStringLiteral("Done")),
                         tr(QStringLiteral("تم حذف موقع المنتج"), QStringLiteral("Product location deleted")), false);
    return true;
}

// Takes the spare parts and the retail products as two separate id lists. Both go to the store in
// one call inside one versioned write, so they are committed together. A location without an id is
// refused without a message, since there is nothing to link to.
bool InventoryLocations::replaceProductLocationLinks(const std::vector<qint64>& itemIds,
                                                      const ProductLocationModel& location,
                                                      const std::vector<qint64>& productIds)
{
    if (!location.id)
        return false;
    const qint64 now = Clock::instance().nowMs();
    BusyScope busy(m_workshop);
    try {
        OperationSupport::VersionedWrite versioned(m_workshop, now, "replaceProductLocationLinks");
        // The same `now` goes to the store call and to the versioned write.
        m_workshop.db().stock().replaceProductLocationLinks(itemIds, *location.id, productIds, now);
        versioned.commit();
    } catch (const std::exception& e) {
        qWarning().noquote() << "Linking products to a location failed:" << e.what();
        m_workshop.showSnack(tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                             tr(QStringLiteral("تعذر ربط المنتجات بالموقع"), QStringLiteral("Failed to link products to location"))
                                 + QStringLiteral(": ") + describe(e));
        return false;
    }
    reloadAfterWrite();
    m_workshop.showSnack(tr(QStringLiteral("تم"), QStringLiteral("Done")),
                         tr(QStringLiteral("تم تحديث منتجات الموقع"), QStringLiteral("Location products updated")), false);
    return true;
}

void InventoryLocations::printProductLocationLabel(const ProductLocationModel& location)
{
    // The printing side may be absent; the user is then told through notAvailable() and nothing is
    // printed.
    SparePartPrints* prints = m_operations.prints();
    if (!prints) {
        notAvailable();
        return;
    }
    try {
        prints->printProductLocationLabel(location);
    } catch (const std::exception& e) {
        // A print that fails to start is only logged: the method returns nothing and shows no
        // message for it.
        qWarning().noquote() << "Location label print could not start:" << e.what();
    }
}

const ProductLocationModel* InventoryLocations::productLocationById(std::optional<qint64> id) const
{
    // The leading `::` is required here and in the methods below: inside the class the plain name
    // finds the member, which hides the free function. Use the returned pointer before the lists
    // are loaded again, and do not store it.
    return ::productLocationById(m_workshop.lists().stock().productLocations(), id);
}

QString InventoryLocations::noLocationText() const
{
    // Translated on each call, so the text follows the current language.
    return tr(QStringLiteral("بدون موقع"), QStringLiteral("No location"));
}

QString InventoryLocations::productLocationLabel(std::optional<qint64> id) const
{
    return ::productLocationLabel(m_workshop.lists().stock().productLocations(), id, noLocationText());
}

int InventoryLocations::productLocationLinkedCount(std::optional<qint64> id) const
{
    // Counts over both kinds of stock, spare parts and retail products, so both lists must be
    // loaded for the number to be right.
    return ::productLocationLinkedCount(m_workshop.lists().stock().inventoryItems(), m_workshop.lists().retail().retailProducts(), id);
}

std::vector<InventoryItemModel> InventoryLocations::inventoryItemsForLocation(std::optional<qint64> id) const
{
    // Returned by value, as are the retail products below, so the caller's copy outlasts a reload
    // of the lists.
    return ::inventoryItemsForLocation(m_workshop.lists().stock().inventoryItems(), id);
}

std::vector<RetailProductModel> InventoryLocations::retailProductsForLocation(std::optional<qint64> id) const
{
    return ::retailProductsForLocation(m_workshop.lists().retail().retailProducts(), id);
}

int InventoryLocations::activeProductLocationCount() const
{
    return ::activeProductLocationCount(m_workshop.lists().stock().productLocations());
}

int InventoryLocations::productsWithoutLocationCount() const
{
    // Needs the locations as well as the two product lists, unlike the count for a single location
    // above.
    return ::productsWithoutLocationCount(m_workshop.lists().stock().inventoryItems(), m_workshop.lists().retail().retailProducts(),
                                          m_workshop.lists().stock().productLocations());
}

int InventoryLocations::linkedProductsCount() const
{
    return ::linkedProductsCount(m_workshop.lists().stock().inventoryItems(), m_workshop.lists().retail().retailProducts(), m_workshop.lists().stock().productLocations());
}

std::vector<ProductLocationModel> InventoryLocations::filteredProductLocations() const
{
    // The search text is kept by the operations and read on each call, so a changed query takes
    // effect the next time this is asked.
    return ::filteredProductLocations(m_workshop.lists().stock().productLocations(), m_operations.productLocationSearchQuery());
}
