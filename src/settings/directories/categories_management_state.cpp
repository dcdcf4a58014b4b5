/*
 * Keeps the category list of one scope ready for a QML page and passes the page's edits on to
 * CategoryOperations. `isRetail` decides which lists are merged, which texts are shown and which
 * operations are called. The merged result sits in `m_known`, and categories() turns it into maps
 * on each read. An edit does not touch `m_known` itself; the list follows when a reload names one
 * of the tables it is built from. Without operations the list is empty and the edits answer false.
 */
#include "settings/directories/categories_management_state.h"

#include "core/workshop_controller.h"
#include "settings/directories/category_operations.h"

#include <QtCore/QHash>

#include <algorithm>

namespace CategoriesPageRows {

// The saved names first (a later spelling of a key replaces the earlier), then one use per
// item whose trimmed category is not empty; most used first, then by lower-cased name.
template <class Items>
std::vector<CategoryUsageProfile> merged(const RecordRows<CategoryUsageProfile>& directory, const Items& items)
{
    // Maps a lower-cased name to its position in `out`. Positions stay valid when push_back moves
    // the elements, which pointers would not.
    QHash<QString, size_t> index;
    std::vector<CategoryUsageProfile> out;
    for (const CategoryUsageProfile& saved : directory) {
        const QString name = saved.name.trimmed();
        if (name.isEmpty())
            continue;
        const QString key = name.toLower();
        const auto it = index.constFind(key);
        if (it == index.constEnd()) {
            // The size is taken before the push_back, so it is the position the new entry is about
            // to get.
            index.insert(key, out.size());
            out.push_back({name, 0});
        } else {
            out[*it].name = name;
        }
    }
    // An item adds to the count but never changes the spelling of an entry already there. Saved
    // "Oil" and "Filters" with items in "oil ", "OIL" and "Belts" give Oil 2, Belts 1, Filters 0.
    for (const auto& item : items) {
        const QString name = item.category.trimmed();
        if (name.isEmpty())
            continue;
        const QString key = name.toLower();
        const auto it = index.constFind(key);
        if (it == index.constEnd()) {
            index.insert(key, out.size());
            out.push_back({name, 1});
        } else {
            out[*it].usageCount += 1;
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const CategoryUsageProfile& a, const CategoryUsageProfile& b) {
        if (a.usageCount != b.usageCount)
            return a.usageCount > b.usageCount;
        return a.name.toLower() < b.name.toLower();
    });
    return out;
}

// Covers the sources of both scopes, so a page also rebuilds for a table only the other scope
// reads. A new source in rebuild() needs its table added here, or the page would keep old rows
// after a reload.
bool readsTable(const QString& table)
{
    return table == u"category_directory" || table == u"inventory_items" || table == u"retail_products";
}

} // namespace CategoriesPageRows

CategoriesManagementState::CategoriesManagementState(QObject* parent) : PageState(parent) {}

// The new operations may be null; rebuild() then leaves the list empty and still announces it.
void CategoriesManagementState::setOperations(CategoryOperations* operations)
{
    if (!watchOperations(m_operations, operations, &CategoriesManagementState::operationsChanged))
        return;
    // The texts speak the operations' language.
    Q_EMIT textsChanged();
    rebuild();
}

void CategoriesManagementState::rebuildAfter(const QStringList& reloaded)
{
    if (std::any_of(reloaded.begin(), reloaded.end(), CategoriesPageRows::readsTable))
        rebuild();
}

// No rebuild is needed: `m_known` holds only names and counts, and the translated text is made in
// categories(), so having the page read it again is enough.
void CategoriesManagementState::retranslate()
{
    Q_EMIT textsChanged();
    Q_EMIT categoriesChanged();
}

void CategoriesManagementState::setIsRetail(bool isRetail)
{
    if (isRetail == m_isRetail)
        return;
    // Set before the signals, so that a binding reading the title in answer to them gets the new
    // scope. The rows follow last, with the signal from rebuild().
    m_isRetail = isRetail;
    Q_EMIT isRetailChanged();
    Q_EMIT textsChanged();
    rebuild();
}

void CategoriesManagementState::rebuild()
{
    m_known.clear();
    if (m_operations) {
        const WorkshopController& workshop = m_operations->workshop();
        m_known = m_isRetail ? CategoriesPageRows::merged(workshop.lists().retail().retailCategoryDirectory(), workshop.lists().retail().retailProducts())
                             : CategoriesPageRows::merged(workshop.lists().stock().inventoryCategoryDirectory(), workshop.lists().stock().inventoryItems());
    }
    Q_EMIT categoriesChanged();
}

QString CategoriesManagementState::title() const
{
    return m_isRetail ? tr(QStringLiteral("تصنيفات مخزون المنتجات"), QStringLiteral("Product categories"))
                      : tr(QStringLiteral("تصنيفات قطع الغيار"), QStringLiteral("Spare categories"));
}

QString CategoriesManagementState::headerText() const
{
    return m_isRetail ? tr(QStringLiteral("إدارة تصنيفات مخزون المنتجات"), QStringLiteral("Manage product inventory categories"))
                      : tr(QStringLiteral("إدارة تصنيفات قطع الغيار"), QStringLiteral("Manage spare-parts categories"));
}

QVariantList CategoriesManagementState::categories() const
{
    QVariantList out;
    out.reserve(qsizetype(m_known.size()));
    const QString linked = tr(QStringLiteral("العناصر المرتبطة"), QStringLiteral("Linked items"));
    for (const CategoryUsageProfile& entry : m_known) {
        out.append(QVariantMap{{QStringLiteral("name"), entry.name},
                               {QStringLiteral("usageCount"), entry.usageCount},
                               {QStringLiteral("linkedText"), linked + QStringLiteral(": ") + QString::number(entry.usageCount)}});
    }
    return out;
}

QString CategoriesManagementState::deleteQuestion(const QString& name) const
{
    const QString quoted = QLatin1Char('"') + name + QLatin1Char('"');
    return tr(QStringLiteral("سيتم إزالة التصنيف %1 من العناصر المرتبطة به. متابعة؟"),
              QStringLiteral("Category %1 will be removed from related items. Continue?"))
        .arg(quoted);
}

// Also false once the operations object has been destroyed, because the QPointer then turns null.
bool CategoriesManagementState::add(const QString& name)
{
    if (!m_operations)
        return false;
    return m_isRetail ? m_operations->addRetailCategory(name) : m_operations->addInventoryCategory(name);
}

bool CategoriesManagementState::rename(const QString& newName, const QString& currentName)
{
    if (!m_operations)
        return false;
    return m_isRetail ? m_operations->renameRetailCategory(newName, currentName)
                      : m_operations->renameInventoryCategory(newName, currentName);
}

// Acts at once. deleteQuestion() only supplies the wording, so the caller has to ask before
// calling this.
bool CategoriesManagementState::remove(const QString& name)
{
    if (!m_operations)
        return false;
    return m_isRetail ? m_operations->deleteRetailCategory(name) : m_operations->deleteInventoryCategory(name);
}
