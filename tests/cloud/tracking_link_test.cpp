/*
 * Checks the functions behind the public tracking page that need no service, database or feed: the
 * link to a ticket, the currency symbol and the workshop logo as a data URI. The link cases are a
 * table of inputs and complete expected addresses, compared as whole strings. The logo tests write
 * pictures to a temporary folder, turn them into URIs and decode these again to measure the
 * result, once through the plain function and once through the cache that counts its decodings.
 */
#include "cloud/rules/tracking_link.h"
#include "cloud/rules/tracking_profile.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <gtest/gtest.h>

namespace {

// One address and ticket with the link they must give. The name becomes part of the test's name,
// so it may hold only letters and digits.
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

// Taken from the constant in the code, so the fallback cases below follow a change of the built-in
// origin.
const QString kOrigin = QString::fromLatin1(kVendorSiteOrigin);

// The query of the service address is dropped, and so is a last segment such as api, api.php or
// index.php, but only that one: /shop/api/index.php keeps /shop/api, and /v2 stays whole. Ticket
// ids are trimmed and encoded, "A&B 1" becoming A%26B%201. An address without a host gives a
// shorter link, with neither the install id nor the closing #.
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


// Codes are trimmed and matched without regard to case. Blank and unknown ones give USD, while EUR
// and TRY stand for themselves.
TEST(TrackingProfile, CurrencySymbols)
{
    const std::vector<std::pair<QString, QString>> cases{
        {QString(), QStringLiteral("USD")},          {QStringLiteral("  "), QStringLiteral("USD")},
        {QStringLiteral("XYZ"), QStringLiteral("USD")}, {QStringLiteral("iqd"), QStringLiteral("د.ع")},
        {QStringLiteral(" IQD "), QStringLiteral("د.ع")}, {QStringLiteral("MAD"), QStringLiteral("د.م.")},
        {QStringLiteral("YER"), QStringLiteral("ر.ي")}, {QStringLiteral("EUR"), QStringLiteral("EUR")},
        {QStringLiteral("TRY"), QStringLiteral("TRY")},
    };
    for (const auto& [code, symbol] : cases)
        EXPECT_EQ(trackingCurrencySymbolForCode(code), symbol) << code.toStdString();
}

namespace {

// Returns the path of a one-colour PNG, which lasts only as long as the folder object. The check
// inside is an EXPECT because ASSERT cannot be used in a function that returns a value.
QString writeLogo(const QTemporaryDir& folder, const QString& name, QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(QColor(0x1e, 0x40, 0xaf));
    const QString path = folder.filePath(name);
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
}

// A URI without the PNG prefix gives an invalid size and undecodable data gives 0 x 0, so neither
// can match an expected size.
QSize decodedSize(const QString& uri)
{
    const QString prefix = QStringLiteral("data:image/png;base64,");
    if (!uri.startsWith(prefix))
        return {};
    QImage image;
    image.loadFromData(QByteArray::fromBase64(uri.mid(prefix.size()).toLatin1()), "PNG");
    return image.size();
}

}  // namespace

// The scale is 128 divided by the longer side, and it enlarges as well: 300 x 600 becomes 64 x
// 128, and 64 x 32 becomes 128 x 64.
TEST(TrackingProfile, LogoLongerSideBecomes128)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    EXPECT_EQ(decodedSize(trackingWorkshopLogoDataUri(writeLogo(folder, "square.png", {1000, 1000}))), QSize(128, 128));
    EXPECT_EQ(decodedSize(trackingWorkshopLogoDataUri(writeLogo(folder, "tall.png", {300, 600}))), QSize(64, 128));
    EXPECT_EQ(decodedSize(trackingWorkshopLogoDataUri(writeLogo(folder, "small.png", {64, 32}))), QSize(128, 64));

    QFile empty(folder.filePath("empty.png"));
    // Opening for writing creates the file, so this case is a file that exists with no bytes,
    // unlike missing.png.
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    QFile garbage(folder.filePath("garbage.png"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("not a picture at all");
    // Closing writes out the buffered text; without it the function could find an empty file and
    // repeat the case before.
    garbage.close();
    EXPECT_TRUE(trackingWorkshopLogoDataUri(QString()).isEmpty());
    EXPECT_TRUE(trackingWorkshopLogoDataUri(folder.filePath("missing.png")).isEmpty());
    EXPECT_TRUE(trackingWorkshopLogoDataUri(empty.fileName()).isEmpty());
    EXPECT_TRUE(trackingWorkshopLogoDataUri(garbage.fileName()).isEmpty());
}

TEST(TrackingProfile, CacheDecodesOnceWhileTheFileStaysTheSame)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = writeLogo(folder, "logo.png", {400, 200});
    TrackingLogoCache cache;
    const QString first = cache.dataUri(path);
    // ASSERT ends the test at the first difference instead of reporting up to a thousand.
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(cache.dataUri(path), first);
    EXPECT_EQ(cache.decodeCount(), 1);
    EXPECT_EQ(decodedSize(first), QSize(128, 64));

    // Another path has to be decoded afresh, raising the count to 2; 100 x 400 becomes 32 x 128.
    const QString other = writeLogo(folder, "other.png", {100, 400});
    EXPECT_EQ(decodedSize(cache.dataUri(other)), QSize(32, 128));
    EXPECT_EQ(cache.decodeCount(), 2);
    // An empty path gives an empty URI and does not count as a decoding.
    EXPECT_TRUE(cache.dataUri(QString()).isEmpty());
    EXPECT_EQ(cache.decodeCount(), 2);
}

} // namespace
