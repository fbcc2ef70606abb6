#include "launch/WorkAhead.h"

#include <atomic>
#include <gtest/gtest.h>

// Work started ahead is taken once; a start while it waits untaken starts nothing more, and a
// start after the taking starts anew.
TEST(WorkAheadTest, TakenOnceAndStartedAnewOnlyAfterTheTaking) {
    WorkAhead<int> ahead;
    std::atomic<int> runs{0};
    const auto work = [&runs] { return ++runs; };

    EXPECT_FALSE(ahead.Take().valid()) << "nothing started yet";
    ahead.Start(work);
    ahead.Start(work);
    std::future<int> first = ahead.Take();
    ASSERT_TRUE(first.valid());
    EXPECT_EQ(first.get(), 1);
    EXPECT_FALSE(ahead.Take().valid()) << "taken already";

    ahead.Start(work);
    std::future<int> second = ahead.Take();
    ASSERT_TRUE(second.valid());
    EXPECT_EQ(second.get(), 2);
    EXPECT_EQ(runs, 2);
}

// The taker gets the started work's result, and does the work itself where none waits.
TEST(WorkAheadTest, TakerDoesTheWorkWhereNoneWaits) {
    WorkAhead<int> ahead;
    const auto here = [] { return -1; };

    EXPECT_EQ(ahead.TakeOrDo(here), -1) << "nothing started";
    ahead.Start([] { return 1; });
    EXPECT_EQ(ahead.TakeOrDo(here), 1);
    EXPECT_EQ(ahead.TakeOrDo(here), -1) << "taken already";
}
