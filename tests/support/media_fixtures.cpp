/*
 * Each maker only assembles lavfi source arguments, and one shared runner starts ffmpeg and turns
 * any failure into a fatal gtest failure.
 */
#include "support/media_fixtures.h"

#include "library/tool_run.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

namespace library_test {

void make_with_ffmpeg(const std::vector<std::string>& args, const std::filesystem::path& out) {
    std::vector<std::string> argv = {"ffmpeg", "-v", "error", "-y"};
    argv.insert(argv.end(), args.begin(), args.end());
    // The output path goes last because ffmpeg applies the options before it to that file.
    argv.push_back(out.string());
    // A minutes-long clip takes ffmpeg a while on a machine busy with other test programs.
    const auto run = library::run_tool(argv, std::chrono::minutes(5));
    // A fatal assertion returns from this function only, so the calling test runs on unless it
    // checks HasFatalFailure().
    ASSERT_FALSE(run.start_failure) << *run.start_failure;
    ASSERT_FALSE(run.timed_out) << "ffmpeg took over 5 minutes to make " << out;
    ASSERT_TRUE(run.exited_ok) << "ffmpeg failed to make " << out << ": " << run.err;
}

void make_clip(const std::filesystem::path& out, int width, int height, double seconds) {
    // Width and height must be even, as libx264 refuses odd sizes in yuv420p; 2 seconds at rate 10
    // give 20 frames.
    make_with_ffmpeg({"-f", "lavfi", "-i", fmt::format("testsrc=size={}x{}:rate=10:duration={}", width, height, seconds),
                      "-f", "lavfi", "-i", fmt::format("sine=frequency=440:duration={}", seconds), "-c:v", "libx264",
                      "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest"},
                     out);
}

void make_picture(const std::filesystem::path& out, int width, int height) {
    // The color source has no duration here, so without the one-frame limit ffmpeg would run until
    // the timeout.
    make_with_ffmpeg({"-f", "lavfi", "-i", fmt::format("color=c=blue:size={}x{}", width, height), "-frames:v", "1"}, out);
}

void make_sound(const std::filesystem::path& out, double seconds) {
    make_with_ffmpeg({"-f", "lavfi", "-i", fmt::format("sine=frequency=440:sample_rate=48000:duration={}", seconds),
                      "-ac", "2"},
                     out);
}

}  // namespace library_test
