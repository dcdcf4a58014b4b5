/*
 * Finds adb executables to try, reads the device listing that adb prints, and picks the device to
 * inspect. The parser keeps devices in every state, so readiness is judged later, during
 * selection. A requested serial is tried first, and the choice otherwise falls to a ready device
 * that does not look like an emulator. Nothing here starts a process: the environment comes in
 * through a callback and the listing as text.
 */
#include "inspection/rules/adb_devices.h"

#include <QtCore/QDir>
#include <QtCore/QRegularExpression>

QString AdbDeviceInfo::title() const
{
    QStringList parts;
    const QString m = model.trimmed();
    const QString p = product.trimmed();
    if (!m.isEmpty())
        parts.append(m);
    // Skips a product that merely repeats the model. The serial is added in any case, which keeps
    // two phones of the same model apart in a list.
    if (!p.isEmpty() && p != m)
        parts.append(p);
    parts.append(serial);
    return parts.join(QStringLiteral(" \u2022 "));
}

bool AdbDeviceInfo::looksLikeEmulator() const
{
    // The serial alone is not enough: an emulator connected over the network is listed by host and
    // port, so product and model are checked for "sdk_" as well.
    return serial.toLower().startsWith(QLatin1String("emulator-")) || product.toLower().contains(QLatin1String("sdk_"))
        || model.toLower().contains(QLatin1String("sdk_"));
}

namespace AdbDevices {

QStringList candidates(const EnvironmentLookup& environment)
{
    // The callback must hold a function, since calling an empty std::function throws.
    QStringList folders{environment(QStringLiteral("ANDROID_HOME")), environment(QStringLiteral("ANDROID_SDK_ROOT"))};
    const QString localAppData = environment(QStringLiteral("LOCALAPPDATA"));
    // The test has to come before the suffix is added: an empty value would otherwise become
    // "/Android/Sdk", which passes the blank check below.
    if (!localAppData.isEmpty())
        folders.append(localAppData + QStringLiteral("/Android/Sdk"));
    QStringList list;
    for (const QString& folder : folders) {
        const QString trimmed = folder.trimmed();
        if (trimmed.isEmpty())
            continue;
        const QString tools = QDir(trimmed).filePath(QStringLiteral("platform-tools"));
        list.append(QDir::toNativeSeparators(QDir(tools).filePath(QStringLiteral("adb.exe"))));
        list.append(QDir::toNativeSeparators(QDir(tools).filePath(QStringLiteral("adb"))));
    }
    // The bare names come last, so an adb found through the system's search path is tried after
    // those of the SDK folders.
    list.append(QStringLiteral("adb.exe"));
    list.append(QStringLiteral("adb"));
    QStringList cleaned;
    for (const QString& candidate : list) {
        // ANDROID_HOME and ANDROID_SDK_ROOT often name the same folder; its two paths are then
        // kept once, at the earlier place.
        if (!candidate.trimmed().isEmpty() && !cleaned.contains(candidate))
            cleaned.append(candidate);
    }
    return cleaned;
}

std::vector<AdbDeviceInfo> parseDevices(const QString& text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    std::vector<AdbDeviceInfo> devices;
    for (const QString& raw : text.split(u'\n')) {
        // Trimming also removes the carriage return of Windows line ends, which would otherwise
        // stick to the last word.
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1String("List of devices")))
            continue;
        const QStringList words = line.split(blanks, Qt::SkipEmptyParts);
        if (words.size() < 2)
            continue;
        // The first two words are serial and state. Devices that are offline or unauthorised are
        // kept too, so a caller must test isReady before using one.
        AdbDeviceInfo device{words[0], words[1], {}, {}};
        for (qsizetype i = 2; i < words.size(); ++i) {
            const QString& word = words[i];
            // The rest are "key:value" words such as "model:Pixel_7", in any order. The split is
            // at the first colon, so a value may contain others, and words without a key are
            // ignored.
            const qsizetype colon = word.indexOf(u':');
            if (colon <= 0)
                continue;
            const QStringView key = QStringView(word).left(colon);
            if (key == u"model")
                device.model = word.mid(colon + 1);
            else if (key == u"product")
                device.product = word.mid(colon + 1);
        }
        devices.push_back(std::move(device));
    }
    return devices;
}

std::optional<AdbDeviceInfo> selectDevice(const std::vector<AdbDeviceInfo>& devices, const QString& requestedSerial)
{
    const QString requested = requestedSerial.trimmed();
    if (!requested.isEmpty()) {
        for (const AdbDeviceInfo& device : devices) {
            if (device.serial == requested && device.isReady())
                return device;
        }
    }
    // Also reached when the requested device is absent or not ready, so the result can be another
    // device than the one asked for. A caller that needs that exact one must compare the serial.
    return preferredReadyDevice(devices);
}

std::optional<AdbDeviceInfo> preferredReadyDevice(const std::vector<AdbDeviceInfo>& devices)
{
    // Points into the caller's vector, which does not change during the loop; what is returned is
    // a copy.
    const AdbDeviceInfo* firstReady = nullptr;
    for (const AdbDeviceInfo& device : devices) {
        if (!device.isReady())
            continue;
        // The first ready real device ends the search. With a ready "emulator-5554" listed before
        // a ready phone, the phone is chosen.
        if (!device.looksLikeEmulator())
            return device;
        if (!firstReady)
            firstReady = &device;
    }
    if (firstReady)
        return *firstReady;
    return std::nullopt;
}

} // namespace AdbDevices
