#include "base/background_reader.h"

#include "support/eventually.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace std::chrono_literals;

// An ask wakes the worker: asks one after another are each answered at once, where a worker
// that looked for asks on a clock would keep each waiting for its next look (eighty of them,
// twenty seconds at four looks a second; a loaded machine answers them in well under ten).
TEST(BackgroundReader, EachAskIsAnsweredWithoutWaitingForALook) {
    BackgroundReader<int, int> reader([](const int& n) { return n * 2; });
    const auto started = std::chrono::steady_clock::now();
    for (int n = 1; n <= 80; ++n) {
        reader.ask(n);
        std::optional<int> answer;
        // Looked for every millisecond: the test's own wait stays far below a worker's look.
        for (const auto until = std::chrono::steady_clock::now() + 30s; !answer && std::chrono::steady_clock::now() < until;
             answer = reader.take())
            std::this_thread::sleep_for(1ms);
        ASSERT_TRUE(answer) << "ask " << n << " was never answered";
        EXPECT_EQ(*answer, n * 2);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s) << "the asks waited for the worker to look";
}

// Gone while idle, the worker ends (it holds the reader's state until it does).
TEST(BackgroundReader, AnIdleWorkerEndsWithItsReader) {
    auto reads = std::make_shared<std::atomic<int>>(0);
    {
        BackgroundReader<int, int> reader([reads](const int& n) { return ++*reads, n; });
        reader.ask(1);
        ASSERT_TRUE(test_support::eventually([&] { return reader.take().has_value(); }, 20s));
    }
    EXPECT_TRUE(test_support::eventually([&] { return reads.use_count() == 1; }, 20s)) << "the worker never ended";
}
