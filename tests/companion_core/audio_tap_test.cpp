// Monitor audio taps and mix buses: the mixing arithmetic, and the sends through a stand-in NDI
// runtime that logs every call with its thread.
#include "fake_host.h"

#include "obs-plugin/audio_tap.h"
#include "obs-plugin/ndi_ffi.h"
#include "obs-plugin/vendor.h"
#include "support/build_paths.h"
#include "support/eventually.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

namespace {
using json = nlohmann::json;
using audio_tap::ChannelQueues;

TEST(SoftClip, BendsAboveTheKneeAndNeverPassesOne) {
    struct Case {
        float in, out, tolerance;
    } cases[] = {
        {0.5f, 0.5f, 0},         {0.9f, 0.9f, 0},          {0.95f, 0.9462f, 1e-4f}, {1.0f, 0.9762f, 1e-4f},
        {1.5f, 0.999999f, 2e-6f}, {2.0f, 1.0f, 0},         {-0.95f, -0.9462f, 1e-4f}, {100.0f, 1.0f, 0},
    };
    for (const auto& c : cases) EXPECT_NEAR(audio_tap::soft_clip(c.in), c.out, c.tolerance) << c.in;
}

ChannelQueues queued(std::initializer_list<float> left, std::initializer_list<float> right) {
    return {std::deque<float>(left), std::deque<float>(right)};
}

TEST(DrainAndSum, EachFlushHoldsOnlyWhatEveryActiveMemberDelivered) {
    std::map<std::string, ChannelQueues> queues;
    std::map<std::string, std::uint32_t> idle;
    queues["Mic"] = queued({0.1f, 0.1f, 0.1f}, {0.2f, 0.2f, 0.2f});
    queues["Music"] = queued({0.3f}, {0.4f});
    auto mixed = audio_tap::drain_and_sum(queues, 2, idle);
    ASSERT_TRUE(mixed);
    EXPECT_EQ(mixed->size(), 2u);  // one sample per channel: what Music has
    EXPECT_FLOAT_EQ((*mixed)[0], 0.4f);
    EXPECT_FLOAT_EQ((*mixed)[1], 0.6f);
    EXPECT_EQ(queues["Mic"][0].size(), 2u);

    // Music now has nothing: it holds the bus back for 20 flushes, then is left out.
    for (int flush = 1; flush <= 20; ++flush) EXPECT_FALSE(audio_tap::drain_and_sum(queues, 2, idle)) << flush;
    mixed = audio_tap::drain_and_sum(queues, 2, idle);
    ASSERT_TRUE(mixed);
    EXPECT_EQ(mixed->size(), 4u);
    EXPECT_FLOAT_EQ((*mixed)[0], 0.1f);
    // Delivering again brings it back into the mix at once.
    queues["Mic"] = queued({0.1f, 0.1f}, {0.1f, 0.1f});
    queues["Music"] = queued({0.5f}, {0.5f});
    mixed = audio_tap::drain_and_sum(queues, 2, idle);
    EXPECT_EQ(mixed->size(), 2u);
    EXPECT_FLOAT_EQ((*mixed)[0], 0.6f);

    // A member of another channel count is ignored; the sum is soft-clipped.
    std::map<std::string, ChannelQueues> loud{{"A", queued({0.6f}, {0.6f})}, {"B", queued({0.4f}, {0.35f})},
                                              {"Mono", {std::deque<float>{0.9f}}}};
    std::map<std::string, std::uint32_t> fresh;
    mixed = audio_tap::drain_and_sum(loud, 2, fresh);
    ASSERT_TRUE(mixed);
    EXPECT_NEAR((*mixed)[0], 0.9762f, 1e-4f);
    EXPECT_NEAR((*mixed)[1], 0.9462f, 1e-4f);
    EXPECT_FALSE(audio_tap::drain_and_sum(queues, 2, idle));  // nothing left
}

TEST(MixMembers, NamesAreTrimmedAndCollapse) {
    EXPECT_EQ(audio_tap::member_names(" Mic 1 , ,Music,Mic 1"), (std::set<std::string>{"Mic 1", "Music"}));
    EXPECT_TRUE(audio_tap::member_names("").empty());
    EXPECT_TRUE(audio_tap::member_names(" , ").empty());
}

// The stand-in runtime's lines, one per call.
std::vector<std::string> ndi_calls(const std::filesystem::path& log) {
    std::ifstream in(log);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> calls_with(const std::filesystem::path& log, const std::string& text) {
    std::vector<std::string> found;
    for (const auto& line : ndi_calls(log))
        if (line.find(text) != std::string::npos) found.push_back(line);
    return found;
}

struct AudioTapTest : ::testing::Test {
    test_support::TempDir dir;
    test_support::ScopedEnv env;
    std::filesystem::path log = dir / "ndi.log";
    void SetUp() override {
        env.set("NDI_RUNTIME_DIR_V6", test_support::binary_dir() + "/tests/fake_ndi");
        env.set("FAKE_NDI_LOG", log.string());
        ndi_ffi::reset_for_tests();
        fake::reset();
        for (const auto& request : vendor::requests()) fake::host().requests[request.name] = request.handler;
    }
    void TearDown() override {
        audio_tap::stop_all();
        ndi_ffi::reset_for_tests();
        fake::detach();
    }
    // One 10 ms stereo block of `name` at 48 kHz, delivered from a thread of its own as OBS's
    // audio thread would; answers that thread's id.
    long deliver(const std::string& name, float level, float gain = 1.0f) {
        std::vector<float> left(480, level), right(480, level);
        const float* planes[] = {left.data(), right.data()};
        long audio_thread = 0;
        std::thread([&] {
            audio_thread = static_cast<long>(::syscall(SYS_gettid));
            audio_tap::forward_if_tapped(name.data(), name.size(), 48000, SPEAKERS_STEREO, 480, planes, gain, 2);
        }).join();
        return audio_thread;
    }
};

TEST_F(AudioTapTest, ATapSendsItsSourceFromItsOwnThread) {
    EXPECT_EQ(fake::call("start_audio_tap", {{"source_name", "Mic"}, {"bus_id", "preview"}}), json({{"ok", true}}));
    EXPECT_EQ(calls_with(log, "send_create \"Korvane-Monitor-preview\"").size(), 1u);
    long audio_thread = deliver("Mic", 0.5f);
    deliver("Other", 0.5f);
    ASSERT_TRUE(test_support::eventually([&] { return !calls_with(log, "audio \"Korvane-Monitor-preview\"").empty(); }));
    auto sends = calls_with(log, "audio \"Korvane-Monitor-preview\"");
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_NE(sends[0].find("rate=48000 channels=2 samples=480 stride=1920 peak=0.5"), std::string::npos) << sends[0];
    EXPECT_EQ(sends[0].find("thread=" + std::to_string(audio_thread)), std::string::npos) << sends[0];

    // The same bus with another source keeps its sender; a muted block still sends zeros.
    EXPECT_EQ(fake::call("start_audio_tap", {{"source_name", "Other"}, {"bus_id", "preview"}}), json({{"ok", true}}));
    EXPECT_EQ(calls_with(log, "send_create").size(), 1u);
    deliver("Other", 0.5f, 0.0f);
    ASSERT_TRUE(test_support::eventually([&] { return calls_with(log, "peak=0.000000").size() == 1; }));
    EXPECT_EQ(fake::call("tap_status", {{"bus_id", "preview"}}),
              json({{"ok", true}, {"active", true}, {"source_name", "Other"}}));

    EXPECT_EQ(fake::call("stop_audio_tap", {{"bus_id", "preview"}}), json({{"ok", true}}));
    EXPECT_EQ(calls_with(log, "send_destroy \"Korvane-Monitor-preview\"").size(), 1u);
    EXPECT_EQ(fake::call("tap_status", {{"bus_id", "preview"}}),
              json({{"ok", true}, {"active", false}, {"source_name", ""}}));
}

TEST_F(AudioTapTest, AMixBusSumsItsMembersAndATapOfTheSameIdReplacesIt) {
    EXPECT_EQ(fake::call("set_mix_sources", {{"bus_id", "program"}, {"source_names", " Mic , Music,Mic"}}),
              json({{"ok", true}}));
    json status = fake::call("mix_status", {{"bus_id", "program"}});
    EXPECT_EQ(status, json({{"ok", true}, {"active", true}, {"source_names", "Mic,Music"}}));
    // Blocks in lockstep: once both members have delivered, every flush holds both.
    long audio_thread = 0;
    for (int round = 0; round < 10; ++round) {
        audio_thread = deliver("Mic", 0.25f);
        deliver("Music", 0.25f);
    }
    ASSERT_TRUE(test_support::eventually([&] { return !calls_with(log, "peak=0.500000").empty(); }))
        << calls_with(log, "audio \"Korvane-Monitor-program\"").size();
    for (const auto& send : calls_with(log, "audio \"Korvane-Monitor-program\"")) {
        EXPECT_NE(send.find("rate=48000 channels=2"), std::string::npos) << send;
        EXPECT_EQ(send.find("thread=" + std::to_string(audio_thread)), std::string::npos) << send;
        EXPECT_TRUE(send.find("peak=0.500000") != std::string::npos || send.find("peak=0.250000") != std::string::npos)
            << send;
    }

    EXPECT_EQ(fake::call("start_audio_tap", {{"source_name", "Mic"}, {"bus_id", "program"}}), json({{"ok", true}}));
    auto lines = ndi_calls(log);
    auto destroyed = std::find_if(lines.begin(), lines.end(),
                                  [](const auto& l) { return l.starts_with("send_destroy \"Korvane-Monitor-program\""); });
    ASSERT_NE(destroyed, lines.end());
    EXPECT_EQ(std::count_if(destroyed, lines.end(), [](const auto& l) { return l.starts_with("send_create"); }), 1);
    EXPECT_EQ(fake::call("mix_status", {{"bus_id", "program"}}),
              json({{"ok", true}, {"active", false}, {"source_names", ""}}));
}

TEST_F(AudioTapTest, AStalledTapKeepsAtMostASecondOfAudio) {
    // While the hold file exists the stand-in's send blocks, as a clocked or stuck send would.
    auto hold = dir / "hold";
    std::ofstream(hold) << "";
    env.set("FAKE_NDI_HOLD", hold.string());
    ASSERT_EQ(fake::call("start_audio_tap", {{"source_name", "Mic"}, {"bus_id", "preview"}})["ok"], true);
    deliver("Mic", 0.5f);  // taken by the sender thread, which now waits in its send
    ASSERT_TRUE(test_support::eventually([&] { return calls_with(log, "audio_held").size() == 1; }));
    // OBS's audio thread goes on undisturbed: two seconds more arrive, one second is kept.
    for (int block = 0; block < 200; ++block) deliver("Mic", 0.5f);
    std::filesystem::remove(hold);
    ASSERT_TRUE(test_support::eventually([&] { return calls_with(log, "audio \"Korvane-Monitor-preview\"").size() == 101; }))
        << calls_with(log, "audio \"").size();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(calls_with(log, "audio \"Korvane-Monitor-preview\"").size(), 101u);
}

}  // namespace
