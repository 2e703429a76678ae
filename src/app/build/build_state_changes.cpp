// Build's own state as the panels and windows around it change it: each change one operation,
// so what they may do to it is listed in one place.
#include "app/build/build_desk.h"
#include "app/build/rows_header_requests.h"
#include "settings/app_settings.h"
#include "show_records/live/guest_layouts.h"

#include <algorithm>
#include <utility>

namespace app {

bool BuildDesk::click_all_rows(const RowChipFacts& facts) { return app::click_all_rows(state_.open_rows, facts); }

bool BuildDesk::click_row_chip(const RowChipFacts& facts, std::size_t row) {
    return app::click_row_chip(state_.open_rows, facts, row);
}

void BuildDesk::hide_row_chip(std::size_t row) { app::hide_row_chip(*model_, state_.open_rows, row); }

void BuildDesk::close_open_row(std::size_t row) {
    std::erase(state_.open_rows.rows, row);
    if (state_.open_rows.rows.empty()) state_.open_rows.all_open = true;
}

void BuildDesk::pick_layout(std::size_t layout, std::optional<std::size_t> row) {
    if (layout >= guest_layouts().size()) return;
    // 1: no group of it yet, 2: groups made with it exist.
    state_.layout_choice = {{layout, layout_group_counts(*model_)[layout] != 0 ? 2 : 1}};
    state_.layout_choice_row = row;
}

void BuildDesk::take_layout_choice() {
    const auto choice = std::exchange(state_.layout_choice, std::nullopt);
    const auto row = std::exchange(state_.layout_choice_row, std::nullopt);
    if (!choice || choice->first >= guest_layouts().size()) return;
    // The pop-up asks what the group starts from and where it goes; with no group of the layout
    // to copy yet, "EMPTY" is already chosen and "Make group" makes it.
    const bool none_yet = layout_group_counts(*model_)[choice->first] == 0;
    state_.new_group = NewGroupPopup{choice->first, row, none_yet ? NewGroupSource::empty() : NewGroupSource{}};
}

void BuildDesk::pick_new_group_row(std::size_t row) {
    if (state_.new_group) state_.new_group->row = row;
}

void BuildDesk::pick_new_group_source(const NewGroupSource& source) {
    if (state_.new_group) state_.new_group->source = source;
}

void BuildDesk::type_group_rename(const std::string& name) {
    if (state_.group_rename) state_.group_rename->second = name;
}

void BuildDesk::open_save_layout_editor(const ShotId& group) {
    const auto* g = model_->group_by_id(group);
    state_.save_layout_editor = {{group, g ? g->name : std::string()}};
}

void BuildDesk::type_save_layout_name(const std::string& name) {
    if (state_.save_layout_editor) state_.save_layout_editor->second = name;
}

show::LayoutSet BuildDesk::layout_set_shown() const {
    const auto* settings = hooks_->app_settings();
    return settings ? settings->layout_set : state_.chooser_set;
}

void BuildDesk::show_layout_set(show::LayoutSet set) {
    if (hooks_->app_settings()) {
        // The tab is a setting of its own, kept at once.
        hooks_->show_layout_set(set);
        return;
    }
    state_.chooser_set = set;
}

void BuildDesk::confirm_layer_delete() {
    const auto row = std::exchange(state_.pending_layer_delete, std::nullopt);
    if (row && *row < model_->layers.size()) model_->delete_layer(*row);
}

}  // namespace app
