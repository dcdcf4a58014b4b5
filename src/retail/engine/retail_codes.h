#pragma once

#include "data/retail_records.h"

#include <QtCore/QHash>
#include <QtCore/QString>

#include <optional>
#include <vector>

// Product codes as scanners and people type them: scanners that act as keyboards send the
// code followed by a carriage return, line feed or tab.
namespace RetailCodes {

// Trimmed, with every carriage return, line feed and tab removed; inner spaces stay.
QString normalizeRetailBarcodeInput(const QString& raw);
// A normalised text of 3 characters or more without any whitespace: a scan, not a search.
bool looksLikeRetailBarcodeScan(const QString& raw);
// The position in `products` of the product whose trimmed code equals the code exactly,
// else the first whose code equals it ignoring case; none for an empty code.
std::optional<size_t> findRetailProductByBarcode(const std::vector<RetailProductModel>& products, const QString& code);

// The same two passes through hashes built once per reload, so a scan never walks the list.
class RetailCodeIndex
{
public:
    void rebuild(const std::vector<RetailProductModel>& products);
    std::optional<size_t> find(const QString& code) const;

private:
    QHash<QString, size_t> m_exact;
    QHash<QString, size_t> m_folded;
};

} // namespace RetailCodes
