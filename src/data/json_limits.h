#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One nesting limit for every JSON text read from outside or from the store. No stored form
// of ours nests deeper than about ten levels; the limit only has to stop hostile or damaged
// texts before they exhaust the stack (building, dumping and copying a value recurse).
inline constexpr int kMaxJsonDepth = 256;

// nullopt when the text is not JSON or is nested deeper than kMaxJsonDepth; the document is
// never built past the limit.
std::optional<nlohmann::ordered_json> parseJsonWithinDepth(std::string_view text);

// One step from a document's top to a value: a member name, or a 1-based list position.
struct JsonPathStep
{
    std::string key;
    std::size_t position = 0;  // 0: the step is the member `key`
};

// A parse that says why and where it stopped. The document is held by pointer so that this
// header needs JSON's declarations only.
struct JsonParseResult
{
    std::unique_ptr<nlohmann::ordered_json> document;
    bool tooDeep = false;            // stopped at the nesting limit (else a syntax fault)
    std::string error;               // the parser's message when it is a syntax fault
    std::vector<JsonPathStep> path;  // where the parse stopped
};
JsonParseResult parseJsonWithinDepthAt(std::string_view text);

// Whether the text, when it is JSON at all, nests no deeper than the limit. Builds nothing.
bool jsonTextWithinDepth(std::string_view text);

// The largest JSON text kept inside a text value (a setting's templates or lists, a row's
// photos or components). The online store's catalog, with its pictures inline, is the largest
// such text; the store takes no publication above 64 MiB, so a larger catalog is of no use.
inline constexpr std::size_t kMaxJsonTextInValueBytes = std::size_t(64) << 20;

// Why a text kept inside a value could not be read back as JSON within the limits every
// reader of it keeps: larger than kMaxJsonTextInValueBytes, or nested deeper than
// kMaxJsonDepth. Empty when it is within them, and for a text that is no JSON list or object
// at all (a plain text, a number). Builds nothing.
std::string jsonTextInValueProblem(std::string_view text);

// A JSON text kept inside a value, parsed within those limits; nullopt past them and for a
// text that is not JSON. Every reader of such a text parses it through this, so what an
// import lets through is what they can all read.
std::optional<nlohmann::ordered_json> parseJsonTextInValue(std::string_view text);

// The nesting depth of a built value (a scalar is 0, "[]" is 1), counted without recursion and
// never beyond `stopAbove` + 1, so an over-deep value costs no more than the limit to find.
int jsonDepth(const nlohmann::ordered_json& value, int stopAbove = kMaxJsonDepth);

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or code points past
// U+10FFFF): what a JSON text must hold to be written and read back.
bool isValidUtf8(std::string_view text);
