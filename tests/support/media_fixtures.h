#pragma once
// Small real media files made by ffmpeg from its lavfi test sources at test time.
#include <filesystem>
#include <string>
#include <vector>

namespace library_test {

// Runs ffmpeg with these arguments after "-v error -y"; fails the test when it doesn't succeed.
void make_with_ffmpeg(const std::vector<std::string>& args, const std::filesystem::path& out);

// A clip of `seconds` at the size, with a sine sound (H.264 and AAC in MP4).
void make_clip(const std::filesystem::path& out, int width, int height, double seconds);
// A one-frame picture (the format from the extension).
void make_picture(const std::filesystem::path& out, int width, int height);
// A 48 kHz stereo sine of `seconds`.
void make_sound(const std::filesystem::path& out, double seconds);

}  // namespace library_test
