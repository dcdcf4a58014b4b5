/*
 * Measures how long it takes to turn the raw text of one phone inspection into a report, using
 * Google Benchmark. One large text is built in memory from numbered sections, each opened by a
 * marker line, and the three benchmarks share it. The first builds the full report, the second
 * only cuts the text into blocks, and the third just splits it at line feeds. Read together, the
 * times show how much belongs to the sections, how much to the block split and how much to merely
 * passing over the text.
 */
#include "core/translation.h"
#include "inspection/rules/inspection_output.h"
#include "inspection/rules/inspection_sections.h"

#include <benchmark/benchmark.h>

#include <QtCore/QString>

using namespace Qt::Literals::StringLiterals;

namespace {

// The output of one inspection of a phone with much on it, about 1.5 MB: a work phone whose
// device-policy service reports hundreds of managed apps, 400 user-installed packages, and the
// sensor, camera, connectivity and thermal reports as long as the script lets them be.
QString largeOutput()
{
    QString out;
    // Counted in UTF-16 units, so this sets aside about 3.4 MB at once and spares the thousands of
    // appends below from moving the text as it grows.
    out.reserve(1'700'000);
    // Ends each piece with a line feed, so a marker passed next starts on a line of its own. A
    // piece may hold line feeds itself and then adds several lines.
    auto line = [&out](const QString& text) {
        out += text;
        out += u'\n';
    };
    line(u"__KRV_GETPROP__"_s);
    const QStringList fixed{u"[ro.product.manufacturer]: [samsung]"_s, u"[ro.product.model]: [SM-S918B]"_s,
                            u"[ro.build.version.release]: [14]"_s, u"[ro.build.version.sdk]: [34]"_s,
                            u"[ro.build.version.security_patch]: [2024-05-01]"_s, u"[ro.soc.model]: [SM8550]"_s,
                            u"[gsm.sim.state]: [READY,READY]"_s, u"[gsm.network.type]: [NR,LTE]"_s,
                            u"[ro.boot.verifiedbootstate]: [green]"_s, u"[ro.build.tags]: [release-keys]"_s,
                            u"[ril.gsm.imei]: [353160104337568,353160104337576]"_s};
    for (const QString& text : fixed)
        line(text);
    // The multiplier scatters the values while keeping them below 100000: i = 13 gives 102947 %
    // 100000 = 2947.
    for (int i = 0; i < 700; ++i)
        line(u"[persist.vendor.sys.feature%1.value]: [%2]"_s.arg(i).arg(i * 7919 % 100000));
    line(u"__KRV_IMEI__"_s);
    // The quoted column on the right, read across the three rows without its dots, gives the same
    // number as the first one in the [ril.gsm.imei] line above. Change both together if the two
    // sources are to agree.
    line(u"Result: Parcel(\n  0x00000000: 00000000 0000000f 00350033 00310033 '........3.5.3.1.'\n"
         "  0x00000010: 00300036 00300031 00330034 00370033 '6.0.1.0.4.3.3.7.'\n"
         "  0x00000020: 00360035 00000038                   '5.6.8...        ')"_s);
    line(u"__KRV_BATTERY__"_s);
    line(u"Current Battery Service state:\n  AC powered: true\n  Charge counter: 4012000\n  status: 2\n"
         "  health: 2\n  level: 81\n  voltage: 4210\n  temperature: 331\n  technology: Li-ion"_s);
    line(u"__KRV_BATTERY_SYSFS__"_s);
    line(u"capacity=81\nhealth=Good\ncharge_full=4700000\ncharge_full_design=5000000\ncycle_count=231\n"
         "temp=331\nvoltage_now=4210000\ncurrent_now=2150000\nstatus=Charging"_s);
    line(u"__KRV_DF__"_s);
    line(u"Filesystem 1K-blocks Used Available Use% Mounted on\n/dev/block/dm-50 239034312 141234123 97800189 60% /data\n"
         "/dev/fuse 239034312 141234123 97800189 60% /storage/emulated"_s);
    line(u"__KRV_MEMINFO__"_s);
    for (int i = 0; i < 50; ++i)
        line(i == 0 ? u"MemTotal:       7654320 kB"_s
             : i == 1 ? u"MemAvailable:   3120456 kB"_s
                      : u"Counter%1:       %2 kB"_s.arg(i).arg(i * 1234));
    line(u"__KRV_CPUINFO__"_s);
    for (int i = 0; i < 8; ++i)
        line(u"processor\t: %1\nBogoMIPS\t: 38.40\nFeatures\t: fp asimd evtstrm aes pmull sha1 sha2 crc32 atomics\n"
             "CPU implementer\t: 0x41\nCPU part\t: 0xd46\n"_s.arg(i));
    line(u"Hardware\t: Qualcomm Technologies, Inc KALAMA"_s);
    // These counters only ever grow, so a load figure needs the difference of the two samples.
    // From this line to the next, the first column rises by 56, the third by 35 and the fourth,
    // idle time, by 230.
    line(u"__KRV_CPUSTAT1__\ncpu  2313442 112344 1632211 48213442 41234 231233 112312 0 0 0"_s);
    line(u"__KRV_CPUSTAT2__\ncpu  2313498 112344 1632246 48213672 41234 231236 112313 0 0 0"_s);
    line(u"__KRV_CPUFREQ__"_s);
    for (int i = 0; i < 8; ++i)
        line(u"cpu%1=%2"_s.arg(i).arg(1200000 + i * 100000));
    line(u"__KRV_THERMAL__"_s);
    // The dot ends the %1 marker, so the values run from 30.5 to 44.5 and repeat after 15 sensors.
    for (int i = 0; i < 120; ++i)
        line(u"\tTemperature{mValue=%1.5, mType=%2, mName=sensor-%3, mStatus=0}"_s.arg(30 + i % 15).arg(i % 6).arg(i));
    for (int i = 0; i < 80; ++i)
        line(u"%1-%2-usr=%3"_s.arg(i % 3 == 0 ? u"cpu"_s : i % 3 == 1 ? u"gpu"_s : u"skin"_s).arg(i).arg(31000 + i * 97));
    line(u"__KRV_FEATURES__"_s);
    for (int i = 0; i < 180; ++i)
        line(u"feature:android.hardware.feature%1"_s.arg(i));
    for (const char16_t* name : {u"wifi", u"bluetooth", u"location.gps", u"nfc", u"touchscreen", u"camera.front",
                                 u"sensor.accelerometer", u"sensor.gyroscope", u"audio.output", u"microphone"})
        line(u"feature:android.hardware."_s + QString::fromUtf16(name));
    line(u"__KRV_SETTINGS__"_s);
    for (const char16_t* ns : {u"global", u"secure", u"system"}) {
        for (const char16_t* key : {u"adb_enabled", u"development_settings_enabled", u"bluetooth_on", u"location_mode",
                                    u"enabled_accessibility_services", u"accessibility_enabled",
                                    u"install_non_market_apps", u"lock_screen_locking_enabled",
                                    u"lockscreen.disabled", u"find_my_device"})
            line(QString::fromUtf16(ns) + u'.' + QString::fromUtf16(key) + u"=1"_s);
    }
    line(u"__KRV_PACKAGES_3P__"_s);
    // Every fifth package has the installer null, 80 of the 400. The package times and overlay
    // sections below build their names by the same formula from smaller counts, so each name there
    // is also in this list.
    for (int i = 0; i < 400; ++i)
        line(u"package:com.vendor%1.app%2  installer=%3"_s.arg(i % 37).arg(i).arg(
            i % 5 == 0 ? u"null"_s : u"com.android.vending"_s));
    line(u"__KRV_PACKAGE_TIMES__"_s);
    // The format already holds the month's leading zero, so the month must stay within 1 to 9.
    // Days run from 10 to 27 and exist in each of those months.
    for (int i = 0; i < 80; ++i)
        line(u"com.vendor%1.app%2     firstInstallTime=2024-0%3-%4 10:22:33"_s.arg(i % 37).arg(i).arg(1 + i % 9).arg(
            10 + i % 18));
    line(u"__KRV_DEVICE_POLICY__"_s);
    line(u"Current Device Policy Manager state:\n  Immutable state:\n    mHasFeature=true"_s);
    // Bounded by the length of the whole text, not by a number of admins. Making an earlier
    // section longer therefore leaves fewer admins here, while the total stays nearly the same.
    // The last entry may run slightly past the limit.
    for (int i = 0; out.size() < 1'330'000; ++i) {
        line(u"    com.enterprise%1.managed.app%2/.receiver.AdminReceiver:"_s.arg(i % 53).arg(i));
        line(u"      uid=%1\n      testOnlyAdmin=false\n      policies:\n        wipe-data\n        force-lock"_s.arg(
            10000 + i));
        line(u"      passwordQuality=0x0\n      permission=android.permission.BIND_DEVICE_ADMIN"_s);
    }
    line(u"__KRV_APP_OPS_OVERLAY__"_s);
    for (int i = 0; i < 60; ++i)
        line(u"com.vendor%1.app%2"_s.arg(i % 37).arg(i));
    line(u"__KRV_CONNECTIVITY__"_s);
    for (int i = 0; i < 180; ++i)
        line(u"  NetworkAgentInfo{network{%1} ni{WIFI CONNECTED extra: } Score(60 ; KeepConnected : 0) "
             "lp{{InterfaceName: wlan0 LinkAddresses: [ fe80::1c2f:3bff:fe4d:5e6f/64,192.168.1.44/24 ] "
             "DnsAddresses: [ /192.168.1.1 ] MTU: 0}} nc{[ Transports: WIFI Capabilities: NOT_METERED&INTERNET&NOT_VPN ]}}"_s
                 .arg(100 + i));
    line(u"__KRV_WIFI__"_s);
    line(u"Wifi is enabled"_s);
    for (int i = 0; i < 119; ++i)
        line(u"WifiInfo: SSID: \"Workshop-5G\", BSSID: 74:ac:b9:00:11:%1, RSSI: -52, Link speed: 866Mbps"_s.arg(i % 100));
    line(u"__KRV_SENSORS__"_s);
    // The handle is hexadecimal, padded with zeros to eight digits: i = 200 gives 0x000000c8.
    for (int i = 0; i < 240; ++i)
        line(u"0x%1) LSM6DSO Sensor %2 | STMicro | ver: 1 | type: android.sensor.accelerometer(1) | perm: n/a | "
             "flags: 0x00000000 | last 50 events: 1.2345, 2.3456, 9.8123"_s.arg(i, 8, 16, QChar(u'0')).arg(i));
    line(u"__KRV_DISPLAY__\nPhysical size: 1440x3088\nPhysical density: 500\nOverride density: 450"_s);
    line(u"__KRV_CAMERA__"_s);
    // Six camera numbers come round 30 times each. As 6 is even, a camera keeps its facing on each
    // round: camera 3 is always 1.
    for (int i = 0; i < 180; ++i)
        line(u"    Camera %1 characteristics: android.lens.facing=%2 android.sensor.info.pixelArraySize=4000x3000"_s.arg(
            i % 6).arg(i % 2));
    line(u"__KRV_LOCKSETTINGS__\nfalse"_s);
    line(u"__KRV_ROOT__\nEnforcing"_s);
    return out;
}

const QString& largeInspectionOutput()
{
    // Built on the first call and kept until the program ends. The benchmarks call this before
    // their timed loops, so the building is not counted, and the reference they hold stays valid.
    static const QString text = largeOutput();
    return text;
}

} // namespace

// One inspection's reading: the output cut into blocks, the properties read, and all eleven
// sections built, in English.
static void BM_InspectionReportFromOutput(benchmark::State& state)
{
    const QString& text = largeInspectionOutput();
    const InspectionTranslate tr = [](const QString& ar, const QString& en) { return translate(u"en"_s, ar, en); };
    const AdbDeviceInfo device{u"R5CW30KX1AB"_s, u"device"_s, u"SM-S918B"_s, u"dm3qxxx"_s};
    for (auto _ : state) {
        // The time is a constant rather than a clock reading, so each iteration gets the same
        // input. The report is destroyed at the end of the loop body, so freeing it is part of the
        // measured time.
        const DeviceInspectionReport report = InspectionSections::reportFromOutput(text, device, tr, 1'765'000'000'000);
        benchmark::DoNotOptimize(report.sections.data());
    }
    // A QString holds two bytes per UTF-16 unit, so this is the size in memory, not the size the
    // text would have as UTF-8.
    state.counters["bytes"] = double(text.size() * 2);
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}
BENCHMARK(BM_InspectionReportFromOutput)->Unit(benchmark::kMillisecond);

// The same with the split alone: the blocks of the phone's output.
static void BM_InspectionSplitOnly(benchmark::State& state)
{
    const QString& text = largeInspectionOutput();
    for (auto _ : state) {
        // The names are asked for only to give the optimizer a result it must keep.
        const InspectionBlocks blocks = InspectionOutput::splitMarkedOutput(text);
        benchmark::DoNotOptimize(blocks.names().size());
    }
}
BENCHMARK(BM_InspectionSplitOnly)->Unit(benchmark::kMillisecond);

// The floor: the same text cut at line feeds, each line looked at once.
static void BM_InspectionPlainLineSplit(benchmark::State& state)
{
    const QString& text = largeInspectionOutput();
    for (auto _ : state) {
        qsizetype characters = 0;
        // The pieces are views into the text, so no characters are copied; the list of views is
        // still allocated in each iteration. The text ends with a line feed, so the last piece is
        // empty and adds 0.
        for (QStringView line : QStringView(text).split(u'\n'))
            characters += line.size();
        benchmark::DoNotOptimize(characters);
    }
}
BENCHMARK(BM_InspectionPlainLineSplit)->Unit(benchmark::kMillisecond);

