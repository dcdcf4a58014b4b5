/*
 * Ties the inventory sections to the workshop controller: it watches table reloads, drops what was
 * derived from the old rows and tells the pages. A section's write comes back through
 * InventorySection::reloadAfterWrite() to the reload here, and tablesReloaded then decides which
 * caches go. Work that belongs to other features passes through pointers that may be null, in
 * which case the user gets the "Coming soon" notice. The sections share this object's workshop
 * reference, translation and notices through small forwarding methods.
 */
#include "inventory/inventory_operations.h"
#include "core/operation_support.h"

#include "core/qml_singleton.h"
#include "core/workshop_controller.h"

#include <QtCore/QDebug>
#include <QtQml/QJSEngine>

using OperationSupport::describe;


InventoryOperations::InventoryOperations(WorkshopController& workshop, QObject* parent)
    : QObject(parent), m_workshop(workshop)
{
    connect(&m_workshop, &WorkshopController::tablesReloaded, this, [this](const QStringList& tables) {
        if (tables.contains(QStringLiteral("inventory_items")) || tables.contains(QStringLiteral("product_locations"))
            || tables.contains(QStringLiteral("inventory_sale_returns")))
            invalidateCaches();
        // Reloaded sales drop the receipt numbers alone; without one of the tables above,
        // sparePartsChanged is not emitted.
        if (tables.contains(QStringLiteral("inventory_sales")))
            m_partSales.m_saleReceiptNos.reset();
        m_spareParts.noteRowsToCode(tables);
    });
    connect(&m_workshop.settings().regional(), &RegionalSettingsGroup::appLanguageChanged, this,
            &InventoryOperations::invalidateCaches);
}

void InventoryOperations::invalidateCaches()
{
    // Both caches are emptied before the signal, so a listener that reads them in its slot cannot
    // get values from before the reload or language change.
    m_partSales.m_saleReturns.reset();
    m_spareParts.m_searchTexts.reset();
    Q_EMIT sparePartsChanged();
}

InventoryOperations::~InventoryOperations() = default;

void InventoryOperations::setQmlInstance(InventoryOperations* operations)
{
    QmlSingletonSlot<InventoryOperations>::install(operations);
}

InventoryOperations* InventoryOperations::qmlInstance()
{
    return QmlSingletonSlot<InventoryOperations>::installed();
}

// QML takes the instance from the slot that setQmlInstance() fills, so the engine arguments go
// unused.
InventoryOperations* InventoryOperations::create(QQmlEngine*, QJSEngine*)
{
    return QmlSingletonSlot<InventoryOperations>::forEngine("InventoryOps");
}

QString InventoryOperations::tr(const QString& ar, const QString& en) const
{
    return m_workshop.tr(ar, en);
}

// The write (which carried its data version) is kept whatever happens here: a failed reload
// is a notice of its own, so that a retry cannot write twice.
void InventoryOperations::reloadAfterWrite()
{
    try {
        m_workshop.loadData();
    } catch (const std::exception& e) {
        qWarning().noquote() << "Reload after an inventory write failed:" << e.what();
        m_workshop.showSnack(tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                             tr(QStringLiteral("تعذر تحديث البيانات"), QStringLiteral("Could not refresh the data"))
                                 + QStringLiteral(": ") + describe(e));
    }
}

void InventoryOperations::notAvailable() const
{
    m_workshop.showSnack(tr(QStringLiteral("قريباً"), QStringLiteral("Coming soon")),
                         tr(QStringLiteral("هذه الميزة غير متوفرة في هذه النسخة بعد"),
                            QStringLiteral("This feature is not available in this version yet")),
                         false);
}

void InventoryOperations::printSparePartsShortageReport()
{
    if (!m_shortageReport) {
        notAvailable();
        return;
    }
    try {
        if (!m_shortageReport->printSparePartsShortageReport())
            notAvailable();
    } catch (const std::exception& e) {
        // An exception is only logged, while a missing report or a false result shows the notice.
        qWarning().noquote() << "Shortage report print could not start:" << e.what();
    }
}

void InventoryOperations::openInventoryCategories()
{
    // The null test comes first, so run() is not called without a runner; a false from run() leads
    // to the same notice.
    if (!m_shellActions || !m_shellActions->run(ShellAction::OpenInventoryCategories))
        notAvailable();
}

void InventoryOperations::openProducts()
{
    if (!m_shellActions || !m_shellActions->run(ShellAction::OpenStorehouse))
        notAvailable();
}

void InventoryOperations::openInventoryPage()
{
    Q_EMIT inventoryPageRequested();
}

// Sections are built as members of InventoryOperations and call workshop() here, so m_workshop
// must stay declared before them in that class.
InventorySection::InventorySection(InventoryOperations& operations)
    : m_operations(operations), m_workshop(operations.workshop())
{
}

QString InventorySection::tr(const QString& ar, const QString& en) const
{
    return m_operations.tr(ar, en);
}

void InventorySection::reloadAfterWrite()
{
    m_operations.reloadAfterWrite();
}

void InventorySection::notAvailable() const
{
    m_operations.notAvailable();
}
