#pragma once

#include "platform/child_process.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <QCoro/QCoroTask>

#include <chrono>
#include <vector>

// How one system command ended.
struct CommandOutcome
{
    // False when the program could not be found or started; `error` says why.
    bool started = false;
    int exitCode = 0;
    QString error;

    bool succeeded() const { return started && exitCode == 0; }
};

// Runs a system program by its name with an argument list, never through a shell of ours:
// each argument reaches the program as one argument, unchanged. The end is awaited on the
// event loop.
class CommandRunner
{
public:
    virtual ~CommandRunner() = default;
    virtual QCoro::Task<CommandOutcome> run(QString program, QStringList arguments) = 0;
};

// The real runner over a child-process runner: the program is looked up in the absolute
// folders of the PATH (a program that is not there did not start), and a run past the time
// limit is killed and counts as not started.
class ChildProcessCommandRunner final : public CommandRunner
{
public:
    static constexpr std::chrono::milliseconds kTimeout{15000};

    explicit ChildProcessCommandRunner(ChildProcessRunner& processes,
                                       EnvironmentLookup environment = ProcessEnvironment::system())
        : m_processes(processes), m_environment(std::move(environment))
    {
    }

    QCoro::Task<CommandOutcome> run(QString program, QStringList arguments) override;

private:
    ChildProcessRunner& m_processes;
    EnvironmentLookup m_environment;
};

// Keeps every call and answers each with the same outcome: the tests and the pictures.
class RecordingCommandRunner final : public CommandRunner
{
public:
    struct Call
    {
        QString program;
        QStringList arguments;
    };

    explicit RecordingCommandRunner(CommandOutcome answer = {true, 0, {}}) : m_answer(std::move(answer)) {}

    QCoro::Task<CommandOutcome> run(QString program, QStringList arguments) override
    {
        m_calls.push_back({std::move(program), std::move(arguments)});
        co_return m_answer;
    }

    const std::vector<Call>& calls() const { return m_calls; }
    void setAnswer(CommandOutcome answer) { m_answer = std::move(answer); }

private:
    CommandOutcome m_answer;
    std::vector<Call> m_calls;
};
