#include "settings_fixture.h"
#include "support/named_case.h"
#include "support/qml_loader.h"

#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

namespace {

struct LookCase : NamedCase
{
    const char* language;
    const char* theme;
};

class SettingsPageView : public SettingsFixture, public ::testing::WithParamInterface<LookCase>
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        workshop().saveSetting(Setting::appLanguage, QString::fromLatin1(GetParam().language));
        workshop().saveSetting(Setting::themePreference, QString::fromLatin1(GetParam().theme));
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
    }
    QObject* loadPage(int width)
    {
        return loader.loadText("import QtQuick\nimport Korvanta.Settings\nSettingsPage { anchors.fill: parent }\n", {},
                               width, 900);
    }
    void click(QQuickItem* item)
    {
        loader.settle();
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(loader.window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        loader.settle();
        QTest::mouseMove(loader.window(), QPoint(1, 1), 0);
    }
    QmlLoader loader;
};

TEST_P(SettingsPageView, ShowsEveryTileAndOpensItsOwnSheetsAndPickers)
{
    ASSERT_NE(loadPage(1288), nullptr);
    loader.settle();
    for (const SettingsTile& tile : SettingsOperations::tileTable())
        EXPECT_NE(loader.find(tile.key + QStringLiteral("Tile")), nullptr) << tile.key.toStdString();
    EXPECT_DOUBLE_EQ(loader.find(QStringLiteral("workshopTile"))->width(), 620);

    click(loader.find(QStringLiteral("workshopTile")));
    QQuickItem* name = loader.find(QStringLiteral("workshopNameField"));
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->isVisible());
    click(loader.find(QStringLiteral("sectionSheetCloseButton")));

    click(loader.find(QStringLiteral("languageThemeTile")));
    EXPECT_NE(loader.find(QStringLiteral("appLanguageBox")), nullptr);
    click(loader.find(QStringLiteral("sectionSheetCloseButton")));

    click(loader.find(QStringLiteral("countryCurrencyTile")));
    QQuickItem* country = loader.find(QStringLiteral("countryCard"));
    ASSERT_NE(country, nullptr);
    click(country);
    EXPECT_FALSE(loader.findAll(QStringLiteral("countryPickerRow")).isEmpty());
    loader.expectNoWarnings();
}

INSTANTIATE_TEST_SUITE_P(Looks, SettingsPageView, ::testing::Values(
    LookCase{{"ArabicLight"}, "ar", "light"}, LookCase{{"EnglishDark"}, "en", "dark"},
    LookCase{{"KurdishDark"}, "ckb", "dark"}),
    CaseName());

class SettingsPageLanguage : public SettingsFixture
{
protected:
    QmlLoader loader;
};

// Choosing English turns the page left to right at once, and Arabic back; a narrow window
// shows one column.
TEST_F(SettingsPageLanguage, LanguageSwitchFlipsTheMirroring)
{
    workshop().saveSetting(Setting::appLanguage, QStringLiteral("ar"));
    loader.engine().addImportPath(QStringLiteral("qrc:/"));
    ASSERT_NE(loader.loadText("import QtQuick\nimport Korvanta.Settings\nSettingsPage { anchors.fill: parent }\n", {},
                              979, 900),
              nullptr);
    loader.settle();
    QQuickItem* summary = loader.find(QStringLiteral("tileSummary"));
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->property("effectiveHorizontalAlignment").toInt(), int(Qt::AlignRight));
    EXPECT_DOUBLE_EQ(loader.find(QStringLiteral("workshopTile"))->width(), 979 - 36);

    ASSERT_TRUE(workshop().updateAppLanguage(QStringLiteral("en")));
    loader.settle();
    EXPECT_EQ(summary->property("effectiveHorizontalAlignment").toInt(), int(Qt::AlignLeft));
    ASSERT_TRUE(workshop().updateAppLanguage(QStringLiteral("ar")));
    loader.settle();
    EXPECT_EQ(summary->property("effectiveHorizontalAlignment").toInt(), int(Qt::AlignRight));
    loader.expectNoWarnings();
}

} // namespace
