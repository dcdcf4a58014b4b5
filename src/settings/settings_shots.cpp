// The settings page in one and two columns, and each of its own sheets and pickers; the
// shell's roadmap pane.
#include "app/shots_support.h"

#include "core/workshop_controller.h"
#include "platform/installer_launcher.h"
#include "settings/roadmap_operations.h"
#include "settings/update/desktop_update_operations.h"

#include <QtCore/QMetaObject>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <initializer_list>

namespace {

const char* const kSettingsPage = "qrc:/Korvanta/Settings/SettingsPage.qml";
// Used in place of a page address for the pane's own row. The id `page` isn't declared here, so
// whatever hosts this snippet has to provide it.
const char* const kRoadmapView = "RoadmapPane { anchors.fill: parent; windowWidth: page.width }";

// The common starting point of most settings pictures: a named workshop with a phone, an address
// and a store slug, and Iraq as its country. The words follow the workshop's language through tr,
// so one function serves Arabic and English pictures.
void workshopIdentity(WorkshopController& w)
{
    answered(w);
    // The last argument turns the save message off, so that it doesn't end up in the picture.
    w.saveWorkshopIdentity(w.tr(QStringLiteral("مركز النور للصيانة"), QStringLiteral("Al Noor Repair Center")),
                           QStringLiteral("0770 123 4567"), w.tr(QStringLiteral("بغداد، الكرادة"), QStringLiteral("Baghdad, Karrada")),
                           QStringLiteral("al-noor"), false);
    w.regional()->updateCountrySelection(QStringLiteral("IQ"));
}

void manualCurrency(WorkshopController& w)
{
    workshopIdentity(w);
    // Set after workshopIdentity has chosen the country, so that USD is the last currency choice
    // made, whatever the country selection does to the currency.
    w.regional()->updateManualCurrencyCode(QStringLiteral("USD"));
}

// Runs the tile of `key` as a tap does.
std::function<void(QObject&)> openTile(const char* key)
{
    // The closure keeps the pointer and not a copy of the text, so `key` must live as long as the
    // closure does. String literals, as the list below passes, do.
    return [key](QObject& root) {
        // A QML function with untyped parameters takes them as QVariant, so the key is wrapped in
        // one; a plain QString argument would not match its signature.
        QMetaObject::invokeMethod(&root, "openTile", Q_ARG(QVariant, QVariant(QString::fromLatin1(key))));
    };
}

// Opens a tile's sheet, then calls `method` on the object named `name` inside it.
std::function<void(QObject&)> openInSheet(const char* key, const char* name, const char* method, QVariant argument = {})
{
    // All arguments are captured by value, but the three names are only pointers, so they too must
    // be literals or live as long. The steps run in order when the picture is taken: tap the tile,
    // wait, find the object, call it.
    return [=](QObject& root) {
        openTile(key)(root);
        // The sheet gets time to come up before its inner objects are searched for; looking at
        // once could miss them.
        pump(300);
        QObject* target = findNamed(&root, QString::fromLatin1(name));
        if (!target) {
            // A missing object is reported and the call skipped. The run goes on, so the line on
            // stderr is the sign that the picture lacks its picker or dialog.
            fprintf(stderr, "shots: no %s in the %s sheet\n", name, key);
            return;
        }
        // The default argument is an invalid QVariant and stands for "no argument": "open" is
        // called bare, while "openFor" gets its code.
        if (argument.isValid())
            QMetaObject::invokeMethod(target, method, Q_ARG(QVariant, argument));
        else
            QMetaObject::invokeMethod(target, method);
    };
}

// The release the vendor's manifest names in the pictures of the update section.
DesktopUpdateInfo pictureRelease()
{
    DesktopUpdateInfo info;
    // The version also appears in the file name and in the address below, so the three change
    // together.
    info.version = QStringLiteral("1.4.0");
    info.build = 46;
    info.fileName = QStringLiteral("KorvantaSetup-1.4.0.exe");
    info.url = QStringLiteral("https://korvanta.app/downloads/desktop/KorvantaSetup-1.4.0.exe");
    // 82.5 MiB. updateState repeats this number as the total of a running download, so both places
    // must stay equal for the section to show one size.
    info.sizeBytes = 86507520;
    info.notesAr = {QStringLiteral("مزامنة أسرع بين أجهزة الورشة."), QStringLiteral("طباعة وصولات أوضح على الطابعات الحرارية.")};
    info.notesEn = {QStringLiteral("Faster sync between the workshop's computers."),
                    QStringLiteral("Clearer receipts on thermal printers.")};
    info.publishedAt = QStringLiteral("2026-12-01");
    return info;
}

// The update section as the Windows build shows it (its installers start) or as every other
// build does (its updates come with its package); nothing is ever started from a picture.
InstallerLauncher& pictureLauncher(bool installs)
{
    // Static, because updateState hands the updater a pointer that is used after this function has
    // returned. The two objects are shared by all pictures that ask for them.
    static RecordingInstallerLauncher windows;
    static RecordingInstallerLauncher packaged;
    packaged.installs = false;
    return installs ? windows : packaged;
}

// Makes the preparation step for one state of the update section. The release, the progress and
// the kind of launcher are chosen separately: "failed" comes with no release, "downloading" with
// both a release and progress, and the packaged picture with an empty status and a launcher that
// doesn't install.
std::function<void(WorkshopController&)> updateState(const char* status, bool withRelease, bool downloading,
                                                     bool installs = true)
{
    return [=](WorkshopController& w) {
        workshopIdentity(w);
        // Without an installed instance there is nothing to present the state on, and the page is
        // pictured as it stands.
        if (DesktopUpdateOperations* updater = DesktopUpdateOperations::qmlInstance()) {
            // The launcher is replaced before the state is presented, so the section never shows
            // the state with another launcher's abilities.
            updater->setInstallerLauncher(&pictureLauncher(installs));
            // A download is shown at 35 of 82.5 MiB, about 42 percent. Without one, both byte
            // counts are 0.
            updater->presentState(QString::fromLatin1(status), withRelease ? std::optional(pictureRelease()) : std::nullopt,
                                  downloading, downloading ? 36700160 : 0, downloading ? 86507520 : 0);
        }
    };
}

// No identity and no consent are stored here, unlike in the other preparations, because the
// consent page belongs to a start where nothing has been answered.
void freshInstallation(WorkshopController& w)
{
    ready(w);
}

void consentGiven(WorkshopController& w)
{
    ready(w);
    // Any time above 0 counts as consent. A fixed one keeps the stored state the same from run to
    // run, and qint64 is needed because milliseconds of this size don't fit 32 bits. The startup
    // hint is not marked as seen.
    w.saveSetting(Setting::privacyPolicyAcceptedAtMs, qint64(1765987200000));
}

// What the roadmap service would have delivered, for the roadmap pane's picture.
void withRoadmap(WorkshopController& w)
{
    answered(w);
    // The items are read as UTF-8 because the Arabic ones are plain char literals; fromLatin1
    // would turn each of their bytes into a character of its own.
    auto list = [](std::initializer_list<const char*> items) {
        QStringList out;
        for (const char* item : items)
            out << QString::fromUtf8(item);
        return out;
    };
    RoadmapContent content;
    content.taglineAr = QString::fromUtf8("ما الجديد في كورفانتا وما الذي نعمل عليه الآن.");
    content.taglineEn = QStringLiteral("What is new in Korvanta and what we are working on now.");
    // The Arabic and English lists are separate and nothing ties their entries together, so an
    // item added to one needs its counterpart in the other, at the same place. The same goes for
    // the groups below.
    content.latestFeaturesAr = list({"لوحة رئيسية جديدة للدسكتوب مع نبض الورشة اليوم.",
                                     "نسخ رابط التتبع لكل جهاز بضغطة واحدة.",
                                     "تنبيهات نقص المخزون لقطع الغيار ومنتجات المخزن معاً."});
    content.latestFeaturesEn = list({"A new desktop home with today's workshop pulse.",
                                     "Copy each device's tracking link in one click.",
                                     "Low-stock alerts for spare parts and storehouse products together."});
    RoadmapGroup sync;
    sync.titleAr = QString::fromUtf8("المزامنة السحابية");
    sync.titleEn = QStringLiteral("Cloud sync");
    sync.itemsAr = list({"مزامنة فورية بين أكثر من جهاز.", "نسخ احتياطي تلقائي كل ساعة."});
    sync.itemsEn = list({"Live sync between several computers.", "Automatic hourly backups."});
    RoadmapGroup printing;
    printing.titleAr = QString::fromUtf8("طباعة الملصقات");
    printing.titleEn = QStringLiteral("Label printing");
    printing.itemsAr = list({"ملصقات باركود لقطع الغيار."});
    printing.itemsEn = list({"Barcode labels for spare parts."});
    content.groups = {sync, printing};
    if (RoadmapOperations* roadmap = RoadmapOperations::qmlInstance())
        roadmap->show(content);
}

// The roadmap sheet over the shell, with the content built in.
void openRoadmapSheet(QObject&)
{
    // The sheet is driven through the operations object and not through the page, which is why the
    // root object is unused. Any earlier sheet is reported closed first, so the new one is
    // presented from a closed state.
    if (RoadmapOperations* roadmap = RoadmapOperations::qmlInstance()) {
        roadmap->roadmapSheetClosed();
        roadmap->presentSheet(RoadmapContent::builtIn());
    }
}

} // namespace

// Each row names a picture, its page, the function that prepares the workshop and the window
// widths; where a row has a last function, that one acts on the loaded page. Rows that end early
// leave the rest to the defaults of ShotPage. The widths 900, 1366 and 1920 of the first row give
// one, two and three items a row if the page gets the full width, so a change to the grid's limits
// may call for other widths here.
std::vector<ShotPage> settingsShots()
{
    return {
        {"SettingsPage", kSettingsPage, workshopIdentity, {900, 1366, 1920}, 200, false, nullptr, 1000},
        {"SettingsWorkshopSheet", kSettingsPage, workshopIdentity, {1366}, 200, false, nullptr, 1000, openTile("workshop")},
        {"SettingsLanguageSheet", kSettingsPage, workshopIdentity, {1366}, 200, false, nullptr, 0, openTile("languageTheme")},
        {"SettingsCountrySheet", kSettingsPage, manualCurrency, {1366}, 200, false, nullptr, 0, openTile("countryCurrency")},
        {"SettingsCountryPicker", kSettingsPage, workshopIdentity, {1366}, 200, false, nullptr, 0,
         openInSheet("countryCurrency", "countryPickerSheet", "openFor", QVariant(QStringLiteral("IQ")))},
        {"SettingsCurrencyPicker", kSettingsPage, manualCurrency, {1366}, 200, false, nullptr, 0,
         openInSheet("countryCurrency", "currencyPickerSheet", "openFor", QVariant(QStringLiteral("USD")))},
        {"SettingsColourDialog", kSettingsPage, workshopIdentity, {1366}, 200, false, nullptr, 0,
         openInSheet("workshop", "trackingColourDialog", "open")},
        {"SettingsUpdateFound", kSettingsPage, updateState("available", true, false), {1366}, 200, false, nullptr, 0,
         openTile("desktopUpdate")},
        {"SettingsUpdateDownloading", kSettingsPage, updateState("downloading", true, true), {1366}, 200, false, nullptr,
         0, openTile("desktopUpdate")},
        {"SettingsUpdateFailed", kSettingsPage, updateState("failed", false, false), {1366}, 200, false, nullptr, 0,
         openTile("desktopUpdate")},
        {"SettingsUpdatePackaged", kSettingsPage, updateState("", false, false, false), {1366}, 200, false, nullptr, 0,
         openTile("desktopUpdate")},
        {"SettingsFeedbackSheet", kSettingsPage, workshopIdentity, {1366}, 200, false, nullptr, 0, openTile("feedback")},
        {"PrivacyConsentPage", "qrc:/Korvanta/Settings/PrivacyConsentPage.qml", freshInstallation, {1366}},
        {"FirstLaunchHintPage", "qrc:/Korvanta/Settings/FirstLaunchHintPage.qml", consentGiven, {1366}},
        {"PrivacyPolicyPage", "qrc:/Korvanta/Settings/PrivacyPolicyPage.qml", workshopIdentity, {900, 1366}},
        {"FeedbackPane", "qrc:/Korvanta/Settings/FeedbackPane.qml", workshopIdentity, {1366}},
        {"SupportPage", "qrc:/Korvanta/Settings/SupportPage.qml", workshopIdentity, {1366}},
        {"RoadmapPane", nullptr, withRoadmap, {1366}, 150, true, kRoadmapView},
        {"RoadmapSheet", kRoot, [](WorkshopController& w) { answered(w); }, {1366}, 300, false, nullptr, 0, openRoadmapSheet},
    };
}
