/*
 * Draws the first Properties row for a part of a layout group and decides when that part may
 * become another kind. part_header_control turns the selection, the program and the shot draft
 * into plain facts and two callbacks, and part_header_row draws from those alone. The callbacks
 * run inside that drawing call and hold references to the caller's arguments, so they must not be
 * kept beyond it. A new name goes back to the show only once the row is drawn.
 */
#include "app/build/part_header_row.h"
#include "app/show/edited_copies.h"

#include "app/build/cue_build_panel.h"
#include "app/build/rows_list.h"
#include "app/ui/kind_picker.h"
#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>

namespace app::ui {

namespace {

const char* on_air_hover =
    "What is on air stays as it is: a change makes this part's copy in Preview, and TAKE puts it up. Its sound "
    "(Monitor) changes at once. A video's copy starts from the beginning.";
const char* change_hover = "Change what this part is (a picture, a camera, a title …), in the same place and size";
const char* box_content_hover =
    "What goes in this box, made as + ADD makes a part, in the box's place. A picture or a video: a click in the "
    "Library fills it too.";

// Both measured by part_kind_width and shown by part_kind, so the width kept free and the text
// drawn stay the same.
constexpr const char* content_combo_text = "Content…";

// What the kind takes on the row: its text, or the box's "Content…" combo.
float part_kind_width(const PartHeaderFacts& facts) {
    // These tests mirror part_kind, in the same order: Camera first, then a wanted kind other than
    // Camera reads "Guest", then an unlabelled shot shows its own kind. Change one and the other
    // must follow, or the name field leaves the wrong room.
    if (facts.box_wants == show::SourceType::Camera) return ImGui::CalcTextSize("Camera").x;
    if (facts.box_wants) return ImGui::CalcTextSize("Guest").x;
    if (!facts.box_label) return ImGui::CalcTextSize(kind_label(facts.kind).c_str()).x;
    // Beyond its text a combo needs a square arrow button, one frame height wide, and padding on
    // both sides.
    return ImGui::CalcTextSize(content_combo_text).x + ImGui::GetFrameHeight() + 2 * ImGui::GetStyle().FramePadding.x;
}

void part_kind(const PartHeaderFacts& facts, const PartHeaderChoosers& choosers) {
    if (facts.box_wants == show::SourceType::Camera) {
        text("Camera");
        return;
    }
    if (facts.box_wants) {
        text("Guest");
        return;
    }
    if (!facts.box_label) {
        text(kind_label(facts.kind));
        return;
    }
    record_item({"combo", "box_content", true, box_content_hover, content_combo_text});
    ImGui::SetNextItemWidth(part_kind_width(facts));
    const bool open = ImGui::BeginCombo("##box_content", content_combo_text);
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", box_content_hover);
    // ImGui wants EndCombo only after a BeginCombo that returned true, so a closed list leaves
    // here.
    if (!open) return;
    if (choosers.box_content) choosers.box_content();
    ImGui::EndCombo();
}

}  // namespace

bool kind_changeable_in_place(show::SourceType kind) {
    using K = show::SourceType;
    switch (kind) {
        case K::Video: case K::Image: case K::Camera: case K::ScreenCapture: case K::Title: case K::ScrollText:
        case K::SlideShow:
            return true;
        default:
            return false;
    }
}

bool part_header_changeable(const PartHeaderFacts& facts) {
    // For a labelled box the kind is not looked at: only a wanted kind brings "✏". Without one,
    // the row has the "Content…" combo for the choice instead.
    if (facts.box_label) return facts.box_wants.has_value();
    return kind_changeable_in_place(facts.kind);
}

void part_header_row(const PartHeaderFacts& facts, std::string& name, const PartHeaderChoosers& choosers) {
    ImGui::PushID("part_header");
    if (facts.on_air) {
        text("● On air", ImVec4(224 / 255.0f, 108 / 255.0f, 108 / 255.0f, 1), fonts::TextStyle::Body, on_air_hover);
        ImGui::SameLine();
    }
    // The name gives way in a narrow panel: what the part is (a box's "Content…") stays in sight.
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    const bool changeable = facts.may_change && part_header_changeable(facts);
    float after = part_kind_width(facts) + spacing;
    if (changeable) after += ImGui::CalcTextSize("✏").x + ImGui::GetStyle().FramePadding.x * 2 + spacing;
    // With 100 taken by what follows, 400 of room gives 300, cut to 140; 200 gives 100; 110 gives
    // 10, raised to 32, and the row then runs past the panel's edge.
    const float name_width = std::clamp(ImGui::GetContentRegionAvail().x - after, 32.0f, 140.0f);
    text_field("This part's name", name, name_width);
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("This part's name");
    if (changeable) {
        ImGui::SameLine();
        // The button stands first in the condition so that it is drawn even when no change
        // callback was given.
        if (button("✏##part_change", true, change_hover) && choosers.change) choosers.change();
    }
    ImGui::SameLine();
    part_kind(facts, choosers);
    ImGui::PopID();
}

// Properties' first row for a part of a layout group (its name, on air, what it is); false, with
// nothing drawn, for a shot no group holds.
bool part_header_control(ShowModel& show, bool guests, bool& change, RowsPanelRequests& requests) {
    const auto& sel = show.selection();
    // A selection can name a row or shot that is no longer there, so both indices are checked
    // before the shot is read.
    if (!sel.is_shot() || sel.row >= show.layers.size() || sel.shot >= show.layers[sel.row].shots.size()) return false;
    const auto& shot = show.layers[sel.row].shots[sel.shot];
    const bool part = std::any_of(show.layout_groups.begin(), show.layout_groups.end(), [&](const LayoutGroup& group) {
        return group_holds_shot(show.layout_groups, shot.id, group.id);
    });
    if (!part) return false;
    PartHeaderFacts facts;
    facts.on_air = show.program().holds(shot.id);
    facts.may_change = !show.shot_draft().has_value();
    facts.kind = shot.source_type;
    facts.box_label = shot.box_label;
    facts.box_wants = shot.box_wants;
    PartHeaderChoosers choosers;
    choosers.change = [&change] { change = true; };
    // Copies, so that the box's list and the name's write-back speak of the shot this row was
    // drawn for, whatever happens to the selection meanwhile.
    const auto row = sel.row, index = sel.shot;
    const auto heading = fmt::format("In {}:", shot.box_label ? *shot.box_label : std::string("the box"));
    choosers.box_content = [&, row, index, heading] {
        requests.box_chooser_open = true;
        box_kind_menu(heading, guests, row, index, requests);
    };
    // The row edits a copy of the name, handed back to the show when it changed.
    std::string name = shot.name;
    part_header_row(facts, name, choosers);
    // The shot is looked up afresh, since callbacks have run since it was first read. Comparing
    // the names keeps an idle frame from making an edit.
    if (row < show.layers.size() && index < show.layers[row].shots.size() && show.layers[row].shots[index].name != name)
        edit_shot_copy(show, row, index, [&](Shot& named) { named.name = std::move(name); });
    return true;
}

}  // namespace app::ui
