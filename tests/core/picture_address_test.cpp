// What of a picture address from outside may reach an image loader or a file read: https, or
// http to this computer (the stand-in), and local absolute paths; never another machine's share
// nor any other scheme.
#include "platform/picture_address.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

struct AddressCase : NamedCase
{
    QString address;
    QString shown;  // empty: dropped, the placeholder shows
};

// Covers addresses that come from outside, where an empty answer means the address was refused.
class OutsidePictureAddress : public ::testing::TestWithParam<AddressCase> {};

TEST_P(OutsidePictureAddress, KeepsOnlyHttpsOrLoopbackHttp)
{
    EXPECT_EQ(outsidePictureAddress(GetParam().address), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Addresses, OutsidePictureAddress, ::testing::Values(
    AddressCase{"Https", u"https://cdn.example.com/services/frp.png"_s, u"https://cdn.example.com/services/frp.png"_s},
    AddressCase{"HttpsTrimmed", u"  https://cdn.example.com/a.png \n"_s, u"https://cdn.example.com/a.png"_s},
    AddressCase{"HttpsSchemeInCapitals", u"HTTPS://cdn.example.com/a.png"_s, u"HTTPS://cdn.example.com/a.png"_s},
    AddressCase{"HttpsWithPortAndQuery", u"https://cdn.example.com:8443/a.png?v=2"_s, u"https://cdn.example.com:8443/a.png?v=2"_s},
    AddressCase{"HttpToLoopback", u"http://127.0.0.1:5123/images/a.png"_s, u"http://127.0.0.1:5123/images/a.png"_s},
    AddressCase{"HttpToLocalhost", u"http://localhost:5123/a.png"_s, u"http://localhost:5123/a.png"_s},
    AddressCase{"HttpToIpv6Loopback", u"http://[::1]:5123/a.png"_s, u"http://[::1]:5123/a.png"_s},
    AddressCase{"HttpToAnotherHost", u"http://cdn.example.com/a.png"_s, QString()},
    AddressCase{"HttpToAHostNamedLikeLoopback", u"http://127.0.0.1.example.com/a.png"_s, QString()},
    AddressCase{"HttpToThePrivateNetwork", u"http://192.168.1.10/a.png"_s, QString()},
    AddressCase{"FileOfThisComputer", u"file:///etc/passwd"_s, QString()},
    AddressCase{"FileOfAnotherMachine", u"file://fileserver/share/x.png"_s, QString()},
    AddressCase{"NetworkPathWithSlashes", u"//fileserver/share/x.png"_s, QString()},
    AddressCase{"NetworkPathWithBackslashes", u"\\\\fileserver\\share\\x.png"_s, QString()},
    AddressCase{"Smb", u"smb://fileserver/share/x.png"_s, QString()},
    AddressCase{"DataUri", u"data:image/png;base64,iVBORw0KGgo="_s, QString()},
    AddressCase{"Ftp", u"ftp://cdn.example.com/a.png"_s, QString()},
    AddressCase{"Qrc", u"qrc:/Korvanta/AppUi/icons/home.svg"_s, QString()},
    AddressCase{"ImageProvider", u"image://storeimage/abc"_s, QString()},
    AddressCase{"Javascript", u"javascript:alert(1)"_s, QString()},
    AddressCase{"HttpsWithoutHost", u"https:///a.png"_s, QString()},
    AddressCase{"Relative", u"images/a.png"_s, QString()},
    AddressCase{"AbsolutePath", u"/home/workshop/a.png"_s, QString()},
    AddressCase{"WindowsPath", u"C:/Users/workshop/a.png"_s, QString()},
    AddressCase{"Empty", QString(), QString()},
    AddressCase{"Blank", u"   "_s, QString()}),
    CaseName());

struct PathCase : NamedCase
{
    QString path;
    // True for an absolute path on this computer; a URL is false even when it points to a local
    // file.
    bool local;
};

// Covers the second check, which takes plain paths instead of URLs and answers yes or no without
// changing the text.
class LocalPicturePath : public ::testing::TestWithParam<PathCase> {};

TEST_P(LocalPicturePath, TakesOnlyAbsolutePathsOfThisComputer)
{
    EXPECT_EQ(isLocalPicturePath(GetParam().path), GetParam().local);
}

INSTANTIATE_TEST_SUITE_P(Paths, LocalPicturePath, ::testing::Values(
    PathCase{"Absolute", u"/home/workshop/Documents/workshop_logo/logo.png"_s, true},
    PathCase{"WindowsDrive", u"C:/Users/workshop/Documents/logo.png"_s, true},
    PathCase{"WindowsDriveBackslashes", u"C:\\Users\\workshop\\logo.png"_s, true},
    PathCase{"TwoSlashes", u"//fileserver/share/logo.png"_s, false},
    PathCase{"TwoBackslashes", u"\\\\fileserver\\share\\logo.png"_s, false},
    PathCase{"MixedSeparators", u"\\/fileserver/share/logo.png"_s, false},
    PathCase{"LongUncForm", u"\\\\?\\UNC\\fileserver\\share\\logo.png"_s, false},
    PathCase{"FileUrl", u"file:///home/workshop/logo.png"_s, false},
    PathCase{"FileUrlOfAnotherMachine", u"file://fileserver/share/logo.png"_s, false},
    PathCase{"Smb", u"smb://fileserver/share/logo.png"_s, false},
    PathCase{"Https", u"https://cdn.example.com/logo.png"_s, false},
    PathCase{"Relative", u"logo.png"_s, false},
    PathCase{"Empty", QString(), false}),
    CaseName());

} // namespace
