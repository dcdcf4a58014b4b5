#include "shell/official_page_prompt.h"

#include "shell_fixture.h"
#include "support/qml_loader.h"

#include <QtCore/QCoreApplication>
#include <QtQml/QQmlEngine>
#include <QtQml/QQmlComponent>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtQuickControls2/QQuickStyle>
#include <QtTest/QTest>

#include <ostream>

namespace {

struct Look
{
    const char* language;
    const char* theme;
};
void PrintTo(const Look& l, std::ostream* os)
{
    *os << l.language << "-" << l.theme;
}

const Look kLooks[] = {{"ar", "light"}, {"ar", "dark"}, {"en", "light"}, {"en", "dark"}, {"ckb", "light"}, {"ckb", "dark"}};

QUrl shellPage(const char* name)
{
    return QUrl(QStringLiteral("qrc:/Korvanta/Shell/%1.qml").arg(QLatin1String(name)));
}

QQuickItem* findItem(QObject* root, const char* objectName)
{
    if (!root)
        return nullptr;
    if (root->objectName() == QLatin1String(objectName))
        return qobject_cast<QQuickItem*>(root);
    return root->findChild<QQuickItem*>(QLatin1String(objectName));
}

// Renders a couple of frames so that layouts, loaders and painted items all run.
void settle(QmlLoader& loader)
{
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::processEvents();
        if (QQuickWindow* w = loader.window())
            w->grabWindow();
    }
}

class ShellPages : public ShellFixture, public ::testing::WithParamInterface<Look>
{
protected:
    void SetUp() override
    {
        // The style can be chosen only before the first QML load of the process.
        static const bool styled = [] {
            QQuickStyle::setStyle(QStringLiteral("Basic"));
            return true;
        }();
        (void)styled;
        ShellFixture::SetUp();
        workshop().saveSetting(Setting::appLanguage, QString::fromLatin1(GetParam().language));
        workshop().saveSetting(Setting::themePreference, QString::fromLatin1(GetParam().theme));
    }
    void answerBoth()
    {
        workshop().saveSetting(Setting::privacyPolicyAcceptedAtMs, 1);
        workshop().saveSetting(Setting::startupHintShownAtMs, 1);
    }
};

TEST_P(ShellPages, GatePagesLoadWithoutWarnings)
{
    QmlLoader loader;
    QObject* gate = loader.load(shellPage("SplashGatePage"));
    ASSERT_TRUE(gate) << loader.warnings().join(QLatin1Char('\n')).toStdString();
    settle(loader);
    EXPECT_TRUE(findItem(gate, "splashScreen"));

    workshop().setIsBootstrapped(true);
    settle(loader);
    EXPECT_TRUE(findItem(gate, "consentPage"));

    workshop().saveSetting(Setting::privacyPolicyAcceptedAtMs, 1);
    settle(loader);
    EXPECT_TRUE(findItem(gate, "hintPage"));
    loader.expectNoWarnings();
}

TEST_P(ShellPages, EverySectionOfTheMainShellLoadsWithoutWarnings)
{
    answerBoth();
    QmlLoader loader;
    QObject* shell = loader.load(shellPage("MainShell"));
    ASSERT_TRUE(shell) << loader.warnings().join(QLatin1Char('\n')).toStdString();
    for (int section = 0; section < 6; ++section) {
        workshop().setShellIndex(section);
        settle(loader);
        QQuickItem* title = findItem(shell, "headerTitle");
        ASSERT_TRUE(title);
        EXPECT_FALSE(title->property("text").toString().isEmpty());
    }
    loader.expectNoWarnings();
}

TEST_P(ShellPages, RootViewMirrorsForEveryLanguageButEnglish)
{
    QmlLoader loader;
    QObject* app = loader.load(shellPage("KorvantaApp"));
    ASSERT_TRUE(app) << loader.warnings().join(QLatin1Char('\n')).toStdString();
    settle(loader);
    QQuickItem* frame = findItem(app, "rootFrame");
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->property("isMirrored").toBool(), QLatin1String(GetParam().language) != QLatin1String("en"));
    loader.expectNoWarnings();
}

// The install-id copy confirms with its own light card for 2 s; every other message keeps
// the shared look and the controller's time.
class ShellFeedback : public ShellFixture
{
protected:
    QObject* showShell(QmlLoader& loader)
    {
        workshop().saveSetting(Setting::appLanguage, QStringLiteral("en"));
        workshop().setInstallId(QStringLiteral("KVD_7F3A9C21E4B0"));
        workshop().setIsBootstrapped(true);
        workshop().saveSetting(Setting::privacyPolicyAcceptedAtMs, 1);
        workshop().saveSetting(Setting::startupHintShownAtMs, 1);
        workshop().saveSetting(Setting::officialPagePromptShownAtMs, 1);
        QObject* app = loader.load(shellPage("KorvantaApp"));
        if (app)
            settle(loader);
        return app;
    }
};

TEST_F(ShellFeedback, InstallIdCopyShowsItsOwnTwoSecondConfirmation)
{
    QmlLoader loader;
    QObject* app = showShell(loader);
    ASSERT_TRUE(app) << loader.warnings().join(QLatin1Char('\n')).toStdString();
    QQuickItem* chip = findItem(app, "installIdChip");
    QQuickItem* snack = findItem(app, "snackBar");
    ASSERT_TRUE(chip);
    ASSERT_TRUE(snack);

    workshop().showInfo(QStringLiteral("Plain message"));
    settle(loader);
    EXPECT_TRUE(snack->isVisible());
    EXPECT_FALSE(snack->property("confirmation").toBool());
    EXPECT_EQ(snack->property("shownDuration").toInt(), workshop().snackDurationMs());

    // The gate's page transition may still be moving the shell: press the chip itself.
    ASSERT_TRUE(QMetaObject::invokeMethod(chip, "clicked"));
    settle(loader);
    EXPECT_TRUE(snack->isVisible());
    EXPECT_TRUE(snack->property("confirmation").toBool());
    EXPECT_EQ(snack->property("shownDuration").toInt(), 2000);
    EXPECT_EQ(snack->property("message").toString(), QStringLiteral("Install ID copied"));
    loader.expectNoWarnings();
}

INSTANTIATE_TEST_SUITE_P(Looks, ShellPages, ::testing::ValuesIn(kLooks),
                         [](const auto& info) {
                             return std::string(info.param.language) + "_" + info.param.theme;
                         });

} // namespace
