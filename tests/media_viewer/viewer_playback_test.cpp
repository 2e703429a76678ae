// The media viewer on real lavfi files with the real ffmpeg: pictures paced by the wall clock
// when there is no sound output, by the sound played when there is, stills after a seek while
// paused, and the errors a file ffmpeg can't read leaves.
#include "media_viewer/audition.h"
#include "media_viewer/media_viewer.h"
#include "ndi/audio_output.h"
#include "support/media_fixtures.h"
#include "support/temp_dir.h"

#include "support/eventually.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using media_viewer::MediaOpen;
using media_viewer::MediaViewer;

// A sound output that plays in real time: 480 frames every 10 ms from a thread of its own.
struct PacedDevice : ndi::OutputDevice {
    std::string name() const override { return "Desk speakers"; }
    std::optional<ndi::OutputConfig> default_config() const override { return ndi::OutputConfig{48000, 2}; }
    struct Stream : ndi::OutputStream {
        // Called from the pacer thread, so what it reaches must live until the destructor has
        // joined that thread.
        ndi::FillBuffer fill;
        std::atomic<bool> running{false};
        std::thread pacer;
        // The flag ends the loop and the join waits for a fill still under way, before the members
        // it uses are destroyed. A stream that was never played has no thread to join, hence the
        // joinable check.
        ~Stream() override {
            running = false;
            if (pacer.joinable()) pacer.join();
        }
        std::expected<void, std::string> play() override {
            // Set before the thread starts, or its loop could find false and end without one fill.
            running = true;
            pacer = std::thread([this] {
                // 480 stereo frames are 10 ms at 48000 a second, which matches the sleep below.
                // The time a fill takes comes on top, so the device runs slightly slower than real
                // time, never ahead of it.
                std::vector<float> buffer(480 * 2);
                while (running) {
                    fill(buffer);
                    std::this_thread::sleep_for(10ms);
                }
            });
            return {};
        }
    };
    // The requested config is ignored: the pacer's buffer is laid out for the two channels that
    // default_config() announces.
    std::expected<std::unique_ptr<ndi::OutputStream>, std::string> build_stream(ndi::OutputConfig,
                                                                                 ndi::FillBuffer fill) override {
        auto stream = std::make_unique<Stream>();
        stream->fill = std::move(fill);
        return stream;
    }
};

// A sound output whose stream fails at once, as a pulled USB headset does, told on its own thread.
struct FailingDevice : ndi::OutputDevice {
    std::string name() const override { return "Headset"; }
    std::optional<ndi::OutputConfig> default_config() const override { return ndi::OutputConfig{48000, 2}; }
    struct Stream : ndi::OutputStream {
        std::function<void(const std::string&)> report;
        // Has to be called before play(), which copies the handler as it stands at that moment.
        void on_error(std::function<void(const std::string&)> r) override { report = std::move(r); }
        std::expected<void, std::string> play() override {
            // Joined at once, so the report has been made, on another thread, by the time play()
            // returns. The test that reads the captured standard error right after starting the
            // sound depends on this order.
            std::thread([r = report] { if (r) r("No such device"); }).join();
            // Starting still counts as a success; the failure travels through the handler alone.
            return {};
        }
    };
    std::expected<std::unique_ptr<ndi::OutputStream>, std::string> build_stream(ndi::OutputConfig, ndi::FillBuffer) override {
        return std::make_unique<Stream>();
    }
};

struct TestAudioHost : ndi::AudioHost {
    // Null stands for a machine without a sound output, and then devices() answers an empty list
    // rather than an error. A test that wants sound sets it before playing.
    std::shared_ptr<ndi::OutputDevice> device;
    std::shared_ptr<ndi::OutputDevice> default_output() override { return device; }
    std::expected<std::vector<std::shared_ptr<ndi::OutputDevice>>, std::string> devices() override {
        if (!device) return std::vector<std::shared_ptr<ndi::OutputDevice>>{};
        return std::vector<std::shared_ptr<ndi::OutputDevice>>{device};
    }
};

// Each test gets its own fixture and so its own host, with no device until the test sets one. The
// viewers and players are locals of the test bodies, so they are gone before the host is
// uninstalled and the directory with their files is removed.
class ViewerRun : public ::testing::Test {
protected:
    void SetUp() override { ndi::install_audio_host_for_tests(host); }
    void TearDown() override { ndi::install_audio_host_for_tests(nullptr); }

    MediaOpen clip(const fs::path& file, double seconds) {
        library_test::make_clip(file, 160, 90, seconds);
        return MediaOpen{file.string(), seconds, 10.0, 160, 90, true, true};
    }
    // Ticks until the playback ends (or the limit); answers how long it took.
    static double run(MediaViewer& viewer, std::chrono::seconds limit = 20s) {
        // Reaching the limit is no failure in itself, so a test that needs the playback to have
        // ended checks playing() afterwards.
        const auto start = std::chrono::steady_clock::now();
        while (viewer.tick() && std::chrono::steady_clock::now() - start < limit) std::this_thread::sleep_for(10ms);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    // Ticks until `done` (10 s at most).
    static bool tick_until(MediaViewer& viewer, const std::function<bool()>& done) {
        const auto start = std::chrono::steady_clock::now();
        // The condition is looked at before the first tick, so one that already holds costs no
        // tick. The result of tick() is ignored: if the playback ends early, this goes on until
        // the ten seconds are over and answers false.
        while (!done()) {
            if (std::chrono::steady_clock::now() - start > 10s) return false;
            viewer.tick();
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }

    std::shared_ptr<TestAudioHost> host = std::make_shared<TestAudioHost>();
    test_support::TempDir dir;
};

TEST_F(ViewerRun, WithoutASoundOutputThePicturesKeepTheWallClock) {
    auto open = clip(dir.path() / "clip.mp4", 2);
    MediaViewer viewer(open);
    // The second argument is the ffmpeg to run; with none given the viewer uses its default.
    viewer.play(std::nullopt, std::nullopt);
    EXPECT_TRUE(viewer.playing());
    EXPECT_EQ(viewer.sound_note(), "No sound output on this machine");
    const double took = run(viewer);
    EXPECT_FALSE(viewer.playing());
    EXPECT_EQ(viewer.error(), std::nullopt);
    EXPECT_EQ(viewer.position(), 2.0) << "a clean end shows the whole length";
    // The clip lasts 2 s; the 0.3 s below that is slack for how the start and the last picture
    // fall.
    EXPECT_GE(took, 1.7) << "the pictures were paced, not shown as fast as they came";
    EXPECT_GE(viewer.pictures_shown(), 10u);
    EXPECT_EQ(viewer.texture_size(), std::make_pair(160u, 90u));
}

TEST_F(ViewerRun, TheSoundPlayedIsTheClock) {
    host->device = std::make_shared<PacedDevice>();
    const auto file = dir.path() / "tone.wav";
    library_test::make_sound(file, 1.5);
    // A sound without pictures: no size, the picture flag off and the sound flag on.
    MediaViewer viewer(MediaOpen{file.string(), 1.5, std::nullopt, 0, 0, false, true});
    viewer.play(std::nullopt, std::nullopt);
    EXPECT_EQ(viewer.sound_note(), std::nullopt);
    // The clock stands until ffmpeg's first sound reaches the output, then follows what it played.
    ASSERT_TRUE(tick_until(viewer, [&] { return viewer.position() > 0; }));
    const double first = viewer.position();
    const auto first_at = std::chrono::steady_clock::now();
    // Nothing ticks during this sleep, so what the position gains comes from the device's thread
    // playing on, and the one tick after it is enough to show it.
    std::this_thread::sleep_for(500ms);
    viewer.tick();
    // A loaded machine may sleep longer than asked: the clock follows the time that passed.
    const double passed = std::chrono::duration<double>(std::chrono::steady_clock::now() - first_at).count();
    // With a sleep of exactly 0.5 s the gain must lie between 0.2 and 1.0 s, which leaves room for
    // sound handed over in blocks.
    EXPECT_GT(viewer.position() - first, 0.2);
    EXPECT_LT(viewer.position() - first, passed + 0.5);
    run(viewer);
    EXPECT_FALSE(viewer.playing());
    EXPECT_EQ(viewer.position(), 1.5);
    EXPECT_EQ(viewer.error(), std::nullopt);

    // Playing again from the end starts over.
    viewer.play(std::nullopt, std::nullopt);
    viewer.tick();
    // Near the start again, not the 1.5 at which the first playback ended.
    EXPECT_LT(viewer.position(), 0.5);
}

TEST_F(ViewerRun, PauseKeepsThePlaceAndASeekWhilePausedShowsOneStill) {
    auto open = clip(dir.path() / "clip.mp4", 4);
    MediaViewer viewer(open);
    viewer.play(std::nullopt, std::nullopt);
    // The wall clock starts with the first picture, however long ffmpeg took to start.
    ASSERT_TRUE(tick_until(viewer, [&] { return viewer.pictures_shown() > 0; }));
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < 1200ms) {
        viewer.tick();
        std::this_thread::sleep_for(10ms);
    }
    viewer.pause();
    EXPECT_FALSE(viewer.playing());
    // About 1.2 s were ticked since the first picture; the bounds leave 0.4 s below that and 0.8 s
    // above it for a slow machine.
    EXPECT_GT(viewer.position(), 0.8);
    EXPECT_LT(viewer.position(), 2.0);

    const auto before = viewer.pictures_shown();
    viewer.seek(3, std::nullopt, std::nullopt);
    // The position moves with the call itself, before any tick has brought the new picture.
    EXPECT_EQ(viewer.position(), 3.0);
    // Although paused, tick() keeps answering true until the still has been shown, so this loop
    // waits for it and then ends.
    run(viewer);
    EXPECT_EQ(viewer.pictures_shown(), before + 1) << "one still at the new place";
    EXPECT_FALSE(viewer.playing());
    EXPECT_EQ(viewer.position(), 3.0);
    EXPECT_EQ(viewer.error(), std::nullopt);

    // The clip was opened with a length of 4 s, and that is what limits the seek.
    viewer.seek(99, std::nullopt, std::nullopt);
    EXPECT_EQ(viewer.position(), 4.0) << "a seek past the end lands on the end";
}

TEST_F(ViewerRun, AFileFfmpegCantReadOrAnFfmpegThatWontStartLeavesItsReason) {
    const auto file = dir.path() / "not-a-clip.mp4";
    std::ofstream(file) << "this is text";
    struct Case {
        std::optional<std::string> ffmpeg;
        std::string starts;
    };
    // The first case runs the real ffmpeg on a text file; the second names a program in the
    // temporary directory that does not exist, so no child can start at all.
    const Case cases[] = {
        {std::nullopt, ""},
        {(dir.path() / "no-such-ffmpeg").string(), "ffmpeg didn't start: "},
    };
    for (const auto& c : cases) {
        MediaViewer viewer(MediaOpen{file.string(), std::nullopt, std::nullopt, 160, 90, true, false});
        viewer.play(std::nullopt, c.ffmpeg);
        run(viewer);
        // Has to stop the test when there is no error, since the lines below dereference it.
        ASSERT_TRUE(viewer.error()) << c.starts;
        EXPECT_FALSE(viewer.error()->empty());
        EXPECT_TRUE(viewer.error()->starts_with(c.starts)) << *viewer.error();
        EXPECT_FALSE(viewer.playing());
        EXPECT_EQ(viewer.position(), 0.0);
    }
}

TEST_F(ViewerRun, TheAuditionPlaysTheStretchBetweenTheHandlesOnce) {
    media_viewer::AuditionPlayer audition;
    // The host has no device yet, so an output asked for by name can't be found; the toggle
    // answers the reason and loads nothing.
    EXPECT_EQ(audition.toggle(dir.path() / "x.wav", 1, std::nullopt, 0, "Gone speakers"),
              "Gone speakers is not connected");
    EXPECT_FALSE(audition.file());
    host->device = std::make_shared<PacedDevice>();
    const auto file = dir.path() / "tone.wav";
    library_test::make_sound(file, 3);
    // The end of the stretch comes second and its start last: from 1.0 s to 1.5 s of a 3 s file.
    ASSERT_EQ(audition.toggle(file, 1.5f, std::nullopt, 1.0f), std::nullopt);
    const auto start = std::chrono::steady_clock::now();
    while (audition.playing() && std::chrono::steady_clock::now() - start < 10s) std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(audition.playing());
    EXPECT_FALSE(audition.decoded_nothing());
    // Half a second at 48000 is 24000 frames, and the tolerance of 480 is one block of the paced
    // device.
    EXPECT_NEAR(double(audition.frames_played()), 0.5 * 48000, 480) << "half a second, played once";
    EXPECT_FALSE(audition.has_file(file)) << "played out, it holds the clip no more";
}

TEST_F(ViewerRun, AFailingSoundStreamIsReportedOnStandardError) {
    host->device = std::make_shared<FailingDevice>();
    const auto file = dir.path() / "tone.wav";
    library_test::make_sound(file, 1);
    testing::internal::CaptureStderr();
    media_viewer::AuditionPlayer audition;
    const auto failed = audition.toggle(file, 0.5f, std::nullopt, 0.0f);
    // Read before the assertion below, which could leave the test while standard error is still
    // captured.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "audio playback stream error: No such device\n");
    ASSERT_EQ(failed, std::nullopt);

    auto open = clip(dir.path() / "clip.mp4", 1);
    MediaViewer viewer(open);
    // Capturing starts after the clip is made, so that anything printed while making it can't end
    // up in the text compared.
    testing::internal::CaptureStderr();
    viewer.play(std::nullopt, std::nullopt);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "viewer sound error: No such device\n");
}

// Whether the process is still a child of this one, running or not reaped yet.
bool still_a_child(pid_t pid) {
    siginfo_t info{};
    // WNOHANG answers 0 at once for a child still running, and WNOWAIT leaves an ended one to be
    // reaped by its owner, so asking changes nothing. Once the child has been reaped the call
    // fails, as it does for a process that is no child of this one.
    return ::waitid(P_PID, pid, &info, WEXITED | WNOHANG | WNOWAIT) == 0;
}

TEST_F(ViewerRun, ADroppedPlayerLeavesNoFfmpegOfItsOwnAndAFinishedOneReapedItsChildrenAlready) {
    host->device = std::make_shared<PacedDevice>();
    auto first = std::make_unique<MediaViewer>(clip(dir.path() / "long.mp4", 8));
    first->play(std::nullopt, std::nullopt);
    // Two children are the picture and the sound decoder. The file lasts 8 s, so both are still at
    // work when the viewer is dropped.
    ASSERT_TRUE(tick_until(*first, [&] { return first->pictures_shown() > 2 && first->child_pids().size() == 2; }));
    // Copied now, because the viewer that could tell them is destroyed below.
    const auto pids = first->child_pids();
    for (pid_t pid : pids) EXPECT_TRUE(still_a_child(pid)) << "picture and sound decoders run";

    // A second file replaces the first while it plays, as the Library's viewer does.
    auto second = std::make_unique<MediaViewer>(clip(dir.path() / "next.mp4", 8));
    // Taken after the second clip is made, so the time spent making it does not count.
    const auto dropped = std::chrono::steady_clock::now();
    first.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - dropped, 2s) << "only the waits for its own killed children";
    // Asked without waiting: the destructor itself has to have reaped them before it returned.
    for (pid_t pid : pids) EXPECT_FALSE(still_a_child(pid)) << "killed and reaped";
    second->play(std::nullopt, std::nullopt);
    ASSERT_TRUE(tick_until(*second, [&] { return second->child_pids().size() == 2; }));
    for (pid_t pid : second->child_pids()) EXPECT_TRUE(still_a_child(pid));

    // A file played to its end: its decoders were reaped as they ended, before the player goes.
    auto short_one = std::make_unique<MediaViewer>(clip(dir.path() / "short.mp4", 1));
    short_one->play(std::nullopt, std::nullopt);
    ASSERT_TRUE(tick_until(*short_one, [&] { return short_one->child_pids().size() == 2; }));
    // Noted while both decoders are listed, as the list is not relied on after the end.
    const auto ended = short_one->child_pids();
    run(*short_one);
    for (pid_t pid : ended)
        EXPECT_TRUE(test_support::eventually([&] { return !still_a_child(pid); })) << "reaped once it ended";
}

}  // namespace
