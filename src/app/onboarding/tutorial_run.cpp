#include "app/onboarding/tutorial_run.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

namespace app {

std::optional<TutorialRun> make_tutorial_run(const char* env) {
    if (!env || !*env) return std::nullopt;
    TutorialRun run;
    run.folder = env;
    const auto out = run.folder / "out";
    std::error_code error;
    std::filesystem::create_directories(out, error);
    if (error || !std::filesystem::is_directory(out, error)) return std::nullopt;
    run.events = out / "events.jsonl";
    run.rec_started = out / "rec.started";
    run.drop_hover = out / "drop.hover";
    run.drop_now = out / "drop.now";
    std::ofstream(run.events, std::ios::trunc);
    return run;
}

void write_event_line(const TutorialRun& run, TutorialRun::Clock::time_point at, nlohmann::json line) {
    using namespace std::chrono;
    const auto wall = system_clock::now() - duration_cast<system_clock::duration>(TutorialRun::Clock::now() - at);
    const auto ms = duration_cast<milliseconds>(wall.time_since_epoch()).count();
    line["t_ms"] = ms < 0 ? 0 : ms;
    const std::string text = line.dump() + "\n";
    // Appended to the log the run made; never created here.
    const int fd = ::open(run.events.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) return;
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

void write_event_now(const TutorialRun& run, nlohmann::json line) {
    write_event_line(run, TutorialRun::Clock::now(), std::move(line));
}

std::int32_t round_to_int32(double value) {
    if (std::isnan(value)) return 0;
    const double rounded = std::round(value);  // half away from zero
    if (rounded >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(rounded);
}

void record_tutorial_input(const TutorialRun& run, const std::vector<TutorialInput>& events, bool text_focus) {
    for (const auto& event : events) {
        switch (event.kind) {
        case TutorialInput::Kind::Key:
            if (text_focus) break;
            write_event_now(run, {{"event", "key"}, {"key", event.key}, {"pressed", event.pressed}});
            break;
        case TutorialInput::Kind::Pointer:
            write_event_now(run, {{"event", "pointer"},
                                  {"pressed", event.pressed},
                                  {"pos", {round_to_int32(event.x), round_to_int32(event.y)}}});
            break;
        case TutorialInput::Kind::PointerGone:
            write_event_now(run, {{"event", "pointer_gone"}});
            break;
        }
    }
}

namespace {

// A regular file of the "out" folder itself: a link, a pipe or a folder under the marker's name
// is passed over (a pipe would hold the frame).
std::optional<std::string> read_marker(const std::filesystem::path& marker) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(marker, error))) return std::nullopt;
    std::ifstream in(marker, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

}  // namespace

void tutorial_drop_markers(TutorialRun& run) {
    if (!run.hovering_drop) run.hovering_drop = read_marker(run.drop_hover);
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(run.drop_now, error))) return;
    std::filesystem::remove(run.drop_now, error);
    std::filesystem::remove(run.drop_hover, error);
    auto dropped = std::exchange(run.hovering_drop, std::nullopt);
    if (!dropped) return;
    write_event_now(run, {{"event", "drop"}, {"path", *dropped}});
    run.pending_drop = std::move(dropped);
}

nlohmann::json rect_json(const IntRect& rect) { return nlohmann::json::array({rect.x, rect.y, rect.width, rect.height}); }

IntRect screen_rect(const AnchorRect& rect, float dx, float dy) {
    return {round_to_int32(static_cast<double>(rect.x0) + dx), round_to_int32(static_cast<double>(rect.y0) + dy),
            round_to_int32(static_cast<double>(rect.x1) - rect.x0), round_to_int32(static_cast<double>(rect.y1) - rect.y0)};
}

nlohmann::json anchors_json(const TourAnchors& anchors, float dx, float dy) {
    // nlohmann's objects keep their keys sorted.
    nlohmann::json rects = nlohmann::json::object();
    for (const auto& [id, rect] : anchors.all()) rects[id] = rect_json(screen_rect(rect, dx, dy));
    return rects;
}

void write_ring_lines(TutorialRun& run, std::size_t step, const std::string& lit_id, const AnchorRect& lit,
                      const TourAnchors& anchors, float window_x, float window_y) {
    TutorialRun::Ring ring{lit_id, screen_rect(lit, window_x, window_y)};
    if (run.last_ring != ring) {
        write_event_now(run, {{"event", "ring"}, {"idx", step}, {"area", lit_id}, {"rect", rect_json(ring.rect)}});
        run.last_ring = ring;
    }
    if (run.areas_step == step && run.areas_lit == lit) return;
    write_event_now(run, {{"event", "areas"}, {"idx", step}, {"rects", anchors_json(anchors, window_x, window_y)}});
    run.areas_step = step;
    run.areas_lit = lit;
}

}  // namespace app
