#include "retail/engine/retail_codes.h"

#include <QtCore/QRegularExpression>

namespace RetailCodes {

QString normalizeRetailBarcodeInput(const QString& raw)
{
    QString text = raw.trimmed();
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    text.remove(QLatin1Char('\t'));
    return text.trimmed();
}

bool looksLikeRetailBarcodeScan(const QString& raw)
{
    const QString code = normalizeRetailBarcodeInput(raw);
    if (code.size() < 3)
        return false;
    for (const QChar c : code)
        if (c.isSpace())
            return false;
    return true;
}

std::optional<size_t> findRetailProductByBarcode(const std::vector<RetailProductModel>& products, const QString& code)
{
    const QString wanted = normalizeRetailBarcodeInput(code);
    if (wanted.isEmpty())
        return std::nullopt;
    for (size_t i = 0; i < products.size(); ++i)
        if (products[i].sku.trimmed() == wanted)
            return i;
    const QString folded = wanted.toLower();
    for (size_t i = 0; i < products.size(); ++i)
        if (products[i].sku.trimmed().toLower() == folded)
            return i;
    return std::nullopt;
}

RetailCodeIndex::Codes RetailCodeIndex::codesOf(const RetailProductModel& product)
{
    Codes codes;
    codes.exact = product.sku.trimmed();
    if (!codes.exact.isEmpty())
        codes.folded = codes.exact.toLower();
    return codes;
}

void RetailCodeIndex::add(const Codes& codes, size_t position)
{
    if (codes.exact.isEmpty())
        return;
    const auto hold = [position](QHash<QString, size_t>& holders, QHash<QString, int>& counts, const QString& code) {
        ++counts[code];
        const auto it = holders.find(code);
        if (it == holders.end())
            holders.insert(code, position);
        else if (position < it.value())
            it.value() = position;
    };
    hold(m_exact, m_exactCount, codes.exact);
    hold(m_folded, m_foldedCount, codes.folded);
}

bool RetailCodeIndex::drop(const Codes& codes, size_t position)
{
    if (codes.exact.isEmpty())
        return true;
    const auto release = [position](QHash<QString, size_t>& holders, QHash<QString, int>& counts, const QString& code) {
        const auto count = counts.find(code);
        if (count == counts.end())
            return false;
        if (--count.value() == 0)
            counts.erase(count);
        const auto it = holders.find(code);
        if (it == holders.end() || it.value() != position)
            return true;
        // Who holds the code next would take a walk over the list to tell.
        if (counts.contains(code))
            return false;
        holders.erase(it);
        return true;
    };
    const bool exact = release(m_exact, m_exactCount, codes.exact);
    const bool folded = release(m_folded, m_foldedCount, codes.folded);
    return exact && folded;
}

void RetailCodeIndex::rebuild(const std::vector<RetailProductModel>& products)
{
    m_exact.clear();
    m_folded.clear();
    m_exactCount.clear();
    m_foldedCount.clear();
    m_exact.reserve(qsizetype(products.size()));
    m_folded.reserve(qsizetype(products.size()));
    m_exactCount.reserve(qsizetype(products.size()));
    m_foldedCount.reserve(qsizetype(products.size()));
    m_codes.clear();
    m_codes.reserve(products.size());
    // The first product in list order keeps a code, as the passes over the list find it.
    for (size_t i = 0; i < products.size(); ++i) {
        m_codes.push_back(codesOf(products[i]));
        add(m_codes.back(), i);
    }
}

bool RetailCodeIndex::patch(const std::vector<RetailProductModel>& products, const std::vector<size_t>& after,
                            const std::vector<size_t>& gone, const std::vector<size_t>& fresh)
{
    if (after.size() != m_codes.size())
        return false;
    for (size_t position : gone) {
        if (position >= m_codes.size() || !drop(m_codes[position], position))
            return false;
    }
    // The holders that stay keep their order, so each stays first among its code's products.
    for (auto* holders : {&m_exact, &m_folded}) {
        for (auto it = holders->begin(); it != holders->end(); ++it) {
            if (it.value() >= after.size() || after[it.value()] == size_t(-1))
                return false;
            it.value() = after[it.value()];
        }
    }
    std::vector<Codes> codes(products.size());
    for (size_t before = 0; before < after.size(); ++before)
        if (after[before] != size_t(-1) && after[before] < codes.size())
            codes[after[before]] = std::move(m_codes[before]);
    m_codes = std::move(codes);
    for (size_t position : fresh) {
        if (position >= products.size())
            return false;
        m_codes[position] = codesOf(products[position]);
        add(m_codes[position], position);
    }
    return true;
}

std::optional<size_t> RetailCodeIndex::find(const QString& code) const
{
    const QString wanted = normalizeRetailBarcodeInput(code);
    if (wanted.isEmpty())
        return std::nullopt;
    if (const auto it = m_exact.constFind(wanted); it != m_exact.constEnd())
        return *it;
    if (const auto it = m_folded.constFind(wanted.toLower()); it != m_folded.constEnd())
        return *it;
    return std::nullopt;
}

} // namespace RetailCodes
