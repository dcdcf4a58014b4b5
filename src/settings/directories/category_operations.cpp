/*
 * Runs the add, rename and delete of a category in either scope, and gives QML its CategoryOps
 * instance. Each edit trims and checks its names, takes a BusyScope, and makes its change inside
 * VersionedWrite::run; an exception there becomes an error message and false. Only after a
 * successful write are the lists reloaded, then the spare-part listeners notified where that
 * applies, and the outcome shown last. An add first reads the saved names, to tell a new name from
 * one saved already.
 */
#include "settings/directories/category_operations.h"

#include "core/operation_support.h"
#include "core/qml_singleton.h"
#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "platform/clock.h"

#include <QtCore/QDebug>

#include <optional>

using OperationSupport::BusyScope;
using OperationSupport::describe;
using Scope = DirectoryStore::CategoryScope;

CategoryOperations::CategoryOperations(WorkshopController& workshop, QObject* parent) : QObject(parent), m_workshop(workshop)
{
}

void CategoryOperations::setQmlInstance(CategoryOperations* operations)
{
    QmlSingletonSlot<CategoryOperations>::install(operations);
}

CategoryOperations* CategoryOperations::qmlInstance()
{
    return QmlSingletonSlot<CategoryOperations>::installed();
}

CategoryOperations* CategoryOperations::create(QQmlEngine*, QJSEngine*)
{
    return QmlSingletonSlot<CategoryOperations>::forEngine("CategoryOps");
}

QString CategoryOperations::tr(const QString& ar, const QString& en) const
{
    return m_workshop.tr(ar, en);
}

void CategoryOperations::showError(const QString& message) const
{
    m_workshop.showSnack(tr(QStringLiteral("خطأ"), QStringLiteral("Error")), message);
}

void CategoryOperations::showDone(const QString& message) const
{
    m_workshop.showSnack(tr(QStringLiteral("تم"), QStringLiteral("Done")), message, false);
}

bool CategoryOperations::add(Scope scope, const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        showError(tr(QStringLiteral("اسم التصنيف مطلوب"), QStringLiteral("Category name is required")));
        return false;
    }
    BusyScope busy(m_workshop);
    const qint64 now = Clock::instance().nowMs();
    // The saved name of the same key, as it was: a new name is added, one saved in another
    // letter case takes the new case, one saved as typed is left alone.
    std::optional<QString> saved;
    try {
        const QString key = DirectoryStore::nameKey(trimmed);
        // Reads the directory from the database and not from the loaded lists. Names are matched
        // by the store's own key, and a read that throws is reported like a failed write, since it
        // stands in the same try.
        for (const CategoryUsageProfile& entry : m_workshop.db().reads().getCategoryDirectory(DirectoryStore::scopeName(scope))) {
            if (DirectoryStore::nameKey(entry.name) == key) {
                saved = entry.name.trimmed();
                break;
            }
        }
        // An exact comparison, made on trimmed text on both sides. With "Oil" saved, typing " Oil
        // " ends here with true, and no write, reload or notification follows; typing "oil" goes
        // on to the write.
        if (saved && *saved == trimmed) {
            m_workshop.showSnack(tr(QStringLiteral("معلومة"), QStringLiteral("Info")),
                                 tr(QStringLiteral("التصنيف موجود مسبقًا"), QStringLiteral("Category already exists")), false);
            return true;
        }
        OperationSupport::VersionedWrite::run(m_workshop, now, "the category save", [&] {
            DirectoryStore::upsertCategoryDirectory(m_workshop.db(), trimmed, scope);
        });
    } catch (const std::exception& e) {
        showError(tr(QStringLiteral("تعذر تحديث التصنيف"), QStringLiteral("Failed to update category")) + QStringLiteral(": ")
                  + describe(e));
        return false;
    }
    // Stands outside the try, so the "Failed to update" message covers only the read and the write
    // above.
    OperationSupport::VersionedWrite::reloadLists(m_workshop, "the category save");
    // Comes after the reload, so a listener that reads the lists gets them as reloaded. A failed
    // write has returned before this and announces nothing.
    if (scope == Scope::Inventory)
        m_events.sparePartCategoriesChanged.notify();
    // `saved` still holds the old spelling, read before the write. With "oil" saved and "Oil"
    // typed, the message says that "oil" already exists and now reads "Oil".
    if (saved)
        showDone(tr(QStringLiteral("التصنيف %1 موجود مسبقًا، وأصبح يُكتب %2"),
                    QStringLiteral("Category %1 already exists; it now reads %2"))
                     .arg(QLatin1Char('"') + *saved + QLatin1Char('"'), QLatin1Char('"') + trimmed + QLatin1Char('"')));
    else
        showDone(tr(QStringLiteral("تمت إضافة التصنيف بنجاح"), QStringLiteral("Category added successfully")));
    return true;
}

// Does not look whether the new name is already in use or equals the current one; both go to the
// store as trimmed. Neither scope notifies sparePartCategoriesChanged here.
bool CategoryOperations::rename(Scope scope, const QString& newName, const QString& currentName)
{
    const QString name = newName.trimmed();
    const QString current = currentName.trimmed();
    if (name.isEmpty() || current.isEmpty()) {
        showError(tr(QStringLiteral("اسم التصنيف الحالي والجديد مطلوبان"),
                     QStringLiteral("Current and new category names are required")));
        return false;
    }
    BusyScope busy(m_workshop);
    const qint64 now = Clock::instance().nowMs();
    try {
        OperationSupport::VersionedWrite::run(m_workshop, now, "the category rename", [&] {
            // The new name goes before the current one. Both are QStrings, so the compiler would
            // not notice a swap.
            DirectoryStore::renameCategoryEverywhere(m_workshop.db(), scope, name, current);
        });
    } catch (const std::exception& e) {
        showError(tr(QStringLiteral("تعذر تحديث التصنيف"), QStringLiteral("Failed to update category")) + QStringLiteral(": ")
                  + describe(e));
        return false;
    }
    OperationSupport::VersionedWrite::reloadLists(m_workshop, "the category rename");
    showDone(tr(QStringLiteral("تم تحديث التصنيف بنجاح"), QStringLiteral("Category updated successfully")));
    return true;
}

// A blank name answers false without a message, while add() and rename() explain themselves.
bool CategoryOperations::remove(Scope scope, const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return false;
    BusyScope busy(m_workshop);
    const qint64 now = Clock::instance().nowMs();
    // Declared outside the try because the closing message needs the counts; run() hands back what
    // the lambda returns.
    DirectoryStore::CategoryRemoval removal;
    try {
        removal = OperationSupport::VersionedWrite::run(m_workshop, now, "the category deletion", [&] {
            return DirectoryStore::removeCategoryEverywhere(m_workshop.db(), scope, trimmed);
        });
    } catch (const std::exception& e) {
        showError(tr(QStringLiteral("تعذر حذف التصنيف"), QStringLiteral("Failed to remove category")) + QStringLiteral(": ")
                  + describe(e));
        return false;
    }
    OperationSupport::VersionedWrite::reloadLists(m_workshop, "the category deletion");
    // Notified even when the removal found nothing, as the counts are looked at only for the
    // message.
    if (scope == Scope::Inventory)
        m_events.sparePartCategoriesChanged.notify();
    // Either count is enough. A saved category that no item uses gives 0 + 1 and reads as removed;
    // 0 + 0 reads as not found, yet the answer is still true.
    showDone(removal.itemsCleared + removal.directoryRowsRemoved < 1
                 ? tr(QStringLiteral("لا توجد عناصر بهذا التصنيف"), QStringLiteral("No items found for category"))
                 : tr(QStringLiteral("تمت إزالة التصنيف من العناصر المرتبطة"),
                      QStringLiteral("Category removed from related items")));
    return true;
}
