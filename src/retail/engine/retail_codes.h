#pragma once

#include "data/record_rows.h"
#include "data/retail_records.h"

#include <QtCore/QHash>
#include <QtCore/QString>

#include <optional>
#include <span>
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
std::optional<size_t> findRetailProductByBarcode(RecordSpan<RetailProductModel> products, const QString& code);

// The same two passes through hashes built once per reload, so a scan never walks the list.
class RetailCodeIndex
{
public:
    void rebuild(RecordSpan<RetailProductModel> products);
    std::optional<size_t> find(const QString& code) const;

    // Follows a change of the list without reading every product again: `after` maps each
    // old position to its new one (size_t(-1) for a row taken out), `gone` names the old
    // positions whose codes left (rows taken out or changed), `fresh` the new positions whose
    // codes came in. False, leaving the index unfit until a rebuild, when a code shared by
    // several products lost the product that held it.
    bool patch(RecordSpan<RetailProductModel> products, const std::vector<size_t>& after,
               const std::vector<size_t>& gone, const std::vector<size_t>& fresh);
    // The same for a change that kept the list's length and moved rows only from `first` on:
    // `within[i]` is the new position of old position `first + i`, every other row stays
    // where it was. Only those rows are visited, not the whole list.
    bool patchWithin(RecordSpan<RetailProductModel> products, size_t first, const std::vector<size_t>& within,
                     const std::vector<size_t>& gone, const std::vector<size_t>& fresh);
    // The same for a change that took one row from `from` and put it in at `to` (a product
    // sold, returned or bought goes to the top), with the code it had, which no other product
    // shares: its slot goes with it and only the slots between its two places move by one.
    // False, with nothing changed, when the row's codes changed or are shared (patchWithin
    // then follows the change).
    bool moveRow(RecordSpan<RetailProductModel> products, size_t from, size_t to);

private:
    struct Codes
    {
        QString exact;
        QString folded;
    };
    static constexpr size_t kFree = size_t(-1);
    static constexpr quint32 kNoSlot = quint32(-1);
    static Codes codesOf(const RetailProductModel& product);
    quint32 takeSlot(size_t position, Codes codes);
    void add(quint32 slot);
    bool drop(quint32 slot);
    // Whether the row at old position `gone`, written again as `written`, keeps its slot: its
    // code is the one it had and no other product has it, so it holds it wherever it stands.
    bool keepsSlot(size_t gone, const RetailProductModel& written) const;
    // Takes the codes of the `gone` positions out; false as `patch` says.
    bool dropGone(const std::vector<size_t>& gone);

    // The hashes name slots, not positions: a slot keeps its number while rows move around
    // it, and knows its product's position, so a change of the list rewrites one small array
    // rather than every entry of the hashes. Each code's holder is the first product in
    // list order that has it.
    QHash<QString, quint32> m_exact;
    QHash<QString, quint32> m_folded;
    // How many products have each code.
    QHash<QString, int> m_exactCount;
    QHash<QString, int> m_foldedCount;
    std::vector<Codes> m_codes;       // per slot
    std::vector<size_t> m_position;   // per slot, kFree for a slot not in use
    std::vector<quint32> m_slotAt;    // per position
    std::vector<quint32> m_spareSlotAt;  // the next m_slotAt while a patch builds it
    std::vector<quint32> m_freeSlots;
};

} // namespace RetailCodes
