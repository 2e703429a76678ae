// The self-test's tone file: made by ffmpeg as a complete WAV, kept while complete, made again
// when a broken one is found, and ffmpeg's failures told with its own words.
#include "library/test_tone.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

void write_bytes(const fs::path& file, std::size_t count) {
    std::ofstream out(file, std::ios::binary);
    out << std::string(count, 'x');
}

TEST(TestTone, ItIsMadeOnceAndKeptWhileComplete) {
    test_support::TempDir dir;
    const auto tone = dir.path() / "korvane" / "audio_self_test_tone.wav";
    auto made = library::make_test_tone_at(tone, std::nullopt);
    ASSERT_TRUE(made) << made.error();
    EXPECT_EQ(*made, tone);
    const auto size = fs::file_size(tone);
    EXPECT_GT(size, 5'000'000u) << "30 s of 48 kHz stereo";
    EXPECT_FALSE(fs::exists(dir.path() / "korvane" / "audio_self_test_tone.wav.partial"));
    std::ifstream in(tone, std::ios::binary);
    std::string head(4, '\0');
    in.read(head.data(), 4);
    EXPECT_EQ(head, "RIFF");

    // A complete file (65,536 bytes is the least) is used as it is.
    write_bytes(tone, 65536);
    ASSERT_TRUE(library::make_test_tone_at(tone, std::nullopt));
    EXPECT_EQ(fs::file_size(tone), 65536u);
    // One byte short is broken: it is made again.
    write_bytes(tone, 65535);
    ASSERT_TRUE(library::make_test_tone_at(tone, std::nullopt));
    EXPECT_EQ(fs::file_size(tone), size);
}

TEST(TestTone, FailuresSayWhatWentWrong) {
    test_support::TempDir dir;
    const auto tone = dir.path() / "audio_self_test_tone.wav";
    auto missing = library::make_test_tone_at(tone, (dir.path() / "no-ffmpeg").string());
    ASSERT_FALSE(missing);
    EXPECT_TRUE(missing.error().starts_with("run ffmpeg: ")) << missing.error();

    // An "ffmpeg" that fails with an error of its own.
    const auto fake = dir.path() / "ffmpeg";
    {
        std::ofstream script(fake);
        script << "#!/bin/sh\necho 'ffmpeg version 5'\necho 'libavutil 57'\necho one >&2\necho two >&2\n"
                  "echo three >&2\necho 'Invalid argument' >&2\nexit 3\n";
    }
    fs::permissions(fake, fs::perms::owner_all);
    auto failed = library::make_test_tone_at(tone, fake.string());
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), "ffmpeg failed (exit code 3): two / three / Invalid argument");
    EXPECT_FALSE(fs::exists(tone));
}

TEST(TestTone, TheErrorSummaryLeavesOutTheBanner) {
    EXPECT_EQ(library::ffmpeg_error_summary(""), "no error output");
    EXPECT_EQ(library::ffmpeg_error_summary("ffmpeg version 5.1\n  built with gcc\nconfiguration: x\nlibavcodec 59\n"),
              "no error output");
    EXPECT_EQ(library::ffmpeg_error_summary("  a  \n\nb\r\n"), "a / b");
}

}  // namespace
