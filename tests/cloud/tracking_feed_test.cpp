// The public tracking feed against the stand-in's tracking service: the record as the service
// receives it (read back from its request log), the removal, the one warning of a refused
// authorisation, the order of pushes of one ticket and the push of every ticket.
#include "cloud_fixture.h"

#include "cloud/tracking_feed.h"
#include "data/app_database.h"
#include "support/named_case.h"
#include "support/records.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtGui/QImage>

using nlohmann::ordered_json;

namespace {

class TrackingFeedTest : public CloudFixture
{
protected:
    void SetUp() override
    {
        CloudFixture::SetUp();
        // A fatal failure or skip inside the base SetUp only returns from that function, so it has
        // to be checked here; otherwise the feed would be built on a fixture that is not ready.
        if (HasFatalFailure() || IsSkipped())
            return;
        feed = std::make_unique<TrackingFeed>(workshop());
        feed->setDocumentsDirectory(path(QStringLiteral("documents")));
    }
    void TearDown() override
    {
        // The feed was built on workshop(), so it is destroyed before the base takes its own parts
        // down.
        feed.reset();
        CloudFixture::TearDown();
    }
    // Asks the log anew on every call, so a list taken before a push does not grow with it.
    QList<StandinBackend::LoggedRequest> tracking() { return standin->requests(QStringLiteral("tracking")); }
    // Writes the ticket to the database, then reloads the workshop's lists so that they know it
    // too. The returned copy carries the new database id, which payments need; 20.0 is already
    // paid and the creation time lies one minute back.
    DeviceModel storedTicket(const QString& id, double estimated = 100.0)
    {
        DeviceModel d = records::ticket(id, clock.nowMs() - 60'000);
        d.estimatedCost = estimated;
        d.paid = 20.0;
        d.id = AppDatabase::instance().tickets().insertDevice(d);
        workshop().loadData();
        return d;
    }
    std::unique_ptr<TrackingFeed> feed;
};

TEST_F(TrackingFeedTest, RecordCarriesItsMembersInOrderWithTheTokenLast)
{
    // The blanks around the token are there to be trimmed: the record is expected to end with
    // "secret-token".
    workshop().plain().trackingApiToken = QStringLiteral(" secret-token ");
    workshop().saveSetting(Setting::currencyCode, QStringLiteral("iqd"));
    workshop().saveSetting(Setting::workshopPhone, QStringLiteral("+964 770 000 1111"));
    DeviceModel ticket = storedTicket(QStringLiteral("20000001"), 150.456);
    // Set on the local copy only, after the ticket was stored, so the record has to take the phone
    // from the ticket handed to the push.
    ticket.customerPhone = QStringLiteral("+964 770 123 4567");
    DevicePaymentModel payment;
    payment.deviceId = *ticket.id;
    payment.amount = 30.0;
    payment.createdAt = clock.nowMs();
    // The later payment is a row of its own while the ticket's paid stays 20; the reload below
    // brings it into the lists. Remaining is then 150.456 - 20 - 30 = 100.456, sent as 100.46.
    AppDatabase::instance().tickets().insertDevicePaymentsBatch({payment}, clock.nowMs());
    workshop().loadData();

    finish(feed->syncDeviceToTracking(ticket));

    const auto sent = tracking();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().header("content-type"), "application/json; charset=utf-8");
    // ordered_json keeps the members as they arrived; the plain json type would sort them by name
    // and hide a wrong order.
    const ordered_json record = sent.first().json();
    std::vector<std::string> keys;
    for (const auto& [key, value] : record.items())
        keys.push_back(key);
    const std::vector<std::string> expected = {
        "service", "action", "installId", "ticketId", "customerName", "customerPhoneLocal", "customerPhoneLast4",
        "deviceModel", "issue", "status", "estimatedCost", "paid", "partCost", "remaining", "currency", "currencyCode",
        "currencySymbol", "note", "workshopName", "workshopLogoDataUri", "workshopPhone", "workshopAddress",
        "trackingPagePrimaryColor", "expectedDeliveryAtMs", "createdAtMs", "updatedAtMs", "token"};
    // Compares names, number and order at once, so a member added to or dropped from the record
    // must be changed in this list as well.
    EXPECT_EQ(keys, expected);
    // A part cost that is not known stays in the record as null; the member is not left out.
    EXPECT_TRUE(record.at("partCost").is_null());
    EXPECT_EQ(record.at("estimatedCost").get<double>(), 150.46);
    EXPECT_EQ(record.at("remaining").get<double>(), 100.46);  // less the intake and the later payment
    EXPECT_EQ(record.at("currency"), "IQD");
    EXPECT_EQ(record.at("currencyCode"), "IQD");
    EXPECT_EQ(record.at("currencySymbol"), "د.ع");
    EXPECT_EQ(record.at("customerPhoneLast4"), "4567");
    EXPECT_EQ(record.at("trackingPagePrimaryColor"), "#059669");
    EXPECT_EQ(record.at("expectedDeliveryAtMs"), 0);
    EXPECT_EQ(record.at("token"), "secret-token");
    // The lock code and the technician's name must stay out of a record that feeds a public page.
    EXPECT_FALSE(record.contains("deviceLockCode"));
    EXPECT_FALSE(record.contains("technicianName"));
}

// The braces around the first value of a case fill the NamedCase base, from which the test's name
// is taken.
struct CurrencyCase : NamedCase
{
    const char* setting;
    const char* code;
    const char* symbol;
};

// WithParamInterface adds the parameter to a fixture that is already a test class; TestWithParam
// would bring in a second ::testing::Test base.
class TrackingCurrency : public TrackingFeedTest, public ::testing::WithParamInterface<CurrencyCase>
{
};

TEST_P(TrackingCurrency, CodeAndSymbolFollowTheSetting)
{
    workshop().saveSetting(Setting::currencyCode, QString::fromLatin1(GetParam().setting));
    const ordered_json record = feed->buildTrackingPayload(records::ticket(QStringLiteral("20000002")), 0);
    EXPECT_EQ(record.at("currency"), GetParam().code);
    EXPECT_EQ(record.at("currencySymbol"), GetParam().symbol);
}

// A lower-case code is raised to upper case, a supported code without an Arabic symbol serves as
// its own symbol, and an unsupported one turns both members into USD.
INSTANTIATE_TEST_SUITE_P(Codes, TrackingCurrency,
                         ::testing::Values(CurrencyCase{{"ArabCurrencyInLowerCase"}, "iqd", "IQD", "د.ع"},
                                           CurrencyCase{{"OtherCurrencyKeepsItsCode"}, "USD", "USD", "USD"},
                                           CurrencyCase{{"UnsupportedBecomesUsd"}, "ZZZ", "USD", "USD"}),
                         CaseName());

struct PhoneCase : NamedCase
{
    const char* phone;
    const char* last4;
};

// The function under test is static, so these cases need neither the cloud fixture nor a feed.
class TrackingPhone : public ::testing::TestWithParam<PhoneCase>
{
};

TEST_P(TrackingPhone, LastFourDigitsOnly)
{
    EXPECT_EQ(TrackingFeed::trackingPhoneLast4(QString::fromUtf8(GetParam().phone)), QString::fromLatin1(GetParam().last4));
}

// Signs, blanks and letters are skipped: "+964 770 123 4567" gives 4567. Fewer than four digits
// are returned as they are, and none at all gives an empty string.
INSTANTIATE_TEST_SUITE_P(Phones, TrackingPhone,
                         ::testing::Values(PhoneCase{{"PlusAndSpaces"}, "+964 770 123 4567", "4567"},
                                           PhoneCase{{"TwoDigits"}, "12", "12"},
                                           PhoneCase{{"NoDigits"}, "phone", ""}),
                         CaseName());

TEST_F(TrackingFeedTest, ColourDropsItsAlpha)
{
    // The top byte 0x80 is the alpha and the lower three, 12 3A BC, are the colour. The value
    // exceeds a signed 32-bit integer, hence qint64.
    workshop().saveSetting(Setting::trackingPagePrimaryColorValue, qint64(0x80123ABCLL));
    EXPECT_EQ(feed->trackingPagePrimaryColorHex(), u"#123ABC");
}

TEST_F(TrackingFeedTest, UnauthorisedIsWarnedOncePerRun)
{
    ASSERT_TRUE(standin->setOptions({{"token", "the-real-one"}}));
    const DeviceModel ticket = storedTicket(QStringLiteral("20000003"));
    finish(feed->syncDeviceToTracking(ticket));
    finish(feed->deleteDeviceFromTracking(ticket));
    // The third request fails in another way, with a plain 500, which must not put a further
    // message after the warning.
    ASSERT_TRUE(standin->script({{"service", "tracking"}, {"action", "upsert"}, {"status", 500}, {"body", {{"ok", false}}}}));
    finish(feed->syncDeviceToTracking(ticket));

    // All three requests reached the service: a refusal silences the warning that would follow,
    // not the pushes themselves.
    EXPECT_EQ(tracking().size(), 3);
    int warnings = 0;
    // Counts by title, the first argument of the recorded signal, so other messages do not disturb
    // the result.
    for (const QList<QVariant>& snack : *snacks)
        warnings += snack.at(0).toString() == u"Tracking warning" ? 1 : 0;
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(lastSnack(), u"Tracking sync authorization failed. The app will keep working locally.");
    EXPECT_TRUE(feed->authWarningShown());
}

TEST_F(TrackingFeedTest, DeleteNamesTheTicketAndBlankIdsSendNothing)
{
    // The blanks around the id are stored with the ticket, yet the removal must name it as
    // "20000004".
    const DeviceModel ticket = storedTicket(QStringLiteral(" 20000004 "));
    finish(feed->deleteDeviceFromTracking(ticket));
    ASSERT_EQ(tracking().size(), 1);
    // Equality of ordered_json covers the order too, so the removal consists of exactly these four
    // members in this sequence.
    EXPECT_EQ(tracking().first().json(),
              ordered_json({{"service", "tracking"}, {"action", "delete"}, {"installId", "KV-TEST-INSTALL"}, {"ticketId", "20000004"}}));

    // A ticket id of blanks alone and, below, an empty install id each stop a request before it is
    // sent; the count stays at the one removal from above.
    finish(feed->syncDeviceToTracking(records::ticket(QStringLiteral("  "))));
    workshop().status().setInstallId(QString());
    finish(feed->syncDeviceToTracking(ticket));
    finish(feed->deleteDeviceFromTracking(ticket));
    EXPECT_EQ(tracking().size(), 1);
}

TEST_F(TrackingFeedTest, NewerPushOfOneTicketWaitsForTheOneInFlightAndReplacesOlderWaitingOnes)
{
    DeviceModel ticket = storedTicket(QStringLiteral("20000005"));
    // The first answer is held so that the later pushes find it in flight.
    ASSERT_TRUE(standin->script({{"service", "tracking"}, {"action", "upsert"}, {"delayMs", 300}, {"body", {{"ok", true}}}}));
    // A QCoro task starts running when it is called, so this push is already under way before
    // finish() waits for it. The three statuses 0, 1 and 2 tell the pushes apart.
    QCoro::Task<void> first = feed->syncDeviceToTracking(ticket);
    ticket.status = 1;
    QCoro::Task<void> second = feed->syncDeviceToTracking(ticket);
    ticket.status = 2;
    QCoro::Task<void> third = feed->syncDeviceToTracking(ticket);
    // The second push is waited for first: its record is replaced by the third and never sent, but
    // its task must still complete.
    finish(std::move(second));
    finish(std::move(third));
    finish(std::move(first));

    const auto sent = tracking();
    ASSERT_EQ(sent.size(), 2);
    // The request in flight keeps the status it was called with, and the one that follows carries
    // the newest; status 1 never reaches the service.
    EXPECT_EQ(sent.at(0).json().at("status"), 0);
    EXPECT_EQ(sent.at(1).json().at("status"), 2);
}

TEST_F(TrackingFeedTest, FirstPushOfTheRunSendsEveryTicketDecodesTheLogoOnceThenAnnouncesTheStore)
{
    // The logo must lie in workshop_logo below the documents directory given to the feed in SetUp,
    // or it would not be read.
    const QString logo = QDir(path(QStringLiteral("documents/workshop_logo"))).filePath(QStringLiteral("logo.png"));
    QDir().mkpath(QFileInfo(logo).absolutePath());
    QImage image(600, 300, QImage::Format_ARGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(logo));
    workshop().saveSetting(Setting::workshopLogoPath, logo);
    for (int i = 0; i < 5; ++i)
        AppDatabase::instance().tickets().insertDevice(records::ticket(QStringLiteral("3000000%1").arg(i)));
    // The tickets went straight into the database; the feed sees them only after this reload.
    workshop().loadData();
    int announced = 0;
    Subscription announcing = workshop().hooks().storeProfileChanged.subscribe(QStringLiteral("test"), [&announced] { ++announced; });

    finish(feed->syncAllDevicesToTrackingOnce());
    // The second call must do nothing: there are still five requests, not ten, and one
    // announcement.
    finish(feed->syncAllDevicesToTrackingOnce());

    const auto sent = tracking();
    ASSERT_EQ(sent.size(), 5);
    // Five records carry the logo, but the file is decoded for the first and reused for the
    // others.
    EXPECT_EQ(feed->logoCache().decodeCount(), 1);
    EXPECT_EQ(announced, 1);
    const std::string uri = sent.first().json().at("workshopLogoDataUri").get<std::string>();
    const std::string prefix = "data:image/png;base64,";
    // rfind with position 0 tests only the start of the string. It is an ASSERT because the substr
    // below relies on the prefix being there.
    ASSERT_EQ(uri.rfind(prefix, 0), 0u);
    const QImage decoded = QImage::fromData(QByteArray::fromBase64(QByteArray::fromStdString(uri.substr(prefix.size()))), "PNG");
    // The longer side is brought to 128 and the ratio kept: 600 x 300 becomes 128 x 64.
    EXPECT_EQ(decoded.size(), QSize(128, 64));
    // The handler refers to the local counter, so it is detached while that still exists.
    announcing.leave();
}

// The push of every ticket follows the list as it stands at each turn: with the first push in
// flight, one ticket is deleted, one changed and one added. The deleted one is never sent, the
// changed one goes as it now is, the added one (newest, so before every turn) is not reached,
// and every other goes once, in the list's order (latest first, a shared time by the higher id).
TEST_F(TrackingFeedTest, PushOfEveryTicketFollowsTheListReloadedWhileItRuns)
{
    const qint64 now = clock.nowMs();
    // Entries 2 and 3 share a time on purpose: 3 is inserted later, has the higher id and is
    // therefore listed before 2.
    const qint64 createdAt[] = {now - 60'000, now - 120'000, now - 180'000, now - 180'000, now - 240'000, now - 300'000};
    std::vector<DeviceModel> stored;
    for (int i = 0; i < 6; ++i) {
        DeviceModel d = records::ticket(QStringLiteral("4000000%1").arg(i), createdAt[i]);
        // The id is kept in the copy because the deletion and the update below address their rows
        // by it.
        d.id = AppDatabase::instance().tickets().insertDevice(d);
        stored.push_back(d);
    }
    workshop().loadData();
    std::vector<std::string> listed;
    for (const DeviceModel& d : workshop().lists().tickets().devices())
        listed.push_back(d.ticketId.toStdString());
    // Checks the starting order first, since the expected sequence at the end means nothing
    // without it.
    ASSERT_EQ(listed, (std::vector<std::string>{"40000000", "40000001", "40000003", "40000002", "40000004", "40000005"}));

    ASSERT_TRUE(standin->script({{"service", "tracking"}, {"action", "upsert"}, {"delayMs", 300}, {"body", {{"ok", true}}}}));
    // Runs up to the delayed answer for 40000000 and then hands control back, so the changes below
    // fall between the first turn and the second.
    QCoro::Task<void> pass = feed->syncAllDevicesToTrackingNow();
    ASSERT_EQ(AppDatabase::instance().tickets().deleteDeviceById(*stored[3].id), 1);
    DeviceModel changed = stored[4];
    changed.status = 2;
    ASSERT_EQ(AppDatabase::instance().tickets().updateDevice(changed), 1);
    AppDatabase::instance().tickets().insertDevice(records::ticket(QStringLiteral("40000009"), now));
    // The running pass follows the workshop's lists, not the database, so the three changes reach
    // it through this reload.
    workshop().loadData();
    finish(std::move(pass));

    std::vector<std::string> sent;
    for (const auto& request : tracking())
        sent.push_back(request.json().at("ticketId").get<std::string>());
    EXPECT_EQ(sent, (std::vector<std::string>{"40000000", "40000001", "40000002", "40000004", "40000005"}));
    ASSERT_EQ(tracking().size(), 5);
    // Index 3 is 40000004, the ticket changed during the pass; status 2 shows it was not sent from
    // a copy taken at the start.
    EXPECT_EQ(tracking().at(3).json().at("status"), 2);
}

// A logo path outside this installation's logo folder (a restore brought it from elsewhere) is
// never opened: the record goes without a logo, whatever file the path names.
TEST_F(TrackingFeedTest, ALogoOutsideTheLogoFolderIsNeverRead)
{
    // A valid picture, so an empty logo in the record can only come from where the file lies, not
    // from what it holds.
    const QString outside = path(QStringLiteral("documents/logo.png"));
    // The folder has to exist for the last path, which starts inside it and leaves it through
    // "..", to lead to the real picture.
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("documents/workshop_logo"))));
    QImage image(60, 30, QImage::Format_ARGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(outside));
    AppDatabase::instance().tickets().insertDevice(records::ticket(QStringLiteral("30000001")));
    workshop().loadData();
    for (const QString& logo : {QStringLiteral("//host/share/logo.png"), QStringLiteral("\\\\host\\share\\logo.png"),
                                QStringLiteral("/etc/passwd"), outside,
                                path(QStringLiteral("documents/workshop_logo/../logo.png"))}) {
        SCOPED_TRACE(logo.toStdString());
        workshop().saveSetting(Setting::workshopLogoPath, logo);
        const ordered_json record = feed->buildTrackingPayload(workshop().lists().tickets().devices()[0], 0);
        EXPECT_EQ(record.at("workshopLogoDataUri"), "");
    }
    // Counts over all five paths: not one of them got as far as decoding.
    EXPECT_EQ(feed->logoCache().decodeCount(), 0);
}

} // namespace
