// Live guests mode: the room's guests shown live in the rundown's place. Entering finds (or
// makes) the rundown's Live guests cue where the show is and remembers which cue to go back to;
// leaving takes the Live guests pictures out of Preview (off air at the next TAKE) and opens
// that cue. Featuring one guest puts their Live guests picture in Preview.
#include "app/guests/guest_desk.h"
#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/show/edited_copies.h"
#include "app/desk_hooks/cue_port.h"
#include "app/guests/room_life.h"
#include "app/show/show_model.h"
#include "app/show/group_staging.h"
#include "app/desk_hooks/staging_port.h"
#include "app/ui/picture_editors.h"
#include "obs/guest_sources.h"
#include "vdo_ninja/links.h"

#include <algorithm>

namespace app {

bool group_items_made(const ShowModel& show, const ShotId& group_id) {
    const auto* group = show.group_by_id(group_id);
    if (!group) return false;
    for (const auto& part : group->parts)
        for (const auto& id : {part.shot, part.banner}) {
            if (!id) continue;
            const auto* shot = show.shot_by_id(*id);
            if (shot && (!shot->item_a || !shot->item_b)) return false;
        }
    return true;
}

}  // namespace app

bool app::GuestDesk::live_guests_mode_on() const { return room_life_ && room_life_->live_guests_mode; }

void app::GuestDesk::set_live_guests_mode(bool on) {
    auto& life = room_life();
    if (life.live_guests_mode == on) return;
    auto& desk = cues_;
    if (on) {
        life.live_guests_mode = true;
        hooks_->show_side_tab(app::SideTab::Guests);
        auto& cues = desk.active_rundown();
        auto position_of = [&](const std::optional<app::ShotId>& id) -> std::optional<std::size_t> {
            if (!id) return std::nullopt;
            for (std::size_t i = 0; i < cues.size(); ++i)
                if (cues[i].id == *id) return i;
            return std::nullopt;
        };
        std::optional<std::size_t> at;
        if (auto known = position_of(desk.live_guests_cue()); known && cues[*known].live_guests) at = known;
        for (std::size_t i = 0; !at && i < cues.size(); ++i)
            if (cues[i].live_guests) at = i;
        if (!at) {
            app::Cue cue;
            cue.name = "Live guests";
            cue.live_guests = true;
            const auto program_at = position_of(desk.program_cue());
            const auto preview_at = position_of(desk.preview_cue());
            std::size_t insert_at = cues.size();
            if (program_at) insert_at = *program_at + 1;
            else if (preview_at) insert_at = *preview_at;
            if (insert_at < cues.size() && cues[insert_at].live_guests) at = insert_at;
            else {
                app::edit_rundown_copy(show(), show().active_rundown(), [&](app::Rundown& rundown) {
                    rundown.cues.insert(rundown.cues.begin() + static_cast<std::ptrdiff_t>(insert_at), std::move(cue));
                });
                at = insert_at;
                show().mark_changed();
            }
        }
        desk.keep_live_guests_cue(cues[*at].id);
        // Back to the cue in Preview, else the first ordinary cue after Live guests, else the one on air.
        life.return_cue.reset();
        auto ordinary = [&](std::optional<std::size_t> i) { return i && !cues[*i].live_guests; };
        if (auto p = position_of(desk.preview_cue()); ordinary(p)) life.return_cue = cues[*p].id;
        for (std::size_t i = *at + 1; !life.return_cue && i < cues.size(); ++i)
            if (!cues[i].live_guests) life.return_cue = cues[i].id;
        if (auto p = position_of(desk.program_cue()); !life.return_cue && ordinary(p)) life.return_cue = cues[*p].id;
        return;
    }

    life.live_guests_mode = false;
    life.pending_featured_group.reset();
    // The tiles' pages go down with their stills at the next upkeep; the ears are free now.
    if (const auto listened = std::exchange(life.live_tiles.listening, std::nullopt);
        listened && context_.obs_control().is_connected())
        if (auto* obs = context_.obs_control().handle()) obs::set_live_guest_listen(*obs, *listened, false);
    // Every Live guests picture leaves Preview now and Program at the next TAKE: the pinned and
    // the edited ones too, and a guest's no longer listed.
    take_down_live_guests_groups(app::live_guests_groups_to_take_down(show(), staging_.groups()));
    desk.forget_live_guests_cue();
    drop_live_guest_selection();
    if (auto back = std::exchange(life.return_cue, std::nullopt); back && desk.cue_in_view(*back)) desk.open_cue(*back);
}

void app::GuestDesk::take_down_live_guests_groups(const std::vector<app::ShotId>& live_groups) {
    auto& model = show();
    const bool connected = context_.obs_control().is_connected();
    bool preview_changed = false;
    for (const auto& id : live_groups) {
        const auto* group = model.group_by_id(id);
        if (!group) continue;
        for (const auto& pick : app::layout_group_picks(model, *group)) {
            if (connected) preview_changed = staging_.unstage_preview_row(pick.row) || preview_changed;
            if (pick.row < model.program().rows.size() && model.program().rows[pick.row])
                staging_.leave_dark_at_take(pick.row);
        }
        staging_.forget_preview_row_group(id);
        if (model.pinned_group() == id) model.unpin_group();
    }
    if (preview_changed) staging_.push_staging_to_obs();
    if (!live_groups.empty()) staging_.mark_preview_cue(std::nullopt);
}

// A guest's shot selected in Build goes with the mode, and the picture being edited with it.
void app::GuestDesk::drop_live_guest_selection() {
    auto& model = show();
    const auto& selection = model.selection();
    if (!selection.is_shot() || selection.row >= model.layers.size() ||
        selection.shot >= model.layers[selection.row].shots.size())
        return;
    const app::Shot& shot = model.layers[selection.row].shots[selection.shot];
    const bool guest_page =
        shot.source_type == show::SourceType::BrowserSource && vdo_ninja::parse_solo_link(shot.source_ref).has_value();
    const bool in_live_group = std::any_of(model.layout_groups.begin(), model.layout_groups.end(), [&](const auto& group) {
        return app::is_live_guests_group(model, group) &&
               std::any_of(group.parts.begin(), group.parts.end(),
                           [&](const app::GroupPart& part) { return part.shot == shot.id || part.banner == shot.id; });
    });
    if (!guest_page && !in_live_group) return;
    model.clear_selection();
    model.drop_draft();
    hooks_->close_pip_picture();
    if (hooks_->side_tab() == app::SideTab::Picture) hooks_->show_side_tab(app::SideTab::Library);
}

void app::GuestDesk::spotlight_guest(const std::string& stream_id) {
    if (!context_.obs_control().is_connected()) {
        context_.say("Not connected to OBS.");
        return;
    }
    const auto group = put_guest_on_stage(stream_id);
    if (!group) {
        context_.say("That guest isn't in the room's list: invite them from Guests first.");
        return;
    }
    guest_room_.current_live_guest = stream_id;
    // The editors' tabs give way to the featured guest's looks; the Guests and Feeds tabs stay.
    using Tab = app::SideTab;
    if (const auto tab = hooks_->side_tab();
        tab == Tab::Text || tab == Tab::Slides || tab == Tab::Picture || tab == Tab::Trim || tab == Tab::Style)
        hooks_->show_side_tab(Tab::Looks);
    // A group OBS has not made the items of yet is staged once it has (guest_room_upkeep).
    if (app::group_items_made(show(), *group)) staging_.restage_layout_group(*group);
    else room_life().pending_featured_group = *group;
    guest_room_.selected_guest = stream_id;
}

void app::GuestDesk::restage_current_live_guest() {
    if (!guest_room_.current_live_guest) return;
    auto state = guest_shot_state(*guest_room_.current_live_guest);
    if (!state.in_preview && !state.on_program) return;
    put_guest_on_stage(*guest_room_.current_live_guest);
}
