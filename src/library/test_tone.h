#pragma once
// The Preflight audio self-test's tone: a 1 kHz sine of 30 s as a WAV file in Korvane's data
// folder, made once by ffmpeg and reused while it is complete. Made in place: ffmpeg's run blocks.
#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace library {

// A tone file at or below this many bytes is broken and is made again.
inline constexpr std::uintmax_t tone_least_bytes = 65536;

// "audio_self_test_tone.wav" in the data folder; none when there is no data folder.
std::optional<std::filesystem::path> test_tone_path();
// The tone file's path, made when it is missing or too small. Errors: "Couldn't resolve a config
// directory for the test tone.", "create config dir: {}", "run ffmpeg: {}", "ffmpeg failed ({}):
// {}", "ffmpeg reported success but …", "finalize test tone: {}".
korvane::Result<std::filesystem::path> make_test_tone(const std::optional<std::string>& ffmpeg_override);
korvane::Result<std::filesystem::path> make_test_tone_at(const std::filesystem::path& tone,
                                                         const std::optional<std::string>& ffmpeg_override);
// The last three lines of ffmpeg's error output that aren't its banner, joined by " / ".
std::string ffmpeg_error_summary(std::string_view err);

}  // namespace library
