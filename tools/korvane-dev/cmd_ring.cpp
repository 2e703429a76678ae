// ring read FEED [--png FILE]: the newest complete frame of a video feed's frame ring, read the
// way Korvane's monitors read it.
#include "command.h"

#include "video_feeds/nv12_rgb.h"
#include "video_feeds/shm_ring.h"
#include "png_file.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

constexpr const char* ring_usage = "usage: korvane-dev ring read FEED [--png FILE]   (FEED: preview, program, portrait_a, portrait_b)\n";

int read_ring(const std::vector<std::string>& args) {
    std::string feed, png;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--png" && i + 1 < args.size()) {
            png = args[++i];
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
    auto path = shm_ring::ring_path(feed);
    if (!path) {
        std::fprintf(stderr, "ring: %s\n", path.error().c_str());
        return 1;
    }
    auto reader = shm_ring::RingReader::open(*path);
    if (!reader) {
        std::fprintf(stderr, "ring: no %s feed is running (%s)\n", feed.c_str(), reader.error().c_str());
        return 1;
    }
    // A frame may be in the writer's hands for a moment, or not published yet.
    shm_ring::Frame frame;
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
    auto centre = video_feeds::nv12_pixel(frame.pixels, frame.width, frame.height, frame.width / 2, frame.height / 2);
    auto rgb = video_feeds::bt709_limited_to_rgb(centre.y, centre.cb, centre.cr);
    std::printf("feed=%s %ux%u frames_written=%llu centre Y=%u Cb=%u Cr=%u rgb=%u,%u,%u\n", feed.c_str(), frame.width,
                frame.height, static_cast<unsigned long long>(frame.frames_written), centre.y, centre.cb, centre.cr,
                rgb[0], rgb[1], rgb[2]);
    if (!png.empty() &&
        !png_file::write_rgba(png, frame.width, frame.height, video_feeds::nv12_to_rgba(frame.pixels, frame.width, frame.height))) {
        std::fprintf(stderr, "ring: couldn't write %s\n", png.c_str());
        return 1;
    }
    return 0;
}

DevCommand ring_command("ring", "ring read FEED [--png FILE]   the newest frame of a video feed's frame ring",
                        [](const std::vector<std::string>& args) -> int {
                            if (!args.empty() && args[0] == "read") return read_ring(args);
                            std::fputs(ring_usage, stderr);
                            return 2;
                        });

}  // namespace
