// The build-time settings, the public configuration through its 60-second cache (counted in the
// stand-in's request log, time moved by the manual clock) and the quotes switch it carries.
#include "cloud/vendor_client/public_app_config.h"
#include "cloud/rules/tracking_link.h"
#include "rates/rates_operations.h"
#include "support/named_case.h"
#include "support/required_part.h"
#include "support/standin_backend.h"
#include "support/workshop_fixture.h"

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

#include <QtTest/QSignalSpy>

using nlohmann::ordered_json;

namespace {

// One row of the switch table. The test parses the JSON, lets publicAppConfigTivranoRaw pick the
// raw value out of it, then has publicAppConfigBool turn that value into a bool, so a row checks
// both the lookup order and the reading of the value.
struct SwitchCase : NamedCase
{
    const char* config;  // JSON text
    // Returned when the configuration gives no clear answer. In rows where the value decides, it
    // is the opposite of expected, so a pass cannot come from the fallback; in the "Keeps" rows
    // the two are equal.
    bool fallback;
    bool expected;
};

class PublicAppConfigSwitch : public ::testing::TestWithParam<SwitchCase>
{
};

TEST_P(PublicAppConfigSwitch, ReadsTheQuotesSwitch)
{
    const ordered_json config = ordered_json::parse(GetParam().config);
    EXPECT_EQ(publicAppConfigBool(publicAppConfigTivranoRaw(config), GetParam().fallback), GetParam().expected);
}

// The rows fix the lookup order: a non-empty features object first, with tivrano before
// tivrano_borsa, and the top-level keys when features is empty, of another type or absent. Inside
// a tivrano object, enabled comes before is_enabled, and a null enabled passes on to active. In
// the last row tivrano is present but empty: that ends the search, so the top-level "0" is not
// used and the fallback true stands.
const SwitchCase kSwitchCases[] = {
    {{"ObjectIsEnabledNo"}, R"({"features":{"tivrano":{"is_enabled":"no"}}})", true, false},
    {{"TextOn"}, R"({"features":{"tivrano":"on"}})", false, true},
    {{"NullEnabledFallsToActive"}, R"({"features":{"tivrano":{"enabled":null,"active":0}}})", true, false},
    {{"EnabledBeforeIsEnabled"}, R"({"features":{"tivrano":{"enabled":"yes","is_enabled":"no"}}})", false, true},
    {{"JsonTrue"}, R"({"features":{"tivrano":true}})", false, true},
    {{"NumberZero"}, R"({"features":{"tivrano":0}})", true, false},
    {{"UpperCaseWithBlanks"}, R"({"features":{"tivrano":"  OFF "}})", true, false},
    {{"BorsaWhenTivranoAbsent"}, R"({"features":{"tivrano_borsa":"off"}})", true, false},
    {{"TivranoBeforeBorsa"}, R"({"features":{"tivrano":"on","tivrano_borsa":"off"}})", false, true},
    {{"EmptyFeaturesUseTopLevel"}, R"({"features":{},"tivrano_enabled":"false"})", true, false},
    {{"FeaturesNotAnObject"}, R"({"features":"none","tivranoSectionEnabled":"0"})", true, false},
    {{"TopLevelOrder"}, R"({"tivrano_enabled":"1","tivrano_borsa_enabled":"0"})", false, true},
    {{"MaybeKeepsOn"}, R"({"features":{"tivrano":"maybe"}})", true, true},
    {{"MaybeKeepsOff"}, R"({"features":{"tivrano":"maybe"}})", false, false},
    {{"EmptyTextKeeps"}, R"({"features":{"tivrano":""}})", false, false},
    {{"AbsentKeeps"}, R"({"other":1})", false, false},
    {{"ObjectWithoutValueKeeps"}, R"({"features":{"tivrano":{}},"tivrano_enabled":"0"})", true, true},
};
INSTANTIATE_TEST_SUITE_P(Values, PublicAppConfigSwitch, ::testing::ValuesIn(kSwitchCases), CaseName());

// A controller over a real store, and the stand-in reset for each test.
class PublicAppConfig : public WorkshopFixture
{
protected:
    void SetUp() override
    {
        WorkshopFixture::SetUp();
        // Must come before the next line, which reads the address through standin; the pointer is
        // null until then.
        KORVANTA_RESET_STANDIN(standin);
        settings.trackingApiUrl = standin->baseAddress();
    }
    // The operations leave the controller's settings load when they go: before the controller.
    void TearDown() override
    {
        ops.reset();
        WorkshopFixture::TearDown();
    }
    PublicAppConfigOperations& operations()
    {
        if (!ops) {
            ops = std::make_unique<PublicAppConfigOperations>(workshop(), [this] { return settings; });
            ops->loadAiEnvConfig();
        }
        return *ops;
    }
    // Blocks until the coroutine ends while the event loop keeps running, so a test can compare
    // the reply directly.
    ordered_json read(bool force) { return QCoro::waitFor(operations().fetchPublicAppConfigFromApi(force)); }
    // Failed replies count too, since the log records requests and not results.
    qsizetype configRequests() { return standin->requests(QStringLiteral("app_config")).size(); }

    StandinBackend* standin = nullptr;
    BuildSettings settings;
    std::unique_ptr<PublicAppConfigOperations> ops;
};

// The settings sit under "config", and a read returns that inner object, not the wrapper around
// it.
const ordered_json kServed = {{"config", {{"features", {{"tivrano", {{"enabled", "yes"}}}}}, {"banner", "hi"}}}};

TEST_F(PublicAppConfig, TwoReadsWithinAMinuteMakeOneRequest)
{
    ASSERT_TRUE(standin->setAppConfig(kServed));
    EXPECT_EQ(read(false), kServed.at("config"));
    clock.advance(30000);
    EXPECT_EQ(read(false), kServed.at("config"));
    EXPECT_EQ(configRequests(), 1);
    // 30 s and 31 s make 61 s since the first fetch, just past the 60 s limit, so the next read
    // must ask again.
    clock.advance(31000);
    EXPECT_EQ(read(false), kServed.at("config"));
    EXPECT_EQ(configRequests(), 2);
}

TEST_F(PublicAppConfig, FailedForcedReadIsEmptyWhileAPlainReadKeepsTheLastGoodCopy)
{
    ASSERT_TRUE(standin->setAppConfig(kServed));
    ASSERT_EQ(read(false), kServed.at("config"));
    // Two failures are scripted: the first goes to the forced read, the second to the plain read
    // after the cache has expired.
    ASSERT_TRUE(standin->script({{"service", "app_config"}, {"action", ""}, {"status", 500}, {"times", 2},
                                 {"body", {{"ok", false}, {"error", "down"}}}}));
    EXPECT_TRUE(read(true).empty());
    clock.advance(61000);
    EXPECT_EQ(read(false), kServed.at("config"));
    // A failure leaves the time stamp alone: the next read asks again, and takes the new copy.
    EXPECT_EQ(read(false), kServed.at("config"));
    // One good fetch, one failed forced read, one failed plain read and one good read. If the
    // failure had renewed the time stamp, the last read would have come from the cache and the
    // count would be 3.
    EXPECT_EQ(configRequests(), 4);
}

TEST_F(PublicAppConfig, ReadersShareTheRequestInFlightAndAForcedReadStartsItsOwn)
{
    ASSERT_TRUE(standin->setAppConfig(kServed));
    // A QCoro task starts running when it is called, so all three reads are under way before the
    // first wait.
    QCoro::Task<ordered_json> first = operations().fetchPublicAppConfigFromApi(false);
    QCoro::Task<ordered_json> second = operations().fetchPublicAppConfigFromApi(false);
    QCoro::Task<ordered_json> forced = operations().fetchPublicAppConfigFromApi(true);
    EXPECT_EQ(QCoro::waitFor(std::move(first)), kServed.at("config"));
    EXPECT_EQ(QCoro::waitFor(std::move(second)), kServed.at("config"));
    EXPECT_EQ(QCoro::waitFor(std::move(forced)), kServed.at("config"));
    // The two plain reads share one request and the forced read adds the second.
    EXPECT_EQ(configRequests(), 2);
}

TEST_F(PublicAppConfig, ReplyWithATextConfigIsUsedWhole)
{
    // "config" is text here and not an object, so the whole reply becomes the configuration and
    // its own features entry decides the switch: 0 turns it off.
    const ordered_json served = {{"config", "see features"}, {"features", {{"tivrano", 0}}}};
    ASSERT_TRUE(standin->setAppConfig(served));
    EXPECT_EQ(QCoro::waitFor(operations().loadPublicAppConfig()), served);
    EXPECT_FALSE(workshop().settings().home().tivranoSectionEnabledRemote());
    EXPECT_EQ(storedSettings().value(QStringLiteral("tivranoSectionEnabledRemoteV1")), u"0");
}

TEST_F(PublicAppConfig, UnreadableRepliesReadAsEmptyAndChangeNothing)
{
    ASSERT_TRUE(standin->script({{"service", "app_config"}, {"action", ""}, {"html", "<html>maintenance</html>"}}));
    EXPECT_TRUE(QCoro::waitFor(operations().loadPublicAppConfig()).empty());
    // Valid JSON this time, but an array where an object is needed.
    ASSERT_TRUE(standin->script({{"service", "app_config"}, {"action", ""}, {"body", ordered_json::array({1})}}));
    EXPECT_TRUE(QCoro::waitFor(operations().loadPublicAppConfig()).empty());
    EXPECT_TRUE(workshop().settings().home().tivranoSectionEnabledRemote());
    // No key at all, rather than a default value: the switch is written only after a usable reply.
    EXPECT_FALSE(storedSettings().contains(QStringLiteral("tivranoSectionEnabledRemoteV1")));
}

TEST_F(PublicAppConfig, UndecidedSwitchIsStoredAgainUnchanged)
{
    putSetting(QStringLiteral("tivranoSectionEnabledRemoteV1"), QStringLiteral("0"));
    startUp();
    ASSERT_FALSE(workshop().settings().home().tivranoSectionEnabledRemote());
    ASSERT_TRUE(standin->setAppConfig({{"features", {{"tivrano", "maybe"}}}}));
    // Changed in the store only, after start-up has read "0" into memory. The load must write "0"
    // back over it, which shows that an undecided value is stored from memory and not merely
    // skipped.
    putSetting(QStringLiteral("tivranoSectionEnabledRemoteV1"), QStringLiteral("stale"));
    EXPECT_FALSE(QCoro::waitFor(operations().loadPublicAppConfig(true)).empty());
    EXPECT_FALSE(workshop().settings().home().tivranoSectionEnabledRemote());
    EXPECT_EQ(storedSettings().value(QStringLiteral("tivranoSectionEnabledRemoteV1")), u"0");
}

// The whole road: the hooks installed as main installs them, the start-up load fetching the
// configuration in the background, and the Tivrano pane following it for a workshop in Iraq.
TEST_F(PublicAppConfig, TivranoPaneFollowsTheConfigurationInIraq)
{
    putSetting(QStringLiteral("countryCode"), QStringLiteral("IQ"));
    ASSERT_TRUE(standin->setAppConfig({{"config", {{"features", {{"tivrano", {{"is_enabled", "no"}}}}}}}}));
    operations().install();
    // operations() has already applied the build settings and set this flag. Clearing it lets them
    // be applied again, where loadAiEnvConfig would otherwise return early.
    workshop().plain().aiEnvConfigLoaded = false;
    // The quotes' gate is the rates' own; it follows the switch this read brings.
    RatesOperations rates(workshop());
    QSignalSpy switched(&workshop().settings().home(), &HomeSettingsGroup::tivranoSectionEnabledRemoteChanged);
    startUp();
    // The wait accepts only a signal sent after it begins, so it is skipped when the switch has
    // already gone off during start-up.
    if (workshop().settings().home().tivranoSectionEnabledRemote()) {
        ASSERT_TRUE(switched.wait(20000));
    }
    EXPECT_FALSE(rates.canShowTivranoSection());
    EXPECT_EQ(storedSettings().value(QStringLiteral("tivranoSectionEnabledRemoteV1")), u"0");
    EXPECT_EQ(configRequests(), 1);

    ASSERT_TRUE(standin->setAppConfig({{"features", {{"tivrano", "on"}}}}));
    // Forced, because the manual clock has not moved and a plain read would return the cached copy
    // with the switch off.
    QCoro::waitFor(operations().loadPublicAppConfig(true));
    EXPECT_TRUE(rates.canShowTivranoSection());
    EXPECT_EQ(storedSettings().value(QStringLiteral("tivranoSectionEnabledRemoteV1")), u"1");
}

struct EnvCase : NamedCase
{
    const char* buildUrl;
    const char* buildToken;
    const char* tokenBefore;
    const char* expectedUrl;  // "default": the built-in endpoint
    const char* expectedToken;
};

// WorkshopFixture already brings the gtest Test base, so only the parameter interface is added;
// TestWithParam would bring a second one.
class LoadAiEnvConfig : public WorkshopFixture, public ::testing::WithParamInterface<EnvCase>
{
};

TEST_P(LoadAiEnvConfig, AppliesTheBuildTimeSettings)
{
    const EnvCase& row = GetParam();
    BuildSettings settings;
    settings.trackingApiUrl = QString::fromUtf8(row.buildUrl);
    settings.trackingApiToken = QString::fromUtf8(row.buildToken);
    workshop().plain().trackingApiToken = QString::fromUtf8(row.tokenBefore);
    // The lambda holds a reference to the local settings, which must therefore be declared before
    // the operations and outlive them.
    PublicAppConfigOperations operations(workshop(), [&settings] { return settings; });
    operations.loadAiEnvConfig();
    const QString expectedUrl = QByteArray(row.expectedUrl) == "default" ? defaultTrackingServiceAddress()
                                                                         : QString::fromUtf8(row.expectedUrl);
    EXPECT_EQ(workshop().plain().trackingApiUrl, expectedUrl);
    EXPECT_EQ(workshop().plain().trackingApiToken, QString::fromUtf8(row.expectedToken));
    EXPECT_TRUE(workshop().plain().aiEnvConfigLoaded);
}

// An accepted address gains the service query: ".../api" becomes ".../api/?service=tracking".
// Plain http is kept for the loopback address, while a remote http address or a blank one gives
// way to the default. A build token is trimmed, and it replaces the present token only when that
// one is blank.
const EnvCase kEnvCases[] = {
    {{"LoopbackStandinKept"}, "http://127.0.0.1:5050/api", "", "", "http://127.0.0.1:5050/api/?service=tracking", ""},
    {{"VendorAddressNormalised"}, "https://vendor.example/api", "abc", "", "https://vendor.example/api/?service=tracking", "abc"},
    {{"BlankUsesDefault"}, "", "", "", "default", ""},
    {{"RemotePlainHttpUsesDefault"}, "http://vendor.example/api", "", "", "default", ""},
    {{"TokenTrimmed"}, "", "  t0k3n  ", "", "default", "t0k3n"},
    {{"PresentTokenKept"}, "", "build", "mine", "default", "mine"},
    {{"BlankPresentTokenReplaced"}, "", "build", "   ", "default", "build"},
};
INSTANTIATE_TEST_SUITE_P(Settings, LoadAiEnvConfig, ::testing::ValuesIn(kEnvCases), CaseName());

TEST_F(PublicAppConfig, BuildSettingsApplyOncePerRunUnlessForced)
{
    operations();
    // The provider would return this address, but the settings have been applied once, so the
    // unforced call below leaves the old one in place.
    settings.trackingApiUrl = QStringLiteral("https://other.example/api");
    operations().loadAiEnvConfig();
    EXPECT_EQ(workshop().plain().trackingApiUrl, standin->baseAddress());
    operations().loadAiEnvConfig(true);
    EXPECT_EQ(workshop().plain().trackingApiUrl, QStringLiteral("https://other.example/api/?service=tracking"));
}

TEST(BuildSettingsEnvironment, AVariableSetOverridesTheBuildsValue)
{
    const BuildSettings compiled = BuildSettings::compiled();
    qputenv("KORVANTA_TRACKING_API_URL", "http://127.0.0.1:9/api/");
    // Set but empty, which differs from not set: it still overrides the compiled token.
    qputenv("KORVANTA_TRACKING_API_TOKEN", "");
    const BuildSettings current = BuildSettings::current();
    // The environment belongs to the whole process, so both variables are removed as soon as the
    // settings are read, before later tests can see them.
    qunsetenv("KORVANTA_TRACKING_API_URL");
    qunsetenv("KORVANTA_TRACKING_API_TOKEN");
    EXPECT_EQ(current.trackingApiUrl, u"http://127.0.0.1:9/api/");
    EXPECT_TRUE(current.trackingApiToken.isEmpty()) << "a variable set empty blanks the value";
    EXPECT_EQ(current.googleTokenUrl, compiled.googleTokenUrl);
}

} // namespace
