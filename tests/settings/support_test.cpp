// Privacy consent, the first-launch hint and support over WhatsApp: the two answers of a new
// installation on a real store across a restart, the privacy link's checks, the number's
// normaliser, the feedback message and the chat link in English and Arabic, and the chat
// stand-in of the vendor site receiving the text the link carries.
#include "platform/url_opener.h"
#include "settings/feedback_requests_state.h"
#include "settings/support_operations.h"
#include "shell/splash_gate_state.h"
#include "support/named_case.h"
#include "support/required_part.h"
#include "support/standin_backend.h"
#include "support/workshop_fixture.h"

#include <gtest/gtest.h>

#include <QtCore/QUrlQuery>
#include <QtNetwork/QNetworkAccessManager>
#include <QtTest/QSignalSpy>

#include <memory>

namespace {

// Each test gets its own SupportOperations over the fixture's workshop, an opener that records
// addresses, and a spy on the snack signal. The opener is declared before the operations that
// receive its address, so it is destroyed after them.
class SupportFixture : public WorkshopFixture
{
protected:
    // The language is set before make() creates the spy, so the expected texts are English and
    // nothing announced by the language change is counted as a snack of the test.
    void SetUp() override
    {
        WorkshopFixture::SetUp();
        startUp();
        workshop().regional()->updateAppLanguage(QStringLiteral("en"));
        make();
    }
    // The spy and the operations both hold on to the workshop, so they go before the base fixture
    // takes it down.
    void TearDown() override
    {
        drop();
        WorkshopFixture::TearDown();
    }
    // The privacy address, number and chat base are set on the operations object itself, so
    // restart() has to come through here again. The number is written with signs and spaces on
    // purpose: links must carry it as 9647701234567.
    void make()
    {
        support = std::make_unique<SupportOperations>(workshop());
        support->setUrlOpener(&opener);
        support->setPrivacyPolicyUrl(QStringLiteral("https://korvanta.app/privacy/"));
        support->setSupportWhatsAppNumber(QStringLiteral("+964 (770) 123-4567"));
        support->setSupportChatBase(QStringLiteral("https://wa.me"));
        snacks = std::make_unique<QSignalSpy>(workshop().feedback(), &WorkshopFeedback::snackRequested);
    }
    void drop()
    {
        snacks.reset();
        support.reset();
    }
    // The application started again over the same store.
    void restart()
    {
        // The objects built on the workshop go first, then the controller, and only then does a
        // new start read the store. The language is not set again, and the opener keeps its answer
        // and its recorded addresses.
        drop();
        controller.reset();
        startUp();
        make();
    }
    // The second argument of the signal is the message text. With no snack the result is an empty
    // string.
    QString lastSnack() const { return snacks->isEmpty() ? QString() : snacks->last().at(1).toString(); }
    // The view is worked out anew from the live settings on every call, so after restart() it
    // depends on the two stamps that were loaded from the store.
    GateView gate() { return gateViewFor(true, workshop().settings().startup().privacyPolicyAcceptedAtMs(), workshop().settings().startup().startupHintShownAtMs()); }

    RecordingUrlOpener opener;
    std::unique_ptr<SupportOperations> support;
    std::unique_ptr<QSignalSpy> snacks;
};

TEST_F(SupportFixture, NewInstallationGoesThroughConsentAndHintOnceAcrossARestart)
{
    ASSERT_EQ(gate(), GateView::Consent);
    // A fixed time lets the stamps be compared exactly: consent gets 1765987200000, and the hint,
    // confirmed 5000 ms later, gets 1765987205000. Different values also show if the two were
    // swapped.
    clock.set(1765987200000);
    ASSERT_TRUE(support->acceptPrivacyPolicy());
    EXPECT_EQ(gate(), GateView::Hint);
    EXPECT_EQ(lastSnack(), QStringLiteral("Privacy policy accepted successfully"));
    clock.advance(5000);
    ASSERT_TRUE(support->markStartupHintSeen());
    EXPECT_EQ(gate(), GateView::Shell);

    restart();
    EXPECT_EQ(workshop().settings().startup().privacyPolicyAcceptedAtMs(), 1765987200000);
    EXPECT_EQ(workshop().settings().startup().startupHintShownAtMs(), 1765987205000);
    EXPECT_EQ(gate(), GateView::Shell);
    // Answers given again write nothing and say nothing.
    clock.advance(60000);
    // Both calls still return true when the answer is already there. The clock has moved on by a
    // minute, so a second write would leave later stamps than the stored ones checked below; the
    // spy is new since the restart, so it must be empty.
    EXPECT_TRUE(support->acceptPrivacyPolicy());
    EXPECT_TRUE(support->markStartupHintSeen());
    EXPECT_TRUE(snacks->isEmpty());
    EXPECT_EQ(storedSettings().value(QStringLiteral("privacyPolicyAcceptedAtMs")), QStringLiteral("1765987200000"));
    EXPECT_EQ(storedSettings().value(QStringLiteral("startupHintShownAtMs")), QStringLiteral("1765987205000"));
}

// Consent is asked for before the hint, whatever order the answers come in. A hint stamp alone
// does not open the shell, but it is remembered, so the hint view is skipped once consent follows.
TEST_F(SupportFixture, ConfirmedHintWithoutConsentLeadsFromConsentStraightToTheShell)
{
    ASSERT_TRUE(support->markStartupHintSeen());
    EXPECT_EQ(gate(), GateView::Consent);
    ASSERT_TRUE(support->acceptPrivacyPolicy());
    EXPECT_EQ(gate(), GateView::Shell);
}

// The inner braces in the table fill the NamedCase base, which gives the case its name; the fields
// here follow.
struct LinkCase : NamedCase
{
    const char* address;
    bool opened;
    const char* message;  // shown when nothing opened
};
// The fixture is already a GoogleTest test class, so only WithParamInterface is added;
// TestWithParam would bring in a second Test base.
class PrivacyLink : public SupportFixture, public ::testing::WithParamInterface<LinkCase> {};
TEST_P(PrivacyLink, OpensOnlyAConfiguredWebAddress)
{
    // This replaces the valid address from make(). The return value, the opener's record and the
    // snack must then agree: a refused address never reaches the opener.
    support->setPrivacyPolicyUrl(QString::fromUtf8(GetParam().address));
    EXPECT_EQ(support->openPrivacyPolicyLink(), GetParam().opened);
    EXPECT_EQ(opener.opened.size(), GetParam().opened ? 1 : 0);
    if (!GetParam().opened) {
        EXPECT_EQ(lastSnack(), QString::fromUtf8(GetParam().message));
    }
}
// The placeholder is a well-formed https address and still gets a message of its own, while a
// missing or foreign scheme counts as invalid.
INSTANTIATE_TEST_SUITE_P(Addresses, PrivacyLink, ::testing::Values(
    LinkCase{{"Https"}, "https://korvanta.app/privacy/", true, ""},
    LinkCase{{"Placeholder"}, "https://privacy-policy.example.com/", false, "Update the privacy policy URL in code first"},
    LinkCase{{"NoScheme"}, "korvanta.app/privacy", false, "Privacy policy URL is invalid"},
    LinkCase{{"OtherScheme"}, "javascript:alert(1)", false, "Privacy policy URL is invalid"}),
    CaseName());

TEST_F(SupportFixture, PlaceholderAddressIsNotConfigured)
{
    EXPECT_TRUE(support->hasConfiguredPrivacyPolicyUrl());
    // The path differs from the placeholder in the table above, so recognising it cannot rest on
    // comparing one whole address.
    support->setPrivacyPolicyUrl(QStringLiteral("https://privacy-policy.example.com/korvanta"));
    EXPECT_FALSE(support->hasConfiguredPrivacyPolicyUrl());
    // The address is valid again here and only the opener says no, which gives a third message,
    // apart from the ones for placeholder and invalid addresses.
    opener.answer = false;
    support->setPrivacyPolicyUrl(QStringLiteral("https://korvanta.app/privacy/"));
    EXPECT_FALSE(support->openPrivacyPolicyLink());
    EXPECT_EQ(lastSnack(), QStringLiteral("Could not open privacy policy URL"));
}

// Empty digits mean that the normaliser finds the number unusable.
struct NumberCase : NamedCase
{
    const char* number;
    const char* digits;
};
class SupportNumber : public ::testing::TestWithParam<NumberCase> {};
TEST_P(SupportNumber, KeepsTheDigitsOfAUsableNumber)
{
    EXPECT_EQ(SupportOperations::normalizeSupportWhatsAppPhone(QString::fromUtf8(GetParam().number)),
              QString::fromUtf8(GetParam().digits));
}
// Everything but digits is dropped first, then leading zeros, and the length is checked last.
// "00964 770 123 4567" becomes 9647701234567, but "001234567" has nine digits and only seven after
// its zeros, so it yields an empty string. Eight digits are the fewest accepted here.
INSTANTIATE_TEST_SUITE_P(Numbers, SupportNumber, ::testing::Values(
    NumberCase{{"Formatted"}, " +964 (770) 123-4567 ", "9647701234567"},
    NumberCase{{"InnerPlusDropped"}, "964+7701234567", "9647701234567"},
    NumberCase{{"LeadingZeros"}, "00964 770 123 4567", "9647701234567"},
    NumberCase{{"ZerosThenSeven"}, "001234567", ""},
    NumberCase{{"SevenDigits"}, "1234567", ""},
    NumberCase{{"EightDigits"}, "12345678", "12345678"},
    NumberCase{{"SignsOnly"}, " + - ( ) ", ""}),
    CaseName());

// The expected query has %1 where the installation's own id belongs, because that value is known
// only at run time.
struct ChatCase : NamedCase
{
    const char* language;
    const char* message;  // "" : the default message
    const char* query;    // the encoded text of the link
};
class SupportChat : public SupportFixture, public ::testing::WithParamInterface<ChatCase> {};
TEST_P(SupportChat, LinkCarriesTheEncodedText)
{
    workshop().regional()->updateAppLanguage(QString::fromUtf8(GetParam().language));
    ASSERT_TRUE(support->contactSupportWhatsApp(QString::fromUtf8(GetParam().message)));
    ASSERT_EQ(opener.opened.size(), 1);
    // The fully encoded form keeps every percent escape as it stands in the link, so the
    // comparison covers the encoding and not just the readable text.
    const QString link = opener.opened.at(0).toString(QUrl::FullyEncoded);
    // A plain replace touches only the characters %1. QString::arg would take escapes such as %20
    // for place markers as well.
    EXPECT_EQ(link, QStringLiteral("https://wa.me/9647701234567?text=")
                        + QString::fromUtf8(GetParam().query).replace(QStringLiteral("%1"), workshop().status().installId()));
}
// Blank and empty messages both fall back to the default text with the device id. A given message
// is trimmed and sent without the id: spaces inside become %20, and &, ? and = are escaped so they
// cannot split the query, while marks such as ! ~ * ' ( ) stay.
INSTANTIATE_TEST_SUITE_P(Messages, SupportChat, ::testing::Values(
    ChatCase{{"DefaultEnglish"}, "en", "   ",
             "Hello%2C%20I%20need%20help%20from%20Korvanta%20support.%0ADevice%20ID%3A%20%1"},
    ChatCase{{"DefaultArabic"}, "ar", "",
             "%D9%85%D8%B1%D8%AD%D8%A8%D8%A7%D9%8B%D8%8C%20%D8%A3%D8%AD%D8%AA%D8%A7%D8%AC%20%D9%85%D8%B3%D8%A7%D8%B9%D8%AF%D8%A9"
             "%20%D9%85%D9%86%20%D8%AF%D8%B9%D9%85%20%D8%AA%D8%B7%D8%A8%D9%8A%D9%82%20%D9%83%D9%88%D8%B1%D9%81%D8%A7%D9%86%D8%AA"
             "%D8%A7.%0A%D9%85%D8%B9%D8%B1%D9%91%D9%81%20%D8%A7%D9%84%D8%AC%D9%87%D8%A7%D8%B2%3A%20%1"},
    ChatCase{{"KeptMarks"}, "en", " a-b_c.d!e~f*g'h(i) & j?k=l ", "a-b_c.d!e~f*g'h(i)%20%26%20j%3Fk%3Dl"}),
    CaseName());

struct ChatFailureCase : NamedCase
{
    const char* number;
    const char* base;
    bool answer;
    const char* message;
};
class SupportChatFailure : public SupportFixture, public ::testing::WithParamInterface<ChatFailureCase> {};
TEST_P(SupportChatFailure, SaysWhyNothingOpened)
{
    support->setSupportWhatsAppNumber(QString::fromUtf8(GetParam().number));
    support->setSupportChatBase(QString::fromUtf8(GetParam().base));
    opener.answer = GetParam().answer;
    EXPECT_FALSE(support->contactSupportWhatsApp());
    EXPECT_EQ(lastSnack(), QString::fromUtf8(GetParam().message));
}
// Spaces alone count as no number, while seven digits count as a wrong one. In the last case the
// opener would agree, so the failure comes from the plain http base, though the message is the
// same as for a refusal.
INSTANTIATE_TEST_SUITE_P(Failures, SupportChatFailure, ::testing::Values(
    ChatFailureCase{{"NoNumber"}, "  ", "https://wa.me", true, "App support number is not configured in code"},
    ChatFailureCase{{"ShortNumber"}, "123 4567", "https://wa.me", true, "Invalid support WhatsApp number"},
    ChatFailureCase{{"Refused"}, "+9647701234567", "https://wa.me", false, "Could not open WhatsApp"},
    ChatFailureCase{{"PlainHttpAbroad"}, "+9647701234567", "http://wa.me", true, "Could not open WhatsApp"}),
    CaseName());

// --- the feedback form ----------------------------------------------------------------------------

class FeedbackForm : public SupportFixture
{
protected:
    // The workshop identity is saved before the form gets its operations, because the form offers
    // the workshop's phone as the contact without being told to. The spaces around the phone and
    // the build number test the trimming.
    void SetUp() override
    {
        SupportFixture::SetUp();
        workshop().saveWorkshopIdentity(QStringLiteral("Ruzo Phones"), QStringLiteral(" 0770 111 2222 "), QString(),
                                        QString(), false);
        form = std::make_unique<FeedbackRequestsState>();
        form->loadAppVersion(QStringLiteral("2.1.0"), QStringLiteral(" 12 "));
        form->setOperations(support.get());
    }
    void TearDown() override
    {
        // The form was given a bare pointer to the operations, so it must go before the base
        // releases them.
        form.reset();
        SupportFixture::TearDown();
    }
    std::unique_ptr<FeedbackRequestsState> form;
};

// A title of spaces counts as missing even though the details are filled in, and the check comes
// before any link is built.
TEST_F(FeedbackForm, BlankTitleOrDetailsOpenNothing)
{
    EXPECT_EQ(form->contact(), QStringLiteral("0770 111 2222"));
    form->setTitle(QStringLiteral("   "));
    form->setDetails(QStringLiteral("Printer stops"));
    EXPECT_FALSE(form->send());
    EXPECT_EQ(lastSnack(), QStringLiteral("Enter the request title and details before sending"));
    EXPECT_TRUE(opener.opened.isEmpty());
}

// The title is trimmed in the message only; the field keeps its spaces. A blank contact is written
// as "Not set" and does not fall back to the workshop's phone, which has a line of its own.
TEST_F(FeedbackForm, MessageListsTheRequestAndTheWorkshopInEnglish)
{
    form->setRequestType(QStringLiteral("issue"));
    form->setPriority(QStringLiteral("urgent"));
    form->setRequestType(QStringLiteral("nonsense"));  // not a type: the choice stays
    form->setTitle(QStringLiteral(" Receipt cut "));
    form->setDetails(QStringLiteral("Line one\nLine two"));
    form->setContact(QStringLiteral("  "));
    EXPECT_EQ(form->buildMessage(),
              QStringLiteral("Request from Korvanta app\nRequest type: Issue/Bug\nPriority: Urgent\nTitle: Receipt cut\n"
                             "Details:\nLine one\nLine two\n\nContact info: Not set\n\nApp details:\nWorkshop: Ruzo Phones\n"
                             "Workshop phone: 0770 111 2222\nDevice ID: ")
                  + workshop().status().installId() + QStringLiteral("\nVersion: 2.1.0+12"));
    ASSERT_TRUE(form->send());
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_TRUE(opener.opened.at(0).toString(QUrl::FullyEncoded).contains(QStringLiteral("Line%20one%0ALine%20two")));
    EXPECT_FALSE(form->isSending());
    EXPECT_EQ(form->title(), QStringLiteral(" Receipt cut ")) << "the form keeps its contents after sending";
}

// Type and priority are left alone, so the message shows their defaults. The phone is emptied
// after the form was set up, which shows that the message reads the current identity. A blank
// build number leaves out the plus sign, so the text ends in 2.1.0.
TEST_F(FeedbackForm, MessageInArabicWritesNotSetForBlankValues)
{
    workshop().regional()->updateAppLanguage(QStringLiteral("ar"));
    workshop().saveWorkshopIdentity(QString(), QString(), QString(), QString(), false);
    form->loadAppVersion(QStringLiteral("2.1.0"), QStringLiteral(" "));
    form->setTitle(QStringLiteral("طلب"));
    form->setDetails(QStringLiteral("تفاصيل"));
    form->setContact(QString());
    const QString message = form->buildMessage();
    EXPECT_TRUE(message.startsWith(QStringLiteral("طلب من تطبيق كورفانتا\nنوع الطلب: اقتراح ميزة\nالأولوية: عادي\n")));
    EXPECT_TRUE(message.contains(QStringLiteral("\nمعلومات التواصل: غير محدد\n")));
    EXPECT_TRUE(message.contains(QStringLiteral("\nهاتف الورشة: غير محدد\n")));
    EXPECT_TRUE(message.endsWith(QStringLiteral("\nالنسخة: 2.1.0")));
}

TEST_F(FeedbackForm, ChoosingTheSelectedChipKeepsItSelected)
{
    form->setPriority(QStringLiteral("high"));
    form->setPriority(QStringLiteral("high"));
    // Counting over all the choices catches both faults: a second tap that clears the choice gives
    // 0, and a leftover selection gives 2.
    int selected = 0;
    for (const QVariant& choice : form->priorityChoices())
        selected += choice.toMap().value(QStringLiteral("selected")).toBool() ? 1 : 0;
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(form->priority(), QStringLiteral("high"));
}

// --- the chat stand-in ------------------------------------------------------------------------------

class SupportChatStandin : public SupportFixture
{
};

TEST_F(SupportChatStandin, TheStandinReceivesTheTextTheLinkCarries)
{
    StandinBackend* backend = nullptr;
    KORVANTA_RESET_STANDIN(backend);
    support->setSupportChatBase(backend->origin());
    ASSERT_TRUE(support->contactSupportWhatsApp(QStringLiteral("سلام <b>&\nline")));
    ASSERT_EQ(opener.opened.size(), 1);
    const QUrl link = opener.opened.at(0);
    const StandinBackend::RawReply page = backend->exchange(
        "GET", link.path() + QLatin1Char('?') + link.query(QUrl::FullyEncoded), {}, std::nullopt);
    EXPECT_EQ(page.status, 200);
    EXPECT_TRUE(page.body.contains("&lt;b&gt;&amp;")) << "the page shows the text escaped";
    const auto state = backend->exchange("GET", QStringLiteral("/__control/vendor_site"), {}, std::nullopt).json();
    // The page escapes the text for HTML, but the recorded chat must hold the original: Arabic
    // letters, bare < and &, and a real line break.
    EXPECT_EQ(state["lastChat"].value("text", std::string()), std::string("سلام <b>&\nline"));
    EXPECT_EQ(state["lastChat"].value("number", std::string()), std::string("9647701234567"));
}

} // namespace
