// The plugin's pure arithmetic for the stream quality, scale filter ids, mic-check windows and
// separate recordings: tables of cases against the rules they follow.
#include "fake_host.h"

#include "obs-plugin/input_probe.h"
#include "obs-plugin/iso_out.h"
#include "obs-plugin/iso_paths.h"
#include "obs-plugin/scale_filter.h"
#include "obs-plugin/stream_probe.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {
using json = nlohmann::json;
using namespace std::chrono_literals;
using stream_probe::Tick;

// Ticks 100 ms apart whose byte counter grows by the given steps.
std::vector<Tick> ticks_with_steps(const std::vector<std::uint64_t>& steps, float congestion = 0) {
    // The counter is cumulative and starts at 1000, so N steps give N + 1 ticks and N intervals.
    // Starting an hour after the clock's epoch keeps the first tick off time zero.
    auto at = std::chrono::steady_clock::time_point{} + 1h;
    std::vector<Tick> ticks{{.at = at, .bytes = 1000, .congestion = congestion}};
    for (auto step : steps) {
        at += 100ms;
        ticks.push_back({.at = at, .bytes = ticks.back().bytes + step, .congestion = congestion});
    }
    return ticks;
}

TEST(StreamQuality, FiguresAndScoreOfAWindow) {
    // 75,000 bytes per 100 ms is 6000 kbps.
    std::vector<std::uint64_t> steady(19, 75000);
    auto q = stream_probe::quality_of(ticks_with_steps(steady));
    ASSERT_TRUE(q);
    EXPECT_NEAR(q->kbps_mean, 6000, 1e-6);
    EXPECT_NEAR(q->jitter, 0, 1e-9);
    EXPECT_EQ(q->stalls, 0u);
    // 19 steps make 20 ticks, hence 19 intervals.
    EXPECT_EQ(q->buckets, 19u);
    EXPECT_EQ(q->score(), 100);

    // A 300 ms freeze: three intervals in a row without progress cost 3/19 of 100 points; the
    // freeze also swings the rate, which the jitter term charges.
    auto frozen = steady;
    // Three neighbouring zero steps leave the byte counter flat for 300 ms.
    frozen[5] = frozen[6] = frozen[7] = 0;
    q = stream_probe::quality_of(ticks_with_steps(frozen));
    EXPECT_EQ(q->stalls, 3u);
    // Jitter is taken from the result instead of being worked out here, so this checks how the
    // score combines its terms. The stalls cost 3 / 19 * 100, about 15.8 points, and the cast cuts
    // off the fraction of what is left.
    double jitter_term = std::min(q->jitter, 1.5) / 1.5 * 30;
    EXPECT_EQ(q->score(), static_cast<int>(100 - (3.0 / 19 * 100 + jitter_term)));

    // One interval alone without progress is no stall.
    auto single = steady;
    // Both neighbours of this interval make progress, so the run is only one long.
    single[9] = 0;
    EXPECT_EQ(stream_probe::quality_of(ticks_with_steps(single))->stalls, 0u);

    // Congestion at 0.5 costs 10 points.
    q = stream_probe::quality_of(ticks_with_steps(steady, 0.5f));
    EXPECT_FLOAT_EQ(q->congestion_peak, 0.5f);
    EXPECT_EQ(q->score(), 90);

    // Jitter above 1.5 costs the same 30 points as 1.5.
    stream_probe::Quality wild{.jitter = 2.0, .buckets = 10};
    // Neither value has stalls or congestion, so the jitter term alone takes 100 down to 70.
    stream_probe::Quality capped{.jitter = 1.5, .buckets = 10};
    EXPECT_EQ(wild.score(), 70);
    EXPECT_EQ(capped.score(), 70);
    // A window without intervals must still score, and loses nothing.
    EXPECT_EQ(stream_probe::Quality{}.score(), 100);
}

TEST(StreamQuality, TooFewTicksAndCounterDeltas) {
    // One step gives two ticks, which is too few; the three steps below give four, which is
    // enough.
    EXPECT_FALSE(stream_probe::quality_of(ticks_with_steps({10})));  // two ticks
    EXPECT_FALSE(stream_probe::quality_of({}));
    auto ticks = ticks_with_steps({10, 10, 10});
    // The difference between these two is 4294967295, which doesn't fit 32 bits, so the delta must
    // stop at the largest int32 instead of wrapping.
    ticks.front().dropped = std::numeric_limits<std::int32_t>::min();
    ticks.back().dropped = std::numeric_limits<std::int32_t>::max();
    ticks.front().total = 100;
    ticks.back().total = 160;
    auto q = stream_probe::quality_of(ticks);
    EXPECT_EQ(q->dropped_delta, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(q->total_delta, 60);
    // Ticks at the same instant give no interval.
    for (auto& tick : ticks) tick.at = ticks.front().at;
    // Four ticks are enough in number, but without elapsed time there is no rate to work out.
    EXPECT_FALSE(stream_probe::quality_of(ticks));

    // NaN becomes 0, a value too large for 64 bits stops at the limit, and fractions are cut
    // towards zero, so -2.9 gives -2 and not -3.
    EXPECT_EQ(stream_probe::saturating_whole(std::nan("")), 0);
    EXPECT_EQ(stream_probe::saturating_whole(1e300), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(stream_probe::saturating_whole(-2.9), -2);
}

TEST(ScaleFilterIds, PiecesThatAreNotWholeNumbersAreSkipped) {
    // A piece may have spaces around it and one sign. Two signs, a letter before or after the
    // digits, or a number beyond 64 bits drop that piece only: " 5 ,x5, 5x" still yields 5.
    struct Case {
        std::string text;
        std::vector<std::int64_t> ids;
    } cases[] = {
        {"2, 3", {2, 3}},       {"a,,7", {7}},         {"+2", {2}},     {"-4", {-4}},
        {"", {}},               {" 5 ,x5, 5x", {5}},   {"+-3,--3", {}}, {"99999999999999999999", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(scale_filter::parse_ids(c.text), c.ids) << c.text;
}

TEST(MicCheck, WindowAndKinds) {
    // The window is held between 300 and 15000 ms: 100 is raised, 60000 is lowered and 2500 passes
    // unchanged. No value at all means 1000.
    std::int64_t short_window = 100, long_window = 60000, plain = 2500;
    EXPECT_EQ(input_probe::window_ms(&short_window), 300);
    EXPECT_EQ(input_probe::window_ms(&long_window), 15000);
    EXPECT_EQ(input_probe::window_ms(&plain), 2500);
    EXPECT_EQ(input_probe::window_ms(nullptr), 1000);
    EXPECT_TRUE(input_probe::is_device_input("pulse_input_capture"));
    EXPECT_TRUE(input_probe::is_device_input("alsa_input_capture"));
    EXPECT_FALSE(input_probe::is_device_input("ffmpeg_source"));
    // Capturing an output doesn't count as a device input, though the id differs from the first
    // one in a single word.
    EXPECT_FALSE(input_probe::is_device_input("pulse_output_capture"));
}

TEST(SeparateRecordingFiles, BesideOBSsRecording) {
    // The name goes before the last extension, so "a.b.mp4" keeps ".b" in its stem. A leading dot
    // starts no extension, and a path without one just gets the name at its end.
    struct Case {
        std::string recording, name, expected;
    } cases[] = {
        {"/Movies/2025-05-01 19-00-00.mkv", "Cam 2", "/Movies/2025-05-01 19-00-00 Cam 2.mkv"},
        {"/Users/me/Movies/show.mov", "Cam 1", "/Users/me/Movies/show Cam 1.mov"},
        {"/rec/show", "Cam 1", "/rec/show Cam 1"},
        {"/rec/.hidden", "Cam 1", "/rec/.hidden Cam 1"},
        {"/rec/a.b.mp4", "X", "/rec/a.b X.mp4"},
        {"show.flv", "X", "show X.flv"},
        {"C:\\rec\\show.mkv", "X", "C:\\rec\\show X.mkv"},
    };
    for (const auto& c : cases) EXPECT_EQ(iso_paths::beside(c.recording, c.name), c.expected) << c.recording;
}

TEST(SeparateRecordingFiles, OnlyPlainNamesAndPathsInsideTheRecordingFolder) {
    // The limit lies between the two long names: 100 characters pass and 101 fail.
    for (const std::string& good : std::vector<std::string>{"Cam 1", "Cam.1", "Ünïcode", std::string(100, 'a')})
        EXPECT_FALSE(iso_paths::name_problem(good)) << good;
    // Two dots are refused even inside a name. The explicit length 3 keeps the zero byte, where a
    // plain literal would end at "a".
    for (const std::string& bad : std::vector<std::string>{"", "../../escape", "a/b", "a\\b", "..", "x..y", std::string("a\0b", 3), std::string(101, 'a')})
        EXPECT_TRUE(iso_paths::name_problem(bad)) << bad;

    // One root ends in a slash and one doesn't; both must accept files below them.
    std::vector<std::filesystem::path> roots = {"/home/me/Videos", "/srv/rec/"};
    for (std::string good : {"/home/me/Videos/a.mkv", "/home/me/Videos/sub/a.mkv", "/srv/rec/x.mp4"})
        EXPECT_FALSE(iso_paths::path_problem(good, roots)) << good;
    // "/home/me/VideosX/a" shares the root's text but not its folder, so a bare prefix comparison
    // would let it through. The root itself, a doubled slash, a ".." step and an embedded zero
    // byte are refused too.
    for (const std::string& bad : std::vector<std::string>{"relative.mkv", "/home/me/Videos/../.config/x", "/home/me/Videos", "/home/me/VideosX/a",
                            "/etc/passwd", "/home/me/Videos//a.mkv", std::string("/home/me/Videos/a\0b", 19)})
        EXPECT_TRUE(iso_paths::path_problem(bad, roots)) << bad;
    // Without roots, a path that passed above is refused.
    EXPECT_TRUE(iso_paths::path_problem("/home/me/Videos/a.mkv", {}));
}

TEST(SeparateRecordingFiles, AnExistingFileIsNeverOverwritten) {
    test_support::TempDir dir;
    std::string wanted = (dir / "show Cam 1.mkv").string();
    EXPECT_EQ(iso_paths::unused_path(wanted), wanted);
    // The temporary stream closes at the end of the statement, so the file exists before the next
    // check.
    std::ofstream(wanted) << "take 1";
    EXPECT_EQ(iso_paths::unused_path(wanted), (dir / "show Cam 1 (2).mkv").string());
    std::ofstream(dir / "show Cam 1 (2).mkv") << "take 2";
    // Numbering starts at 2 and moves on past each name that is taken.
    EXPECT_EQ(iso_paths::unused_path(wanted), (dir / "show Cam 1 (3).mkv").string());
}

TEST(SeparateRecordingSize, EvenSidesAndAMaximumHeight) {
    using Size = std::pair<std::uint32_t, std::uint32_t>;
    // Odd sides go down to the next even number, 1919 to 1918 and 1081 to 1080.
    EXPECT_EQ(iso_out::output_size(1919, 1081, std::nullopt), Size(1918, 1080));
    // 1919 * 720 / 1081 is about 1278.2, which becomes 1278 and keeps the shape.
    EXPECT_EQ(iso_out::output_size(1919, 1081, 720), Size(1278, 720));
    // A maximum above the source's height doesn't enlarge the picture.
    EXPECT_EQ(iso_out::output_size(1920, 1080, 2160), Size(1920, 1080));
    // A maximum as small as 10 has no effect, and the full size stays.
    EXPECT_EQ(iso_out::output_size(1920, 1080, 10), Size(1920, 1080));
    // An odd maximum is also made even: 721 gives 720 lines, and 1920 * 720 / 1080 is 1280.
    EXPECT_EQ(iso_out::output_size(1920, 1080, 721), Size(1280, 720));
}

// The settings are written into a host data object, so each test needs the fake's resolver in
// place before quality_settings runs.
struct EncoderSettingsTest : ::testing::Test {
    void SetUp() override { fake::reset(); }
    void TearDown() override { fake::detach(); }
    // Starts from an empty object, so the JSON holds just what quality_settings wrote. It is
    // converted before the release destroys the object.
    json settings_for(const std::string& encoder, std::optional<std::int64_t> quality, bool smaller) {
        obs_data_t* data = fake::data_from(json::object());
        iso_out::quality_settings(encoder, quality, smaller, data);
        json out = fake::to_json(data);
        fake::release(data);
        return out;
    }
};

TEST_F(EncoderSettingsTest, EachFamilyGetsItsRateControl) {
    // A given quality appears as it is for x264, 23 as crf 23. The AV1 rows work by bitrate, so
    // their quality of 30 shows up nowhere, and `smaller` means 10000 instead of 20000.
    struct Case {
        std::string encoder;
        std::optional<std::int64_t> quality;
        bool smaller;
        json expected;
    } cases[] = {
        {"obs_x264", std::nullopt, true, {{"rate_control", "CRF"}, {"crf", 20}, {"preset", "veryfast"}, {"keyint_sec", 2}}},
        {"obs_x264", 23, false, {{"rate_control", "CRF"}, {"crf", 23}, {"preset", "veryfast"}, {"keyint_sec", 2}}},
        {"ffmpeg_nvenc", std::nullopt, false, {{"rate_control", "CQP"}, {"cqp", 16}, {"keyint_sec", 2}}},
        {"com.apple.videotoolbox.videoencoder.ave.avc", std::nullopt, true,
         {{"rate_control", "CRF"}, {"profile", "high"}, {"quality", 60}, {"keyint_sec", 2}}},
        {"ffmpeg_svt_av1", 30, false, {{"rate_control", "CBR"}, {"bitrate", 20000}, {"keyint_sec", 2}}},
        {"ffmpeg_svt_av1", std::nullopt, true, {{"rate_control", "CBR"}, {"bitrate", 10000}, {"keyint_sec", 2}}},
    };
    // Compares whole objects, so a leftover or extra key fails as surely as a wrong value.
    for (const auto& c : cases) EXPECT_EQ(settings_for(c.encoder, c.quality, c.smaller), c.expected) << c.encoder;
}

}  // namespace
