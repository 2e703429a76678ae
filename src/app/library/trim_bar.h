#pragma once
// The Trim tab's middle: it lays out the tab's rows around the track, a strip with the clip's
// sound as a waveform, where the sound ends, the parts cut away, the "in" and "out" handles the
// operator drags and the audition's play line. With the clip's frames at hand, the In and Out
// tiles sit above a shorter track.
#include "app/ui/trim_rows.h"

#include <imgui.h>

#include <functional>
#include <optional>
#include <span>

namespace app::ui {

// The length the bar works with: below 0.001 s, or not a number, it counts as 0.001 s.
float trim_bar_duration(float seconds);
// The in point after its handle moved by `delta` seconds: at least 0, at most out − 0.05. With no
// room between the two (out below 0.05) the drag leaves it where it was.
float trim_in_after_drag(float in, float out, float delta);
// The out point after its handle moved by `delta` seconds: at least in + 0.05, at most the
// clip's end; with no room (in + 0.05 past the end) it stays where it was.
float trim_out_after_drag(float out, float in, float duration, float delta);
// An out point within the last 0.1 s of the clip is stored as none: the clip plays to its end.
std::optional<float> trim_stored_out(float out, float duration);

// One tile of the In/Out frames row: the caption, the frame at `seconds` (dark while it is not
// decoded) and the time under it.
void trim_thumbnail_tile(const std::string& caption, ImVec2 size, ImTextureID frame, float seconds);

struct TrimTrack {
    float sound_length = 0;        // seconds of sound; 0 or less: none
    std::span<const float> levels;  // the sound's level per equal slice, in time order
    // The frame at a time, or none while it is not decoded; set when the clip has pictures.
    std::function<ImTextureID(float)> frame_at;
    bool auditioning = false;  // the audition plays this clip: rows.playhead is its position
    // What the bar reports after drawing.
    ImVec2 min{}, max{};        // the track on screen
    bool repaint = false;       // the play line moves: draw the next frame at once
};

// The tab's rows and the track, top to bottom; the handles change rows.in, rows.out_set and
// rows.out in place, the rows' requests are left in `rows` for the tab.
void trim_bar(TrimRows& rows, TrimTrack& track);

}  // namespace app::ui
