/*
 * Checks that a text is one complete JSON value and reports its parts to an observer on the way,
 * without building a document. The scanner moves a single read pointer forward: value() chooses by
 * the first byte, container() calls value() again for its members, and a failure at any level ends
 * the whole scan. An observer may therefore have received events from a text that turns out
 * invalid, and should rely on them once scan() has returned true. Tokens are views into the
 * caller's text with their escapes still in place, to be decoded on demand.
 */
#include "json_scan.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace JsonScan {

namespace {

// Used when the caller passes no observer, so the scanner can report without testing for null.
class NullObserver final : public Observer
{
public:
    void key(int, std::string_view) override {}
    void open(int, Kind, std::size_t) override {}
    void close(int, Kind, std::size_t) override {}
    void scalar(int, Kind, std::size_t, std::string_view) override {}
};

// One bit in each of eight bytes, the lowest and the highest. Multiplying kOnes by a byte value
// repeats it eight times: 0x22 becomes 0x2222222222222222.
constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighs = 0x8080808080808080ULL;

// Whether any of the eight bytes is zero.
constexpr std::uint64_t anyZeroByte(std::uint64_t v)
{
    // A zero byte borrows when 1 is taken from it: 0x00 becomes 0xFF, and the masks leave 0x80.
    // For 0x41 they leave 0x40 & 0xBE & 0x80, which is 0. The borrow can also mark a 0x01 above a
    // real zero, so the result tells whether there is a zero, not where.
    return (v - kOnes) & ~v & kHighs;
}

// Whether any of the eight bytes ends a plain run inside a string: a quote, a backslash, a
// control character or the start of a multi-byte sequence.
constexpr bool endsPlainRun(std::uint64_t v)
{
    // The exclusive or turns the wanted byte into zero, which reduces the search to the zero test.
    const std::uint64_t quote = anyZeroByte(v ^ (kOnes * '"'));
    const std::uint64_t backslash = anyZeroByte(v ^ (kOnes * '\\'));
    // Bytes below 0x20 borrow into the top bit: 0x0A gives 0xEA, and with ~0x0A = 0xF5 the mark
    // 0x80 remains. A blank, 0x20, gives 0 and stays plain.
    const std::uint64_t control = (v - kOnes * 0x20) & ~v & kHighs;
    return (quote | backslash | control | (v & kHighs)) != 0;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A recursive-descent reader. A parsing method starts with m_p on the first byte of its part and,
// on success, leaves it one past the last. After a failure m_p is not put back, so the caller has
// to give up. The text and the observer are not copied and must outlive the scanner.
class Scanner
{
public:
    Scanner(std::string_view text, int maxDepth, Observer& observer)
        : m_begin(text.data()), m_p(text.data()), m_end(text.data() + text.size()), m_maxDepth(maxDepth),
          m_observer(observer)
    {
    }

    bool run()
    {
        // A byte-order mark is passed over, as the form's parser does.
        if (m_end - m_p >= 1 && static_cast<unsigned char>(*m_p) == 0xEF) {
            if (m_end - m_p < 3 || static_cast<unsigned char>(m_p[1]) != 0xBB || static_cast<unsigned char>(m_p[2]) != 0xBF)
                return false;
            // Offsets still count from the start of the text, so after a mark the first value is
            // reported at 3 or later.
            m_p += 3;
        }
        skipBlanks();
        if (!value(0))
            return false;
        skipBlanks();
        // Something left over, as in "1 2", makes the text invalid.
        return m_p == m_end;
    }

private:
    std::size_t offset() const { return std::size_t(m_p - m_begin); }

    void skipBlanks()
    {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
            ++m_p;
    }

    // The depth is the number of containers around the value, 0 for the outermost one.
    bool value(int depth)
    {
        if (m_p == m_end)
            return false;
        switch (*m_p) {
        case '{':
            return container(depth, Kind::Object);
        case '[':
            return container(depth, Kind::Array);
        case '"': {
            const char* start = m_p;
            if (!string())
                return false;
            // A string value is reported with its quotes, as decodedString() expects; a key is
            // reported without them.
            m_observer.scalar(depth, Kind::String, std::size_t(start - m_begin), {start, std::size_t(m_p - start)});
            return true;
        }
        case 't':
            return literal(depth, "true", Kind::True);
        case 'f':
            return literal(depth, "false", Kind::False);
        case 'n':
            return literal(depth, "null", Kind::Null);
        default:
            // Whatever starts no other value lands here, and number() refuses it unless it is a
            // minus or a digit.
            return number(depth);
        }
    }

    bool container(int depth, Kind kind)
    {
        // The limit also bounds the recursion and so the stack. With a limit of 2, [[1]] opens at
        // depths 0 and 1 and passes, while [[[1]]] fails because 2 + 1 is more than 2.
        if (depth + 1 > m_maxDepth)
            return false;
        const char closing = kind == Kind::Object ? '}' : ']';
        // Opening reports the offset of the bracket and closing the offset one past it, so the
        // difference is the container's length: 0 and 3 for [1].
        m_observer.open(depth, kind, offset());
        ++m_p;
        skipBlanks();
        // An empty container has to be handled before the loop, where a member must follow. This
        // is also why [1,] fails: after the comma the loop finds a bracket instead of a value.
        if (m_p < m_end && *m_p == closing) {
            ++m_p;
            m_observer.close(depth, kind, offset());
            return true;
        }
        for (;;) {
            if (kind == Kind::Object) {
                if (m_p == m_end || *m_p != '"')
                    return false;
                const char* name = m_p;
                if (!string())
                    return false;
                // The token "ab" takes four bytes, and 4 - 2 leaves the name between the quotes.
                // It is reported at the depth of the value that follows.
                m_observer.key(depth + 1, {name + 1, std::size_t(m_p - name - 2)});
                skipBlanks();
                if (m_p == m_end || *m_p != ':')
                    return false;
                ++m_p;
                skipBlanks();
            }
            if (!value(depth + 1))
                return false;
            skipBlanks();
            if (m_p == m_end)
                return false;
            if (*m_p == ',') {
                ++m_p;
                skipBlanks();
                continue;
            }
            if (*m_p != closing)
                return false;
            ++m_p;
            m_observer.close(depth, kind, offset());
            return true;
        }
    }

    bool literal(int depth, std::string_view word, Kind kind)
    {
        // The length is tested first so that memcmp stays inside the text. What follows the word
        // is left to the caller, which refuses the x in truex.
        if (std::size_t(m_end - m_p) < word.size() || std::memcmp(m_p, word.data(), word.size()) != 0)
            return false;
        m_observer.scalar(depth, kind, offset(), {m_p, word.size()});
        m_p += word.size();
        return true;
    }

    bool digits()
    {
        const char* start = m_p;
        while (m_p < m_end && *m_p >= '0' && *m_p <= '9')
            ++m_p;
        return m_p > start;
    }

    bool number(int depth)
    {
        const char* start = m_p;
        if (*m_p == '-')
            ++m_p;
        if (m_p == m_end)
            return false;
        // A leading zero ends the integer part. In 012 the 1 is left over, and the caller refuses
        // it.
        if (*m_p == '0') {
            ++m_p;
        } else if (!digits()) {
            return false;
        }
        const char* integerEnd = m_p;
        bool real = false;
        if (m_p < m_end && *m_p == '.') {
            ++m_p;
            if (!digits())
                return false;
            real = true;
        }
        if (m_p < m_end && (*m_p == 'e' || *m_p == 'E')) {
            ++m_p;
            if (m_p < m_end && (*m_p == '+' || *m_p == '-'))
                ++m_p;
            if (!digits())
                return false;
            real = true;
        }
        // Up to 19 characters, sign included, an integer fits 64 bits and skips the conversion. A
        // longer one is converted even if it would fit, which costs time but does not change the
        // result.
        const std::string_view token(start, std::size_t(m_p - start));
        // The form's parser refuses a number too large for a double; an integer that fits
        // 64 bits never is.
        if ((real || integerEnd - start > 19) && overflows(token))
            return false;
        m_observer.scalar(depth, Kind::Number, std::size_t(start - m_begin), token);
        return true;
    }

    static bool overflows(std::string_view token)
    {
        double parsed = 0;
        const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), parsed);
        if (error == std::errc())
            return !std::isfinite(parsed);
        if (error != std::errc::result_out_of_range)
            return true;
        // Out of range either way: too small reads as zero, too large is refused. The decimal
        // order of magnitude tells them apart.
        std::string_view rest = token;
        if (!rest.empty() && rest.front() == '-')
            rest.remove_prefix(1);
        // The sum worked out below is the power of ten of the first nonzero digit plus the
        // exponent. 12e400 gives 1 + 400 = 401 and is refused; 0.001e-400 gives -3 - 400 = -403
        // and is accepted. The sign is enough, as a value out of range lies far from 1 on either
        // side.
        const std::size_t exponentAt = rest.find_first_of("eE");
        long long exponent = 0;
        if (exponentAt != std::string_view::npos) {
            std::string_view text = rest.substr(exponentAt + 1);
            const bool negative = !text.empty() && text.front() == '-';
            if (!text.empty() && (text.front() == '+' || text.front() == '-'))
                text.remove_prefix(1);
            // The cap keeps an exponent with very many digits from overflowing the sum.
            for (const char digit : text)
                exponent = std::min(exponent * 10 + (digit - '0'), 1'000'000'000LL);  // saturates
            if (negative)
                exponent = -exponent;
            rest = rest.substr(0, exponentAt);
        }
        const std::size_t point = rest.find('.');
        const std::string_view whole = rest.substr(0, point);
        const std::size_t firstDigit = whole.find_first_not_of('0');
        long long order = 0;
        if (firstDigit != std::string_view::npos) {
            order = static_cast<long long>(whole.size() - firstDigit) - 1;
        } else {
            const std::string_view fraction = point == std::string_view::npos ? std::string_view() : rest.substr(point + 1);
            const std::size_t firstFraction = fraction.find_first_not_of('0');
            order = firstFraction == std::string_view::npos ? 0 : -static_cast<long long>(firstFraction) - 1;
        }
        return order + exponent > 0;
    }

    // From the opening quote to one past the closing one.
    bool string()
    {
        ++m_p;
        for (;;) {
            // Plain text is passed eight bytes at a time. A word with a special byte, and a tail
            // shorter than eight, go through the single steps below. memcpy needs no alignment,
            // and byte order does not matter, since the test just asks whether such a byte is
            // present.
            while (m_end - m_p >= 8) {
                std::uint64_t word = 0;
                std::memcpy(&word, m_p, 8);
                if (endsPlainRun(word))
                    break;
                m_p += 8;
            }
            if (m_p == m_end)
                return false;
            const auto c = static_cast<unsigned char>(*m_p);
            if (c == '"') {
                ++m_p;
                return true;
            }
            if (c == '\\') {
                if (!escape())
                    return false;
                continue;
            }
            if (c < 0x20)
                return false;
            if (c < 0x80) {
                ++m_p;
                continue;
            }
            if (!multiByte())
                return false;
        }
    }

    // Starts on the backslash and checks the escape without decoding it.
    bool escape()
    {
        ++m_p;
        if (m_p == m_end)
            return false;
        switch (*m_p) {
        case '"':
        case '\\':
        case '/':
        case 'b':
        case 'f':
        case 'n':
        case 'r':
        case 't':
            ++m_p;
            return true;
        case 'u':
            break;
        default:
            return false;
        }
        ++m_p;
        const int unit = codeUnit();
        // A low surrogate without a high one before it is no character. The pair D83D DE00 passes:
        // the first unit is in the high range, the second in the low one.
        if (unit < 0 || (unit >= 0xDC00 && unit <= 0xDFFF))
            return false;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            // A high surrogate must be followed by its low one.
            if (m_end - m_p < 2 || m_p[0] != '\\' || m_p[1] != 'u')
                return false;
            m_p += 2;
            const int low = codeUnit();
            // The -1 of a malformed unit fails the first comparison as well.
            if (low < 0xDC00 || low > 0xDFFF)
                return false;
        }
        return true;
    }

    int codeUnit()
    {
        if (m_end - m_p < 4)
            return -1;
        int unit = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = hexValue(m_p[i]);
            if (digit < 0)
                return -1;
            unit = unit * 16 + digit;
        }
        m_p += 4;
        return unit;
    }

    // One well-formed UTF-8 sequence of two to four bytes.
    bool multiByte()
    {
        // The lead byte sets the length, and four leads narrow the byte after them: E0 and F0 to
        // refuse overlong forms, ED to refuse encoded surrogates, F4 to stop at U+10FFFF. E2 82 AC
        // passes with two continuation bytes.
        const auto lead = static_cast<unsigned char>(*m_p);
        int continuation = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            continuation = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            continuation = 2;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            continuation = 3;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        // The lead byte counts too, so a sequence with one continuation byte needs at least two
        // bytes left.
        if (m_end - m_p <= continuation)
            return false;
        for (int i = 1; i <= continuation; ++i) {
            const auto byte = static_cast<unsigned char>(m_p[i]);
            if (byte < (i == 1 ? low : 0x80) || byte > (i == 1 ? high : 0xBF))
                return false;
        }
        m_p += continuation + 1;
        return true;
    }

    const char* m_begin;
    const char* m_p;
    const char* m_end;
    const int m_maxDepth;
    Observer& m_observer;
};

} // namespace

bool scan(std::string_view text, int maxDepth, Observer* observer)
{
    NullObserver none;
    Scanner scanner(text, maxDepth, observer ? *observer : none);
    return scanner.run();
}

// Expects a string token with its quotes. Without a backslash the bytes between them are already
// the text and are copied directly; otherwise the JSON parser decodes the escapes. A token it
// cannot read as a string gives an empty string.
std::string decodedString(std::string_view token)
{
    if (token.size() >= 2 && token.find('\\') == std::string_view::npos)
        return std::string(token.substr(1, token.size() - 2));
    const nlohmann::json parsed = nlohmann::json::parse(token.begin(), token.end(), nullptr, false);
    return parsed.is_string() ? parsed.get<std::string>() : std::string();
}

std::string decodedKey(std::string_view raw)
{
    if (raw.find('\\') == std::string_view::npos)
        return std::string(raw);
    // Puts back the quotes that were cut off when the key was reported.
    return decodedString("\"" + std::string(raw) + "\"");
}

} // namespace JsonScan
