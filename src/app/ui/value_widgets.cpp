/*
 * Wraps ImGui's value editors so that a recorder can read what they showed and change them in
 * place of the mouse. The drags, sliders, check boxes and choices take one path: build a note from
 * the value as it stands, draw, record the note with the drawn item's box, show the hover text,
 * then apply what the recorder typed or pressed. So a note holds the value from before this
 * frame's change, and a recorded change shows from the next frame on. Combos record their note
 * ahead of drawing instead, with a box worked out from the pending width.
 */
#include "app/ui/value_widgets.h"
#include "app/ui/next_frame_box.h"
#include "app/ui/widgets.h"

#include "base/saturating.h"

#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

namespace app::ui {
namespace {

// Cut at 127 characters to fit the buffer; format has to take exactly one double.
std::string shown_value(const char* format, float value) {
    char text[128];
    std::snprintf(text, sizeof text, format, static_cast<double>(value));
    return text;
}

// What the recorder calls a widget: its visible label, or its id when it shows none.
std::string item_name(const std::string& label) {
    // "Gain##left" is named "Gain", while "##left" shows nothing and is named "left".
    const std::string visible = visible_label(label);
    if (!visible.empty()) return visible;
    const auto hashes = label.find("##");
    return hashes == std::string::npos ? label : label.substr(hashes + 2);
}

// std::clamp hands a NaN straight back, as comparisons with it are false, so NaN becomes lo first.
// lo must not be above hi.
float held_value(float value, float lo, float hi) { return std::isnan(value) ? lo : std::clamp(value, lo, hi); }

// Asks about ImGui's last item, so it has to run straight after the widget it explains.
void tooltip(const char* hover) {
    if (hover && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) hover_tooltip(hover);
}

// A value widget's note, taken before it is drawn (what it showed then) and recorded once it is,
// with its own box: the item before it may be another widget's or a spacer's.
DrawnItem noted(const char* kind, const std::string& label, const char* hover, std::string value = {},
                bool selected = false) {
    return {kind, item_name(label), true, hover ? hover : "", std::move(value), selected};
}

// Zero leaves ImGui's default width. The width applies to the next item alone, so combos call this
// before note_combo, whose box is measured from it.
void set_width(float width) {
    if (width > 0) ImGui::SetNextItemWidth(width);
}

// A combo is noted with the box it is about to draw (its own is gone once its list opens).
void note_combo(const std::string& id, const char* hover, std::string shown) {
    record_item({"combo", item_name(id), true, hover ? hover : "", std::move(shown), false, next_frame_box()});
}

}  // namespace

// With lo 0 and hi 1, a recorded 1.5 stores 1, just as AlwaysClamp holds a number typed into the
// field itself. A recorded entry answers true even when it equals the old value.
bool drag_float(const std::string& label, float& value, float speed, float lo, float hi, const char* format,
                const char* hover, float width) {
    auto drawn = noted("drag", label, hover, shown_value(format, value));
    set_width(width);
    bool changed = ImGui::DragFloat(label.c_str(), &value, speed, lo, hi, format, ImGuiSliderFlags_AlwaysClamp);
    record_drawn_item(std::move(drawn));
    tooltip(hover);
    if (auto typed = recorded_entry(item_name(label))) value = held_value(*typed, lo, hi), changed = true;
    return changed;
}

bool drag_pixels(const std::string& label, std::uint32_t& value, float speed, const char* hover, float width) {
    auto drawn = noted("drag", label, hover, std::to_string(value));
    set_width(width);
    bool changed = ImGui::DragScalar(label.c_str(), ImGuiDataType_U32, &value, speed);
    record_drawn_item(std::move(drawn));
    tooltip(hover);
    // A plain cast of a negative or too large float to an unsigned integer is undefined, hence the
    // rounding helper.
    if (auto typed = recorded_entry(item_name(label))) value = saturating::round<std::uint32_t>(*typed), changed = true;
    return changed;
}

bool slider_float(const std::string& label, float& value, float lo, float hi, const char* format, const char* hover,
                  float width) {
    auto drawn = noted("slider", label, hover, shown_value(format, value));
    set_width(width);
    bool changed = ImGui::SliderFloat(label.c_str(), &value, lo, hi, format, ImGuiSliderFlags_AlwaysClamp);
    record_drawn_item(std::move(drawn));
    tooltip(hover);
    if (auto typed = recorded_entry(item_name(label))) value = held_value(*typed, lo, hi), changed = true;
    return changed;
}

bool checkbox(const std::string& label, bool& value, const char* hover) {
    auto drawn = noted("checkbox", label, hover, {}, value);
    bool changed = ImGui::Checkbox(label.c_str(), &value);
    record_drawn_item(std::move(drawn));
    tooltip(hover);
    if (recorded_press(item_name(label))) value = !value, changed = true;
    return changed;
}

bool checkbox(const std::string& label, bool& value, bool enabled, const char* hover) {
    // The note carries enabled itself, since it is recorded after EndDisabled, where ImGui no
    // longer counts the box as greyed.
    DrawnItem drawn{"checkbox", item_name(label), enabled, hover ? hover : "", {}, value};
    ImGui::BeginDisabled(!enabled);
    bool changed = ImGui::Checkbox(label.c_str(), &value);
    ImGui::EndDisabled();
    record_drawn_item(std::move(drawn));
    tooltip(hover);
    // A press for a box that is not enabled isn't asked for, so it stays with the recorder.
    if (enabled && recorded_press(item_name(label))) value = !value, changed = true;
    return changed;
}

bool choice(const std::string& label, bool selected, const char* hover) {
    auto drawn = noted("choice", label, hover, {}, selected);
    // Sized to the visible text, since a Selectable of zero width would fill the rest of the row.
    bool clicked = ImGui::Selectable(label.c_str(), selected, 0, ImGui::CalcTextSize(label.c_str(), nullptr, true));
    record_drawn_item(std::move(drawn));
    tooltip(hover);
    // The real click is tested last, so a waiting press is used up even in a frame that also has a
    // click.
    return recorded_press(item_name(label)) || recorded_press(label) || clicked;
}

// Compares index with its value at entry, so picking the current option again is no change. A
// typed position must fall within options: of three, 2 or 2.9 picks the last, while -1, 3 and NaN
// leave index alone.
bool combo(const std::string& id, const std::string& shown, const std::vector<std::string>& options, int& index,
           float width, const char* hover, const std::vector<const char*>& option_hovers) {
    const int before = index;
    set_width(width);
    note_combo(id, hover, shown);
    if (ImGui::BeginCombo(id.c_str(), shown.c_str())) {
        for (int i = 0; i < static_cast<int>(options.size()); ++i) {
            if (ImGui::Selectable(options[i].c_str(), i == index)) index = i;
            if (static_cast<std::size_t>(i) < option_hovers.size()) tooltip(option_hovers[static_cast<std::size_t>(i)]);
        }
        ImGui::EndCombo();
    }
    tooltip(hover);
    // The recorder chooses an option by typing its position.
    if (auto typed = recorded_entry(item_name(id)); typed && *typed >= 0 && *typed < static_cast<float>(options.size()))
        index = static_cast<int>(*typed);
    return index != before;
}

// body draws the options and keeps the choice itself; only a recorder's entry comes back as the
// answer. That position is cut to a whole number but not held to a range, since the options are
// not known here.
std::optional<int> combo_with_body(const std::string& id, const std::string& shown, float width, const char* hover,
                                   const std::function<void()>& body) {
    set_width(width);
    note_combo(id, hover, shown);
    if (ImGui::BeginCombo(id.c_str(), shown.c_str())) {
        body();
        ImGui::EndCombo();
    }
    tooltip(hover);
    if (auto typed = recorded_entry(item_name(id))) return static_cast<int>(*typed);
    return std::nullopt;
}

// Spaces go first, then one "#", and exactly six hex digits must remain, which also keeps
// std::stoi from throwing. " #1e90FF " gives 30, 144, 255, while "#12" gives none.
std::optional<show::Rgb> hex_colour(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    if (text.starts_with('#')) text.remove_prefix(1);
    if (text.size() != 6 || !std::ranges::all_of(text, [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
        return std::nullopt;
    show::Rgb color{};
    for (std::size_t i = 0; i < 3; ++i)
        color[i] = static_cast<std::uint8_t>(std::stoi(std::string(text.substr(i * 2, 2)), nullptr, 16));
    return color;
}

// Eight bytes hold "#", six digits and the closing zero: 30, 144, 255 becomes "#1E90FF".
std::string hex_text(const show::Rgb& color) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", color[0], color[1], color[2]);
    return text;
}

bool color_button(const std::string& id, show::Rgb& color, const char* hover) {
    float rgb[3] = {color[0] / 255.0f, color[1] / 255.0f, color[2] / 255.0f};
    // The popup has the same name for each button; the pushed id keeps one button's picker from
    // opening for another.
    ImGui::PushID(id.c_str());
    // The toolkit's own picker has a hex field that drops "#": this one's field takes a colour as
    // it is usually written.
    if (ImGui::ColorButton(id.c_str(), ImVec4(rgb[0], rgb[1], rgb[2], 1.0f), ImGuiColorEditFlags_NoAlpha))
        ImGui::OpenPopup("picker");
    // Noted after the swatch, so the note keeps its box.
    record_drawn_item(noted("color", id, hover,
                            std::to_string(color[0]) + "," + std::to_string(color[1]) + "," + std::to_string(color[2])));
    tooltip(hover);
    bool changed = false;
    if (ImGui::BeginPopup("picker")) {
        // One picker is open at a time: its field's text, kept while the operator types in it.
        static std::string typed;
        static bool editing = false;
        // editing is last frame's state of the Hex field: half a colour must stay as typed, but
        // otherwise the text follows color.
        if (ImGui::IsWindowAppearing() || !editing) typed = hex_text(color);
        ImGui::SetNextItemWidth(ImGui::GetFrameHeight() * 12.0f);
        if (ImGui::ColorPicker3("##picker", rgb, ImGuiColorEditFlags_NoAlpha | ImGuiColorEditFlags_DisplayRGB |
                                                     ImGuiColorEditFlags_DisplayHSV | ImGuiColorEditFlags_NoSidePreview)) {
            changed = true;
            color = {saturating::round<std::uint8_t>(rgb[0] * 255.0f), saturating::round<std::uint8_t>(rgb[1] * 255.0f),
                     saturating::round<std::uint8_t>(rgb[2] * 255.0f)};
            typed = hex_text(color);
        }
        ImGui::TextUnformatted("Hex");
        ImGui::SameLine();
        // Text that isn't yet a full colour parses to none and leaves color alone.
        if (text_field("Hex", typed, ImGui::GetFrameHeight() * 6.0f, "#RRGGBB"))
            if (auto parsed = hex_colour(typed); parsed && *parsed != color) color = *parsed, changed = true;
        // Escape puts the picker away, once it no longer takes back the typing in its field.
        if (!editing && !ImGui::IsItemActive() && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false))
            ImGui::CloseCurrentPopup();
        // Must follow text_field with no item between, as IsItemActive asks about the last one
        // drawn.
        editing = ImGui::IsItemActive();
        ImGui::EndPopup();
    }
    ImGui::PopID();
    return changed;
}

// After "###" ImGui takes its identity from the id alone, so the title may change without shutting
// the section. A recorded press opens it but never shuts it, and is read first because
// SetNextItemOpen acts on the next item.
bool section(const std::string& title, const std::string& id) {
    const std::string label = title + "###" + id;
    const bool forced = recorded_press(title);
    if (forced) ImGui::SetNextItemOpen(true);
    const bool open = ImGui::CollapsingHeader(label.c_str());
    record_item({"section", title, true, "", {}, open});
    return open;
}

void label(const std::string& text, const char* hover) {
    auto drawn = noted("text", text, hover);
    ImGui::TextUnformatted(text.c_str());
    record_drawn_item(std::move(drawn));
    tooltip(hover);
}

// An offset of 0 continues from the last item, and a negative spacing takes the style's own.
void same_line(float spacing) { ImGui::SameLine(0, spacing); }

// The field edits a whole percentage, yet value is written only on a change: 0.333 shows as 33 and
// stays 0.333 until moved, then 34 stores 0.34. A recorded 12.5 stores 0.125, unrounded. name
// becomes part of a printf format, so it must hold no "%".
bool percent_slider(const std::string& name, const char* hover, float& value, float min, float max) {
    int shown = saturating::round<int>(value * 100.0f);
    const std::string format = name + " %d%%";
    auto drawn = noted("drag", name, hover, shown_value("%.0f%%", static_cast<float>(shown)));
    const int lo = saturating::round<int>(min * 100.0f), hi = saturating::round<int>(max * 100.0f);
    bool changed = ImGui::DragInt(("##" + name).c_str(), &shown, 0.5f, lo, hi, format.c_str());
    record_drawn_item(std::move(drawn));
    tooltip(hover);
    float typed_percent = static_cast<float>(shown);
    if (auto typed = recorded_entry(name)) typed_percent = *typed, changed = true;
    // DragInt is given no clamp flag, so a number typed into it can fall outside lo..hi until it
    // is held here.
    if (changed) value = held_value(typed_percent / 100.0f, min, max);
    return changed;
}

}  // namespace app::ui
