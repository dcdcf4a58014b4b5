#pragma once

#include "inspection/rules/inspection_output.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>
#include <vector>

// Readers of what the phone says about its apps, its boot state and its radios: the package
// lists, the dotted names of the service reports, the root signs and the bootloader lock.

struct PackageInstallInfo
{
    QString packageName;
    QString installer;  // empty when the listing names none
    // The phone's wall-clock time as it printed it, held as a UTC value so that its fields stay
    // as written (the phone's zone is not the desktop's).
    std::optional<QDateTime> firstInstallTime;
};

// The first names of a list in plain text order and how many it holds in all.
struct PackageSample
{
    QStringList first;
    qsizetype total = 0;

    static PackageSample of(const QStringList& names, qsizetype shown)
    {
        return {names.mid(0, shown), names.size()};
    }
};

namespace PackageReadings {

// The user-installed packages of `pm list packages -3 -i` in listing order, each with the first
// install time of its PACKAGE_TIMES line when that reads.
std::vector<PackageInstallInfo> parsePackages(QStringView packagesBlock, QStringView timesBlock);

// Every distinct dotted name of a text ("com.example.app"), sorted; permission names dropped.
QStringList extractPackages(QStringView text);

// The first `shown` names of extractPackages(text), without system packages when asked, and
// the count of them all.
PackageSample samplePackages(QStringView text, qsizetype shown, bool withoutSystem);

// The dotted names of the connectivity report when it mentions a VPN, without system packages.
QStringList vpnPackages(QStringView connectivityBlock);
PackageSample sampleVpnPackages(QStringView connectivityBlock, qsizetype shown);

// The packages of secure.enabled_accessibility_services ("pkg/.Service:pkg2/.Other"), each once,
// without system packages.
QStringList parseAccessibilityServices(const QString& setting);

// An installer that is not one of the app stores and system installers (an empty or null one
// included).
bool isUnknownInstaller(const QString& installer);

// Android itself and the packages of Google and the phone makers.
bool isLikelySystemPackage(QStringView packageName);

// `names` without system packages.
QStringList withoutSystemPackages(const QStringList& names);

// The signs of a rooted phone, in order: "su binary", "test-keys", "ro.debuggable=1",
// "ro.secure=0", joined by " • "; empty when none.
QString rootEvidence(QStringView rootBlock, const InspectionProperties& properties);

enum class BootloaderState { Unlocked, Locked, NotConfirmed };

// One unlocked sign outweighs every locked one.
BootloaderState bootloaderState(const InspectionProperties& properties);

} // namespace PackageReadings
