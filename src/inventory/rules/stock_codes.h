#pragma once

#include "data/inventory_records.h"
#include "data/record_rows.h"
#include "data/retail_records.h"

#include <QtCore/QSet>
#include <QtCore/QString>

#include <optional>
#include <span>
#include <vector>

// The two numbered series that fill blank stock codes: "10" for spare parts, "20" for
// retail products, each followed by a sequence number of at least ten digits.
namespace StockCodes {

inline const QString kInventoryPrefix = QStringLiteral("10");
inline const QString kRetailPrefix = QStringLiteral("20");
inline const QString kInventorySequenceKey = QStringLiteral("inventoryItemCodeSequence");
inline const QString kRetailSequenceKey = QStringLiteral("retailProductCodeSequence");

// The prefix and the number filled with zeros to ten digits (more digits are kept whole).
QString format(const QString& prefix, qint64 number);

// The number of a code of the series: the trimmed code must be the prefix followed by ASCII
// digits only. Anything else, and a number that cannot be counted on from (too long, or the
// largest 64-bit number itself), is 0.
qint64 sequenceOf(const QString& code, const QString& prefix);

// A stored counter's text as a number; missing, unreadable or at the top of the range is 0.
qint64 parseCounter(const QString& text);

// Whether another row (not the excluded ones) holds the candidate, compared trimmed and exact.
bool isInUse(const QString& candidate, RecordSpan<InventoryItemModel> items,
             RecordSpan<RetailProductModel> products, std::optional<qint64> excludingItemId = std::nullopt,
             std::optional<qint64> excludingProductId = std::nullopt);

// The highest number of the series over every spare part and every retail product.
qint64 highestSequence(RecordSpan<InventoryItemModel> items, RecordSpan<RetailProductModel> products,
                       const QString& prefix);

struct Draw
{
    QString code;
    qint64 number = 0;  // what the counter holds afterwards
};

// Codes that are taken, gathered once: a pass that draws thousands of codes looks each
// candidate up here instead of walking both lists per draw.
class Series
{
public:
    Series(QString prefix, qint64 counter, RecordSpan<InventoryItemModel> items,
           RecordSpan<RetailProductModel> products);
    // The next free code above the counter and above every number in use; it counts as used.
    Draw next();
    qint64 counter() const { return m_counter; }

private:
    QString m_prefix;
    qint64 m_counter = 0;
    QSet<QString> m_taken;
};

// One draw for a single row, with its own id left out of the codes in use.
Draw draw(const QString& prefix, qint64 counter, RecordSpan<InventoryItemModel> items,
          RecordSpan<RetailProductModel> products, std::optional<qint64> excludingItemId = std::nullopt,
          std::optional<qint64> excludingProductId = std::nullopt);

} // namespace StockCodes
