#pragma once

#include "inspection/rules/adb_devices.h"
#include "inspection/rules/inspection_report.h"
#include "platform/child_process.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>

// A failure of the inspection's work with adb. The message is a lower-case code
// ("adb_not_found", "adb_timeout", ...), possibly followed by details; text() is how the page
// receives it, "Bad state: " and the message.
class AdbStateError : public std::runtime_error
{
public:
    explicit AdbStateError(const QString& message);
    const QString& message() const { return m_message; }
    QString text() const { return QStringLiteral("Bad state: ") + m_message; }

private:
    QString m_message;
};

struct AdbRunResult
{
    int exitCode = 0;         // 124: stopped by the time limit; 1: failed to start or finish
    QString standardOutput;
    QString standardError;    // "adb_timeout" after a time-out
    bool outputCut = false;   // a stream passed the runner's cap: the output stops there
};

// Finds a working adb, runs it, lists the phones and inspects one. One service per inspection
// page: it remembers the adb that answered. Coroutines use the service after they resume, so
// a caller keeps it alive (it is held by shared_ptr) until they end.
class AdbInspectionService
{
public:
    static constexpr std::chrono::milliseconds kProbeTimeout{5000};
    static constexpr std::chrono::milliseconds kScriptTimeout{42000};

    AdbInspectionService(std::shared_ptr<ChildProcessRunner> runner, EnvironmentLookup environment);

    QStringList adbCandidates() const;
    // Nothing when the candidate answers "version" with exit code 0, else a short reason.
    QCoro::Task<std::optional<QString>> probeAdb(QString candidate);
    // The absolute path of a working adb; throws AdbStateError("adb_not_found\n" + up to six
    // "candidate: reason" lines).
    QCoro::Task<QString> resolveAdbExecutable();
    QCoro::Task<AdbRunResult> runAdb(QStringList arguments, std::chrono::milliseconds timeout = kProbeTimeout);
    QCoro::Task<std::vector<AdbDeviceInfo>> listDevices();
    // Lists the devices again, reads the requested ready device (or the preferred one) with
    // the marked script and builds the report in the language `tr` picks. The output is read
    // and the report built on a worker, so that no output, however large or strange, holds the
    // interface thread: `tr` is called there and must touch nothing of the interface thread (a
    // translation for a language chosen beforehand, never the controller itself).
    QCoro::Task<DeviceInspectionReport> inspect(InspectionTranslate tr, QString requestedSerial);

    const QString& rememberedPath() const { return m_adbPath; }
    // Tests shorten the script's limit to see a time-out without waiting 42 seconds.
    void setScriptTimeout(std::chrono::milliseconds timeout) { m_scriptTimeout = timeout; }

private:
    // The absolute program a candidate names: itself when absolute, else looked up on PATH.
    QString programFor(const QString& candidate) const;
    QCoro::Task<AdbRunResult> runProgram(QString program, QStringList arguments, std::chrono::milliseconds timeout);

    std::shared_ptr<ChildProcessRunner> m_runner;
    EnvironmentLookup m_environment;
    QString m_adbPath;
    std::chrono::milliseconds m_scriptTimeout = kScriptTimeout;
};
