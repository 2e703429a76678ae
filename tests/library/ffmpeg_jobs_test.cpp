// The media library's ffmpeg jobs: their answers read by the rules, and real lavfi files trimmed,
// checked, measured and reduced to a waveform by the real ffmpeg.
#include "library/cache_folders.h"
#include "library/ffmpeg_jobs.h"
#include "library/video_thumbnails.h"
#include "platform/files.h"
#include "support/media_fixtures.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using namespace library;

// Checks the media jobs from two sides. The functions that read ffmpeg's answers get an exit
// result and text as plain values, so their rules can be tried without starting a process; the
// last test then sends small generated files through the real tools. Across both, a file that
// simply has no sound is kept apart from a job that failed, since the first is a normal answer and
// the second carries an error text.
TEST(FfmpegJobs, SecondsAreWrittenShortest) {
    EXPECT_EQ(seconds_arg(0), "0");
    EXPECT_EQ(seconds_arg(3), "3");
    EXPECT_EQ(seconds_arg(2.5f), "2.5");
    // As a double, 0.1f is about 0.10000000149, so the text has to come from the shortest form
    // that fits the float itself.
    EXPECT_EQ(seconds_arg(0.1f), "0.1");
}

TEST(FfmpegJobs, TrimChecksAndNotices) {
    struct Case {
        bool ok;
        const char* out;
        const char* err;
        std::optional<TrimProblemKind> problem;
        bool audio_ok;
        std::string text;
    };
    // The odd capitals in the third row show that the missing-atom message is matched in either
    // case, and the padded audio line that spaces around it don't matter. For an unreadable file
    // the text is the last line of the errors, trimmed: "first" is dropped and "Invalid data
    // found" stays. With no error output a fixed wording fills in.
    const Case cases[] = {
        {true, "codec_type=video\n codec_type=audio \n", "", std::nullopt, true, ""},
        {true, "codec_type=video\n", "", TrimProblemKind::NoAudio, false, ""},
        {false, "", "x.mp4: MOOV Atom not found\n", TrimProblemKind::NotFinalized, false, ""},
        {false, "", "first\n  Invalid data found  \n", TrimProblemKind::Unreadable, false, "Invalid data found"},
        {false, "", "", TrimProblemKind::Unreadable, false, "unrecognized format"},
    };
    for (const auto& c : cases) {
        // The final false is the video flag the caller holds so far; the successful checks here
        // turn it true.
        const auto check = read_trim_check(c.ok, c.out, c.err, false);
        EXPECT_EQ(check.problem.has_value(), c.problem.has_value()) << c.out << c.err;
        if (check.problem && c.problem) {
            EXPECT_EQ(check.problem->kind, *c.problem) << c.err;
            EXPECT_EQ(check.problem->text, c.text) << c.err;
        }
        EXPECT_EQ(check.audio_ok, c.audio_ok) << c.out << c.err;
        EXPECT_EQ(check.video_ok, c.ok) << "a failed check keeps the caller's flag";
    }
    // The second argument silences only the missing-audio notice. The unreadable file below is
    // still reported with it set.
    EXPECT_EQ(trim_notice(read_trim_check(true, "codec_type=video\n", "", false), true), std::nullopt);
    EXPECT_EQ(trim_notice(read_trim_check(true, "codec_type=video\n", "", false), false),
              "This file has no audio track to trim.");
    EXPECT_EQ(trim_notice(read_trim_check(false, "", "bad\n", false), true),
              "Preview/trim not available for this format (bad) — OBS can still play it.");
}

TEST(FfmpegJobs, LoudnessSummaryRules) {
    // There are two ways to have no number: failed means the reading went wrong and holds an
    // error, while an empty lufs without failed means there was nothing to measure.
    struct Case {
        bool ok;
        const char* err;
        bool failed;
        std::optional<float> lufs;
    };
    // The meter bottoms out at -70.0, so that value is taken as silence and gives no number, while
    // -69.9 is a real measurement. A failed run whose message says the audio stream is missing
    // counts as a file without sound, not as an error.
    const Case cases[] = {
        {true, "Summary:\n  Integrated loudness:\n    I:         -23.0 LUFS\n    Threshold: -33.0 LUFS\n", false, -23.0f},
        {true, "    I:         -70.0 LUFS\n", false, std::nullopt},
        {true, "    I:         -69.9 LUFS\n", false, -69.9f},
        {true, "    I: -20.0 LUFS\n    I: nan LUFS\n", false, -20.0f},  // a line that isn't a number is passed over
        {true, "nothing here\n", true, std::nullopt},
        {false, "Stream map '0:a:0' matches no streams.\n", false, std::nullopt},
        {false, "one\nlast words\n", true, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto read = read_loudness(c.ok, c.err);
        EXPECT_EQ(!read, c.failed) << c.err;
        if (read) {
            EXPECT_EQ(read->has_value(), c.lufs.has_value()) << c.err;
            if (read->has_value() && c.lufs) EXPECT_NEAR(**read, *c.lufs, 1e-4) << c.err;
        }
    }
    EXPECT_EQ(read_loudness(false, "one\nlast words\n").error(), "last words");
}

TEST(FfmpegJobs, PeaksFoldAsTheyStream) {
    PeakReducer few(200);
    // Fewer samples than the target are not folded, so 150 go in and 150 come out, each as its
    // magnitude: sample 1 is -0.5 and reads 0.5.
    for (int i = 0; i < 150; ++i) few.add(i % 2 ? -0.5f : 0.25f);
    EXPECT_EQ(few.peaks().size(), 150u);
    EXPECT_FLOAT_EQ(few.peaks()[1], 0.5f);

    PeakReducer many(200);
    for (int i = 0; i < 100000; ++i) many.add(i == 54321 ? -0.9f : 0.1f);
    const auto peaks = many.peaks();
    // Past the target the count stays between 200 and 400, however the 100000 samples divide.
    EXPECT_GE(peaks.size(), 200u);
    EXPECT_LT(peaks.size(), 401u);
    // One loud sample among quiet ones has to survive each fold, so folding keeps the largest
    // magnitude; an average would flatten 0.9 towards 0.1.
    EXPECT_FLOAT_EQ(*std::max_element(peaks.begin(), peaks.end()), 0.9f);
}

TEST(FfmpegJobs, RealFilesTrimCheckMeasureAndWaveform) {
    test_support::IsolatedHome home;
    test_support::TempDir dir;
    const fs::path clip = dir / "clip.mp4";
    library_test::make_clip(clip, 320, 180, 6);
    const auto before = files::read(clip);

    const auto id = korvane::Uuid::new_v4();
    auto first = trim_video(clip, id, std::nullopt, 2, 4);
    ASSERT_TRUE(first) << first.error();
    EXPECT_EQ(first->parent_path(), video_trims_dir());
    auto size = video_thumbnails::probe_size(first->string(), std::nullopt);
    ASSERT_TRUE(size);
    // The 2 and 4 passed above are a start and a length. Were the 4 an end, the result would last
    // two seconds.
    EXPECT_NEAR(size->duration, 4.0, 0.3);
    // The next trim of the same shot never writes over the copy OBS may be playing.
    auto second = trim_video(*first, id, std::nullopt, 1, 1);
    ASSERT_TRUE(second) << second.error();
    // The first trim is the source of the second here, so a shared name would also mean writing
    // over the file being read.
    EXPECT_NE(*second, *first);
    EXPECT_TRUE(fs::exists(*first));
    EXPECT_EQ(files::read(clip), before) << "the source is untouched";
    auto broken = trim_video(dir / "none.mp4", id, std::nullopt, 0, 1);
    ASSERT_FALSE(broken);
    EXPECT_TRUE(broken.error().starts_with("ffmpeg exited with an error: ")) << broken.error();
    for (const auto& entry : fs::directory_iterator(video_trims_dir()))
        EXPECT_FALSE(entry.path().string().ends_with(".partial")) << "a failed trim leaves nothing";

    EXPECT_EQ(probe_duration(clip, false, std::nullopt).problem.has_value(), false);
    auto loud = measure_loudness(clip, std::nullopt);
    ASSERT_TRUE(loud) << loud.error();
    EXPECT_TRUE(loud->has_value());

    const fs::path silent = dir / "silent.png";
    library_test::make_picture(silent, 16, 16);
    auto none = measure_loudness(silent, std::nullopt);
    ASSERT_TRUE(none) << none.error();
    // A picture has no audio track: measuring its loudness succeeds with no value, whereas asking
    // for its waveform at the end of this test gives no result at all.
    EXPECT_FALSE(none->has_value());

    const fs::path sound = dir / "tone.wav";
    library_test::make_sound(sound, 3);
    auto wave = analyse_audio(sound, std::nullopt, 200);
    ASSERT_TRUE(wave);
    EXPECT_NEAR(wave->seconds, 3.0, 0.05);
    EXPECT_GE(wave->peaks.size(), 200u);
    EXPECT_FALSE(analyse_audio(silent, std::nullopt));
}

}  // namespace
