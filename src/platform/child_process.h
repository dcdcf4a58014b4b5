#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>

// One finished run of a child process.
struct ChildProcessResult
{
    enum class Ending {
        Exited,         // the child ended by itself; exitCode is its own
        TimedOut,       // the time limit passed; the child was killed
        OutputCapped,   // a stream passed its cap; the child was stopped, what it wrote kept
        FailedToStart,  // it never ran, or died abnormally; error holds why
    };

    Ending ending = Ending::Exited;
    int exitCode = 0;
    QString standardOutput;  // decoded with the system's 8-bit encoding
    QString standardError;
    QString error;           // the failure's own text for FailedToStart

    bool timedOut() const { return ending == Ending::TimedOut; }
};

// Starts programs by their absolute path with an argument list (never through a shell) and
// awaits them on the event loop.
class ChildProcessRunner
{
public:
    virtual ~ChildProcessRunner() = default;

    // Each argument reaches the child as one argument, unchanged. Past `timeout` the child is
    // killed and reaped before the result comes back.
    virtual QCoro::Task<ChildProcessResult> run(QString program, QStringList arguments,
                                                std::chrono::milliseconds timeout) = 0;
};

// QProcess awaited through QCoro.
class QtChildProcessRunner final : public ChildProcessRunner
{
public:
    // Each of standard output and standard error is kept up to this many bytes.
    static constexpr qsizetype kDefaultStreamCap = qsizetype(32) * 1024 * 1024;

    explicit QtChildProcessRunner(qsizetype streamCap = kDefaultStreamCap) : m_streamCap(streamCap) {}

    QCoro::Task<ChildProcessResult> run(QString program, QStringList arguments,
                                        std::chrono::milliseconds timeout) override;

private:
    qsizetype m_streamCap;
};

// Reads an environment variable; empty text when it is unset.
using EnvironmentLookup = std::function<QString(const QString& name)>;

namespace ProcessEnvironment {

// The process's own environment.
EnvironmentLookup system();

// The absolute path of `name` in the absolute folders of the PATH that `environment` gives;
// empty when none holds it. The current folder is never searched, and a relative or empty
// PATH entry (which a shell would read as the current folder) is skipped.
QString findOnPath(const QString& name, const EnvironmentLookup& environment);

} // namespace ProcessEnvironment

// Answers every run from a function, without a process: pictures and demonstrations of the
// pages that run programs.
class ScriptedChildProcessRunner final : public ChildProcessRunner
{
public:
    using Script = std::function<ChildProcessResult(const QString& program, const QStringList& arguments)>;

    explicit ScriptedChildProcessRunner(Script script) : m_script(std::move(script)) {}

    QCoro::Task<ChildProcessResult> run(QString program, QStringList arguments, std::chrono::milliseconds) override
    {
        co_return m_script(program, arguments);
    }

private:
    Script m_script;
};
