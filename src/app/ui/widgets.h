#pragma once
// The few widgets the window's frame draws, through one place that can record what was drawn
// (label, enabled, hover text) and press a button by its label: how tests inspect a frame
// without a screen. Nothing is recorded unless a recorder is set.
#include "ui/fonts.h"

#include <imgui.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace app::ui {

struct DrawnItem {
    // "window", "button", "card", "selectable", "checkbox", "field", "text", "spinner",
    // "separator", "drag", "slider", …
    std::string kind;
    std::string label;
    bool enabled = true;
    std::string hover;
    std::string value;  // what a value widget shows ("12%", "Border 1.2%")
    bool selected = false;  // a ticked checkbox, a chosen selectable
    // Where the frame drew it, in screen points; empty where the widget doesn't say.
    struct Box {
        float min_x = 0, min_y = 0, max_x = 0, max_y = 0;
        bool clipped = false;  // outside its window's visible part (scrolled away)
        // Taken from ImGui's item of this id, drawn just before the item was noted: its box only
        // where that item had no label of its own (an invisible button the note names).
        unsigned guessed_from = 0;
        bool empty() const { return max_x <= min_x || max_y <= min_y; }
    } box{};
    std::string window;  // the window it was drawn in
};

struct Recorder {
    std::vector<DrawnItem> items;
    std::set<std::string> press;  // buttons to report as clicked, by label, once each
    std::set<std::string> right_press;   // items to report as right-clicked, by label, once each
    std::set<std::string> double_press;  // items to report as double-clicked, by label, once each
    std::map<std::string, float> enter;  // values to type into value widgets, by label, once each
    std::map<std::string, std::string> type;  // texts to type into text fields, by their row's label or hint, once each

    // The first item with this label (and kind, when given).
    const DrawnItem* find(std::string_view label, std::string_view kind = {}) const;
    bool has(std::string_view label) const { return find(label) != nullptr; }
    std::vector<std::string> labels(std::string_view kind = {}) const;
};

// The recorder for the current thread's frames; none turns recording off.
void set_recorder(Recorder* recorder);
Recorder* recorder();

// The label without its "##id" part.
std::string visible_label(std::string_view label);
// What the recorder calls a window: its visible title, or its id where it shows none.
std::string window_label(std::string_view imgui_name);
// Notes one drawn item with the current recorder, if any (for widgets drawn elsewhere).
void record_item(DrawnItem item);
// The same for an item ImGui has just drawn: it takes that item's box.
void record_drawn_item(DrawnItem item);
// The box of the item ImGui drew last, clipped where its window doesn't show it: for a note made
// after other items, such as a table row's after its cells.
DrawnItem::Box last_item_box();
// Whether the recorder presses the item of this label now (once), or types a value into it.
bool recorded_press(std::string_view label);
std::optional<float> recorded_entry(std::string_view label);
// Whether the item just drawn, labelled `label`, was right-clicked (or double-clicked) now, by
// the pointer or by the recorder.
bool right_clicked(std::string_view label);
bool double_clicked(std::string_view label);

// A hover text, wrapped at hover_wrap_ems of the font's size: a long one on a single line ran
// across the window, over what it explains, and past the window's edge.
inline constexpr float hover_wrap_ems = 34;
void hover_tooltip(const char* hover);
bool button(const std::string& label, bool enabled = true, const char* hover = nullptr, ImVec2 size = {});
void text(const std::string& text, std::optional<ImVec4> color = std::nullopt,
          fonts::TextStyle style = fonts::TextStyle::Body, const char* hover = nullptr);
void weak_text(const std::string& text, fonts::TextStyle style = fonts::TextStyle::Body);
// A one-line text that can be clicked; answers whether it was.
bool selectable(const std::string& text, std::optional<ImVec4> color = std::nullopt, bool selected = false,
                const char* hover = nullptr);
// A one-line text field; `label` names it (the label of its row) and is not drawn. Answers
// whether the text changed.
bool text_field(const std::string& label, std::string& value, float width, const char* hint = nullptr);
// A multi-line text field of this size; `label` names it and is not drawn.
bool text_area(const std::string& label, std::string& value, ImVec2 size);
// A text field whose characters are hidden; the recorder notes it with its value masked.
bool secret_field(const std::string& label, std::string& value, float width, const char* hint = nullptr);
// A framed card of the given size that senses clicks; `draw` fills it. Disabled cards never
// report a click.
bool card(const std::string& label, bool enabled, ImVec2 size, const std::function<void()>& draw);
void spinner();
void separator(float spacing);
// Puts the next item, a button or selectable labelled `label`, beside the last one when it still
// fits the window's row, else at the start of the next row.
void same_line_if_fits(const std::string& label);
// On the same line, at `x` in the coordinates GetCursorPosX gives, or right after the item before
// when that ends further right. ImGui::SameLine(x) counts from the start of an enclosing group
// instead, which puts x too far right inside a framed box.
void same_line_at(float x);
void note_window(const std::string& title);

// Whether a hover text may show: never while help is off; otherwise once the pointer has rested
// 0.5 s, or at once when one showed within the last 0.2 s (moving along a row of widgets).
bool hover_text_shows(bool help_on, double now, double pointer_moved_at, double last_shown_at);
// The frame's last step: hides the hover texts drawn this frame that may not show yet (a drag's
// own picture always shows).
void govern_hover_texts(bool help_on);

}  // namespace app::ui
