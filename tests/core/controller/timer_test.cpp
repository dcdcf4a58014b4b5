/*
 * Checks the hand-driven timers, whose clock moves only through advance(), so deadlines are tested
 * without waiting.
 */
#include "platform/timer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ManualTimers, FireInDeadlineOrderAndPeriodicOnesRepeat)
{
    ManualTimerFactory factory;
    std::vector<int> fired;
    auto hourly = factory.create(TimerFactory::Kind::Periodic, [&] { fired.push_back(60); });
    auto once = factory.create(TimerFactory::Kind::SingleShot, [&] { fired.push_back(90); });
    hourly->start(60);
    once->start(90);
    factory.advance(200);
    // Within 200 the periodic timer is due at 60, 120 and 180 and the single one at 90; the next
    // periodic deadline, 240, is out of reach.
    EXPECT_EQ(fired, (std::vector<int>{60, 90, 60, 60}));
    EXPECT_TRUE(hourly->isActive());
    EXPECT_FALSE(once->isActive());
}

TEST(ManualTimers, SingleShotRestartedFromItsCallbackFiresAgainAndStoppedOnesNever)
{
    ManualTimerFactory factory;
    int debounced = 0;
    std::unique_ptr<Timer> timer;
    timer = factory.create(TimerFactory::Kind::SingleShot, [&] {
        // The callback captures timer by reference because it is assigned only after create()
        // returns. It restarts itself twice, so it fires at 420, 840 and 1260 and then rests.
        if (++debounced < 3)
            timer->start(420);
    });
    timer->start(420);
    factory.advance(419);
    EXPECT_EQ(debounced, 0);
    factory.advance(10'000);
    EXPECT_EQ(debounced, 3);

    auto stopped = factory.create(TimerFactory::Kind::Periodic, [&] { ADD_FAILURE() << "stopped timer fired"; });
    stopped->start(10);
    stopped->stop();
    auto destroyed = factory.create(TimerFactory::Kind::Periodic, [&] { ADD_FAILURE() << "destroyed timer fired"; });
    destroyed->start(10);
    // Destroying a running timer must also take it out of the factory's active count.
    destroyed.reset();
    factory.advance(100);
    EXPECT_EQ(factory.activeCount(), 0);
}

} // namespace
