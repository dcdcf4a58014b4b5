#pragma once

#include <QCoro/QCoroTask>

#include <QtCore/QString>

#include <functional>
#include <utility>
#include <vector>

namespace ListenerSupport {

// One line in the debug log for a listener that threw: the event has happened (a write has
// committed) and nothing a listener does can undo it, so its failure is a notice of its own.
void logFailure(const QString& listener, const QString& error);
// The message of the exception being handled (inside a catch block only).
QString currentError();

} // namespace ListenerSupport

// An ordered list of routines told of one event by the side that announces it. Later features
// join from their modules; the announcing side knows none of them. Each listener runs in the
// order it joined, on the event loop's thread; one that throws is logged under its name and
// the rest still run.
template <class... Args>
class Listeners
{
public:
    using Listener = std::function<void(Args...)>;
    // What the announcing side does with a failure instead of the log line.
    using FailureReport = std::function<void(const QString& listener, const QString& error)>;

    // Adds `listener` after the ones already there; `name` says in the log whose failure it
    // was (the routine's own name).
    void join(QString name, Listener listener)
    {
        if (listener)
            m_listeners.push_back({std::move(name), std::move(listener)});
    }
    // Drops every listener of that name.
    void leave(const QString& name)
    {
        std::erase_if(m_listeners, [&name](const Entry& e) { return e.name == name; });
    }
    bool isEmpty() const { return m_listeners.empty(); }
    bool contains(const QString& name) const
    {
        for (const Entry& e : m_listeners) {
            if (e.name == name)
                return true;
        }
        return false;
    }

    // Tells every listener; returns how many failed. A listener that joins or leaves meanwhile
    // counts from the next event on.
    int notify(Args... args) const { return notifyReporting({}, args...); }
    int notifyReporting(const FailureReport& report, Args... args) const
    {
        const std::vector<Entry> listeners = m_listeners;
        int failures = 0;
        for (const Entry& e : listeners) {
            try {
                e.listener(args...);
            } catch (...) {
                ++failures;
                const QString error = ListenerSupport::currentError();
                if (report)
                    report(e.name, error);
                else
                    ListenerSupport::logFailure(e.name, error);
            }
        }
        return failures;
    }

private:
    struct Entry
    {
        QString name;
        Listener listener;
    };
    std::vector<Entry> m_listeners;
};

// Awaited steps run one after the other by the side that owns them (see Listeners for join).
class AsyncSteps
{
public:
    using Step = std::function<QCoro::Task<void>()>;
    struct Entry
    {
        QString name;
        Step step;
    };

    void join(QString name, Step step)
    {
        if (step)
            m_steps.push_back({std::move(name), std::move(step)});
    }
    // Drops every step of that name.
    void leave(const QString& name)
    {
        std::erase_if(m_steps, [&name](const Entry& e) { return e.name == name; });
    }
    bool isEmpty() const { return m_steps.empty(); }
    const std::vector<Entry>& steps() const { return m_steps; }

private:
    std::vector<Entry> m_steps;
};
