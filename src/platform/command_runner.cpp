/*
 * Resolves a program name to an absolute path, awaits its run under the time limit and folds the
 * runner's ending into a started flag, an exit code and an error text.
 */
#include "platform/command_runner.h"

QCoro::Task<CommandOutcome> ChildProcessCommandRunner::run(QString program, QStringList arguments)
{
    const QString path = ProcessEnvironment::findOnPath(program, m_environment);
    if (path.isEmpty())
        co_return CommandOutcome{false, 0, QStringLiteral("program not found")};
    const ChildProcessResult result = co_await m_processes.run(path, arguments, kTimeout);
    switch (result.ending) {
    case ChildProcessResult::Ending::Exited:
    case ChildProcessResult::Ending::OutputCapped:
        co_return CommandOutcome{true, result.exitCode, {}};
    case ChildProcessResult::Ending::TimedOut:
        co_return CommandOutcome{false, 0, QStringLiteral("timed out")};
    case ChildProcessResult::Ending::FailedToStart:
        // Leaves the switch for the return below, where the runner's own text is preferred and a
        // fixed one fills in when it is empty.
        break;
    }
    co_return CommandOutcome{false, 0, result.error.isEmpty() ? QStringLiteral("failed to start") : result.error};
}
