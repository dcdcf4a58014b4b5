/*
 * Tests for reading what the backend sends: text decoded to a JSON object within a nesting limit,
 * integers read leniently, and a snapshot built from an object's fields. The three fail
 * differently: bad text throws BackendFormatError, an unreadable integer becomes 0, and a snapshot
 * that is no object gives an empty optional. Inside a snapshot, a missing or misshapen field takes
 * its default instead of refusing the whole.
 */
#include "cloud/vendor_client/backend_errors.h"
#include "cloud/vendor_client/backend_json.h"
#include "cloud/vendor_client/cloud_snapshot.h"
#include "data/json_limits.h"
#include "support/named_case.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using nlohmann::ordered_json;

namespace {

struct SyncIntCase : NamedCase
{
    const char* json;  // the value, as JSON text
    qint64 expected;
};

class ReadSyncInt : public ::testing::TestWithParam<SyncIntCase>
{
};

TEST_P(ReadSyncInt, ReadsNumbersAndNumericTexts)
{
    EXPECT_EQ(readSyncInt(ordered_json::parse(GetParam().json)), GetParam().expected);
}

// Fractions are cut only for JSON numbers: 12.9 gives 12, but the text "12.5" gives 0. The last
// row is 2^64 - 1, which the parser holds as unsigned; a plain cast to qint64 would turn it into
// -1. 1e300 fits no 64-bit integer, so it also gives 0.
const SyncIntCase kSyncIntCases[] = {
    {{"Integer"}, "12", 12},
    {{"FractionTruncated"}, "12.9", 12},
    {{"NegativeFractionTowardZero"}, "-12.9", -12},
    {{"TextWithSpaces"}, "\" 12 \"", 12},
    {{"NegativeText"}, "\"-7\"", -7},
    {{"Null"}, "null", 0},
    {{"NotANumber"}, "\"twelve\"", 0},
    {{"FractionText"}, "\"12.5\"", 0},
    {{"Object"}, "{\"a\":1}", 0},
    {{"True"}, "true", 0},
    {{"HugeNumberNotRead"}, "1e300", 0},
    {{"LargestInteger"}, "9223372036854775807", 9223372036854775807LL},
    {{"BeyondLargestUnsigned"}, "18446744073709551615", 0},
};
INSTANTIATE_TEST_SUITE_P(Values, ReadSyncInt, ::testing::ValuesIn(kSyncIntCases), CaseName());

TEST(ReadSyncInt, MissingMemberAndNonObjectGiveZero)
{
    EXPECT_EQ(readSyncInt(ordered_json{{"revision", 3}}, "missing"), 0);
    // Looking up a key in a list makes the JSON library throw, so the reader has to check for an
    // object first.
    EXPECT_EQ(readSyncInt(ordered_json::array({1}), "revision"), 0);
    EXPECT_EQ(readSyncInt(ordered_json{{"revision", "41"}}, "revision"), 41);
}

TEST(DecodeJsonObject, OnlyAnObjectIsTaken)
{
    EXPECT_EQ(decodeJsonObject(R"({"ok":true,"b":[1]})").at("b").at(0), 1);
    try {
        decodeJsonObject("[1,2]");
        FAIL() << "a list was taken";
    } catch (const BackendFormatError& e) {
        EXPECT_STREQ(e.what(), "Invalid JSON object");
    }
    // Valid JSON, yet refused, because the top level is not an object.
    EXPECT_THROW(decodeJsonObject("\"text\""), BackendFormatError);
    EXPECT_THROW(decodeJsonObject("<html><body>Bad gateway</body></html>"), BackendFormatError);
    EXPECT_THROW(decodeJsonObject(""), BackendFormatError);
}

TEST(DecodeJsonObject, RefusesNestingPastTheLimit)
{
    // The innermost {} counts as a level, hence depth - 1 wrappers: nested(3) is {"a":{"a":{}}}.
    const auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth - 1; ++i)
            text += "{\"a\":";
        text += "{}";
        for (int i = 0; i < depth - 1; ++i)
            text += "}";
        return text;
    };
    // Both sides of the boundary are checked: exactly the limit passes, one level more throws.
    EXPECT_NO_THROW(decodeJsonObject(nested(kMaxJsonDepth)));
    try {
        decodeJsonObject(nested(kMaxJsonDepth + 1));
        FAIL() << "an over-deep reply was taken";
    } catch (const BackendFormatError& e) {
        // The word tells the depth refusal apart from the general "Invalid JSON object", which has
        // the same type.
        EXPECT_NE(std::string(e.what()).find("deeper"), std::string::npos) << e.what();
    }
}

TEST(ParseCloudSnapshot, ReadsTheFieldsOfAnObjectOnly)
{
    EXPECT_FALSE(parseCloudSnapshot(ordered_json::array({1})).has_value());
    // A default-constructed value is JSON null.
    EXPECT_FALSE(parseCloudSnapshot(ordered_json()).has_value());

    const std::optional<CloudSnapshotPayload> bare = parseCloudSnapshot(ordered_json{{"revision", "7"}});
    ASSERT_TRUE(bare.has_value());
    // Missing data becomes an empty object, not null.
    EXPECT_TRUE(bare->data.is_object());
    EXPECT_TRUE(bare->data.empty());
    EXPECT_EQ(bare->revision, 7);
    EXPECT_FALSE(bare->isEmpty);

    const std::optional<CloudSnapshotPayload> full = parseCloudSnapshot(ordered_json::parse(
        R"({"data":{"devices":[]},"revision":12.7,"localDataVersionMs":1700000000000,"createdAtMs":"1700000000001","isEmpty":true})"));
    ASSERT_TRUE(full.has_value());
    EXPECT_TRUE(full->data.contains("devices"));
    EXPECT_EQ(full->revision, 12);
    EXPECT_EQ(full->localDataVersionMs, 1700000000000);
    EXPECT_EQ(full->createdAtMs, 1700000000001);
    EXPECT_TRUE(full->isEmpty);

    // Only the JSON value true marks a snapshot empty; a list in `data` is no payload.
    const std::optional<CloudSnapshotPayload> loose =
        parseCloudSnapshot(ordered_json::parse(R"({"data":[1],"isEmpty":"true"})"));
    ASSERT_TRUE(loose.has_value());
    EXPECT_TRUE(loose->data.empty());
    EXPECT_FALSE(loose->isEmpty);
}

} // namespace
