// A task started without being awaited: a failure reaches the debug log under the name the
// starter gave, at the level it asked for, and never leaves the task; a task that ends well
// writes nothing.
#include "core/fire_and_log.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>

#include <QtCore/QCoreApplication>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPair>
#include <QtCore/QString>

#include <functional>
#include <stdexcept>

namespace {

// The lines written while it lives, with their levels (the shared capture keeps only the text).
class LeveledLog
{
public:
    LeveledLog() : m_previous(qInstallMessageHandler(&LeveledLog::handle)) { s_lines = &m_lines; }
    ~LeveledLog()
    {
        qInstallMessageHandler(m_previous);
        s_lines = nullptr;
    }
    LeveledLog(const LeveledLog&) = delete;
    LeveledLog& operator=(const LeveledLog&) = delete;

    const QList<QPair<QtMsgType, QString>>& lines() const { return m_lines; }

private:
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (s_lines)
            s_lines->append({type, message});
    }
    static inline QList<QPair<QtMsgType, QString>>* s_lines = nullptr;
    QList<QPair<QtMsgType, QString>> m_lines;
    QtMessageHandler m_previous = nullptr;
};

// The gate a task waits on: the task stays suspended until the test opens it, so the failure
// comes after fireAndLog has returned, as it does for a reply from the network.
QCoro::Task<void> afterGate(QObject& gate)
{
    co_await qCoro(&gate, &QObject::objectNameChanged);
}

struct FailureCase : NamedCase
{
    std::function<QCoro::Task<void>(QObject& gate)> task;
    QtMsgType level;
    QString expectedLine;
};

const FailureCase kFailures[] = {
    {{"StdExceptionAfterAwait"},
     [](QObject& gate) -> QCoro::Task<void> {
         co_await afterGate(gate);
         throw std::runtime_error("session_invalid");
     },
     QtWarningMsg, QStringLiteral("Cloud sign-out error: session_invalid")},
    {{"ForeignThrowAfterAwait"},
     [](QObject& gate) -> QCoro::Task<void> {
         co_await afterGate(gate);
         throw 42;
     },
     QtWarningMsg, QStringLiteral("Prize draw error: unknown exception")},
    {{"TraceLevelKept"},
     [](QObject& gate) -> QCoro::Task<void> {
         co_await afterGate(gate);
         throw std::runtime_error("HTTP 502");
     },
     QtDebugMsg, QStringLiteral("Tracking sync error: HTTP 502")},
};

class FireAndLogFailure : public ::testing::TestWithParam<FailureCase>
{
};

TEST_P(FireAndLogFailure, IsLoggedWithItsNameAndNeverEscapes)
{
    const FailureCase& c = GetParam();
    const QString what = c.expectedLine.section(QStringLiteral(" error: "), 0, 0);
    LeveledLog log;
    QObject gate;
    // The lambda holding the coroutine dies here, as a starter's temporaries do.
    EXPECT_NO_THROW(fireAndLog(c.task(gate), what, c.level));
    EXPECT_TRUE(log.lines().isEmpty()) << "logged before the task failed";

    EXPECT_NO_THROW({
        gate.setObjectName(QStringLiteral("open"));
        QCoreApplication::processEvents();
    });
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_EQ(log.lines().first().first, c.level);
    EXPECT_EQ(log.lines().first().second, c.expectedLine);
}

INSTANTIATE_TEST_SUITE_P(Failures, FireAndLogFailure, ::testing::ValuesIn(kFailures), CaseName());

// QCoro starts a task at once, so a task can fail before fireAndLog sees it.
TEST(FireAndLog, FailureBeforeTheFirstAwaitIsLoggedToo)
{
    LeveledLog log;
    auto failAtOnce = []() -> QCoro::Task<int> {
        throw std::runtime_error("no session");
        co_return 0;
    };
    EXPECT_NO_THROW(fireAndLog(failAtOnce(), QStringLiteral("Google cloud sign-in")));
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_EQ(log.lines().first().first, QtWarningMsg);
    EXPECT_EQ(log.lines().first().second, QStringLiteral("Google cloud sign-in error: no session"));
}

TEST(FireAndLog, TaskThatSucceedsLogsNothing)
{
    LeveledLog log;
    QObject gate;
    bool finished = false;
    auto succeed = [](QObject& g, bool& done) -> QCoro::Task<bool> {
        co_await afterGate(g);
        done = true;
        co_return true;
    };
    fireAndLog(succeed(gate, finished), QStringLiteral("WhatsApp status"));
    gate.setObjectName(QStringLiteral("open"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(finished);
    EXPECT_TRUE(log.lines().isEmpty());
}

} // namespace
