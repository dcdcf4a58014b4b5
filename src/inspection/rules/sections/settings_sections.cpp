/*
 * Builds the network, security and suspicious-apps sections from the text blocks and properties
 * read from the phone. Each builder parses the SETTINGS block into a map whose keys carry their
 * table as a prefix, such as "global.adb_enabled", reduces the input to a few flags, texts or
 * package lists, and returns its rows in a fixed order. Package lists become rows through
 * packageRiskItem, and the Wi-Fi text comes from wifiStateLabel. The builders share no state, so
 * they can run in any order.
 */
#include "inspection/rules/sections/settings_sections.h"

#include "inspection/rules/package_readings.h"

#include <QtCore/QStringTokenizer>

using namespace Qt::Literals::StringLiterals;

namespace SettingsSections {

using enum InspectionSeverity;
using InspectionItems::displayValue;
using InspectionItems::featureItem;
using InspectionItems::hasFeature;
using InspectionOutput::firstNonEmpty;

namespace {

// Used both as the limit given to the sampling calls and as the limit when a row is written. The
// two must agree: the count of hidden packages is the total minus this number, not minus the names
// really held, so a sample cut at four out of ten would show four names and "+ 4".
constexpr qsizetype kShownPackages = 6;
constexpr qsizetype kRecentPackages = 5;

// The state line of `cmd wifi status` ("Wifi is disabled") or of the Wi-Fi service's report
// ("Wi-Fi is enabled"): true for enabled, false for disabled, none without one.
std::optional<bool> wifiStatusLine(QStringView wifiBlock)
{
    // The lines are views into the caller's text, so nothing is copied, and only a bool leaves the
    // function. The first line that gives a clear state wins.
    for (QStringView raw : QStringTokenizer(wifiBlock, u'\n')) {
        const QStringView line = raw.trimmed();
        for (QStringView subject : {QStringView(u"wifi is "), QStringView(u"wi-fi is ")}) {
            // The subject must open the line. "Wifi scanning is only available when wifi is
            // enabled" fails here, because "scanning" follows "Wifi" where "is" is expected.
            if (!line.startsWith(subject, Qt::CaseInsensitive))
                continue;
            const QStringView state = line.mid(subject.size());
            for (const auto& [word, enabled] : {std::pair{QStringView(u"enabled"), true},
                                                std::pair{QStringView(u"disabled"), false}}) {
                // The state must be a whole word: "enabled" at the end of the line or "disabled."
                // passes, "enabled2" does not. The size comparison has to come first, since
                // state[word.size()] would be out of range when the word ends the line.
                if (state.startsWith(word, Qt::CaseInsensitive)
                    && (state.size() == word.size() || !state[word.size()].isLetterOrNumber()))
                    return enabled;
            }
        }
    }
    // Also reached when a line has the right subject but another state, such as "Wifi is
    // enabling"; the caller then falls back to a looser search.
    return std::nullopt;
}

} // namespace

QString wifiStateLabel(const InspectionTranslate& tr, QStringView wifiBlock)
{
    const QString enabledText = tr(u"مدعوم ومفعّل"_s, u"Supported and enabled"_s);
    const QString disabledText = tr(u"مدعوم لكنه متوقف"_s, u"Supported but disabled"_s);
    // "Wifi scanning is only available when wifi is enabled" stands in the report of a phone
    // whose Wi-Fi is off: the status line says what the word alone cannot.
    if (const std::optional<bool> enabled = wifiStatusLine(wifiBlock))
        return *enabled ? enabledText : disabledText;
    // "disabled" does not contain "enabled", so the two searches do not confuse each other, but a
    // text that holds both words reads as enabled because of this order.
    if (wifiBlock.contains(u"enabled", Qt::CaseInsensitive))
        return enabledText;
    if (wifiBlock.contains(u"disabled", Qt::CaseInsensitive))
        return disabledText;
    // Also the answer for an empty block. The label speaks of support without checking it, so the
    // caller passes the feature flag next to it.
    return tr(u"مدعوم"_s, u"Supported"_s);
}

// The severity depends only on whether total is zero, not on which packages are listed.
InspectionItem packageRiskItem(const InspectionTranslate& tr, const QString& icon, const PackageSample& packages,
                               const QString& label)
{
    if (packages.total == 0)
        return {label, tr(u"لا يوجد"_s, u"None"_s), Ok, icon, QString()};
    // mid() stops at the end of the list, so fewer than six names need no special case. Nine
    // packages give six names and "+ 3"; exactly six give no last line.
    QString value = packages.first.mid(0, kShownPackages).join(u'\n');
    if (packages.total > kShownPackages)
        value += u"\n+ "_s + QString::number(packages.total - kShownPackages);
    return {label, value, Warning, icon, QString()};
}

InspectionItem packageRiskItem(const InspectionTranslate& tr, const QString& icon, const QStringList& packages,
                               const QString& label)
{
    // Wraps the list in a sample with the same limit, so that plain lists and ready-made samples
    // go through one piece of formatting.
    return packageRiskItem(tr, icon, PackageSample::of(packages, kShownPackages), label);
}

InspectionSection networkSection(const InspectionInput& input)
{
    const InspectionTranslate& tr = input.tr;
    const QString features = input.block(u"FEATURES");
    const QHash<QString, QString> settings = InspectionOutput::parseEqualsMap(input.block(u"SETTINGS"));
    const InspectionProperties& properties = input.properties;
    const bool wifi = hasFeature(features, u"android.hardware.wifi");
    const bool bluetooth = hasFeature(features, u"android.hardware.bluetooth");
    const bool gps = hasFeature(features, u"android.hardware.location.gps");
    const bool nfc = hasFeature(features, u"android.hardware.nfc");
    // The global table is asked first and the secure one only fills in when it is empty. A "0" is
    // a filled value, so it settles the matter without a look at the other table.
    const QString bluetoothOn =
        firstNonEmpty({settings.value(u"global.bluetooth_on"_s), settings.value(u"secure.bluetooth_on"_s)});
    // The order is the reverse of the Bluetooth one: here the secure table comes first.
    const QString locationMode =
        firstNonEmpty({settings.value(u"secure.location_mode"_s), settings.value(u"global.location_mode"_s)});
    const QString supported = tr(u"مدعوم"_s, u"Supported"_s);
    // Only an explicit "0" counts as off. A missing setting leaves the text empty, which does not
    // match, so location is then not reported as off.
    const bool locationOff = locationMode == u"0";

    // A setting of "1" decides the text even without the feature entry. Any other value, or none,
    // leaves the text to the feature alone.
    const QString bluetoothValue = bluetoothOn == u"1" ? tr(u"مدعوم ومفعّل"_s, u"Supported and enabled"_s)
                                   : bluetooth         ? supported
                                                       : QString();
    // The location switch is checked before the feature, so "location is off" replaces the plain
    // "Supported". The same flag is passed on with the GPS row below.
    const QString gpsValue = locationOff ? tr(u"مدعوم لكن الموقع متوقف"_s, u"Supported but location is off"_s)
                             : gps       ? supported
                                         : QString();

    // When the state is empty the row shows an operator name instead. The severity further down
    // still looks for "READY" in whatever was picked, so a row that shows just an operator name is
    // normally a warning. A list such as "READY,ABSENT" is Ok, since one match is enough.
    const QString simState = firstNonEmpty({properties.value(u"gsm.sim.state"_s),
                                            properties.value(u"gsm.sim.operator.alpha"_s),
                                            properties.value(u"gsm.operator.alpha"_s)});
    const QString networkType = firstNonEmpty({properties.value(u"gsm.network.type"_s),
                                               properties.value(u"gsm.cs.network.type"_s),
                                               properties.value(u"gsm.data.network.type"_s)});

    InspectionSection section;
    section.position = InspectionSectionPosition::Network;
    section.title = tr(u"الشبكات"_s, u"Networks"_s);
    section.icon = u"wifi"_s;
    section.color = 0xFF0F766E;
    section.items = {
        featureItem(tr, wifiStateLabel(tr, input.block(u"WIFI")), u"wifi"_s, false, wifi, u"Wi\u2011Fi"_s),
        featureItem(tr, bluetoothValue, u"bluetooth"_s, false, bluetooth, u"Bluetooth"_s),
        featureItem(tr, gpsValue, u"map-pin"_s, false, gps, u"GPS"_s, locationOff),
        featureItem(tr, nfc ? supported : QString(), u"nfc"_s, true, nfc, u"NFC"_s),
        {tr(u"حالة الشريحة"_s, u"SIM state"_s), displayValue(simState, tr),
         simState.toUpper().contains(u"READY") ? Ok : Warning, u"sim-card"_s, QString()},
        {tr(u"نوع الشبكة"_s, u"Network type"_s), displayValue(networkType, tr),
         networkType.trimmed().isEmpty() ? Warning : Ok, u"antenna"_s, QString()},
    };
    return section;
}

InspectionSection securitySection(const InspectionInput& input)
{
    const InspectionTranslate& tr = input.tr;
    const QHash<QString, QString> settings = InspectionOutput::parseEqualsMap(input.block(u"SETTINGS"));
    const InspectionProperties& properties = input.properties;

    // This text is both the finding and its explanation: empty means not detected, anything else
    // makes the row an Issue and is shown as its note.
    const QString evidence = PackageReadings::rootEvidence(input.block(u"ROOT"), properties);
    const PackageReadings::BootloaderState bootloader = PackageReadings::bootloaderState(properties);
    // Three outcomes, but only Unlocked is graded as an Issue; "Not confirmed" is Ok like Locked,
    // so a phone that does not give its state is not marked down.
    const QString bootloaderText = bootloader == PackageReadings::BootloaderState::Unlocked
        ? tr(u"غير مقفل"_s, u"Unlocked"_s)
        : bootloader == PackageReadings::BootloaderState::Locked ? tr(u"مقفل"_s, u"Locked"_s)
                                                                 : tr(u"غير مؤكد"_s, u"Not confirmed"_s);
    // A key that is not in the map yields an empty text, so an unread setting shows as Disabled,
    // here and for the developer options.
    const bool adbEnabled = settings.value(u"global.adb_enabled"_s) == u"1";
    const bool developerOptions = firstNonEmpty({settings.value(u"global.development_settings_enabled"_s),
                                                 settings.value(u"secure.development_settings_enabled"_s)})
        == u"1";
    // Either source is enough to report a missing screen lock, and the block must be just "true"
    // once trimmed. Without such a sign the lock may be on or merely unread, which is why the
    // other text says "Enabled or not confirmed".
    const bool lockDisabled = input.block(u"LOCKSETTINGS").trimmed().toLower() == u"true"
        || settings.value(u"secure.lockscreen.disabled"_s) == u"1";
    const QString findMyDevice =
        firstNonEmpty({settings.value(u"secure.find_my_device"_s), settings.value(u"global.find_my_device"_s)});

    // Starts as "Not confirmed" with Ok, and keeps that for a missing value or anything but "1"
    // and "0". "1" therefore changes only the text, while "0" also raises a warning.
    InspectionItem findItem{u"Find My Device"_s, tr(u"غير مؤكد"_s, u"Not confirmed"_s), Ok, u"navigation"_s,
                            QString()};
    if (findMyDevice == u"1")
        findItem.value = tr(u"مفعل"_s, u"Enabled"_s);
    else if (findMyDevice == u"0") {
        findItem.value = tr(u"غير مفعل"_s, u"Disabled"_s);
        findItem.severity = Warning;
    }

    InspectionSection section;
    section.position = InspectionSectionPosition::Security;
    section.title = tr(u"الأمان"_s, u"Security"_s);
    section.icon = u"shield-half"_s;
    section.color = 0xFF334155;
    section.items = {
        {u"Root"_s, evidence.isEmpty() ? tr(u"غير ظاهر"_s, u"Not detected"_s) : tr(u"موجود"_s, u"Detected"_s),
         evidence.isEmpty() ? Ok : Issue, u"shield-alert"_s, evidence},
        {u"Bootloader"_s, bootloaderText, bootloader == PackageReadings::BootloaderState::Unlocked ? Issue : Ok,
         u"shield-lock"_s, QString()},
        {u"USB Debugging"_s, adbEnabled ? tr(u"مفعل"_s, u"Enabled"_s) : tr(u"غير مفعل"_s, u"Disabled"_s),
         adbEnabled ? Warning : Ok, u"desktop"_s, QString()},
        {u"Developer Options"_s,
         developerOptions ? tr(u"مفعلة"_s, u"Enabled"_s) : tr(u"غير مفعلة"_s, u"Disabled"_s),
         developerOptions ? Warning : Ok, u"hammer"_s, QString()},
        {u"Screen Lock"_s,
         lockDisabled ? tr(u"غير مفعل"_s, u"Disabled"_s) : tr(u"مفعل أو غير مؤكد"_s, u"Enabled or not confirmed"_s),
         lockDisabled ? Issue : Ok, u"lock"_s, QString()},
        findItem,
    };
    return section;
}

InspectionSection suspiciousAppsSection(const InspectionInput& input)
{
    using namespace PackageReadings;
    const InspectionTranslate& tr = input.tr;
    const QHash<QString, QString> settings = InspectionOutput::parseEqualsMap(input.block(u"SETTINGS"));
    const std::vector<PackageInstallInfo> packages =
        parsePackages(input.block(u"PACKAGES_3P"), input.block(u"PACKAGE_TIMES"));

    // Holds pointers into packages, so that vector must stay alive and unchanged while this one is
    // in use. Apps without an install time are left out, and the sort and the date text below rely
    // on that when they dereference the time.
    std::vector<const PackageInstallInfo*> recent;
    for (const PackageInstallInfo& package : packages) {
        if (package.firstInstallTime)
            recent.push_back(&package);
    }
    // Newest first; equal times keep their listing order.
    std::stable_sort(recent.begin(), recent.end(), [](const PackageInstallInfo* a, const PackageInstallInfo* b) {
        return *a->firstInstallTime > *b->firstInstallTime;
    });
    // The answer when no app has an install time. One dated app is enough to replace it and to
    // turn the row Ok, since a recent install is shown for information and not as a risk.
    InspectionItem recentItem{tr(u"التطبيقات المثبتة حديثاً"_s, u"Recently installed apps"_s),
                              tr(u"لا توجد بيانات كافية"_s, u"Not enough data"_s), Warning, u"clock"_s, QString()};
    if (!recent.empty()) {
        QStringList names;
        QStringList dated;
        // Both lists are filled in the same pass, so they match line by line: plain names for the
        // value, names with dates for the note. Of eight dated apps the five newest appear, and
        // the other three are not counted in the row.
        for (size_t i = 0; i < recent.size() && i < size_t(kRecentPackages); ++i) {
            names.append(recent[i]->packageName);
            dated.append(recent[i]->packageName + u" \u2022 "_s
                         + recent[i]->firstInstallTime->date().toString(u"yyyy/MM/dd"_s));
        }
        recentItem.value = names.join(u'\n');
        recentItem.severity = Ok;
        recentItem.note = dated.join(u'\n');
    }

    QStringList unknownSource;
    for (const PackageInstallInfo& package : packages) {
        // The name check keeps a package that is listed twice from being counted twice, which
        // would inflate the "+ n" of the row.
        if (isUnknownInstaller(package.installer) && !unknownSource.contains(package.packageName))
            unknownSource.append(package.packageName);
    }

    InspectionSection section;
    section.position = InspectionSectionPosition::SuspiciousApps;
    section.title = tr(u"التطبيقات المشبوهة"_s, u"Suspicious apps"_s);
    section.icon = u"app-badge"_s;
    section.color = 0xFFBE123C;
    // The sampled rows ask for kShownPackages names, the same limit that packageRiskItem uses when
    // it works out how many are left over.
    section.items = {
        packageRiskItem(tr, u"hand"_s,
                        parseAccessibilityServices(settings.value(u"secure.enabled_accessibility_services"_s)),
                        u"Accessibility Service"_s),
        packageRiskItem(tr, u"user-check"_s, samplePackages(input.block(u"DEVICE_POLICY"), kShownPackages, true),
                        u"Device Admin"_s),
        packageRiskItem(tr, u"copy"_s, samplePackages(input.block(u"APP_OPS_OVERLAY"), kShownPackages, true),
                        u"Overlay"_s),
        packageRiskItem(tr, u"lock-rotate"_s, sampleVpnPackages(input.block(u"CONNECTIVITY"), kShownPackages),
                        u"VPN"_s),
        recentItem,
        packageRiskItem(tr, u"help-circle"_s, unknownSource,
                        tr(u"التطبيقات غير المعروفة"_s, u"Unknown-source apps"_s)),
    };
    return section;
}

} // namespace SettingsSections
