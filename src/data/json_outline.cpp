/*
 * Walks a JSON text from a device in one forward pass and hands selected values to a
 * JsonMemberReader as they are met. Control goes from run() down through routeObject, one object
 * per route name, into payloadObject, which asks the reader how to take each member and passes
 * lists to list() and outlineElement. Bytes come through one refilled buffer, so a value may start
 * in one piece and end in a later one. Unwanted values are stepped over by skipValue; wanted ones
 * take the same walk inside captureValue, which collects their bytes and has them parsed. The
 * nesting depth is passed down as an argument and checked wherever a container is opened.
 */
#include "data/json_outline.h"

#include <nlohmann/json.hpp>

#include <QtCore/QIODevice>

#include <cctype>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

using Json = nlohmann::ordered_json;

namespace {

constexpr qint64 kPieceBytes = qint64(1) << 20;

// Holds the state of a single pass: the unread bytes are those from m_p up to m_end, and the two
// being equal means the piece is used up. Neither the outcome nor the flags in m_seenOnRoute are
// reset, so an object serves one run() only.
class OutlineScanner
{
public:
    OutlineScanner(QIODevice& in, const std::vector<std::string>& route, JsonMemberReader& reader)
        : m_in(in), m_route(route), m_reader(reader), m_buffer(std::size_t(kPieceBytes)), m_seenOnRoute(route.size() + 1, false)
    {
        // An empty range makes the first peek() load the first piece.
        m_p = m_end = m_captureFrom = m_buffer.data();
    }

    JsonMembersRead run()
    {
        // A byte-order mark before the text is allowed, as the full parser allows it.
        if (peek() == 0xEF) {
            for (const unsigned char mark : {0xEF, 0xBB, 0xBF}) {
                if (peek() != mark)
                    fault("a damaged byte-order mark");
                ++m_p;
            }
        }
        blanks();
        if (peek() == '{') {
            m_outcome.topIsObject = true;
            if (m_route.empty())
                payloadObject(1);
            else
                routeObject(1);
        } else {
            // A top value of another kind is still walked to its end, so a broken one is reported,
            // but the reader is given nothing. An empty text also comes here and ends in the fault
            // "no value".
            skipValue(0);
        }
        blanks();
        if (peek() >= 0)
            fault("text after the end of the value");
        return m_outcome;
    }

private:
    // ---- reading the pieces ----

    bool fill()
    {
        // The bytes of an unfinished capture must be saved before the read below overwrites the
        // buffer. For the same reason no pointer into the buffer may be kept across a call that
        // can refill it.
        if (m_capture)
            m_capture->append(m_captureFrom, std::size_t(m_end - m_captureFrom));
        const qint64 got = m_in.read(m_buffer.data(), kPieceBytes);
        if (got < 0)
            throw std::runtime_error("The text could not be read: " + m_in.errorString().toStdString());
        // Adds the length of the piece just finished, so it has to run before m_end is moved to
        // the new one.
        m_consumed += m_end - m_buffer.data();
        m_p = m_buffer.data();
        m_end = m_p + (got > 0 ? got : 0);
        m_captureFrom = m_p;
        return got > 0;
    }
    // The next byte, or -1 at the end of the text.
    int peek()
    {
        if (m_p == m_end && !fill())
            return -1;
        return static_cast<unsigned char>(*m_p);
    }
    int take()
    {
        const int c = peek();
        if (c < 0)
            fault("the text ends too soon");
        ++m_p;
        return c;
    }
    void blanks()
    {
        for (;;) {
            const int c = peek();
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                return;
            ++m_p;
        }
    }
    // Skips blanks before the wanted byte but not after it.
    void expect(char wanted)
    {
        blanks();
        if (take() != static_cast<unsigned char>(wanted))
            fault(std::string("expected '") + wanted + "'");
    }
    // The position is the count of bytes before the next unread one. Where take() has already
    // consumed the offending byte, the number is therefore one past it.
    [[noreturn]] void fault(const std::string& what)
    {
        throw JsonStreamError(JsonStreamError::Kind::Syntax,
                              what + " at byte " + std::to_string(m_consumed + (m_p - m_buffer.data())), {});
    }
    [[noreturn]] void tooDeep()
    {
        throw JsonStreamError(JsonStreamError::Kind::TooDeep,
                              "JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels", {});
    }

    // ---- skipping and capturing values ----

    void skipString()
    {
        ++m_p;  // the opening quote
        for (;;) {
            if (m_p == m_end && !fill())
                fault("a text without its closing quote");
            const std::size_t left = std::size_t(m_end - m_p);
            const char* quote = static_cast<const char*>(std::memchr(m_p, '"', left));
            // The search for a backslash stops at the first quote, so an escape in a later text is
            // not mistaken for one in this text.
            const char* escape = static_cast<const char*>(std::memchr(m_p, '\\', quote ? std::size_t(quote - m_p) : left));
            if (escape) {
                m_p = escape + 1;
                // The escaped byte is consumed before the next search; otherwise the inner quote
                // of "a\"b" would end the text early. take() also loads the next piece when the
                // backslash was the last byte of this one.
                const int c = take();
                if (c == 'u') {
                    for (int i = 0; i < 4; ++i) {
                        if (!std::isxdigit(take()))
                            fault("a broken \\u escape");
                    }
                } else if (!std::strchr("\"\\/bfnrt", c) || c == 0) {
                    // strchr also matches the zero that ends its own list, which is why a zero
                    // byte is tested for separately.
                    fault("an unknown escape");
                }
                continue;
            }
            if (quote) {
                m_p = quote + 1;
                return;
            }
            // Neither a quote nor a backslash is left in this piece, so the rest is passed over at
            // once and the loop refills.
            m_p = m_end;
        }
    }
    void skipScalar()
    {
        const int c = peek();
        if (c == 't' || c == 'f' || c == 'n') {
            const char* word = c == 't' ? "true" : c == 'f' ? "false" : "null";
            for (const char* w = word; *w; ++w) {
                if (take() != static_cast<unsigned char>(*w))
                    fault("an unknown word");
            }
            return;
        }
        // A number is taken as a run of the characters numbers are made of, without checking their
        // order: 1-2 passes when skipped, but is refused by the parse when captured.
        int length = 0;
        for (;;) {
            const int d = peek();
            if (!((d >= '0' && d <= '9') || d == '-' || d == '+' || d == '.' || d == 'e' || d == 'E'))
                break;
            ++m_p;
            ++length;
        }
        if (length == 0)
            fault("no value");
    }
    // One value whose first byte is next (blanks skipped before), at `depth` containers deep.
    void skipValue(int depth)
    {
        blanks();
        switch (peek()) {
        case '"':
            skipString();
            return;
        case '{':
            container(depth, '}', true);
            return;
        case '[':
            container(depth, ']', false);
            return;
        default:
            skipScalar();
            return;
        }
    }
    // The opening bracket is next, and `depth` counts the containers already open around it. With
    // a limit of 256, a call with depth 255 is allowed and one with 256 throws. This check also
    // bounds the recursion between skipValue and container.
    void container(int depth, char closing, bool isObject)
    {
        if (depth + 1 > kMaxJsonDepth)
            tooDeep();
        ++m_p;
        blanks();
        if (peek() == static_cast<unsigned char>(closing)) {
            ++m_p;
            return;
        }
        for (;;) {
            if (isObject) {
                blanks();
                if (peek() != '"')
                    fault("expected a member name");
                skipString();
                expect(':');
            }
            // A comma must be followed by another value: in "[1,]" this call finds the bracket and
            // faults with "no value".
            skipValue(depth + 1);
            blanks();
            const int c = take();
            if (c == static_cast<unsigned char>(closing))
                return;
            if (c != ',')
                fault("expected ',' or the end of the container");
        }
    }
    // The value's text as it stands, then parsed whole.
    Json captureValue(int depth)
    {
        // Blanks go first, so that the capture starts exactly at the value.
        blanks();
        std::string text;
        m_capture = &text;
        m_captureFrom = m_p;
        // The walk finds where the value ends and applies the limit at its real depth in the
        // document; the parse below counts depth from the value's own top. Captures cannot nest,
        // because skipValue and what it calls never start one.
        skipValue(depth);
        // Only the part in the current piece is added here, as fill() has already appended the
        // earlier ones.
        text.append(m_captureFrom, std::size_t(m_p - m_captureFrom));
        m_capture = nullptr;
        std::optional<Json> parsed = parseJsonWithinDepth(text);
        if (!parsed)
            fault("a value that is not JSON");
        return std::move(*parsed);
    }
    std::string key()
    {
        blanks();
        if (peek() != '"')
            fault("expected a member name");
        std::string text;
        // Nearly every name: no escape, and whole in the current piece.
        const char* from = m_p + 1;
        // The quote that opens the name may be the last byte of the piece; there is then nothing
        // to search and the slower way below is taken.
        const char* quote = from < m_end ? static_cast<const char*>(std::memchr(from, '"', std::size_t(m_end - from))) : nullptr;
        if (quote && !std::memchr(from, '\\', std::size_t(quote - from))) {
            text.assign(from, quote);
            m_p = quote + 1;
        } else {
            // Handles an escape or a name cut by the end of a piece. The depth of 0 has no effect,
            // as a text opens no container.
            Json name = captureValue(0);
            text = std::move(name.get_ref<std::string&>());
        }
        expect(':');
        blanks();
        return text;
    }
    // Between members: true when another follows, false at the closing brace.
    bool nextMember()
    {
        blanks();
        const int c = take();
        if (c == '}')
            return false;
        if (c != ',')
            fault("expected ',' or '}'");
        return true;
    }

    // ---- the route and the object read member by member ----

    // The object at `level` on the route (the top is 1), its opening brace next.
    void routeObject(std::size_t level)
    {
        ++m_p;
        blanks();
        if (peek() == '}') {
            ++m_p;
            return;
        }
        do {
            const std::string name = key();
            // With the route {"a", "b"}, level 1 looks for "a" and level 2 for "b", whose object
            // is then read at level 3. Only the route's own name is checked for repeats here.
            if (name == m_route[level - 1]) {
                if (m_seenOnRoute[level])
                    throw JsonStreamError(JsonStreamError::Kind::Repeated, "the member \"" + name + "\" is given twice", {});
                m_seenOnRoute[level] = true;
                if (peek() == '{') {
                    if (level + 1 > std::size_t(kMaxJsonDepth))
                        tooDeep();
                    if (level == m_route.size())
                        payloadObject(level + 1);
                    else
                        routeObject(level + 1);
                    // In a do-while loop this jumps to nextMember(), which must still consume the
                    // comma or closing brace after the nested object.
                    continue;
                }
            }
            // Reached by members off the route, and by the route's own member when its value is
            // not an object. The path is the route names above this level plus this name.
            std::vector<std::string> at(m_route.begin(), m_route.begin() + std::ptrdiff_t(level - 1));
            at.push_back(name);
            Json value = captureValue(int(level));
            m_reader.outside(at, value);
        } while (nextMember());
    }

    // The object read member by member, at `level`, its opening brace next.
    void payloadObject(std::size_t level)
    {
        const int depth = int(level);
        ++m_p;
        blanks();
        if (peek() == '}') {
            ++m_p;
            // Set only once the closing brace has been reached, for an empty object as well.
            m_outcome.found = true;
            return;
        }
        std::set<std::string> seen;
        do {
            const std::string name = key();
            if (!seen.insert(name).second)
                throw JsonStreamError(JsonStreamError::Kind::Repeated, "the member \"" + name + "\" is given twice", {});
            const JsonMemberReader::Take how = m_reader.member(name);
            if (how == JsonMemberReader::Take::Skip) {
                skipValue(depth);
                continue;
            }
            // Count, Outline and Elements apply to lists only; a member of another kind is handed
            // over whole through value().
            if (how == JsonMemberReader::Take::Whole || peek() != '[') {
                Json value = captureValue(depth);
                m_reader.value(name, value);
                continue;
            }
            list(name, how, depth + 1);
        } while (nextMember());
        m_outcome.found = true;
    }

    // A list member's elements, its opening bracket next; `depth` the list's own.
    void list(const std::string& name, JsonMemberReader::Take how, int depth)
    {
        if (depth > kMaxJsonDepth)
            tooDeep();
        ++m_p;
        blanks();
        std::size_t position = 0;
        if (peek() == ']') {
            ++m_p;
            m_reader.endElements(name, position);
            return;
        }
        for (;;) {
            // Positions start at 1, so after the last element this is also the number of elements
            // given to endElements; an empty list gives 0.
            ++position;
            blanks();
            if (how == JsonMemberReader::Take::Count) {
                skipValue(depth);
            } else if (how == JsonMemberReader::Take::Elements) {
                Json element = captureValue(depth);
                m_reader.element(name, position, element);
            } else {
                outlineElement(name, position, depth);
            }
            blanks();
            const int c = take();
            if (c == ']')
                break;
            if (c != ',')
                fault("expected ',' or ']'");
        }
        m_reader.endElements(name, position);
    }

    void outlineElement(const std::string& name, std::size_t position, int depth)
    {
        // An element that is not an object has no members to choose from and is delivered whole.
        if (peek() != '{') {
            Json value = captureValue(depth);
            m_reader.element(name, position, value);
            return;
        }
        if (depth + 1 > kMaxJsonDepth)
            tooDeep();
        ++m_p;
        Json element = Json::object();
        blanks();
        if (peek() == '}') {
            ++m_p;
        } else {
            do {
                const std::string member = key();
                // Dropped members are never built. A kept name given twice is no fault here: the
                // later value replaces the earlier one.
                if (m_reader.keepsInOutline(member))
                    element[member] = captureValue(depth + 1);
                else
                    skipValue(depth + 1);
            } while (nextMember());
        }
        m_reader.element(name, position, element);
    }

    QIODevice& m_in;
    const std::vector<std::string>& m_route;
    JsonMemberReader& m_reader;
    std::vector<char> m_buffer;
    const char* m_p = nullptr;
    const char* m_end = nullptr;
    qint64 m_consumed = 0;  // bytes of the pieces before the current one
    std::string* m_capture = nullptr;
    const char* m_captureFrom = nullptr;
    std::vector<bool> m_seenOnRoute;
    JsonMembersRead m_outcome;
};

} // namespace

// The reader is called while the text is still being walked, so it may already have received
// members when a fault further on throws.
JsonMembersRead scanJsonOutline(QIODevice& in, const std::vector<std::string>& route, JsonMemberReader& reader)
{
    OutlineScanner scanner(in, route, reader);
    return scanner.run();
}
