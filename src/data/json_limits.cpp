/*
 * Parses and checks JSON text under a nesting limit, so that hostile or damaged depth ends in a
 * refusal and not in an ever deeper document. One event handler serves three uses: building a
 * document, building it while tracking where parsing stopped, and only counting levels. Texts held
 * inside stored values also get a size limit before they are parsed. jsonDepth measures a document
 * that is already built, and isValidUtf8 checks raw bytes. No state outlives a call.
 */
#include "data/json_limits.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

// Forwards the parser's events to the document builder, counting levels and keeping the path,
// and stops the parse at the first level past the limit: the builder never grows a value
// deeper than that.
class DepthLimitedBuilder
{
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    // The false passed to m_builder turns its exceptions off, so errors arrive as return values.
    // With build false the result is never touched; keepPath costs a copy of each key, so only the
    // caller that reports a position asks for it.
    DepthLimitedBuilder(Json& result, bool build, bool keepPath)
        : m_builder(result, false), m_build(build), m_keepPath(keepPath)
    {
    }

    bool null() { return value() && (!m_build || m_builder.null()); }
    bool boolean(bool v) { return value() && (!m_build || m_builder.boolean(v)); }
    bool number_integer(number_integer_t v) { return value() && (!m_build || m_builder.number_integer(v)); }
    bool number_unsigned(number_unsigned_t v) { return value() && (!m_build || m_builder.number_unsigned(v)); }
    bool number_float(number_float_t v, const string_t& s)
    {
        return value() && (!m_build || m_builder.number_float(v, s));
    }
    bool string(string_t& v) { return value() && (!m_build || m_builder.string(v)); }
    bool binary(binary_t& v) { return value() && (!m_build || m_builder.binary(v)); }
    // open() runs first, so a container past the limit stops the parse before the builder hears of
    // it.
    bool start_object(std::size_t n) { return open(false) && (!m_build || m_builder.start_object(n)); }
    bool key(string_t& k)
    {
        // Stored before the member's value arrives, so a failure inside that value is reported
        // under this key.
        if (m_keepPath && !m_frames.empty())
            m_frames.back().key = k;
        return !m_build || m_builder.key(k);
    }
    bool end_object() { return close() && (!m_build || m_builder.end_object()); }
    bool start_array(std::size_t n) { return open(true) && (!m_build || m_builder.start_array(n)); }
    bool end_array() { return close() && (!m_build || m_builder.end_array()); }
    // The parser calls this for bad text, not when a handler stops it, so the error stays empty
    // when the depth limit was the cause.
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e)
    {
        m_error = e.what();
        if (m_build)
            m_builder.parse_error(position, token, e);
        return false;
    }

    bool tooDeep() const { return m_tooDeep; }
    const std::string& error() const { return m_error; }
    // Frames still open when the parse stopped give the path, outermost first. Stopping at b in
    // {"a":[5,{"b": gives "a", then 2 for the second list element, then "b".
    std::vector<JsonPathStep> path() const
    {
        std::vector<JsonPathStep> steps;
        for (const Frame& f : m_frames) {
            if (f.isList)
                steps.push_back({std::string(), f.count});
            else
                steps.push_back({f.key, 0});
        }
        return steps;
    }

private:
    struct Frame
    {
        bool isList = false;
        std::size_t count = 0;  // values seen so far in a list
        std::string key;        // the current member of an object
    };

    // Every value, scalar or container, counts as one more element of an enclosing list.
    bool value()
    {
        if (m_keepPath && !m_frames.empty() && m_frames.back().isList)
            ++m_frames.back().count;
        return true;
    }
    bool open(bool isList)
    {
        // Must come before the push, so the new container counts in its parent and not in itself.
        value();
        // Exactly kMaxJsonDepth levels pass; the next one stops the parse. The depth is counted
        // apart from m_frames, which stays empty without keepPath.
        if (++m_depth > kMaxJsonDepth) {
            m_tooDeep = true;
            return false;
        }
        if (m_keepPath)
            m_frames.push_back({isList, 0, {}});
        return true;
    }
    bool close()
    {
        --m_depth;
        if (m_keepPath)
            m_frames.pop_back();
        return true;
    }

    nlohmann::detail::json_sax_dom_parser<Json> m_builder;
    bool m_build;
    bool m_keepPath;
    int m_depth = 0;
    bool m_tooDeep = false;
    std::string m_error;
    std::vector<Frame> m_frames;
};

} // namespace

std::optional<Json> parseJsonWithinDepth(std::string_view text)
{
    Json result;
    DepthLimitedBuilder builder(result, true, false);
    if (!Json::sax_parse(text.begin(), text.end(), &builder))
        return std::nullopt;
    return std::optional<Json>(std::move(result));
}

// Success sets only the document. On failure the document stays null, and tooDeep tells excess
// nesting from broken text.
JsonParseResult parseJsonWithinDepthAt(std::string_view text)
{
    JsonParseResult outcome;
    Json result;
    DepthLimitedBuilder builder(result, true, true);
    if (Json::sax_parse(text.begin(), text.end(), &builder)) {
        outcome.document = std::make_unique<Json>(std::move(result));
        return outcome;
    }
    outcome.tooDeep = builder.tooDeep();
    outcome.error = builder.error();
    outcome.path = builder.path();
    return outcome;
}

bool jsonTextWithinDepth(std::string_view text)
{
    // Every level takes at least one byte.
    if (text.size() <= std::size_t(kMaxJsonDepth))
        return true;
    Json unused;
    DepthLimitedBuilder counter(unused, false, false);
    // The parse result is ignored on purpose: broken text that has not passed the limit before its
    // error still counts as within depth.
    Json::sax_parse(text.begin(), text.end(), &counter);
    return !counter.tooDeep();
}

namespace {

// The first character after leading JSON blanks; 0 when there is none.
char firstNonBlank(std::string_view text)
{
    for (const char c : text) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            return c;
    }
    return 0;
}

} // namespace

// An empty answer means no problem. Text that does not start like a list or object is taken as
// ordinary text and never parsed; the size test comes before the scan.
std::string jsonTextInValueProblem(std::string_view text)
{
    const char first = firstNonBlank(text);
    if (first != '[' && first != '{')
        return {};
    if (text.size() > kMaxJsonTextInValueBytes)
        return "a JSON text larger than " + std::to_string(kMaxJsonTextInValueBytes >> 20) + " MiB";
    if (!jsonTextWithinDepth(text))
        return "a JSON text nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    return {};
}

// Unlike the check above, this accepts bare scalars such as 5, so callers must test the type they
// get.
std::optional<Json> parseJsonTextInValue(std::string_view text)
{
    if (text.size() > kMaxJsonTextInValueBytes)
        return std::nullopt;
    return parseJsonWithinDepth(text);
}

// A scalar has depth 0, an empty list 1, and [1,[2]] 2. Once the depth passes stopAbove the walk
// ends, so a larger result means only "deeper than that". The explicit stack avoids recursion on
// deep input.
int jsonDepth(const Json& value, int stopAbove)
{
    // Each entry: a container and the next child to visit. The stack never holds more than
    // stopAbove + 1 entries.
    struct Entry
    {
        const Json* container;
        Json::const_iterator next;
    };
    if (!value.is_structured())
        return 0;
    std::vector<Entry> stack;
    stack.push_back({&value, value.cbegin()});
    int deepest = 1;
    while (!stack.empty()) {
        Entry& top = stack.back();
        if (top.next == top.container->cend()) {
            stack.pop_back();
            continue;
        }
        const Json& child = *top.next;
        // Advance before the push below: push_back may move the entries and leave top dangling.
        // child refers into the document and stays valid.
        ++top.next;
        if (!child.is_structured())
            continue;
        const int depth = int(stack.size()) + 1;
        if (depth > deepest)
            deepest = depth;
        if (deepest > stopAbove)
            return deepest;
        stack.push_back({&child, child.cbegin()});
    }
    return deepest;
}

bool isValidUtf8(std::string_view text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = p + text.size();
    while (p < end) {
        // Stored texts are mostly ASCII: eight bytes at a time while no high bit is set.
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, sizeof word);
            // The mask tests the top bit of all eight bytes at once, whatever the byte order.
            if (word & 0x8080808080808080ull)
                break;
            p += 8;
        }
        if (p == end)
            break;
        const unsigned char lead = *p;
        if (lead < 0x80) {
            ++p;
            continue;
        }
        std::ptrdiff_t following;
        std::uint32_t codePoint;
        // Bytes 80 to BF cannot lead, C0 and C1 would only encode ASCII in two bytes, and F5
        // upwards lies past the Unicode range.
        if (lead >= 0xC2 && lead <= 0xDF) {
            following = 1;
            codePoint = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            following = 2;
            codePoint = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            following = 3;
            codePoint = lead & 0x07u;
        } else {
            return false;
        }
        // The lead and its following bytes must all be present: E2 82 at the end leaves 2 bytes
        // where 3 are needed.
        if (end - p <= following)
            return false;
        for (std::ptrdiff_t k = 1; k <= following; ++k) {
            if ((p[k] & 0xC0u) != 0x80u)
                return false;
            codePoint = (codePoint << 6) | (p[k] & 0x3Fu);
        }
        // Refuses overlong forms and surrogates: E0 80 80 decodes to 0, ED A0 80 to D800.
        if (following == 2 && (codePoint < 0x800 || (codePoint >= 0xD800 && codePoint <= 0xDFFF)))
            return false;
        // F4 90 80 80 decodes to 110000, just past the last code point.
        if (following == 3 && (codePoint < 0x10000 || codePoint > 0x10FFFF))
            return false;
        p += following + 1;
    }
    return true;
}
