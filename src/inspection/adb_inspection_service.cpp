#include "inspection/adb_inspection_service.h"

#include "inspection/rules/inspection_output.h"
#include "inspection/rules/inspection_sections.h"
#include "platform/clock.h"

#include <QtCore/QDir>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

namespace {

// An error text shown in the page's notice: a run may print megabytes on its error stream.
constexpr qsizetype kMessageCap = 2000;

QString messageFrom(const QString& text)
{
    return text.left(kMessageCap).trimmed();
}

// Nothing but white space; looked at only up to the first other character, since the output
// may be tens of megabytes.
bool isBlank(QStringView text)
{
    for (const QChar c : text) {
        if (!c.isSpace())
            return false;
    }
    return true;
}

} // namespace

namespace adb_inspection_detail {

// The whole reading of one output, on a worker (a named function: a coroutine's frame holds
// its call).
DeviceInspectionReport readReport(QString output, AdbDeviceInfo device, InspectionTranslate tr, qint64 nowMs, bool cut)
{
    DeviceInspectionReport report = InspectionSections::reportFromOutput(output, device, tr, nowMs, cut);
    output = QString();  // freed here, not on the interface thread
    return report;
}

} // namespace adb_inspection_detail

AdbStateError::AdbStateError(const QString& message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{
}

AdbInspectionService::AdbInspectionService(std::shared_ptr<ChildProcessRunner> runner, EnvironmentLookup environment)
    : m_runner(std::move(runner))
    , m_environment(std::move(environment))
{
}

QStringList AdbInspectionService::adbCandidates() const
{
    return AdbDevices::candidates(m_environment);
}

QString AdbInspectionService::programFor(const QString& candidate) const
{
    // A bare name is looked up on PATH here rather than handed to a shell, so nothing in an
    // argument can ever be read as shell syntax, and the current folder is never searched.
    if (QDir::isAbsolutePath(candidate))
        return candidate;
    return ProcessEnvironment::findOnPath(candidate, m_environment);
}

QCoro::Task<AdbRunResult> AdbInspectionService::runProgram(QString program, QStringList arguments,
                                                           std::chrono::milliseconds timeout)
{
    const std::shared_ptr<ChildProcessRunner> runner = m_runner;
    const ChildProcessResult run = co_await runner->run(program, arguments, timeout);
    switch (run.ending) {
    case ChildProcessResult::Ending::TimedOut:
        co_return AdbRunResult{124, QString(), QString::fromLatin1("adb_timeout")};
    case ChildProcessResult::Ending::FailedToStart:
        co_return AdbRunResult{1, QString(), run.error};
    case ChildProcessResult::Ending::OutputCapped:
        co_return AdbRunResult{run.exitCode, run.standardOutput, run.standardError, true};
    case ChildProcessResult::Ending::Exited:
        break;
    }
    co_return AdbRunResult{run.exitCode, run.standardOutput, run.standardError};
}

QCoro::Task<std::optional<QString>> AdbInspectionService::probeAdb(QString candidate)
{
    const QString program = programFor(candidate);
    if (program.isEmpty())
        co_return std::optional<QString>(QString::fromLatin1("not found on PATH"));
    // Argument lists are built before an await: GCC 12 cannot keep a braced list of string
    // literals in a coroutine frame.
    const QStringList arguments{QString::fromLatin1("version")};
    const AdbRunResult run = co_await runProgram(program, arguments, kProbeTimeout);
    if (run.exitCode == 0)
        co_return std::nullopt;
    if (run.exitCode == 124 && run.standardError == QLatin1String("adb_timeout"))
        co_return std::optional<QString>(QString::fromLatin1("timeout"));
    if (!run.standardError.trimmed().isEmpty())
        co_return std::optional<QString>(run.standardError.trimmed());
    if (!run.standardOutput.trimmed().isEmpty())
        co_return std::optional<QString>(run.standardOutput.trimmed());
    co_return std::optional<QString>(QString::fromLatin1("exit %1").arg(run.exitCode));
}

QCoro::Task<QString> AdbInspectionService::resolveAdbExecutable()
{
    // A copy: GCC 12 moves from a member named in co_return, which emptied the remembered path.
    if (!m_adbPath.isEmpty())
        co_return QString(m_adbPath);
    const QStringList candidates = adbCandidates();
    QStringList failures;
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        const QString candidate = candidates.at(i);
        const std::optional<QString> reason = co_await probeAdb(candidate);
        if (!reason.has_value()) {
            const QString found = programFor(candidate);
            m_adbPath = found;
            co_return found;
        }
        failures.append(candidate + QString::fromLatin1(": ") + *reason);
    }
    throw AdbStateError(QString::fromLatin1("adb_not_found\n") + failures.mid(0, 6).join(u'\n'));
}

QCoro::Task<AdbRunResult> AdbInspectionService::runAdb(QStringList arguments, std::chrono::milliseconds timeout)
{
    const QString program = co_await resolveAdbExecutable();
    co_return co_await runProgram(program, std::move(arguments), timeout);
}

QCoro::Task<std::vector<AdbDeviceInfo>> AdbInspectionService::listDevices()
{
    const QStringList arguments{QString::fromLatin1("devices"), QString::fromLatin1("-l")};
    const AdbRunResult run = co_await runAdb(arguments);
    if (run.exitCode != 0) {
        const QString error = messageFrom(run.standardError);
        throw AdbStateError(error.isEmpty() ? QString::fromLatin1("adb_devices_failed") : error);
    }
    co_return AdbDevices::parseDevices(run.standardOutput);
}

QCoro::Task<DeviceInspectionReport> AdbInspectionService::inspect(InspectionTranslate tr, QString requestedSerial)
{
    const std::vector<AdbDeviceInfo> devices = co_await listDevices();
    const std::optional<AdbDeviceInfo> device = AdbDevices::selectDevice(devices, requestedSerial);
    if (!device)
        throw AdbStateError(QString::fromLatin1("adb_no_authorized_device"));
    // The serial and the whole script each travel as one argument; no shell sees them here.
    const QStringList arguments{QString::fromLatin1("-s"), device->serial, QString::fromLatin1("shell"),
                                InspectionOutput::script()};
    AdbRunResult run = co_await runAdb(arguments, m_scriptTimeout);
    if (run.exitCode != 0 && isBlank(run.standardOutput)) {
        const QString error = messageFrom(run.standardError);
        throw AdbStateError(error.isEmpty() ? QString::fromLatin1("adb_scan_failed") : error);
    }
    // Tens of megabytes of output are split and read on a worker; the interface thread only
    // receives the finished report (its texts already cut to what a card shows).
    QFuture<DeviceInspectionReport> reading =
        QtConcurrent::run(&adb_inspection_detail::readReport, std::exchange(run.standardOutput, {}), *device,
                          std::move(tr), Clock::instance().nowMs(), run.outputCut);
    co_return co_await reading;
}
