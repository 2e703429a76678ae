// The camera's and microphone's answers the frame reads: read at once the first time, then anew on
// a worker at most once a second, never two refreshes at a time, and a new answer taken when done.
#include "app/onboarding/media_access_watch.h"
#include "support/eventually.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using app::AccessStatus;
using app::MediaAnswers;
using namespace std::chrono_literals;

// A computer whose devices the test changes; a read can be held until the test lets it go.
struct Computer {
    std::mutex mutex;
    std::condition_variable released;
    bool hold = false;
    MediaAnswers devices;
    std::atomic<int> reads = 0;
    std::thread::id last_reader;

    MediaAnswers read() {
        std::unique_lock lock(mutex);
        ++reads;
        last_reader = std::this_thread::get_id();
        released.wait(lock, [&] { return !hold; });
        return devices;
    }
    void set(bool held, MediaAnswers now_seen) {
        {
            std::lock_guard lock(mutex);
            hold = held;
            devices = now_seen;
        }
        released.notify_all();
    }
};

// The answers once the refresh under way has come back (the clock stands still meanwhile).
MediaAnswers settled(app::MediaAccessWatch& watch, app::MediaAccessWatch::TimePoint at, const MediaAnswers& expected) {
    test_support::eventually([&] { return watch.answers(at) == expected; }, 20s);
    return watch.answers(at);
}

}  // namespace

TEST(MediaAccessWatch, ReadsOnceAtOnceThenOffTheFrameAtMostOnceASecond) {
    auto computer = std::make_shared<Computer>();
    const MediaAnswers none{std::nullopt, AccessStatus::Allowed};
    const MediaAnswers plugged{AccessStatus::Allowed, AccessStatus::Allowed};
    computer->set(false, none);
    app::MediaAccessWatch watch([computer] { return computer->read(); }, 1s);
    const auto t0 = std::chrono::steady_clock::time_point{} + 100s;

    EXPECT_EQ(watch.answers(t0), none) << "the first answer is read at once";
    EXPECT_EQ(computer->reads, 1);
    EXPECT_EQ(computer->last_reader, std::this_thread::get_id());
    EXPECT_EQ(watch.answers(t0 + 999ms), none);
    EXPECT_EQ(computer->reads, 1) << "no second read within a second";

    // A camera is plugged in; the refresh a second later is held: the frame keeps the last answer
    // and starts no second refresh however long it runs.
    computer->set(true, plugged);
    EXPECT_EQ(watch.answers(t0 + 1s), none);
    test_support::eventually([&] { return computer->reads >= 2; }, 20s);
    EXPECT_EQ(computer->reads, 2);
    EXPECT_NE(computer->last_reader, std::this_thread::get_id()) << "the refresh runs off the frame";
    EXPECT_EQ(watch.status(app::AccessKind::Camera, t0 + 5s), std::nullopt);
    EXPECT_EQ(watch.answers(t0 + 9s), none);
    EXPECT_EQ(computer->reads, 2) << "a refresh still running is not started twice";

    // Let go, the new camera shows.
    computer->set(false, plugged);
    EXPECT_EQ(settled(watch, t0 + 9s, plugged), plugged);
    EXPECT_EQ(watch.status(app::AccessKind::Camera, t0 + 9s), AccessStatus::Allowed);
}

TEST(MediaAccessWatch, AReadDoneAfterTheWatchIsGoneHarmsNothing) {
    auto computer = std::make_shared<Computer>();
    computer->set(false, {});
    {
        app::MediaAccessWatch watch([computer] { return computer->read(); }, 1s);
        watch.answers({});
        computer->set(true, {AccessStatus::Denied, std::nullopt});
        watch.answers(std::chrono::steady_clock::time_point{} + 1s);
        test_support::eventually([&] { return computer->reads >= 2; }, 20s);
    }
    computer->set(false, {AccessStatus::Denied, std::nullopt});
    test_support::eventually([&] { return computer.use_count() == 1; }, 20s);
    EXPECT_EQ(computer.use_count(), 1) << "the worker ended and let the computer go";
}

TEST(MediaAccessWatch, RefreshesEveryTenSecondsOrAtOnceWhenAskedTo) {
    auto computer = std::make_shared<Computer>();
    computer->set(false, {});
    app::MediaAccessWatch watch([computer] { return computer->read(); });
    const auto t0 = std::chrono::steady_clock::time_point{} + 100s;
    watch.answers(t0);
    watch.answers(t0 + 9s);
    EXPECT_EQ(computer->reads, 1) << "no read within ten seconds";

    // The operator clicked "Allow…": the next frame starts a read without waiting.
    const MediaAnswers allowed{AccessStatus::Allowed, std::nullopt};
    computer->set(false, allowed);
    watch.refresh_soon();
    EXPECT_EQ(settled(watch, t0 + 9s, allowed), allowed);
    EXPECT_EQ(computer->reads, 2);
}
