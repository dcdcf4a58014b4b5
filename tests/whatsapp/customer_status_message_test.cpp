/*
 * Saves tickets through the ticket operations and checks which WhatsApp request, if any, comes out
 * of each save. The fixture joins the status notification to the operations' events and gives it a
 * scripted service that keeps the request bodies in a vector, so a test acts first and then reads
 * `sent`, `applied` or the snacks. The quiet cases take one condition away from a setup that would
 * otherwise send. The last tests go round the events and call the text functions directly:
 * choosing a template by status, filling it, and decoding or encoding the workshop's own texts.
 */
#include "whatsapp/customer_status_message.h"
#include "tickets/ticket_fixture.h"
#include "whatsapp/messages/whatsapp_link.h"
#include "support/scripted_whatsapp_service.h"
#include "whatsapp/messages/whatsapp_templates.h"

#include "support/named_case.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

} // namespace

// Saving tickets with the WhatsApp service's request recorded instead of sent.
class StatusMessage : public TicketFixture
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, since the lines below work on its clock, workshop and
        // operations.
        TicketFixture::SetUp();
        // This time reaches the request twice: as `updateTimestampMs` and, formatted, as
        // "2026/03/10 09:05" in the message.
        clock.set(QDateTime(QDate(2026, 3, 10), QTime(9, 5)));
        // Without an install id nothing is sent (the NoInstallId case), so the sending setup needs
        // one.
        workshop().status().setInstallId(QStringLiteral("install-1"));
        workshop().settingCodecs().install(Setting::whatsappMessageTemplates, decodeWhatsappMessageTemplates,
                                           encodeWhatsappMessageTemplates);
        link = std::make_unique<WhatsappLink>(workshop());
        statusNotice = joinWhatsAppStatusNotification(operations->events(), workshop(), whatsapp, *link);
        workshop().saveSetting(Setting::workshopName, QStringLiteral("Fix Hub"));
        workshop().saveSetting(Setting::workshopPhone, QStringLiteral("07701112222"));
        workshop().saveSetting(Setting::whatsappNotificationsEnabled, true);
        // The blanks and the capital are deliberate: the state must still count as open, or no
        // test that relies on this setup would see a request.
        link->saveConnectionStatus(QStringLiteral(" Open "));
        whatsapp.postWhatsappApi = [this](const Json& body, int timeoutMs) -> QCoro::Task<Json> {
            // Recorded before the refusal below, so a refused request still counts in `sent`.
            sent.push_back(body);
            timeouts.push_back(timeoutMs);
            if (refuse)
                throw std::runtime_error("QUEUE_FULL");
            // This reply is what `applied` receives after a successful send; the first test finds
            // its 3 there.
            co_return Json{{"ok", true}, {"queued", 3}};
        };
        whatsapp.applyWhatsappSession = [this](const Json& reply) { applied.push_back(reply); };
    }

    // Hands back the ticket as it is stored, so later changes start from the record and its id and
    // not from the copy passed in. A failed save is reported but does not stop the test; the
    // ticket must be there for the dereference.
    DeviceModel saveNew(DeviceModel d)
    {
        EXPECT_TRUE(operations->saveDevice(d));
        return *operations->getDeviceByTicketId(d.ticketId);
    }

    ScriptedWhatsappService whatsapp;
    std::unique_ptr<WhatsappLink> link;
    // Declared after the service and the link, so it is destroyed before them, while both still
    // exist.
    Subscription statusNotice;
    // Request bodies in the order they were made. Tests that look at a later change clear it after
    // the first save, which has already sent the received message.
    std::vector<Json> sent;
    std::vector<int> timeouts;
    // Replies handed on after a send; it stays empty when the send throws.
    std::vector<Json> applied;
    // The service hook reads it at the time of each request, so a test can set it after SetUp.
    bool refuse = false;
};

TEST_F(StatusMessage, ANewTicketSendsTheReceivedMessageWithItsKeysInOrder)
{
    // The spaces in the number are there for the digit checks below: they must be gone from the
    // request.
    DeviceModel d = ticket(QStringLiteral("10000001"), QStringLiteral("0770 123 4567"));
    saveNew(d);
    ASSERT_EQ(sent.size(), 1u);
    const Json& body = sent.front();
    // `Json` is the ordered variant, which keeps keys as they were inserted. With the plain json
    // type they would come out sorted and the order could not be checked.
    std::vector<std::string> keys;
    for (const auto& [key, value] : body.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"action", "ticketId", "customerPhone", "countryCode", "countryDialCode",
                                              "eventKey", "workshopName", "customerName", "deviceName", "statusLabel",
                                              "updateTimestampMs", "message", "minIntervalMinutes"}));
    EXPECT_EQ(body["action"], "send_status_notification");
    EXPECT_EQ(body["ticketId"], "10000001");
    EXPECT_EQ(body["eventKey"], "device_received");
    EXPECT_EQ(body["workshopName"], "Fix Hub");
    EXPECT_EQ(body["customerName"], "Sara");
    EXPECT_EQ(body["deviceName"], "iPhone 12");
    EXPECT_EQ(body["statusLabel"], "Diagnosing");
    EXPECT_EQ(body["updateTimestampMs"], clock.nowMs());
    EXPECT_EQ(body["minIntervalMinutes"], 0);
    // The service reads the dial code as digits, as it reads the customer's number.
    const std::string dial = body["countryDialCode"].get<std::string>();
    EXPECT_EQ(dial.find_first_not_of("0123456789"), std::string::npos) << dial;
    const std::string phone = body["customerPhone"].get<std::string>();
    EXPECT_EQ(phone.find_first_not_of("0123456789"), std::string::npos) << phone;
    // The number must begin with the dial code sent beside it, as 9647701234567 begins with 964.
    EXPECT_EQ(phone.substr(0, dial.size()), dial);
    EXPECT_EQ(timeouts.front(), 24'000);
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied.front()["queued"], 3);

    // Built with the workshop's own phone formatting, so the expectation follows the region
    // instead of fixing a format here.
    const QString support = QStringLiteral("📞 Questions: ") + workshop().regional()->normalizePhoneNumber(QStringLiteral("07701112222"));
    const QString expected = QStringLiteral("🛠\uFE0F *Update from Fix Hub*\n\nHello Sara 👋\n\n✅ Device received\n"
                                            "Your service request has been created successfully.\nTicket: 10000001\n"
                                            "Device: iPhone 12\nStatus: Diagnosing\nUpdate time: 2026/03/10 09:05\n")
                             + support + QStringLiteral("\n\nThank you for trusting us 🌟\n*Fix Hub*");
    EXPECT_EQ(QString::fromStdString(body["message"].get<std::string>()), expected);
}

TEST_F(StatusMessage, AStatusChangeSendsItsEventAndAnEditWithoutOneSendsNothing)
{
    const DeviceModel d = saveNew(ticket(QStringLiteral("10000001")));
    // Drops the received message of the first save, so that what follows is counted from zero.
    sent.clear();
    DeviceModel priced = d;
    // A new price leaves the status as it was, so the save has no event to report and makes no
    // request.
    priced.estimatedCost = 250;
    ASSERT_TRUE(operations->saveDevice(priced));
    EXPECT_TRUE(sent.empty());

    // The ticket is read again because the priced save has changed the record since `d` was read.
    ASSERT_TRUE(operations->changeStatus(*operations->getDeviceById(d.id), 2));
    ASSERT_EQ(sent.size(), 1u);
    // The key is "status_" with the status number behind it: 2 gives status_2, and 9 in the next
    // test gives status_9.
    EXPECT_EQ(sent.front()["eventKey"], "status_2");
    EXPECT_EQ(sent.front()["statusLabel"], "Ready");
    const QString message = QString::fromStdString(sent.front()["message"].get<std::string>());
    // The line breaks at both ends make sure that the title and its sentence fill whole lines.
    EXPECT_TRUE(message.contains(QStringLiteral("\n🎉 Ready for pickup\nYour device is ready for pickup.\n")))
        << message.toStdString();
}

TEST_F(StatusMessage, AnUnknownStatusUsesTheGeneralTemplate)
{
    const DeviceModel d = saveNew(ticket(QStringLiteral("10000001")));
    sent.clear();
    // Only the general template is replaced, and by two placeholders, so the full message can be
    // compared: {statusTitle} becomes "📌 New update" and {ticketId} becomes 10000001.
    workshop().saveSetting(Setting::whatsappMessageTemplates, QVariantMap{{QStringLiteral("device_status"), QStringLiteral("{statusTitle} / {ticketId}")}});
    ASSERT_TRUE(operations->changeStatus(d, 9));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front()["eventKey"], "status_9");
    EXPECT_EQ(sent.front()["message"], "📌 New update / 10000001");
}

TEST_F(StatusMessage, AClosedLinkIsAskedOnceAndSendsWhenItOpened)
{
    int asked = 0;
    bool opens = true;
    link->saveConnectionStatus(QStringLiteral("close"));
    // The hook returns nothing. Its answer is the state it leaves in the link, which has to be
    // read again after the wait; when `opens` is false the state stays as it was.
    whatsapp.refreshWhatsappConnectionStatus = [&]() -> QCoro::Task<void> {
        ++asked;
        if (opens)
            link->saveConnectionStatus(QStringLiteral("open"));
        co_return;
    };
    saveNew(ticket(QStringLiteral("10000001")));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(sent.size(), 1u);

    // "connecting" is not open either: the second ticket asks again (asked is 2), finds no open
    // link and leaves `sent` at 1.
    opens = false;
    link->saveConnectionStatus(QStringLiteral("connecting"));
    saveNew(ticket(QStringLiteral("10000002")));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(sent.size(), 1u);
}

// With the link closed the messages do not go, and the workshop is told so once, with the way
// to link: not again at the next ticket, not for an edit that has nothing to send, again once
// the link was seen open and closed after that.
TEST_F(StatusMessage, AClosedLinkIsSaidOnceWithTheWayToLinkIt)
{
    bool open = false;
    int asked = 0;
    int centerOpened = 0;
    link->saveConnectionStatus(QStringLiteral("logged_out"));
    whatsapp.refreshWhatsappConnectionStatus = [&]() -> QCoro::Task<void> {
        ++asked;
        // Writes the state in both directions, so the same hook can open the link and keep it
        // closed.
        link->saveConnectionStatus(open ? QStringLiteral("open") : QStringLiteral("logged_out"));
        co_return;
    };
    whatsapp.openWhatsappCenter = [&] { ++centerOpened; };
    // The notice's action, pressed while the notice is the one shown (the ticket's own "saved"
    // message may follow it here, where the link check answers at once).
    std::vector<QString> actions;
    QObject::connect(workshop().feedback(), &WorkshopFeedback::snackRequested,
                     [&](const QString& title, const QString&, bool, const QString& action) {
                         // Other notices come through the same signal, and their actions must not
                         // be pressed.
                         if (title != QStringLiteral("WhatsApp"))
                             return;
                         actions.push_back(action);
                         // The lambda is connected without a context object and so runs inside the
                         // emit, before a later notice can take the place of this one.
                         workshop().feedback()->triggerSnackAction();
                     });
    const auto linkNotices = [this] {
        return std::count_if(snacks.begin(), snacks.end(), [](const Snack& s) {
            return s.message == QStringLiteral("Link WhatsApp first to send device status updates automatically.");
        });
    };

    DeviceModel first = saveNew(ticket(QStringLiteral("10000001")));
    EXPECT_TRUE(sent.empty());
    ASSERT_EQ(linkNotices(), 1);
    ASSERT_EQ(actions, std::vector<QString>{QStringLiteral("Link WhatsApp")});
    EXPECT_EQ(centerOpened, 1) << "the notice's action opens the WhatsApp center";

    saveNew(ticket(QStringLiteral("10000002")));
    ASSERT_TRUE(operations->changeStatus(first, 2));
    EXPECT_EQ(linkNotices(), 1) << "said once, not at every ticket";
    // Taken after the new ticket and the status change, both of which had a message and so asked
    // about the link.
    const int askedBeforeEdit = asked;
    DeviceModel edited = *operations->getDeviceByTicketId(QStringLiteral("10000001"));
    edited.issue = QStringLiteral("Battery too");
    ASSERT_TRUE(operations->saveDevice(edited));
    EXPECT_EQ(asked, askedBeforeEdit) << "an edit without a message does not ask about the link";
    EXPECT_TRUE(sent.empty());

    // The next ticket asks, finds the link open and sends. Having been seen open is also what lets
    // a later loss be reported again.
    open = true;
    saveNew(ticket(QStringLiteral("10000003")));
    EXPECT_EQ(sent.size(), 1u);
    open = false;
    // Changing the flag alone would not do: the stored state would still be open, and an open link
    // is used without asking.
    link->saveConnectionStatus(QStringLiteral("logged_out"));
    saveNew(ticket(QStringLiteral("10000004")));
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_EQ(linkNotices(), 2) << "a link lost again is said again";
}

// The WhatsApp client keeps the refusal as its last error (tests/whatsapp).
TEST_F(StatusMessage, ARefusedSendLeavesTheTicketStored)
{
    // The hook records the body and then throws, so one request is counted, no reply is applied,
    // and the save itself must still succeed and keep its one device row.
    refuse = true;
    saveNew(ticket(QStringLiteral("10000001")));
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_TRUE(applied.empty());
    EXPECT_EQ(count(QStringLiteral("devices")), 1);
}

struct QuietCase : NamedCase
{
    // Runs after SetUp and before the save, and may change the settings, the ticket, the service
    // or the link.
    std::function<void(WorkshopController&, DeviceModel&, ScriptedWhatsappService&, WhatsappLink&)> arrange;
};

// The base is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second test base.
class QuietSave : public StatusMessage, public ::testing::WithParamInterface<QuietCase>
{
};

TEST_P(QuietSave, SendsNothing)
{
    DeviceModel d = ticket(QStringLiteral("10000001"));
    GetParam().arrange(workshop(), d, whatsapp, *link);
    saveNew(d);
    EXPECT_TRUE(sent.empty());
}

// Each entry takes away one thing a send needs. The closed link stays closed because the setup
// gives the service no hook to ask with. The two phone cases differ: spaces are blank after
// trimming, while "--" is not blank but has no digits.
const QuietCase kQuiet[] = {
    {{"NotificationsOff"}, [](WorkshopController& w, DeviceModel&, ScriptedWhatsappService&, WhatsappLink&) { w.saveSetting(Setting::whatsappNotificationsEnabled, false); }},
    {{"LinkClosedWithNoWayToAsk"}, [](WorkshopController&, DeviceModel&, ScriptedWhatsappService&, WhatsappLink& l) { l.saveConnectionStatus(QStringLiteral("close")); }},
    {{"PhoneOfSpaces"}, [](WorkshopController&, DeviceModel& d, ScriptedWhatsappService&, WhatsappLink&) { d.customerPhone = QStringLiteral("   "); }},
    {{"PhoneWithoutDigits"}, [](WorkshopController&, DeviceModel& d, ScriptedWhatsappService&, WhatsappLink&) { d.customerPhone = QStringLiteral("--"); }},
    {{"NoInstallId"}, [](WorkshopController& w, DeviceModel&, ScriptedWhatsappService&, WhatsappLink&) { w.status().setInstallId(QString()); }},
    {{"ServiceNotThere"}, [](WorkshopController&, DeviceModel&, ScriptedWhatsappService& s, WhatsappLink&) { s.postWhatsappApi = nullptr; }},
};
INSTANTIATE_TEST_SUITE_P(Cases, QuietSave, ::testing::ValuesIn(kQuiet), CaseName());

TEST_F(StatusMessage, WithoutAWorkshopPhoneTheSupportLineIsEmptyAndLeavesNoGap)
{
    workshop().saveSetting(Setting::workshopPhone, QString());
    EXPECT_TRUE(whatsappSupportLine(workshop()).isEmpty());
    DeviceModel d = ticket(QStringLiteral("10000001"));
    // A blank name becomes "Dear customer" and a missing model becomes "Device", which is why the
    // line below reads "Device: Device".
    d.customerName = QStringLiteral("  ");
    d.deviceModel = QString();
    const QString message = buildCustomerWhatsAppMessageForDevice(workshop(), d);
    EXPECT_TRUE(message.contains(QStringLiteral("Hello Dear customer 👋")));
    EXPECT_TRUE(message.contains(QStringLiteral("Device: Device\n")));
    // The support line normally stands between these two. Left empty it would make two empty lines
    // in a row, and they must fold into one.
    EXPECT_TRUE(message.contains(QStringLiteral("Update time: 2026/03/10 09:05\n\nThank you for trusting us 🌟")))
        << message.toStdString();
}

TEST_F(StatusMessage, TheDetailsPageChatOpensOnTheTicketsStatusMessage)
{
    QStringList chats;
    // Each chat adds two entries, the phone and then the message, so a size of 2 means one chat.
    whatsapp.contactCustomerWhatsApp = [&](const QString& phone, const QString& message) { chats << phone << message; };
    contactTicketCustomerOnWhatsApp(workshop(), whatsapp, ticket(QStringLiteral("10000001")));
    ASSERT_EQ(chats.size(), 2);
    // The phone is handed over in its local form, without a dial code.
    EXPECT_EQ(chats[0], QStringLiteral("07701234567"));
    EXPECT_TRUE(chats[1].contains(QStringLiteral("Ticket: 10000001"))) << chats[1].toStdString();

    // Without the chat opener nothing opens and nothing throws.
    whatsapp.contactCustomerWhatsApp = nullptr;
    contactTicketCustomerOnWhatsApp(workshop(), whatsapp, ticket(QStringLiteral("10000002")));
    EXPECT_EQ(chats.size(), 2);
}

TEST_F(StatusMessage, TheNotRepairedTitleCarriesTheEmojiSelector)
{
    // Status 4 is the repair that could not be completed. The second argument outranks the status:
    // with true, the same 4 gives the template of a received device.
    const StatusCopy copy = customerWhatsappStatusCopy(4, false);
    EXPECT_EQ(copy.title.en, QStringLiteral("\u26A0\uFE0F Repair could not be completed"));
    EXPECT_EQ(customerWhatsappTemplateId(4, false), QStringLiteral("device_status_not_repaired"));
    EXPECT_EQ(customerWhatsappTemplateId(4, true), QStringLiteral("device_received"));
}

// --- templates -----------------------------------------------------------------------------

struct StatusTextRenderCase : NamedCase
{
    const char* text;
    TemplateValues values;
    const char* rendered;
};

// Rendering depends on the text and the values alone, so no workshop is set up.
class StatusTextRendering : public ::testing::TestWithParam<StatusTextRenderCase>
{
};

TEST_P(StatusTextRendering, FillsTrimsAndFoldsEmptyLines)
{
    const StatusTextRenderCase& c = GetParam();
    EXPECT_EQ(renderTemplateText(QString::fromUtf8(c.text), c.values), QString::fromUtf8(c.rendered));
}

// "\\1" is a backslash and a 1, which a regular expression replacement would read as a group; it
// must come out as plain text. In EmptyLinesFoldIntoOne the blank value trims to nothing, which
// leaves three empty lines in a row, and one remains. In the line-end case the blanks before "a"
// go as well, because they stand at the start of the whole text.
const StatusTextRenderCase kStatusTextRenders[] = {
    {{"ValuesAreTrimmedAndPlain"}, "Hi {name}, {amount}$", {{"name", "  Sara "}, {"amount", "\\1"}}, "Hi Sara, \\1$"},
    {{"UnknownPlaceholdersStay"}, "{greeting} {name}", {{"name", "Sara"}}, "{greeting} Sara"},
    {{"AnEmptyLineBetweenTextStays"}, "a\n{gap}\nb", {{"gap", ""}}, "a\n\nb"},
    {{"EmptyLinesFoldIntoOne"}, "a\n\n{gap}\n\nb", {{"gap", " "}}, "a\n\nb"},
    {{"LineEndsTrimmedStartsKept"}, "\r\n  a  \r\nb\t\n", {}, "a\nb"},
    // A value is inserted as it is: a customer named "{b}" keeps that name.
    {{"InsertedValuesAreNotReadAgain"}, "{a}", {{"a", "{b}"}, {"b", "x"}}, "{b}"},
};
INSTANTIATE_TEST_SUITE_P(Texts, StatusTextRendering, ::testing::ValuesIn(kStatusTextRenders), CaseName());

TEST_F(StatusMessage, OwnTextsOfKnownIdsAreKeptAndTheGeneralOneServesTheDeviceIds)
{
    // Only two of six entries are kept. " device_ready " and "unknown" are not accepted ids, an
    // empty text and a null count as no text. The kept text is trimmed and its \r\n becomes \n; in
    // the raw string these are JSON escapes, not line ends of this source.
    const QVariantMap decoded = decodeWhatsappMessageTemplates(
        QStringLiteral(R"({" device_ready ":"x","device_status_ready":" Ready!\r\nCome ","unknown":"y","device_status":"",)"
                       R"("debt_reminder":null,"raffle_winner":"Won"})"));
    EXPECT_EQ(decoded, (QVariantMap{{QStringLiteral("device_status_ready"), QStringLiteral("Ready!\nCome")},
                                    {QStringLiteral("raffle_winner"), QStringLiteral("Won")}}));
    // An array and broken JSON both give an empty map, and neither throws.
    EXPECT_TRUE(decodeWhatsappMessageTemplates(QStringLiteral("[1,2]")).isEmpty());
    EXPECT_TRUE(decodeWhatsappMessageTemplates(QStringLiteral("{not json")).isEmpty());
    // QVariantMap keeps its keys sorted, so the encoded order does not depend on the order of the
    // input.
    EXPECT_EQ(encodeWhatsappMessageTemplates(decoded),
              QStringLiteral(R"({"device_status_ready":"Ready!\nCome","raffle_winner":"Won"})"));

    // The lookup goes from the text of the id itself to the general one. The general text serves
    // device_received, which has none of its own, but not device_follow_up, which falls back to
    // the built-in default.
    workshop().saveSetting(Setting::whatsappMessageTemplates, QVariantMap{{QStringLiteral("device_status"), QStringLiteral("General")},
                                            {QStringLiteral("device_status_ready"), QStringLiteral("Own")}});
    EXPECT_EQ(whatsappMessageTemplate(workshop(), QStringLiteral("device_status_ready")), QStringLiteral("Own"));
    EXPECT_EQ(whatsappMessageTemplate(workshop(), QStringLiteral("device_received")), QStringLiteral("General"));
    EXPECT_EQ(whatsappMessageTemplate(workshop(), QStringLiteral("device_follow_up")),
              defaultWhatsappMessageTemplate(workshop(), QStringLiteral("device_follow_up")));
}
