/*
 * Joins the retail parts to the workshop controller and passes requests on to helpers set from
 * outside. A table reload arrives through the constructor's connection, marks the derived reads
 * stale and then tells listeners with catalogChanged; a language change reaches the same signal
 * through invalidate(). The prints, the categories page and the beep may be missing, so their
 * calls check first and end in a notice or in silence. RetailWrites holds what follows a write:
 * the reload, then the message with its outcome.
 */
#include "retail/retail_operations.h"

#include "core/operation_support.h"
#include "core/qml_singleton.h"
#include "core/workshop_controller.h"
#include "platform/clock.h"
#include "retail/engine/scan_feedback.h"
#include "retail/retail_writes.h"

#include <QtCore/QDebug>

#include <stdexcept>

namespace {

using OperationSupport::describe;

} // namespace

namespace RetailWrites {

// A failed reload comes back as text rather than as an exception, so the caller can still report
// its write as done; empty means the lists were loaded.
QString reloadAfterWrite(WorkshopController& workshop, const char* what)
{
    try {
        workshop.loadData();
    } catch (const std::exception& e) {
        qWarning().noquote() << "Reload after" << what << "failed:" << e.what();
        return workshop.tr(QStringLiteral("تعذر تحديث البيانات"), QStringLiteral("Could not refresh the data"))
               + QStringLiteral(": ") + describe(e);
    }
    return {};
}

// Takes the text of reloadAfterWrite(). The success message goes first and the notice after it, so
// stale lists are not taken for a failed write.
void showDone(WorkshopController& workshop, const QString& message, const QString& reloadFailure)
{
    workshop.showSnack(workshop.tr(QStringLiteral("تم"), QStringLiteral("Done")), message, false);
    if (!reloadFailure.isEmpty())
        workshop.showSnack(workshop.tr(QStringLiteral("تنبيه"), QStringLiteral("Notice")), reloadFailure);
}

} // namespace RetailWrites

// Members are built in the order the header declares them: m_events before the sales and products
// that take it, m_catalogue before m_suppliers, and m_loadedCouponOffers before the raw pointer
// taken from it.
RetailOperations::RetailOperations(WorkshopController& workshop, QObject* parent)
    : QObject(parent), m_workshop(workshop), m_sales(workshop, m_events), m_catalogue(workshop),
      m_products(workshop, m_events), m_suppliers(workshop, m_catalogue),
      m_loadedCouponOffers(std::make_unique<LoadedCouponOffers>(workshop)), m_couponOffers(m_loadedCouponOffers.get())
{
    // Each derived read goes stale with its own tables only: a sale changes the products'
    // stock, its lines and the sales, but a search index need not count sold units again.
    connect(&m_workshop, &WorkshopController::tablesReloaded, this, [this](const QStringList& tables) {
        // A reload of the sales, their lines or returns alone (a payment on a sale) leaves the
        // catalogue and the cashier's products as they were.
        const bool products = tables.contains(QStringLiteral("retail_products")) || tables.contains(QStringLiteral("product_locations"));
        // The reads are marked stale before the signal, so a listener that asks again from
        // catalogChanged gets the reloaded products.
        if (products)
            m_catalogue.productsReloaded(tables.contains(QStringLiteral("product_locations")));
        m_sales.tablesReloaded(tables);
        if (products)
            Q_EMIT catalogChanged();
    });
    connect(&m_workshop.settings().regional(), &RegionalSettingsGroup::appLanguageChanged, this,
            &RetailOperations::invalidate);
}

RetailOperations::~RetailOperations() = default;

// The caller keeps ownership, and the offers must live as long as they are set. The fallback keeps
// m_couponOffers non-null, which couponOffers() relies on.
void RetailOperations::setCouponOffers(const CouponOffers* offers)
{
    m_couponOffers = offers ? offers : m_loadedCouponOffers.get();
}

void RetailOperations::setQmlInstance(RetailOperations* operations)
{
    QmlSingletonSlot<RetailOperations>::install(operations);
}

RetailOperations* RetailOperations::qmlInstance()
{
    return QmlSingletonSlot<RetailOperations>::installed();
}

RetailOperations* RetailOperations::create(QQmlEngine*, QJSEngine*)
{
    return QmlSingletonSlot<RetailOperations>::forEngine("RetailOps");
}

QString RetailOperations::tr(const QString& ar, const QString& en) const
{
    return m_workshop.tr(ar, en);
}

void RetailOperations::notAvailable() const
{
    m_workshop.showSnack(tr(QStringLiteral("قريباً"), QStringLiteral("Coming soon")),
                         tr(QStringLiteral("هذه الميزة غير متوفرة في هذه النسخة بعد"),
                            QStringLiteral("This feature is not available in this version yet")),
                         false);
}

void RetailOperations::invalidate()
{
    m_catalogue.invalidate();
    m_sales.invalidate();
    Q_EMIT catalogChanged();
}

// Positions hold only for the list as it is loaded now, so the products are copied out, in the
// catalogue's order; the copies outlast a reload.
std::vector<RetailProductModel> RetailOperations::filteredRetailProducts() const
{
    std::vector<RetailProductModel> out;
    for (size_t position : m_catalogue.filteredRetailProductPositions(m_retailProductSearchQuery, m_retailLowStockOnly))
        out.push_back(m_workshop.lists().retail().retailProducts()[position]);
    return out;
}

// An exception while starting the print ends in the log, so it cannot disturb the caller.
void RetailOperations::printRetailSaleReceipt(const RetailSaleModel& sale)
{
    if (!m_prints) {
        notAvailable();
        return;
    }
    try {
        m_prints->printRetailSaleReceipt(sale);
    } catch (const std::exception& e) {
        qWarning().noquote() << "Starting the sale receipt print failed:" << e.what();
    }
}

void RetailOperations::openRetailBackofficePage()
{
    Q_EMIT retailBackofficePageRequested();
}

void RetailOperations::printCashierStockShortageReport()
{
    if (!m_prints) {
        notAvailable();
        return;
    }
    try {
        m_prints->printCashierStockShortageReport();
    } catch (const std::exception& e) {
        qWarning().noquote() << "Starting the cashier shortage report failed:" << e.what();
    }
}

void RetailOperations::openStockBarcodePrintSheet(const RetailProductModel& product)
{
    if (!m_prints) {
        notAvailable();
        return;
    }
    try {
        m_prints->openStockBarcodePrintSheet(product);
    } catch (const std::exception& e) {
        qWarning().noquote() << "Opening the barcode label sheet failed:" << e.what();
    }
}

QString RetailOperations::retailCategoriesManagementPageUrl()
{
    if (m_categoriesManagementPage.isEmpty())
        notAvailable();
    return m_categoriesManagementPage;
}

// Without a beep set this does nothing, and shows no notice.
void RetailOperations::prepareScanFeedback()
{
    if (m_scanFeedback)
        m_scanFeedback->prepare();
}

void RetailOperations::playScanFeedback()
{
    if (m_scanFeedback)
        m_scanFeedback->play();
}

