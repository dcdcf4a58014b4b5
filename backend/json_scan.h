#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A check of a JSON text in one pass over its bytes, building nothing: the grammar as the
// parser of the request form accepts it (UTF-8 in strings, escapes and surrogate pairs, finite
// numbers, a leading byte-order mark), a limit on nesting, and an observer that sees every
// value with its place in the text. A whole workshop pushed with its photos is half a gigabyte
// of text; built as a document it would take several times that and most of a minute.
namespace JsonScan {

enum class Kind { Object, Array, String, Number, True, False, Null };

// What a scan shows. `depth` counts the containers around a value (the outermost value is at
// 0); offsets are byte positions in the scanned text, `end` one past the last byte.
class Observer
{
public:
    virtual ~Observer() = default;
    // The name of the member whose value follows, at the value's depth, as written between
    // its quotes (escapes undecoded: see decodedString).
    virtual void key(int depth, std::string_view raw) = 0;
    virtual void open(int depth, Kind kind, std::size_t offset) = 0;
    virtual void close(int depth, Kind kind, std::size_t end) = 0;
    // A string (with its quotes), number or literal as written.
    virtual void scalar(int depth, Kind kind, std::size_t offset, std::string_view raw) = 0;
};

// True when `text` is one JSON value with nothing after it but blanks, nested at most
// `maxDepth` containers deep. The observer (may be null) sees the events up to a fault.
bool scan(std::string_view text, int maxDepth, Observer* observer);

// The text of a string token a scan has passed (with its quotes), escapes decoded.
std::string decodedString(std::string_view token);
// The same for a member name as Observer::key gives it (without quotes).
std::string decodedKey(std::string_view raw);

} // namespace JsonScan
