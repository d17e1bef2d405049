/*
 * Checks that RunContext makes one object of a kind on first request, hands the same one to other
 * threads, and destroys them in reverse order when the harness ends the run.
 */
#include "engine/core/RunContext.h"

#include "tests/support/Harness.h"

#include <future>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Lives outside the run, so the destructors' entries can still be read after it.
std::vector<std::string> destroyed;

struct First {
    int value = 0;
    ~First() { destroyed.push_back("first"); }
};

struct Second {
    ~Second() {
        destroyed.push_back("second");
        engine::RunContext::Get<First>(); // a destructor may ask for a kind that is gone
    }
};

TEST(RunContext, AKindIsOnePerRunSharedByThreadsAndGoesLastMadeFirstWhenTheRunEnds) {
    destroyed.clear();
    {
        test::Harness run;
        engine::RunContext::Get<First>().value = 7;
        engine::RunContext::Get<Second>();
        EXPECT_EQ(std::async(std::launch::async, [] { return &engine::RunContext::Get<First>(); }).get(),
                  &engine::RunContext::Get<First>());
        EXPECT_EQ(engine::RunContext::Get<First>().value, 7);
        EXPECT_TRUE(destroyed.empty());
    }
    // The First made again by Second's destructor is destroyed too.
    EXPECT_EQ(destroyed, (std::vector<std::string>{"second", "first", "first"}));

    test::Harness next;
    // The value 7 belonged to the previous run; a new run makes a new object.
    EXPECT_EQ(engine::RunContext::Get<First>().value, 0);
}

} // namespace
