#pragma once
// The small numbers of the media viewer: its time text, the size it decodes pictures at, the
// gain of its volume, seek limits and how times and rates are written on ffmpeg's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace media_viewer {

// "1:15", "1:02:05": whole seconds, rounded to nearest; negatives count as 0.
std::string format_time(double seconds);
// At most 640 wide, both sides even and at least 2, the shape kept.
std::pair<std::uint32_t, std::uint32_t> decode_size(std::uint32_t width, std::uint32_t height);
// Silent at or below −60 dB, else 10^(dB/20).
float volume_gain(float db);
// The loudest the volume slider goes: a gain of 1.5.
float loudest_volume_db();
// 0 .. duration when the duration is a number not below 0, else 0 and above.
double seek_target(double target, std::optional<double> duration);
// A start on the command line: always three decimals ("12.500").
std::string start_arg(double seconds);
// A frame rate on the command line: shortest form ("30", "29.97").
std::string rate_arg(double rate);
// The frame rate pictures are decoded at: the file's, never above 30; 30 when not known.
double decode_rate(std::optional<double> file_rate);

}  // namespace media_viewer
