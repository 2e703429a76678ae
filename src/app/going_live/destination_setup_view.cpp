// The destinations panel's header row and its Setup view: the rows that set a site up once
// (server, keys, page, test behaviour, limit, extra text, portrait delay, removal).
#include "app/going_live/destination_panel_views.h"

#include "app/texts.h"
#include "app/ui/pick_lists.h"
#include "app/ui/text_fit.h"
#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"
#include "base/text_lines.h"
#include "destinations/platforms.h"
#include "destinations/rules.h"
#include "ui/colors.h"
#include "ui/fonts.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <array>

namespace app {

namespace {

namespace c = destination_colours;


// A fixed label 50 wide and 20 high at the row's left, so that the fields line up.
void row_label(const char* text) {
    // The row's x is taken before the label is drawn, so the field starts 54 to its right however
    // wide the text is: a row at x 8 puts its field at 62.
    const float x = ImGui::GetCursorPosX();
    ImGui::AlignTextToFramePadding();
    ui::text(text);
    ui::same_line_at(x + 54);
}

// The room from the cursor to the area's right margin.
float room_left(const PanelView& view) { return view.right - ImGui::GetCursorPosX(); }

// The space a right-aligned button of this label takes.
float button_width(const std::string& label) {
    // Frame padding counts on both sides, so a text 60 wide with a padding of 4 needs 68. The
    // removal buttons are placed by this before they are drawn.
    return ImGui::CalcTextSize(ui::visible_label(label).c_str()).x + ImGui::GetStyle().FramePadding.x * 2;
}

// The Dummy reserves a 10-wide item of the frame's height, and the circle is painted into it
// through the draw list, which doesn't move the cursor. Without the Dummy, a following SameLine
// would not put the name beside the dot.
void platform_dot(std::uint32_t rgb) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const float line = ImGui::GetFrameHeight();
    ImGui::Dummy(ImVec2(10, line));
    ImGui::GetWindowDrawList()->AddCircleFilled(ImVec2(at.x + 5, at.y + line / 2), 4, ImGui::GetColorU32(colors::rgb(rgb)));
}

// The site's icon at 16 points, else a dot in the platform colour.
void site_mark(void* icon, std::uint32_t rgb) {
    if (icon) {
        const ImVec2 at = ImGui::GetCursorScreenPos();
        const float line = ImGui::GetFrameHeight();
        ImGui::Dummy(ImVec2(16, line));
        // Centres the icon in the frame's height: in a frame 20 high it starts 2 below the top.
        const ImVec2 top(at.x, at.y + (line - 16) / 2);
        ImGui::GetWindowDrawList()->AddImage(icon, top, ImVec2(top.x + 16, top.y + 16));
        return;
    }
    platform_dot(rgb);
}

// Draws one shape's tick box and, once ticked, either the state of its key or the field to enter
// one. The tick is written straight into d; editing, saving, revealing and cancelling a key are
// only asked for through asked, so nothing is stored here.
void key_row(show::Destination& d, show::StreamShape shape, bool editable, PanelView& view, DestinationRequests& asked) {
    const bool portrait = shape == show::StreamShape::Portrait;
    const std::string name = destinations::key_name(d.id, portrait);
    // Both rows can show buttons with the same label, such as Change. The pushed id keeps their
    // ImGui ids apart, and has to be popped on the way out.
    ImGui::PushID(portrait ? "portrait_key" : "landscape_key");
    const float left = ImGui::GetCursorPosX();
    const float top = ImGui::GetCursorPosY();
    bool& ticked = portrait ? d.portrait : d.landscape;
    ImGui::BeginDisabled(!editable);
    // Ticking or unticking a shape also asks to drop the ready mark, as editing the server does.
    // Edits to the page, test mode, limit, extra text and delay leave the mark alone.
    if (ui::checkbox(std::string(destinations::shape_label(shape)), ticked)) {
        asked.changed = true;
        asked.drop_ready = true;
    }
    ImGui::EndDisabled();
    // Read after the box has written to it, so the key's controls appear or go in the same frame
    // as the click.
    if (ticked) {
        ui::same_line_at(left + 130);
        const auto cached = view.cache.find(name);
        const auto unread = view.keys_unread.find(name);
        // key_edit names one shape at a time, so at most one of the two rows shows the entry field
        // while the other keeps its state line.
        if (view.key_edit != shape) {
            // A key the keyring kept back may be there: it is changed, not added.
            const bool no_key = cached == view.cache.end() && unread == view.keys_unread.end();
            ImGui::BeginDisabled(!editable);
            if (ui::button(no_key ? "Add key" : "Change", editable)) asked.edit_key = shape;
            ImGui::EndDisabled();
            ImGui::SameLine();
            // The order of these cases matters. A waiting key is reported as waiting whatever the
            // other maps hold, then comes one that couldn't be read, so "no key" is left for a
            // name found in none of the three.
            if (view.keys_waiting.contains(name)) {
                ui::text(texts::key_waits, colors::rgb(c::hint), fonts::TextStyle::Body, texts::key_waits_hover);
            } else if (cached == view.cache.end() && unread != view.keys_unread.end()) {
                const std::string hover = unread->second + texts::key_unread_hover_after;
                ui::text(unread_key_text(unread->second), colors::rgb(c::warning), fonts::TextStyle::Body,
                         hover.c_str());
            } else if (cached == view.cache.end()) {
                ui::text("⚠ no key", colors::rgb(c::warning));
            } else {
                // The revealed pair carries the key's name, so revealing the landscape key leaves
                // the portrait row on its cached text.
                const bool shown = view.revealed && view.revealed->first == name;
                const std::string which = portrait ? "##portrait" : "##landscape";
                // The request carries the state wanted, not a toggle: Show asks for the shape with
                // true, Hide for the same shape with false.
                if (ui::button((shown ? "Hide" : "Show") + which)) asked.reveal = std::pair(shape, !shown);
                ImGui::SameLine();
                const std::string& key = shown ? view.revealed->second : cached->second;
                // The floor of 20 keeps the width usable when the buttons have taken nearly the
                // whole row, where the room left could be negative.
                const float room = std::max(room_left(view), 20.0f);
                ui::text(elide_to_width(key, room, measure_with(ImGui::GetFont())), colors::rgb(c::key_text));
            }
        } else {
            // The exchange clears the flag as it reads it, so focus is asked for in one frame
            // only; asked for in each frame, it would keep pulling the keyboard back to this
            // field. The call applies to the next widget, so it must stay directly before the
            // field.
            if (std::exchange(view.key_edit_focus, false)) ImGui::SetKeyboardFocusHere();
            ui::secret_field(portrait ? "Portrait key" : "Landscape key", view.key_edit_text, 200, "Paste the key");
            // Speaks of the last item, so it must be read straight after the field and before Save
            // is drawn. Clicking elsewhere also ends the edit, but without Enter, so it doesn't
            // save.
            const bool entered = ImGui::IsItemDeactivated() && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter));
            // A key of nothing but spaces can be saved neither by the button nor by Enter.
            const bool can_save = !text_lines::trim(view.key_edit_text).empty();
            ImGui::SameLine();
            if (ui::button("Save", can_save) || (entered && can_save)) asked.save_key = shape;
            ImGui::SameLine();
            if (ui::button("Cancel")) asked.cancel_edit = true;
            // Advice only: can_save doesn't look at it, so a key that draws the warning can still
            // be saved.
            if (auto warning = destinations::short_key_warning(view.key_edit_text)) {
                ImGui::PushTextWrapPos(0.0f);
                ui::text("⚠ " + *warning, colors::rgb(0xe6a028));
                ImGui::PopTextWrapPos();
            }
        }
    }
    // Makes the row at least 24 high. If the cursor stands 20 below the row's top, a Dummy of 4
    // fills the rest; a taller row, as when a warning wraps, is left as it is.
    if (ImGui::GetCursorPosY() < top + 24) ImGui::Dummy(ImVec2(0, top + 24 - ImGui::GetCursorPosY()));
    ImGui::PopID();
}

// An optional text field: none when blank, else as typed.
bool optional_field(const char* label, std::optional<std::string>& value, float width, const char* hint) {
    // The field edits a copy, so drawing an unset value doesn't turn it into an empty one; value
    // is written only when the field reports an edit.
    std::string text = value.value_or("");
    if (!ui::text_field(label, text, width, hint)) return false;
    value = typed_or_none(text);
    return true;
}

}  // namespace

// Describes whichever item ImGui drew last, in screen coordinates, so it must be called straight
// after the widget it is meant for. Even a Dummy in between would take that widget's place.
AnchorRect last_item_area() {
    const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
    return {a.x, a.y, b.x, b.y};
}

// Draws the site's mark and name, its ready tick and, at the right, the choice between the two
// views. Only a custom site's name is a field; the others show theirs as text. asked.setup_view is
// read as the current view as well as written on a click, so the caller must fill it in first.
void destination_header(show::Destination& d, bool editable, const PanelView& view, DestinationRequests& asked) {
    const std::uint32_t rgb = platform_colour(d.platform);
    site_mark(view.icon, rgb);
    ImGui::SameLine();
    if (d.platform == show::StreamPlatform::Custom) {
        ImGui::BeginDisabled(!editable);
        if (ui::text_field("Name", d.name, 180, nullptr)) asked.changed = true;
        // ImGui doesn't count a disabled item as hovered unless this flag is given, so without it
        // the tooltip would be lost whenever the field can't be edited.
        if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) ImGui::SetTooltip("Its name here");
        ImGui::EndDisabled();
    } else {
        ImGui::AlignTextToFramePadding();
        ui::text(d.name, colors::rgb(rgb));
    }
    if (view.ready) {
        ImGui::SameLine();
        ui::text("✓ ready", colors::rgb(c::good));
    }
    const float right = view.right;
    // The pair is laid out back from the right margin. With the margin at 400, Setup 40 wide, Show
    // 36 and a spacing of 8, Show starts at 316.
    const float setup_width = ImGui::CalcTextSize("Setup").x, show_width = ImGui::CalcTextSize("Show").x;
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    ui::same_line_at(right - setup_width - spacing - show_width);
    // "##dest_view": the main window's own "Show" mode has the same label.
    if (ui::choice("Show##dest_view", !asked.setup_view, "Each show: select it, get it ready, test it")) asked.setup_view = false;
    asked.areas["dest_show"] = last_item_area();
    ImGui::SameLine();
    // A click on Show has already been written to the flag, so the two never both look chosen in
    // one frame.
    if (ui::choice("Setup##dest_view", asked.setup_view, "Once per site: server, keys, its page, limits")) asked.setup_view = true;
    asked.areas["dest_setup"] = last_item_area();
}

// Returns true in a frame where the text was edited, with the edit already in server. The result
// is held back until the end because the tooltip and EndDisabled must run either way.
bool server_url_field(bool enabled, float width, std::string& server) {
    ImGui::BeginDisabled(!enabled);
    const bool typed = ui::text_field("Server", server, width, "rtmp://…");
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        ImGui::SetTooltip("From the site's own streaming settings page");
    ImGui::EndDisabled();
    return typed;
}

// Draws the rows from top to bottom. Edits go straight into d and set asked.changed, while work on
// keys and removal is only requested, for the caller to carry out after drawing.
void destination_setup_view(show::Destination& d, bool editable, PanelView& view, DestinationRequests& asked) {
    const float full = ImGui::GetContentRegionAvail().x;
    // Taken before the first row is drawn, because the "dest_keys" area begins at the server's
    // row.
    const ImVec2 keys_top = ImGui::GetCursorScreenPos();
    // Server.
    row_label("Server");
    if (server_url_field(editable, room_left(view), d.server)) {
        asked.changed = true;
        asked.drop_ready = true;
    }
    // The two keys.
    key_row(d, show::StreamShape::Landscape, editable, view, asked);
    key_row(d, show::StreamShape::Portrait, editable, view, asked);
    // The cursor now stands below the portrait row, so the area covers the server and both keys,
    // and grows with a row that is being edited.
    asked.areas["dest_keys"] = {keys_top.x, keys_top.y, keys_top.x + full, ImGui::GetCursorScreenPos().y};

    // Page.
    row_label("Page");
    const auto& defaults = destinations::platform_defaults(d.platform);
    // The platform's own page is only a hint in the empty field. It isn't written to page_url,
    // which stays unset until something is typed.
    const std::string page_hint = defaults.page ? std::string(*defaults.page) : std::string("https://…");
    ImGui::BeginDisabled(!editable);
    if (optional_field("Page", d.page_url, room_left(view), page_hint.c_str())) {
        asked.changed = true;
        // Among the edits in this view, only one to the page also asks for the icon to be
        // forgotten.
        asked.forget_icon = true;
    }
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        ImGui::SetTooltip("Where you get the site ready each show: your channel's own page, say");
    ImGui::EndDisabled();

    // Test mode and limit.
    row_label("Test");
    const auto mode = destinations::effective_test_mode(d);
    // The order must follow the values of show::TestMode, since the index is cast both ways:
    // picking the second entry gives 1, stored as the mode with value 1. The combo starts from the
    // effective mode, and picking that one again stores nothing.
    const std::vector<std::string> modes{"Preview only", "Bandwidth test", "Sends for real"};
    int chosen = static_cast<int>(mode);
    if (ui::combo("##dest_test_mode" + d.id.to_string(), std::string(test_mode_label(mode)), modes, chosen, 118,
                  std::string(test_mode_tooltip(mode)).c_str()) &&
        chosen != static_cast<int>(mode)) {
        d.test_mode = static_cast<show::TestMode>(chosen);
        asked.changed = true;
    }
    ImGui::SameLine(0, 8);
    ImGui::AlignTextToFramePadding();
    ui::text("Limit");
    ImGui::SameLine();
    // The site's id is part of the label, so each site's combo has its own ImGui state.
    if (auto clicked = ui::pick_combo("##dest_limit" + d.id.to_string(), ui::bitrate_limit_label(d.max_kbps),
                                      ui::bitrate_limit_entries(d.max_kbps), 90,
                                      "The most this site accepts, from its own help pages. Preflight warns above it."))
        ui::answer_bitrate_limit(d.max_kbps, *clicked, asked.changed);

    // Extra, and Twitch's private test.
    row_label("Extra");
    const bool twitch = d.platform == show::StreamPlatform::Twitch;
    ImGui::BeginDisabled(!editable);
    // Twitch's row keeps 112 free for the tick box on the same line: with 300 left, its field is
    // 188 wide.
    if (optional_field("Extra", d.stream_extra, room_left(view) - (twitch ? 112 : 0),
                       "Nothing added to the key"))
        asked.changed = true;
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        ImGui::SetTooltip("Added to the end of this site's key when streaming, for a site that takes one. Twitch's "
                          "?bandwidthtest=true: received, never shown.");
    if (twitch) {
        ImGui::SameLine();
        // Worked out from the text in each frame rather than stored, so typing the same text by
        // hand ticks the box, and spaces around it don't matter.
        bool private_test = d.stream_extra && text_lines::trim(*d.stream_extra) == private_test_extra;
        if (ui::checkbox("Private test", private_test,
                         "Twitch receives the stream and never shows it. Untick for a real show.")) {
            // The box and the field share one value: ticking replaces whatever was typed, and
            // unticking leaves no extra text at all.
            d.stream_extra = private_test ? std::optional<std::string>(std::string(private_test_extra)) : std::nullopt;
            asked.changed = true;
        }
    }
    ImGui::EndDisabled();

    // The portrait's delay, and removal at the right.
    bool in_row = false;
    // The delay is between the two streams, so it has a row only when both shapes are ticked.
    if (d.landscape && d.portrait) {
        row_label("▯ starts");
        const auto delay = destinations::portrait_delay_s(d);
        if (auto clicked = ui::pick_combo("##dest_delay" + d.id.to_string(), fmt::format("{} s", delay),
                                          ui::stream_delay_entries(delay), 48)) {
            // Stays empty unless the answer yields a delay, in which case the stored one is kept.
            std::optional<std::uint32_t> chosen;
            ui::answer_stream_delay(delay, *clicked, chosen, asked.changed);
            if (chosen) d.portrait_delay_s = *chosen;
        }
        ImGui::SameLine();
        ImGui::AlignTextToFramePadding();
        ui::text("after ▭ is live");
        ImGui::SameLine();
        in_row = true;
    }
    const bool custom = d.platform == show::StreamPlatform::Custom;
    const float right = view.right;
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    // Places what follows so that it ends at the right margin, but never left of the cursor. With
    // the margin at 400 and a width of 120, a cursor at 100 gives 280, while one at 310 stays at
    // 310. It shares the delay's row if there is one, else it has its own line.
    auto from_right = [&](float width) {
        const float x = std::max(ImGui::GetCursorPosX(), right - width);
        if (in_row) ui::same_line_at(x);
        else ImGui::SetCursorPosX(x);
    };
    // Removal takes two presses. The first only asks for confirmation; the button that sets
    // asked.remove is drawn once the view says it is confirming.
    if (!view.confirming_remove) {
        const std::string label = custom ? "Remove…" : "Forget keys…";
        from_right(button_width(label));
        if (ui::button(label, editable,
                       custom ? "Removes this server and its keys"
                              : "Deletes its saved keys and server; it goes back to not set up"))
            asked.ask_confirm = true;
    } else {
        const std::string label = custom ? "Remove permanently" : "Forget keys permanently";
        // Both buttons and the gap between them are counted, or Keep would run past the margin.
        from_right(button_width(label) + spacing + button_width("Keep"));
        ImGui::PushStyleColor(ImGuiCol_Text, colors::rgb(c::danger));
        const bool remove = ui::button(label);
        ImGui::PopStyleColor();
        if (remove) asked.remove = true;
        ImGui::SameLine();
        if (ui::button("Keep")) asked.keep = true;
    }
}

}  // namespace app
