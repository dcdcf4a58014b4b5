#include "platform/child_process.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>

#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroProcess>

namespace {

// After a kill the child is gone at once; this only bounds the wait for its exit status.
constexpr std::chrono::milliseconds kReapWait{5000};

// Output up to this size is decoded where it arrived; more (up to the stream cap, tens of
// megabytes) is decoded on a worker, so that the event loop is never held by it.
constexpr qsizetype kDecodeHereBytes = 1024 * 1024;

} // namespace

namespace child_process_detail {

// Named (not file-local) types and functions: a coroutine's frame holds them.
struct DecodedStreams
{
    QString out;
    QString err;
};

DecodedStreams decode(QByteArray out, QByteArray err)
{
    DecodedStreams decoded{QString::fromLocal8Bit(out), QString::fromLocal8Bit(err)};
    return decoded;
}

// One child and what it wrote so far. Its streams are read as they come so that a stream past
// its cap stops the child instead of filling memory.
class CollectedProcess
{
public:
    CollectedProcess(const QString& program, const QStringList& arguments, qsizetype cap)
        : m_cap(cap)
    {
        process.setProgram(program);
        process.setArguments(arguments);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.setStandardInputFile(QProcess::nullDevice());
        QObject::connect(&process, &QProcess::readyReadStandardOutput, &process,
                         [this] { take(out, process.readAllStandardOutput()); });
        QObject::connect(&process, &QProcess::readyReadStandardError, &process,
                         [this] { take(err, process.readAllStandardError()); });
    }

    void drain()
    {
        take(out, process.readAllStandardOutput());
        take(err, process.readAllStandardError());
    }

    QByteArray out;
    QByteArray err;
    bool capped = false;
    QProcess process;  // last: destroyed (and its child reaped) before the buffers

private:
    void take(QByteArray& into, const QByteArray& chunk)
    {
        const qsizetype room = m_cap - into.size();
        if (chunk.size() <= room) {
            into.append(chunk);
            return;
        }
        into.append(chunk.constData(), std::max<qsizetype>(room, 0));
        if (!capped) {
            capped = true;
            process.kill();
        }
    }

    qsizetype m_cap;
};

} // namespace child_process_detail

QCoro::Task<ChildProcessResult> QtChildProcessRunner::run(QString program, QStringList arguments,
                                                          std::chrono::milliseconds timeout)
{
    // A program that is not there fails at once rather than after the whole time limit, which
    // is how long QProcess would leave a failed start unanswered.
    const QFileInfo file(program);
    if (!file.isAbsolute() || !file.isFile() || !file.isExecutable()) {
        ChildProcessResult missing;
        missing.ending = ChildProcessResult::Ending::FailedToStart;
        missing.exitCode = 1;
        missing.error = !file.exists() ? QString::fromLatin1("No such file or directory")
                                       : QString::fromLatin1("Not an executable file");
        co_return missing;
    }
    const auto child = std::make_unique<child_process_detail::CollectedProcess>(program, arguments, m_streamCap);
    QProcess* const p = &child->process;
    QElapsedTimer clock;
    clock.start();
    ChildProcessResult result;
    const bool started = co_await qCoro(*p).start(QIODevice::ReadOnly, timeout);
    if (!started) {
        result.ending = ChildProcessResult::Ending::FailedToStart;
        result.exitCode = 1;
        result.error = p->errorString();
        if (p->state() != QProcess::NotRunning) {
            p->kill();
            co_await qCoro(*p).waitForFinished(kReapWait);
        }
        co_return result;
    }
    const auto left = std::max(std::chrono::milliseconds(1), timeout - std::chrono::milliseconds(clock.elapsed()));
    const bool finished = co_await qCoro(*p).waitForFinished(left);
    if (!finished) {
        p->kill();
        co_await qCoro(*p).waitForFinished(kReapWait);
        result.ending = ChildProcessResult::Ending::TimedOut;
        result.exitCode = 124;
        co_return result;
    }
    child->drain();
    if (child->out.size() + child->err.size() <= kDecodeHereBytes) {
        result.standardOutput = QString::fromLocal8Bit(child->out);
        result.standardError = QString::fromLocal8Bit(child->err);
    } else {
        child_process_detail::DecodedStreams decoded = co_await QtConcurrent::run(
            &child_process_detail::decode, std::exchange(child->out, {}), std::exchange(child->err, {}));
        result.standardOutput = std::move(decoded.out);
        result.standardError = std::move(decoded.err);
    }
    if (child->capped) {
        result.ending = ChildProcessResult::Ending::OutputCapped;
        result.exitCode = 1;
    } else if (p->exitStatus() == QProcess::CrashExit) {
        result.ending = ChildProcessResult::Ending::FailedToStart;
        result.exitCode = 1;
        result.error = p->errorString();
    } else {
        result.exitCode = p->exitCode();
    }
    co_return result;
}

namespace ProcessEnvironment {

EnvironmentLookup system()
{
    return [](const QString& name) { return qEnvironmentVariable(name.toLocal8Bit().constData()); };
}

QString findOnPath(const QString& name, const EnvironmentLookup& environment)
{
    QStringList folders;
    for (const QString& folder : environment(QStringLiteral("PATH")).split(QDir::listSeparator())) {
        if (!folder.isEmpty() && QDir::isAbsolutePath(folder))
            folders.append(folder);
    }
    if (folders.isEmpty())
        return {};
    return QStandardPaths::findExecutable(name, folders);
}

} // namespace ProcessEnvironment
