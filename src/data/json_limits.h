#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

// One nesting limit for every JSON text read from outside or from the store. No stored form
// of ours nests past ten levels; a few hundred leaves room and still keeps the recursive
// walks (dump, destruction, our own readers) far from the end of the stack.
inline constexpr int kMaxJsonDepth = 256;

// The document, or none when the text is not JSON or nests deeper than kMaxJsonDepth. The
// depth is checked before any document is built, so an over-deep text costs one flat pass.
std::optional<nlohmann::ordered_json> parseJsonWithinDepth(std::string_view text);
