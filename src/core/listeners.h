#pragma once

#include "core/subscription.h"

#include <QCoro/QCoroTask>

#include <QtCore/QString>

#include <functional>
#include <memory>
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

    Listeners() = default;
    // A copy has listeners of its own: what joined the original leaves the original only.
    Listeners(const Listeners& other) : m_listeners(other.m_listeners), m_lastId(other.m_lastId) {}
    Listeners& operator=(const Listeners& other)
    {
        m_listeners = other.m_listeners;
        m_lastId = other.m_lastId;
        return *this;
    }

    // Adds `listener` after the ones already there, for as long as the answer is kept: it
    // leaves this list when the subscription goes. `name` says in the log whose failure it was
    // (the routine's own name). One without a routine joins nothing.
    [[nodiscard]] Subscription subscribe(QString name, Listener listener)
    {
        if (!listener)
            return {};
        const quint64 id = ++m_lastId;
        m_listeners.push_back({std::move(name), std::move(listener), id});
        return Subscription([self = this, alive = std::weak_ptr<const char>(m_alive), id] {
            if (alive.lock())
                std::erase_if(self->m_listeners, [id](const Entry& e) { return e.id == id; });
        });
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
    int size() const { return int(m_listeners.size()); }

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
        quint64 id;
    };
    std::vector<Entry> m_listeners;
    quint64 m_lastId = 0;
    // Tells a subscription whether this list is still there when it leaves.
    std::shared_ptr<const char> m_alive = std::make_shared<const char>('\0');
};

// Awaited steps run one after the other by the side that owns them (see Listeners::subscribe).
class AsyncSteps
{
public:
    using Step = std::function<QCoro::Task<void>()>;
    struct Entry
    {
        QString name;
        Step step;
    };

    AsyncSteps() = default;
    AsyncSteps(const AsyncSteps& other) : m_steps(other.m_steps), m_ids(other.m_ids), m_lastId(other.m_lastId) {}
    AsyncSteps& operator=(const AsyncSteps& other)
    {
        m_steps = other.m_steps;
        m_ids = other.m_ids;
        m_lastId = other.m_lastId;
        return *this;
    }

    // Adds `step` after the ones already there, for as long as the answer is kept (see
    // Listeners::subscribe).
    [[nodiscard]] Subscription subscribe(QString name, Step step)
    {
        if (!step)
            return {};
        const quint64 id = ++m_lastId;
        m_steps.push_back({std::move(name), std::move(step)});
        m_ids.push_back(id);
        return Subscription([self = this, alive = std::weak_ptr<const char>(m_alive), id] {
            if (!alive.lock())
                return;
            for (size_t i = 0; i < self->m_ids.size(); ++i) {
                if (self->m_ids[i] == id) {
                    self->m_ids.erase(self->m_ids.begin() + std::ptrdiff_t(i));
                    self->m_steps.erase(self->m_steps.begin() + std::ptrdiff_t(i));
                    return;
                }
            }
        });
    }
    bool isEmpty() const { return m_steps.empty(); }
    const std::vector<Entry>& steps() const { return m_steps; }

private:
    std::vector<Entry> m_steps;
    std::vector<quint64> m_ids;  // beside each step, the subscription's
    quint64 m_lastId = 0;
    std::shared_ptr<const char> m_alive = std::make_shared<const char>('\0');
};
