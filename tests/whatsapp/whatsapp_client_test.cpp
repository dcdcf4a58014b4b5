#include "whatsapp/whatsapp_fixture.h"

#include "receivables/debt_messaging.h"
#include "support/named_case.h"
#include "support/records.h"
#include "whatsapp/customer_status_message.h"
#include "whatsapp/messages/status_notification.h"

#include <gtest/gtest.h>

#include <QtTest/QSignalSpy>

using Json = nlohmann::ordered_json;

class WhatsappClient : public WhatsappFixture
{
};

// --- the request ---------------------------------------------------------------------------------

TEST_F(WhatsappClient, TheServiceAddressKeepsTheBaseQueryAndPath)
{
    // Only the value of `service` is exchanged, in its place; the path, its closing slash and
    // `lang` stay as they were configured.
    workshop().plain().trackingApiUrl = standin->origin() + QStringLiteral("/api/?service=tracking&lang=ar");
    EXPECT_EQ(ops().buildWhatsappApiUrl(), standin->origin() + QStringLiteral("/api/?service=whatsapp&lang=ar"));
    // An ftp address gives no service address at all, and the request must then fail before
    // anything goes out.
    workshop().plain().trackingApiUrl = QStringLiteral("ftp://example.com/api/");
    EXPECT_EQ(ops().buildWhatsappApiUrl(), QString());
    try {
        await(ops().postWhatsappApi(Json{{"action", "status"}}));
        // Reached only when the call above did not throw.
        ADD_FAILURE() << "a request went out without an address";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "whatsapp_api_url_missing");
    }
    EXPECT_TRUE(standin->requests().isEmpty());
    EXPECT_EQ(ops().whatsappLastError(), QStringLiteral("whatsapp_api_url_missing"));
}

TEST_F(WhatsappClient, WithoutACloudSessionTheBodyIsIdentificationThenTheCallersFields)
{
    ASSERT_TRUE(standin->setOptions({{"token", "secret-token"}}));
    workshop().plain().trackingApiToken = QStringLiteral(" secret-token ");
    await(ops().postWhatsappApi(Json{{"action", "status"}, {"extra", 1}}, 12'000));
    const QList<StandinBackend::LoggedRequest> sent = standin->requests(QStringLiteral("whatsapp"));
    ASSERT_EQ(sent.size(), 1);
    // The order is part of the check: identification first, then the caller's fields as they were
    // given. With a cloud session the third place holds `sessionToken` instead of `token`.
    EXPECT_EQ(keysOf(sent.front().json()), (std::vector<std::string>{"service", "installId", "token", "action", "extra"}));
    EXPECT_EQ(sent.front().json()["installId"], "KV-TEST-1");
    EXPECT_EQ(sent.front().header("content-type"), QByteArray("application/json; charset=utf-8"));
}

struct EmailCase : NamedCase
{
    const char* email;
    const char* sent;  // null: not sent
};

class AccountEmail : public WhatsappFixture, public ::testing::WithParamInterface<EmailCase>
{
};

TEST_P(AccountEmail, IsSentOnlyInItsValidForm)
{
    // The blanks round the token must be gone from the body, as the last check of this test shows.
    cloud.setToken(QStringLiteral(" session-1 "));
    cloud.setEmail(QString::fromUtf8(GetParam().email));
    const Json body = ops().requestBody(Json{{"action", "status"}});
    if (GetParam().sent) {
        EXPECT_EQ(keysOf(body), (std::vector<std::string>{"service", "installId", "sessionToken", "accountEmail", "action"}));
        EXPECT_EQ(body["accountEmail"], GetParam().sent);
    } else {
        // An address that is not valid is left out together with its key, not sent as an empty
        // value.
        EXPECT_EQ(keysOf(body), (std::vector<std::string>{"service", "installId", "sessionToken", "action"}));
    }
    EXPECT_EQ(body["sessionToken"], "session-1");
}

// "@example.com" has 12 characters, so this is 180 letters and the whole address comes to 192, one
// more than is accepted. It is defined before kEmail192 because that string is built from it.
const std::string kLongLocalPart(192 - std::string("@example.com").size(), 'a');
// 179 letters and the 12 of the domain make 191, the longest address still sent. The strings stand
// at namespace scope because the cases keep pointers into them, which hold only while the strings
// live.
const std::string kEmail191 = std::string(191 - std::string("@example.com").size(), 'a') + "@example.com";
const std::string kEmail192 = kLongLocalPart + "@example.com";

INSTANTIATE_TEST_SUITE_P(Forms, AccountEmail,
                         ::testing::Values(EmailCase{{"TrimmedAndLowerCased"}, "  Owner@Example.COM ", "owner@example.com"},
                                           EmailCase{{"NoDotAfterTheAt"}, "owner@example", nullptr},
                                           EmailCase{{"TwoAts"}, "a@b@c.d", nullptr},
                                           EmailCase{{"BlankInside"}, "ow ner@example.com", nullptr},
                                           EmailCase{{"Longest"}, kEmail191.c_str(), kEmail191.c_str()},
                                           EmailCase{{"TooLong"}, kEmail192.c_str(), nullptr},
                                           EmailCase{{"Empty"}, "", nullptr}),
                         CaseName());

struct RefusalCase : NamedCase
{
    int status;
    const char* body;
    // Expected twice: as the text of the exception and as the last error kept afterwards.
    const char* error;
};

class WhatsappRefusal : public WhatsappFixture, public ::testing::WithParamInterface<RefusalCase>
{
};

TEST_P(WhatsappRefusal, RaisesTheCodeAndKeepsItAsTheLastError)
{
    cloud.setToken(QStringLiteral("session-1"));
    // The scripted answer is tied to this service and action; `text` is sent as the raw body, so
    // it can also be something other than an object.
    ASSERT_TRUE(standin->script(
        {{"service", "whatsapp"}, {"action", "status"}, {"status", GetParam().status}, {"text", GetParam().body}}));
    std::string raised;
    try {
        await(ops().postWhatsappApi(Json{{"action", "status"}}, 12'000));
    } catch (const std::exception& e) {
        raised = e.what();
    }
    EXPECT_EQ(raised, GetParam().error);
    EXPECT_EQ(ops().whatsappLastError().toStdString(), GetParam().error);
    // A session problem of this service is not the cloud session's.
    EXPECT_EQ(ops().cloudSessionToken(), QStringLiteral("session-1"));
}

// Success needs both a good HTTP status and `ok` as a real true: 503 with true fails, and so does
// 200 with the text "true". An error code in the reply is passed on as it is, a null one becomes
// the general code, and a body that is no object has a message of its own.
INSTANTIATE_TEST_SUITE_P(
    Replies, WhatsappRefusal,
    ::testing::Values(RefusalCase{{"OkWithAServerError"}, 503, R"({"ok":true})", "whatsapp_request_failed"},
                      RefusalCase{{"SessionInvalid"}, 200, R"({"ok":false,"error":"session_invalid"})", "session_invalid"},
                      RefusalCase{{"NullError"}, 400, R"({"ok":false,"error":null})", "whatsapp_request_failed"},
                      RefusalCase{{"OkAsText"}, 200, R"({"ok":"true"})", "whatsapp_request_failed"},
                      RefusalCase{{"NotAnObject"}, 200, R"([1])", "Invalid JSON object"}),
    CaseName());

// --- the session record --------------------------------------------------------------------------

struct SessionCase : NamedCase
{
    // Applied on top of a record that already has values; the fields below are the state after
    // both replies.
    const char* reply;
    int riskScore;
    int dailyMessageLimit;
    const char* linkedPhone;
    const char* lastError;
    const char* connection;
};

class SessionRecord : public WhatsappFixture, public ::testing::WithParamInterface<SessionCase>
{
};

TEST_P(SessionRecord, CopiesTheReplyIntoTheRecord)
{
    // The starting values (risk 7, limit 9, error "old", a phone and "connecting") differ from
    // what a reset would leave, so a kept value can be told from one that was overwritten.
    ops().link().saveLinkedPhone(QStringLiteral("9647700000000"));
    ops().link().saveConnectionStatus(QStringLiteral("connecting"));
    ops().applyWhatsappSession(Json::parse(R"({"session":{"lastError":"old"},
        "managedSession":{"riskScore":7,"dailyMessageLimit":9}})"));
    ops().applyWhatsappSession(Json::parse(GetParam().reply));
    EXPECT_EQ(ops().managedSession().riskScore, GetParam().riskScore);
    EXPECT_EQ(ops().managedSession().dailyMessageLimit, GetParam().dailyMessageLimit);
    EXPECT_EQ(ops().link().linkedPhone().toStdString(), GetParam().linkedPhone);
    EXPECT_EQ(ops().whatsappLastError().toStdString(), GetParam().lastError);
    EXPECT_EQ(ops().link().connectionStatus().toStdString(), GetParam().connection);
}

// The risk is held within 0 and 100: 150 gives 100 and -3 gives 0. "40" as text is read as 40,
// while 12.5 gives 0. A `managedSession` without a limit sets it to 0, but a reply without
// `managedSession` keeps 7 and 9. A missing `lastError` clears the old one, while a missing or
// null connection keeps the old state. "OPEN" is stored in the case it came in.
INSTANTIATE_TEST_SUITE_P(
    Replies, SessionRecord,
    ::testing::Values(
        SessionCase{{"RiskAboveAHundred"}, R"({"session":{},"managedSession":{"riskScore":150,"dailyMessageLimit":200}})", 100, 200,
                    "9647700000000", "", "connecting"},
        SessionCase{{"RiskBelowZero"}, R"({"session":{},"managedSession":{"riskScore":-3}})", 0, 0, "9647700000000", "", "connecting"},
        SessionCase{{"RiskAsText"}, R"({"session":{},"managedSession":{"riskScore":"40"}})", 40, 0, "9647700000000", "", "connecting"},
        SessionCase{{"RiskAsFraction"}, R"({"session":{},"managedSession":{"riskScore":12.5}})", 0, 0, "9647700000000", "", "connecting"},
        // Without `session` nothing changes, `managedSession` included.
        SessionCase{{"NoSession"}, R"({"managedSession":{"riskScore":50,"dailyMessageLimit":300}})", 7, 9, "9647700000000", "old",
                    "connecting"},
        SessionCase{{"EmptyPairingPhoneKeepsTheLinkedOne"},
                    R"({"session":{"pairingPhone":"","lastError":" boom ","connection":"OPEN"}})", 7, 9, "9647700000000", "boom",
                    "OPEN"},
        SessionCase{{"NewPairingPhone"}, R"({"session":{"pairingPhone":" 9647711111111 ","connection":null}})", 7, 9,
                    "9647711111111", "", "connecting"}),
    CaseName());

TEST_F(WhatsappClient, ACheckStoresTheStateAndSaysTheLabel)
{
    link();
    awaitVoid(ops().refreshWhatsappConnectionStatus(true));
    EXPECT_TRUE(ops().link().isConnected());
    // The state is also written to the settings, as the code and not as the label.
    EXPECT_EQ(store().getSettings().value(QStringLiteral("whatsappConnectionStatus")), QStringLiteral("open"));
    EXPECT_EQ(ops().whatsappConnectionLabel(), QStringLiteral("Connected"));
    EXPECT_EQ(lastSnack(), QStringLiteral("Connected"));
    EXPECT_EQ(ops().managedSession().dailyMessageLimit, 200);
    EXPECT_FALSE(ops().isWhatsappBusy());

    // The label is made from the stored state when it is asked for, so a new language shows at
    // once without another check.
    workshop().saveSetting(Setting::appLanguage, QStringLiteral("ar"));
    EXPECT_EQ(ops().whatsappConnectionLabel(), QStringLiteral("متصل"));
}

TEST_F(WhatsappClient, AFailedCheckKeepsTheErrorAndClearsBusy)
{
    ASSERT_TRUE(standin->script({{"service", "whatsapp"}, {"action", "status"}, {"status", 500}, {"text", R"({"ok":false,"error":"down"})"}}));
    // Set up before the call, or the first of the two changes would be missed.
    QSignalSpy busy(&ops(), &WhatsappOperations::isWhatsappBusyChanged);
    awaitVoid(ops().refreshWhatsappConnectionStatus(true));
    // One change to busy and one back. The second must come although the request failed, or the
    // client would stay busy.
    EXPECT_EQ(busy.count(), 2);
    EXPECT_FALSE(ops().isWhatsappBusy());
    EXPECT_EQ(ops().whatsappLastError(), QStringLiteral("down"));
    EXPECT_EQ(lastSnack(), QStringLiteral("Could not check WhatsApp connection right now."));
}

TEST_F(WhatsappClient, WithoutAnInstallIdACheckDoesNothing)
{
    // An id of blanks counts as none. The check ends before it turns busy, so there is no signal
    // and no request.
    workshop().status().setInstallId(QStringLiteral("  "));
    QSignalSpy busy(&ops(), &WhatsappOperations::isWhatsappBusyChanged);
    awaitVoid(ops().refreshWhatsappConnectionStatus(true));
    EXPECT_EQ(busy.count(), 0);
    EXPECT_TRUE(standin->requests().isEmpty());
}

struct LabelCase : NamedCase
{
    const char* state;
    const char* label;
};
class ConnectionLabel : public WhatsappFixture, public ::testing::WithParamInterface<LabelCase>
{
};
// The state goes in through a service reply, not through the link directly, so the label is tested
// on what `applyWhatsappSession` stores.
TEST_P(ConnectionLabel, NamesTheState)
{
    ops().applyWhatsappSession(Json{{"session", {{"connection", GetParam().state}}}});
    EXPECT_EQ(ops().whatsappConnectionLabel().toStdString(), GetParam().label);
}
// Blanks and capitals do not matter to the label: " OPEN " is "Connected". An empty state and one
// the client does not know share "Not checked".
INSTANTIATE_TEST_SUITE_P(States, ConnectionLabel,
                         ::testing::Values(LabelCase{{"Open"}, " OPEN ", "Connected"}, LabelCase{{"Connecting"}, "connecting", "Connecting"},
                                           LabelCase{{"Reconnecting"}, "reconnecting", "Reconnecting"},
                                           LabelCase{{"LoggedOut"}, "logged_out", "Logged out"},
                                           LabelCase{{"Error"}, "error", "Connection error"},
                                           LabelCase{{"Empty"}, "", "Not checked"}, LabelCase{{"Other"}, "paused", "Not checked"}),
                         CaseName());

// --- the stand-in's service ----------------------------------------------------------------------

TEST_F(WhatsappClient, PairingAndLogoutMoveTheState)
{
    try {
        await(ops().postWhatsappApi(Json{{"action", "pairing_code"}, {"phoneNumber", "+964 770"}}));
        ADD_FAILURE() << "a number with other characters was paired";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "phone_invalid");
    }
    Json reply = await(ops().postWhatsappApi(Json{{"action", "pairing_code"}, {"phoneNumber", "9647701234567"},
                                                  {"countryCode", "IQ"}, {"countryDialCode", "964"}}));
    // Posting only returns the reply. The state, the pairing code and the linked phone change when
    // the reply is applied.
    ops().applyWhatsappSession(reply);
    EXPECT_EQ(ops().link().connectionStatus(), QStringLiteral("connecting"));
    EXPECT_FALSE(ops().whatsappPairingCode().isEmpty());
    EXPECT_EQ(ops().link().linkedPhone(), QStringLiteral("9647701234567"));

    // The logout goes the same way, and applying its reply must also clear the pairing code shown
    // before.
    ops().applyWhatsappSession(await(ops().postWhatsappApi(Json{{"action", "logout"}}, 20'000)));
    EXPECT_EQ(ops().link().connectionStatus(), QStringLiteral("logged_out"));
    EXPECT_TRUE(ops().whatsappPairingCode().isEmpty());
}

TEST_F(WhatsappClient, OneSessionPerAccountEmail)
{
    cloud.setEmail(QStringLiteral("owner@example.com"));
    control(QStringLiteral("link"), {{"key", "owner@example.com"}});
    ops().applyWhatsappSession(await(ops().postWhatsappApi(Json{{"action", "status"}})));
    EXPECT_TRUE(ops().link().isConnected());
    // Another installation of the same account sees the same link.
    workshop().status().setInstallId(QStringLiteral("KV-OTHER"));
    ops().applyWhatsappSession(await(ops().postWhatsappApi(Json{{"action", "status"}})));
    EXPECT_TRUE(ops().link().isConnected());
    // With the email gone, the new install id is all that names the session, and nothing was ever
    // linked under it, so the state comes back as logged out.
    cloud.setEmail(QString());
    ops().applyWhatsappSession(await(ops().postWhatsappApi(Json{{"action", "status"}})));
    EXPECT_EQ(ops().link().connectionStatus(), QStringLiteral("logged_out"));
}

TEST_F(WhatsappClient, SendingNeedsAnOpenLinkAndDigits)
{
    StatusNotification n;
    n.ticketId = QStringLiteral("10000001");
    n.customerPhone = QStringLiteral("9647701234567");
    n.message = QStringLiteral("Hi");
    const Json body = statusNotificationBody(workshop(), n);
    // Turns an exception into its text, so each attempt can be checked on one line; an empty
    // string means that the request was accepted.
    const auto refusal = [this](const Json& fields) {
        try {
            await(ops().postWhatsappApi(fields, kQueuedNotificationTimeoutMs));
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    // The link is not open yet, so even a complete body is refused.
    EXPECT_EQ(refusal(body), "whatsapp_not_connected");
    link();
    // A copy with only the dial code changed, so the plus sign is the only possible reason for the
    // refusal.
    Json plus = body;
    plus["countryDialCode"] = "+964";
    EXPECT_EQ(refusal(plus), "phone_invalid");
    EXPECT_EQ(refusal(body), "");
    // From here on this number fails, although the same body has just gone through.
    control(QStringLiteral("fail_phone"), {{"phone", "9647701234567"}});
    EXPECT_EQ(refusal(body), "send_failed");
    // Of the four attempts only the one that was accepted left a message.
    ASSERT_EQ(outbox().size(), 1u);
}

TEST_F(WhatsappClient, FiguresAndPausesReachTheRecord)
{
    link();
    // The risk is given as text on purpose: the record must hold the number 55.
    control(QStringLiteral("figures"), {{"key", "KV-TEST-1"}, {"messagesSentToday", 37}, {"riskScore", "55"}});
    control(QStringLiteral("pause"), {{"key", "KV-TEST-1"}, {"pausedUntilMs", 1773500000000}, {"pauseReason", "daily_limit"}});
    // Created after the link and the steering, so it counts only what the check itself changes:
    // one signal for all the figures together.
    QSignalSpy changed(&ops(), &WhatsappOperations::managedSessionChanged);
    awaitVoid(ops().refreshWhatsappConnectionStatus(false));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(ops().managedSession().messagesSentToday, 37);
    EXPECT_EQ(ops().managedSession().riskScore, 55);
    EXPECT_EQ(ops().managedSession().pausedUntilMs, 1773500000000);
    EXPECT_EQ(ops().managedSession().pauseReason, QStringLiteral("daily_limit"));
    EXPECT_EQ(ops().managedSession().minimumDelaySeconds, 25);
}

// --- the senders' bodies, read back from the service's queue -------------------------------------

TEST_F(WhatsappClient, TheTicketStatusMessageGoesThroughTheOneBuilder)
{
    workshop().saveSetting(Setting::whatsappNotificationsEnabled, true);
    link();
    // The blanks round the ticket id are there to show that the body carries it trimmed.
    DeviceModel d = records::ticket(QStringLiteral(" 10000001 "), clock.nowMs());
    d.customerPhone = QStringLiteral("0770 123 4567");
    // Called directly, without a ticket save. The empty optional says that there is no earlier
    // state to compare with, and the ticket is reported as received.
    awaitVoid(sendWhatsAppStatusNotificationIfNeeded(workshop(), whatsapp, ops().link(), d, std::nullopt));
    const std::vector<Json> queued = outbox();
    ASSERT_EQ(queued.size(), 1u);
    const Json& body = queued.front();
    // Read from the service's queue, so the client's identification stands in front of the fields
    // the ticket message adds.
    EXPECT_EQ(keysOf(body), (std::vector<std::string>{"service", "installId", "action", "ticketId", "customerPhone", "countryCode",
                                                      "countryDialCode", "eventKey", "workshopName", "customerName", "deviceName",
                                                      "statusLabel", "updateTimestampMs", "message", "minIntervalMinutes"}));
    EXPECT_EQ(body["ticketId"], "10000001");
    EXPECT_EQ(body["customerPhone"], "9647701234567");
    EXPECT_EQ(body["countryCode"], "IQ");
    EXPECT_EQ(body["countryDialCode"], "964");
    EXPECT_EQ(body["eventKey"], "device_received");
    EXPECT_EQ(body["workshopName"], "Fix Hub");
    EXPECT_EQ(body["updateTimestampMs"], clock.nowMs());
    // The reply to the send was applied too: the count of queued messages comes from it.
    EXPECT_EQ(ops().managedSession().queuedMessagesCount, 1);
}

TEST_F(WhatsappClient, TheDebtReminderBodyCarriesItsAmounts)
{
    link();
    // A debt reminder has a sender of its own, which must be given the service before it can send.
    DebtMessaging messaging(workshop());
    messaging.setService(&whatsapp);
    DebtMessaging::Notification n;
    n.ticketId = QStringLiteral("debt_9647701234567_1");
    n.customerPhone = QStringLiteral("9647701234567");
    n.eventKey = QStringLiteral("debt_manual_1");
    n.customerName = QStringLiteral(" Sara ");
    n.amountLabel = QStringLiteral("IQD 50,000");
    n.remainingAmountLabel = QStringLiteral("IQD 20,000");
    n.updateTimestampMs = 1;
    n.message = QStringLiteral("Reminder");
    awaitVoid(messaging.sendStatusNotification(n));
    const std::vector<Json> queued = outbox();
    ASSERT_EQ(queued.size(), 1u);
    // The same layout as the ticket message, except that the two amounts stand where the device
    // name and the status label stand there.
    EXPECT_EQ(keysOf(queued.front()),
              (std::vector<std::string>{"service", "installId", "action", "ticketId", "customerPhone", "countryCode", "countryDialCode",
                                        "eventKey", "workshopName", "customerName", "amountLabel", "remainingAmountLabel",
                                        "updateTimestampMs", "message", "minIntervalMinutes"}));
    EXPECT_EQ(queued.front()["customerName"], "Sara");
    EXPECT_EQ(queued.front()["remainingAmountLabel"], "IQD 20,000");
}

// --- hostile status replies ----------------------------------------------------------------------

struct HostileSessionCase : NamedCase
{
    // A function, so the session is built only when its test runs.
    std::function<Json()> session;
};

class HostileSession : public WhatsappFixture, public ::testing::WithParamInterface<HostileSessionCase>
{
};

TEST_P(HostileSession, IsRefusedAndChangesNothing)
{
    link();
    // A good check first, so there is an open link, a phone and stored settings that a bad reply
    // could spoil.
    awaitVoid(ops().refreshWhatsappConnectionStatus(false));
    ASSERT_TRUE(ops().link().isConnected());
    const QString phone = ops().link().linkedPhone();
    const QHash<QString, QString> before = store().getSettings();
    // The reply says `ok` and has status fields in the usual place, so only the content of the
    // session can be the reason to refuse it.
    ASSERT_TRUE(standin->script({{"service", "whatsapp"}, {"action", "status"}, {"body", {{"ok", true}, {"session", GetParam().session()}}}}));
    awaitVoid(ops().refreshWhatsappConnectionStatus(true));
    EXPECT_EQ(lastSnack(), QStringLiteral("Could not check WhatsApp connection right now."));
    EXPECT_EQ(ops().whatsappLastError(), QStringLiteral("whatsapp_reply_invalid"));
    EXPECT_EQ(ops().link().connectionStatus(), QStringLiteral("open"));
    EXPECT_EQ(ops().link().linkedPhone(), phone);
    EXPECT_TRUE(ops().whatsappPairingCode().isEmpty());
    // Compares all the settings, not just the link's, so a write before the refusal would be seen
    // wherever it went.
    EXPECT_EQ(store().getSettings(), before) << "a refused reply writes nothing";
    EXPECT_FALSE(ops().isWhatsappBusy());
}

// One bad field is enough to refuse the whole session, the well-formed ones beside it included.
// The length 11 counts 4 letters, the NUL and 6 letters; without it the string would end at the
// NUL. A hex escape takes in every hex digit that follows, so \x07 and \x1b need another character
// behind them, as here. The last two cases have a wrong type and not a bad character.
INSTANTIATE_TEST_SUITE_P(
    Replies, HostileSession,
    ::testing::Values(
        HostileSessionCase{{"MegabyteError"},
                           [] { return Json{{"connection", "close"}, {"lastError", std::string(1024 * 1024, 'e')}}; }},
        HostileSessionCase{{"NulInTheError"}, [] { return Json{{"connection", "close"}, {"lastError", std::string("boom\0hidden", 11)}}; }},
        HostileSessionCase{{"BellInTheState"}, [] { return Json{{"connection", "clo\x07se"}}; }},
        HostileSessionCase{{"EscapeInThePhone"}, [] { return Json{{"connection", "open"}, {"pairingPhone", "9647\x1b[2J700"}}; }},
        HostileSessionCase{{"StateAsObject"}, [] { return Json{{"connection", {{"state", "close"}}}}; }},
        HostileSessionCase{{"CodeAsList"}, [] { return Json{{"connection", "connecting"}, {"pairingCode", {1, 2}}}; }}),
    CaseName());

struct KeptTextCase : NamedCase
{
    std::function<Json()> reply;
    std::string lastError;  // what is kept (of at most 500 characters)
};

class KeptServiceText : public WhatsappFixture, public ::testing::WithParamInterface<KeptTextCase>
{
};

// Two ways lead to the last error: the `lastError` of an accepted session and the `error` of a
// refused request. Both must give text that fits on one line.
TEST_P(KeptServiceText, IsOneLineOfAShownSize)
{
    link();
    ASSERT_TRUE(standin->script({{"service", "whatsapp"}, {"action", "status"}, {"body", GetParam().reply()}}));
    awaitVoid(ops().refreshWhatsappConnectionStatus(false));
    EXPECT_EQ(ops().whatsappLastError().toStdString(), GetParam().lastError);
}

// A run of line ends and tabs becomes one blank, so "\r\n\t" leaves a single space. 2000
// characters are accepted and cut to 500, unlike the megabyte in a session, which is refused
// above. A refusal code is only cleaned and cut: the bell and the escape together become one
// blank, and the "[31m" behind them stays as plain text.
INSTANTIATE_TEST_SUITE_P(
    Replies, KeptServiceText,
    ::testing::Values(
        KeptTextCase{{"LinesAndTabsBecomeBlanks"},
                     [] { return Json{{"ok", true}, {"session", {{"connection", "open"}, {"lastError", " line one\r\n\tline two "}}}}; },
                     "line one line two"},
        KeptTextCase{{"LongErrorIsCut"},
                     [] { return Json{{"ok", true}, {"session", {{"connection", "open"}, {"lastError", std::string(2000, 'x')}}}}; },
                     std::string(500, 'x')},
        KeptTextCase{{"RefusalCodeOfAMegabyteIsCut"},
                     [] { return Json{{"ok", false}, {"error", std::string(1024 * 1024, 'r')}}; },
                     std::string(500, 'r')},
        KeptTextCase{{"RefusalCodeWithControls"},
                     [] { return Json{{"ok", false}, {"error", "down\x07\x1b[31mnow"}}; },
                     "down [31mnow"}),
    CaseName());
