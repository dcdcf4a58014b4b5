/*
 * Builds, reads and hands out numbered stock codes, looking at spare parts and retail products
 * together so that a code used by either kind is taken for both. A new number starts one above the
 * larger of the stored counter and the highest number found in the lists, and moves on past codes
 * in use. Series collects the taken codes once for many draws, while draw walks the lists for a
 * single one. Nothing is stored here: the caller has to save the returned number as the new
 * counter.
 */
#include "inventory/rules/stock_codes.h"

#include <algorithm>
#include <limits>

namespace StockCodes {

QString format(const QString& prefix, qint64 number)
{
    // Ten is a minimum width: prefix "10" with number 42 gives "100000000042".
    return prefix + QStringLiteral("%1").arg(number, 10, 10, QLatin1Char('0'));
}

qint64 sequenceOf(const QString& code, const QString& prefix)
{
    const QString trimmed = code.trimmed();
    // A code that is only the prefix carries no number.
    if (!trimmed.startsWith(prefix) || trimmed.size() == prefix.size())
        return 0;
    qint64 value = 0;
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    for (qsizetype i = prefix.size(); i < trimmed.size(); ++i) {
        const QChar c = trimmed.at(i);
        if (c < u'0' || c > u'9')
            return 0;
        const int digit = c.unicode() - u'0';
        // Tested before multiplying, because value * 10 + digit fits exactly when value is at most
        // (kMax - digit) / 10.
        if (value > (kMax - digit) / 10)
            return 0;
        value = value * 10 + digit;
    }
    // Counting on from the top of the range would overflow.
    return value == kMax ? 0 : value;
}

qint64 parseCounter(const QString& text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok || value < 0 || value == std::numeric_limits<qint64>::max())
        return 0;
    return value;
}

bool isInUse(const QString& candidate, RecordSpan<InventoryItemModel> items,
             RecordSpan<RetailProductModel> products, std::optional<qint64> excludingItemId,
             std::optional<qint64> excludingProductId)
{
    const QString code = candidate.trimmed();
    // A blank code never counts as in use, however many rows are blank.
    if (code.isEmpty())
        return false;
    for (const InventoryItemModel& item : items) {
        // A row without an id is never skipped, since it cannot equal an id that is set.
        if (excludingItemId && item.id == excludingItemId)
            continue;
        if (item.sku.trimmed() == code)
            return true;
    }
    for (const RetailProductModel& product : products) {
        if (excludingProductId && product.id == excludingProductId)
            continue;
        if (product.sku.trimmed() == code)
            return true;
    }
    return false;
}

qint64 highestSequence(RecordSpan<InventoryItemModel> items, RecordSpan<RetailProductModel> products,
                       const QString& prefix)
{
    qint64 highest = 0;
    for (const InventoryItemModel& item : items)
        highest = std::max(highest, sequenceOf(item.sku, prefix));
    for (const RetailProductModel& product : products)
        highest = std::max(highest, sequenceOf(product.sku, prefix));
    return highest;
}

// m_prefix is declared before m_counter and so is initialised first; highestSequence must read the
// member, as the parameter has been moved from by then.
Series::Series(QString prefix, qint64 counter, RecordSpan<InventoryItemModel> items,
               RecordSpan<RetailProductModel> products)
    : m_prefix(std::move(prefix)), m_counter(std::max(counter, highestSequence(items, products, m_prefix)))
{
    // Codes outside the prefix are left out because no candidate of this series could equal them.
    for (const InventoryItemModel& item : items) {
        const QString code = item.sku.trimmed();
        if (code.startsWith(m_prefix))
            m_taken.insert(code);
    }
    for (const RetailProductModel& product : products) {
        const QString code = product.sku.trimmed();
        if (code.startsWith(m_prefix))
            m_taken.insert(code);
    }
}

Draw Series::next()
{
    for (;;) {
        // The top of the range is never reached in practice; starting over keeps the loop finite.
        m_counter = m_counter == std::numeric_limits<qint64>::max() ? 1 : m_counter + 1;
        QString code = format(m_prefix, m_counter);
        if (m_taken.contains(code))
            continue;
        // Recorded so that a later draw cannot give the same code again, even after the number has
        // started over at 1.
        m_taken.insert(code);
        return {std::move(code), m_counter};
    }
}

Draw draw(const QString& prefix, qint64 counter, RecordSpan<InventoryItemModel> items,
          RecordSpan<RetailProductModel> products, std::optional<qint64> excludingItemId,
          std::optional<qint64> excludingProductId)
{
    // The excluded rows still count towards the highest number; leaving them out affects only the
    // isInUse test. With a counter of 7 and a highest code of 12, the first number tried is 13.
    qint64 number = std::max(counter, highestSequence(items, products, prefix));
    for (;;) {
        number = number == std::numeric_limits<qint64>::max() ? 1 : number + 1;
        QString code = format(prefix, number);
        if (!isInUse(code, items, products, excludingItemId, excludingProductId))
            return {std::move(code), number};
    }
}

} // namespace StockCodes
