#include "data/sql_connection.h"

#include <cstring>
#include <mutex>

// The shared texts of a read: each column's own table of the texts it met, and the common
// table the parts of one table's read share.

namespace {

// FNV-1a over 8 bytes at a time: the texts are short, and a look-up must cost less than
// converting the text would.
quint64 hashOf(std::string_view s)
{
    quint64 h = 0xcbf29ce484222325ULL;
    size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        quint64 word;
        std::memcpy(&word, s.data() + i, 8);
        h = (h ^ word) * 0x100000001b3ULL;
        h ^= h >> 29;
    }
    for (; i < s.size(); ++i)
        h = (h ^ quint64(static_cast<unsigned char>(s[i]))) * 0x100000001b3ULL;
    return h ^ (h >> 32);
}

} // namespace

namespace {

// Whether `kept` holds the characters `utf8` converts to. The texts are mostly ASCII digits
// and Arabic letters (two bytes each): those are compared as they are decoded, in place; from
// the first other byte on, the general comparison takes the rest.
bool sameText(QStringView kept, std::string_view utf8)
{
    const char16_t* units = kept.utf16();
    const size_t count = size_t(kept.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    const size_t size = utf8.size();
    size_t i = 0;
    size_t j = 0;
    while (i < size) {
        const unsigned lead = bytes[i];
        char16_t unit = 0;
        size_t length = 0;
        if (lead < 0x80) {
            unit = char16_t(lead);
            length = 1;
        } else if (lead >= 0xC2 && lead <= 0xDF && i + 1 < size && (bytes[i + 1] & 0xC0) == 0x80) {
            unit = char16_t(((lead & 0x1F) << 6) | (bytes[i + 1] & 0x3F));
            length = 2;
        } else {
            return QtPrivate::equalStrings(QStringView(units + j, qsizetype(count - j)),
                                           QUtf8StringView(utf8.data() + i, qsizetype(size - i)));
        }
        if (j == count || units[j] != unit)
            return false;
        i += length;
        ++j;
    }
    return j == count;
}

} // namespace

namespace {

// The slot of `utf8` among `slots`, or the free one where it would go, looked for from slot
// `at` on, where every slot from the hash's own to it holds another hash.
template <typename Slots>
size_t findFrom(const Slots& slots, quint64 hash, std::string_view utf8, size_t at)
{
    const size_t mask = slots.size() - 1;
    for (; !slots[at].text.isNull(); at = (at + 1) & mask) {
        if (slots[at].hash == hash && sameText(slots[at].text.view(), utf8))
            break;
    }
    return at;
}

} // namespace

size_t SqlTextCache::find(const std::vector<Slot>& slots, quint64 hash, std::string_view utf8)
{
    return findFrom(slots, hash, utf8, size_t(hash) & (slots.size() - 1));
}

void SqlTextCache::keep(std::vector<Slot>& slots, size_t& texts, size_t at, quint64 hash, const RecordText& text)
{
    if ((texts + 1) * 2 > slots.size()) {
        std::vector<Slot> grown(slots.size() * 2);
        const size_t mask = grown.size() - 1;
        for (Slot& slot : slots) {
            if (slot.text.isNull())
                continue;
            size_t to = size_t(slot.hash) & mask;
            while (!grown[to].text.isNull())
                to = (to + 1) & mask;
            grown[to] = std::move(slot);
        }
        slots.swap(grown);
        at = size_t(hash) & mask;
        while (!slots[at].text.isNull())
            at = (at + 1) & mask;
    }
    slots[at] = {hash, text};
    ++texts;
}

namespace {
constexpr size_t kTextCacheFirstSlots = 1024;  // doubled while over half full
// The common texts are kept in this many parts, each with its own lock, a column's texts in
// one of them, so readers busy with different columns never meet.
constexpr size_t kCommonTextStripes = 64;
} // namespace

struct SqlTextCache::Common::Stripe
{
    std::mutex mutex;
    std::vector<Slot> slots;  // under the mutex
    size_t texts = 0;         // under the mutex
};

SqlTextCache::Common::Common() : m_stripes(std::make_unique<Stripe[]>(kCommonTextStripes)) {}

SqlTextCache::Common::~Common() = default;

RecordText SqlTextCache::Common::shared(int column, std::string_view utf8, quint64 hash)
{
    const auto convert = [&] { return RecordText(QString::fromUtf8(utf8.data(), qsizetype(utf8.size()))); };
    // Texts of two columns that share a stripe may share a block too: they are equal texts.
    Stripe& stripe = m_stripes[size_t(column) % kCommonTextStripes];
    // Waiting would cost more than the copy: a reader yields its processor to the window, so
    // the one holding the lock may be off its processor for a while.
    std::unique_lock lock(stripe.mutex, std::try_to_lock);
    if (!lock.owns_lock())
        return convert();
    if (stripe.slots.empty())
        stripe.slots.resize(kTextCacheFirstSlots);
    const size_t at = find(stripe.slots, hash, utf8);
    if (!stripe.slots[at].text.isNull())
        return stripe.slots[at].text;
    RecordText text = convert();
    if (!text.isNull())
        keep(stripe.slots, stripe.texts, at, hash, text);
    return text;
}

void SqlTextCache::prepare(int column, std::string_view utf8)
{
    if (utf8.empty() || !looksAheadAt(column))
        return;
    Column& c = m_columns[size_t(column)];
    c.preparedText = utf8.data();
    c.preparedSize = utf8.size();
    c.preparedHash = hashOf(utf8);
    c.preparedRow = m_row;
    c.probed = false;
    __builtin_prefetch(&c.slots[size_t(c.preparedHash) & (c.slots.size() - 1)]);
}

void SqlTextCache::probe(int column)
{
    if (size_t(column) >= m_columns.size())
        return;
    Column& c = m_columns[size_t(column)];
    if (c.preparedRow != m_row || !c.preparedText || c.probed || c.off)
        return;
    // The first slot of the text's hash (or the free one that ends its run), its block asked
    // for without waiting: the characters are compared once shared() asks for the text.
    const size_t mask = c.slots.size() - 1;
    size_t at = size_t(c.preparedHash) & mask;
    while (!c.slots[at].text.isNull() && c.slots[at].hash != c.preparedHash)
        at = (at + 1) & mask;
    c.preparedSlot = at;
    c.probed = true;
    c.slots[at].text.prefetch();
}

RecordText SqlTextCache::shared(int column, std::string_view utf8)
{
    // A column of texts that repeat (a product's name on each of its sale lines, a customer's
    // phone on each ticket) shares one string per text. One whose first look-ups almost never
    // repeat, or that holds more texts than the cache keeps while most look-ups miss, is
    // judged not worth it and read without the cache from then on.
    constexpr qint64 kTrialLookups = 4096;
    constexpr size_t kMaxTexts = size_t(1) << 16;
    const auto convert = [&] { return RecordText(QString::fromUtf8(utf8.data(), qsizetype(utf8.size()))); };
    if (size_t(column) >= m_columns.size())
        m_columns.resize(size_t(column) + 1);
    Column& c = m_columns[size_t(column)];
    if (c.off)
        return convert();
    if (c.slots.empty())
        c.slots.resize(kTextCacheFirstSlots);
    ++c.lookups;
    // The look-up goes on from where this row's look-up ahead stopped for this very text: the
    // slots before it hold other hashes. The column's slots change only here, so they are still
    // the ones it saw.
    const bool prepared = c.preparedRow == m_row && c.preparedText == utf8.data() && c.preparedSize == utf8.size();
    c.preparedText = nullptr;
    const quint64 hash = prepared ? c.preparedHash : hashOf(utf8);
    const size_t at = prepared && c.probed ? findFrom(c.slots, hash, utf8, c.preparedSlot) : find(c.slots, hash, utf8);
    if (!c.slots[at].text.isNull()) {
        ++c.hits;
        return c.slots[at].text;
    }
    const bool unique = c.lookups == kTrialLookups && c.hits * 20 < c.lookups;
    const bool full = c.texts >= kMaxTexts && c.hits * 2 < c.lookups;
    if (unique || full) {
        if (c.slots.size() >= kLookAheadSlots)
            --m_lookAheadColumns;
        c.off = true;
        std::vector<Slot>().swap(c.slots);
        return convert();
    }
    // Kept in the block form a record's text holds, so every record sharing it shares one block.
    RecordText text = m_common ? m_common->shared(column, utf8, hash) : convert();
    if (c.texts < kMaxTexts && !text.isNull()) {
        const bool small = c.slots.size() < kLookAheadSlots;
        keep(c.slots, c.texts, at, hash, text);
        if (small && c.slots.size() >= kLookAheadSlots)
            ++m_lookAheadColumns;
    }
    return text;
}

namespace {
// A column keeps at most this many lists: the lists a workshop repeats are a handful of
// attachments' combinations; a column of photo paths, different on every ticket, stops
// looking after its trial.
constexpr size_t kKeptListsPerColumn = 64;
constexpr qint64 kListTrialLookups = 4096;
} // namespace

const RecordTextList* SqlTextCache::list(int column, std::string_view utf8)
{
    if (size_t(column) >= m_lists.size())
        m_lists.resize(size_t(column) + 1);
    ListColumn& c = m_lists[size_t(column)];
    if (c.off)
        return nullptr;
    ++c.lookups;
    const quint64 hash = hashOf(utf8);
    for (const KeptList& kept : c.lists) {
        if (kept.hash == hash && std::string_view(kept.stored) == utf8) {
            ++c.hits;
            return &kept.list;
        }
    }
    if (c.lookups == kListTrialLookups && c.hits * 20 < c.lookups) {
        c.off = true;
        std::vector<KeptList>().swap(c.lists);
    }
    return nullptr;
}

void SqlTextCache::keepList(int column, std::string_view utf8, const RecordTextList& list)
{
    if (size_t(column) >= m_lists.size())
        return;
    ListColumn& c = m_lists[size_t(column)];
    if (c.off || c.lists.size() >= kKeptListsPerColumn)
        return;
    c.lists.push_back({hashOf(utf8), std::string(utf8), list});
}
