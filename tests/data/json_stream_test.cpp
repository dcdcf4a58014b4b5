// The two readers of a large JSON text: the full one (each value parsed as it streams) and the
// quick first reading (the structure walked, what is skipped never built). Given the same text
// and the same wishes, both hand a reader the same members, elements and outside values; both
// refuse a broken structure; texts past one piece of the device are read across its seams.
#include "data/json_outline.h"
#include "data/json_stream.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <QtCore/QBuffer>

#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

// Every event as one line of text; the record lists are read in outline (their ids alone),
// `settings` whole, `photos` counted, anything else skipped.
class RecordingReader final : public JsonMemberReader
{
public:
    // The name alone decides the answer, at whatever depth the member sits. The line is logged
    // before the choice, so a member that is then skipped still leaves its trace, and a name that
    // one reader misses, repeats or reports in another order makes the logs differ.
    Take member(const std::string& name) override
    {
        log.push_back("member " + name);
        if (name == "settings")
            return Take::Whole;
        if (name == "photos")
            return Take::Count;
        if (name == "rows" || name == "more")
            return Take::Outline;
        // The one list asked for element by element with nothing left out; WholeElements uses it
        // with an object, a null and a text.
        if (name == "whole")
            return Take::Elements;
        return Take::Skip;
    }
    void value(const std::string& name, Json& value) override { log.push_back("value " + name + " " + value.dump()); }
    void element(const std::string& name, std::size_t position, Json& element) override
    {
        log.push_back("element " + name + " " + std::to_string(position) + " " + element.dump());
    }
    bool keepsInOutline(const std::string& name) const override { return name == "id"; }
    void endElements(const std::string& name, std::size_t count) override
    {
        log.push_back("end " + name + " " + std::to_string(count));
    }
    void outside(const std::vector<std::string>& at, Json& value) override
    {
        // Each step gets a slash before it, so the steps "a" and "b" give "/a/b", and an empty
        // list gives an empty place.
        std::string place;
        for (const std::string& step : at)
            place += "/" + step;
        log.push_back("outside " + place + " " + value.dump());
    }
    std::vector<std::string> log;
};

std::vector<std::string> fullRead(const std::string& text, const std::vector<std::string>& route, bool& found)
{
    // QBuffer keeps only a pointer to the byte array, so bytes must be declared before device and
    // outlive it.
    RecordingReader reader;
    QByteArray bytes = QByteArray::fromStdString(text);
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    // Set only when the read returns. If it throws, the caller's found keeps its old value and the
    // log collected so far is lost with the reader.
    found = readJsonMembers(device, route, reader).found;
    return reader.log;
}

// Must keep the same signature as fullRead: ABrokenStructure loops over pointers to both, and the
// list there needs a single type.
std::vector<std::string> quickRead(const std::string& text, const std::vector<std::string>& route, bool& found)
{
    RecordingReader reader;
    QByteArray bytes = QByteArray::fromStdString(text);
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    found = scanJsonOutline(device, route, reader).found;
    return reader.log;
}

struct SameReading : NamedCase
{
    std::string text;
    std::vector<std::string> route;
    // Whether the route ends at an object. An empty route means the top value itself, so an array
    // at the top gives false, as does a null or an array met along {"snapshot", "data"}.
    bool found;
};

class BothReaders : public ::testing::TestWithParam<SameReading> {};

TEST_P(BothReaders, HandTheReaderTheSame)
{
    bool fullFound = false;
    bool quickFound = false;
    const std::vector<std::string> full = fullRead(GetParam().text, GetParam().route, fullFound);
    const std::vector<std::string> quick = quickRead(GetParam().text, GetParam().route, quickFound);
    // The cases hold no expected log; the full reading serves as the measure for the quick one.
    // Order counts, since the vectors are compared line by line.
    EXPECT_EQ(quick, full);
    EXPECT_EQ(fullFound, GetParam().found);
    EXPECT_EQ(quickFound, GetParam().found);
}

// 3 << 20 is 3,145,728 characters.
const std::string kPhoto(3 << 20, 'A');  // a Base64 text across three pieces of the device

INSTANTIATE_TEST_SUITE_P(
    Texts, BothReaders,
    ::testing::Values(
        SameReading{{"BackupFile"},
                    R"({"version": 22, "rows": [{"name": "a", "id": 1, "note": "x\"y"}, 5, [1, 2], {"id": "2"}, {}],
                        "settings": {"a": [1, {"b": null}], "c": "\u00e9"}, "photos": [{"x": 1}, "y", []], "z": {"deep": [[]]}})",
                    {}, true},
        SameReading{{"PulledReplyMembersInAnyOrder"},
                    R"({"snapshot": {"data": {"rows": [{"id": 7}], "settings": {}}, "revision": 4}, "latestRevision": 4,
                        "ok": true, "error": {"code": "none"}})",
                    {"snapshot", "data"}, true},
        SameReading{{"RouteMemberNotAnObject"}, R"({"ok": true, "snapshot": null})", {"snapshot", "data"}, false},
        SameReading{{"PayloadNotAnObject"}, R"({"snapshot": {"data": [1, 2], "revision": 2}})", {"snapshot", "data"}, false},
        SameReading{{"TopNotAnObject"}, R"([{"rows": []}])", {}, false},
        SameReading{{"EscapedNames"}, R"({"r\u006fws": [{"i\u0064": 3, "n\"": 1}], "se\\ttings": 1})", {}, true},
        SameReading{{"EmptyContainers"}, R"( {"rows": [], "settings": {}, "photos": [], "more": [{}]} )", {}, true},
        SameReading{{"WholeElements"}, R"({"whole": [{"id": 1, "a": [true, false]}, null, "t"]})", {}, true},
        SameReading{{"TextsAcrossPieces"},
                    R"({"photos": [")" + kPhoto + R"("], "rows": [{"note": ")" + kPhoto + R"(", "id": 9}], "settings": {"p": ")"
                        + kPhoto.substr(0, 100) + R"("}})",
                    {}, true},
        SameReading{{"ByteOrderMark"}, "\xEF\xBB\xBF{\"rows\": [{\"id\": 1}]}", {}, true}),
    CaseName());

struct RefusedStructure : NamedCase
{
    std::string text;
    JsonStreamError::Kind kind;
};

class BothRefuse : public ::testing::TestWithParam<RefusedStructure> {};

TEST_P(BothRefuse, ABrokenStructure)
{
    bool found = false;
    // ADD_FAILURE records the failure without leaving the loop, so the quick reader is still tried
    // when the full one accepts the text.
    for (const auto read : {&fullRead, &quickRead}) {
        try {
            // The route is the same for every case, even those whose text has no snapshot: a fault
            // off the route, such as the word ture, must be refused too.
            read(GetParam().text, {"snapshot", "data"}, found);
            ADD_FAILURE() << "accepted";
        } catch (const JsonStreamError& e) {
            EXPECT_EQ(e.kind(), GetParam().kind) << e.what();
        }
    }
}

// The 300 brackets are balanced, so depth is the only fault and the kind must be TooDeep, not
// Syntax. They sit once in a skipped member and once in a row's member that the outline leaves
// out, since neither reader may pass over depth in what it doesn't hand on.
INSTANTIATE_TEST_SUITE_P(
    Texts, BothRefuse,
    ::testing::Values(
        RefusedStructure{{"CutShort"}, R"({"snapshot": {"data": {"rows": [{"id": 1}, {"id")", JsonStreamError::Kind::Syntax},
        RefusedStructure{{"MissingComma"}, R"({"snapshot": {"data": {"rows": [{"id": 1} {"id": 2}]}}})", JsonStreamError::Kind::Syntax},
        RefusedStructure{{"TextAfterTheEnd"}, R"({"ok": true} {"ok": true})", JsonStreamError::Kind::Syntax},
        RefusedStructure{{"UnknownWord"}, R"({"ok": ture})", JsonStreamError::Kind::Syntax},
        RefusedStructure{{"BadEscape"}, R"({"snapshot": {"data": {"rows": [{"n": "\q"}]}}})", JsonStreamError::Kind::Syntax},
        RefusedStructure{{"Empty"}, "", JsonStreamError::Kind::Syntax},
        RefusedStructure{{"SnapshotTwice"}, R"({"snapshot": {"data": {}}, "snapshot": {"data": {}}})", JsonStreamError::Kind::Repeated},
        RefusedStructure{{"PayloadMemberTwice"}, R"({"snapshot": {"data": {"rows": [], "rows": []}}})", JsonStreamError::Kind::Repeated},
        RefusedStructure{{"DeepInASkippedValue"},
                         R"({"snapshot": {"data": {"skipped": )" + std::string(300, '[') + std::string(300, ']') + "}}}",
                         JsonStreamError::Kind::TooDeep},
        RefusedStructure{{"DeepInARow"},
                         R"({"snapshot": {"data": {"rows": [{"id": 1, "n": )" + std::string(300, '[') + std::string(300, ']') + "}]}}}",
                         JsonStreamError::Kind::TooDeep}),
    CaseName());

// What the quick reading leaves to the full one: a fault inside a text it skips.
TEST(QuickReading, LeavesTheInsideOfSkippedTextsToTheFullRead)
{
    // The byte 0xFF never occurs in valid UTF-8. It sits in "name", which the outline drops
    // because only "id" is kept. Compare BadEscape above, where \q in a dropped text is refused by
    // both readers.
    const std::string text = "{\"rows\": [{\"id\": 1, \"name\": \"\xff\"}]}";
    bool found = false;
    EXPECT_NO_THROW(quickRead(text, {}, found));
    EXPECT_TRUE(found);
    EXPECT_THROW(fullRead(text, {}, found), JsonStreamError);
}

} // namespace
