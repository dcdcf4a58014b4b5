// Linking the workshop's number: the pairing number, the pairing request and the unlinking
// against the stand-in's WhatsApp service, and the state behind the center page and the pane
// (its poll, its busy guard, its next step).
#include "whatsapp/whatsapp_fixture.h"

#include "core/countries.h"
#include "support/named_case.h"
#include "whatsapp/whatsapp_center_state.h"

#include <gtest/gtest.h>

#include <QtCore/QUrl>
#include <QtTest/QSignalSpy>

using Json = nlohmann::ordered_json;

namespace {

// One number as typed and the digits expected from it. NamedCase is the base, so each initializer
// starts with the braced name that CaseName() turns into the test's suffix.
struct PairingCase : NamedCase
{
    const char* typed;
    const char* number;  // "" when nothing usable was typed
};

// WhatsappFixture already brings in ::testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class PairingNumber : public WhatsappFixture, public ::testing::WithParamInterface<PairingCase>
{
};

// S is the ten-digit subscriber number 7701234567; the WhatsApp country is Iraq (964).
TEST_P(PairingNumber, IsTheInternationalDigitsForTheDialCode)
{
    // Every expected number in the table but the British one and the empty one depends on 964, so
    // a wrong country stops the test here instead of failing as bad digits.
    ASSERT_EQ(ops().pairing()->dialCode(), QStringLiteral("964"));
    EXPECT_EQ(ops().pairing()->internationalPhone(QString::fromUtf8(GetParam().typed)), QString::fromUtf8(GetParam().number));
}

// A national number loses its leading 0 and gets 964: 07701234567 becomes 9647701234567. A plus or
// 00 marks the number as international, so +44 keeps its own code and 00964 only loses the zeros.
// A 0 after the dial code is dropped too. 9641 starts with 964 but is too short to be a full
// number, so it is taken as national and becomes 9649641.
INSTANTIATE_TEST_SUITE_P(Iraq, PairingNumber,
                         ::testing::Values(PairingCase{{"NationalWithTrunkZero"}, "07701234567", "9647701234567"},
                                           PairingCase{{"NationalWithSpaces"}, "0770 123 4567", "9647701234567"},
                                           PairingCase{{"PlusIsInternational"}, "+44 7911 123456", "447911123456"},
                                           PairingCase{{"DoubleZeroIsInternational"}, "00964 770 123 4567", "9647701234567"},
                                           PairingCase{{"StartsWithTheDialCode"}, "9647701234567", "9647701234567"},
                                           PairingCase{{"TrunkZeroAfterTheDialCode"}, "96407701234567", "9647701234567"},
                                           PairingCase{{"TooShortToBeInternational"}, "9641", "9649641"},
                                           PairingCase{{"ArabicIndicDigits"}, "٠٧٧٠١٢٣٤٥٦٧", "9647701234567"},
                                           PairingCase{{"NoDigits"}, "call me", ""}),
                         CaseName());

class WhatsappLinking : public WhatsappFixture
{
protected:
    // Reads the row from the store, past the values held in memory. The fallback text tells a
    // missing row from one stored empty, a difference several tests here rest on.
    QString storedSetting(const char* key)
    {
        return store().getSettings().value(QString::fromLatin1(key), QStringLiteral("<none>"));
    }
};

TEST_F(WhatsappLinking, APairingCodeIsAskedForTheNumberAndOnlyTheNumberIsStored)
{
    workshop().saveSetting(Setting::whatsappCountryCode, QString());  // follows the workshop: Iraq
    EXPECT_TRUE(await(ops().pairing()->requestCode(QStringLiteral("0770 123 4567"))));

    const std::vector<Json> sent = sentActions("pairing_code");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["phoneNumber"], "9647701234567");
    EXPECT_EQ(sent[0]["countryCode"], "IQ");
    EXPECT_EQ(sent[0]["countryDialCode"], "964");
    EXPECT_FALSE(ops().whatsappPairingCode().isEmpty());
    EXPECT_FALSE(ops().isWhatsappBusy());
    EXPECT_EQ(ops().link().linkedPhone(), QStringLiteral("9647701234567"));
    // The setting was empty and followed the workshop; a successful request stores the country it
    // was made for.
    EXPECT_EQ(storedSetting("whatsappCountryCode"), QStringLiteral("IQ"));
    EXPECT_EQ(storedSetting("whatsappLinkedPhone"), QStringLiteral("9647701234567"));
    EXPECT_EQ(storedSetting("whatsappConnectionStatus"), QStringLiteral("connecting"));
    EXPECT_EQ(lastSnack(), QStringLiteral("Use code %1 in WhatsApp > Linked devices.").arg(ops().whatsappPairingCode()));
    // The code lives in memory only: no settings row holds it.
    const QHash<QString, QString> rows = store().getSettings();
    for (auto it = rows.cbegin(); it != rows.cend(); ++it)
        EXPECT_FALSE(it.value().contains(ops().whatsappPairingCode())) << it.key().toStdString();
}

// The link's state and number are rows of the link's own: every settings load (a restore's
// too) reads them again, trimmed; a row stored untrimmed, or missing, is written back as read.
TEST_F(WhatsappLinking, EverySettingsLoadReadsTheLinkRowsAgain)
{
    QCoro::waitFor(workshop().loadSettings());
    EXPECT_FALSE(ops().link().isConnected());
    // The fixture stored no link rows, so this load creates them. A null QString equals an empty
    // one but not the fallback, which is how the check sees that the rows now exist.
    EXPECT_EQ(storedSetting("whatsappConnectionStatus"), QString());
    EXPECT_EQ(storedSetting("whatsappLinkedPhone"), QString());

    // Written straight to the store, so the link in memory keeps its old values until the next
    // load.
    store().saveSetting(QStringLiteral("whatsappConnectionStatus"), QStringLiteral(" OPEN "));
    store().saveSetting(QStringLiteral("whatsappLinkedPhone"), QStringLiteral(" 9647701112233 "));
    QSignalSpy connection(&ops().link(), &WhatsappLink::connectionChanged);
    QSignalSpy phone(&ops().link(), &WhatsappLink::linkedPhoneChanged);
    QCoro::waitFor(workshop().loadSettings());
    EXPECT_TRUE(ops().link().isConnected());
    // Trimming keeps the letter case, so the comparison behind isConnected() has to ignore it:
    // OPEN counts as open.
    EXPECT_EQ(ops().link().connectionStatus(), QStringLiteral("OPEN"));
    EXPECT_EQ(ops().link().linkedPhone(), QStringLiteral("9647701112233"));
    EXPECT_EQ(connection.count(), 1);
    EXPECT_EQ(phone.count(), 1);
    EXPECT_EQ(storedSetting("whatsappConnectionStatus"), QStringLiteral("OPEN"));
    EXPECT_EQ(storedSetting("whatsappLinkedPhone"), QStringLiteral("9647701112233"));

    // Another store's rows in place of these, as a restore leaves them.
    store().saveSetting(QStringLiteral("whatsappConnectionStatus"), QStringLiteral("logged_out"));
    QCoro::waitFor(workshop().loadSettings());
    EXPECT_FALSE(ops().link().isConnected());
    EXPECT_EQ(ops().link().connectionStatus(), QStringLiteral("logged_out"));
    // Only the status row was replaced; the number outlives the lost connection and is offered for
    // the next pairing.
    EXPECT_EQ(ops().pairing()->defaultPhone(), QStringLiteral("9647701112233"));
}

// Both refusals come before any request. The number is checked while the install id is still set,
// then the id is emptied and a good number is used, so each refusal has a single cause.
TEST_F(WhatsappLinking, ARefusedNumberOrAMissingInstallSendsNothing)
{
    EXPECT_FALSE(await(ops().pairing()->requestCode(QStringLiteral("no number"))));
    EXPECT_EQ(lastSnack(), QStringLiteral("Enter a valid WhatsApp number"));
    workshop().status().setInstallId(QString());
    EXPECT_FALSE(await(ops().pairing()->requestCode(QStringLiteral("07701234567"))));
    EXPECT_EQ(lastSnack(), QStringLiteral("Install ID is not ready"));
    EXPECT_TRUE(standin->requests(QStringLiteral("whatsapp")).isEmpty());
    EXPECT_EQ(storedSetting("whatsappLinkedPhone"), QStringLiteral("<none>"));
}

// Like PairingCase, but with the country to choose first; no expected number is needed because
// each case must be refused.
struct RefusedNumberCase : NamedCase
{
    const char* country;  // the WhatsApp country chosen
    const char* typed;
};

class RefusedPairingNumber : public WhatsappFixture, public ::testing::WithParamInterface<RefusedNumberCase>
{
};

// Digits the service would take but no phone of the chosen country has: refused with the
// country named, nothing sent, nothing stored.
TEST_P(RefusedPairingNumber, IsRefusedNamingTheCountry)
{
    ASSERT_TRUE(ops().pairing()->updateCountrySelection(QString::fromLatin1(GetParam().country)));
    EXPECT_FALSE(await(ops().pairing()->requestCode(QString::fromUtf8(GetParam().typed))));
    const CountryRecord& country = countryFromCode(QString::fromLatin1(GetParam().country));
    // U+2066 and U+2069 isolate the calling code as left-to-right text, so its characters keep
    // their order inside a right-to-left sentence.
    EXPECT_EQ(lastSnack(), QStringLiteral("This is not a valid phone number of %1 (%2). Check the number or choose its country.")
                               .arg(country.name, QChar(0x2066) + country.callingCode + QChar(0x2069)));
    EXPECT_TRUE(sentActions("pairing_code").empty());
    EXPECT_TRUE(ops().link().linkedPhone().isEmpty());
    EXPECT_EQ(store().getSettings().value(QStringLiteral("whatsappLinkedPhone"), QStringLiteral("<none>")),
              QStringLiteral("<none>"));
}

// 9641 is completed to 9649641, seven digits that match no Iraqi phone, and 0770 123 becomes
// 964770123, also too short. +44 7400 123456 is a British number and fails only because Iraq is
// chosen; the same digits pass with GB in the test below.
INSTANTIATE_TEST_SUITE_P(Numbers, RefusedPairingNumber,
                         ::testing::Values(RefusedNumberCase{{"TwentyThreeDigits"}, "IQ", "07701234567012345678901"},
                                           RefusedNumberCase{{"TooShort"}, "IQ", "0770 123"},
                                           RefusedNumberCase{{"FourDigitsGetTheDialCode"}, "IQ", "9641"},
                                           RefusedNumberCase{{"AnotherCountrysNumber"}, "IQ", "+44 7400 123456"},
                                           RefusedNumberCase{{"NotInTheGermanPlan"}, "DE", "0000 1234567"}),
                         CaseName());

// A number of the chosen country in any of its written forms goes to the service.
TEST_F(WhatsappLinking, ANumberOfTheChosenCountryIsAskedFor)
{
    ASSERT_TRUE(ops().pairing()->updateCountrySelection(QStringLiteral("GB")));
    EXPECT_TRUE(await(ops().pairing()->requestCode(QStringLiteral("+44 7400 123456")))) << lastSnack().toStdString();
    ASSERT_TRUE(ops().pairing()->updateCountrySelection(QStringLiteral("IQ")));
    // Arabic-Indic digits for 0750 111 2222: they are read as ordinary digits, the spaces and the
    // leading 0 go, and 964 is put in front.
    EXPECT_TRUE(await(ops().pairing()->requestCode(QStringLiteral("٠٧٥٠ ١١١ ٢٢٢٢"))));
    const std::vector<Json> sent = sentActions("pairing_code");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]["phoneNumber"], "447400123456");
    EXPECT_EQ(sent[0]["countryCode"], "GB");
    EXPECT_EQ(sent[1]["phoneNumber"], "9647501112222");
}

TEST_F(WhatsappLinking, AFailedRequestKeepsItsErrorAndStoresNothing)
{
    workshop().plain().trackingApiUrl = standin->origin() + QStringLiteral("/no-such-service/");
    EXPECT_FALSE(await(ops().pairing()->requestCode(QStringLiteral("07701234567"))));
    EXPECT_FALSE(ops().whatsappLastError().isEmpty());
    EXPECT_TRUE(ops().whatsappPairingCode().isEmpty());
    // A failed request must also release the busy flag, or the controls that wait for it would
    // stay disabled.
    EXPECT_FALSE(ops().isWhatsappBusy());
    EXPECT_EQ(lastSnack(),
              QStringLiteral("Could not create a pairing code. Make sure the WhatsApp service is running on the server."));
    EXPECT_EQ(storedSetting("whatsappLinkedPhone"), QStringLiteral("<none>"));
    EXPECT_TRUE(ops().link().linkedPhone().isEmpty());
}

TEST_F(WhatsappLinking, DisconnectingKeepsTheNumberCountryAndSwitch)
{
    workshop().saveSetting(Setting::whatsappNotificationsEnabled, true);
    ASSERT_TRUE(await(ops().pairing()->requestCode(QStringLiteral("07701234567"))));
    link();
    // link() changes only the service's side; the client learns of the open session by asking for
    // the status.
    awaitVoid(ops().refreshWhatsappConnectionStatus(false));
    ASSERT_TRUE(ops().link().isConnected());

    awaitVoid(ops().pairing()->logout());
    EXPECT_FALSE(ops().link().isConnected());
    EXPECT_EQ(storedSetting("whatsappConnectionStatus"), QStringLiteral("logged_out"));
    EXPECT_EQ(lastSnack(), QStringLiteral("WhatsApp device has been disconnected."));
    EXPECT_EQ(ops().link().linkedPhone(), QStringLiteral("9647701234567"));
    EXPECT_EQ(storedSetting("whatsappLinkedPhone"), QStringLiteral("9647701234567"));
    EXPECT_TRUE(workshop().settings().whatsapp().whatsappNotificationsEnabled());
    EXPECT_EQ(ops().pairing()->defaultPhone(), QStringLiteral("9647701234567"));
}

// The stand-in's phone page links the number that waits for the code typed there, however the
// owner spaces or cases it, as the phone's "Link with phone number" screen would; a code that
// waits for no number links nothing.
TEST_F(WhatsappLinking, TheCodeTypedOnThePhonePageLinksTheWaitingNumber)
{
    ASSERT_TRUE(await(ops().pairing()->requestCode(QStringLiteral("07701234567"))));
    const QString code = ops().whatsappPairingCode();
    // Eight characters and a separator, the same shape as the wrong code typed below, so that one
    // is refused for its value and not its length.
    ASSERT_EQ(code.size(), 9);
    // Posts the form as a browser would. The typed text is percent-encoded because it may hold
    // spaces, which can't stand raw in a form body.
    const auto typeOnPhone = [this](const QString& typed) {
        return standin->exchange("POST", QStringLiteral("/whatsapp/link"), "application/x-www-form-urlencoded",
                                 "code=" + QUrl::toPercentEncoding(typed));
    };
    EXPECT_EQ(standin->exchange("GET", QStringLiteral("/whatsapp/link"), {}, std::nullopt).status, 200);

    const StandinBackend::RawReply wrong = typeOnPhone(QStringLiteral("ZZZZ-ZZZZ"));
    EXPECT_EQ(wrong.status, 404);
    awaitVoid(ops().refreshWhatsappConnectionStatus(false));
    EXPECT_FALSE(ops().link().isConnected());
    EXPECT_EQ(ops().whatsappPairingCode(), code) << "a wrong code leaves the waiting one";

    const StandinBackend::RawReply linked = typeOnPhone(code.toLower().replace(QLatin1Char('-'), QLatin1Char(' ')));
    EXPECT_EQ(linked.status, 200);
    EXPECT_TRUE(linked.body.contains("+9647701234567")) << linked.body.toStdString();
    awaitVoid(ops().refreshWhatsappConnectionStatus(false));
    EXPECT_TRUE(ops().link().isConnected());
    EXPECT_TRUE(ops().whatsappPairingCode().isEmpty());
    EXPECT_EQ(storedSetting("whatsappConnectionStatus"), QStringLiteral("open"));
    EXPECT_EQ(typeOnPhone(code).status, 404) << "a code links once";
}

TEST_F(WhatsappLinking, TheCountryIsStoredAtOnceAndAnUnknownCodeIsTheUnitedStates)
{
    EXPECT_TRUE(ops().pairing()->updateCountrySelection(QStringLiteral("de")));
    EXPECT_EQ(storedSetting("whatsappCountryCode"), QStringLiteral("DE"));
    EXPECT_EQ(ops().pairing()->dialCode(), QStringLiteral("49"));
    // The fallback is stored in place of XX, and the call still reports success.
    EXPECT_TRUE(ops().pairing()->updateCountrySelection(QStringLiteral("XX")));
    EXPECT_EQ(storedSetting("whatsappCountryCode"), QStringLiteral("US"));
    EXPECT_EQ(ops().pairing()->dialCode(), QStringLiteral("1"));
}

TEST_F(WhatsappLinking, SwitchingAutomaticMessagesOnStoresItAndChecksTheLink)
{
    EXPECT_TRUE(ops().updateWhatsappNotificationsEnabled(true));
    EXPECT_EQ(storedSetting("whatsappNotificationsEnabled"), QStringLiteral("1"));
    EXPECT_EQ(lastSnack(), QStringLiteral("WhatsApp notifications enabled for device status changes."));
    // The setter returns while its link check may still be running. The busy flag is looked at
    // first, because waiting for a change that has already happened would only run into the
    // ten-second limit.
    QSignalSpy busy(&ops(), &WhatsappOperations::isWhatsappBusyChanged);
    if (ops().isWhatsappBusy()) {
        ASSERT_TRUE(busy.wait(10'000));
    }
    EXPECT_EQ(sentActions("status").size(), 1u);
    EXPECT_TRUE(ops().updateWhatsappNotificationsEnabled(false));
    EXPECT_EQ(storedSetting("whatsappNotificationsEnabled"), QStringLiteral("0"));
    EXPECT_EQ(lastSnack(), QStringLiteral("Automatic WhatsApp notifications disabled."));
    // Switching off checks nothing, so the count stays at the one request made when it was
    // switched on.
    EXPECT_EQ(sentActions("status").size(), 1u);
}

TEST_F(WhatsappLinking, TheFieldStartsWithTheLinkedNumberElseTheWorkshopPhone)
{
    // Only the outer spaces go; the spacing inside is kept because this is text for the field, not
    // the number sent.
    workshop().saveSetting(Setting::workshopPhone, QStringLiteral(" 0750 111 2222 "));
    EXPECT_EQ(ops().pairing()->defaultPhone(), QStringLiteral("0750 111 2222"));
    ops().link().saveLinkedPhone(QStringLiteral("9647701234567"));
    EXPECT_EQ(ops().pairing()->defaultPhone(), QStringLiteral("9647701234567"));
}

// --- the page's and the pane's state -------------------------------------------------------------

class WhatsappCenter : public WhatsappFixture
{
protected:
    void SetUp() override
    {
        WhatsappFixture::SetUp();
        // A fatal assertion in the base SetUp() ends only that function, so it has to be looked
        // for here before ops() is used.
        if (HasFatalFailure())
            return;
        state = std::make_unique<WhatsappCenterState>();
        state->setOperations(&ops());
    }
    void TearDown() override
    {
        // The state was given a pointer to ops(), so it must go before the base takes the
        // operations down.
        state.reset();
        WhatsappFixture::TearDown();
    }
    // Returns at once when nothing runs. The change signal may report either direction, so the
    // flag is read again after each one. A failed assertion ends this helper only, not the calling
    // test.
    void awaitIdle()
    {
        QSignalSpy busy(&ops(), &WhatsappOperations::isWhatsappBusyChanged);
        while (ops().isWhatsappBusy())
            ASSERT_TRUE(busy.wait(10'000));
    }
    std::unique_ptr<WhatsappCenterState> state;
};

TEST_F(WhatsappCenter, ABusyRequestDisablesTheControlsAndSkipsAPollTick)
{
    workshop().saveSetting(Setting::workshopPhone, QStringLiteral("07701234567"));
    // start() asks for the status at once, before any poll tick, which makes the first of the
    // counted requests.
    state->start();
    EXPECT_EQ(state->phoneText(), QStringLiteral("07701234567"));
    EXPECT_TRUE(state->polling());
    awaitIdle();
    EXPECT_EQ(sentActions("status").size(), 1u);

    // While the pairing request runs, every control that starts a request waits for it and
    // the poll lets its tick pass.
    state->requestPairingCode();
    // If the request were already over, the calls below would be free to start and the guard
    // wouldn't be tested.
    ASSERT_TRUE(state->busy());
    state->requestPairingCode();
    state->checkConnection();
    state->disconnectWhatsapp();
    timers.advance(WhatsappCenterState::kPollIntervalMs);
    awaitIdle();
    EXPECT_EQ(sentActions("status").size(), 1u);
    EXPECT_EQ(sentActions("pairing_code").size(), 1u);
    EXPECT_TRUE(sentActions("logout").empty());

    // An idle tick asks again; a closed view asks no more.
    timers.advance(WhatsappCenterState::kPollIntervalMs);
    awaitIdle();
    EXPECT_EQ(sentActions("status").size(), 2u);
    state->stop();
    timers.advance(3 * WhatsappCenterState::kPollIntervalMs);
    EXPECT_EQ(sentActions("status").size(), 2u);
}

TEST_F(WhatsappCenter, TheNextPollAfterLinkingOnThePhoneShowsTheReadyState)
{
    state->setIsPane(true);
    state->start();
    awaitIdle();
    EXPECT_FALSE(state->connected());
    EXPECT_EQ(state->summary()->title(), QStringLiteral("Link WhatsApp to begin"));
    EXPECT_EQ(state->connectionLine(), QStringLiteral("Create a pairing code, then enter it under Linked devices in WhatsApp."));
    EXPECT_EQ(state->createCodeLabel(), QStringLiteral("Create pairing code"));
    EXPECT_FALSE(state->nextAction()->hasButton());

    state->setPhoneText(QStringLiteral("07701234567"));
    state->requestPairingCode();
    awaitIdle();
    EXPECT_TRUE(state->hasPairingCode());
    EXPECT_EQ(state->createCodeLabel(), QStringLiteral("Create a new code"));
    EXPECT_EQ(state->phoneText(), QStringLiteral("07701234567"));

    // Only the service knows of the link now; the page changes when the next poll tick brings the
    // open session.
    link();
    timers.advance(WhatsappCenterState::kPollIntervalMs);
    awaitIdle();
    EXPECT_TRUE(state->connected());
    EXPECT_FALSE(state->hasPairingCode());
    EXPECT_EQ(state->summary()->title(), QStringLiteral("WhatsApp is ready"));
    EXPECT_EQ(state->connectionTitle(), QStringLiteral("WhatsApp is ready to send"));
    EXPECT_EQ(state->connectionLine(), QStringLiteral("9647701234567"));
    EXPECT_EQ(state->nextAction()->title(), QStringLiteral("Next: enable automatic messages"));
}

TEST_F(WhatsappCenter, TheNextActionButtonPicksItsSectionAtThePress)
{
    state->openNextAction();
    EXPECT_EQ(state->section(), WhatsappCenterState::Overview);  // not linked: no button

    // Sets the link in memory as a status reply would, without the service. The missing number
    // means none is known, so the connection line falls back to a word.
    ops().link().noteSession(QStringLiteral("open"), std::nullopt);
    ASSERT_TRUE(state->nextAction()->hasButton());
    EXPECT_EQ(state->nextAction()->tooltip(), QStringLiteral("Open automation"));
    EXPECT_EQ(state->connectionLine(), QStringLiteral("Connected"));  // no number stored
    state->openNextAction();
    EXPECT_EQ(state->section(), WhatsappCenterState::Automation);

    state->setSection(WhatsappCenterState::Overview);
    // With the link open and automatic messages on, the press leads to the templates: the target
    // is worked out from the present state, not from when the page opened.
    state->setNotificationsEnabled(true);
    EXPECT_EQ(state->nextAction()->title(), QStringLiteral("WhatsApp is ready"));
    EXPECT_EQ(state->nextAction()->tooltip(), QStringLiteral("Open templates"));
    state->openNextAction();
    EXPECT_EQ(state->section(), WhatsappCenterState::Templates);
}

TEST_F(WhatsappCenter, NumbersKeepTheirDirectionInsideArabicOnScreenOnly)
{
    workshop().saveSetting(Setting::appLanguage, QStringLiteral("ar"));
    ops().link().noteSession(QStringLiteral("open"), QStringLiteral("9647701234567"));
    // In Arabic the digits are wrapped in direction isolates for display; in English the same line
    // shows the bare number. The last check makes sure the marks don't reach the link's own
    // number.
    const QString isolated = QChar(0x2066) + QStringLiteral("9647701234567") + QChar(0x2069);
    EXPECT_EQ(state->connectionLine(), isolated);
    EXPECT_EQ(state->summary()->line(), isolated);
    EXPECT_TRUE(state->countryTag().contains(QChar(0x2066) + QStringLiteral("+964") + QChar(0x2069)));
    EXPECT_EQ(ops().link().linkedPhone(), QStringLiteral("9647701234567"));
}

} // namespace
