#include "cloud/rules/tracking_link.h"

#include <gtest/gtest.h>

namespace {

struct LinkCase
{
    const char* name;
    QString address;
    QString ticket;
    QString installId;
    bool withInstallId;
    QString expected;
};

class TrackingLink : public ::testing::TestWithParam<LinkCase> {};

TEST_P(TrackingLink, FollowsTheServiceAddress)
{
    const LinkCase& c = GetParam();
    EXPECT_EQ(buildTrackingPublicUrl(c.address, c.ticket, c.installId, c.withInstallId), c.expected);
}

const QString kOrigin = QString::fromLatin1(kVendorSiteOrigin);

INSTANTIATE_TEST_SUITE_P(
    Links, TrackingLink,
    ::testing::Values(
        LinkCase{"BlankTicketGivesNothing", QStringLiteral("https://t.example/api/"), QStringLiteral("   "),
                 QStringLiteral("KVD_1"), true, QString()},
        LinkCase{"ApiFolderDropped", QStringLiteral("https://t.example/api/?service=tracking"),
                 QStringLiteral(" 48213067 "), QStringLiteral("KVD_1"), true,
                 QStringLiteral("https://t.example/track/?ticket=48213067&installId=KVD_1&search=1#")},
        LinkCase{"ReceiptsLeaveTheInstallIdOut", QStringLiteral("https://t.example/api/"), QStringLiteral("48213067"),
                 QStringLiteral("KVD_1"), false, QStringLiteral("https://t.example/track/?ticket=48213067&search=1#")},
        LinkCase{"BlankInstallIdLeftOut", QStringLiteral("https://t.example/api/"), QStringLiteral("7"),
                 QStringLiteral("  "), true, QStringLiteral("https://t.example/track/?ticket=7&search=1#")},
        LinkCase{"OnlyTheLastSegmentDropped", QStringLiteral("http://t.example:8080/shop/api/index.php?x=1"),
                 QStringLiteral("7"), QString(), true,
                 QStringLiteral("http://t.example:8080/shop/api/track/?ticket=7&search=1#")},
        LinkCase{"OtherLastSegmentKept", QStringLiteral("https://t.example/v2"), QStringLiteral("7"), QString(), true,
                 QStringLiteral("https://t.example/v2/track/?ticket=7&search=1#")},
        LinkCase{"TicketEncodedAsQueryValue", QStringLiteral("https://t.example/api.php"), QStringLiteral("A&B 1"),
                 QString(), true, QStringLiteral("https://t.example/track/?ticket=A%26B%201&search=1#")},
        LinkCase{"BlankAddressUsesTheBuiltInService", QString(), QStringLiteral("7"), QStringLiteral("KVD_1"), false,
                 kOrigin + QStringLiteral("/track/?ticket=7&search=1#")},
        LinkCase{"AddressWithoutHostFallsBack", QStringLiteral("not a url"), QStringLiteral("7"),
                 QStringLiteral("KVD_1"), true, kOrigin + QStringLiteral("/track/?ticket=7&search=1")}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
