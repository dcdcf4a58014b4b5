/*
 * Table tests for the rules on which addresses the cloud client may use: turning a typed base
 * address into a usable one, pointing it at one service, following a redirect, and taking an
 * override from the environment. Each table row carries its own test name, its inputs and the
 * expected result, and one parameterized body checks all rows of its table. The address and
 * redirect tables share one rule: plain http works for a loopback host and is refused for a remote
 * one. The last fixture changes real process variables, so it saves them before each test and puts
 * them back afterwards.
 */
#include "cloud/vendor_client/backend_address.h"
#include "cloud/vendor_client/build_settings.h"
#include "platform/address_rules.h"
#include "cloud/rules/tracking_link.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

namespace {

// The name sits in the base struct, so each row needs inner braces around it: {{"Name"}, input,
// expected}.
struct NormalizeCase : NamedCase
{
    const char* input;
    const char* expected;  // "" when the address is not usable
};

class NormalizeTrackingApiUrl : public ::testing::TestWithParam<NormalizeCase>
{
};

TEST_P(NormalizeTrackingApiUrl, GivesTheUsableBaseAddressOrNothing)
{
    // QString compares null and empty as equal, so a refusal passes whether it comes back as
    // QString() or as "".
    EXPECT_EQ(normalizeTrackingApiUrl(QString::fromUtf8(GetParam().input)), QString::fromUtf8(GetParam().expected));
}

const NormalizeCase kNormalizeCases[] = {
    {{"ApiPathGetsSlashAndService"}, "https://example.com/api", "https://example.com/api/?service=tracking"},
    {{"FilePathKeptQueryExtended"}, "https://example.com/api/index.php?x=1", "https://example.com/api/index.php?x=1&service=tracking"},
    {{"TrackingInAnyCaseUnchanged"}, "https://example.com/api/?service=Tracking", "https://example.com/api/?service=Tracking"},
    {{"OtherServiceReplacedInPlace"}, "https://example.com/api/?service=sync&lang=ar", "https://example.com/api/?service=tracking&lang=ar"},
    {{"BlanksAroundTrimmed"}, "  https://example.com/api/  ", "https://example.com/api/?service=tracking"},
    {{"EmptyPathStaysEmpty"}, "https://example.com", "https://example.com?service=tracking"},
    {{"TrailingSlashKept"}, "https://example.com/v2/api/", "https://example.com/v2/api/?service=tracking"},
    {{"FtpRefused"}, "ftp://example.com/api", ""},
    {{"NoSchemeRefused"}, "example.com/api", ""},
    {{"BlankRefused"}, "   ", ""},
    {{"NoHostRefused"}, "https:///api", ""},
    // http only reaches this computer: a session token must never cross the network in clear.
    {{"PlainHttpToRemoteHostRefused"}, "http://example.com/api/", ""},
    {{"PlainHttpToLoopbackAddressKept"}, "http://127.0.0.1:8080/api/", "http://127.0.0.1:8080/api/?service=tracking"},
    {{"PlainHttpToLocalhostKept"}, "http://localhost:8080/api", "http://localhost:8080/api/?service=tracking"},
    {{"PlainHttpToIpv6LoopbackKept"}, "http://[::1]:8080/api/", "http://[::1]:8080/api/?service=tracking"},
    {{"PlainHttpToLanAddressRefused"}, "http://192.168.1.20/api/", ""},
    {{"LoopbackLookalikeHostRefused"}, "http://127.0.0.1.example.com/api/", ""},
};
// CaseName supplies each test's name; GoogleTest needs these to be unique within the suite and
// made of letters, digits and underscores, so a new row needs a fresh name of that kind.
INSTANTIATE_TEST_SUITE_P(Addresses, NormalizeTrackingApiUrl, ::testing::ValuesIn(kNormalizeCases), CaseName());

struct ServiceCase : NamedCase
{
    const char* base;
    const char* service;
    const char* expected;
};

class ServiceApiUrl : public ::testing::TestWithParam<ServiceCase>
{
};

// The base goes in as a user might have left it, not normalised first, so the rows also cover
// serviceApiUrl's own handling of a blank or refused base.
TEST_P(ServiceApiUrl, SetsTheServiceAndKeepsTheRest)
{
    EXPECT_EQ(serviceApiUrl(QString::fromUtf8(GetParam().base), QString::fromUtf8(GetParam().service)),
              QString::fromUtf8(GetParam().expected));
}

// Blank and unusable differ here: a blank base falls back to the default address, while a refused
// one gives an empty string. A mistyped ftp address therefore does not quietly send the data to
// the default server.
const ServiceCase kServiceCases[] = {
    {{"SyncKeepsOtherParameters"}, "https://example.com/api/?service=tracking&lang=ar", "sync", "https://example.com/api/?service=sync&lang=ar"},
    {{"WhatsappFromBareBase"}, "https://example.com/api", "whatsapp", "https://example.com/api/?service=whatsapp"},
    {{"AppConfigOnLoopback"}, "http://127.0.0.1:4000/api/?service=tracking", "app_config", "http://127.0.0.1:4000/api/?service=app_config"},
    {{"BlankBaseUsesDefault"}, "", "sync", "https://korvanta.app/api/?service=sync"},
    {{"UnusableBaseGivesNothing"}, "ftp://example.com/api", "sync", ""},
    {{"RemotePlainHttpGivesNothing"}, "http://example.com/api", "app_config", ""},
};
INSTANTIATE_TEST_SUITE_P(Services, ServiceApiUrl, ::testing::ValuesIn(kServiceCases), CaseName());

// The default must already be in normalised form. Otherwise the same address would have two
// spellings, and comparing a stored address with the default would fail.
TEST(DefaultTrackingServiceAddress, NormalisesToItself)
{
    EXPECT_EQ(normalizeTrackingApiUrl(defaultTrackingServiceAddress()), defaultTrackingServiceAddress());
}

// --- which addresses outside parties may choose ---------------------------------------------------

struct RedirectCase : NamedCase
{
    const char* from;
    const char* to;
    bool followed;
};
class RedirectRule : public ::testing::TestWithParam<RedirectCase> {};

// The rule takes both addresses, because a target is judged against the one asked: the same
// loopback address is fine from itself and refused from another.
TEST_P(RedirectRule, KeepsToTheHostAskedOverHttps)
{
    EXPECT_EQ(AddressRules::isFollowableRedirect(QUrl(QString::fromLatin1(GetParam().from)),
                                                 QUrl(QString::fromLatin1(GetParam().to))),
              GetParam().followed);
}

INSTANTIATE_TEST_SUITE_P(
    Redirects, RedirectRule,
    ::testing::Values(RedirectCase{{"SameHostHttps"}, "https://korvanta.app/api/", "https://korvanta.app/api/v2/", true},
                      RedirectCase{{"HostCaseIgnored"}, "https://korvanta.app/a", "https://KORVANTA.app/b", true},
                      RedirectCase{{"OtherHost"}, "https://korvanta.app/a", "https://korvanta.app.evil.example/a", false},
                      RedirectCase{{"Subdomain"}, "https://korvanta.app/a", "https://cdn.korvanta.app/a", false},
                      RedirectCase{{"OtherPort"}, "https://korvanta.app/a", "https://korvanta.app:8443/a", false},
                      RedirectCase{{"DowngradeToHttp"}, "https://korvanta.app/a", "http://korvanta.app:443/a", false},
                      RedirectCase{{"LoopbackHttpStays"}, "http://127.0.0.1:8080/a", "http://127.0.0.1:8080/b", true},
                      RedirectCase{{"LoopbackToAnotherLoopback"}, "http://127.0.0.1:8080/a", "http://127.0.0.2:8080/a", false},
                      RedirectCase{{"RemoteHttpNeverFollowed"}, "http://shop.example/a", "http://shop.example/b", false},
                      RedirectCase{{"FileScheme"}, "https://korvanta.app/a", "file:///etc/passwd", false}),
    CaseName());

struct OverrideCase : NamedCase
{
    const char* address;
    // The answer expected under LoopbackOnly; under AnyHost the expected answer is true for every
    // row.
    bool honouredInRelease;
};
class EnvironmentOverride : public ::testing::TestWithParam<OverrideCase> {};

TEST_P(EnvironmentOverride, AReleaseTakesOnlyThisComputer)
{
    const QString address = QString::fromLatin1(GetParam().address);
    EXPECT_EQ(AddressRules::isHonouredOverride(address, AddressRules::EnvironmentOverrides::LoopbackOnly),
              GetParam().honouredInRelease);
    // AnyHost judges nothing about the text: even the empty row and the one without a scheme are
    // honoured.
    EXPECT_TRUE(AddressRules::isHonouredOverride(address, AddressRules::EnvironmentOverrides::AnyHost));
}

INSTANTIATE_TEST_SUITE_P(
    Overrides, EnvironmentOverride,
    ::testing::Values(OverrideCase{{"StandIn"}, "http://127.0.0.1:41234/api/?service=tracking", true},
                      OverrideCase{{"Localhost"}, "http://localhost:8080", true},
                      OverrideCase{{"LoopbackSix"}, "http://[::1]:8080/", true},
                      OverrideCase{{"AnotherServer"}, "https://korvanta.example/api/", false},
                      OverrideCase{{"LookalikeHost"}, "http://127.0.0.1.evil.example/", false},
                      OverrideCase{{"Empty"}, "", false},
                      OverrideCase{{"NotAnAddress"}, "127.0.0.1", false}),
    CaseName());

// The environment of a release run, set for one test and put back after it.
class ReleaseEnvironment : public ::testing::Test
{
protected:
    // A test of this fixture that sets another variable must add it here, or its value stays set
    // for the tests that run after it in the same process.
    static constexpr const char* kNames[] = {"KORVANTA_TRACKING_API_URL", "KORVANTA_GOOGLE_TOKEN_URL",
                                             "KORVANTA_TRACKING_API_TOKEN"};
    void SetUp() override
    {
        // An unset variable is saved as nullopt and one set to nothing as an empty array, so
        // TearDown can tell which of the two to bring back.
        for (const char* name : kNames)
            m_saved.push_back(qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt);
    }
    // GoogleTest runs this after a failed assertion too, so a failing test does not leave its
    // addresses behind.
    void TearDown() override
    {
        for (std::size_t i = 0; i < std::size(kNames); ++i) {
            if (m_saved[i])
                qputenv(kNames[i], *m_saved[i]);
            else
                qunsetenv(kNames[i]);
        }
    }

private:
    // Parallel to kNames: entry i holds the earlier value of kNames[i].
    std::vector<std::optional<QByteArray>> m_saved;
};

TEST_F(ReleaseEnvironment, AddressesElsewhereKeepTheBuiltOnesWhileLoopbackOnesAreTaken)
{
    // The built-in values serve as the yardstick, so the test holds whatever addresses the build
    // was given.
    const BuildSettings built = BuildSettings::compiled();
    qputenv("KORVANTA_TRACKING_API_URL", "https://elsewhere.example/api/");
    qputenv("KORVANTA_GOOGLE_TOKEN_URL", "http://127.0.0.1:5050/token");
    qputenv("KORVANTA_TRACKING_API_TOKEN", "the-stand-ins-token");
    // The variables have to be set before this call, since the result is expected to reflect them.
    // Of the two addresses, the remote one is dropped and the loopback one taken, each judged by
    // itself.
    const BuildSettings release = BuildSettings::currentUnder(AddressRules::EnvironmentOverrides::LoopbackOnly);
    EXPECT_EQ(release.trackingApiUrl, built.trackingApiUrl);
    EXPECT_EQ(release.googleTokenUrl, QStringLiteral("http://127.0.0.1:5050/token"));
    EXPECT_EQ(release.googleUserInfoUrl, built.googleUserInfoUrl);
    EXPECT_EQ(release.trackingApiToken, QStringLiteral("the-stand-ins-token")) << "a token is not an address";

    // The environment is unchanged; only the mode differs, and that alone lets the remote address
    // through.
    const BuildSettings development = BuildSettings::currentUnder(AddressRules::EnvironmentOverrides::AnyHost);
    EXPECT_EQ(development.trackingApiUrl, QStringLiteral("https://elsewhere.example/api/"));
}

} // namespace
