#pragma once

#include <QtCore/qtypeinfo.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <new>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

// The records of one table in one block, with room kept at both of its ends. The lists are
// mostly newest first, so a new row goes in at the front: a plain vector moved every row of
// the list down by one for it, some hundred megabytes on a large workshop's sale lines. Here
// a row put in or taken out moves only the rows on the nearer side of it, and the room at
// either end is raw memory, never touched until a row is put there.
//
// Readers see the rows as a contiguous range (`std::span<const T>` takes it as it is). A
// reference to the list stays valid across changes; pointers into it, as into a vector, do
// not.
template <typename T>
class RecordRows
{
    static_assert(std::is_nothrow_move_constructible_v<T>, "rows are moved without a way back");

public:
    using value_type = T;
    using size_type = size_t;
    using difference_type = std::ptrdiff_t;
    using reference = const T&;
    using const_reference = const T&;
    using pointer = const T*;
    using const_pointer = const T*;
    using iterator = const T*;
    using const_iterator = const T*;

    RecordRows() = default;
    // Takes the records of a vector (moved one by one into a block of its own).
    explicit RecordRows(std::vector<T> records)
    {
        reserve(records.size(), 0);
        for (T& record : records)
            new (m_first + m_size++) T(std::move(record));
    }
    RecordRows(RecordRows&& other) noexcept { swap(other); }
    RecordRows& operator=(RecordRows&& other) noexcept
    {
        RecordRows(std::move(other)).swap(*this);
        return *this;
    }
    RecordRows(const RecordRows&) = delete;
    RecordRows& operator=(const RecordRows&) = delete;
    ~RecordRows() { release(); }

    void swap(RecordRows& other) noexcept
    {
        std::swap(m_block, other.m_block);
        std::swap(m_capacity, other.m_capacity);
        std::swap(m_first, other.m_first);
        std::swap(m_size, other.m_size);
    }

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const T* data() const { return m_first; }
    const T* begin() const { return m_first; }
    const T* end() const { return m_first + m_size; }
    const T& operator[](size_t index) const { return m_first[index]; }
    const T& front() const { return m_first[0]; }
    const T& back() const { return m_first[m_size - 1]; }
    std::vector<T> toVector() const { return std::vector<T>(begin(), end()); }

    // The whole block and its size in bytes, room included (for memory advice).
    void* block() const { return m_block; }
    size_t blockBytes() const { return m_capacity * sizeof(T); }
    size_t frontRoom() const { return size_t(m_first - m_block); }
    size_t backRoom() const { return m_capacity - frontRoom() - m_size; }

    // Makes room for at least `back` rows after the first and `front` rows before it,
    // moving the rows once if the block must grow.
    void reserve(size_t back, size_t front)
    {
        const size_t needBack = back > m_size ? back - m_size : 0;
        if (frontRoom() >= front && backRoom() >= needBack)
            return;
        relocate(std::max(front, frontRoom()), std::max(needBack, backRoom()), m_size, 0);
    }

    // Changing rows: for the list that owns them.
    T& at(size_t index) { return m_first[index]; }
    T& emplace_back()
    {
        if (backRoom() == 0)
            relocate(frontRoom(), std::max<size_t>(16, m_size), m_size, 0);
        T* slot = new (m_first + m_size) T();
        ++m_size;
        return *slot;
    }
    // Puts `count` rows in before row `at`, moved from `rows`.
    void insert(size_t at, T* rows, size_t count)
    {
        if (count == 0)
            return;
        if (at <= m_size / 2 && frontRoom() >= count) {
            // The rows before `at` move towards the front.
            shift(m_first, at, m_first - count);
            m_first -= count;
        } else if (at > m_size / 2 && backRoom() >= count) {
            shift(m_first + at, m_size - at, m_first + at + count);
        } else {
            const size_t after = m_size + count;
            // Room grows on the side the row went in, so a list that keeps taking rows at
            // its front (or back) moves its rows only now and then.
            const bool frontward = at <= m_size / 2;
            relocate(frontward ? spareFor(after) : frontRoom(), frontward ? backRoom() : spareFor(after), at, count);
        }
        for (size_t i = 0; i < count; ++i)
            new (m_first + at + i) T(std::move(rows[i]));
        m_size += count;
    }
    // Takes row `from` out and puts `record` in at `to` (counted without the row taken out):
    // only the rows between move over by one.
    void move(size_t from, size_t to, T&& record)
    {
        m_first[from].~T();
        if (to < from)
            shift(m_first + to, from - to, m_first + to + 1);
        else
            shift(m_first + from + 1, to - from, m_first + from);
        new (m_first + to) T(std::move(record));
    }
    void erase(size_t at)
    {
        m_first[at].~T();
        if (at < m_size / 2) {
            // The rows before it move up by one.
            shift(m_first, at, m_first + 1);
            ++m_first;
        } else {
            shift(m_first + at + 1, m_size - at - 1, m_first + at);
        }
        --m_size;
    }
    void clear()
    {
        std::destroy(m_first, m_first + m_size);
        m_first = m_block;
        m_size = 0;
    }

    // Rows built in the room after the last row by the caller (several threads at once, each
    // in a stretch of its own): the first raw row there, and then the rows built, every one of
    // them constructed exactly once, taken in as the list's last rows.
    T* backRoomStart() { return m_first + m_size; }
    void takeBuiltRows(size_t count) { m_size += count; }

    // The room a list of `rows` keeps on the side it grows: a small share of it, so the
    // rows move once per that many new rows.
    static size_t spareFor(size_t rows) { return std::max<size_t>(16, rows / 32); }

private:
    // Moves `count` rows from `from` to the raw rows at `to` (the two stretches may overlap),
    // leaving raw rows behind. Records Qt may move as bytes (their texts implicitly shared
    // strings, nothing pointing into the record) shift as one block: a product sold moves
    // from its place to the top of a list kept by its last change, past thousands of rows,
    // which moving one field at a time costs several times over.
    static void shift(T* from, size_t count, T* to)
    {
        if (count == 0 || from == to)
            return;
        if constexpr (QTypeInfo<T>::isRelocatable) {
            std::memmove(static_cast<void*>(to), static_cast<const void*>(from), count * sizeof(T));
        } else if (to < from) {
            for (size_t i = 0; i < count; ++i) {
                new (to + i) T(std::move(from[i]));
                from[i].~T();
            }
        } else {
            for (size_t i = count; i > 0; --i) {
                new (to + i - 1) T(std::move(from[i - 1]));
                from[i - 1].~T();
            }
        }
    }

    // Moves the rows into a new block with `front` free rows before them and `back` after,
    // leaving a gap of `gap` raw rows before row `at`.
    void relocate(size_t front, size_t back, size_t at, size_t gap)
    {
        const size_t capacity = front + m_size + gap + back;
        T* block = std::allocator<T>().allocate(capacity);
        T* first = block + front;
        shift(m_first, at, first);
        shift(m_first + at, m_size - at, first + at + gap);
        if (m_block)
            std::allocator<T>().deallocate(m_block, m_capacity);
        m_block = block;
        m_capacity = capacity;
        m_first = first;
    }

    void release()
    {
        std::destroy(m_first, m_first + m_size);
        if (m_block)
            std::allocator<T>().deallocate(m_block, m_capacity);
        m_block = m_first = nullptr;
        m_capacity = m_size = 0;
    }

    T* m_block = nullptr;
    size_t m_capacity = 0;
    T* m_first = nullptr;
    size_t m_size = 0;
};

// The records a rule reads: a list of the controller's, a vector, or records braced at the
// call. Like a span it holds no records of its own, so it is for parameters, read during
// the call.
template <typename T>
class RecordSpan : public std::span<const T>
{
public:
    using std::span<const T>::span;
    constexpr RecordSpan(std::span<const T> records) noexcept : std::span<const T>(records) {}
    constexpr RecordSpan(std::initializer_list<T> records) noexcept : std::span<const T>(records.begin(), records.size()) {}
};
