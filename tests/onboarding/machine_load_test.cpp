// The machine-load sampler's readings of /proc, how it shares the processors out by application
// (Korvane, OBS and their children left out, browsers with their helpers summed apart), and the
// Machine menu's busiest applications over the last samples.
#include "platform/machine_load.h"
#include "platform/platform.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

TEST(MachineLoad, ProcessAndProcessorTicksAreReadFromProc) {
    auto p = platform::process_ticks_from(42, "42 (Web (Content) x) S 7 42 42 0 -1 4194560 100 0 0 0 150 25 0 0 20 0 1");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->name, "Web (Content) x");
    EXPECT_EQ(p->parent, 7u);
    EXPECT_EQ(p->ticks, 175u);
    EXPECT_FALSE(platform::process_ticks_from(1, "1 (short) S 0 1"));
    EXPECT_FALSE(platform::process_ticks_from(1, "no name here"));

    auto cpu = platform::cpu_ticks_from("cpu  100 5 50 800 45 0 0 0 0 0\ncpu0 1 2 3 4\n");
    ASSERT_TRUE(cpu);
    EXPECT_EQ(cpu->first, 155u);   // busy: everything but idle and iowait
    EXPECT_EQ(cpu->second, 1000u);
    EXPECT_FALSE(platform::cpu_ticks_from("intr 1 2 3"));
}

namespace {

std::vector<pid_t> start_sleepers(int count) {
    std::vector<pid_t> started;
    for (int i = 0; i < count; ++i) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::pause();
            ::_exit(0);
        }
        if (child > 0) started.push_back(child);
    }
    return started;
}

void end_sleepers(std::vector<pid_t>& sleepers) {
    for (pid_t child : sleepers) ::kill(child, SIGKILL);
    for (pid_t child : sleepers) ::waitpid(child, nullptr, 0);
    sleepers.clear();
}

}  // namespace

// The sampler keeps the files it reads open between samples: each sample on the same thread still
// reads the machine as it is then (its processes come and go, its memory is all there).
TEST(MachineLoad, SamplesInARowOnOneThreadReadTheMachineAfresh) {
    constexpr int sleepers_count = 64;
    const auto memory = platform::memory_use();
    ASSERT_GT(memory.total_mib, 0u);
    for (int round = 0; round < 2; ++round) {
        auto sleepers = start_sleepers(sleepers_count);
        ASSERT_EQ(sleepers.size(), static_cast<std::size_t>(sleepers_count));
        const auto with = platform::machine_load(false);
        end_sleepers(sleepers);
        const auto without = platform::machine_load(false);
        EXPECT_EQ(with.memory_total_mib, memory.total_mib);
        EXPECT_EQ(without.memory_total_mib, memory.total_mib);
        EXPECT_GT(with.mem_pct, 0.0f);
        EXPECT_LE(with.cpu_pct, 100.0f);
        // Other programs come and go meanwhile, but not by half as many.
        EXPECT_GE(with.processes, without.processes + sleepers_count / 2) << "round " << round;
        EXPECT_GT(without.processes, 0u);
    }
}

TEST(MachineLoad, SharesGoToApplicationsLeavingOutKorvaneObsAndTheirChildren) {
    using P = platform::ProcessTicks;
    const std::vector<P> before = {{10, 1, "korvane", 0},     {11, 10, "ffmpeg", 0},      {20, 1, "obs", 0},
                                   {21, 20, "obs-ffmpeg-mux", 0}, {30, 1, "firefox-esr", 0}, {31, 30, "Web Content", 0},
                                   {40, 1, "make", 0},        {41, 1, "make", 0},          {50, 1, "gone", 0}};
    const std::vector<P> after = {{10, 1, "korvane", 100},    {11, 10, "ffmpeg", 300},     {20, 1, "obs", 400},
                                  {21, 20, "obs-ffmpeg-mux", 50}, {30, 1, "firefox-esr", 20}, {31, 30, "Web Content", 30},
                                  {40, 1, "make", 100},       {41, 1, "make", 50},         {60, 1, "new", 10}};
    platform::MachineLoad load;
    platform::share_by_app(before, after, 1000, 10, load);
    ASSERT_TRUE(load.top_apps);
    EXPECT_EQ(*load.top_apps, (std::vector<platform::AppShare>{{"make", 15.0f}}));
    EXPECT_FLOAT_EQ(load.browsers_cpu, 5.0f);
    EXPECT_EQ(load.processes, after.size());
}

TEST(MachineLoad, BusyAppsAverageTheLastSamplesOnceFiveAreIn) {
    std::deque<platform::BusyAppSample> samples;
    for (int i = 0; i < 4; ++i) samples.push_back({{{"b", 10}, {"a", 10}, {"c", 4}, {"d", 30}}, 0.5f});
    EXPECT_FALSE(platform::busy_apps(samples)) << "4 samples: still measuring";
    samples.push_back({{{"b", 10}, {"a", 10}, {"e", 1}}, 3.0f});
    auto busy = platform::busy_apps(samples);
    ASSERT_TRUE(busy);
    // d averages 24, a and b 10 each (by name), c 3.2, e 0.2: the first three.
    EXPECT_EQ(busy->apps, (std::vector<platform::AppShare>{{"d", 24.0f}, {"a", 10.0f}, {"b", 10.0f}}));
    EXPECT_TRUE(busy->browsers_left_out) << "browsers averaged 1 %";
    samples.back().browsers = 2.9f;
    EXPECT_FALSE(platform::busy_apps(samples)->browsers_left_out);
    samples.clear();
    for (int i = 0; i < 5; ++i) samples.push_back({});
    EXPECT_TRUE(platform::busy_apps(samples)->apps.empty());
}
