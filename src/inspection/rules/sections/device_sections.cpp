/*
 * Builds three sections of the report, device information, sensors and hardware, from the phone's
 * properties and the text blocks of its answers. Each section function sets its position, title,
 * icon and colour, then appends rows in the order they are written. Identity rows come from
 * properties, while sensor and hardware rows come mainly from the feature list, with other blocks
 * as a second source for some. The label and grading helpers above them depend only on their
 * arguments, the current time included.
 */
#include "inspection/rules/sections/device_sections.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>

namespace DeviceSections {

namespace {

using InspectionItems::displayValue;
using InspectionItems::hasFeature;
using InspectionItems::infoItem;
using InspectionItems::sensorItem;
using InspectionOutput::firstNonEmpty;
using InspectionOutput::firstProperty;

// One line of the sensor table. The strings are literals and the keyword list is only a view of
// its array, so rows are meant to be brace-initialised in place and read by reference; copying a
// row does not copy its keywords.
struct SensorRow
{
    const char* label;
    const char* feature;
    // Lower case only, because they are searched for in lower-cased text. One match is enough.
    std::initializer_list<const char*> keywords;
    bool essential;
    const char* icon;
};

} // namespace

// Joins the two version properties as far as they exist: "14" and "34" give "14 (SDK 34)", a
// release alone gives "14", an SDK alone "SDK 34". With neither, the result is empty and the
// caller's row has to deal with that.
QString androidVersionLabel(const InspectionProperties& properties)
{
    const QString release = properties.value(QStringLiteral("ro.build.version.release")).trimmed();
    const QString sdk = properties.value(QStringLiteral("ro.build.version.sdk")).trimmed();
    if (release.isEmpty() && sdk.isEmpty())
        return {};
    if (sdk.isEmpty())
        return release;
    if (release.isEmpty())
        return QStringLiteral("SDK ") + sdk;
    return release + QStringLiteral(" (SDK ") + sdk + u')';
}

// Grades a patch date by its age in whole days. 365 days is Ok, 366 to 730 a Warning, 731 an
// Issue. A date ahead of the clock gives a negative age and so is Ok.
InspectionSeverity securityPatchSeverity(const QString& patch, qint64 nowMs)
{
    const QDate date = QDate::fromString(patch.trimmed(), QStringLiteral("yyyy-MM-dd"));
    // Covers an empty property as well as text in another format: an unknown age is a Warning, not
    // an Issue.
    if (!date.isValid())
        return InspectionSeverity::Warning;
    // The moment is turned into a date in the desktop's local time zone, so the age changes at
    // local midnight.
    const qint64 days = date.daysTo(QDateTime::fromMSecsSinceEpoch(nowMs).date());
    // The larger limit has to be tested first, or every old patch would stop at the Warning below.
    if (days > 730)
        return InspectionSeverity::Issue;
    if (days >= 366)
        return InspectionSeverity::Warning;
    return InspectionSeverity::Ok;
}

// Picks the size and density lines out of the display report and joins them in the order they
// appear. "Physical size: 1080x2400" and "Physical density: 420" become "size: 1080x2400 •
// density: 420".
QString displayHardwareLabel(const InspectionTranslate& tr, const QString& displayBlock)
{
    static const QStringList kinds{QStringLiteral("Physical size:"), QStringLiteral("Override size:"),
                                   QStringLiteral("Physical density:"), QStringLiteral("Override density:")};
    QStringList kept;
    for (const QString& raw : displayBlock.split(u'\n')) {
        const QString line = raw.trimmed();
        // The match is case-sensitive and at the start of the trimmed line, so indented lines
        // count but a mention in mid-line does not.
        if (std::any_of(kinds.begin(), kinds.end(), [&line](const QString& kind) { return line.startsWith(kind); })) {
            QString shown = line;
            shown.remove(QStringLiteral("Physical "));
            shown.remove(QStringLiteral("Override "));
            kept.append(shown);
        }
    }
    // hardwareSection recognises a missing screen by comparing with this same text, so both places
    // must build it the same way.
    if (kept.isEmpty())
        return displayValue(QString(), tr);
    return kept.join(QStringLiteral(" \u2022 "));
}

// Most rows name several property keys, in order of preference, since phones differ in which ones
// they fill.
InspectionSection deviceInfoSection(const InspectionInput& input)
{
    const InspectionTranslate& tr = input.tr;
    const InspectionProperties& p = input.properties;
    InspectionSection section;
    section.position = InspectionSectionPosition::DeviceInfo;
    section.title = tr(QStringLiteral("معلومات الجهاز"), QStringLiteral("Device information"));
    section.icon = QStringLiteral("smartphone");
    section.color = 0xFF2563EB;
    auto& items = section.items;
    items.push_back(infoItem(tr(QStringLiteral("الشركة المصنعة"), QStringLiteral("Manufacturer")),
                             firstProperty(p, {"ro.product.manufacturer", "ro.product.vendor.manufacturer"}),
                             QStringLiteral("building")));
    items.push_back(infoItem(tr(QStringLiteral("الموديل"), QStringLiteral("Model")),
                             firstProperty(p, {"ro.product.model", "ro.product.vendor.model"}), QStringLiteral("smartphone")));
    items.push_back(infoItem(tr(QStringLiteral("رقم الطراز"), QStringLiteral("Model number")),
                             firstProperty(p, {"ro.product.device", "ro.product.name", "ro.product.vendor.device"}),
                             QStringLiteral("hash")));
    items.push_back(infoItem(tr(QStringLiteral("إصدار Android"), QStringLiteral("Android version")), androidVersionLabel(p),
                             QStringLiteral("info")));
    // The raw property serves twice, as the shown value and as the graded one. When it is empty,
    // the row shows the text for an empty value and carries a Warning.
    const QString patch = p.value(QStringLiteral("ro.build.version.security_patch"));
    items.push_back({tr(QStringLiteral("مستوى التحديث الأمني"), QStringLiteral("Security patch level")),
                     displayValue(patch, tr), securityPatchSeverity(patch, input.nowMs), QStringLiteral("shield"),
                     tr(QStringLiteral("يتم احتساب التحذير عند تأخر التحديث الأمني لفترة طويلة."),
                        QStringLiteral("A warning is counted when the security patch is significantly old."))});
    items.push_back(infoItem(tr(QStringLiteral("Build Number"), QStringLiteral("Build Number")),
                             firstProperty(p, {"ro.build.display.id", "ro.build.id", "ro.system.build.id"}),
                             QStringLiteral("file-text")));
    items.push_back(infoItem(QStringLiteral("ABI"), firstProperty(p, {"ro.product.cpu.abilist", "ro.product.cpu.abi"}),
                             QStringLiteral("code")));
    // When the phone does not give its serial number as a property, the serial of the connected
    // device entry takes its place.
    items.push_back(infoItem(tr(QStringLiteral("الرقم التسلسلي"), QStringLiteral("Serial number")),
                             firstNonEmpty({p.value(QStringLiteral("ro.serialno")), input.device.serial}),
                             QStringLiteral("barcode")));
    return section;
}

// A sensor counts as present when either the feature list names it or one of its keywords turns up
// in the reports. Fingerprint and face rows stand outside the table because they rely on features
// alone.
InspectionSection sensorsSection(const InspectionInput& input)
{
    const QString features = input.block(u"FEATURES");
    // The line break between the blocks keeps the end of one and the start of the other from
    // forming a keyword together.
    const QString haystack = (features + u'\n' + input.block(u"SENSORS")).toLower();
    static const SensorRow rows[] = {
        {"Accelerometer", "android.hardware.sensor.accelerometer", {"accelerometer"}, true, "move"},
        {"Gyroscope", "android.hardware.sensor.gyroscope", {"gyroscope", "gyro"}, true, "rotate"},
        {"Compass", "android.hardware.sensor.compass", {"magnetometer", "magnetic field", "compass"}, false, "compass"},
        {"Proximity", "android.hardware.sensor.proximity", {"proximity"}, true, "grid-dots"},
        {"Light Sensor", "android.hardware.sensor.light", {"light sensor", "ambient light", "light"}, false, "sun"},
    };
    InspectionSection section;
    section.position = InspectionSectionPosition::Sensors;
    section.title = input.tr(QStringLiteral("فحص الحساسات"), QStringLiteral("Sensors check"));
    section.icon = QStringLiteral("radio");
    section.color = 0xFF9333EA;
    for (const SensorRow& row : rows) {
        // The feature name decides first and the keywords can only add to it. A phone without the
        // gyroscope feature whose sensor report has a line with "Gyroscope" still counts as having
        // one, as the text was lower-cased.
        bool present = hasFeature(features, QString::fromLatin1(row.feature));
        for (const char* keyword : row.keywords)
            present = present || haystack.contains(QLatin1String(keyword));
        section.items.push_back(sensorItem(input.tr, QString::fromLatin1(row.icon), present,
                                           QString::fromLatin1(row.label), row.essential));
    }
    section.items.push_back(sensorItem(input.tr, QStringLiteral("hand"),
                                       hasFeature(features, u"android.hardware.fingerprint"), QStringLiteral("Fingerprint")));
    // Either of the two feature names is enough.
    section.items.push_back(sensorItem(input.tr, QStringLiteral("eye"),
                                       hasFeature(features, u"android.hardware.biometrics.face")
                                           || hasFeature(features, u"android.hardware.face"),
                                       QStringLiteral("Face Unlock Hardware")));
    return section;
}

// Screen and cameras get rows of their own making, since their values are more than present or
// absent; the remaining parts go through one small helper.
InspectionSection hardwareSection(const InspectionInput& input)
{
    const InspectionTranslate& tr = input.tr;
    const QString features = input.block(u"FEATURES");
    InspectionSection section;
    section.position = InspectionSectionPosition::Hardware;
    section.title = tr(QStringLiteral("فحص العتاد"), QStringLiteral("Hardware check"));
    section.icon = QStringLiteral("settings");
    section.color = 0xFF475569;
    auto& items = section.items;

    const QString screen = displayHardwareLabel(tr, input.block(u"DISPLAY"));
    // The only sign of a missing screen is the label itself: equal to the text for an empty value
    // means Warning. The note tells the reader that this checks the definition, not the panel.
    items.push_back({tr(QStringLiteral("الشاشة"), QStringLiteral("Screen")), screen,
                     screen == displayValue(QString(), tr) ? InspectionSeverity::Warning : InspectionSeverity::Ok,
                     QStringLiteral("monitor"),
                     tr(QStringLiteral("تم التحقق من تعريف الشاشة. اختبار الألوان والكسور يحتاج فحصاً بصرياً."),
                        QStringLiteral("Display definition was checked. Color and crack tests still need visual inspection."))});
    // Appends one row per call, so the order of the calls is the order on the page. Arabic labels
    // are read as UTF-8, while the English ones and the icons must stay within Latin-1.
    const auto feature = [&](const char* ar, const char* en, const char* icon, const char16_t* name, bool essential) {
        items.push_back(sensorItem(tr, QString::fromLatin1(icon), hasFeature(features, QStringView(name)),
                                   tr(QString::fromUtf8(ar), QString::fromLatin1(en)), essential));
    };
    feature("اللمس", "Touch", "pointer", u"android.hardware.touchscreen", true);
    feature("السماعات", "Speakers", "speaker", u"android.hardware.audio.output", true);
    feature("المايكروفون", "Microphone", "mic", u"android.hardware.microphone", true);
    feature("الاهتزاز", "Vibration", "waveform", u"android.hardware.vibrator", false);

    // The camera report is the last resort: the word "camera" in it, in any letter case, is enough
    // when the feature list names none.
    const bool hasCamera = hasFeature(features, u"android.hardware.camera")
        || hasFeature(features, u"android.hardware.camera.any")
        || input.block(u"CAMERA").toLower().contains(QLatin1String("camera"));
    if (hasCamera) {
        // "Rear and front" needs the rear camera as a feature of its own: "android.hardware.camera"
        // is also a prefix of the front camera's name, which alone says nothing of a rear one.
        const bool rearAndFront = InspectionItems::listsFeatureExactly(features, u"android.hardware.camera")
            && hasFeature(features, u"android.hardware.camera.front");
        items.push_back({tr(QStringLiteral("الكاميرات"), QStringLiteral("Cameras")),
                         rearAndFront ? tr(QStringLiteral("خلفية وأمامية"), QStringLiteral("Rear and front"))
                                      : tr(QStringLiteral("متوفرة"), QStringLiteral("Available")),
                         InspectionSeverity::Ok, QStringLiteral("camera"), QString()});
    } else {
        // Written directly as an Issue, the strongest grade used here, whereas a missing screen
        // definition is only a Warning.
        items.push_back({tr(QStringLiteral("الكاميرات"), QStringLiteral("Cameras")),
                         tr(QStringLiteral("غير موجودة"), QStringLiteral("Not found")), InspectionSeverity::Issue,
                         QStringLiteral("camera"), QString()});
    }
    // Stands after both branches, so the flash row appears even when no camera was found.
    feature("الفلاش", "Flash", "zap", u"android.hardware.camera.flash", false);
    return section;
}

} // namespace DeviceSections
