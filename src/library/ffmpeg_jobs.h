#pragma once
// The short ffmpeg and ffprobe jobs of the media library: a trim into "video_trims", the check
// whether a file can be trimmed, the loudness of a file's sound, and a waveform reduced to peaks
// while the PCM streams in. Each blocks until its child ends: callers keep them off the frame.
#include "base/result.h"
#include "base/uuid.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace library {

// Seconds in the shortest form that reads back the same: 3 → "3", 2.5 → "2.5".
std::string seconds_arg(float seconds);

// A fresh "{id}-{n}.mp4" in "video_trims", written through a temporary and a rename. Refuses a
// source inside that would be written over. Errors: "couldn't create cache dir: {}",
// "couldn't run ffmpeg: {}", "ffmpeg exited with {}: {}".
korvane::Result<std::filesystem::path> trim_video(const std::filesystem::path& source, const korvane::Uuid& id,
                                                  const std::optional<std::string>& ffmpeg_override, float start,
                                                  float length);

enum class TrimProblemKind : std::uint8_t { Unreadable, NotFinalized, NoAudio };
struct TrimProblem {
    TrimProblemKind kind = TrimProblemKind::Unreadable;
    std::string text;  // ffprobe's own words, for Unreadable
};
struct TrimCheck {
    std::optional<TrimProblem> problem;
    bool video_ok = false;
    bool audio_ok = false;
};
// ffprobe's answer read: `ok` whether it succeeded, `video_flag` the caller's flag kept on failure.
TrimCheck read_trim_check(bool ok, std::string_view out, std::string_view err, bool video_flag);
TrimCheck probe_duration(const std::filesystem::path& file, bool video_flag,
                         const std::optional<std::string>& ffmpeg_override);
// The trim panel's notice for a check; none when the file can be trimmed that way.
std::optional<std::string> trim_notice(const TrimCheck& check, bool video);

// The integrated loudness in ebur128's summary; none at −70 LUFS or below, or without sound.
korvane::Result<std::optional<float>> read_loudness(bool ok, std::string_view err);
korvane::Result<std::optional<float>> measure_loudness(const std::filesystem::path& file,
                                                       const std::optional<std::string>& ffmpeg_override);

// Absolute sample values folded into between `points` and 2 × `points` peaks without knowing the
// length first: when the list fills, neighbours merge and each peak covers twice as many values.
class PeakReducer {
public:
    explicit PeakReducer(std::size_t points) : points_(std::max<std::size_t>(points, 1)) {}
    void add(float sample);
    std::vector<float> peaks() const;
    std::uint64_t values() const { return values_; }

private:
    std::size_t points_;
    std::uint64_t chunk_ = 1;
    std::uint64_t in_chunk_ = 0;
    std::uint64_t values_ = 0;
    float current_ = 0;
    std::vector<float> peaks_;
};

struct Waveform {
    std::vector<float> peaks;
    float seconds = 0;
};
// The file's sound decoded by ffmpeg as 32-bit float stereo at 48 kHz, reduced as it arrives;
// none when ffmpeg gives no sound.
std::optional<Waveform> analyse_audio(const std::filesystem::path& file,
                                      const std::optional<std::string>& ffmpeg_override, std::size_t points = 200);

// Signed 16-bit stereo, left first, of the sound from `start` to `end` (the whole rest without
// one) at `rate`; none when ffmpeg gives no sound. Reads at most `cap_bytes`.
std::vector<std::string> pcm_args(const std::filesystem::path& file, float start, std::optional<float> end,
                                  std::uint32_t rate);
std::optional<std::vector<std::int16_t>> decode_audio_pcm(const std::filesystem::path& file, float start,
                                                          std::optional<float> end, std::uint32_t rate,
                                                          const std::optional<std::string>& ffmpeg_override,
                                                          std::uint64_t cap_bytes = std::uint64_t(1) << 27);

}  // namespace library
