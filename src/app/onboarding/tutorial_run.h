#pragma once
// A tutorial run: the program started with KORVANE_TUTORIAL naming a folder is driven from outside
// through marker files in the folder's "out" ("rec.started", "drop.hover", "drop.now") and writes
// what happens, one JSON object a line, to "out/events.jsonl" for the video editor.
#include "app/ui/tour_anchors.h"

#include <nlohmann/json.hpp>

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

// A rectangle in whole screen points: its top-left corner, then its size.
struct IntRect {
    std::int32_t x = 0, y = 0, width = 0, height = 0;
    bool operator==(const IntRect&) const = default;
};

struct TutorialRun {
    using Clock = std::chrono::steady_clock;
    std::filesystem::path folder;
    std::filesystem::path events, rec_started, drop_hover, drop_now;  // all in "out"
    std::optional<std::string> hovering_drop;  // "drop.hover"'s contents while a drop hovers
    std::optional<std::string> pending_drop;   // handed to the file drop handling once
    std::optional<Clock::time_point> last_connect;
    std::optional<Clock::time_point> close_deadline;  // set once a recorded tour has ended
    bool tour_started = false;
    // The ring and areas lines are written on change only: a next step lighting the same area
    // at the same place writes no ring line of its own.
    struct Ring {
        std::string area;
        IntRect rect;
        bool operator==(const Ring&) const = default;
    };
    std::optional<Ring> last_ring;
    std::optional<std::size_t> areas_step;
    std::optional<AnchorRect> areas_lit;
};

// The run for the folder `env` names (none without one, or when "out" can't be made); makes
// "out" and an empty event log there.
std::optional<TutorialRun> make_tutorial_run(const char* env);

// Appends `line` with "t_ms", the wall-clock milliseconds of `at`; a line that can't be written
// is dropped without a word, and the run goes on.
void write_event_line(const TutorialRun& run, TutorialRun::Clock::time_point at, nlohmann::json line);
void write_event_now(const TutorialRun& run, nlohmann::json line);

// Rounded half away from zero, saturating at the ends of 32 bits.
std::int32_t round_to_int32(double value);

// The rectangle as [x, y, width, height].
nlohmann::json rect_json(const IntRect& rect);
// An anchor in screen points: its corner moved by (dx, dy), each number rounded.
IntRect screen_rect(const AnchorRect& rect, float dx, float dy);
// Every anchor of the frame by name, names sorted, each as `rect_json` of its `screen_rect`.
nlohmann::json anchors_json(const TourAnchors& anchors, float dx, float dy);

// One input event of the main window in a frame.
struct TutorialInput {
    enum class Kind { Key, Pointer, PointerGone } kind = Kind::Key;
    std::string key;  // Key: the key's name
    bool pressed = false;
    float x = 0, y = 0;  // Pointer: where the primary button went down or up
};

// Writes the frame's input events in order. While a text field has the keyboard focus no key is
// written: names, passwords and stream keys are typed there.
void record_tutorial_input(const TutorialRun& run, const std::vector<TutorialInput>& events, bool text_focus);

// Reads "drop.hover" while no drop hovers (a path that is not a regular file is passed over);
// on "drop.now" deletes both markers and, when a drop hovered, writes the drop line and makes
// its path the pending drop. Only the folder's "out" is ever looked at.
void tutorial_drop_markers(TutorialRun& run);

// The ring line and the areas line of a lit step, in screen points (`window_x`, `window_y` the
// window's place on the screen), each written only when it changed.
void write_ring_lines(TutorialRun& run, std::size_t step, const std::string& lit_id, const AnchorRect& lit,
                      const TourAnchors& anchors, float window_x, float window_y);

}  // namespace app
