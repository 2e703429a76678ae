/*
 * Draws one wrapping row of Dear ImGui controls each frame and turns clicks into fields of two
 * request structs, writing nothing to the show model itself. rows_header makes a single WrapRow
 * and passes it through the drawing functions from left to right; each one asks it for room by
 * width before drawing, so the line breaks where the next element would not fit. Pop-ups are drawn
 * right after the button that opens them, because their position or state is read from the last
 * item. The one value changed directly is the caller's flag for the hidden Layout row.
 */
#include "app/build/rows_header.h"

#include "app/build/group_chooser.h"
#include "show_records/live/guest_layouts.h"
#include "app/ui/layout_diagram.h"
#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

namespace app::ui {

namespace {

const ImVec4 saved_colour(166 / 255.0f, 173 / 255.0f, 200 / 255.0f, 1);

// One row that wraps: the next element goes beside the last while it fits.
class WrapRow {
public:
    // The right edge is a fixed screen x, taken once from the cursor and the room left, so the
    // object has to be made where the row starts, before anything is drawn on it.
    WrapRow() : right_(ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x) {}
    // Call this just before drawing each element, with the width it will take. SameLine moves the
    // cursor beside the last item, and NewLine undoes that when the element would pass the edge.
    // With the edge at 500 and the cursor at 438 after SameLine, a width of 60 ends at 498 and
    // stays, while 70 would end at 508 and wraps.
    void next(float width) {
        // Nothing precedes the first element, so a SameLine here would attach it to whatever was
        // drawn before the row.
        if (first_) {
            first_ = false;
            return;
        }
        ImGui::SameLine();
        if (ImGui::GetCursorScreenPos().x + width > right_) ImGui::NewLine();
    }
    // Matches how ImGui sizes a button, text plus frame padding on both sides. The label goes
    // through visible_label first, since a label here can end in an id such as "##hide_rows" that
    // is not drawn.
    static float button_width(const std::string& label) {
        return ImGui::CalcTextSize(visible_label(label).c_str()).x + ImGui::GetStyle().FramePadding.x * 2;
    }

private:
    float right_;
    bool first_ = true;
};

// The picker's button, painted: its frame, the current layout's diagram, its name and a small
// triangle pointing down. Its note keeps the "📐 {} ▾" name the button is known by.
bool layout_picker_button(const GuestLayout* layout, show::PipOrientation orientation, const std::string& shown,
                          ImVec2 size, bool enabled, const std::string& hover) {
    ImGui::BeginDisabled(!enabled);
    bool clicked = ImGui::InvisibleButton("##layout_picker", size);
    // These states are read straight after the button, while it is still ImGui's last item. Under
    // BeginDisabled the plain hover test gives false, which is why the tooltip below asks again
    // with AllowWhenDisabled.
    const bool hovered = ImGui::IsItemHovered(), held = ImGui::IsItemActive();
    ImGui::EndDisabled();
    const std::string name = fmt::format("📐 {} ▾", shown);
    record_item({"button", name, enabled, hover});
    // A recorded press counts as a click only while the button is enabled. It sets just the result
    // and does not activate the ImGui item, so code that watches for activation sees nothing.
    if (enabled && recorded_press(name)) clicked = true;
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) ImGui::SetTooltip("%s", hover.c_str());
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    // Scrolled out of view, only the painting is skipped: the item is already recorded and a click
    // still reaches the caller.
    if (!ImGui::IsRectVisible(min, max)) return clicked && enabled;
    auto* draw = ImGui::GetWindowDrawList();
    const auto& style = ImGui::GetStyle();
    // Disabled wins over held, and held over hovered, since a held button is usually hovered as
    // well.
    const ImGuiCol frame = !enabled ? ImGuiCol_Button : held ? ImGuiCol_ButtonActive : hovered ? ImGuiCol_ButtonHovered
                                                                                            : ImGuiCol_Button;
    const float alpha = enabled ? 1.0f : style.DisabledAlpha;
    draw->AddRectFilled(min, max, ImGui::GetColorU32(frame, alpha), style.FrameRounding);
    const ImU32 ink = ImGui::GetColorU32(ImGuiCol_Text, alpha);
    const float middle = (min.y + max.y) / 2;
    float text_x = min.x + 6;
    if (layout) {
        // The diagram is 30 by 17, close to 16:9, and starting 8.5 above the middle centres it.
        // The name then begins 6 further right, at 42 from the button's left edge; without a
        // layout it begins at 6.
        const ImVec2 at(min.x + 6, middle - 8.5f);
        paint_box_diagram(draw, at, ImVec2(at.x + 30, at.y + 17), layout_diagram(*layout, orientation, 1920, 1080), false);
        text_x = at.x + 30 + 6;
    }
    draw->AddText(ImVec2(text_x, middle - ImGui::GetFontSize() / 2), ink, shown.c_str());
    const float tip_x = max.x - 10;
    draw->AddTriangleFilled(ImVec2(tip_x - 4, middle - 2.5f), ImVec2(tip_x + 4, middle - 2.5f),
                            ImVec2(tip_x, middle + 2.5f), ink);
    return clicked && enabled;
}

void layout_picker(const BuildDesk& build, const RowsHeaderInputs& in, WrapRow& row, RowsHeaderRequests& header) {
    const auto& model = build.model();
    const auto layouts = guest_layouts();
    const auto current = model.guest_layout().current;
    const std::string shown = current && *current < layouts.size() ? layouts[*current].name : "Layout";
    // The current layout is optional and its index is checked against the list, so an unset or
    // out-of-range one shows the word "Layout" with no diagram, and layouts[*current] is read only
    // when this is true.
    const bool has_current = current && *current < layouts.size();
    const ImVec2 text_size = ImGui::CalcTextSize(shown.c_str());
    // The 62 covers what surrounds the name: 42 before it for margin, diagram and gap, and 20
    // after it. The triangle's left corner is 14 from the right edge, which leaves 6 between it
    // and the name.
    const ImVec2 size(text_size.x + 62, std::max(23.0f, text_size.y));
    row.next(size.x);
    const auto hover = has_current ? fmt::format("{}: click for every layout, as pictures", shown)
                                   : std::string("Every layout, as pictures");
    // A click on the button while its pop-up is open closes it: the press already closed the pop-up
    // as a click outside it, so the release must not open it again.
    auto* storage = ImGui::GetStateStorage();
    const ImGuiID open_at_press = ImGui::GetID("layout_picker_open_at_press");
    // Read before the button is drawn, so it tells whether the pop-up was open as this frame's
    // press or click arrived.
    const bool open_now = ImGui::IsPopupOpen("layout_picker");
    const bool clicked =
        layout_picker_button(has_current ? &layouts[*current] : nullptr, model.guest_layout().pip_orientation, shown, size,
                             in.landscape, in.landscape ? hover : std::string("Not available in 9:16 shows yet."));
    // Activation is the mouse going down, while clicked comes on release, often some frames later.
    // The window's storage carries the answer from the one to the other.
    if (ImGui::IsItemActivated()) storage->SetBool(open_at_press, open_now);
    // Under the button, so that the button stays uncovered for the click that closes it.
    ImGui::SetNextWindowPos(ImVec2(ImGui::GetItemRectMin().x, ImGui::GetItemRectMax().y), ImGuiCond_Appearing);
    bool close_it = false;
    if (clicked) {
        // open_now covers a click that comes while the pop-up is still up, such as a recorded
        // press; the stored flag covers a mouse click whose press already closed it.
        if (open_now || storage->GetBool(open_at_press))
            close_it = true;
        else
            ImGui::OpenPopup("layout_picker");
        // Cleared once used, because a recorded press does not write the flag and would otherwise
        // act on an old value.
        storage->SetBool(open_at_press, false);
    }
    if (!ImGui::BeginPopup("layout_picker")) return;
    // Closing has to happen between BeginPopup and EndPopup, since CloseCurrentPopup works on the
    // pop-up being drawn. EndPopup is due on this early way out too.
    if (close_it) {
        ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
        return;
    }
    const auto counts = layout_group_counts(model);
    std::optional<std::size_t> chosen;
    // Three sections, each its heading over a wrapping row of tiles; a layout with a screen-share
    // box is listed under SCREEN SHARE even when it has a host box too.
    static constexpr std::pair<const char*, LayoutFamily> sections[] = {
        {"GUEST GRID", LayoutFamily::Guests}, {"HOST + PIP", LayoutFamily::Host}, {"SCREEN SHARE", LayoutFamily::Screen}};
    constexpr float tile_width = 124;
    // The pop-up sizes itself to its contents, so the wrapping edge is worked out for four tiles
    // instead of taken from the room left. With a spacing of 8 it lies 520 from the left: the
    // fourth tile ends exactly there and a fifth would end at 652. The extra 1 in the test below
    // absorbs rounding.
    const float right = ImGui::GetCursorScreenPos().x + 4 * tile_width + 3 * ImGui::GetStyle().ItemSpacing.x;
    for (const auto& [title, family] : sections) {
        text(title, std::nullopt, fonts::TextStyle::Heading);
        bool first = true;
        for (std::size_t i = 0; i < layouts.size(); ++i) {
            if (layout_family(layouts[i]) != family) continue;
            if (!first) {
                ImGui::SameLine();
                if (ImGui::GetCursorScreenPos().x + tile_width > right + 1) ImGui::NewLine();
            }
            first = false;
            ImGui::BeginGroup();
            // The index i is the layout's place in guest_layouts(), the same numbering as counts
            // and picked_layout. An empty current equals no index, so no tile is then marked.
            layout_thumbnail(i, model.guest_layout().pip_orientation, current == i, chosen);
            weak_text(counts[i] == 0 ? std::string("not used yet")
                                     : fmt::format("{} group{}", counts[i], counts[i] == 1 ? "" : "s"),
                      fonts::TextStyle::Small);
            ImGui::EndGroup();
        }
        ImGui::Dummy(ImVec2(0, 4));
    }
    // Acted on after all the tiles are drawn, so each section is complete and the groups are
    // balanced before the pop-up closes.
    if (chosen) {
        header.picked_layout = chosen;
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
}

void add_layer_button(const BuildDesk& build, WrapRow& row, RowsHeaderRequests& header) {
    const auto plain = plain_picture_layers(build.model());
    // Only plain picture layers count towards this limit; sound, badge, group and person rows do
    // not.
    const bool can_add = plain < max_plain_picture_layers;
    const std::string label = "+ Add Layer ▾";
    row.next(WrapRow::button_width(label));
    const auto refusal = fmt::format("{} layers is the max — delete one to add another.", plain);
    if (button(label, can_add, can_add ? nullptr : refusal.c_str())) ImGui::OpenPopup("add_layer_kind");
    // Both calls below rely on the button still being the last item. They put the pop-up at its
    // bottom left corner and make it at least as wide as the button, with height and greater width
    // left free.
    const float width = ImGui::GetItemRectSize().x;
    ImGui::SetNextWindowPos(ImVec2(ImGui::GetItemRectMin().x, ImGui::GetItemRectMax().y));
    ImGui::SetNextWindowSizeConstraints(ImVec2(width, 0), ImVec2(FLT_MAX, FLT_MAX));
    if (!ImGui::BeginPopup("add_layer_kind")) return;
    struct Choice {
        const char* label;
        const char* hover;
        NewLayerKind kind;
    };
    static constexpr Choice choices[] = {
        {"Group layer", "A row for shots and groups: it shows one of them at a time, over the rows below it",
         NewLayerKind::Group},
        {"Audio layer", "Music or sound that plays on its own, whichever group is up. It takes any shot, a logo too.",
         NewLayerKind::Audio},
        {"Badge layer",
         "A logo or a badge that stays on top of everything, in both shapes. Its ON button puts it on air and takes "
         "it off, with no TAKE.",
         NewLayerKind::Badge},
    };
    for (const auto& choice : choices)
        if (selectable(choice.label, std::nullopt, false, choice.hover)) {
            header.add_layer = choice.kind;
            ImGui::CloseCurrentPopup();
        }
    ImGui::EndPopup();
}

// Lists the rows that can be hidden. "Parts" writes straight to layout_row_hidden, while the other
// rows go through header.hide, because the build is const here.
void hide_menu(const BuildDesk& build, WrapRow& row, bool& layout_row_hidden, RowsHeaderRequests& header) {
    const auto& model = build.model();
    const auto hidden = hidden_row_count(model, build.state());
    const std::string label = hidden ? fmt::format("Hide ({}) ▾##hide_rows", hidden) : "Hide ▾##hide_rows";
    row.next(WrapRow::button_width(label));
    if (button(label, true, "The rows in play: hide the ones this show doesn't use, here and from the row tags."))
        ImGui::OpenPopup("hide_rows");
    if (!ImGui::BeginPopup("hide_rows")) return;
    if (has_person_rows(model)) {
        checkbox("Parts", layout_row_hidden, "The Layout row: the parts of the group you click. Groups still stage and take.");
        separator(6);
    }
    bool badge_listed = false;
    for (auto r : header_rows_in_play(model)) {
        const auto& layer = model.layers[r];
        if (layer.badge) {
            // The entry carries the index of the first badge row, and BuildDesk::hide_row spreads
            // the change to all of them.
            if (badge_listed) continue;  // one entry stands for every badge row
            badge_listed = true;
        }
        // A row without a tag goes by its number counted from one, so row 0 shows as "1".
        const auto tag = model.layer_tag(r).value_or(std::to_string(r + 1));
        const std::string what = layer.badge ? std::string("Badges") : std::string(layer.name_text());
        const auto hover = fmt::format("{} {}: hidden here and from the row tags. What it holds still stages and takes.",
                                       tag, what);
        // The checkbox flips this copy, and the request carries the new value: ticking row 2 sends
        // {2, true}, unticking it {2, false}. The row index in the id keeps apart rows with the
        // same tag and name.
        bool folded = layer.folded;
        if (checkbox(fmt::format("{}  {}##hide_{}", tag, what, r), folded, hover.c_str())) header.hide = {{r, folded}};
    }
    // The count was taken before the checkboxes were drawn, so "Show all" appears on the frame
    // after the first row is hidden.
    if (hidden) {
        separator(6);
        if (button("Show all")) {
            header.show_all = true;
            ImGui::CloseCurrentPopup();
        }
    }
    ImGui::EndPopup();
}

// The float or dock button shows only outside build mode. After it, unsaved changes take
// precedence over the time of the last save, and with neither nothing is drawn.
void closing_strip(const RowsHeaderInputs& in, WrapRow& row, RowsPanelRequests& strip) {
    if (!in.build_mode) {
        const char* label = in.build_floats ? "Dock" : "Pull out";
        row.next(WrapRow::button_width(label));
        if (button(label, true,
                   in.build_floats ? "Back into the Build tab beside the Library"
                                   : "Float Build in a panel of its own, to move and size for more room"))
            strip.toggle_float = true;
        row.next(12);
        ImGui::SeparatorEx(ImGuiSeparatorFlags_Vertical);
    }
    if (in.unsaved) {
        const std::string label = "🎬 Save to show";
        row.next(WrapRow::button_width(label));
        const auto hover = fmt::format(
            "Writes your changes to {}: its shots, layers, layout groups, room and cast. Until you do, they are this "
            "session's only, which is what lets you rearrange mid-service without touching what you prepared. "
            "Closing asks first.",
            in.show_name.value_or("this show"));
        if (button(label, true, hover.c_str())) strip.save_show = true;
    } else if (in.saved_at) {
        const auto label = fmt::format("Saved {}", *in.saved_at);
        row.next(ImGui::CalcTextSize(label.c_str()).x);
        text(label, saved_colour, fonts::TextStyle::Body,
             "Everything on screen is in the show file. Changes stay this session's until you save them.");
    }
}

}  // namespace

// The order of the calls is the order on screen. On a portrait canvas the picker is still drawn,
// but disabled, and the warning and the "16:9" button follow it. Requests are only ever set here,
// so clearing them between frames falls to whoever owns the structs.
void rows_header(const BuildDesk& build, const RowsHeaderInputs& in, bool& layout_row_hidden,
                 RowsHeaderRequests& header, RowsPanelRequests& strip) {
    ImGui::PushID("rows_header");
    WrapRow row;
    layout_picker(build, in, row, header);
    if (!in.landscape) {
        const char* warning = "Layouts need a 16:9 show";
        row.next(ImGui::CalcTextSize(warning).x);
        text(warning, std::nullopt, fonts::TextStyle::Body,
             "A 9:16 show has the one shape. A 16:9 show has layouts, and can stream a portrait beside it: ▯ by "
             "Monitors shows how it looks.");
        const std::string make = "▭ Make it 16:9";
        row.next(WrapRow::button_width(make));
        if (button(make, true, "Sets OBS to 1920×1080 for this show, as Preflight › Video would")) header.make_16x9 = true;
    }
    // The separator gets an assumed width of 12, since it has no label to measure.
    row.next(12);
    ImGui::SeparatorEx(ImGuiSeparatorFlags_Vertical);
    const std::string structure = "🗺 Structure";
    row.next(WrapRow::button_width(structure));
    if (button(structure, true, "The flow chart: every layer, the Overlay it owns, the program scenes and what is live."))
        header.open_structure = true;
    add_layer_button(build, row, header);
    hide_menu(build, row, layout_row_hidden, header);
    closing_strip(in, row, strip);
    ImGui::PopID();
}

}  // namespace app::ui
