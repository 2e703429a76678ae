// ring read FEED [--png FILE]: the newest complete frame of a video feed's frame ring; ring watch
// FEED [--frames N] [--jpeg FILE]: N new frames read as the monitors read them, once per 33 ms,
// the last one written as the monitors' JPEG.
#include "command.h"

#include "graphics/png_file.h"
#include "video_feeds/nv12_rgb.h"
#include "video_feeds/ring_frame.h"
#include "video_feeds/shm_ring.h"

#include <fmt/format.h>

#include <charconv>
#include <chrono>
#include <fstream>
#include <cstdio>
#include <thread>

namespace {

constexpr const char* ring_usage =
    "usage: korvane-dev ring read FEED [--png FILE] [--token T] | ring watch FEED [--frames N] [--jpeg FILE] "
    "[--token T]   (FEED: preview, program, portrait_a, portrait_b; T: the token of one OBS's rings, as Korvane asks "
    "for them)\n";

// Why no frame of `feed` could be had: without a token, the feeds of an OBS that Korvane started
// run under one, and the plain name finds none of them; else `why`.
std::string no_feed_text(const std::string& feed, const std::string& token, const std::string& why) {
    // The hint is given only when no token was passed, the private folder can be used and at least
    // one ring for this feed lies under a token. If any of these fails, the caller's own reason is
    // returned unchanged.
    if (token.empty())
        if (auto folder = shm_ring::ensure_private_folder())
            if (const auto under = shm_ring::rings_under_tokens(*folder, feed); under > 0)
                return fmt::format("ring: the {} feed needs its token: Korvane's OBS writes its feeds under one ({} "
                                   "found here). Give it with --token T",
                                   feed, under);
    return why;
}

// Index 0 is the word "read", so parsing starts at 1. The first word that isn't a known flag with
// a value becomes the feed, and a second one is a usage error. An unknown flag in front is
// therefore taken for the feed: "read --foo" ends at the name check with "no feed is called
// '--foo'" and exit code 1, not 2.
int read_ring(const std::vector<std::string>& args) {
    std::string feed, png, token;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--png" && i + 1 < args.size()) {
            png = args[++i];
        } else if (args[i] == "--token" && i + 1 < args.size()) {
            token = args[++i];
        } else if (feed.empty()) {
            feed = args[i];
        } else {
            std::fputs(ring_usage, stderr);
            return 2;
        }
    }
    if (feed.empty()) {
        std::fputs(ring_usage, stderr);
        return 2;
    }
    // Only a known name goes on to ring_path, so a mistyped feed is reported as such and not as
    // one that isn't running.
    if (!shm_ring::is_feed_name(feed)) {
        std::fprintf(stderr, "ring: no feed is called '%s' (preview, program, portrait_a, portrait_b)\n", feed.c_str());
        return 1;
    }
    auto path = shm_ring::ring_path(feed, token);
    if (!path) {
        std::fprintf(stderr, "ring: %s\n", path.error().c_str());
        return 1;
    }
    // Opening fails at once when there is no ring to open; the 2 s of patience below are only for
    // a ring that exists but has no frame ready.
    auto reader = shm_ring::RingReader::open(*path);
    if (!reader) {
        const auto running = fmt::format("ring: no {} feed is running ({})", feed, reader.error());
        std::fprintf(stderr, "%s\n", no_feed_text(feed, token, running).c_str());
        return 1;
    }
    // A frame may be in the writer's hands for a moment, or not published yet.
    shm_ring::Frame frame;
    // The first try comes before the clock is set, so a ready frame costs no wait. Only Busy and
    // NoFrameYet are worth another try; any other result leaves the loop straight away, and if it
    // isn't Frame it is reported as no frame to read.
    shm_ring::Take take = reader->take_newest(frame);
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while ((take == shm_ring::Take::Busy || take == shm_ring::Take::NoFrameYet) && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        take = reader->take_newest(frame);
    }
    if (take != shm_ring::Take::Frame) {
        std::fprintf(stderr, "ring: the %s feed has no frame to read\n", feed.c_str());
        return 1;
    }
    // Halving the size picks the middle pixel, (960, 540) in a 1920x1080 frame. Its stored Y, Cb
    // and Cr are printed beside the converted RGB, so both sides of the conversion can be
    // compared.
    auto centre = video_feeds::nv12_pixel(frame.pixels, frame.width, frame.height, frame.width / 2, frame.height / 2);
    auto rgb = video_feeds::bt709_limited_to_rgb(centre.y, centre.cb, centre.cr);
    std::printf("feed=%s %ux%u frames_written=%llu centre Y=%u Cb=%u Cr=%u rgb=%u,%u,%u\n", feed.c_str(), frame.width,
                frame.height, static_cast<unsigned long long>(frame.frames_written), centre.y, centre.cb, centre.cr,
                rgb[0], rgb[1], rgb[2]);
    // The whole frame is converted only when a file was asked for, since && stops at an empty
    // name. The line above is already printed by then, even if the write fails.
    if (!png.empty() &&
        !png_file::write_rgba(png, frame.width, frame.height, video_feeds::nv12_to_rgba(frame.pixels, frame.width, frame.height))) {
        std::fprintf(stderr, "ring: couldn't write %s\n", png.c_str());
        return 1;
    }
    return 0;
}

// Frames as the monitors take them: the reader follows the file on every look, and only a
// frame newer than the last one counts.
int watch_ring(const std::vector<std::string>& args) {
    // Words are sorted as in read_ring, with the first unknown one taken as the feed. Ten frames
    // are read unless --frames says otherwise.
    std::string feed, jpeg, token;
    unsigned frames = 10;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--jpeg" && i + 1 < args.size()) {
            jpeg = args[++i];
        } else if (args[i] == "--token" && i + 1 < args.size()) {
            token = args[++i];
        } else if (args[i] == "--frames" && i + 1 < args.size()) {
            const std::string& text = args[++i];
            // Zero is refused because the code below relies on at least one frame having been
            // taken by the time it writes the JPEG.
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), frames);
            if (ec != std::errc{} || end != text.data() + text.size() || frames == 0 || frames > 100000) {
                std::fprintf(stderr, "ring: --frames needs a whole number from 1 to 100000\n");
                return 1;
            }
        } else if (feed.empty()) {
            feed = args[i];
        } else {
            std::fputs(ring_usage, stderr);
            return 2;
        }
    }
    if (feed.empty()) {
        std::fputs(ring_usage, stderr);
        return 2;
    }
    if (!shm_ring::is_feed_name(feed)) {
        std::fprintf(stderr, "ring: no feed is called '%s' (preview, program, portrait_a, portrait_b)\n", feed.c_str());
        return 1;
    }
    // Unlike open in read_ring, this hands back a reader and no error; an empty path is the sign
    // that it can't work. A feed that isn't running is not refused here but shows up as two
    // seconds without a frame.
    auto reader = shm_ring::RingReader::for_feed(feed, token);
    if (reader.path().empty()) {
        std::fprintf(stderr, "ring: the private folder can't be used\n");
        return 1;
    }
    // Empty until a first frame is taken. Since frames is at least 1, passing the count check
    // after the loop means that it holds one.
    std::optional<shm_ring::Frame> last;
    auto start = std::chrono::steady_clock::now();
    unsigned taken = 0;
    // Two seconds without a new frame ends the watch.
    auto quiet_until = start + std::chrono::seconds(2);
    // The time limit is for the gap between frames, not for the whole watch, as each new frame
    // moves it on. With the 33 ms sleep after every look, 100 frames take at least 3.3 s.
    while (taken < frames && std::chrono::steady_clock::now() < quiet_until) {
        auto now = std::chrono::steady_clock::now();
        // Passing in the number of the last frame seen and storing the new one is what keeps a
        // frame from being counted twice. Without the update below, a feed that stands still would
        // seem to go on delivering.
        if (auto frame = reader.read_latest(reader.last_seen, now)) {
            reader.last_seen = frame->frames_written;
            ++taken;
            // The timestamps count 10000 to the millisecond, so a difference of 166000 prints as
            // 16.6ms.
            double age_ms = static_cast<double>(shm_ring::timestamp_now() - std::min(frame->timestamp, shm_ring::timestamp_now())) / 10000.0;
            std::printf("frame %u: %ux%u frames_written=%llu age=%.1fms\n", taken, frame->width, frame->height,
                        static_cast<unsigned long long>(frame->frames_written), age_ms);
            // Moved, not copied, so this has to stay after the last use of the frame's fields.
            last = std::move(frame);
            quiet_until = now + std::chrono::seconds(2);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(33));
    }
    // Too few frames is a failure even if some came, and no JPEG is written then. The hint about a
    // token is tried only when none came at all: a single frame proves that the feed was found.
    if (taken < frames) {
        const auto gave = fmt::format("ring: the {} feed gave {} of {} frames", feed, taken, frames);
        std::fprintf(stderr, "%s\n", (taken == 0 ? no_feed_text(feed, token, gave) : gave).c_str());
        return 1;
    }
    if (!jpeg.empty()) {
        // One test covers three failures: no image was made, the file didn't open, or the write
        // failed, as writing to a stream that didn't open fails too. The image is tested first, so
        // its bytes are never touched when there is none.
        auto image = video_feeds::to_jpeg(*last);
        std::ofstream out(jpeg, std::ios::binary | std::ios::trunc);
        if (!image || !out.write(reinterpret_cast<const char*>(image->bytes.data()), static_cast<std::streamsize>(image->bytes.size()))) {
            std::fprintf(stderr, "ring: couldn't write %s\n", jpeg.c_str());
            return 1;
        }
        std::printf("wrote %s (%ux%u JPEG)\n", jpeg.c_str(), image->width, image->height);
    }
    return 0;
}

DevCommand ring_command("ring",
                        "ring read FEED [--png FILE] | watch FEED [--frames N] [--jpeg FILE]   a video feed's frame ring",
                        [](const std::vector<std::string>& args) -> int {
                            // Both functions get the full list, with "read" or "watch" still at
                            // index 0. No word, or any other one, prints the usage and returns 2.
                            if (!args.empty() && args[0] == "read") return read_ring(args);
                            if (!args.empty() && args[0] == "watch") return watch_ring(args);
                            std::fputs(ring_usage, stderr);
                            return 2;
                        });

}  // namespace
