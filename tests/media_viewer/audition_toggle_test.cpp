// The audition and the tour's narration on the machine's own ALSA output: its default PCM is a
// "file" PCM writing into a pipe that the test drains at a sound card's pace, so a stretch plays
// in real time and stays playing while the cases look at it.
#include "media_viewer/audition.h"
#include "ndi/audio_output.h"
#include "support/eventually.h"
#include "support/media_fixtures.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <fstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct AlsaPipeOutput {
    test_support::TempDir dir;
    test_support::ScopedEnv env;
    fs::path pipe = dir.path() / "speaker.raw";
    std::atomic<bool> done{false};
    std::atomic<std::uint64_t> heard{0};
    std::thread reader;

    AlsaPipeOutput() {
        EXPECT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
        const auto config = dir.path() / "alsa.conf";
        std::ofstream(config) << "pcm.!default { type file slave.pcm \"sink\" file \"" << pipe.string()
                              << "\" format \"raw\" }\npcm.sink { type null }\n";
        env.set("ALSA_CONFIG_PATH", config.string());
        ndi::install_audio_host_for_tests(nullptr);
        // Held open all along, so that ALSA's open of the pipe never waits; 3840 bytes every
        // 10 ms is 48000 stereo frames of 32-bit floats a second.
        const int fd = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
        EXPECT_GE(fd, 0);
        reader = std::thread([this, fd] {
            std::vector<char> block(3840);
            while (!done.load()) {
                const ssize_t got = ::read(fd, block.data(), block.size());
                if (got > 0) heard += std::uint64_t(got);
                std::this_thread::sleep_for(10ms);
            }
            ::close(fd);
        });
    }
    ~AlsaPipeOutput() {
        done = true;
        reader.join();
    }
};

TEST(AuditionOnAlsa, TogglingTheClipPlayingStopsItAndAnotherReplacesItAtOnce) {
    AlsaPipeOutput speaker;
    const auto a = speaker.dir.path() / "a.wav", b = speaker.dir.path() / "b.wav";
    library_test::make_sound(a, 4);
    library_test::make_sound(b, 4);
    media_viewer::AuditionPlayer audition;
    EXPECT_FALSE(audition.has_file(a)) << "nothing loaded";
    struct Case {
        const char* what;
        fs::path toggled;
        std::optional<fs::path> playing_after;  // none: stopped
    };
    const Case cases[] = {
        {"a starts", a, a},
        {"a again stops it", a, std::nullopt},
        {"a starts again", a, a},
        {"b replaces a at once", b, b},
        {"b by another spelling of its path stops it", fs::path(speaker.dir.path().string() + "//b.wav"), std::nullopt},
        {"a after a stop", a, a},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(audition.toggle(c.toggled, 3.0f, std::nullopt, 0.5f), std::nullopt) << c.what;
        EXPECT_EQ(audition.playing(), c.playing_after.has_value()) << c.what;
        for (const auto& clip : {a, b}) EXPECT_EQ(audition.has_file(clip), c.playing_after == clip) << c.what;
        if (!c.playing_after) continue;
        // It is heard, in real time: the stretch is decoded and the output has taken some of it.
        const auto before = speaker.heard.load();
        ASSERT_TRUE(test_support::eventually([&] { return audition.frames_played() > 0 && speaker.heard > before; }, 20s))
            << c.what;
        EXPECT_TRUE(audition.playing()) << c.what << ": 2.5 s can't have played out yet";
        EXPECT_EQ(audition.start_offset(), 0.5f);
    }
    audition.stop();
    EXPECT_FALSE(audition.playing());
}

bool thread_named(const std::string& name) {
    for (const auto& task : fs::directory_iterator("/proc/self/task")) {
        std::string comm;
        std::getline(std::ifstream(task.path() / "comm"), comm);
        if (comm == name) return true;
    }
    return false;
}

TEST(AuditionOnAlsa, TheTourVoiceSaysWhenItStartedAndAlwaysFinishes) {
    AlsaPipeOutput speaker;
    const auto voice = speaker.dir.path() / "voice.wav", text = speaker.dir.path() / "voice.m4a";
    library_test::make_sound(voice, 0.5);
    std::ofstream(text) << "not a sound";

    auto played = media_viewer::start_tour_voice(voice, std::nullopt);
    ASSERT_TRUE(test_support::eventually([&] { return played->finished.load(); }, 20s));
    {
        std::lock_guard hold(played->lock);
        EXPECT_TRUE(played->started);
        EXPECT_FALSE(played->failure);
    }

    auto bad = media_viewer::start_tour_voice(text, std::nullopt);
    ASSERT_TRUE(test_support::eventually([&] { return bad->finished.load(); }, 20s)) << "finished, also without sound";
    {
        std::lock_guard hold(bad->lock);
        EXPECT_FALSE(bad->started);
        EXPECT_TRUE(bad->failure);
    }

    // Stopped long before its end, it finishes at its next look at the flag.
    const auto long_voice = speaker.dir.path() / "long.wav";
    library_test::make_sound(long_voice, 30);
    auto stopped = media_viewer::start_tour_voice(long_voice, std::nullopt);
    ASSERT_TRUE(test_support::eventually([&] {
        std::lock_guard hold(stopped->lock);
        return stopped->started.has_value();
    }, 20s));
    EXPECT_TRUE(thread_named("tour-voice"));
    stopped->stop = true;
    ASSERT_TRUE(test_support::eventually([&] { return stopped->finished.load(); }, 5s));
}

}  // namespace
