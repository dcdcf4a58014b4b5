/*
 * Checks how the technician list is read from its stored text, written back, and merged with the
 * technicians named on tickets. The functions under test take the phone normaliser as an argument,
 * so the tests hand them a small one of their own. Decoding runs over a table of texts, while
 * encoding, the installed codec hooks and the merge have tests of their own.
 */
#include "technicians/technician_directory.h"

#include "core/feature_setting_codecs.h"
#include "core/setting_tags.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Stands for the workshop's phone key: digits only, "+964" written as the national "0".
QString phoneKey(const QString& phone)
{
    // "+964 771" first becomes "964771", then "0771"; a number without the prefix, such as "0770",
    // keeps its digits.
    QString digits;
    for (const QChar c : phone)
        if (c.isDigit())
            digits += c;
    if (digits.startsWith(QStringLiteral("964")))
        digits = QStringLiteral("0") + digits.mid(3);
    return digits;
}

// The count is the number of tickets naming the technician; it stays 0 for entries that come from
// the stored text.
TechnicianProfile profile(const char* name, const char* phone, int count = 0)
{
    return TechnicianProfile{QString::fromUtf8(name), QString::fromUtf8(phone), count};
}

DeviceModel ticketOf(const char* technician, const char* phone)
{
    DeviceModel d;
    d.technicianName = QString::fromUtf8(technician);
    d.technicianPhone = QString::fromUtf8(phone);
    return d;
}

struct DecodeCase : NamedCase
{
    const char* text;
    std::vector<TechnicianProfile> expected;
};

class DirectoryDecoding : public ::testing::TestWithParam<DecodeCase>
{
};

TEST_P(DirectoryDecoding, ReadsTheStoredText)
{
    EXPECT_EQ(decodeTechnicianDirectory(QString::fromUtf8(GetParam().text), phoneKey), GetParam().expected);
}

// Unusable text gives an empty list, not an error. In LaterSpellingWins both names trim and
// lower-case to "ali", so the second entry replaces the first in spelling and in phone.
const DecodeCase kDecodeCases[] = {
    {{"Blank"}, "   ", {}},
    {{"NotJson"}, "[{\"name\":", {}},
    {{"ObjectInsteadOfArray"}, R"({"name":"Ali","phone":"1"})", {}},
    {{"ArrayOfNumbers"}, "[1, 2, 3]", {}},
    {{"LaterSpellingWins"}, R"([{"name":"ali","phone":"0770"},{"name":" ALI ","phone":"+964 771"}])",
     {profile("ALI", "0771")}},
    {{"BlankNameDropped"}, R"([{"name":"  ","phone":"1"},{"name":"Zed"}])", {profile("Zed", "")}},
    {{"NonTextMembersTakeTheirTextForm"}, R"([{"name":42,"phone":null},{"name":true}])",
     {profile("42", ""), profile("true", "")}},
    {{"SortedByLowerCasedName"}, R"([{"name":"bob","phone":""},{"name":"Ann","phone":""},{"name":"Carl"}])",
     {profile("Ann", ""), profile("bob", ""), profile("Carl", "")}},
};
INSTANTIATE_TEST_SUITE_P(Texts, DirectoryDecoding, ::testing::ValuesIn(kDecodeCases), CaseName());

TEST(DirectoryEncoding, WritesOneSortedCompactEntryPerName)
{
    EXPECT_EQ(encodeTechnicianDirectory({}, phoneKey), QStringLiteral("[]"));
    // Five profiles go in and three come out: "Sam" and "sam" share one entry and the blank name
    // is dropped. Sorting ignores case, so "ann" stands before "Bob".
    const QString text = encodeTechnicianDirectory(
        {profile("Sam", "+964 770 111"), profile(" ann ", ""), profile("", "5"), profile("sam", ""), profile("Bob", "1")},
        phoneKey);
    // The later "sam" replaces "Sam", even with an empty phone; the blank name goes.
    EXPECT_EQ(text, QStringLiteral(R"([{"name":"ann","phone":""},{"name":"Bob","phone":"1"},{"name":"sam","phone":""}])"));
    EXPECT_EQ(decodeTechnicianDirectory(text, phoneKey),
              (std::vector{profile("ann", ""), profile("Bob", "1"), profile("sam", "")}));
}

TEST(DirectoryEncoding, TheInstalledHooksRoundTripTheControllersList)
{
    // The codec is looked up by the setting's key, as installed, so this also covers the
    // registration and the conversion between profiles and the QVariant maps.
    FeatureSettingCodecs hooks;
    installTechnicianDirectoryCodec(hooks, phoneKey);
    const FeatureSettingCodec* codec = hooks.find(Setting::technicianDirectory.key);
    ASSERT_NE(codec, nullptr);
    const QVariantList list = codec->decode(QStringLiteral(R"([{"name":"Ali","phone":"+964 7701"}])")).toList();
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.front().toMap().value(QStringLiteral("phone")).toString(), QStringLiteral("07701"));
    EXPECT_EQ(codec->encode(list), QStringLiteral(R"([{"name":"Ali","phone":"07701"}])"));
    // Valid JSON that is not an array decodes to an empty list here too.
    EXPECT_EQ(codec->decode(QStringLiteral("{}")).toList(), QVariantList());
}

TEST(KnownTechnicians, MergesTheDirectoryWithTheTickets)
{
    const std::vector<TechnicianProfile> directory{profile("Omar", "+964 7709"), profile("Zaid", "")};
    const std::vector<DeviceModel> tickets{ticketOf("omar", "0750"), ticketOf(" Hadi ", ""), ticketOf("OMAR ", "0751"),
                                           ticketOf("hadi", " 0760 "), ticketOf("  ", "0999"), ticketOf("zaid", "0780")};
    // The higher ticket count comes first, so zaid with one ticket is last. hadi and OMAR tie at
    // two and follow the lower-cased name. The ticket with a blank technician adds no entry, and
    // its phone 0999 appears nowhere.
    const std::vector<TechnicianProfile> known = knownTechnicianProfiles(directory, tickets, phoneKey);
    // Omar: the directory's phone, the name as on the last ticket. Hadi: only on tickets, the
    // first ticket phone there is (trimmed, not normalised). Zaid: the directory had no phone.
    EXPECT_EQ(known, (std::vector{profile("hadi", "0760", 2), profile("OMAR", "07709", 2), profile("zaid", "0780", 1)}));
}

TEST(KnownTechnicians, EqualCountsFollowTheLowerCasedName)
{
    // Without tickets each count is 0, which leaves the name alone to decide. A case-sensitive
    // sort would put "Carl" ahead of "ann".
    const std::vector<TechnicianProfile> known =
        knownTechnicianProfiles({profile("bob", ""), profile("Carl", ""), profile("ann", "")}, {}, phoneKey);
    EXPECT_EQ(known, (std::vector{profile("ann", ""), profile("bob", ""), profile("Carl", "")}));
}

} // namespace
