// The queue between threads that OBS's events and the scene jobs travel through: a wait that
// gave up (a timeout won) leaves the queue as it found it, so the next wait wakes for a value
// pushed from another thread however the two meet.
#include "base/async_queue.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/experimental/awaitable_operators.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_future.hpp>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace std::chrono_literals;
using namespace boost::asio::experimental::awaitable_operators;
namespace asio = boost::asio;

namespace {

asio::awaitable<void> wait_for(std::chrono::steady_clock::duration limit) {
    asio::steady_timer timer(co_await asio::this_coro::executor, limit);
    co_await timer.async_wait(asio::use_awaitable);
}

}  // namespace

TEST(AsyncQueue, AWaitCutShortLeavesTheNextWaitToWakeForAValuePushedMeanwhile) {
    asio::io_context context;
    auto guard = asio::make_work_guard(context);
    std::thread runner([&] { context.run(); });
    korvane::AsyncQueue<int> queue(context.get_executor());
    constexpr int rounds = 10000;
    std::atomic<int> may_push{-1};
    std::atomic<bool> stop{false};
    // Each round pushes as the consumer starts its next wait, so the push meets the wait at
    // every step of its going to sleep.
    std::thread producer([&] {
        for (int round = 0; round < rounds && !stop.load(); ++round) {
            while (may_push.load() < round && !stop.load()) std::this_thread::yield();
            if (!stop.load()) queue.push(round);
        }
    });
    auto consumer = [&]() -> asio::awaitable<int> {
        for (int round = 0; round < rounds; ++round) {
            // A wait that a timeout cuts short.
            auto cut = co_await (queue.pop() || wait_for(0ms));
            if (cut.index() == 0) co_return -1000 - round;  // nothing was pushed yet
            may_push.store(round);
            auto got = co_await (queue.pop() || wait_for(10s));
            if (got.index() == 1) co_return round;  // the value was there but the wait never woke
            if (std::get<0>(got) != round) co_return -1;
        }
        co_return rounds;
    };
    auto done = asio::co_spawn(context, consumer(), asio::use_future);
    int reached = done.get();
    stop = true;
    producer.join();
    guard.reset();
    context.stop();
    runner.join();
    EXPECT_EQ(reached, rounds) << "the wait of round " << reached << " did not wake (" << queue.size()
                               << " value(s) queued)";
}

TEST(AsyncQueue, AWaitThatLostItsRaceLeavesTheValueThatWokeItQueued) {
    asio::io_context context;
    korvane::AsyncQueue<int> queue(context.get_executor());
    // The other side of the race pushes and ends in one turn: it wins, and the wait it woke on
    // the way is cancelled before it runs. Its caller has given up, so the value stays queued.
    auto pushes_and_wins = [&]() -> asio::awaitable<void> {
        co_await asio::post(context, asio::use_awaitable);
        queue.push(7);
    };
    auto race = [&]() -> asio::awaitable<std::size_t> {
        auto raced = co_await (queue.pop() || pushes_and_wins());
        co_return raced.index();
    };
    auto winner = asio::co_spawn(context, race(), asio::use_future);
    context.run();
    ASSERT_EQ(winner.get(), 1u);
    EXPECT_EQ(queue.try_pop(), 7);
}
