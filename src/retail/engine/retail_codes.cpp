#include "retail/engine/retail_codes.h"

#include <algorithm>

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

std::optional<size_t> findRetailProductByBarcode(RecordSpan<RetailProductModel> products, const QString& code)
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

quint32 RetailCodeIndex::takeSlot(size_t position, Codes codes)
{
    quint32 slot;
    if (!m_freeSlots.empty()) {
        slot = m_freeSlots.back();
        m_freeSlots.pop_back();
        m_codes[slot] = std::move(codes);
        m_position[slot] = position;
    } else {
        slot = quint32(m_codes.size());
        m_codes.push_back(std::move(codes));
        m_position.push_back(position);
    }
    m_slotAt[position] = slot;
    return slot;
}

void RetailCodeIndex::add(quint32 slot)
{
    const Codes& codes = m_codes[slot];
    if (codes.exact.isEmpty())
        return;
    const size_t position = m_position[slot];
    const auto hold = [&](QHash<QString, quint32>& holders, QHash<QString, int>& counts, const QString& code) {
        ++counts[code];
        const auto it = holders.find(code);
        if (it == holders.end())
            holders.insert(code, slot);
        else if (position < m_position[it.value()])
            it.value() = slot;
    };
    hold(m_exact, m_exactCount, codes.exact);
    hold(m_folded, m_foldedCount, codes.folded);
}

bool RetailCodeIndex::drop(quint32 slot)
{
    const Codes& codes = m_codes[slot];
    if (codes.exact.isEmpty())
        return true;
    const auto release = [slot](QHash<QString, quint32>& holders, QHash<QString, int>& counts, const QString& code) {
        const auto count = counts.find(code);
        if (count == counts.end())
            return false;
        if (--count.value() == 0)
            counts.erase(count);
        const auto it = holders.find(code);
        if (it == holders.end() || it.value() != slot)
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

void RetailCodeIndex::rebuild(RecordSpan<RetailProductModel> products)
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
    m_position.clear();
    m_freeSlots.clear();
    m_codes.reserve(products.size());
    m_position.reserve(products.size());
    m_slotAt.assign(products.size(), kNoSlot);
    // The first product in list order keeps a code, as the passes over the list find it.
    for (size_t i = 0; i < products.size(); ++i)
        add(takeSlot(i, codesOf(products[i])));
}

bool RetailCodeIndex::patch(RecordSpan<RetailProductModel> products, const std::vector<size_t>& after,
                            const std::vector<size_t>& gone, const std::vector<size_t>& fresh)
{
    if (after.size() != m_slotAt.size() || !dropGone(gone))
        return false;
    // The rows that stay keep their order, so each holder stays first among its code's
    // products. One pass over the old positions, in order, into the spare array.
    size_t placed = 0;
    m_spareSlotAt.assign(products.size(), kNoSlot);
    for (size_t before = 0; before < m_slotAt.size(); ++before) {
        const quint32 slot = m_slotAt[before];
        if (slot == kNoSlot)
            continue;
        const size_t now = after[before];
        if (now >= products.size() || m_spareSlotAt[now] != kNoSlot)
            return false;
        m_position[slot] = now;
        m_spareSlotAt[now] = slot;
        ++placed;
    }
    m_slotAt.swap(m_spareSlotAt);
    for (size_t position : fresh) {
        if (position >= products.size() || m_slotAt[position] != kNoSlot)
            return false;
        add(takeSlot(position, codesOf(products[position])));
        ++placed;
    }
    return placed == products.size();
}

bool RetailCodeIndex::dropGone(const std::vector<size_t>& gone)
{
    for (size_t position : gone) {
        if (position >= m_slotAt.size() || m_slotAt[position] == kNoSlot || !drop(m_slotAt[position]))
            return false;
    }
    for (size_t position : gone) {
        const quint32 slot = m_slotAt[position];
        m_codes[slot] = Codes();
        m_position[slot] = kFree;
        m_slotAt[position] = kNoSlot;
        m_freeSlots.push_back(slot);
    }
    return true;
}

bool RetailCodeIndex::patchWithin(RecordSpan<RetailProductModel> products, size_t first, const std::vector<size_t>& within,
                                  const std::vector<size_t>& gone, const std::vector<size_t>& fresh)
{
    const size_t end = first + within.size();
    if (m_slotAt.size() != products.size() || end > m_slotAt.size())
        return false;
    // One row written again with the code it had, which no other product shares (a sale, a
    // purchase, a price): its slot goes with it and the hashes stay as they are, since it
    // holds its codes wherever it stands.
    quint32 kept = kNoSlot;
    if (gone.size() == 1 && fresh.size() == 1 && fresh.front() < products.size() && keepsSlot(gone.front(), products[fresh.front()])) {
        kept = m_slotAt[gone.front()];
        m_slotAt[gone.front()] = kNoSlot;
    }
    if (kept == kNoSlot && !dropGone(gone))
        return false;
    // The moved stretch's slots, lifted out and put down again where their rows now stand;
    // the rows outside it keep their slots and positions. The moves stay inside the stretch.
    m_spareSlotAt.assign(m_slotAt.begin() + std::ptrdiff_t(first), m_slotAt.begin() + std::ptrdiff_t(end));
    std::fill(m_slotAt.begin() + std::ptrdiff_t(first), m_slotAt.begin() + std::ptrdiff_t(end), kNoSlot);
    for (size_t i = 0; i < within.size(); ++i) {
        const quint32 slot = m_spareSlotAt[i];
        if (slot == kNoSlot)
            continue;
        const size_t now = within[i];
        if (now < first || now >= end || m_slotAt[now] != kNoSlot)
            return false;
        m_position[slot] = now;
        m_slotAt[now] = slot;
    }
    for (size_t position : fresh) {
        if (position >= products.size() || m_slotAt[position] != kNoSlot)
            return false;
        if (kept != kNoSlot) {
            m_position[kept] = position;
            m_slotAt[position] = kept;
        } else {
            add(takeSlot(position, codesOf(products[position])));
        }
    }
    // Every place of the stretch and every place a row left is taken again.
    for (size_t position = first; position < end; ++position)
        if (m_slotAt[position] == kNoSlot)
            return false;
    for (size_t position : gone)
        if (m_slotAt[position] == kNoSlot)
            return false;
    return true;
}

bool RetailCodeIndex::keepsSlot(size_t gone, const RetailProductModel& written) const
{
    if (gone >= m_slotAt.size() || m_slotAt[gone] == kNoSlot)
        return false;
    const Codes& codes = m_codes[m_slotAt[gone]];
    return written.sku.trimmed() == codes.exact
           && (codes.exact.isEmpty() || (m_exactCount.value(codes.exact) == 1 && m_foldedCount.value(codes.folded) == 1));
}

bool RetailCodeIndex::moveRow(RecordSpan<RetailProductModel> products, size_t from, size_t to)
{
    if (m_slotAt.size() != products.size() || to >= products.size() || !keepsSlot(from, products[to]))
        return false;
    // Every other product keeps its place among the others, so each code's holder stays the
    // first of its products; the hashes name slots and stay as they are.
    const auto at = [this](size_t position) { return m_slotAt.begin() + std::ptrdiff_t(position); };
    if (to < from)
        std::rotate(at(to), at(from), at(from + 1));
    else
        std::rotate(at(from), at(from + 1), at(to + 1));
    // Through plain pointers, which the writes cannot be taken to change.
    size_t* const positionOf = m_position.data();
    const quint32* const slotAt = m_slotAt.data();
    for (size_t position = std::min(from, to); position <= std::max(from, to); ++position)
        if (slotAt[position] != kNoSlot)
            positionOf[slotAt[position]] = position;
    return true;
}

std::optional<size_t> RetailCodeIndex::find(const QString& code) const
{
    const QString wanted = normalizeRetailBarcodeInput(code);
    if (wanted.isEmpty())
        return std::nullopt;
    if (const auto it = m_exact.constFind(wanted); it != m_exact.constEnd())
        return m_position[*it];
    if (const auto it = m_folded.constFind(wanted.toLower()); it != m_folded.constEnd())
        return m_position[*it];
    return std::nullopt;
}

} // namespace RetailCodes
