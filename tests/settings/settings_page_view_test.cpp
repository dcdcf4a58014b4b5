/*
 * Loads the settings page, its standalone form and the update section as real QML in a window,
 * then drives them as a user would. A test sets the language, loads a short QML text, lets the
 * loader settle, acts by mouse, keyboard or an invoked signal, and settles again before reading
 * item properties, shown messages or the store. The language and the operations objects have to be
 * in place before the load, because the QML reads them while it is being built. Tests end by
 * expecting no QML warnings, so a broken binding fails a test even when the checked values are
 * right.
 */
#include "settings_fixture.h"
#include "core/settings_values.h"
#include "platform/installer_launcher.h"
#include "settings/update/desktop_update_operations.h"
#include "support/named_case.h"
#include "support/page_look.h"
#include "support/qml_loader.h"

#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <functional>
#include <string>
#include <utility>

namespace {

// One language and theme the whole page is shown in; both are passed on to showInLook as their
// stored codes.
struct LookCase : NamedCase
{
    const char* language;
    const char* theme;
};

// The fixture already derives from GoogleTest's Test class, so the parameter is added through
// WithParamInterface; TestWithParam would bring in a second Test base.
class SettingsPageView : public SettingsFixture, public ::testing::WithParamInterface<LookCase>
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        showInLook(workshop(), {GetParam().language, GetParam().theme});
        // The module Korvanta.Settings is looked up in the program's resources; without this path
        // the import in the loaded text would not be found.
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
    }
    // The height is fixed at 900 and the caller picks the width, which decides the number of
    // columns.
    QObject* loadPage(int width)
    {
        return loader.loadText("import QtQuick\nimport Korvanta.Settings\nSettingsPage { anchors.fill: parent }\n", {},
                               width, 900);
    }
    // Clicks the middle of an item with a real mouse event, so anything lying over the item would
    // take the click. It settles first because the position is worked out from the current layout,
    // and settles again so that a sheet opened by the click is ready. The pointer then goes to the
    // corner, so that it does not rest on whatever now lies under the clicked spot.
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

// Each sheet is closed before the next tile is clicked, since an open sheet would lie between the
// pointer and the page. The country picker is opened from inside its sheet, which checks a second
// level on top of the first.
TEST_P(SettingsPageView, ShowsEveryTileAndOpensItsOwnSheetsAndPickers)
{
    ASSERT_NE(loadPage(1288), nullptr);
    loader.settle();
    // The names looked for are built from the table itself, key plus "Tile", so a tile added to
    // the table without an item on the page fails here and is named in the message.
    for (const SettingsTile& tile : SettingsOperations::tileTable())
        EXPECT_NE(loader.find(tile.key + QStringLiteral("Tile")), nullptr) << tile.key.toStdString();
    // 1288 is the width at which two columns reach their widest items: (1288 - 36 - 12) / 2 = 620.
    // It ties the drawn tile to the layout rule.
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
    // One row is enough to show that the picker opened with content; how many countries it lists
    // is left open.
    EXPECT_FALSE(loader.findAll(QStringLiteral("countryPickerRow")).isEmpty());
    loader.expectNoWarnings();
}

// Arabic and Central Kurdish run right to left and English left to right, so the three looks cover
// both directions and both themes.
INSTANTIATE_TEST_SUITE_P(Looks, SettingsPageView, ::testing::Values(
    LookCase{{"ArabicLight"}, "ar", "light"}, LookCase{{"EnglishDark"}, "en", "dark"},
    LookCase{{"KurdishDark"}, "ckb", "dark"}),
    CaseName());

// Takes no parameter and sets no language: each test saves its own before loading the page,
// because some start in Arabic and others in English.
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
    // The same item is kept through both switches. Its alignment has to change in place, without
    // the page being loaded again.
    QQuickItem* summary = loader.find(QStringLiteral("tileSummary"));
    ASSERT_NE(summary, nullptr);
    // The effective alignment is read because mirroring changes it while horizontalAlignment keeps
    // the declared value.
    EXPECT_EQ(summary->property("effectiveHorizontalAlignment").toInt(), int(Qt::AlignRight));
    // 979 is one below the two-column width, so a single tile takes the whole row less the sides:
    // 979 - 36 = 943.
    EXPECT_DOUBLE_EQ(loader.find(QStringLiteral("workshopTile"))->width(), 979 - 36);

    ASSERT_TRUE(workshop().regional()->updateAppLanguage(QStringLiteral("en")));
    loader.settle();
    EXPECT_EQ(summary->property("effectiveHorizontalAlignment").toInt(), int(Qt::AlignLeft));
    ASSERT_TRUE(workshop().regional()->updateAppLanguage(QStringLiteral("ar")));
    loader.settle();
    EXPECT_EQ(summary->property("effectiveHorizontalAlignment").toInt(), int(Qt::AlignRight));
    loader.expectNoWarnings();
}

// A language chosen in the open Language & Theme sheet turns the sheet's own title with the
// page: the title follows its tile rather than the language the sheet opened in.
TEST_F(SettingsPageLanguage, AnOpenSheetsTitleFollowsALanguageSwitch)
{
    workshop().saveSetting(Setting::appLanguage, QStringLiteral("ar"));
    loader.engine().addImportPath(QStringLiteral("qrc:/"));
    ASSERT_NE(loader.loadText("import QtQuick\nimport Korvanta.Settings\nSettingsPage { anchors.fill: parent }\n", {},
                              1288, 900),
              nullptr);
    loader.settle();
    QQuickItem* tile = loader.find(QStringLiteral("languageThemeTile"));
    ASSERT_TRUE(tile);
    const QPointF centre = tile->mapToScene(QPointF(tile->width() / 2, tile->height() / 2));
    QTest::mouseClick(loader.window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    loader.settle();
    QQuickItem* title = loader.find(QStringLiteral("sectionSheetTitle"));
    // A missing title stops the test here, before the loop reads its text again and again.
    ASSERT_TRUE(title && title->isVisible());
    EXPECT_EQ(title->property("text").toString(), QStringLiteral("اللغة والمظهر"));
    // The steps lead away from Arabic, through a second right-to-left language, and back to where
    // the sheet was opened, so a title that changes once and then sticks is caught.
    for (const auto& [language, expected] : {std::pair{"en", "Language & Theme"}, std::pair{"ckb", ""}, std::pair{"ar", "اللغة والمظهر"}}) {
        ASSERT_TRUE(workshop().regional()->updateAppLanguage(QString::fromLatin1(language)));
        loader.settle();
        const QString shown = title->property("text").toString();
        // A row may leave its text out, and the expected title is then asked of workshop().tr. The
        // call comes after the switch, so it answers in the language just chosen.
        const QString want = *expected ? QString::fromUtf8(expected)
                                       : workshop().tr(QStringLiteral("اللغة والمظهر"), QStringLiteral("Language & Theme"));
        EXPECT_EQ(shown, want) << language;
    }
    loader.expectNoWarnings();
}

// The update indicators open the page with its update sheet: once, after the first frame.
TEST_F(SettingsPageLanguage, StandalonePageOpensTheUpdateTileOnceAfterItsFirstFrame)
{
    workshop().saveSetting(Setting::appLanguage, QStringLiteral("en"));
    loader.engine().addImportPath(QStringLiteral("qrc:/"));
    ASSERT_NE(loader.loadText("import QtQuick\nimport Korvanta.Settings\n"
                              "SettingsStandalonePage { anchors.fill: parent; openDesktopUpdateOnStart: true }\n"),
              nullptr);
    // The longer settle leaves room for the first frame and for the opening that follows it.
    loader.settle(8);
    // No section is registered for the update tile in this fixture, so opening it shows the
    // unavailable message. That message is the sign that the tile was opened, and the spy has been
    // counting since SetUp.
    ASSERT_EQ(snacks->count(), 1);
    EXPECT_EQ(lastSnackMessage(), QStringLiteral("This feature is not available in this version yet"));
    // Waiting as long again would let a second opening show itself; the count must stay at one.
    loader.settle(8);
    EXPECT_EQ(snacks->count(), 1);
    loader.expectNoWarnings();
}

// A typed HEX text moves the colour without being rewritten; Apply stores the opaque value.
TEST_F(SettingsPageLanguage, HexFieldSetsTheColourAndApplyStoresIt)
{
    workshop().saveSetting(Setting::appLanguage, QStringLiteral("en"));
    loader.engine().addImportPath(QStringLiteral("qrc:/"));
    QObject* page = loader.loadText("import QtQuick\nimport Korvanta.Settings\nSettingsPage { anchors.fill: parent }\n");
    ASSERT_NE(page, nullptr);
    loader.settle();
    // A QML function with untyped parameters takes QVariant arguments, so the key is wrapped
    // twice: a string in a QVariant, passed as type QVariant. With a plain QString argument the
    // call would not match.
    QMetaObject::invokeMethod(page, "openTile", Q_ARG(QVariant, QVariant(QStringLiteral("workshop"))));
    loader.settle();
    QObject* dialog = nullptr;
    // The dialog is searched for among the page's QObject children, because a popup is not itself
    // a visual item. If several match, the last one is used.
    for (QObject* o : page->findChildren<QObject*>(QStringLiteral("trackingColourDialog")))
        dialog = o;
    ASSERT_NE(dialog, nullptr);
    QMetaObject::invokeMethod(dialog, "open");
    loader.settle();
    QQuickItem* hex = loader.find(QStringLiteral("hexField"));
    ASSERT_NE(hex, nullptr);
    hex->forceActiveFocus();
    // Selecting the old text makes the first typed character replace it; otherwise the digits
    // would be added to the colour already there.
    QTest::keySequence(loader.window(), QKeySequence::SelectAll);
    for (const char c : std::string("#1e90ff"))
        QTest::keyClick(loader.window(), c);
    loader.settle();
    // The field keeps the small letters as typed while the label beside it shows the parsed colour
    // in capitals. Rewriting the field during typing would disturb the cursor.
    EXPECT_EQ(hex->property("text").toString(), QStringLiteral("#1e90ff"));
    EXPECT_EQ(loader.find(QStringLiteral("customColourHex"))->property("text").toString(), QStringLiteral("#1E90FF"));
    // This leaves "#1e90f" in the field, which is no colour, so the label stays at the last one
    // that could be read.
    QTest::keyClick(loader.window(), Qt::Key_Backspace);
    loader.settle();
    EXPECT_EQ(loader.find(QStringLiteral("customColourHex"))->property("text").toString(), QStringLiteral("#1E90FF"))
        << "five digits change nothing";
    QQuickItem* apply = loader.find(QStringLiteral("customColourApply"));
    ASSERT_NE(apply, nullptr);
    const QPointF centre = apply->mapToScene(QPointF(apply->width() / 2, apply->height() / 2));
    QTest::mouseClick(loader.window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    loader.settle();
    // Apply is pressed while the field still holds five digits. What gets stored is therefore the
    // last valid colour, with its alpha set to FF.
    EXPECT_EQ(workshop().settings().appearance().trackingPagePrimaryColorValue(), 0xFF1E90FF);
    loader.expectNoWarnings();
}

// Every control of the language, country and workshop sheets stores its choice through its
// setter: a handler that reaches no setter shows the choice and stores nothing.
struct SheetControlCase : NamedCase
{
    const char* tile;
    const char* control;  // an object name, or the start of a QML type's class name
    // Gets the control that was found and sends its signal, as the control would after a user's
    // choice. The result tells whether the call matched a signal by name and argument types, so a
    // renamed signal fails the test at once.
    std::function<bool(QObject*)> choose;
    // The key of the stored row that must change; it can differ from the control's name, as
    // themeMode writes themePreference.
    const char* key;
    // A function rather than a text, so the expected value is worked out while the test runs and
    // not when the cases are registered.
    std::function<QString()> stored;  // the row's text once stored
};

class SettingsSheetControl : public SettingsFixture, public ::testing::WithParamInterface<SheetControlCase>
{
protected:
    QmlLoader loader;
};

// Goes the whole way from a control's signal to the stored row. The choice is sent straight to the
// control, so the test does not depend on where the control is drawn or on how its list opens.
TEST_P(SettingsSheetControl, StoresTheChoice)
{
    const SheetControlCase& c = GetParam();
    workshop().saveSetting(Setting::appLanguage, QStringLiteral("en"));
    loader.engine().addImportPath(QStringLiteral("qrc:/"));
    QObject* page = loader.loadText("import QtQuick\nimport Korvanta.Settings\nSettingsPage { anchors.fill: parent }\n");
    ASSERT_NE(page, nullptr);
    loader.settle();
    QMetaObject::invokeMethod(page, "openTile", Q_ARG(QVariant, QVariant(QString::fromLatin1(c.tile))));
    loader.settle();
    QObject* control = nullptr;
    for (QObject* o : page->findChildren<QObject*>()) {
        // An object name must match in full. A class name is compared by its start, because the
        // QML engine adds a suffix of its own to the names of types written in QML. The last match
        // in the page is used.
        if (o->objectName() == QLatin1String(c.control) || QLatin1String(o->metaObject()->className()).startsWith(QLatin1String(c.control)))
            control = o;
    }
    ASSERT_NE(control, nullptr) << c.control;
    ASSERT_TRUE(c.choose(control));
    loader.settle();
    EXPECT_EQ(storedSettings().value(QString::fromLatin1(c.key)), c.stored());
    loader.expectNoWarnings();
}

// Each case names the sheet to open, the control in it, the choice and the row that must hold it.
// The colour is sent as a double because 0xFF1E90FF is too large for a signed int, and the
// switch's true is expected as the text "1".
INSTANTIATE_TEST_SUITE_P(Sheets, SettingsSheetControl, ::testing::Values(
    SheetControlCase{{"Language"}, "languageTheme", "appLanguage",
                     [](QObject* o) { return QMetaObject::invokeMethod(o, "chosen", Q_ARG(QString, QStringLiteral("ckb"))); },
                     "appLanguage", [] { return QStringLiteral("ckb"); }},
    SheetControlCase{{"Theme"}, "languageTheme", "themeMode",
                     [](QObject* o) { return QMetaObject::invokeMethod(o, "chosen", Q_ARG(QString, QStringLiteral("dark"))); },
                     "themePreference", [] { return QStringLiteral("dark"); }},
    SheetControlCase{{"NumberDate"}, "languageTheme", "numberDate",
                     [](QObject* o) { return QMetaObject::invokeMethod(o, "chosen", Q_ARG(QString, QStringLiteral("ar"))); },
                     "numberDateFormatPreference", [] { return QStringLiteral("ar"); }},
    SheetControlCase{{"Country"}, "countryCurrency", "CountryPickerSheet",
                     [](QObject* o) {
                         // All three arguments are needed for the call to match the signal. Of the
                         // three, this case checks the country code in the store.
                         return QMetaObject::invokeMethod(o, "picked", Q_ARG(QString, QStringLiteral("IQ")),
                                                          Q_ARG(QString, QStringLiteral("964")), Q_ARG(QString, QStringLiteral("IQD")));
                     },
                     "countryCode", [] { return QStringLiteral("IQ"); }},
    SheetControlCase{{"ManualCurrency"}, "countryCurrency", "manualCurrencySwitch",
                     [](QObject* o) { return QMetaObject::invokeMethod(o, "toggled", Q_ARG(bool, true)); },
                     "manualCurrencyEnabled", [] { return QStringLiteral("1"); }},
    SheetControlCase{{"Currency"}, "countryCurrency", "CurrencyPickerSheet",
                     [](QObject* o) { return QMetaObject::invokeMethod(o, "picked", Q_ARG(QString, QStringLiteral("EUR"))); },
                     "currencyCode", [] { return QStringLiteral("EUR"); }},
    SheetControlCase{{"TrackingColour"}, "workshop", "trackingColourPicker",
                     [](QObject* o) { return QMetaObject::invokeMethod(o, "picked", Q_ARG(double, double(0xFF1E90FFLL))); },
                     "trackingPagePrimaryColorValue", [] { return SettingsValues::colorText(0xFF1E90FFLL); }}),
    CaseName());

// The workshop logo's "Add logo" opens Qt's own file dialog (the non-native one wherever the
// platform offers none, as offscreen and many Linux desktops): the dialog and its file list
// must come up. Without the QML modules it is built from, the picker does not open and the
// program may end.
TEST_F(SettingsPageLanguage, LogoButtonOpensTheFileDialog)
{
    workshop().saveSetting(Setting::appLanguage, QStringLiteral("en"));
    loader.engine().addImportPath(QStringLiteral("qrc:/"));
    QObject* page = loader.loadText("import QtQuick\nimport Korvanta.Settings\nSettingsPage { anchors.fill: parent }\n");
    ASSERT_NE(page, nullptr);
    loader.settle();
    QMetaObject::invokeMethod(page, "openTile", Q_ARG(QVariant, QVariant(QStringLiteral("workshop"))));
    loader.settle();
    QQuickItem* pick = loader.find(QStringLiteral("workshopLogoPickButton"));
    ASSERT_NE(pick, nullptr);
    // The button's signal is sent directly, so the test does not need the button to be scrolled
    // into view.
    QMetaObject::invokeMethod(pick, "clicked");
    loader.settle(4);

    QObject* dialog = page->findChild<QObject*>(QStringLiteral("workshopLogoFileDialog"));
    ASSERT_NE(dialog, nullptr);
    // This is the state of the dialog object declared on the page. It does not yet prove that
    // anything was drawn, which is why the window is searched next.
    EXPECT_TRUE(dialog->property("visible").toBool()) << "the file dialog did not open";
    // Qt's own dialog: a popup in the window whose list shows the folder's entries.
    QObject* shown = nullptr;
    // The class is internal to Qt, so it is recognised by name through inherits, which needs no
    // private header.
    for (QObject* object : loader.window()->findChildren<QObject*>()) {
        if (object->inherits("QQuickFileDialogImpl"))
            shown = object;
    }
    ASSERT_NE(shown, nullptr) << "no file dialog was created in the window";
    // Either property will do: a popup is visible from the start of its opening transition but
    // counts as opened when that has ended.
    EXPECT_TRUE(shown->property("opened").toBool() || shown->property("visible").toBool());
    // Closing goes through the page's own dialog object, and its visible property must follow.
    QMetaObject::invokeMethod(dialog, "close");
    loader.settle();
    EXPECT_FALSE(dialog->property("visible").toBool());
    loader.expectNoWarnings();
}

// The update section as the release it shows comes and goes: where the build starts installers
// (Windows) the found release and its four actions; elsewhere the section says the computer's
// updates come with its package, offers no action and downloads nothing.
struct UpdateSectionCase : NamedCase
{
    // Copied into the launcher, so one machine can run both kinds of build whatever its own
    // platform is.
    bool installs;
    const char* statusText;
    // Whether the action buttons are to be seen, both before a release is found and while one is
    // shown.
    bool actions;
};

class UpdateSectionView : public SettingsFixture, public ::testing::WithParamInterface<UpdateSectionCase>
{
protected:
    // The launcher's answer is set before the updater gets the launcher, and the updater becomes
    // the QML instance before a test loads the section, so the section's first state already
    // belongs to the right kind of build.
    void SetUp() override
    {
        SettingsFixture::SetUp();
        workshop().saveSetting(Setting::appLanguage, QStringLiteral("en"));
        launcher.installs = GetParam().installs;
        updater = std::make_unique<DesktopUpdateOperations>(workshop());
        updater->setInstallerLauncher(&launcher);
        DesktopUpdateOperations::setQmlInstance(updater.get());
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
    }
    void TearDown() override
    {
        // Work still waiting in the QML runs while the updater is in place; after that the
        // instance is cleared, before the base takes its own parts down.
        loader.settle();
        DesktopUpdateOperations::setQmlInstance(nullptr);
        SettingsFixture::TearDown();
    }
    // False for an item that does not exist as well as for a hidden one, so it suits buttons that
    // may not be created at all. An item inside a hidden parent also counts as hidden.
    bool shown(const char* name) const
    {
        QQuickItem* item = loader.find(QString::fromLatin1(name));
        return item && item->isVisible();
    }
    // A made-up release handed straight to presentState, so no server is asked. The size is 5 *
    // 1024 * 1024 = 5242880 bytes.
    static DesktopUpdateInfo release()
    {
        DesktopUpdateInfo info;
        info.version = QStringLiteral("1.4.0");
        info.build = 46;
        info.fileName = QStringLiteral("KorvantaSetup-1.4.0.exe");
        info.url = QStringLiteral("https://korvanta.app/downloads/desktop/KorvantaSetup-1.4.0.exe");
        info.sizeBytes = 5242880;
        info.publishedAt = QStringLiteral("2026-12-01");
        return info;
    }

    // Declared before the updater, which is given its address. Members are destroyed in reverse
    // order, so the loader goes first, then the updater, then this.
    RecordingInstallerLauncher launcher;
    std::unique_ptr<DesktopUpdateOperations> updater;
    QmlLoader loader;
};

// Follows one loaded section through three states: nothing checked yet, a release found, and a
// failed check with no release. The release arrives after loading, so the items have to react to
// the change and not just start out right.
TEST_P(UpdateSectionView, FollowsTheFoundReleaseAndSaysWhereUpdatesComeFrom)
{
    ASSERT_NE(loader.loadText("import QtQuick\nimport Korvanta.Settings\nDesktopUpdateSection { width: 600 }\n"), nullptr);
    loader.settle();
    // Turned into std::string so that the texts are compared by content and printed readably on
    // failure.
    EXPECT_EQ(loader.find(QStringLiteral("updateStatusLabel"))->property("text").toString().toStdString(),
              GetParam().statusText);
    EXPECT_EQ(shown("installInternallyButton"), GetParam().actions);
    EXPECT_EQ(shown("checkButton"), GetParam().actions);

    // A release found after the section is up, then none again.
    updater->presentState(QStringLiteral("available"), release(), false, 0, 0);
    loader.settle();
    // The row with the publishing date is expected on both kinds of build; the download buttons
    // below are what differs.
    EXPECT_EQ(loader.find(QStringLiteral("publishedRow"))->property("visible").toBool(), true);
    EXPECT_EQ(shown("downloadManuallyButton"), GetParam().actions);
    EXPECT_EQ(shown("openDownloadLinkButton"), GetParam().actions);
    // With the release gone, the download button must be hidden on both builds, so the expectation
    // no longer depends on the parameter.
    updater->presentState(QStringLiteral("failed"), std::nullopt, false, 0, 0);
    loader.settle();
    EXPECT_FALSE(shown("downloadManuallyButton"));
    loader.expectNoWarnings();
}

// The two cases differ in the launcher's answer, and the first status text and the buttons are
// expected to follow from it.
INSTANTIATE_TEST_SUITE_P(Builds, UpdateSectionView, ::testing::Values(
    UpdateSectionCase{{"StartsInstallers"}, true, "Not checked yet", true},
    UpdateSectionCase{{"ComesWithItsPackage"}, false, "Updates for this computer come with its package", false}),
    CaseName());

} // namespace
