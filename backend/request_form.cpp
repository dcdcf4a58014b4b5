/*
 * Decides whether a POST body has the form the services expect, and gives either a refusal (an
 * HTTP status and an error name) or the parsed object. Two paths run the same checks in the same
 * order: one parses the whole body at once, the other scans it first, notes where each outer
 * member lies, then parses the members one by one and leaves one named member as a view into the
 * body. In both, the output document is assigned after the last check, so a refused request leaves
 * it as it was.
 */
#include "request_form.h"

#include <QtCore/QList>

#include <vector>

namespace RequestForm {

namespace {

// Thrown out of the parser's callback to stop at the first container too deep; it shares no base
// with the parser's exceptions, so it has its own catch.
struct TooDeep
{
};

std::string trimmed(std::string text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    // Checked first, since `substr` throws when its start lies past the end.
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

} // namespace

// The charset has to be stated: `application/json` alone gives false, `Application/JSON;
// Charset="UTF-8"` gives true. A part without `=` refuses the header, and so does the empty part
// after a trailing semicolon.
bool isJsonUtf8ContentType(const QByteArray& contentType)
{
    const QList<QByteArray> parts = contentType.split(';');
    if (parts.isEmpty() || parts.first().trimmed().toLower() != "application/json")
        return false;
    bool utf8 = false;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray parameter = parts.at(i).trimmed();
        const qsizetype equals = parameter.indexOf('=');
        if (equals < 0)
            return false;
        const QByteArray name = parameter.left(equals).trimmed().toLower();
        QByteArray value = parameter.mid(equals + 1).trimmed().toLower();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        if (name == "charset")
            utf8 = value == "utf-8";
    }
    return utf8;
}

std::optional<nlohmann::ordered_json> parseObjectWithinDepth(const QByteArray& body, int maxDepth)
{
    // The callback sees each container as it opens, with the number of containers around it.
    const auto limit = [maxDepth](int depth, nlohmann::ordered_json::parse_event_t event, nlohmann::ordered_json&) {
        // With a limit of 64, a container with 63 around it passes (63 + 1 = 64) and one with 64
        // around it throws.
        if ((event == nlohmann::ordered_json::parse_event_t::object_start
             || event == nlohmann::ordered_json::parse_event_t::array_start)
            && depth + 1 > maxDepth)
            throw TooDeep{};
        return true;
    };
    try {
        nlohmann::ordered_json value =
            nlohmann::ordered_json::parse(body.constData(), body.constData() + body.size(), limit);
        if (!value.is_object())
            return std::nullopt;
        return value;
    } catch (const TooDeep&) {
        return std::nullopt;
    } catch (const nlohmann::ordered_json::exception&) {
        return std::nullopt;
    }
}

std::optional<Refusal> check(const QByteArray& contentType, const QByteArray& body, qint64 maxBodyBytes,
                             const QString& queryService, nlohmann::ordered_json& parsed)
{
    if (!isJsonUtf8ContentType(contentType))
        return Refusal{415, "unsupported_media_type"};
    // A body of exactly `maxBodyBytes` bytes is refused too.
    if (body.size() >= maxBodyBytes)
        return Refusal{413, "payload_too_large"};
    std::optional<nlohmann::ordered_json> object = parseObjectWithinDepth(body);
    if (!object)
        return Refusal{400, "invalid_json"};
    const std::string service = trimmedText(*object, "service");
    if (QString::fromStdString(service).toLower() != queryService)
        return Refusal{400, "service_mismatch"};
    parsed = std::move(*object);
    return std::nullopt;
}

namespace {

// Finds where each member of the outer object lies and hands the kept member's events on.
class MemberSplit final : public JsonScan::Observer
{
public:
    struct Member
    {
        std::string key;
        std::size_t begin = 0;
        std::size_t end = 0;
    };

    MemberSplit(const std::string& keptName, JsonScan::Observer* kept) : m_keptName(keptName), m_kept(kept) {}

    bool isObject = false;
    std::vector<Member> members;

    void key(int depth, std::string_view raw) override
    {
        if (depth == 1) {
            // Decoded before it is compared, so a kept name written with escapes is still
            // recognised. A repeated name gets an entry of its own.
            members.push_back({JsonScan::decodedKey(raw), 0, 0});
            m_inKept = members.back().key == m_keptName;
            return;
        }
        if (m_inKept && m_kept)
            m_kept->key(depth, raw);
    }
    void open(int depth, JsonScan::Kind kind, std::size_t offset) override
    {
        if (depth == 0) {
            isObject = kind == JsonScan::Kind::Object;
            return;
        }
        if (depth == 1)
            members.back().begin = offset;
        if (m_inKept && m_kept)
            m_kept->open(depth, kind, offset);
    }
    void close(int depth, JsonScan::Kind kind, std::size_t end) override
    {
        if (depth == 0)
            return;
        if (m_inKept && m_kept)
            m_kept->close(depth, kind, end);
        // Cleared after the close event is handed on, so that the observer sees the container's
        // own end.
        if (depth == 1) {
            members.back().end = end;
            m_inKept = false;
        }
    }
    void scalar(int depth, JsonScan::Kind kind, std::size_t offset, std::string_view raw) override
    {
        if (depth == 0)
            return;
        if (m_inKept && m_kept)
            m_kept->scalar(depth, kind, offset, raw);
        if (depth == 1) {
            members.back().begin = offset;
            // In `{"a":12}` the number starts at 5 and has 2 bytes, so `end` is 7.
            members.back().end = offset + raw.size();
            m_inKept = false;
        }
    }

private:
    // A reference, so the name must outlive the split.
    const std::string& m_keptName;
    JsonScan::Observer* m_kept;
    bool m_inKept = false;
};

} // namespace

std::optional<Refusal> checkKeeping(const QByteArray& contentType, const QByteArray& body, qint64 maxBodyBytes,
                                    const QString& queryService, nlohmann::ordered_json& parsed, KeptMember& kept)
{
    if (!isJsonUtf8ContentType(contentType))
        return Refusal{415, "unsupported_media_type"};
    if (body.size() >= maxBodyBytes)
        return Refusal{413, "payload_too_large"};
    const std::string_view text(body.constData(), std::size_t(body.size()));
    MemberSplit split(kept.name, kept.observer);
    if (!JsonScan::scan(text, kMaxBodyDepth, &split) || !split.isObject)
        return Refusal{400, "invalid_json"};
    // The other members are small: each is parsed from its own text, in the body's order.
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    // Cleared so that an earlier use of `kept` leaves no text behind when this body lacks the
    // member.
    kept.text.reset();
    for (const MemberSplit::Member& member : split.members) {
        const std::string_view value = text.substr(member.begin, member.end - member.begin);
        // Members come in the body's order, so for a repeated name the last value wins here, as in
        // the assignment below. The view stays valid only as long as the body's bytes.
        if (member.key == kept.name)
            kept.text = value;
        else
            object[member.key] = nlohmann::ordered_json::parse(value.begin(), value.end());
    }
    const std::string service = trimmedText(object, "service");
    if (QString::fromStdString(service).toLower() != queryService)
        return Refusal{400, "service_mismatch"};
    parsed = std::move(object);
    return std::nullopt;
}

std::string trimmedText(const nlohmann::ordered_json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string())
        return {};
    return trimmed(found->get<std::string>());
}

} // namespace RequestForm
