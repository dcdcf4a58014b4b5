#include "support/looks.h"
#include "support/qml_loader.h"
#include "support/store_files.h"
#include "support/workshop_fixture.h"

#include <gtest/gtest.h>

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QSignalSpy>

// The red card that stays over every page once the background check finds the store file
// damaged, shown by the whole application over a real store file.

namespace {

class StoreDamageBanner : public WorkshopFixture
{
protected:
    // Starts the controller over the store (damaged first when asked), waits for the
    // background check's verdict and shows the application.
    QObject* showApp(QmlLoader& loader, bool damaged, const char* language = "en", const char* theme = "light")
    {
        workshop().saveSetting(Setting::appLanguage, QString::fromLatin1(language));
        workshop().saveSetting(Setting::themePreference, QString::fromLatin1(theme));
        workshop().saveSetting(Setting::privacyPolicyAcceptedAtMs, 1);
        workshop().saveSetting(Setting::startupHintShownAtMs, 1);
        workshop().saveSetting(Setting::officialPagePromptShownAtMs, 1);
        controller.reset();
        if (damaged) {
            const QString file = AppDatabase::instance().database().path();
            AppDatabase::resetForTests(databaseFolder());
            if (!damageStoreIndex(file, "idx_discount_coupons_phone"))
                ADD_FAILURE() << "the store file could not be damaged";
        }
        QSignalSpy checked(workshop().storeDamage(), &StoreDamageNotice::checked);
        startUp();
        if (checked.isEmpty() && !checked.wait(60000))
            ADD_FAILURE() << "the integrity check never answered";
        // The check's own report goes to the log, which is what a damaged store should do.
        loader.allowWarnings(QRegularExpression(QStringLiteral("^The store failed its integrity check")));
        QObject* app = loader.load(QUrl(QStringLiteral("qrc:/Korvanta/Shell/KorvantaApp.qml")));
        if (app)
            loader.settle();
        return app;
    }
};

TEST_F(StoreDamageBanner, SoundStoreShowsNoBanner)
{
    QmlLoader loader;
    ASSERT_TRUE(showApp(loader, false));
    EXPECT_FALSE(workshop().storeDamage()->isDamaged());
    QQuickItem* banner = loader.find(QStringLiteral("storeDamageBanner"));
    ASSERT_TRUE(banner);
    EXPECT_FALSE(banner->isVisible());
}

class StoreDamageBannerLooks : public StoreDamageBanner, public ::testing::WithParamInterface<Look> {};

TEST_P(StoreDamageBannerLooks, DamagedStoreShowsTheBannerOverThePage)
{
    QmlLoader loader;
    ASSERT_TRUE(showApp(loader, true, GetParam().language, GetParam().theme));
    ASSERT_TRUE(workshop().storeDamage()->isDamaged());
    QQuickItem* banner = loader.find(QStringLiteral("storeDamageBanner"));
    ASSERT_TRUE(banner);
    EXPECT_TRUE(banner->isVisible());
    EXPECT_EQ(banner->property("message").toString(), workshop().storeDamage()->message());
    EXPECT_FALSE(workshop().storeDamage()->message().isEmpty());
    // Inside the window, above the bottom edge, wider than it is tall.
    const QRectF onScreen = banner->mapRectToScene(QRectF(0, 0, banner->width(), banner->height()));
    EXPECT_TRUE(QRectF(0, 0, loader.window()->width(), loader.window()->height()).contains(onScreen));
    EXPECT_GT(onScreen.width(), onScreen.height());

    // It stays when the user moves on to another page.
    workshop().status().setShellIndex(3);
    loader.settle();
    EXPECT_TRUE(banner->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Looks, StoreDamageBannerLooks, ::testing::ValuesIn(kLooks), LookName());

} // namespace
