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

void RetailCodeIndex::rebuild(const std::vector<RetailProductModel>& products)
{
    m_exact.clear();
    m_folded.clear();
    m_exact.reserve(qsizetype(products.size()));
    m_folded.reserve(qsizetype(products.size()));
    for (size_t i = 0; i < products.size(); ++i) {
        const QString code = products[i].sku.trimmed();
        if (code.isEmpty())
            continue;
        // The first product in list order keeps a code, as the passes over the list find it.
        if (!m_exact.contains(code))
            m_exact.insert(code, i);
        const QString folded = code.toLower();
        if (!m_folded.contains(folded))
            m_folded.insert(folded, i);
    }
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
