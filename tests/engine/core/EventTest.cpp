/*
 * Checks that a listener may add and remove subscriptions during a raise without disturbing it,
 * and that the id from Add addresses one subscription.
 */
#include "engine/core/Event.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(Event, RaiseCallsTheListenersSubscribedAtItsStartInOrder) {
    engine::Event<int> event;
    std::vector<std::string> calls;
    engine::Event<int>::Id second = 0, added = 0;
    event.Add([&](int v) {
        calls.push_back("first " + std::to_string(v));
        event.Remove(second); // still called in this raise
        // The zero check limits this to one addition. The new listener misses raise 1, which had
        // already started, and first runs in raise 2.
        if (!added) added = event.Add([&](int w) { calls.push_back("added " + std::to_string(w)); });
    });
    second = event.Add([&](int v) { calls.push_back("second " + std::to_string(v)); });

    event.Raise(1);
    EXPECT_THAT(calls, testing::ElementsAre("first 1", "second 1"));
    calls.clear();
    event.Raise(2);
    EXPECT_THAT(calls, testing::ElementsAre("first 2", "added 2"));
}

TEST(Event, EachSubscriptionIsRemovedByItsOwnId) {
    engine::Event<> event;
    int calls = 0;
    const auto a = event.Add([&] { ++calls; });
    const auto b = event.Add([&] { ++calls; });
    EXPECT_NE(a, b);
    EXPECT_TRUE(event.Remove(a));
    // The id is spent after the first removal, so this reports false and leaves b subscribed.
    EXPECT_FALSE(event.Remove(a));
    event.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(event.Remove(b));
    EXPECT_TRUE(event.empty());
}

} // namespace
