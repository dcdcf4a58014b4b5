#pragma once

#include <QCoro/QCoroTask>

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <exception>
#include <utility>

// Starts a task that nobody awaits and keeps its failure out of the event loop: an exception
// the task throws is caught and written to the debug log as "<what> error: <message>".
//
// Use it where a slot, a QML-invoked method, a timer or a hook starts a coroutine whose outcome
// is its own to report (it shows its own snackbar or notice, or is background work that reports
// nothing on screen), so the only thing left for the starter to do with a failure is log it.
// Do not use it where the caller needs the result or must know the task failed: await the task.
// `what` names the work in the English debug log ("Cloud sign-out"); `level` is the log level,
// a warning unless the task already logs its failures where they happen and the line is only
// a trace (then QtDebugMsg).
//
// The task's own arguments must outlive it: a coroutine that takes a reference keeps the
// reference, so pass values (or copy them into a coroutine of your own first).
namespace FireAndLogDetail {

void logTaskFailure(const QString& what, const char* error, QtMsgType level);

template <typename T>
QCoro::Task<void> awaitLogged(QCoro::Task<T> task, QString what, QtMsgType level)
{
    try {
        co_await std::move(task);
    } catch (const std::exception& e) {
        logTaskFailure(what, e.what(), level);
    } catch (...) {
        logTaskFailure(what, nullptr, level);
    }
}

} // namespace FireAndLogDetail

template <typename T>
void fireAndLog(QCoro::Task<T> task, QString what, QtMsgType level = QtWarningMsg)
{
    // The returned task is dropped on purpose: its frame lives on until the awaited task ends.
    FireAndLogDetail::awaitLogged(std::move(task), std::move(what), level);
}
