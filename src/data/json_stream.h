#pragma once

#include "data/json_limits.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class QIODevice;

// Reads a large JSON text as it is parsed, one member of one object at a time, so that a whole
// workshop's document (hundreds of megabytes with its photos) is never held in memory: only the
// member being read is built, or, for a list member, the one element being read.
class JsonMemberReader
{
public:
    enum class Take
    {
        Skip,      // parsed (its syntax and nesting checked) and dropped
        Whole,     // built and handed to value()
        Elements,  // a list: each element built and handed to element(); another value to value()
        Count,     // a list: its elements counted, not built; another value to value()
        Outline,   // as Elements, an object element built with only the members keepsInOutline() takes
    };

    virtual ~JsonMemberReader() = default;
    // How the value of the member `name` of the object read member by member is taken.
    virtual Take member(const std::string& name) = 0;
    virtual void value(const std::string& name, nlohmann::ordered_json& value) = 0;
    // One element of a list member; `position` counts from 1. The element may be moved from.
    virtual void element(const std::string& name, std::size_t position, nlohmann::ordered_json& element);
    // Whether an object element of an Outline list keeps its member `name`.
    virtual bool keepsInOutline(const std::string& name) const;
    // After the last element of a list member (Elements, Outline or Count).
    virtual void endElements(const std::string& name, std::size_t count);
    // A member of an object on the way to the one read member by member, built whole: `at`
    // holds the names from the top down to its own.
    virtual void outside(const std::vector<std::string>& at, nlohmann::ordered_json& value);
};

// A text that could not be read: not JSON, nested deeper than kMaxJsonDepth, or giving a member
// of an object on the way (or of the object read member by member) twice, which a built document
// would silently have taken only once. `path` says where, from the top of the text.
class JsonStreamError : public std::runtime_error
{
public:
    enum class Kind { Syntax, TooDeep, Repeated };
    JsonStreamError(Kind kind, const std::string& message, std::vector<JsonPathStep> path);
    Kind kind() const { return m_kind; }
    const std::vector<JsonPathStep>& path() const { return m_path; }

private:
    Kind m_kind;
    std::vector<JsonPathStep> m_path;
};

// What a read found.
struct JsonMembersRead
{
    bool topIsObject = false;
    bool found = false;  // the object read member by member was there, and was read to its end
};

// Parses the whole text (trailing bytes and all) and hands `reader` the members of the object
// found by `route`: member names from the top down to it, empty for the top value itself. Every
// other member of an object on the route is given to outside(); so is a route member whose value
// is not an object, and the object then counts as absent. Throws JsonStreamError; whatever the
// reader throws passes through and ends the parse.
JsonMembersRead readJsonMembers(std::string_view text, const std::vector<std::string>& route, JsonMemberReader& reader);
// The same read from a device in pieces of 1 MiB; a device that fails to read throws
// std::runtime_error with its error.
JsonMembersRead readJsonMembers(QIODevice& in, const std::vector<std::string>& route, JsonMemberReader& reader);
