// The cue picture chooser of the rows list: while the cue being built shows no picture yet, the
// layout card's place offers what to start it from: the room's live guests, a layout (made into
// a new row group) or one of the show's groups, staged as it is. Its left column carries the
// show's 9:16 background colour.
#include "app/build/rows_list.h"
#include "app/show/edited_copies.h"

#include "app/build/rows_list_rules.h"
#include "app/build/saved_layouts.h"
#include "app/ui/tall_parts_panel.h"
#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>

namespace app::ui {

namespace {

// The chooser's left column, with the show's 9:16 background colour under it.
void picture_column(const ShowModel& model, const RowsListInputs& in) {
    ImGui::BeginGroup();
    ImGui::Dummy(ImVec2(124, 0));
    text("PICTURE", std::nullopt, fonts::TextStyle::Heading);
    weak_text("None yet: black", fonts::TextStyle::Small);
    if (in.portrait_background) {
        const auto canvas = model.obs().canvas_size();
        portrait_background_row(*in.portrait_background, in.tall_monitor_open, canvas.width, canvas.height);
    }
    ImGui::EndGroup();
}

}  // namespace

void cue_picture_chooser(BuildDesk& build, const RowsListInputs& in) {
    const auto& model = build.model();
    bool live_guests = false;
    bool new_group = false;
    std::optional<ShotId> staged;
    const ListCardLook look{8, IM_COL32(90, 95, 127, 128), in.row_height};
    list_card("cue_picture_chooser", [&] {
        picture_column(model, in);
        ImGui::SameLine(0, 12);
        ImGui::BeginGroup();
        live_guests = button("👥 Live guests", true, "The room's guests, laid out as they come in: this cue goes to them");
        const auto canvas = model.obs().canvas_size();
        if (canvas.height <= canvas.width) layout_chooser(build, std::nullopt);
        // The new-group row: an empty group, the cue before's, or one of the show's.
        new_group = button("+ New group", true, "An empty group for this cue: ADD puts its parts in");
        if (in.cue_before_group && model.group_by_id(in.cue_before_group->first)) {
            ImGui::SameLine(0, 4);
            if (button(fmt::format("Same as cue {}", in.cue_before_group->second), true,
                       "The cue before's group: the same one, so it keeps playing through the TAKE"))
                staged = in.cue_before_group->first;
        }
        // The show's groups, but those of the Live guests row.
        std::vector<const LayoutGroup*> groups;
        for (const auto& group : model.layout_groups)
            if (group.layer >= model.layers.size() || !is_live_guests_row(model.layers[group.layer])) groups.push_back(&group);
        if (!groups.empty()) {
            ImGui::SameLine(0, 4);
            if (button("From the show ▾", true, "One of the show's groups, as it is, for this cue's picture"))
                ImGui::OpenPopup("from_the_show");
            ImGui::SetNextWindowSizeConstraints(ImVec2(0, 0), ImVec2(260, FLT_MAX));
            if (ImGui::BeginPopup("from_the_show")) {
                for (const auto* group : groups) {
                    ImGui::PushID(group);
                    const std::string entry = "▦ " + group->name;
                    if (selectable(entry, std::nullopt, false, entry.c_str())) {
                        staged = group->id;
                        ImGui::CloseCurrentPopup();
                    }
                    ImGui::PopID();
                }
                ImGui::EndPopup();
            }
        }
        ImGui::EndGroup();
    }, look);
    if (live_guests) build.make_live_guests_row_a_group();
    if (new_group) build.make_empty_group_on_free_row();
    if (staged) build.stage_layout_group(*staged);
}

}  // namespace app::ui

namespace app {

void BuildDesk::make_live_guests_row_a_group() {
    auto& model = *model_;
    const auto found = std::find_if(model.layers.begin(), model.layers.end(), is_live_guests_row);
    std::size_t row = static_cast<std::size_t>(found - model.layers.begin());
    if (found == model.layers.end()) {
        model.push_layer();
        row = model.layers.size() - 1;
        edit_layer_copy(model, row, [](Layer& layer) { layer.name = "Live guests"; });
    }
    model.make_layer_a_group(row);
}

void BuildDesk::make_empty_group_on_free_row() {
    auto& model = *model_;
    std::optional<std::size_t> row;
    for (std::size_t r = 0; r < model.layers.size() && !row; ++r)
        if (model.layers[r].is_plain() && !is_live_guests_row(model.layers[r]) && model.layers[r].shots.empty()) row = r;
    if (!row) {
        model.push_layer();
        row = model.layers.size() - 1;
    }
    make_empty_group(*row);
}

}  // namespace app
