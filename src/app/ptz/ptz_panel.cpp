/*
 * Draws a camera's PTZ panel with Dear ImGui and hands back what the operator asked for as a
 * PtzPanelReport, sending nothing to the camera itself. ptz_panel picks between the presets view
 * and the editor of one slot, and lays the editor out as picture, pan/tilt pad and zoom strip
 * above a focus row. The editor's widgets share one Editing bundle: they read the view and the
 * camera's state, and write into the slot fields and the report. Saving, clearing and cancelling
 * are carried out after the widgets are drawn, and the requested aim is fitted to the camera's
 * range last. The free functions for aim, zoom and tiles hold arithmetic that needs no drawing.
 */
#include "app/ptz/ptz_panel.h"

#include "app/ptz/focus_math.h"
#include "app/ptz/ptz_panel_parts.h"
#include "app/ptz/ptz_preset_label.h"
#include "app/ui/widgets.h"
#include "ui/colors.h"
#include "ui/fonts.h"

#include <fmt/format.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace app {

namespace ptz_parts {

// Takes the colour as 0xRRGGBB: 0x89dceb gives red 0x89, green 0xdc, blue 0xeb.
ImU32 colour(unsigned hex, int alpha) {
    return IM_COL32((hex >> 16) & 0xff, (hex >> 8) & 0xff, hex & 0xff, alpha);
}

void small_text(ImDrawList* draw, ImVec2 at, float size, unsigned hex, const std::string& text) {
    draw->AddText(fonts::font(fonts::TextStyle::Small), size, at, colour(hex), text.c_str());
}

// Measures with the font small_text draws in, so text centred with this size really sits in the
// middle. Zero as the wrap width means the text stays on one line.
ImVec2 small_text_size(float size, const std::string& text) {
    return fonts::font(fonts::TextStyle::Small)->CalcTextSizeA(size, FLT_MAX, 0, text.c_str());
}

// The target's enum value is the index into the report's targets, and a second call for the same
// target replaces its rectangle.
void set_target(PtzPanelReport& report, PtzTarget target, ImVec2 min, ImVec2 max) {
    report.targets[std::size_t(target)] = PanelRect{min, max};
}

// The item is recorded even when disabled. A press can come from the pointer (`clicked`) or from a
// recorded press of the label, and neither counts while the control is disabled.
bool pressed(const std::string& label, bool clicked, bool enabled, const char* hover) {
    app::ui::record_item({"button", label, enabled, hover ? hover : ""});
    if (enabled && app::ui::recorded_press(label)) return true;
    return clicked && enabled;
}

}  // namespace ptz_parts

using namespace ptz_parts;

namespace {

// Puts a range in ascending order, since std::clamp needs its low bound first.
std::pair<float, float> low_high(std::pair<float, float> range) {
    if (range.first > range.second) std::swap(range.first, range.second);
    return range;
}

// Where the value lies in the range, from 0 to 1: 45 in -90..90 is 135/180 = 0.75. Values outside
// stop at the ends, and a range without width answers 0.5 instead of dividing by zero.
float share_of(float value, std::pair<float, float> range) {
    const auto [low, high] = low_high(range);
    return high > low ? std::clamp((value - low) / (high - low), 0.0f, 1.0f) : 0.5f;
}

// Where the picture of `width` × `height` sits fitted inside the area, keeping its shape.
std::pair<ImVec2, ImVec2> fitted(ImVec2 min, ImVec2 max, std::uint32_t width, std::uint32_t height) {
    const float aspect = float(width) / float(std::max<std::uint32_t>(height, 1));
    const ImVec2 area(max.x - min.x, max.y - min.y);
    // An area wider in shape than the picture limits its height, otherwise its width is the limit.
    // 1920×1080 in a 400×300 area: 1.33 is not above 1.78, so it becomes 400×225 with 37.5 free
    // above and below.
    const ImVec2 size = area.x / std::max(area.y, 1.0f) > aspect ? ImVec2(area.y * aspect, area.y)
                                                                  : ImVec2(area.x, area.x / aspect);
    const ImVec2 at(min.x + (area.x - size.x) / 2, min.y + (area.y - size.y) / 2);
    return {at, ImVec2(at.x + size.x, at.y + size.y)};
}

// Lives for one ptz_panel call only: it holds references to that call's view, fields, state and
// report.
struct Editing {
    const PtzPanelView& view;
    PtzSlotFields& fields;
    const ptz::PtzCameraState& state;
    std::uint8_t slot;
    // False while the camera is live and not unlocked. The widgets still draw then, but take no
    // input.
    bool can_act;
    PtzPanelReport& report;
    ImDrawList* draw;
};

// Draws the live picture with the zoomed frame and the focus mark over it, and turns a click into
// a lens value through the focus map. Without a texture it stops at the waiting text, so neither
// the frame nor the click is offered.
void picture(Editing& e, ImVec2 min, ImVec2 max) {
    auto& [view, fields, state, slot, can_act, report, draw] = e;
    draw->AddRectFilled(min, max, colour(0x11111b), 4);
    set_target(report, PtzTarget::picture, min, max);
    if (!view.live_picture || !view.live_picture->texture) {
        const std::string waiting = "Waiting for the camera's picture…";
        app::ui::record_item({"text", waiting});
        const ImVec2 size = small_text_size(11, waiting);
        small_text(draw, ImVec2((min.x + max.x - size.x) / 2, (min.y + max.y - size.y) / 2), 11, 0x7f849c, waiting);
        return;
    }
    const auto& live = *view.live_picture;
    const auto [at, end] = fitted(min, max, live.width, live.height);
    const ImVec2 image(end.x - at.x, end.y - at.y);
    draw->AddImage(live.texture, at, end);

    // The zoomed frame, and its handle: submitted before the focus click so it takes the pointer.
    if (view.zoom_shown && view.zoom > view.zoom_min) {
        // The frame covers zoom_min/zoom of the picture each way: at 200 with a minimum of 100 it
        // is half as wide and half as high.
        const float share = float(view.zoom_min) / float(view.zoom);
        const ImVec2 frame(image.x * share, image.y * share);
        // The distance the frame can travel inside the picture. The drag below divides by it, so
        // it is kept at 1 or more even when the frame nearly fills the picture.
        const ImVec2 room(std::max(image.x - frame.x, 1.0f), std::max(image.y - frame.y, 1.0f));
        // The zoom position is a share of that free room, not of the picture: 0 and 1 touch the
        // edges, 0.5 is centred. On a 640 wide picture at half size, 0.25 puts the frame's left
        // edge at 80.
        const ImVec2 fmin(at.x + (image.x - frame.x) * view.zoom_position.first,
                          at.y + (image.y - frame.y) * view.zoom_position.second);
        draw->AddRect(fmin, ImVec2(fmin.x + frame.x, fmin.y + frame.y), colour(0x89dceb), 0, 0, 1.5f);
        const ImVec2 centre(fmin.x + frame.x / 2, fmin.y + frame.y / 2);
        const ImVec2 hmin(centre.x - 10, centre.y - 10), hmax(centre.x + 10, centre.y + 10);
        draw->AddRectFilled(hmin, hmax, IM_COL32(0, 0, 0, 0xaa), 4);
        const ImVec2 mark = small_text_size(13, "✥");
        small_text(draw, ImVec2(centre.x - mark.x / 2, centre.y - mark.y / 2), 13, 0x89dceb, "✥");
        if (can_act) {
            ImGui::SetCursorScreenPos(hmin);
            ImGui::InvisibleButton("ptz_zoom_pan", ImVec2(20, 20));
            if (ImGui::IsItemHovered()) ImGui::SetTooltip("Drag to move the zoomed frame across the picture");
            const ImVec2 delta = ImGui::GetIO().MouseDelta;
            // The position goes to pixels, takes this frame's mouse movement and goes back to a
            // share: 0.25 of 320 is 80, dragged by 32 gives 112/320 = 0.35. It builds on the
            // view's position, so the drag advances only if the next view carries the reported
            // one.
            if (ImGui::IsItemActive() && (delta.x != 0 || delta.y != 0))
                report.zoom_position = {
                    std::clamp((view.zoom_position.first * room.x + delta.x) / room.x, 0.0f, 1.0f),
                    std::clamp((view.zoom_position.second * room.y + delta.y) / room.y, 0.0f, 1.0f)};
        }
    }

    // The box is left, top, width and height as shares of the picture. Only its centre is marked.
    if (const auto& box = fields.focus_box[slot]) {
        const ImVec2 centre(at.x + ((*box)[0] + (*box)[2] / 2) * image.x, at.y + ((*box)[1] + (*box)[3] / 2) * image.y);
        draw->AddCircle(centre, 8, colour(0x6ec86e), 0, 2);
        draw->AddCircleFilled(centre, 2, colour(0x6ec86e));
    }
    // From here on the picture takes clicks, so a locked live camera stops after its marks are
    // drawn.
    if (!can_act) return;
    const char* hover = view.focus_map ? "Click where it should be sharp: its focus comes from the focus map."
                                       : "Map focus first (below), then click where it should be sharp.";
    ImGui::SetCursorScreenPos(at);
    // Enabled even without a focus map, so that a click can answer with the status text asking for
    // one.
    const bool clicked = pressed("ptz_focus_click", ImGui::InvisibleButton("ptz_focus_click", image), true, hover);
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", hover);
    if (!clicked) return;
    if (!view.focus_map) {
        report.status = "Map focus first, then click where it should be sharp.";
        return;
    }
    // A recorded press also lands wherever ImGui's mouse position is at that moment.
    const ImVec2 pointer = ImGui::GetIO().MousePos;
    const float px = std::clamp((pointer.x - at.x) / image.x, 0.0f, 1.0f);
    const float py = std::clamp((pointer.y - at.y) / image.y, 0.0f, 1.0f);
    // When the map has no focus for this point the lens is left alone, but the mark still moves
    // there.
    if (auto focus = ptz_focus_at(*view.focus_map, px, py)) report.lens = *focus;
    // A box of 1/8 by 1/5 of the picture around the click, shifted where needed to stay inside. A
    // click at (0.5, 0.95) gives left 0.4375 and top 0.8 instead of 0.85, so the mark is drawn at
    // 0.9 down.
    fields.focus_box[slot] = show::Quad{std::clamp(px - 0.0625f, 0.0f, 0.875f), std::clamp(py - 0.1f, 0.0f, 0.8f), 0.125f, 0.2f};
    fields.focus_oval[slot] = false;
}

// Needs both the pan and the tilt range, which it dereferences unchecked; ptz_panel calls it only
// when the camera reported them.
void pad(Editing& e, ImVec2 min, ImVec2 max, const std::string& label) {
    auto& [view, fields, state, slot, can_act, report, draw] = e;
    const auto pan = low_high(*state.pan_range), tilt = low_high(*state.tilt_range);
    const ImVec2 size(std::max(max.x - min.x, 1.0f), std::max(max.y - min.y, 1.0f));
    // Pan grows to the left and tilt upwards, hence the distances from the right and bottom edges.
    // With pan -90..90 on a pad 200 wide, pan 45 sits 150 from the right edge. The drag below must
    // stay the exact inverse of this.
    auto point = [&](float p, float t) {
        return ImVec2(max.x - share_of(p, pan) * size.x, max.y - share_of(t, tilt) * size.y);
    };
    draw->AddRectFilled(min, max, colour(0x313244), 4);
    set_target(report, PtzTarget::pad, min, max);
    // The zero lines are drawn only when the range contains zero; share_of would otherwise pin
    // them to an edge and mislead.
    if (pan.first <= 0 && pan.second >= 0) {
        const float zero = point(0, 0).x;
        draw->AddLine(ImVec2(zero, min.y), ImVec2(zero, max.y), colour(0x6c7086));
    }
    if (tilt.first <= 0 && tilt.second >= 0) {
        const float zero = point(0, 0).y;
        draw->AddLine(ImVec2(min.x, zero), ImVec2(max.x, zero), colour(0x6c7086));
    }
    // Slot 0 is Home and slots 1 to 4 are presets[slot - 1]. A Home not saved yet still shows its
    // ring at (0, 0), while an empty preset shows none.
    std::optional<show::Pair> saved = slot == 0 ? fields.home.value_or(show::Pair{0, 0})
                                                : (slot <= 4 ? fields.presets[slot - 1] : std::nullopt);
    if (saved) draw->AddCircle(point((*saved)[0], (*saved)[1]), 9, colour(0xa6adc8), 0, 1.5f);
    draw->AddCircleFilled(point(view.pan, view.tilt), 6, colour(can_act ? 0xa6e3a1 : 0x7f849c));

    const std::string hover = fmt::format(
        "Drag the dot to aim the camera (the arrow keys nudge it while the pointer is here; Shift: 5°). {}",
        view.wide ? fmt::format("The ring is {}.", label)
                  : fmt::format("The ring is where {} is saved: Save moves it to the dot.", label));
    app::ui::record_item({"pad", "ptz_pad", can_act, hover});
    if (!can_act) {
        // No ImGui item is submitted while locked, so the hover is tested on the rectangle itself
        // to keep the tooltip.
        if (ImGui::IsMouseHoveringRect(min, max)) ImGui::SetTooltip("%s", hover.c_str());
        return;
    }
    ImGui::SetCursorScreenPos(min);
    ImGui::InvisibleButton("ptz_pad", size);
    const bool hovered = ImGui::IsItemHovered();
    if (hovered) ImGui::SetTooltip("%s", hover.c_str());
    // The item stays active while the button is held, even with the pointer off the pad; the
    // clamps then hold the aim at the edge of the range.
    if (ImGui::IsItemActive()) {
        const ImVec2 pointer = ImGui::GetIO().MousePos;
        const float fx = std::clamp((max.x - pointer.x) / size.x, 0.0f, 1.0f);
        const float fy = std::clamp((max.y - pointer.y) / size.y, 0.0f, 1.0f);
        // The inverse of `point`: a pointer 150 from the right of a pad 200 wide is 0.75, so -90 +
        // 0.75 × 180 = 45.
        report.aim = {pan.first + fx * (pan.second - pan.first), tilt.first + fy * (tilt.second - tilt.first)};
    }
    if (!hovered) return;
    // A nudge is at least 1, however fine the camera's own step is.
    const float step = ImGui::GetIO().KeyShift ? 5.0f : std::max(state.step, 1.0f);
    float dp = 0, dt = 0;
    // The false turns key repeat off: one press is one nudge, and holding the key adds nothing.
    auto key = [](ImGuiKey k) { return ImGui::IsKeyPressed(ImGui::GetKeyIndex(k), false); };
    if (key(ImGuiKey_LeftArrow)) dp += step;
    if (key(ImGuiKey_RightArrow)) dp -= step;
    if (key(ImGuiKey_UpArrow)) dt += step;
    if (key(ImGuiKey_DownArrow)) dt -= step;
    // May leave the range; ptz_panel fits the aim before returning it. A nudge replaces the aim of
    // a drag in the same frame.
    if (dp != 0 || dt != 0) report.aim = {view.pan + dp, view.tilt + dt};
}

void zoom_strip(Editing& e, ImVec2 min, ImVec2 max) {
    auto& [view, fields, state, slot, can_act, report, draw] = e;
    const float height = std::max(max.y - min.y, 1.0f);
    draw->AddRectFilled(min, max, colour(0x313244), 4);
    set_target(report, PtzTarget::zoom, min, max);
    const float span = float(std::max(int(view.zoom_max) - int(view.zoom_min), 1));
    // A zoom below the minimum fills nothing, and one above the maximum fills the whole strip.
    // With 100..400, 250 fills half.
    const float share =
        view.zoom < view.zoom_min ? 0.0f : float(std::min(view.zoom, view.zoom_max) - view.zoom_min) / span;
    if (share > 0)
        draw->AddRectFilled(ImVec2(min.x, max.y - share * height), max, colour(can_act ? 0x585b70 : 0x45475a), 4);
    const float mid = (min.x + max.x) / 2;
    const ImVec2 t = small_text_size(10, "T"), w = small_text_size(10, "W");
    small_text(draw, ImVec2(mid - t.x / 2, min.y + 8), 10, 0x7f849c, "T");
    small_text(draw, ImVec2(mid - w.x / 2, max.y - 8 - w.y), 10, 0x7f849c, "W");
    // The text counts from the camera's minimum: 250 with a minimum of 100 reads 2.5×.
    const auto value = fmt::format("{:.1f}×", float(view.zoom) / float(std::max<std::uint16_t>(view.zoom_min, 1)));
    const ImVec2 v = small_text_size(11, value);
    small_text(draw, ImVec2(mid - v.x / 2, (min.y + max.y - v.y) / 2), 11, 0xcdd6f4, value);
    const char* hover = view.wide ? "Zoom: drag up to get closer (T), down to widen (W). Preview's picture of this camera."
                                  : "Zoom: drag up to get closer (T), down to widen (W). The camera's own zoom; Save "
                                    "keeps it with this preset.";
    app::ui::record_item({"strip", "ptz_zoom", can_act, hover, value, false,
                          {min.x, min.y, max.x, max.y, !ImGui::IsRectVisible(min, max)}});
    if (!can_act) return;
    ImGui::SetCursorScreenPos(min);
    ImGui::InvisibleButton("ptz_zoom", ImVec2(std::max(max.x - min.x, 1.0f), height));
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", hover);
    if (ImGui::IsItemActive())
        report.zoom = ptz_strip_zoom((max.y - ImGui::GetIO().MousePos.y) / height, view.zoom_min, view.zoom_max);
}

// A button whose width fits its text, placed so that it ends at `right`; answers its left edge.
float button_ending_at(float right, float y, const std::string& label, bool enabled, const char* hover, bool& clicked) {
    const float width = ImGui::CalcTextSize(app::ui::visible_label(label).c_str()).x + ImGui::GetStyle().FramePadding.x * 2;
    ImGui::SetCursorScreenPos(ImVec2(right - width, y));
    // The button is called first, so it is drawn whatever `clicked` already holds, and a click
    // noted earlier is kept.
    clicked = app::ui::button(label, enabled, hover, ImVec2(width, 20)) || clicked;
    return right - width;
}

void reset_and_home(Editing& e, float right, float y, bool has_pan_tilt) {
    auto& [view, fields, state, slot, can_act, report, draw] = e;
    bool reset = false, home = false;
    float left = button_ending_at(right, y, "Reset", can_act, ptz_parts::reset_hover(has_pan_tilt), reset);
    // Reads the rectangle of the last ImGui item, so it has to stay between Reset and Home.
    set_target(report, PtzTarget::reset, ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
    if (fields.home) left = button_ending_at(left - 4, y, "Home", can_act, "Aim at this camera's Home", home);
    if (reset) ptz_parts::reset_view(report, has_pan_tilt);
    // Comes after the reset, so Home's aim would win over (0°, 0°) if both were pressed in one
    // frame.
    if (home && fields.home) report.aim = {(*fields.home)[0], (*fields.home)[1]};
}

// Clearing a preset from the preset row's menu empties everything the slot keeps but its focus
// map.
void clear_slot(const PtzPanelView& view, PtzSlotFields& fields, std::uint8_t n, PtzPanelReport& report) {
    // Home can't be cleared, and the check also keeps presets[n - 1] inside its four entries.
    if (n < 1 || n > 4) return;
    fields.presets[n - 1].reset();
    fields.names[n].clear();
    fields.focus[n].reset();
    fields.zoom[n].reset();
    fields.zoom_at[n].reset();
    fields.focus_box[n].reset();
    fields.focus_oval[n] = false;
    report.forget_picture = n;
    // The editor was on the slot just emptied, so it goes to Home.
    if (view.shown_slot == n) report.edit_target = 0;
}

// Saves what the view says the camera shows now, not an aim or zoom requested in this same frame.
// `target` must be 0 to 4, since anything higher runs past the presets.
void save_slot(const PtzPanelView& view, PtzSlotFields& fields, std::uint8_t target, bool has_pan_tilt,
               PtzPanelReport& report) {
    // A camera without pan and tilt still stores (0, 0), because a preset without an aim counts as
    // empty.
    const show::Pair aim = has_pan_tilt ? show::Pair{view.pan, view.tilt} : show::Pair{0, 0};
    if (target == 0) fields.home = aim;
    else fields.presets[target - 1] = aim;
    fields.focus[target] = view.lens_focus;
    const bool zoomed = view.zoom_shown && view.zoom > view.zoom_min;
    // An unzoomed picture is kept as no zoom at all, not as the minimum value.
    fields.zoom[target] = zoomed ? std::optional(view.zoom) : std::nullopt;
    const auto [zx, zy] = view.zoom_position;
    // A frame within 0.01 of the centre both ways counts as centred and stores no position: 0.505
    // is dropped, 0.52 is kept.
    const bool moved = std::abs(zx - 0.5f) >= 0.01f || std::abs(zy - 0.5f) >= 0.01f;
    fields.zoom_at[target] = zoomed && moved ? std::optional(show::Pair{zx, zy}) : std::nullopt;
    // Saving from one slot into another takes the focus mark along, since it belongs to the
    // picture being saved.
    if (view.shown_slot && *view.shown_slot != target) {
        fields.focus_box[target] = fields.focus_box[*view.shown_slot];
        fields.focus_oval[target] = fields.focus_oval[*view.shown_slot];
    }
    report.saved = target;
    report.keep_focus_map = target;
    report.use_slot_for_cue = target;
    // The wide layout keeps editing, now on the saved slot; the narrow one goes back to the
    // presets.
    if (view.wide) report.edit_target = target;
    else report.close_editor = true;
}

}  // namespace

namespace ptz_parts {

const char* reset_hover(bool has_pan_tilt) {
    return has_pan_tilt ? "Straight ahead (0°, 0°) and the whole picture (zoom 1×, centred)"
                        : "The whole picture: zoom 1×, centred";
}

// Only fills in requests, and leaves the lens focus alone. The aim is left out for a camera
// without pan and tilt.
void reset_view(PtzPanelReport& report, bool has_pan_tilt) {
    report.zoom = 100;
    report.zoom_position = {0.5f, 0.5f};
    if (has_pan_tilt) report.aim = {0.0f, 0.0f};
}

}  // namespace ptz_parts

std::pair<float, float> ptz_clamped_aim(const ptz::PtzCameraState& state, float pan, float tilt) {
    // Keeps the division in `snap` away from zero when the camera reports no step.
    const float step = std::max(state.step, 0.01f);
    auto fit = [step](float value, const std::optional<std::pair<float, float>>& range) {
        auto snap = [step](float v) { return std::round(v / step) * step; };
        if (!range) return snap(value);
        const auto [low, high] = low_high(*range);
        // Clamped twice because rounding can step back out of the range: with -10.5..10.5 and step
        // 1, 12 becomes 10.5, rounds to 11, and ends at 10.5.
        return std::clamp(snap(std::clamp(value, low, high)), low, high);
    };
    return {fit(pan, state.pan_range), fit(tilt, state.tilt_range)};
}

// Turns a height on the strip into a zoom: 0.5 between 100 and 400 gives 100 + 150 = 250. The cap
// keeps the sum within the 16 bits of the result.
std::uint16_t ptz_strip_zoom(float share_from_bottom, std::uint16_t zoom_min, std::uint16_t zoom_max) {
    const double span = std::max(int(zoom_max) - int(zoom_min), 1);
    const double added = std::round(double(std::clamp(share_from_bottom, 0.0f, 1.0f)) * span);
    return std::uint16_t(std::min(65535.0, zoom_min + added));
}

// Home first, then the presets in use, then the first free slot as an empty tile. With 1 and 3
// saved the tiles are 0, 1, 3 and an empty 2; with all four saved there is no empty tile.
std::vector<PtzTile> ptz_preset_tiles(const std::array<std::optional<show::Pair>, 4>& presets) {
    std::vector<PtzTile> tiles{{0, false}};
    for (std::uint8_t n = 1; n <= 4; ++n)
        if (presets[n - 1]) tiles.push_back({n, false});
    for (std::uint8_t n = 1; n <= 4; ++n)
        if (!presets[n - 1]) {
            tiles.push_back({n, true});
            break;
        }
    return tiles;
}

// Answers an empty report and draws nothing without a camera state, or without pan and tilt unless
// the wide layout has a slot open. These returns come before PushID, so the ID stack stays
// balanced.
PtzPanelReport ptz_panel(const PtzPanelView& view, PtzSlotFields fields) {
    PtzPanelReport report;
    if (!view.state) return report;
    auto state = *view.state;
    const bool has_pan_tilt = state.pan_range && state.tilt_range;
    const bool editor = view.shown_slot.has_value();
    if (!has_pan_tilt && !(view.wide && editor)) return report;
    const bool can_act = !(view.live && !view.moving_live);

    const ImVec2 avail = ImGui::GetContentRegionAvail();
    const float width = std::max(avail.x, 1.0f);
    // Fits the free height within limits: a narrow panel with 200 left becomes 176 high, and with
    // 60 left it still takes 100.
    const float height = view.wide ? std::clamp(avail.y - 6, 140.0f, 420.0f) : std::clamp(avail.y - 24, 100.0f, 240.0f);
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const float x = origin.x, y = origin.y, y1 = y + height, right = x + width;
    ImDrawList* draw = ImGui::GetWindowDrawList();
    ImGui::PushID("ptz_panel");

    float header_right = right;
    if (view.live) {
        // Keeps room for the lock button, which stays enabled when the rest isn't: it is how a
        // live camera gets unlocked.
        header_right = right - 92;
        ImGui::SetCursorScreenPos(ImVec2(header_right + 2, y));
        const char* label = view.moving_live ? "🔒 Lock" : "Move live";
        const char* hover = view.moving_live ? "Stop moving the live camera."
                                             : "Unlock this camera to aim it while it is live. Viewers will see it move.";
        if (app::ui::button(label, true, hover, ImVec2(88, 20))) report.toggle_live_lock = true;
        set_target(report, PtzTarget::move_live, ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
    }
    const float top = y + 28;

    if (!editor) {
        ptz_parts::presets_view(view, fields, x, y, header_right - 8, top, width, y1, report);
    } else {
        // Capped because the slot indexes the per-slot fields, which go up to 4.
        const std::uint8_t slot = std::min<std::uint8_t>(*view.shown_slot, 4);
        const auto label = ptz_preset_label(fields.names, slot);
        Editing e{view, fields, state, slot, can_act, report, draw};
        bool save = false, cancel = false;
        ptz_parts::SlotRequests requests;
        if (view.wide) {
            // The header holds the preset row: a slot's menu saves what the camera shows into it.
            ptz_parts::preset_row(view, fields, can_act, has_pan_tilt, x + 2, y, header_right - 8, report, requests);
        } else {
            // Save and Cancel at the header's right end, the slot's name left of them.
            ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(64 / 255.0f, 110 / 255.0f, 72 / 255.0f, 1));
            const auto save_hover = fmt::format(
                "Keep this aim and focus as {}, with a new picture, and use it for this cue. Every cue using it goes "
                "here now.",
                label);
            // Placed from right to left: each button's left edge tells the next one where to end.
            float left = button_ending_at(header_right - 2, y, "Save", can_act, save_hover.c_str(), save);
            set_target(report, PtzTarget::save, ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
            ImGui::PopStyleColor();
            left = button_ending_at(left - 6, y, "Cancel", can_act,
                                    "Back to the presets without saving: the camera goes back to this cue's.", cancel);
            ImGui::SetCursorScreenPos(ImVec2(x + 2, y + 2));
            // Clips a long preset name before it runs under Cancel and Save. The max keeps the
            // clip from turning inside out in a narrow panel.
            ImGui::PushClipRect(ImVec2(x, y), ImVec2(std::max(x, header_right - 132 - 8), y + 22), true);
            app::ui::text(fmt::format("Edit: {}", label), colors::rgb(0x6ec86e), fonts::TextStyle::Body,
                          "Aim the camera on the pad, set its focus, then Save. Nothing is kept until you do.");
            ImGui::PopClipRect();
        }

        // The body: picture, pad and zoom strip side by side; the focus row at the bottom.
        const float h = std::max(height - 56, 10.0f);
        const float zw = view.zoom_shown ? 40.0f : 0.0f;
        const float pw_full = h * 16 / 9;
        const float pw_max = has_pan_tilt ? (view.wide ? 0.66f : 0.55f) * width : std::max(width - zw, 40.0f);
        // The picture is 16:9 at full body height unless that is too wide. A narrow panel 400 wide
        // and 200 high has h = 144 and wants 256, but 0.55 × 400 allows 220, so the picture is 220
        // by 123.75.
        const float pw = std::min(pw_max, pw_full), ph = pw_max < pw_full ? pw_max * 9 / 16 : h;
        float pad_width = 0;
        if (has_pan_tilt) {
            const float room = std::max(0.0f, width - pw - 6 - zw);
            // The narrow pad takes all the width left; the wide one stops at 1.7 times the
            // picture's height, so the body can end short of the panel.
            pad_width = view.wide ? std::min(room, 1.7f * ph) : room;
            report.body_width = zw + pad_width + 6 + pw;
        } else {
            report.body_width = pw + zw;
        }
        picture(e, ImVec2(x, top), ImVec2(x + pw, top + ph));
        float strip_x = x + pw + 6;
        if (has_pan_tilt) {
            pad(e, ImVec2(x + pw + 6, top), ImVec2(x + pw + 6 + pad_width, top + ph), label);
            strip_x += pad_width + 6;
        }
        // The strip's 34 and the gap of 6 before it make up the 40 set aside in `zw`.
        if (view.zoom_shown) zoom_strip(e, ImVec2(strip_x, top), ImVec2(strip_x + 34, top + ph));

        const float body_right = view.wide ? x + std::min(width, report.body_width) : right;
        // The narrow layout leaves 112 at the right for Reset and Home, which the wide one doesn't
        // draw here.
        const float row_right = view.wide ? body_right : body_right - 112;
        if (state.focus) {
            set_target(report, PtzTarget::focus, ImVec2(x, y1 - 22), ImVec2(row_right - 6, y1));
            ptz_parts::focus_row(view, state, can_act, x + 2, y1 - 22, row_right - 8, report);
        }
        if (!view.wide) reset_and_home(e, body_right - 2, y1 - 22, has_pan_tilt);

        // The header's Save goes before a save from the preset row, so at most one slot is saved
        // per frame. Both wait until the widgets have read the old fields.
        if (save) save_slot(view, fields, slot, has_pan_tilt, report);
        else if (requests.save_to) save_slot(view, fields, std::min<std::uint8_t>(*requests.save_to, 4), has_pan_tilt, report);
        if (requests.clear) clear_slot(view, fields, *requests.clear, report);
        // Save wins over Cancel. Cancel touches no slot field and hands the cue its own slot
        // again.
        if (cancel && !save) {
            report.use_slot_for_cue = view.cue_slot;
            report.close_editor = true;
        }
    }
    // The one place where an aim from the pad, the arrow keys, Home or Reset is brought into
    // range, so those may report it unchecked.
    if (report.aim) report.aim = ptz_clamped_aim(state, report.aim->first, report.aim->second);
    ImGui::PopID();
    ImGui::SetCursorScreenPos(origin);
    // The widgets were placed by hand, so the cursor goes back to the start and one item of the
    // panel's full size is laid there; what follows then lands below it.
    ImGui::Dummy(ImVec2(width, height));
    return report;
}

}  // namespace app
