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

size_t SqlTextCache::find(const std::vector<Slot>& slots, quint64 hash, std::string_view utf8)
{
    const QUtf8StringView wanted(utf8.data(), qsizetype(utf8.size()));
    const size_t mask = slots.size() - 1;
    size_t at = size_t(hash) & mask;
    for (; !slots[at].text.isNull(); at = (at + 1) & mask) {
        const Slot& slot = slots[at];
        if (slot.hash == hash && QtPrivate::equalStrings(slot.text.view(), wanted))
            break;
    }
    return at;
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
    const quint64 hash = hashOf(utf8);
    const size_t at = find(c.slots, hash, utf8);
    if (!c.slots[at].text.isNull()) {
        ++c.hits;
        return c.slots[at].text;
    }
    const bool unique = c.lookups == kTrialLookups && c.hits * 20 < c.lookups;
    const bool full = c.texts >= kMaxTexts && c.hits * 2 < c.lookups;
    if (unique || full) {
        c.off = true;
        std::vector<Slot>().swap(c.slots);
        return convert();
    }
    // Kept in the block form a record's text holds, so every record sharing it shares one block.
    RecordText text = m_common ? m_common->shared(column, utf8, hash) : convert();
    if (c.texts < kMaxTexts && !text.isNull())
        keep(c.slots, c.texts, at, hash, text);
    return text;
}
