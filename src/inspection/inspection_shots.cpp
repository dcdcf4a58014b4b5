// The device check's pictures, over a stand-in adb that answers without a process.
#include "app/shots_support.h"

#include "core/workshop_controller.h"
#include "inspection/adb_inspection_service.h"
#include "inspection/device_inspection_state.h"
#include "platform/child_process.h"

#include <QtCore/QDate>
#include <QtCore/QVariant>
#include <QtQuick/QQuickItem>

namespace {

// The device check over a stand-in adb that answers without a process: no adb at all, one
// phone that has not accepted this computer, and a phone whose short recorded output fills
// the report.
const char* const kRecordedPhoneOutput = R"(__KRV_GETPROP__
[ro.build.display.id]: [UP1A.231005.007.A546BXXS8CXF1]
[ro.build.version.release]: [14]
[ro.build.version.sdk]: [34]
[ro.build.version.security_patch]: [2024-06-01]
[ro.product.cpu.abilist]: [arm64-v8a,armeabi-v7a,armeabi]
[ro.product.device]: [a54x]
[ro.product.manufacturer]: [samsung]
[ro.product.model]: [SM-A546B]
[ro.serialno]: [R58W30KX1AB]
__KRV_FEATURES__
feature:android.hardware.audio.output
feature:android.hardware.camera
feature:android.hardware.camera.flash
feature:android.hardware.camera.front
feature:android.hardware.fingerprint
feature:android.hardware.microphone
feature:android.hardware.sensor.accelerometer
feature:android.hardware.sensor.gyroscope
feature:android.hardware.sensor.light
feature:android.hardware.sensor.proximity
feature:android.hardware.touchscreen
feature:android.hardware.vibrator
__KRV_SENSORS__
LSM6DSO Accelerometer | STMicro | ver: 1 | type: android.sensor.accelerometer(1)
__KRV_DISPLAY__
Physical size: 1080x2340
Physical density: 450
__KRV_CAMERA__
Number of camera devices: 4
)";

// `cut`: the phone's output stops inside its network blocks, as one past the runner's cap does.
void useStandInAdb(const QByteArray& devices, bool found, bool cut = false)
{
    // Answers by the first argument alone: "devices" gets the given list, "-s" the recorded phone,
    // and other calls, such as the "version" probe, an untouched result. The captures are copies
    // because the runner lives on in the factory after this function returns.
    const auto runner = std::make_shared<ScriptedChildProcessRunner>([devices, found, cut](const QString&, const QStringList& args) {
        ChildProcessResult result;
        // Each call then fails to start, whichever path is tried, so no candidate passes the probe
        // and the page shows its notice for a missing adb.
        if (!found) {
            result.ending = ChildProcessResult::Ending::FailedToStart;
            result.exitCode = 1;
            result.error = QStringLiteral("No such file or directory");
        } else if (args.value(0) == QLatin1String("devices")) {
            result.standardOutput = QString::fromLatin1(devices);
        } else if (args.value(0) == QLatin1String("-s")) {
            result.standardOutput = QString::fromUtf8(kRecordedPhoneOutput);
            if (cut) {
                // The marker has 15 characters and its line break one, so 20 leaves four of the
                // first sensor line, "LSM6". The property and feature blocks stay whole; the
                // display and camera blocks are gone.
                result.standardOutput.truncate(result.standardOutput.indexOf(QStringLiteral("__KRV_SENSORS__")) + 20);
                result.ending = ChildProcessResult::Ending::OutputCapped;
                result.exitCode = 1;
            }
        }
        return result;
    });
    // Pages built from now on each get a service of their own over this one shared runner, until
    // the next call replaces the factory.
    DeviceInspectionState::setServiceFactory([runner] {
        return std::make_shared<AdbInspectionService>(runner, [](const QString& name) {
            // Only ANDROID_HOME has a value, so the variables of the machine taking the pictures
            // do not reach the service through this lookup.
            return name == QLatin1String("ANDROID_HOME") ? QStringLiteral("/opt/android-sdk") : QString();
        });
    });
}

std::function<void(QObject&)> scanInPane()
{
    return [](QObject& root) {
        openPane("deviceCheck")(root);
        // If the page or its state is not found, nothing is started and the pane is left as it
        // opened.
        if (QObject* page = findNamed(&root, u"deviceInspectionReportPage"))
            if (auto* state = page->findChild<DeviceInspectionState*>(QStringLiteral("pageState")))
                state->start();
    };
}

} // namespace

std::vector<ShotPage> inspectionShots()
{
    return {
    {"DeviceCheckNoAdb", kRoot, [](WorkshopController& w) { answered(w); useStandInAdb({}, false); }, {1366}, 300, false,
     nullptr, 0, openPane("deviceCheck")},
    {"DeviceCheckUnauthorized", kRoot,
     [](WorkshopController& w) { answered(w); useStandInAdb("List of devices attached\r\nR58W30KX1AB unauthorized usb:1-1 transport_id:2\r\n", true); },
     {1366}, 300, false, nullptr, 0, openPane("deviceCheck")},
    {"DeviceCheckReport", kRoot,
     [](WorkshopController& w) {
         answered(w);
         // The emulator is listed first, so taking the first ready device and preferring a real
         // phone would give different selections here.
         useStandInAdb("List of devices attached\r\nemulator-5554 device product:sdk_gphone64_x86_64 model:sdk_gphone64\r\n"
                       "R58W30KX1AB device usb:1-1 product:a54xnsxx model:SM_A546B transport_id:3\r\n", true);
     },
     // Tall enough that all eleven sections show, two columns of them at 1366.
     {1366, 1920}, 300, false, nullptr, 4500, scanInPane()},
    {"DeviceCheckCutReport", kRoot,
     [](WorkshopController& w) {
         answered(w);
         // The last two arguments are found and cut: adb answers, but the report is built from
         // output that stops in the sensors block.
         useStandInAdb("List of devices attached\r\nR58W30KX1AB device usb:1-1 product:a54xnsxx model:SM_A546B transport_id:3\r\n",
                       true, true);
     },
     {1366}, 300, false, nullptr, 3000, scanInPane()},
    };
}
