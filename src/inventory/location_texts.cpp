/*
 * Turns a located product and its parts into display strings, choosing the Arabic or English text
 * through the controller. productRow is the entry point for a whole row and calls the small label
 * functions; nothing is stored, so a row must be built again after a language change.
 */
#include "inventory/location_texts.h"

#include "core/workshop_controller.h"

namespace LocationTexts {

QString kindLabel(const WorkshopController& w, bool isRetail)
{
    return isRetail ? w.tr(QStringLiteral("منتج بيع"), QStringLiteral("Retail product"))
                    : w.tr(QStringLiteral("قطعة غيار"), QStringLiteral("Spare part"));
}

// Only the label depends on the kind; productRow formats p.price the same way for both, so the two
// must agree on what that price means.
QString priceLabel(const WorkshopController& w, bool isRetail)
{
    return isRetail ? w.tr(QStringLiteral("سعر البيع"), QStringLiteral("Sell price"))
                    : w.tr(QStringLiteral("تكلفة الوحدة"), QStringLiteral("Unit cost"));
}

QString barcodeText(const WorkshopController& w, const QString& sku)
{
    const QString trimmed = sku.trimmed();
    return trimmed.isEmpty() ? w.tr(QStringLiteral("بدون باركود"), QStringLiteral("No barcode")) : trimmed;
}

QString codeText(const WorkshopController& w, const QString& code)
{
    const QString trimmed = code.trimmed();
    return trimmed.isEmpty() ? w.tr(QStringLiteral("بدون كود"), QStringLiteral("No code")) : trimmed;
}

// The keys are read by name on the QML side, so renaming one here breaks its readers without a
// compile error.
QVariantMap productRow(const WorkshopController& w, const LocatedProduct& p)
{
    QVariantMap row;
    row.insert(QStringLiteral("name"), p.name);
    row.insert(QStringLiteral("isRetail"), p.isRetail);
    row.insert(QStringLiteral("kindLabel"), kindLabel(w, p.isRetail));
    row.insert(QStringLiteral("barcodeText"), barcodeText(w, p.sku));
    row.insert(QStringLiteral("quantityText"), QString::number(p.quantity));
    row.insert(QStringLiteral("priceLabel"), priceLabel(w, p.isRetail));
    row.insert(QStringLiteral("priceText"), w.regional()->formatMoney(p.price));
    row.insert(QStringLiteral("hasLocation"), p.hasLocation);
    // The optional id is dereferenced only behind hasLocation, and 0 stands for no location.
    row.insert(QStringLiteral("locationId"), p.hasLocation ? double(*p.locationId) : 0.0);
    row.insert(QStringLiteral("locationLabel"), p.locationLabel);
    return row;
}

} // namespace LocationTexts
