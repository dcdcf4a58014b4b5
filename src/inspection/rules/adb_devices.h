#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <optional>
#include <vector>

// The devices `adb devices -l` lists and which one an inspection reads.
struct AdbDeviceInfo
{
    QString serial;   // as adb expects it after "-s"
    QString state;    // "device" when ready and authorised; "unauthorized", "offline"...
    QString model;
    QString product;

    bool isReady() const { return state == QLatin1String("device"); }
    // "M • P • S": the model, the product when it differs, then the serial.
    QString title() const;
    // An emulator's serial begins "emulator-"; a generic system image names itself "sdk_...".
    bool looksLikeEmulator() const;

    friend bool operator==(const AdbDeviceInfo&, const AdbDeviceInfo&) = default;
};

// Reads an environment variable; empty when unset.
using EnvironmentLookup = std::function<QString(const QString& name)>;

namespace AdbDevices {

// The adb executables worth probing, in order: the platform-tools of ANDROID_HOME,
// ANDROID_SDK_ROOT and LOCALAPPDATA/Android/Sdk (adb.exe, then adb), then the bare names
// "adb.exe" and "adb". Blank folders add nothing; repeats keep their first place.
QStringList candidates(const EnvironmentLookup& environment);

std::vector<AdbDeviceInfo> parseDevices(const QString& text);

// The ready device with the requested serial, else the preferred ready one.
std::optional<AdbDeviceInfo> selectDevice(const std::vector<AdbDeviceInfo>& devices, const QString& requestedSerial);

// The first ready device that is not an emulator, else the first ready one.
std::optional<AdbDeviceInfo> preferredReadyDevice(const std::vector<AdbDeviceInfo>& devices);

} // namespace AdbDevices
