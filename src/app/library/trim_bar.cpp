/*
 * Draws the Trim tab's column and turns handle drags into in and out times. The caller fills the
 * rows and the track, and trim_bar writes its results back into the same two structs. Each handle
 * reports only the seconds it moved this frame; the after-drag functions apply the limits, and
 * trim_stored_out decides whether an out point is kept at all. Nothing is remembered here between
 * frames, so the caller must carry the in and out points over to the next one.
 */
#include "app/library/trim_bar.h"

#include "app/ui/widgets.h"
#include "ui/fonts.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace app::ui {

namespace {

constexpr float least_gap = 0.05f;   // seconds the handles keep between them
constexpr float end_snap = 0.1f;     // an out point this near the end means "to the end"
constexpr float widest_track = 480;  // points
constexpr float handle_half = 5;     // each handle takes the pointer this far either side of its line

void painted_text(ImDrawList* draw, float size, ImVec2 at, ImU32 colour, const std::string& text) {
    draw->AddText(fonts::font(fonts::TextStyle::Small), size, at, colour, text.c_str());
}

ImVec2 painted_text_size(float size, const std::string& text) {
    return fonts::font(fonts::TextStyle::Small)->CalcTextSizeA(size, 1e9f, 0, text.c_str());
}

// How far along the track a time lies, 0 at the start and 1 at the end.
float track_fraction(float seconds, float duration) {
    const float f = seconds / duration;
    // The negated test also sends NaN to 0. Otherwise 3 s of a 12 s clip gives 0.25, and a time
    // past the end gives 1.
    if (!(f > 0)) return 0;
    return std::min(f, 1.0f);
}

void waveform(ImDrawList* draw, ImVec2 min, ImVec2 max, float sound_width, std::span<const float> levels) {
    if (levels.empty()) return;
    float loudest = 0;
    for (float level : levels)
        if (std::isfinite(level)) loudest = std::max(loudest, level);
    // Heights are relative to the loudest level, so a quiet clip still fills the strip: levels 0.1
    // and 0.2 draw at half and full height. The floor keeps silence from dividing by zero.
    loudest = std::max(loudest, 0.0001f);
    const float step = std::max(sound_width / static_cast<float>(levels.size()), 1.0f);
    const float mid = (min.y + max.y) * 0.5f;
    const float half = (max.y - min.y) * 0.5f;
    for (std::size_t k = 0; k < levels.size(); ++k) {
        const float x = min.x + static_cast<float>(k) * step;
        if (x > max.x) break;  // a level past the track is off it
        if (!std::isfinite(levels[k])) continue;
        const float h = std::clamp(levels[k] / loudest, 0.0f, 1.0f) * half;
        draw->AddRectFilled(ImVec2(x, mid - h), ImVec2(x + 0.9f * step, mid + h), IM_COL32(0x89, 0xb4, 0xfa, 255));
    }
}

// One handle; answers the seconds the pointer moved it this frame (0 while it is not dragged).
// Its tag stays over the track (left..right), so a handle at either end shows its whole time.
float handle(const char* name, float x, float y0, float y1, float left, float right, float seconds, float per_point) {
    auto* draw = ImGui::GetWindowDrawList();
    ImGui::SetCursorScreenPos(ImVec2(x - handle_half, y0));
    ImGui::PushID("trim_handle");
    ImGui::InvisibleButton(name, ImVec2(2 * handle_half, std::max(y1 - y0, 1.0f)));
    // Where the two meet, the one drawn later ("out") takes the pointer.
    ImGui::SetItemAllowOverlap();
    ImGui::PopID();
    const bool dragged = ImGui::IsItemActive();
    DrawnItem note{"handle", fmt::format("trim_handle/{}", name)};
    note.box = {x - handle_half, y0, x + handle_half, y1};
    record_item(std::move(note));
    draw->AddRectFilled(ImVec2(x - 1, y0), ImVec2(x + 1, y1), IM_COL32_WHITE);
    // A grip on the line, so the handle is seen as one to take.
    const float mid = (y0 + y1) * 0.5f, grip = std::min((y1 - y0) * 0.5f, 22.0f);
    const ImU32 grip_fill = dragged || ImGui::IsItemHovered() ? IM_COL32(0xfa, 0xb3, 0x87, 255) : IM_COL32_WHITE;
    draw->AddRectFilled(ImVec2(x - 4, mid - grip * 0.5f), ImVec2(x + 4, mid + grip * 0.5f), grip_fill, 2);
    draw->AddRect(ImVec2(x - 4, mid - grip * 0.5f), ImVec2(x + 4, mid + grip * 0.5f), IM_COL32(0, 0, 0, 255), 2);
    if (dragged || ImGui::IsItemHovered()) {
        const bool in = std::string_view(name) == "in";
        const std::string tag = fmt::format("{} {}", in ? "▶" : "◀", trim_time_text(seconds));
        const ImVec2 size = painted_text_size(13, tag);
        const float centred = x - size.x * 0.5f;
        // Not std::clamp: when the tag is wider than the track, the right limit falls below the
        // left one, which clamp doesn't allow. Here the left limit wins.
        const ImVec2 at(std::max(left + 3, std::min(centred, right - 3 - size.x)), y0 - 4 - size.y);
        draw->AddRectFilled(ImVec2(at.x - 3, at.y), ImVec2(at.x + size.x + 3, at.y + size.y + 2), IM_COL32(0, 0, 0, 230), 3);
        painted_text(draw, 13, at, IM_COL32_WHITE, tag);
        ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeEW);
    }
    if (!dragged) return 0;
    // Points become seconds by the track's scale: with a 60 s clip on a 480 point track, one point
    // is 0.125 s.
    return ImGui::GetIO().MouseDelta.x * per_point;
}

void track(TrimRows& rows, TrimTrack& bar, float duration, float room, float height) {
    auto* draw = ImGui::GetWindowDrawList();
    // Inset by a handle's half on either side: a handle at either end is whole inside the panel,
    // where the pointer reaches it.
    const ImVec2 start = ImGui::GetCursorScreenPos();
    const float width = std::max(room - 2 * handle_half, 1.0f);
    const ImVec2 min(start.x + handle_half, start.y);
    const ImVec2 max(min.x + width, min.y + height);
    bar.min = min;
    bar.max = max;
    draw->AddRectFilled(min, max, IM_COL32(0x1e, 0x1e, 0x1e, 255), 2);
    // A NaN sound length passes through the clamp. The waveform then gets 0, and the comparison
    // below is false, so no end mark is drawn.
    const float sound = std::clamp(bar.sound_length / duration, 0.0f, 1.0f) * width;
    waveform(draw, min, max, std::isfinite(sound) ? sound : 0, bar.levels);
    if (bar.sound_length > 0 && sound < width - 1) {
        draw->AddLine(ImVec2(min.x + sound, min.y), ImVec2(min.x + sound, max.y), IM_COL32(0x5a, 0x5a, 0x5a, 255), 1);
        painted_text(draw, 11, ImVec2(min.x + sound + 4, min.y + 2), IM_COL32(0xa0, 0xa0, 0xa0, 255),
                "audio ends here — video continues");
    }
    // An unset out point is drawn and dragged as the clip's end.
    const float out = rows.out_set ? rows.out : duration;
    const float xi = min.x + track_fraction(rows.in, duration) * width;
    const float xo = min.x + track_fraction(out, duration) * width;
    draw->AddRectFilled(min, ImVec2(xi, max.y), IM_COL32(0, 0, 0, 170));
    draw->AddRectFilled(ImVec2(xo, min.y), max, IM_COL32(0, 0, 0, 170));

    const float per_point = duration / std::max(width, 1.0f);
    const float moved_in = handle("in", xi, min.y, max.y, min.x, max.x, rows.in, per_point);
    // An unmoved handle skips the limits, so drawing alone never shifts a point. The out handle
    // below is limited by this new in point, not by the one the frame began with, which keeps the
    // gap when both change.
    const float in = moved_in != 0 ? trim_in_after_drag(rows.in, out, moved_in) : rows.in;
    const float moved_out = handle("out", xo, min.y, max.y, min.x, max.x, out, per_point);
    const float new_out = moved_out != 0 ? trim_out_after_drag(out, in, duration, moved_out) : out;
    rows.in = in;
    // This runs every frame, dragged or not. In a 10 s clip an out point of 9.8 is kept, while
    // 9.95 is unset and rows.out becomes 10.
    const auto stored = trim_stored_out(new_out, duration);
    rows.out_set = stored.has_value();
    rows.out = stored.value_or(duration);

    if (bar.auditioning) {
        bar.repaint = true;
        // With frame tiles there is no play line, though the repaint is still asked for.
        if (!bar.frame_at) {
            const float x = min.x + width * track_fraction(rows.playhead, duration);
            draw->AddLine(ImVec2(x, min.y), ImVec2(x, max.y), IM_COL32(0xfa, 0xb3, 0x87, 255), 2);
        }
    }
    // The handles moved the cursor. It goes back to the start, and one item of the full size
    // claims the room, so the next row lands below the track.
    ImGui::SetCursorScreenPos(start);
    ImGui::Dummy(ImVec2(room, height));
}

}  // namespace

// The result is never zero, so the track can divide by it.
float trim_bar_duration(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0.001f) return 0.001f;
    return seconds;
}

// With in 2, out 5 and a move of 4, the sum 6 is held at 4.95. The check on the upper limit comes
// first because std::clamp needs its limits in order; written negated, it also refuses a NaN.
float trim_in_after_drag(float in, float out, float delta) {
    const float highest = out - least_gap;
    if (!std::isfinite(delta) || !(highest >= 0)) return in;
    return std::clamp(in + delta, 0.0f, highest);
}

// With in 4, out 5 and a move of -3, the sum 2 is held at 4.05.
float trim_out_after_drag(float out, float in, float duration, float delta) {
    const float lowest = in + least_gap;
    if (!std::isfinite(delta) || !(lowest <= duration)) return out;
    return std::clamp(out + delta, lowest, duration);
}

std::optional<float> trim_stored_out(float out, float duration) {
    // Negated, so an out point that is not a number also counts as none.
    if (!(out < duration - end_snap)) return std::nullopt;
    return out;
}

void trim_thumbnail_tile(const std::string& caption, ImVec2 size, ImTextureID frame, float seconds) {
    // The group makes caption, frame and time one item, so SameLine puts the next tile beside the
    // whole tile.
    ImGui::BeginGroup();
    text(caption);
    const ImVec2 min = ImGui::GetCursorScreenPos();
    const ImVec2 max(min.x + size.x, min.y + size.y);
    auto* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(min, max, IM_COL32(15, 15, 15, 255), 2);
    if (frame) draw->AddImage(frame, min, max);
    // Painting through the draw list takes no room in the layout; this item does, and is at least
    // one point each way.
    ImGui::Dummy(ImVec2(std::max(size.x, 1.0f), std::max(size.y, 1.0f)));
    text(trim_time_text(seconds), std::nullopt, fonts::TextStyle::Monospace);
    ImGui::EndGroup();
}

void trim_bar(TrimRows& rows, TrimTrack& bar) {
    const float duration = trim_bar_duration(rows.length);
    const float width = std::min(ImGui::GetContentRegionAvail().x, widest_track);
    trim_editor_row(rows);
    separator(6);
    const bool previews = static_cast<bool>(bar.frame_at);
    if (previews) {
        const float pw = std::max((width - 8) * 0.5f, 1.0f);
        // At the widest, 480 points give two tiles of 236 by 132.75 with 8 between them.
        const ImVec2 size(pw, pw * 9 / 16);
        const float out = rows.out_set ? rows.out : duration;
        // The tiles come before the handles, so during a drag they show the times the frame began
        // with.
        trim_thumbnail_tile("In", size, bar.frame_at(rows.in), rows.in);
        ImGui::SameLine(0, 8);
        trim_thumbnail_tile("Out", size, bar.frame_at(out), out);
        ImGui::Dummy(ImVec2(0, 6));
    }
    // The track's room takes in the handles' halves beyond its ends.
    const float room = std::min(ImGui::GetContentRegionAvail().x, widest_track + 2 * handle_half);
    track(rows, bar, duration, std::max(room, 1.0f), previews ? 36 : 120);
    ImGui::Dummy(ImVec2(0, 8));
    trim_audition_row(rows);
    ImGui::Dummy(ImVec2(0, 10));
    // Drawn after the track, so the rows it gets already hold this frame's drag.
    trim_apply_row(rows);
}

}  // namespace app::ui
