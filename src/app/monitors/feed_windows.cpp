// The NDI feed view of the PREVIEW and LIVE windows and of "Preview + Live": the source picker,
// the state's text, the picture fitted into its area and the media progress lines over it.
#include "app/monitors/monitor_windows.h"

#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"
#include "ui/colors.h"
#include "ui/fonts.h"

#include <fmt/format.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cmath>

namespace app::monitor_window {

namespace {

constexpr const char* no_signal = "No signal — pick an NDI source above";
constexpr const char* stay_on_top_hover =
    "Keep this window above Korvane and other apps. Turn off to send it to the background without closing it.";

// A vertical separator in a row, with `spacing` points either side.
void row_separator(float spacing) {
    ImGui::SameLine(0, spacing);
    ImGui::SeparatorEx(ImGuiSeparatorFlags_Vertical);
    // Keeps the next item on the row, so callers draw something straight after.
    ImGui::SameLine(0, spacing);
}

// No SameLine follows the button or the spinner; the row_separator that callers draw next brings
// its own.
void rescan_and_spinner(ndi::NdiFinder& finder) {
    if (ui::button("Rescan")) finder.start();
    if (finder.running()) {
        ImGui::SameLine();
        ui::spinner();
    }
}

}  // namespace

// More than a text lookup: on a lost signal it also empties the slot. picture_area draws text only
// when the slot has no texture, so a picture left there would hide the warning. The other states
// leave the slot alone.
std::string feed_status_text(const ndi::NdiReceiver& receiver, PictureSlot& slot, TextureHost& textures,
                             Clock::time_point now) {
    switch (receiver.feed_state(now)) {
        case ndi::NdiFeedState::NoSource: return no_signal;
        case ndi::NdiFeedState::Connecting: return "Connecting…";
        case ndi::NdiFeedState::Live: return "";
        case ndi::NdiFeedState::SignalLost: break;
    }
    slot.empty(textures);
    return "⚠ Signal lost — the source stopped sending (check OBS's NDI Output settings)";
}

// Scales by the tighter side and centres the rest: 1920 × 1080 in 800 × 600 gives a scale of about
// 0.417, so 800 × 450 at (0, 75).
Fit fit_picture(float w, float h, float W, float H) {
    float s = std::min(W / w, H / h);
    // A 0 × 0 picture gives infinity and an empty area gives 0; scale 1 keeps the results finite.
    if (!std::isfinite(s) || s <= 0) s = 1;
    const float width = w * s, height = h * s;
    return {(W - width) / 2, (H - height) / 2, width, height};
}

// Stacks the lines upwards from the bottom of the picture, so the list is walked backwards and its
// last line ends up lowest. y is the bottom of the line being drawn: text 13 high puts the next
// one 15 higher.
void draw_progress_lines(ImVec2 min, ImVec2 max, const std::vector<std::string>& lines) {
    if (lines.empty()) return;
    ImDrawList* list = ImGui::GetWindowDrawList();
    ImFont* font = fonts::font(fonts::TextStyle::Monospace);
    const float size = 13;
    float y = max.y - 4;
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        const ImVec2 text = font->CalcTextSizeA(size, FLT_MAX, 0, line->c_str());
        list->AddRectFilled(ImVec2(min.x + 4, y - text.y - 2), ImVec2(min.x + 12 + text.x, y + 2), IM_COL32(0, 0, 0, 180),
                            2);
        list->AddText(font, size, ImVec2(min.x + 8, y - text.y), IM_COL32_WHITE, line->c_str());
        y -= text.y + 2;
    }
}

// Shows the chosen source even when the finder no longer lists it; index then stays -1 and nothing
// is highlighted. Only a pick made in this frame connects anything.
void source_picker(const std::string& id, ndi::NdiReceiver& receiver, std::optional<ndi::NdiSource>& chosen,
                   PictureSlot& slot, const ndi::NdiFinder& finder, TextureHost& textures, float width) {
    const auto sources = finder.sources();
    std::vector<std::string> names;
    int index = -1;
    for (const auto& source : sources) {
        if (chosen && chosen->name == source.name) index = static_cast<int>(names.size());
        names.push_back(source.name);
    }
    // The row to highlight is kept apart from index, which a click changes inside the loop.
    const int before = index;
    const std::string shown = chosen ? chosen->name : "Select…";
    // A pick of the chosen source reconnects it too: the list reports every click.
    bool picked = false;
    ui::record_item({"combo", id, true, "", shown});
    if (width > 0) ImGui::SetNextItemWidth(width);
    if (ImGui::BeginCombo(fmt::format("##{}", id).c_str(), shown.c_str())) {
        for (int i = 0; i < static_cast<int>(names.size()); ++i)
            if (ImGui::Selectable(names[i].c_str(), i == before)) index = i, picked = true;
        ImGui::EndCombo();
    }
    // An entry can also come by the picker's id instead of a click. It is checked against the list
    // because it indexes sources below.
    if (auto entered = ui::recorded_entry(id); entered && *entered >= 0 && *entered < names.size())
        index = static_cast<int>(*entered), picked = true;
    if (!picked || index < 0) return;
    // The index is good for the list read at the top of this call, from which names was filled in
    // the same order. The slot is emptied so that the former source's picture does not stand in
    // for the new one.
    receiver.connect(sources[static_cast<std::size_t>(index)]);
    chosen = sources[static_cast<std::size_t>(index)];
    slot.empty(textures);
}

void picture_area(const Feed& feed, PictureSlot& slot, const char* texture_name, TextureHost& textures,
                  Clock::time_point now, ImVec2 size) {
    const std::string text = feed_status_text(feed.receiver, slot, textures, now);
    // Runs after feed_status_text, which may have emptied the slot. Without the signal check, a
    // frame the receiver still held would fill it again and hide the warning.
    if (auto picture = feed.receiver.latest_frame(); picture && feed.receiver.feed_state(now) != ndi::NdiFeedState::SignalLost)
        slot.show(textures, texture_name, *picture);
    const ImVec2 min = ImGui::GetCursorScreenPos();
    // A squeezed window can leave no room or less; one point keeps the item and the fit valid.
    size.x = std::max(size.x, 1.0f);
    size.y = std::max(size.y, 1.0f);
    // Reserves the room in the layout, since painting through the draw list does not move the
    // cursor. The corner is read before this, as the item moves it.
    ImGui::Dummy(size);
    ImDrawList* list = ImGui::GetWindowDrawList();
    if (!slot.texture) {
        ui::record_item({"text", text, true, "", {}});
        const ImVec2 extent = ImGui::CalcTextSize(text.c_str());
        list->AddText(ImVec2(min.x + (size.x - extent.x) / 2, min.y + (size.y - extent.y) / 2),
                      ImGui::GetColorU32(ImGuiCol_Text), text.c_str());
        return;
    }
    const Fit fit = fit_picture(static_cast<float>(slot.width), static_cast<float>(slot.height), size.x, size.y);
    const ImVec2 a(min.x + fit.x, min.y + fit.y), b(a.x + fit.width, a.y + fit.height);
    list->AddImage(*slot.texture, a, b);
    // Given the fitted picture's corners, not the area's, so the lines stay off the empty margins.
    draw_progress_lines(a, b, feed.progress_lines);
}

// The bar is a child of fixed height, and the picture takes what is left under it.
void feed_window_content(const std::string& key, const Feed& feed, PictureSlot& slot, bool& on_top,
                         ndi::NdiFinder& finder, TextureHost& textures, Clock::time_point now) {
    auto& receiver = feed.receiver;
    // The top bar.
    ImGui::BeginChild(fmt::format("{}_header", key).c_str(), ImVec2(0, ImGui::GetFrameHeightWithSpacing() + 4), false,
                      ImGuiWindowFlags_NoScrollbar);
    ui::label("NDI source:");
    ImGui::SameLine();
    source_picker(fmt::format("{}_combo", key), receiver, feed.chosen, slot, finder, textures, 260);
    ImGui::SameLine();
    rescan_and_spinner(finder);
    row_separator(6);
    ui::checkbox("📌 Stay on top", on_top, stay_on_top_hover);
    // The picker has already run, so a source picked in this frame can show its controls at once.
    if (receiver.has_source()) {
        row_separator(4);
        ui::label(fmt::format("Connected: {}", receiver.source_name().value_or("")));
        ImGui::SameLine();
        if (ui::button("Disconnect")) {
            receiver.disconnect();
            slot.empty(textures);
        }
        // Asked again because Disconnect may just have dropped the source; mute and volume are
        // then left out.
        if (receiver.has_source()) {
            row_separator(4);
            const bool muted = receiver.muted();
            if (ui::selectable(muted ? "🔇" : "🔊", std::nullopt, muted, "Mute local monitoring audio for this window"))
                receiver.set_muted(!muted);
            ImGui::SameLine();
            // The slider edits a copy, and the receiver is told only when it changes.
            float gain = receiver.gain();
            if (ui::slider_float("##gain", gain, 0.0f, 1.5f, "%.2f", "Local monitoring volume", 120))
                receiver.set_gain(gain);
        }
    }
    if (auto error = receiver.last_error()) {
        row_separator(4);
        ui::text(*error, colors::rgb(0xdc5050));
    }
    ImGui::EndChild();
    const ImVec2 left = ImGui::GetContentRegionAvail();
    picture_area(feed, slot, key.c_str(), textures, now, left);
}

// Both sides share the finder and the on-top flag, but each has its own feed and slot. Unlike
// feed_window_content, it offers no mute, volume or Disconnect.
void side_by_side_content(const Feed& preview, PictureSlot& preview_slot, const Feed& live, PictureSlot& live_slot,
                          bool& on_top, ndi::NdiFinder& finder, TextureHost& textures, Clock::time_point now) {
    rescan_and_spinner(finder);
    row_separator(6);
    ui::checkbox("📌 Stay on top", on_top, stay_on_top_hover);
    const ImVec2 left = ImGui::GetContentRegionAvail();
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    // With 1010 points left and a spacing of 10, each column gets 500. The floor matters because
    // ImGui reads a child width of 0 or less as "fill the remaining space".
    const float column = std::max((left.x - spacing) / 2, 1.0f);
    // Borrows the caller's feeds and slots for this call. The id names the child, the picker and
    // the texture, so the two must differ.
    struct Column {
        const Feed& feed;
        PictureSlot& slot;
        const char* title;
        ImVec4 color;
        const char* id;
    };
    const Column columns[] = {{preview, preview_slot, "🟢 PREVIEW", colors::rgb(0x46a046), "side_by_side_preview"},
                              {live, live_slot, "🔴 LIVE", colors::rgb(0xbe3c3c), "side_by_side_live"}};
    for (int i = 0; i < 2; ++i) {
        const auto& c = columns[i];
        if (i == 1) ImGui::SameLine();
        ImGui::BeginChild(fmt::format("{}_column", c.id).c_str(), ImVec2(column, left.y), false,
                          ImGuiWindowFlags_NoScrollbar);
        ui::text(c.title, c.color);
        ImGui::SameLine();
        source_picker(c.id, c.feed.receiver, c.feed.chosen, c.slot, finder, textures,
                      std::max(ImGui::GetContentRegionAvail().x, 60.0f));
        picture_area(c.feed, c.slot, c.id, textures, now, ImGui::GetContentRegionAvail());
        ImGui::EndChild();
    }
}

}  // namespace app::monitor_window
