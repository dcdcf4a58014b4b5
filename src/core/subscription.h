#pragma once

#include <functional>
#include <utility>

// A place in an event's list of listeners, held by the side that joined: it leaves the list
// when it goes (or at leave()), so a module's listeners go with what it made and nobody
// spells a name twice to join and to leave. Leaving a list that is already gone is nothing.
class Subscription
{
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> leave) : m_leave(std::move(leave)) {}
    Subscription(Subscription&& other) noexcept : m_leave(std::exchange(other.m_leave, {})) {}
    Subscription& operator=(Subscription&& other) noexcept
    {
        if (this != &other) {
            leave();
            m_leave = std::exchange(other.m_leave, {});
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { leave(); }

    void leave()
    {
        if (auto leave = std::exchange(m_leave, {}))
            leave();
    }
    bool isActive() const { return bool(m_leave); }

private:
    std::function<void()> m_leave;
};
