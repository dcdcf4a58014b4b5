#include "data/json_stream.h"

#include <nlohmann/json.hpp>

#include <QtCore/QIODevice>

#include <iterator>
#include <set>
#include <utility>

using Json = nlohmann::ordered_json;

void JsonMemberReader::element(const std::string&, std::size_t, Json&) {}
bool JsonMemberReader::keepsInOutline(const std::string&) const
{
    return true;
}
void JsonMemberReader::endElements(const std::string&, std::size_t) {}
void JsonMemberReader::outside(const std::vector<std::string>&, Json&) {}

JsonStreamError::JsonStreamError(Kind kind, const std::string& message, std::vector<JsonPathStep> path)
    : std::runtime_error(message), m_kind(kind), m_path(std::move(path))
{
}

namespace {

// Builds one value at a time from the parser's events into `root`. A root object (or list) keeps
// its room from one value to the next: the rows of one table hold the same members, so after
// the first row no row's members are ever moved again while it is built.
class ValueBuilder
{
public:
    explicit ValueBuilder(Json& root) : m_root(root) {}

    bool null() { return put(nullptr); }
    bool boolean(bool v) { return put(v); }
    bool number_integer(Json::number_integer_t v) { return put(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return put(v); }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return put(v); }
    bool string(Json::string_t& v) { return put(std::move(v)); }
    bool binary(Json::binary_t& v) { return put(Json::binary(std::move(v))); }
    bool start_object(std::size_t)
    {
        Json* at = slot();
        if (at == &m_root && m_root.is_object())
            m_root.get_ref<Json::object_t&>().clear();
        else
            *at = Json::object();
        m_stack.push_back(at);
        return true;
    }
    bool start_array(std::size_t)
    {
        Json* at = slot();
        if (at == &m_root && m_root.is_array())
            m_root.get_ref<Json::array_t&>().clear();
        else
            *at = Json::array();
        m_stack.push_back(at);
        return true;
    }
    bool key(Json::string_t& k)
    {
        // A member given twice keeps its first place and takes the later value, as a parse
        // into a document does.
        m_member = &(*m_stack.back())[k];
        return true;
    }
    bool end_object()
    {
        m_stack.pop_back();
        return true;
    }
    bool end_array()
    {
        m_stack.pop_back();
        return true;
    }

private:
    template <typename V>
    bool put(V&& v)
    {
        *slot() = Json(std::forward<V>(v));
        return true;
    }
    Json* slot()
    {
        if (m_stack.empty())
            return &m_root;
        Json& top = *m_stack.back();
        if (top.is_array()) {
            auto& list = top.get_ref<Json::array_t&>();
            list.emplace_back();
            return &list.back();
        }
        return m_member;
    }

    Json& m_root;
    std::vector<Json*> m_stack;
    Json* m_member = nullptr;
};

// The parser's events, routed: down the route's objects, then member by member through the one
// object, each member's value built, counted or skipped as the reader asks. Only the value being
// built is held; every level is counted against the nesting limit, built or not.
class MemberRouter
{
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;
    using Builder = ValueBuilder;

    MemberRouter(const std::vector<std::string>& route, JsonMemberReader& reader)
        : m_route(route), m_reader(reader), m_builder(m_built), m_seenOnRoute(route.size() + 1, false)
    {
    }

    bool null() { return scalar([](Builder& b) { return b.null(); }); }
    bool boolean(bool v) { return scalar([v](Builder& b) { return b.boolean(v); }); }
    bool number_integer(number_integer_t v) { return scalar([v](Builder& b) { return b.number_integer(v); }); }
    bool number_unsigned(number_unsigned_t v) { return scalar([v](Builder& b) { return b.number_unsigned(v); }); }
    bool number_float(number_float_t v, const string_t& s)
    {
        return scalar([v, &s](Builder& b) { return b.number_float(v, s); });
    }
    bool string(string_t& v) { return scalar([&v](Builder& b) { return b.string(v); }); }
    bool binary(binary_t& v) { return scalar([&v](Builder& b) { return b.binary(v); }); }
    bool start_object(std::size_t n) { return open(false, [n](Builder& b) { return b.start_object(n); }); }
    bool start_array(std::size_t n) { return open(true, [n](Builder& b) { return b.start_array(n); }); }
    bool end_object() { return close([](Builder& b) { return b.end_object(); }); }
    bool end_array() { return close([](Builder& b) { return b.end_array(); }); }

    bool key(string_t& k)
    {
        if (!m_frames.empty())
            m_frames.back().key = k;
        if (m_valueDepth >= 0) {
            if (!m_building || m_dropDepth >= 0)
                return true;
            if (m_outline && m_depth == m_valueDepth && m_listDepth >= 0 && !m_reader.keepsInOutline(k)) {
                m_dropNext = true;
                return true;
            }
            return m_builder.key(k);
        }
        // Between two members of an object on the route or of the one read member by member.
        const std::size_t level = std::size_t(m_depth);
        if (level <= m_route.size()) {
            if (k == m_route[level - 1]) {
                if (m_seenOnRoute[level])
                    return repeated();
                m_seenOnRoute[level] = true;
                m_next = Next::Descend;
            } else {
                m_next = Next::Outside;
            }
            m_member = k;
            return true;
        }
        if (!m_seen.insert(k).second)
            return repeated();
        m_member = k;
        switch (m_reader.member(k)) {
        case JsonMemberReader::Take::Skip:
            m_next = Next::Skip;
            break;
        case JsonMemberReader::Take::Whole:
            m_next = Next::Whole;
            break;
        case JsonMemberReader::Take::Elements:
            m_next = Next::Elements;
            break;
        case JsonMemberReader::Take::Outline:
            m_next = Next::Outline;
            break;
        case JsonMemberReader::Take::Count:
            m_next = Next::Count;
            break;
        }
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e)
    {
        m_error = e.what();
        m_kind = JsonStreamError::Kind::Syntax;
        return false;
    }

    JsonMembersRead outcome() const { return {m_topIsObject, m_found}; }

    [[noreturn]] void fail() const
    {
        std::vector<JsonPathStep> steps;
        for (const Frame& f : m_frames)
            steps.push_back(f.isList ? JsonPathStep{std::string(), f.count} : JsonPathStep{f.key, 0});
        const std::string message = m_kind == JsonStreamError::Kind::TooDeep
                                        ? "JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"
                                    : m_kind == JsonStreamError::Kind::Repeated ? "the member \"" + m_member + "\" is given twice"
                                                                                : m_error;
        throw JsonStreamError(m_kind, message, std::move(steps));
    }

private:
    // What the value after the key just read is for.
    enum class Next { Descend, Outside, Skip, Whole, Elements, Outline, Count };
    // Where a value being built goes once it is complete.
    enum class Sink { Outside, Whole, Element };

    struct Frame
    {
        bool isList = false;
        std::size_t count = 0;  // values seen so far in a list
        std::string key;        // the current member of an object
    };

    std::size_t payloadLevel() const { return m_route.size() + 1; }

    // Counts the value in its list and, for a container, one more level against the limit.
    void place()
    {
        if (!m_frames.empty() && m_frames.back().isList)
            ++m_frames.back().count;
    }

    template <typename Build>
    bool scalar(Build&& build)
    {
        place();
        if (m_valueDepth >= 0) {
            if (!m_building || m_dropDepth >= 0)
                return true;
            if (m_dropNext) {
                m_dropNext = false;
                return true;
            }
            return build(m_builder);
        }
        if (m_depth == 0)
            return true;  // a top value that is not an object: nothing is read from it
        if (m_listDepth >= 0) {
            ++m_position;
            if (m_counting)
                return true;
            build(m_builder);
            return deliver(Sink::Element, m_depth);
        }
        switch (m_next) {
        case Next::Skip:
            return true;
        case Next::Descend:
        case Next::Outside:
            build(m_builder);
            return deliver(Sink::Outside, m_depth);
        case Next::Whole:
        case Next::Elements:
        case Next::Outline:
        case Next::Count:
            build(m_builder);
            return deliver(Sink::Whole, m_depth);
        }
        return true;
    }

    template <typename Build>
    bool open(bool isList, Build&& build)
    {
        place();
        if (++m_depth > kMaxJsonDepth) {
            m_kind = JsonStreamError::Kind::TooDeep;
            return false;
        }
        m_frames.push_back({isList, 0, {}});
        if (m_valueDepth >= 0) {
            if (!m_building || m_dropDepth >= 0)
                return true;
            if (m_dropNext) {
                m_dropNext = false;
                m_dropDepth = m_depth;
                return true;
            }
            return build(m_builder);
        }
        if (m_depth == 1) {
            // The top value: the first object on the route, or the object itself.
            if (isList)
                return consume(false, Sink::Outside, build);
            m_topIsObject = true;
            return enterObject();
        }
        if (m_listDepth >= 0) {
            ++m_position;
            return consume(!m_counting, Sink::Element, build);
        }
        switch (m_next) {
        case Next::Descend:
            if (!isList)
                return enterObject();
            return consume(true, Sink::Outside, build);
        case Next::Outside:
            return consume(true, Sink::Outside, build);
        case Next::Skip:
            return consume(false, Sink::Whole, build);
        case Next::Whole:
            return consume(true, Sink::Whole, build);
        case Next::Elements:
        case Next::Outline:
        case Next::Count:
            if (!isList)
                return consume(true, Sink::Whole, build);
            m_listDepth = m_depth;
            m_position = 0;
            m_counting = m_next == Next::Count;
            m_outline = m_next == Next::Outline;
            return true;
        }
        return true;
    }

    template <typename Build>
    bool close(Build&& build)
    {
        bool go = true;
        if (m_dropDepth >= 0) {
            if (m_depth == m_dropDepth)
                m_dropDepth = -1;
        } else if (m_valueDepth >= 0) {
            if (m_building)
                go = build(m_builder);
            if (m_depth == m_valueDepth) {
                m_valueDepth = -1;
                if (m_building)
                    go = go && deliver(m_sink, m_depth - 1);
                m_building = false;
            }
        } else if (m_depth == m_listDepth) {
            m_listDepth = -1;
            m_reader.endElements(m_member, m_position);
        } else if (std::size_t(m_depth) == payloadLevel()) {
            m_found = true;
        }
        --m_depth;
        m_frames.pop_back();
        return go;
    }

    bool enterObject()
    {
        // m_depth is the new object's level: a route object or the object read member by member.
        if (std::size_t(m_depth) == payloadLevel())
            m_seen.clear();
        return true;
    }

    template <typename Build>
    bool consume(bool building, Sink sink, Build&& build)
    {
        m_valueDepth = m_depth;
        m_building = building;
        m_sink = sink;
        return !building || build(m_builder);
    }

    // `level`: that of the object holding the value (for an element, of its list's object).
    bool deliver(Sink sink, int level)
    {
        switch (sink) {
        case Sink::Outside: {
            std::vector<std::string> at(m_route.begin(), m_route.begin() + std::ptrdiff_t(level - 1));
            at.push_back(m_member);
            m_reader.outside(at, m_built);
            break;
        }
        case Sink::Whole:
            m_reader.value(m_member, m_built);
            break;
        case Sink::Element:
            m_reader.element(m_member, m_position, m_built);
            break;
        }
        return true;
    }

    bool repeated()
    {
        m_kind = JsonStreamError::Kind::Repeated;
        return false;
    }

    const std::vector<std::string>& m_route;
    JsonMemberReader& m_reader;
    Json m_built;
    Builder m_builder;
    int m_depth = 0;         // containers open
    int m_valueDepth = -1;   // the level of the container value being consumed; -1: none
    bool m_building = false;
    Sink m_sink = Sink::Whole;
    int m_listDepth = -1;    // the level of the list member whose elements are read; -1: none
    bool m_counting = false;
    bool m_outline = false;
    bool m_dropNext = false;  // the next member value of an element built in outline is dropped
    int m_dropDepth = -1;     // the level of a dropped container; -1: none
    std::size_t m_position = 0;
    Next m_next = Next::Skip;
    std::string m_member;
    std::vector<bool> m_seenOnRoute;
    std::set<std::string> m_seen;
    bool m_topIsObject = false;
    bool m_found = false;
    JsonStreamError::Kind m_kind = JsonStreamError::Kind::Syntax;
    std::string m_error;
    std::vector<Frame> m_frames;
};

// The text of a device read in pieces, as the parser's characters.
struct DevicePieces
{
    static constexpr qint64 kPieceBytes = qint64(1) << 20;

    explicit DevicePieces(QIODevice& device) : in(device), buffer(std::size_t(kPieceBytes)) {}

    bool refill()
    {
        if (failed)
            return false;
        const qint64 got = in.read(buffer.data(), kPieceBytes);
        if (got < 0)
            failed = true;
        pos = 0;
        len = got > 0 ? std::size_t(got) : 0;
        return len > 0;
    }

    QIODevice& in;
    std::vector<char> buffer;
    std::size_t pos = 0;
    std::size_t len = 0;
    bool failed = false;
};

class DeviceCharIterator
{
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    DeviceCharIterator() = default;
    explicit DeviceCharIterator(DevicePieces* pieces) : m_pieces(pieces) {}

    reference operator*() const { return m_pieces->buffer[m_pieces->pos]; }
    DeviceCharIterator& operator++()
    {
        ++m_pieces->pos;
        return *this;
    }
    DeviceCharIterator operator++(int)
    {
        DeviceCharIterator before = *this;
        ++*this;
        return before;
    }
    // Only ever compared with the end, which a drained device reaches.
    bool operator==(const DeviceCharIterator& other) const { return atEnd() == other.atEnd(); }

private:
    bool atEnd() const { return !m_pieces || (m_pieces->pos == m_pieces->len && !m_pieces->refill()); }

    DevicePieces* m_pieces = nullptr;
};

} // namespace

JsonMembersRead readJsonMembers(std::string_view text, const std::vector<std::string>& route, JsonMemberReader& reader)
{
    MemberRouter router(route, reader);
    if (!Json::sax_parse(text.begin(), text.end(), &router))
        router.fail();
    return router.outcome();
}

JsonMembersRead readJsonMembers(QIODevice& in, const std::vector<std::string>& route, JsonMemberReader& reader)
{
    DevicePieces pieces(in);
    MemberRouter router(route, reader);
    const bool parsed = Json::sax_parse(DeviceCharIterator(&pieces), DeviceCharIterator(), &router);
    if (pieces.failed)
        throw std::runtime_error("The text could not be read: " + in.errorString().toStdString());
    if (!parsed)
        router.fail();
    return router.outcome();
}
