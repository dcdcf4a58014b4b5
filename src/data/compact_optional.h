#pragma once

#include <QtCore/QtGlobal>

#include <bit>
#include <compare>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>

// An optional number of a record in the number's own eight bytes: std::optional adds eight
// more for its flag, and a large list holds millions of these. "No value" is one reserved
// bit pattern: the smallest integer for qint64 (no row id, time or count is ever that),
// a NaN of our own payload for double (SQLite stores no NaN: it reads back as NULL).
// It reads and writes as std::optional does and converts to it both ways.
template <typename T>
class CompactOptional
{
    static_assert(std::is_same_v<T, qint64> || std::is_same_v<T, double>, "only the record's number kinds");

public:
    using value_type = T;

    constexpr CompactOptional() noexcept = default;
    constexpr CompactOptional(std::nullopt_t) noexcept {}
    constexpr CompactOptional(T value) noexcept : m_value(value) {}
    constexpr CompactOptional(const std::optional<T>& value) noexcept : m_value(value ? *value : empty()) {}
    // Whole numbers given for a real field, as std::optional<double> takes them.
    template <typename U>
        requires(std::is_arithmetic_v<U> && !std::is_same_v<U, T> && !std::is_same_v<U, bool>)
    constexpr CompactOptional(U value) noexcept : m_value(T(value))
    {
    }

    constexpr CompactOptional& operator=(std::nullopt_t) noexcept
    {
        m_value = empty();
        return *this;
    }

    constexpr bool has_value() const noexcept { return !isEmptyBits(m_value); }
    constexpr explicit operator bool() const noexcept { return has_value(); }
    constexpr T operator*() const noexcept { return m_value; }
    constexpr T value() const
    {
        if (!has_value())
            throw std::bad_optional_access();
        return m_value;
    }
    template <typename U>
    constexpr T value_or(U fallback) const noexcept
    {
        return has_value() ? m_value : T(fallback);
    }
    constexpr void reset() noexcept { m_value = empty(); }
    constexpr T emplace(T value) noexcept { return m_value = value; }

    constexpr std::optional<T> toOptional() const noexcept
    {
        return has_value() ? std::optional<T>(m_value) : std::nullopt;
    }
    constexpr operator std::optional<T>() const noexcept { return toOptional(); }

    friend constexpr bool operator==(const CompactOptional& a, const CompactOptional& b) noexcept
    {
        return a.toOptional() == b.toOptional();
    }
    friend constexpr bool operator==(const CompactOptional& a, const std::optional<T>& b) noexcept
    {
        return a.toOptional() == b;
    }
    friend constexpr bool operator==(const CompactOptional& a, std::nullopt_t) noexcept { return !a.has_value(); }
    friend constexpr bool operator==(const CompactOptional& a, T b) noexcept { return a.has_value() && a.m_value == b; }
    friend constexpr bool operator<(const CompactOptional& a, const CompactOptional& b) noexcept
    {
        return a.toOptional() < b.toOptional();
    }
    friend constexpr bool operator>(const CompactOptional& a, const CompactOptional& b) noexcept { return b < a; }
    friend constexpr bool operator<=(const CompactOptional& a, const CompactOptional& b) noexcept
    {
        return a.toOptional() <= b.toOptional();
    }
    friend constexpr bool operator>=(const CompactOptional& a, const CompactOptional& b) noexcept
    {
        return a.toOptional() >= b.toOptional();
    }
    friend constexpr bool operator<(const CompactOptional& a, T b) noexcept { return a.toOptional() < b; }
    friend constexpr bool operator>(const CompactOptional& a, T b) noexcept { return a.toOptional() > b; }
    friend constexpr bool operator<=(const CompactOptional& a, T b) noexcept { return a.toOptional() <= b; }
    friend constexpr bool operator>=(const CompactOptional& a, T b) noexcept { return a.toOptional() >= b; }

private:
    static constexpr T empty() noexcept
    {
        if constexpr (std::is_same_v<T, qint64>)
            return std::numeric_limits<qint64>::min();
        else
            return std::bit_cast<double>(kEmptyReal);
    }
    static constexpr bool isEmptyBits(T value) noexcept
    {
        if constexpr (std::is_same_v<T, qint64>)
            return value == std::numeric_limits<qint64>::min();
        else
            return std::bit_cast<std::uint64_t>(value) == kEmptyReal;
    }
    // A quiet NaN no arithmetic makes (its payload is ours).
    static constexpr std::uint64_t kEmptyReal = 0x7ff8'6b6f'7276'0001ULL;

    T m_value = empty();
};

static_assert(sizeof(CompactOptional<qint64>) == 8 && sizeof(CompactOptional<double>) == 8);
