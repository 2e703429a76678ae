// Room guests in shots: a guest put into a shot as a web page on their solo link, where a guest's
// Live guests places are staged, a guest's shots turned back into empty boxes, pictures cut at
// once, and the per-frame pass that parks the pages of guests off screen.
#include "app/guests/guest_desk.h"
#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/show/edited_copies.h"
#include "app/guests/guest_page_pass.h"
#include "app/show/band_picture.h"
#include "app/show/show_model.h"
#include "app/show/group_staging.h"
#include "app/desk_hooks/staging_port.h"
#include "app/desk_hooks/staging_obs_port.h"

#include "base/unicode_text.h"

#include <algorithm>

using namespace std::chrono_literals;

void app::GuestDesk::assign_guest_to_shot(const app::ShotId& shot_id, const std::string& stream_id) {
    auto at = show().find_shot(shot_id);
    if (!at) return;
    auto link = app::guest_solo_link(settings(), stream_id);
    if (!link) {
        context_.say("That guest isn't in the room's list any more.");
        return;
    }
    const std::string label = app::listed_guest(settings(), stream_id)->label;
    const app::Shot& old = show().layers[at->first].shots[at->second];
    const std::string old_name = old.name;
    const std::optional<std::string> old_label = old.box_label;
    auto [changed, made] =
        show().set_slot_source(at->first, at->second, show::SourceType::BrowserSource, *link, label);
    if (changed && made) update_guest_box_labels(*made, old_name, old_label, label);
}

app::GuestDesk::GuestShotState app::GuestDesk::guest_shot_state(const std::string& stream_id) const {
    GuestShotState state;
    auto link = app::guest_solo_link(settings(), stream_id);
    if (!link) return state;
    for (const auto& id : app::live_guests_places(show(), *link)) {
        const app::LayoutGroup* group = show().group_by_id(id);
        if (!group) continue;
        // The staging engine's comparison also reads the per-row records for row groups.
        auto [in_preview, on_program] = app::layout_group_staging(show(), staging_.groups(), *group);
        state.in_preview = state.in_preview || in_preview;
        state.on_program = state.on_program || on_program;
    }
    return state;
}

namespace {

std::string trimmed_band_text(std::string_view text) { return std::string(unicode_text::trim(text)); }

}  // namespace

// The name bands that follow the place take the guest's name, unless the operator holds a band's
// words or wrote words of their own there: a band still showing the place's old name, its old label, the placeholder
// "Name" or another guest's name is relabelled.
void app::GuestDesk::update_guest_box_labels(const app::ShotId& place, const std::string& old_name,
                                  const std::optional<std::string>& old_label, const std::string& guest_label) {
    const std::string name = trimmed_band_text(guest_label);
    if (name.empty()) return;
    auto replaceable = [&](const std::string& text) {
        if (text.empty() || text == "Name" || text == trimmed_band_text(old_name)) return true;
        if (old_label && text == trimmed_band_text(*old_label)) return true;
        return std::any_of(settings().vdo_ninja_guests.begin(), settings().vdo_ninja_guests.end(),
                           [&](const guests::Guest& g) { return trimmed_band_text(g.label) == text; });
    };
    std::vector<app::Shot> changed;
    for (std::size_t r = 0; r < show().layers.size(); ++r)
        for (std::size_t i = 0; i < show().layers[r].shots.size(); ++i) {
            const auto& shot = show().layers[r].shots[i];
            if (shot.band_of != place || shot.backing || shot.band_hold) continue;
            const std::string text = trimmed_band_text(shot.lower_third_text);
            if (text == name || !replaceable(text)) continue;
            app::edit_shot_copy(show(), r, i, [&](app::Shot& edited) { edited.lower_third_text = name; });
            changed.push_back(shot);
        }
    for (const auto& shot : changed) show().apply_shot_change(shot, true);
}

void app::GuestDesk::empty_guest_boxes(const std::string& stream_id) {
    auto& show = show_;
    // Shots of the guest that are parts of a group off the Live guests layer (a badge row's
    // groups count as any other's).
    auto in_ordinary_group = [&](const app::ShotId& id) {
        return std::any_of(show.layout_groups.begin(), show.layout_groups.end(), [&](const app::LayoutGroup& g) {
            if (app::is_live_guests_group(show, g)) return false;
            return std::any_of(g.parts.begin(), g.parts.end(), [&](const app::GroupPart& p) { return p.shot == id; });
        });
    };
    std::vector<app::ShotId> targets;
    for (const auto& row : show.layers)
        for (const auto& shot : row.shots) {
            if (shot.source_type != show::SourceType::BrowserSource || shot.box_wants) continue;
            auto parsed = vdo_ninja::parse_solo_link(shot.source_ref);
            if (parsed && parsed->second == stream_id && in_ordinary_group(shot.id)) targets.push_back(shot.id);
        }

    for (const auto& id : targets) {
        auto at = show.find_shot(id);
        if (!at) continue;
        const app::Shot old = show.layers[at->first].shots[at->second];
        float w = 1.0f, h = 1.0f;
        if (auto* box = std::get_if<show::Placement::Custom>(&old.placement.value)) w = box->w_pct, h = box->h_pct;
        const std::string picture = app::band_picture(show, old.name, w, h);

        app::Shot box = app::Shot::make(old.name, show::SourceType::Image, picture);
        box.refresh_input_names();
        box.placement = old.placement;
        box.custom_stack = old.custom_stack;
        box.box_label = old.name;
        box.box_wants = show::SourceType::BrowserSource;
        show.obs().create_shot(show.shot_for_obs(box), std::nullopt);
        show.point_at(old.id, box.id);
        const auto box_id = box.id;
        show.add_shot(at->first, std::move(box));

        const bool in_preview = show.is_in_preview(old.id);
        if (show.is_on_air(old.id)) {
            // On air the old shot stays until the change is taken.
            show.supersede_on_air(old.id, box_id);
        } else {
            show.remove_shot(at->first, at->second);
        }
        if (in_preview) show.stage_once_created(box_id);
        show.mark_changed();
    }
}

void app::GuestDesk::cut_shot_pictures(std::vector<app::ShotId> shots) {
    for (const auto& id : shots) {
        const app::Shot* shot = show().shot_by_id(id);
        if (!shot) continue;
        std::optional<std::string> background;
        if (!shot->background_input_name.empty()) background = shot->background_input_name;
        staging_obs_.set_lower_third_opacity(shot->input_name, background, 0.0f);
        guest_room_.cut_pictures[id] = std::nullopt;
    }
}

void app::GuestDesk::sync_guest_sources() {
    if (!context_.obs_control().is_connected()) return;
    const auto view = guest_view();
    auto records = app::guest_page_records(view, guest_page_shots_.get(view.show.revision(), [&] {
        return app::guest_page_shots(view.show);
    }));
    std::set<app::ShotId> hung_up;
    for (const auto& record : records)
        if (guest_room_.being_hung_up(record.stream_id)) hung_up.insert(record.shot);
    const auto transition = std::chrono::milliseconds(staging_.take_state().transition_duration_ms);
    for (auto& page : app::guest_page_pass(guest_pages_, records, hung_up, context_.now(), transition))
        context_.obs_control().set_guest_page(page.shot, page.input, page.link);
}
