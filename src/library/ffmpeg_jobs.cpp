/*
 * Runs ffmpeg and ffprobe as child processes and turns their output into trims, checks, loudness
 * values, peaks and samples. Jobs with short output go through run_tool, which returns the
 * collected text; read_trim_check and read_loudness then interpret that text without starting
 * anything themselves. Jobs that produce PCM go through stream_tool, which hands over blocks as
 * they arrive, so a waveform never needs the whole sound in memory. Blocks end at arbitrary bytes,
 * so both PCM readers carry an unfinished sample over to the next block.
 */
#include "library/ffmpeg_jobs.h"

#include "library/cache_folders.h"
#include "library/ffmpeg_tools.h"
#include "library/tool_run.h"
#include "process/child_process.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace library {

namespace fs = std::filesystem;

namespace {

constexpr auto check_limit = std::chrono::seconds(30);
constexpr auto loudness_limit = std::chrono::minutes(10);
constexpr int pcm_rate = 48000;
// A waveform reads at most this much PCM (over six hours of stereo at 48 kHz).
constexpr std::uint64_t pcm_byte_cap = std::uint64_t(8) << 30;

// The result is a view into the caller's text and lives no longer than that. The casts are needed
// because isspace is undefined for negative char values.
std::string_view trim_space(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// Splits into views of `text`, dropping a carriage return before the line end. "a\r\nb\n" gives
// "a" and "b": a final line end adds no empty line, while a blank line in between is kept.
std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        auto line = text.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::string lowered_text(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

std::string exit_words(const ToolRun& run) {
    if (run.timed_out) return "a time-out";
    return "an error";
}

// Reads the child's standard output as it comes, handing each block to `take`; false when the
// child couldn't start. The child is killed at the time limit or the byte cap.
template <class Take>
bool stream_tool(const std::vector<std::string>& argv, std::chrono::milliseconds limit, std::uint64_t cap, Take take) {
    int out[2];
    // Close-on-exec keeps other children from inheriting the pipe. A stray copy of the write end
    // would hold it open after ffmpeg has ended.
    if (::pipe2(out, O_CLOEXEC) != 0) return false;
    const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    process::SpawnOptions options;
    options.argv = argv;
    options.stdin_null = true;
    options.stdout_fd = out[1];
    options.stderr_fd = quiet;
    // The parent's own write end is closed right after the spawn. Left open, it would hide the end
    // of the output, and the loop would wait for the time limit instead.
    const auto pid = process::spawn(options);
    ::close(out[1]);
    if (quiet >= 0) ::close(quiet);
    if (!pid) {
        ::close(out[0]);
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::vector<char> buffer(1 << 16);
    std::uint64_t total = 0;
    bool stopped = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // Both limits are tested between reads, so the block that takes the total past the cap has
        // already been handed to `take`.
        if (left.count() <= 0 || total > cap) {
            stopped = true;
            break;
        }
        pollfd fd{out[0], POLLIN, 0};
        if (::poll(&fd, 1, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
        // A poll that timed out or was interrupted leaves no events set. Going round again works
        // out the remaining time afresh, so interruptions don't extend the limit. A hang-up counts
        // as readable because the read then delivers the remaining bytes or reports the end.
        if (!(fd.revents & (POLLIN | POLLHUP | POLLERR))) continue;
        const ssize_t n = ::read(out[0], buffer.data(), buffer.size());
        if (n > 0) {
            total += static_cast<std::uint64_t>(n);
            take(buffer.data(), static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    ::close(out[0]);
    if (stopped) ::kill(*pid, SIGKILL);
    // The child is waited for on either way out, killed or finished, so that it doesn't stay
    // behind as a zombie.
    process::wait_for(*pid, std::chrono::seconds(5));
    // True says only that the child started. Its exit status isn't passed on, so callers recognise
    // a failed decode by the lack of samples.
    return true;
}

}  // namespace

std::string seconds_arg(float seconds) { return fmt::format("{}", seconds); }

korvane::Result<fs::path> trim_video(const fs::path& source, const korvane::Uuid& id,
                                     const std::optional<std::string>& ffmpeg_override, float start, float length) {
    const fs::path folder = video_trims_dir();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return korvane::fail(fmt::format("couldn't create cache dir: {}", ec.message()));
    // A fresh name each time: a shot that already plays its cut copy, or one on air, is never
    // written over while OBS reads it.
    fs::path output;
    // Takes the first free number: with "-1.mp4" and "-2.mp4" there, the new trim becomes
    // "-3.mp4".
    for (unsigned n = 1;; ++n) {
        output = folder / fmt::format("{}-{}.mp4", id.to_string(), n);
        if (!fs::exists(output, ec)) break;
    }
    // The partial file lies in the same folder as the final one, so the rename stays within one
    // file system and the final name appears only with a finished file behind it.
    const fs::path partial = output.string() + ".partial";
    if (fs::equivalent(source, output, ec)) return korvane::fail("a trim never writes over its own source");
    // One minute plus four times the length, at most 30 minutes when passed on: 10 seconds of
    // video get 100 seconds, while 600 seconds would get 2460 and are held to 1800. A negative
    // length counts as zero here.
    const auto limit = std::chrono::seconds(60) + std::chrono::seconds(static_cast<long>(std::max(0.0f, length) * 4));
    // "-ss" stands before "-i", so ffmpeg seeks in the input rather than decoding up to the start.
    // Encoding anew lets the cut begin between key frames. "-f mp4" is needed because the
    // ".partial" ending tells ffmpeg no format.
    const auto run = run_tool({ffmpeg_path("ffmpeg", ffmpeg_override), "-v", "error", "-protocol_whitelist", "file,pipe",
                               "-y", "-ss", seconds_arg(start), "-i", tool_input(source.string()), "-t",
                               seconds_arg(length), "-c:v", "libx264", "-preset", "veryfast", "-crf", "18", "-c:a", "aac",
                               "-avoid_negative_ts", "make_zero", "-f", "mp4", "file:" + partial.string()},
                              std::min<std::chrono::milliseconds>(limit, std::chrono::minutes(30)), 1 << 20);
    if (run.start_failure) return korvane::fail(fmt::format("couldn't run ffmpeg: {}", *run.start_failure));
    if (!run.exited_ok) {
        fs::remove(partial, ec);
        return korvane::fail(fmt::format("ffmpeg exited with {}: {}", exit_words(run), run.err));
    }
    fs::rename(partial, output, ec);
    if (ec) {
        fs::remove(partial, ec);
        return korvane::fail(fmt::format("couldn't create cache dir: {}", ec.message()));
    }
    return output;
}

// On success the streams listed in `out` decide whether there is audio; on failure `err` decides
// which problem is reported. A file without sound gets a NoAudio problem even though video_ok is
// true, so a problem alone doesn't rule out a video trim.
TrimCheck read_trim_check(bool ok, std::string_view out, std::string_view err, bool video_flag) {
    TrimCheck check;
    if (ok) {
        bool has_audio = false;
        for (auto line : lines_of(out))
            if (trim_space(line) == "codec_type=audio") has_audio = true;
        check.video_ok = true;
        check.audio_ok = has_audio;
        if (!has_audio) check.problem = TrimProblem{TrimProblemKind::NoAudio, {}};
        return check;
    }
    check.video_ok = video_flag;
    check.audio_ok = false;
    // An MP4 file's index, the moov atom, is commonly written when the recording ends, so a
    // complaint about it is taken as a file still being written. The search ignores case.
    if (lowered_text(err).find("moov atom") != std::string::npos) {
        check.problem = TrimProblem{TrimProblemKind::NotFinalized, {}};
        return check;
    }
    const auto lines = lines_of(err);
    // Only the last line of the errors is kept for the notice; if it is blank, a fixed phrase
    // takes its place.
    std::string last = lines.empty() ? std::string() : std::string(trim_space(lines.back()));
    check.problem = TrimProblem{TrimProblemKind::Unreadable, last.empty() ? "unrecognized format" : last};
    return check;
}

TrimCheck probe_duration(const fs::path& file, bool video_flag, const std::optional<std::string>& ffmpeg_override) {
    const auto run = run_tool({ffmpeg_path("ffprobe", ffmpeg_override), "-v", "error", "-protocol_whitelist", "file,pipe",
                               "-show_entries", "format=duration:stream=codec_type,width,height", "-of",
                               "default=noprint_wrappers=1", tool_input(file.string())},
                              check_limit, 1 << 20);
    // A tool that couldn't start is treated as a failed probe, with the start failure standing in
    // for the error output.
    if (run.start_failure) return read_trim_check(false, {}, *run.start_failure, video_flag);
    return read_trim_check(run.exited_ok, run.out, run.err, video_flag);
}

std::optional<std::string> trim_notice(const TrimCheck& check, bool video) {
    // Only the flag for the wanted kind of trim counts: a silent video gives no notice with
    // `video` true, but the NoAudio one with it false.
    if (video ? check.video_ok : check.audio_ok) return std::nullopt;
    if (!check.problem) return "Preview/trim not available for this format — OBS can still play it.";
    switch (check.problem->kind) {
        case TrimProblemKind::NotFinalized:
            return "Still recording or not finalized — trim will be available once OBS finishes writing the file.";
        case TrimProblemKind::NoAudio: return "This file has no audio track to trim.";
        case TrimProblemKind::Unreadable:
            return fmt::format("Preview/trim not available for this format ({}) — OBS can still play it.",
                               check.problem->text);
    }
    return std::nullopt;
}

korvane::Result<std::optional<float>> read_loudness(bool ok, std::string_view err) {
    const auto lines = lines_of(err);
    if (!ok) {
        // measure_loudness maps the first audio stream, so this error means that the file has no
        // sound. That is an answer without a value, not a failure.
        if (err.find("matches no streams") != std::string_view::npos) return std::optional<float>();
        if (lines.empty()) return korvane::fail("ffmpeg failed");
        return korvane::fail(std::string(lines.back()));
    }
    // Searched from the end because the summary comes last. "I: -23.0 LUFS" loses "I:" and "LUFS",
    // and the remaining "-23.0" is read as the value.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        auto line = trim_space(*it);
        if (!line.starts_with("I:")) continue;
        auto rest = trim_space(line.substr(2));
        if (!rest.ends_with("LUFS")) continue;
        auto number = trim_space(rest.substr(0, rest.size() - 4));
        float value = 0;
        auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
        // The number must fill the whole text and be finite, since from_chars also accepts "inf"
        // and "nan". A line that fails is skipped and the search goes on upwards.
        if (ec != std::errc() || end != number.data() + number.size() || !std::isfinite(value)) continue;
        // −70 LUFS is the absolute gate of the loudness measurement: -69.9 is returned as a value,
        // -70.0 as none.
        if (value > -70.0f) return std::optional<float>(value);
        return std::optional<float>();
    }
    return korvane::fail("ffmpeg gave no loudness");
}

korvane::Result<std::optional<float>> measure_loudness(const fs::path& file,
                                                       const std::optional<std::string>& ffmpeg_override) {
    // Debian's ffmpeg takes no "quiet" frame log: at "verbose" the frames stay out of the error output.
    const auto run = run_tool({ffmpeg_path("ffmpeg", ffmpeg_override), "-hide_banner", "-nostats", "-protocol_whitelist",
                               "file,pipe", "-i", tool_input(file.string()), "-map", "0:a:0", "-af",
                               "ebur128=framelog=verbose", "-f", "null", "-"},
                              loudness_limit, 1 << 20);
    if (run.start_failure) return korvane::fail(fmt::format("couldn't run ffmpeg: {}", *run.start_failure));
    // Tested before read_loudness, which would otherwise report the last log line of a stopped run
    // as the reason.
    if (run.timed_out) return korvane::fail("ffmpeg took too long");
    return read_loudness(run.exited_ok, run.err);
}

// With points_ at 2, the samples 1, 2, 3, 4 fill four peaks, which merge into 2 and 4, and chunk_
// becomes 2. The next samples 5 and 6 then make a single peak of 6. The merge only happens when a
// chunk has just been completed, so all stored peaks cover the same number of values.
void PeakReducer::add(float sample) {
    current_ = std::max(current_, std::fabs(sample));
    ++values_;
    if (++in_chunk_ < chunk_) return;
    peaks_.push_back(current_);
    current_ = 0;
    in_chunk_ = 0;
    if (peaks_.size() < 2 * points_) return;
    // Full: each pair becomes one peak covering twice the values.
    for (std::size_t i = 0; i < points_; ++i) peaks_[i] = std::max(peaks_[2 * i], peaks_[2 * i + 1]);
    peaks_.resize(points_);
    chunk_ *= 2;
}

std::vector<float> PeakReducer::peaks() const {
    auto out = peaks_;
    // The unfinished chunk is added to the copy only, so the end of the sound isn't lost and more
    // samples can still follow. Its peak may cover fewer values than the others.
    if (in_chunk_ > 0) out.push_back(current_);
    return out;
}

std::optional<Waveform> analyse_audio(const fs::path& file, const std::optional<std::string>& ffmpeg_override,
                                      std::size_t points) {
    PeakReducer reducer(points);
    // Holds the bytes of a sample cut by the end of a block. After a block of 10 bytes two samples
    // are done and 2 bytes wait here; the next block's first 2 complete the third.
    std::array<char, 4> carry{};
    std::size_t carried = 0;
    const bool ran = stream_tool({ffmpeg_path("ffmpeg", ffmpeg_override), "-v", "error", "-protocol_whitelist",
                                  "file,pipe", "-i", tool_input(file.string()), "-vn", "-ac", "2", "-ar",
                                  std::to_string(pcm_rate), "-f", "f32le", "pipe:1"},
                                 std::chrono::minutes(10), pcm_byte_cap, [&](const char* data, std::size_t n) {
                                     auto add = [&](const char* bytes) {
                                         float sample;
                                         // Copied rather than read through a float pointer, as a
                                         // block's bytes need not be aligned for float.
                                         std::memcpy(&sample, bytes, 4);
                                         // An infinite sample would otherwise swallow every other
                                         // value in its peak, and in each merge after it.
                                         reducer.add(std::isfinite(sample) ? sample : 0.0f);
                                     };
                                     // A sample split between two reads is finished first.
                                     while (carried > 0 && carried < 4 && n > 0) {
                                         carry[carried++] = *data++;
                                         --n;
                                         if (carried == 4) add(carry.data()), carried = 0;
                                     }
                                     for (; n >= 4; data += 4, n -= 4) add(data);
                                     // At most three bytes are left, and `carried` is zero
                                     // whenever any are, so they fit.
                                     for (; n > 0; --n) carry[carried++] = *data++;
                                 });
    if (!ran || reducer.values() == 0) return std::nullopt;
    // Left and right were counted separately, hence the division by two: 9,600,000 values are
    // 4,800,000 pairs, or 100 seconds at 48 kHz. The division is done in double because float
    // can't hold large counts exactly.
    return Waveform{reducer.peaks(), static_cast<float>(double(reducer.values()) / 2.0 / pcm_rate)};
}

// Gives the arguments without the program itself, which decode_audio_pcm puts in front.
std::vector<std::string> pcm_args(const fs::path& file, float start, std::optional<float> end, std::uint32_t rate) {
    std::vector<std::string> args{"-v", "error", "-protocol_whitelist", "file,pipe"};
    if (start > 0) args.insert(args.end(), {"-ss", seconds_arg(start)});
    args.insert(args.end(), {"-i", tool_input(file.string())});
    // "-t" takes a duration, not an end time: a start of 5 and an end of 12.5 give "7.5". An end
    // before the start gives zero.
    if (end) args.insert(args.end(), {"-t", seconds_arg(std::max(*end - start, 0.0f))});
    args.insert(args.end(), {"-vn", "-ac", "2", "-ar", std::to_string(rate), "-f", "s16le", "pipe:1"});
    return args;
}

std::optional<std::vector<std::int16_t>> decode_audio_pcm(const fs::path& file, float start, std::optional<float> end,
                                                          std::uint32_t rate,
                                                          const std::optional<std::string>& ffmpeg_override,
                                                          std::uint64_t cap_bytes) {
    auto argv = pcm_args(file, start, end, rate);
    argv.insert(argv.begin(), ffmpeg_path("ffmpeg", ffmpeg_override));
    std::vector<std::int16_t> samples;
    std::optional<char> odd;
    const bool ran = stream_tool(argv, std::chrono::minutes(5), cap_bytes, [&](const char* data, std::size_t n) {
        auto add = [&](char low, char high) {
            // The low byte comes first: 0x34, 0x12 make 0x1234. Each byte passes through an
            // unsigned type, since a negative char would spread its sign bits over the other half.
            samples.push_back(static_cast<std::int16_t>(std::uint16_t(std::uint8_t(low)) |
                                                        std::uint16_t(std::uint8_t(high)) << 8));
        };
        // A byte left over from the last block is the low half of a sample and must be paired
        // first, or all later samples would be put together from the wrong halves.
        if (odd && n > 0) {
            add(*odd, *data++);
            --n;
            odd.reset();
        }
        for (; n >= 2; data += 2, n -= 2) add(data[0], data[1]);
        if (n == 1) odd = *data;
    });
    // Sound cut short by the time limit or the cap is still returned, as far as it was read.
    if (!ran || samples.empty()) return std::nullopt;
    return samples;
}

}  // namespace library
