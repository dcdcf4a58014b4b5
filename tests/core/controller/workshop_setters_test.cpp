/*
 * Exercises the workshop controller's save calls and compares what the settings table holds with
 * what the controller shows. Side effects are checked with them: messages counted by a signal spy,
 * pushes to the tracking page counted by a subscription, and the data version, compared with the
 * fixture's clock. A successful save changes row and field together. The write-failure tests drop
 * the settings table first and expect a false result, one error message and the old value still
 * shown. The last test writes a version inside a transaction that is rolled back.
 */
#include "support/workshop_fixture.h"

#include "data/sql_connection.h"

#include <gtest/gtest.h>

#include <QtTest/QSignalSpy>

namespace {

class WorkshopSetters : public WorkshopFixture
{
protected:
    // The locale is set before startUp(), because the first load takes the country from the device
    // when no row gives one. The spy and the subscription come after it, so nothing shown or
    // pushed during the start is counted.
    void SetUp() override
    {
        WorkshopFixture::SetUp();
        device.locale = QStringLiteral("en_US");
        startUp();
        shown = std::make_unique<QSignalSpy>(workshop().feedback(), &WorkshopFeedback::snackRequested);
        trackingPush = workshop().hooks().trackingProfileChanged.subscribe(QStringLiteral("syncAllDevicesToTrackingNow"),
                                                                           [this] { ++trackingPushes; });
    }
    // A missing row and an empty one both come back as an empty text, so this cannot prove that a
    // row exists.
    QString setting(const char* key) { return storedSettings().value(QLatin1String(key)); }
    // Makes every later settings write fail.
    void breakSettingsTable() { AppDatabase::instance().database().exec(QStringLiteral("DROP TABLE settings")); }
    // Exactly one message, an error, since the last one looked at.
    void expectOneError()
    {
        // Guards the at(0) calls below. A failed ASSERT leaves only this helper, not the calling
        // test, and skips the clear(), so the leftover messages also upset the next call.
        ASSERT_EQ(shown->count(), 1);
        EXPECT_EQ(shown->at(0).at(0).toString(), QStringLiteral("Error"));
        EXPECT_TRUE(shown->at(0).at(2).toBool());
        shown->clear();
    }

    // Arguments of a recorded message as the tests read them: 0 is the title ("Done" or "Error"),
    // 1 the text, 2 true for an error.
    std::unique_ptr<QSignalSpy> shown;
    int trackingPushes = 0;
    // Declared after the counter its callback increments: members are destroyed in reverse order,
    // so the subscription goes first.
    Subscription trackingPush;
};

TEST_F(WorkshopSetters, IdentityKeepsTheNameAsTypedTrimsTheRestAndFillsTheSlug)
{
    // With an empty slug argument the slug is made from the name: "  Al Noor " loses its outer
    // spaces, goes to lower case and gets a hyphen for the inner space.
    ASSERT_TRUE(workshop().saveWorkshopIdentity(QStringLiteral("  Al Noor "), QStringLiteral(" 0770 "),
                                                QStringLiteral(" Erbil "), QString()));
    EXPECT_EQ(setting("workshopName"), QStringLiteral("  Al Noor "));
    EXPECT_EQ(setting("workshopPhone"), QStringLiteral("0770"));
    EXPECT_EQ(setting("workshopAddress"), QStringLiteral("Erbil"));
    EXPECT_EQ(setting("workshopStoreSlug"), QStringLiteral("al-noor"));
    EXPECT_EQ(workshop().settings().onlineStore().workshopStoreSlug(), QStringLiteral("al-noor"));
    EXPECT_EQ(workshop().settings().cloud().localDataVersionMs(), clock.nowMs());
    EXPECT_EQ(trackingPushes, 1);
    ASSERT_EQ(shown->count(), 1);
    EXPECT_EQ(shown->at(0).at(0).toString(), QStringLiteral("Done"));
    EXPECT_EQ(shown->at(0).at(1).toString(), QStringLiteral("Workshop info saved"));
    EXPECT_FALSE(shown->at(0).at(2).toBool());

    // A blank name is the default one; a blank slug keeps the slug the workshop has.
    ASSERT_TRUE(workshop().saveWorkshopIdentity(QStringLiteral("  "), QString(), QString(), QString(), false));
    EXPECT_EQ(setting("workshopName"), QStringLiteral("Korvanta"));
    EXPECT_EQ(setting("workshopStoreSlug"), QStringLiteral("al-noor"));
    // The last argument, false, saves without a message, so the count is still the one from the
    // first save.
    EXPECT_EQ(shown->count(), 1);
}

TEST_F(WorkshopSetters, FailedIdentityWriteShowsErrorAndKeepsWhatWasShown)
{
    const QString before = workshop().settings().identity().workshopName();
    const qint64 version = workshop().settings().cloud().localDataVersionMs();
    // From here on only the controller's own values can be compared, as the rows are gone with the
    // table.
    breakSettingsTable();
    EXPECT_FALSE(workshop().saveWorkshopIdentity(QStringLiteral("New name"), QStringLiteral("1"), QStringLiteral("2"),
                                                 QStringLiteral("new-slug")));
    EXPECT_EQ(workshop().settings().identity().workshopName(), before);
    EXPECT_TRUE(workshop().settings().identity().workshopPhone().isEmpty());
    EXPECT_TRUE(workshop().settings().onlineStore().workshopStoreSlug().isEmpty());
    EXPECT_EQ(workshop().settings().cloud().localDataVersionMs(), version);
    EXPECT_EQ(trackingPushes, 0);
    ASSERT_EQ(shown->count(), 1);
    EXPECT_EQ(shown->at(0).at(0).toString(), QStringLiteral("Error"));
    EXPECT_TRUE(shown->at(0).at(2).toBool());
}

TEST_F(WorkshopSetters, ThemeIsNormalisedAndOnlyAChangeBumpsTheVersion)
{
    ASSERT_TRUE(workshop().appearance()->updateThemePreference(QStringLiteral(" Dark ")));
    EXPECT_EQ(setting("themePreference"), QStringLiteral("dark"));
    EXPECT_EQ(workshop().settings().cloud().localDataVersionMs(), clock.nowMs());

    clock.advance(1000);
    ASSERT_TRUE(workshop().appearance()->updateThemePreference(QStringLiteral("dark")));
    // " Dark " was already held as "dark", so this save is no change: the version stays at the
    // first save's time, which is now 1000 ms back. A bump would have made it equal to the clock.
    EXPECT_EQ(workshop().settings().cloud().localDataVersionMs(), clock.nowMs() - 1000);

    // An unknown theme is accepted and becomes "system", so the call still succeeds. The failed
    // save further down must leave that value in place.
    ASSERT_TRUE(workshop().appearance()->updateThemePreference(QStringLiteral("sepia")));
    EXPECT_EQ(workshop().settings().appearance().themePreference(), QStringLiteral("system"));
    EXPECT_EQ(shown->count(), 0);

    breakSettingsTable();
    EXPECT_FALSE(workshop().appearance()->updateThemePreference(QStringLiteral("light")));
    EXPECT_EQ(workshop().settings().appearance().themePreference(), QStringLiteral("system"));
    EXPECT_EQ(shown->count(), 1);
}

TEST_F(WorkshopSetters, TrackingColourIsStoredOpaqueAndARepeatPushesNothing)
{
    // The alpha byte 0x80 is replaced by ff and the other three bytes stay: 0x8012AB34 is stored
    // as ff12ab34.
    ASSERT_TRUE(workshop().appearance()->updateTrackingPagePrimaryColorValue(0x8012AB34LL));
    EXPECT_EQ(setting("trackingPagePrimaryColorValue"), QStringLiteral("ff12ab34"));
    EXPECT_EQ(workshop().appearance()->trackingPagePrimaryColor(), QColor(0x12, 0xAB, 0x34));
    EXPECT_EQ(trackingPushes, 1);
    ASSERT_EQ(shown->count(), 1);
    EXPECT_EQ(shown->at(0).at(1).toString(), QStringLiteral("Tracking page color updated"));

    // Changes the row behind the controller's back. Saving the colour the controller already holds
    // repairs the row, yet neither pushes nor shows a message, so a repeat is recognised by the
    // held value and not by the stored text.
    putSetting(QStringLiteral("trackingPagePrimaryColorValue"), QStringLiteral("tampered"));
    ASSERT_TRUE(workshop().appearance()->updateTrackingPagePrimaryColorValue(0xFF12AB34LL));
    EXPECT_EQ(setting("trackingPagePrimaryColorValue"), QStringLiteral("ff12ab34"));
    EXPECT_EQ(trackingPushes, 1);
    EXPECT_EQ(shown->count(), 1);
}

TEST_F(WorkshopSetters, SavedValueIsStoredShownAndBumpsTheVersionOnlyWhenItChanged)
{
    clock.advance(5000);
    ASSERT_TRUE(workshop().saveSetting(Setting::whatsappDeviceFollowUpDelayDays, 14));
    EXPECT_EQ(workshop().settings().whatsapp().whatsappDeviceFollowUpDelayDays(), 14);
    EXPECT_EQ(setting("whatsappDeviceFollowUpDelayDays"), QStringLiteral("14"));
    EXPECT_EQ(workshop().settings().cloud().localDataVersionMs(), clock.nowMs());
    EXPECT_EQ(setting("localDataVersionMs"), QString::number(clock.nowMs()));

    const qint64 version = workshop().settings().cloud().localDataVersionMs();
    clock.advance(5000);
    // Two different reasons for the version to stand still: the first save repeats the value 14,
    // the second changes a flag but asks to keep the version.
    ASSERT_TRUE(workshop().saveSetting(Setting::whatsappDeviceFollowUpDelayDays, 14));
    ASSERT_TRUE(workshop().saveSetting(Setting::homeProfitHidden, true, {SettingSave::KeepDataVersion}));
    EXPECT_EQ(workshop().settings().cloud().localDataVersionMs(), version);
    // Given a text in two languages, a successful save shows a message, here the English one. The
    // count of one also proves that the saves above, made without texts, showed nothing.
    ASSERT_TRUE(workshop().saveSetting(Setting::onlineStoreSlugLocked, true,
                                       {SettingSave::KeepDataVersion, QStringLiteral("تم"), QStringLiteral("Saved")}));
    ASSERT_EQ(shown->count(), 1);
    EXPECT_EQ(shown->at(0).at(1).toString(), QStringLiteral("Saved"));
    EXPECT_FALSE(shown->at(0).at(2).toBool());
}

TEST_F(WorkshopSetters, FailedWriteShowsErrorAndKeepsTheOldValue)
{
    const qint64 version = workshop().settings().cloud().localDataVersionMs();
    breakSettingsTable();
    // Moves the clock off the recorded version, so a bump made by a failed save would show in the
    // last comparison.
    clock.advance(5000);

    EXPECT_FALSE(workshop().saveSetting(Setting::homeProfitHidden, true));
    EXPECT_FALSE(workshop().settings().home().homeProfitHidden());
    expectOneError();
    EXPECT_FALSE(workshop().saveSetting(Setting::printReceiptNote, QStringLiteral("Thank you")));
    EXPECT_TRUE(workshop().settings().printing().printReceiptNote().isEmpty());
    expectOneError();
    // This counter is read through plain() and not through a settings group, but a failed write
    // must leave it alone in the same way.
    EXPECT_FALSE(workshop().saveSetting(Setting::collectionReceiptSequence, 7));
    EXPECT_EQ(workshop().plain().collectionReceiptSequence, 0);
    expectOneError();
    EXPECT_EQ(workshop().settings().cloud().localDataVersionMs(), version);
}

TEST_F(WorkshopSetters, FeatureSettingWithoutItsCodecIsRefusedNotOverwritten)
{
    putSetting(QStringLiteral("onlineStoreBannersJson"), QStringLiteral("[{\"id\":\"b1\"}]"));
    // The row was put in after the start, so it takes another load for the controller to meet it.
    // With no codec installed the field stays empty while the row keeps its text; saving a new
    // list then would lose the banners that were never read.
    QCoro::waitFor(workshop().loadSettings());
    EXPECT_FALSE(workshop().saveSetting(Setting::onlineStoreBanners, QVariantList{QStringLiteral("new")}));
    EXPECT_TRUE(workshop().settings().onlineStore().onlineStoreBanners().isEmpty());
    EXPECT_EQ(setting("onlineStoreBannersJson"), QStringLiteral("[{\"id\":\"b1\"}]"));
    expectOneError();
}

} // namespace

namespace {

TEST_F(WorkshopSetters, DataVersionBumpInsideAnOperationsTransactionIsPartOfIt)
{
    const QString before = setting("localDataVersionMs");
    const qint64 now = clock.nowMs();
    {
        // The bump joins the transaction already open on this connection, so the rollback takes
        // its row back too. The inner block ends the transaction object before the next bump.
        SqlTransaction transaction(AppDatabase::instance().database());
        workshop().dataVersion().bump(now + 42, LocalDataVersion::Quietly);
        transaction.rollback();
    }
    EXPECT_EQ(setting("localDataVersionMs"), before);
    // One more than the rolled-back value, so the row can be told to come from this bump.
    workshop().dataVersion().bump(now + 43, LocalDataVersion::Quietly);
    EXPECT_EQ(setting("localDataVersionMs"), QString::number(now + 43));
}

} // namespace
