/*
 * Packs a list of texts into one reference-counted block and unpacks it again. The constructor
 * encodes, toList() decodes, and copies share the block. Once filled, a block's texts stay as they
 * are and only its reference count moves, so a change through one list never shows in another;
 * operator<< unpacks, appends and packs anew. The encoding is known to the constructor and to
 * toList(), which must change together.
 */
#include "data/record_text_list.h"

#include <QtCore/QAtomicInt>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

// The block: its reference count, the number of texts and of bytes, then the bytes. Each text
// is kept in UTF-8 as the number of leading bytes it shares with the text before it, the number
// of its other bytes (each number seven bits a byte, the high bit saying more follow) and those
// bytes: a ticket's photos share their folder and their ticket's name, and only the rest of
// each path is kept.
struct RecordTextList::Block
{
    QAtomicInt ref;
    quint32 count = 0;
    quint32 bytes = 0;

    // The bytes start right behind the header, so this holds only for a block allocated with room
    // for them.
    char* data() { return reinterpret_cast<char*>(this + 1); }
    const char* data() const { return reinterpret_cast<const char*>(this + 1); }
};

RecordTextList::RecordTextList(const QStringList& texts)
{
    // An empty list gets no block, which isEmpty() relies on; a list of one empty text gets one,
    // with two zero bytes.
    if (texts.isEmpty())
        return;
    QByteArray packed;
    // Lowest seven bits first: 300 becomes 0xAC 0x02, and 0 still takes one byte because the loop
    // tests last.
    const auto appendNumber = [&packed](quint32 number) {
        do {
            const char low = char(number & 0x7f);
            number >>= 7;
            packed.append(number ? char(low | 0x80) : low);
        } while (number);
    };
    QByteArray previous;
    for (const QString& text : texts) {
        const QByteArray utf8 = text.toUtf8();
        qsizetype shared = 0;
        const qsizetype most = std::min(utf8.size(), previous.size());
        // Bytes are compared, not characters, so the cut may fall inside a multi-byte character;
        // toList() joins the bytes before decoding them. After "a/b1.jpg", "a/b2.jpg" is kept as
        // 3, 5 and "2.jpg".
        while (shared < most && utf8[shared] == previous[shared])
            ++shared;
        appendNumber(quint32(shared));
        appendNumber(quint32(utf8.size() - shared));
        packed.append(utf8.constData() + shared, utf8.size() - shared);
        previous = utf8;
    }
    void* memory = std::malloc(sizeof(Block) + size_t(packed.size()));
    if (!memory)
        throw std::bad_alloc();
    m_block = new (memory) Block;
    m_block->ref.storeRelaxed(1);
    m_block->count = quint32(texts.size());
    m_block->bytes = quint32(packed.size());
    std::memcpy(m_block->data(), packed.constData(), size_t(packed.size()));
}

RecordTextList::RecordTextList(const RecordTextList& other) noexcept : m_block(other.m_block)
{
    if (m_block)
        m_block->ref.ref();
}

RecordTextList& RecordTextList::operator=(const RecordTextList& other) noexcept
{
    // Taking the new reference first keeps the block alive when both sides hold the same one.
    if (other.m_block)
        other.m_block->ref.ref();
    release(m_block);
    m_block = other.m_block;
    return *this;
}

RecordTextList& RecordTextList::operator=(RecordTextList&& other) noexcept
{
    if (this != &other) {
        release(m_block);
        m_block = other.m_block;
        other.m_block = nullptr;
    }
    return *this;
}

void RecordTextList::release(Block* block) noexcept
{
    // deref() returns false for the last owner, who ends the block; it came from malloc, hence
    // free and not delete.
    if (block && !block->ref.deref()) {
        block->~Block();
        std::free(block);
    }
}

qsizetype RecordTextList::size() const noexcept
{
    return m_block ? qsizetype(m_block->count) : 0;
}

QStringList RecordTextList::toList() const
{
    QStringList texts;
    if (!m_block)
        return texts;
    texts.reserve(qsizetype(m_block->count));
    const char* at = m_block->data();
    const char* end = at + m_block->bytes;
    const auto readNumber = [&at] {
        quint32 number = 0;
        int shift = 0;
        unsigned char byte = 0;
        do {
            byte = static_cast<unsigned char>(*at++);
            number |= quint32(byte & 0x7f) << shift;
            shift += 7;
        } while (byte & 0x80);
        return number;
    };
    QByteArray utf8;
    while (at < end) {
        const quint32 shared = readNumber();
        const quint32 rest = readNumber();
        // The buffer still holds the text before, whose first bytes are the shared part.
        utf8.truncate(qsizetype(shared));
        utf8.append(at, qsizetype(rest));
        at += rest;
        texts.append(QString::fromUtf8(utf8));
    }
    return texts;
}

RecordTextList& RecordTextList::operator<<(const QString& text)
{
    QStringList texts = toList();
    texts.append(text);
    return *this = RecordTextList(texts);
}

bool operator==(const RecordTextList& a, const RecordTextList& b) noexcept
{
    if (a.m_block == b.m_block)
        return true;
    if (!a.m_block || !b.m_block || a.m_block->count != b.m_block->count || a.m_block->bytes != b.m_block->bytes)
        return false;
    // Equal texts pack to equal bytes, since the shared part is always the longest possible, so
    // nothing needs decoding.
    return std::memcmp(a.m_block->data(), b.m_block->data(), a.m_block->bytes) == 0;
}
