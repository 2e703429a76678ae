/*
 * Draws the rows that set up and run scrolling words. The window row only edits settings and
 * reports a change, while the transport row only queues commands. The speed row does both: it
 * stores the value in the shot and queues the matching command under the shot's id. Numbers are
 * brought into range before they are shown and again before they are stored.
 */
#include "app/ui/scroll_controls.h"

#include "app/ui/value_widgets.h"
#include "graphics/scroll_page.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace app::ui {

bool scroll_window_controls(show::ScrollSettings& settings) {
    bool changed = false;
    // One number holds both the choice and the height: below half a line means the whole frame.
    const bool band = settings.band_lines >= 0.5f;
    ImGui::AlignTextToFramePadding();
    label("Show in:");
    same_line();
    int mode = band ? 1 : 0;
    // Picking the mode already in use changes nothing, so a band of 5 lines isn't set back to 3.
    if (combo("##scroll_window", band ? "A band" : "Whole frame", {"Whole frame", "A band"}, mode, 96, nullptr,
              {nullptr, "A few lines at a time, across the frame, like a lower third"}) &&
        (mode == 1) != band) {
        settings.band_lines = mode == 1 ? 3.0f : 0.0f;
        changed = true;
    }
    // Asks the setting again instead of `band`, so the band's controls appear or go in the same
    // frame as the choice.
    if (settings.band_lines >= 0.5f) {
        same_line();
        // Only the shown copy is corrected: a stored 0.7 shows as 1, and the setting stays as it
        // is until the operator drags or types.
        float lines = std::isfinite(settings.band_lines) ? std::clamp(settings.band_lines, 1.0f, 12.0f) : 3.0f;
        if (drag_float("##scroll_band_lines", lines, 0.05f, 1, 12, "%.2f lines",
                       "How many lines show at a time. Drag, or click and type.", 90) &&
            std::isfinite(lines)) {
            settings.band_lines = std::clamp(lines, 1.0f, 12.0f);
            changed = true;
        }
        same_line();
        // Stored as a fraction and shown as a whole percentage: 0.333 shows as 33, and typing 50
        // stores 0.5.
        float at = std::round((std::isfinite(settings.band_at) ? settings.band_at : 1.0f) * 100.0f);
        if (drag_float("##scroll_band_at", at, 0.5f, 0, 100, "At %.0f%%",
                       "Where the band sits: 0% at the top of the frame, 100% at its foot", 80) &&
            std::isfinite(at)) {
            settings.band_at = std::clamp(at / 100.0f, 0.0f, 1.0f);
            changed = true;
        }
    }
    same_line();
    label("Starts at:",
          "Where the first line is when the words start, and where Reset puts them back: the top of the frame (or "
          "the band), its middle, or its last line");
    same_line();
    static const std::vector<std::string> starts{"Top", "Middle", "Bottom"};
    // The value is used as an index into `starts` and cast back, so that list must keep the order
    // of ScrollStart.
    int start = static_cast<int>(settings.start);
    if (combo("##scroll_start", starts[static_cast<std::size_t>(start)], starts, start, 64)) {
        settings.start = static_cast<show::ScrollStart>(start);
        changed = true;
    }
    return changed;
}

void scroll_transport_row(const Shot& shot, std::vector<ScrollCommand>& queue, const char* refusal) {
    const auto id = shot.id.to_string();
    const bool can = refusal == nullptr;
    // A refusal replaces each button's own hover text, so a disabled button says why.
    auto hover = [&](const char* own) { return can ? own : refusal; };
    if (button("▶ Roll##scroll_roll", can,
               hover("Rolls the words on from where they are. TAKE starts them from the top by itself.")))
        queue.push_back({id, "play", std::nullopt});
    same_line();
    if (button("Hold##scroll_hold", can, hover("Holds the words where they are")))
        queue.push_back({id, "pause", std::nullopt});
    same_line();
    if (button("Reset##scroll_reset", can, hover("Back to the first line, held there. ▶ Roll or TAKE starts it again."))) {
        // Two commands, the pause first, so that the words are held when they go back to the top.
        queue.push_back({id, "pause", std::nullopt});
        queue.push_back({id, "top", std::nullopt});
    }
}

bool scroll_speed_row(Shot& shot, std::vector<ScrollCommand>& queue) {
    bool changed = false;
    const auto id = shot.id.to_string();
    ImGui::AlignTextToFramePadding();
    label("Speed:");
    same_line();
    float speed = std::isfinite(shot.scroll.speed) ? std::clamp(shot.scroll.speed, 1.0f, 120.0f) : 20.0f;
    if (drag_float("##scroll_speed", speed, 0.2f, 1, 120, "%.1f lines/min",
                   "How fast the words roll, in lines a minute. Drag, or click and type. It changes at once, on air too.",
                   120) &&
        std::isfinite(speed)) {
        shot.scroll.speed = std::clamp(speed, 1.0f, 120.0f);
        const bool chords = scroll_page::chords_shown(shot.source_ref, shot.scroll);
        // The setting is in lines a minute but the page counts pixels a second, so the conversion
        // needs the font size and whether chords are shown.
        queue.push_back({id, "speed", scroll_page::pixels_a_second(shot.scroll.speed, shot.title_style.font_size, chords)});
        changed = true;
    }
    same_line();
    // The checkbox changes the setting itself, so the command queued below carries the new value.
    if (checkbox("Loop##scroll_loop", shot.scroll.looping,
                 "At the last line, hold three seconds and start again from the top")) {
        queue.push_back({id, "loop", shot.scroll.looping});
        changed = true;
    }
    return changed;
}

}  // namespace app::ui
