// An event's listeners as the announcing side tells them: a subscription keeps its listener in
// the list exactly as long as it is held, leaves only its own place (not another joined under
// the same name), and leaving after the list is gone does nothing.
#include "core/listeners.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// What each listener heard, in the order they ran.
using Heard = std::vector<std::string>;

struct SubscriptionCase : NamedCase
{
    // Given the list, a log to append to and a place to keep subscriptions alive, joins and
    // leaves; the list is then told once.
    std::function<void(Listeners<>&, Heard&, std::vector<Subscription>&)> act;
    Heard expected;
};

Listeners<>::Listener saying(Heard& heard, std::string what)
{
    return [&heard, what] { heard.push_back(what); };
}

const SubscriptionCase kSubscriptionCases[] = {
    {{"KeptSubscriptionHears"},
     [](Listeners<>& list, Heard& heard, std::vector<Subscription>& kept) {
         kept.push_back(list.subscribe(QStringLiteral("a"), saying(heard, "a")));
     },
     {"a"}},
    {{"DroppedSubscriptionLeaves"},
     [](Listeners<>& list, Heard& heard, std::vector<Subscription>&) {
         Subscription gone = list.subscribe(QStringLiteral("a"), saying(heard, "a"));
     },
     {}},
    {{"LeaveNowLeavesOnlyItsOwnPlaceUnderASharedName"},
     [](Listeners<>& list, Heard& heard, std::vector<Subscription>& kept) {
         Subscription first = list.subscribe(QStringLiteral("same"), saying(heard, "first"));
         kept.push_back(list.subscribe(QStringLiteral("same"), saying(heard, "second")));
         kept.push_back(list.subscribe(QStringLiteral("same"), saying(heard, "third")));
         first.leave();
         EXPECT_FALSE(first.isActive());
     },
     {"second", "third"}},
    {{"MovedSubscriptionStaysJoined"},
     [](Listeners<>& list, Heard& heard, std::vector<Subscription>& kept) {
         Subscription moved = list.subscribe(QStringLiteral("a"), saying(heard, "a"));
         kept.push_back(std::move(moved));
         EXPECT_FALSE(moved.isActive());
     },
     {"a"}},
    {{"AssignedOverLeavesTheOneItHeld"},
     [](Listeners<>& list, Heard& heard, std::vector<Subscription>& kept) {
         Subscription held = list.subscribe(QStringLiteral("a"), saying(heard, "a"));
         held = list.subscribe(QStringLiteral("b"), saying(heard, "b"));
         kept.push_back(std::move(held));
     },
     {"b"}},
    {{"OrderIsTheOrderOfJoiningWhateverLeftBetween"},
     [](Listeners<>& list, Heard& heard, std::vector<Subscription>& kept) {
         kept.push_back(list.subscribe(QStringLiteral("x"), saying(heard, "x")));
         Subscription between = list.subscribe(QStringLiteral("gone"), saying(heard, "gone"));
         kept.push_back(list.subscribe(QStringLiteral("y"), saying(heard, "y")));
         between.leave();
         kept.push_back(list.subscribe(QStringLiteral("z"), saying(heard, "z")));
     },
     {"x", "y", "z"}},
    {{"NoRoutineJoinsNothing"},
     [](Listeners<>& list, Heard&, std::vector<Subscription>& kept) {
         kept.push_back(list.subscribe(QStringLiteral("a"), {}));
         EXPECT_FALSE(kept.back().isActive());
         EXPECT_TRUE(list.isEmpty());
     },
     {}},
};

class ListenerSubscriptions : public ::testing::TestWithParam<SubscriptionCase>
{
};

TEST_P(ListenerSubscriptions, TheListHoldsWhatIsKept)
{
    Listeners<> list;
    Heard heard;
    std::vector<Subscription> kept;
    GetParam().act(list, heard, kept);
    EXPECT_EQ(list.notify(), 0);
    EXPECT_EQ(heard, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ListenerSubscriptions, ::testing::ValuesIn(kSubscriptionCases), CaseName());

TEST(ListenerSubscription, OutlivingTheListLeavesNothing)
{
    Heard heard;
    Subscription late;
    Subscription lateStep;
    {
        Listeners<> list;
        late = list.subscribe(QStringLiteral("a"), saying(heard, "a"));
        AsyncSteps steps;
        lateStep = steps.subscribe(QStringLiteral("s"), []() -> QCoro::Task<void> { co_return; });
    }
    // The lists are gone: leaving must not touch them.
    late.leave();
    lateStep.leave();
    EXPECT_FALSE(late.isActive());
    EXPECT_TRUE(heard.empty());
}

TEST(ListenerSubscription, ACopyOfTheListKeepsItsOwnListeners)
{
    Heard heard;
    auto original = std::make_unique<Listeners<>>();
    Subscription joined = original->subscribe(QStringLiteral("a"), saying(heard, "a"));
    Listeners<> copy = *original;
    Subscription onCopy = copy.subscribe(QStringLiteral("b"), saying(heard, "b"));
    joined.leave();
    // The copy still has the one it was copied with and its own; the original has none.
    copy.notify();
    EXPECT_EQ(heard, (Heard{"a", "b"}));
    EXPECT_TRUE(original->isEmpty());
    original.reset();
    onCopy.leave();
    EXPECT_EQ(copy.size(), 1);
}

TEST(ListenerSubscription, AStepLeavesOnlyItsOwnPlace)
{
    AsyncSteps steps;
    const auto step = []() -> QCoro::Task<void> { co_return; };
    Subscription named = steps.subscribe(QStringLiteral("named"), step);
    std::optional<Subscription> first = steps.subscribe(QStringLiteral("kept"), step);
    Subscription second = steps.subscribe(QStringLiteral("kept"), step);
    first.reset();
    ASSERT_EQ(steps.steps().size(), 2u);
    EXPECT_EQ(steps.steps()[0].name, QStringLiteral("named"));
    EXPECT_EQ(steps.steps()[1].name, QStringLiteral("kept"));
    named.leave();
    second.leave();
    EXPECT_TRUE(steps.isEmpty());
}

} // namespace
