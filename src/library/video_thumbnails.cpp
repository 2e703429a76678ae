/*
 * Gets small RGBA pictures out of videos by running ffprobe and ffmpeg and reading raw RGB bytes.
 * Both ways in probe the size first, because the scaled sides fix how many bytes make one frame. A
 * poster is a single frame, looked up in a file cache before any tool runs. A strip is a stream: a
 * worker thread reads frame after frame into a list shared under a mutex, which callers poll by
 * index, while an atomic flag tells the worker to stop.
 */
#include "library/video_thumbnails.h"

#include "base/siphash.h"
#include "graphics/png_file.h"
#include "library/ffmpeg_tools.h"
#include "library/still_pictures.h"
#include "library/tool_run.h"
#include "process/child_process.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace video_thumbnails {

namespace fs = std::filesystem;

namespace {

constexpr auto probe_limit = std::chrono::seconds(20);
constexpr auto poster_limit = std::chrono::seconds(30);
constexpr std::uint32_t strip_width = 160;
// Tied to the 0.125 s step in the worker's time stamps; change both together. At this rate 16000
// frames cover 2000 s.
constexpr int strip_rate = 8;
// A strip holds at most this many frames (over half an hour at eight a second).
constexpr std::size_t strip_frame_cap = 16000;

std::string_view probe_value(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

// Takes the whole text or nothing: "1920" and "+1920" parse, while "N/A", "12px", an empty text
// and values beyond 32 bits give none.
std::optional<std::uint32_t> parse_side(std::string_view text) {
    text = probe_value(text);
    if (text.starts_with('+')) text.remove_prefix(1);
    std::uint32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::uint32_t even_at_least_two(std::uint32_t side) {
    // Clearing the lowest bit rounds down, so 361 becomes 360; 0 and 1 end up as 2.
    side &= ~1u;
    return side < 3 ? 2 : side;
}

Picture rgb_to_picture(const std::uint8_t* rgb, std::uint32_t width, std::uint32_t height) {
    Picture picture{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
    // The source must hold width x height x 3 bytes; nothing here checks it.
    for (std::size_t i = 0, n = std::size_t(width) * height; i < n; ++i) {
        picture.pixels[i * 4] = rgb[i * 3];
        picture.pixels[i * 4 + 1] = rgb[i * 3 + 1];
        picture.pixels[i * 4 + 2] = rgb[i * 3 + 2];
        picture.pixels[i * 4 + 3] = 255;
    }
    return picture;
}

}  // namespace

std::optional<VideoSize> parse_size_probe(std::string_view output) {
    std::optional<float> duration;
    std::optional<std::uint32_t> width, height;
    // Keys may come in any order and others are skipped. When a key repeats, the last one counts,
    // even if its value is invalid and so resets the field to none.
    while (!output.empty()) {
        const auto end = output.find('\n');
        std::string_view line = output.substr(0, end);
        output = end == std::string_view::npos ? std::string_view() : output.substr(end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.starts_with("duration=")) {
            const auto text = probe_value(line.substr(9));
            float value = 0;
            auto [at, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            // The full-length check refuses trailing text, and isfinite refuses "inf", which
            // from_chars would accept.
            duration = ec == std::errc() && at == text.data() + text.size() && value > 0 && std::isfinite(value)
                           ? std::optional<float>(value)
                           : std::nullopt;
        } else if (line.starts_with("width=")) {
            width = parse_side(line.substr(6));
        } else if (line.starts_with("height=")) {
            height = parse_side(line.substr(7));
        }
    }
    if (!duration || !width || !height) return std::nullopt;
    return VideoSize{*duration, *width, *height};
}

std::optional<VideoSize> probe_size(const std::string& video, const std::optional<std::string>& ffmpeg_override) {
    const auto run = library::run_tool({library::ffmpeg_path("ffprobe", ffmpeg_override), "-v", "error",
                                        "-protocol_whitelist", "file,pipe", "-select_streams", "v:0", "-show_entries",
                                        "format=duration:stream=width,height", "-of", "default=noprint_wrappers=1",
                                        library::tool_input(video)},
                                       probe_limit, 1 << 20);
    // A run that hit the time limit or the output cap has exited_ok false, so it ends here too.
    if (run.start_failure || !run.exited_ok) return std::nullopt;
    return parse_size_probe(run.out);
}

std::pair<std::uint32_t, std::uint32_t> scaled_size(std::uint32_t width, std::uint32_t height, std::uint32_t max_width) {
    std::uint32_t w = width < 3 ? 2 : width;
    // The width is made even first and the height follows from that final width. 1280x534 with a
    // limit of 160 gives 160 and 66.75, rounded to 67 and then lowered to 66. A limit below 2
    // still yields 2.
    w = even_at_least_two(std::min(w, max_width));
    // A width of 0 can come from the probe, so the division is avoided and the height becomes 2.
    const double exact = width == 0 ? 0.0 : std::round(double(w) * height / width);
    const auto h = static_cast<std::uint32_t>(std::clamp(exact, 0.0, double(std::numeric_limits<std::uint32_t>::max())));
    return {w, even_at_least_two(h)};
}

int poster_seek_seconds(float duration) { return duration > 6.0f ? 3 : 0; }

std::string poster_file_name(const std::string& video, std::uint64_t length, std::optional<std::int64_t> modified,
                             std::uint32_t max_width) {
    siphash::Hasher13 hash;
    hash.write_text(video);
    hash.write_u64(length);
    // The marker byte keeps "no time known" apart from a real time of zero. Changing the order or
    // the set of these writes renames every poster, so cached ones would no longer be found.
    hash.write_u8(modified ? 1 : 0);
    if (modified) hash.write_i64(*modified);
    hash.write_u32(max_width);
    return fmt::format("poster-{:016x}.png", hash.finish());
}

std::optional<Poster> grab_poster(const std::string& video, const std::optional<std::string>& ffmpeg_override,
                                  std::uint32_t max_width, const fs::path& posters_folder) {
    std::optional<fs::path> cached;
    std::error_code ec;
    const auto length = fs::file_size(video, ec);
    // Without a file size there is no cache key: the poster is then grabbed but not stored.
    if (!ec) {
        std::optional<std::int64_t> modified;
        std::error_code time_ec;
        const auto written = fs::last_write_time(video, time_ec);
        if (!time_ec)
            modified = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::file_clock::to_sys(written).time_since_epoch())
                           .count();
        cached = posters_folder / poster_file_name(video, length, modified, max_width);
        // A missing or undecodable cache file isn't an error; the code goes on to a fresh grab.
        if (auto still = still_pictures::decode_file(*cached)) return Poster{std::move(*still), true};
    }
    const auto size = probe_size(video, ffmpeg_override);
    if (!size) return std::nullopt;
    const auto [w, h] = scaled_size(size->width, size->height, max_width);
    // Three bytes per pixel: 320x180 needs 172,800. The output cap below adds a little room to
    // this, since run_tool kills a child that exceeds it.
    const std::size_t bytes = std::size_t(w) * h * 3;
    const auto run = library::run_tool({library::ffmpeg_path("ffmpeg", ffmpeg_override), "-v", "error",
                                        "-protocol_whitelist", "file,pipe", "-ss",
                                        std::to_string(poster_seek_seconds(size->duration)), "-i",
                                        library::tool_input(video), "-frames:v", "1", "-vf", fmt::format("scale={}:{}", w, h),
                                        "-pix_fmt", "rgb24", "-f", "rawvideo", "pipe:1"},
                                       poster_limit, bytes + 4096);
    // The exit status isn't consulted: one whole frame is enough, whatever ffmpeg reported
    // afterwards.
    if (run.start_failure || run.out.size() < bytes) return std::nullopt;
    Poster poster{rgb_to_picture(reinterpret_cast<const std::uint8_t*>(run.out.data()), w, h), false};
    if (cached) {
        // Written through a temporary and a rename: a poster cut short is never read back.
        std::error_code made;
        // Storing is optional: the outcome isn't looked at, and the caller gets the picture either
        // way.
        fs::create_directories(posters_folder, made);
        png_file::write_rgba(*cached, w, h, poster.picture.pixels);
    }
    return poster;
}

FrameGrab::~FrameGrab() {
    // The worker looks at the flag after each frame and then ends ffmpeg itself.
    running_->store(false);
    // A joinable std::thread must be joined before it is destroyed, or the program terminates. The
    // wait lasts until the worker's current frame is read or the pipe ends.
    if (worker_.joinable()) worker_.join();
}

std::vector<GrabbedFrame> FrameGrab::frames_since(std::size_t n) const {
    std::lock_guard lock(shared_->lock);
    // Lets a caller pass the number of frames it already has: with 40 held and 43 stored it gets
    // three, and with nothing new an empty list. The copy is made under the lock because push_back
    // may move the storage.
    if (n >= shared_->frames.size()) return {};
    return {shared_->frames.begin() + static_cast<std::ptrdiff_t>(n), shared_->frames.end()};
}

std::unique_ptr<FrameGrab> FrameGrab::spawn(const std::string& video, const std::optional<std::string>& ffmpeg_override) {
    // The probe runs on the calling thread and may block it for up to probe_limit.
    const auto size = probe_size(video, ffmpeg_override);
    if (!size) return nullptr;
    std::unique_ptr<FrameGrab> grab(new FrameGrab());
    grab->duration_ = size->duration;
    const auto [w, h] = scaled_size(size->width, size->height, strip_width);
    std::vector<std::string> argv{library::ffmpeg_path("ffmpeg", ffmpeg_override),
                                  "-v",
                                  "error",
                                  "-protocol_whitelist",
                                  "file,pipe",
                                  "-i",
                                  library::tool_input(video),
                                  "-vf",
                                  fmt::format("fps={},scale={}:{}", strip_rate, w, h),
                                  "-pix_fmt",
                                  "rgb24",
                                  "-f",
                                  "rawvideo",
                                  "pipe:1"};
    // The worker captures the shared pointers and values, not the FrameGrab, so it never touches
    // the object itself.
    grab->worker_ = std::thread([argv = std::move(argv), w, h, shared = grab->shared_, running = grab->running_] {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) return;
        process::SpawnOptions options;
        options.argv = argv;
        options.stdin_null = true;
        options.stdout_fd = out[1];
        auto pid = process::spawn(options);
        ::close(out[1]);
        if (!pid) {
            ::close(out[0]);
            return;
        }
        const std::size_t frame_bytes = std::size_t(w) * h * 3;
        std::vector<std::uint8_t> frame(frame_bytes);
        for (std::size_t n = 0; running->load() && n < strip_frame_cap; ++n) {
            std::size_t have = 0;
            // A pipe hands over arbitrary pieces, so reads are repeated until a frame is whole.
            while (have < frame_bytes) {
                const ssize_t got = ::read(out[0], frame.data() + have, frame_bytes - have);
                if (got > 0) have += static_cast<std::size_t>(got);
                else if (got < 0 && errno == EINTR) continue;
                else break;
            }
            // End of stream or a read error; an incomplete last frame is dropped.
            if (have < frame_bytes) break;
            // Frame 20 is stamped 2.5 s. The conversion happens before the lock is taken, so
            // readers wait only for the push.
            GrabbedFrame grabbed{static_cast<float>(n) * 0.125f, rgb_to_picture(frame.data(), w, h)};
            std::lock_guard lock(shared->lock);
            shared->frames.push_back(std::move(grabbed));
        }
        ::close(out[0]);
        ::kill(*pid, SIGKILL);
        // ffmpeg may still be running when the cap or the flag ended the loop, so it is killed and
        // then collected.
        process::wait_for(*pid, std::chrono::seconds(5));
        // Cleared after the last push: a reader that sees false and then asks for frames misses
        // none.
        running->store(false);
    });
    return grab;
}

}  // namespace video_thumbnails
