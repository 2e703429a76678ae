// The Feeds tab while building: the Feeds table, the placeholder line of a camera place, and the
// pick that puts a listed feed into the selected place.
#include "app/feeds/feeds_desk.h"
#include "app/show/edited_copies.h"

#include "app/desk_context.h"
#include "app/desk_hooks/build_port.h"
#include "app/desk_hooks/cue_port.h"
#include "app/feeds/feeds_state.h"
#include "app/ui/feeds_table.h"
#include "app/show/show_model.h"

#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>

namespace {

const ImVec4 placeholder_green(110 / 255.f, 200 / 255.f, 110 / 255.f, 1);

// The kind of feed a place takes: what it waits for, else what it shows.
show::SourceType place_kind(const app::Shot& shot) { return shot.box_wants.value_or(shot.source_type); }

// Source types other than camera and NDI give none, which tells the table that the selected place
// takes no feed.
std::optional<feeds_table::FeedKind> feed_kind_of(show::SourceType kind) {
    if (kind == show::SourceType::Camera) return feeds_table::FeedKind::Camera;
    if (kind == show::SourceType::NdiSource) return feeds_table::FeedKind::Ndi;
    return std::nullopt;
}

// Tests what a shot shows now, unlike place_kind, which puts what it waits for first.
bool feed_shot_kind(show::SourceType kind) {
    return kind == show::SourceType::Camera || kind == show::SourceType::NdiSource;
}

}  // namespace

// The table serves the selected shot if there is one, else the shot being drafted once its kind is
// chosen, else no place at all. It first draws what surrounds the table, and changes the show only
// at a point where it no longer reads from the layers.
void app::FeedsDesk::feeds_table_view() {
    auto& feeds = tab_state();
    auto& show = show_;
    // True until both lists have come. It also keeps the empty table on screen further down,
    // rather than a claim that there are no feeds.
    const bool asking = !show.camera_devices() || !show.ndi_sources();
    if (app::ui::button("🔄 Refresh", true, "Lists them again now. This tab also does it every few seconds."))
        hooks_->refresh_obs_lists();
    if (asking) {
        ImGui::SameLine();
        app::ui::spinner();
        ImGui::SameLine();
        app::ui::weak_text("Asking OBS…");
    }
    app::ui::separator(6);

    const auto& sel = show.selection();
    const app::Shot* shot = nullptr;
    // The selection is a pair of indexes, so both are checked against the layers before use. One
    // that no longer fits counts as no selected shot.
    if (sel.is_shot() && sel.row < show.layers.size() && sel.shot < show.layers[sel.row].shots.size())
        shot = &show.layers[sel.row].shots[sel.shot];
    // A box waiting for a camera counts as a camera place whatever it shows now, since box_wants
    // goes before source_type.
    std::optional<show::SourceType> kind;
    if (shot) kind = place_kind(*shot);
    else if (show.shot_draft() && show.shot_draft()->kind_chosen) kind = show.shot_draft()->shot.source_type;
    const auto pick_kind = kind ? feed_kind_of(*kind) : std::nullopt;

    const auto rows = feed_rows();
    for (const auto& row : rows) feeds.lines.push_back(feeds_table::row_line(row, ptz_state_of_device(row.id).has_value()));

    if (shot && kind == show::SourceType::Camera) {
        app::ui::text("⬚ Placeholder");
        ImGui::SameLine();
        app::ui::weak_text("its camera chosen in Show");
        ImGui::SameLine();
        // A place already waiting for a camera shows a tick; one with a camera offers the button
        // that turns it back into a placeholder.
        if (shot->box_wants == show::SourceType::Camera) {
            const auto hover = fmt::format("{} is a placeholder: Use a camera below now, or in Show.", shot->name);
            app::ui::text("✓ Now", placeholder_green, fonts::TextStyle::Body, hover.c_str());
        } else {
            const auto hover = fmt::format("{} back to a placeholder, its camera chosen in Show.", shot->name);
            if (app::ui::button("Use##placeholder", true, hover.c_str())) {
                hooks_->build().add_placeholder_shot(sel.row, show::SourceType::Camera, *shot);
                // Leaves at once: `shot` and `sel` refer into the show that was just changed, and
                // the rest of this method would read them.
                return;
            }
        }
        app::ui::separator(6);
    }

    std::map<std::string, std::string> busy;
    // Cameras used elsewhere in the cue, each with the sentence that says where. Only a camera
    // place is checked, so an NDI place gets an empty map.
    if (shot && kind == show::SourceType::Camera)
        for (const auto& [device, other] : cues_.camera_conflicts(shot->id))
            busy[device] = camera_busy_text(device, other);
    // The feed the selected shot has now. An empty source_ref means none was chosen, so nothing is
    // passed as current.
    std::optional<std::pair<std::string, std::string>> current;
    if (shot && feed_shot_kind(shot->source_type) && !shot->source_ref.empty()) current = std::pair{shot->source_ref, shot->name};

    std::optional<std::pair<std::string, std::string>> pick;
    if (!rows.empty() || asking) pick = feeds_table::show(rows, pick_kind, busy, current);
    else app::ui::weak_text("No cameras or NDI sources found.");
    if (!shot && !(show.shot_draft() && show.shot_draft()->kind_chosen)) {
        ImGui::Dummy(ImVec2(0, 6));
        if (context_.settings().show_tooltips) app::ui::weak_text("Set an empty slot's Type to Camera to pick a feed into it.");
    }
    // Kept to the end because use_feed may change the shot that `shot` points to.
    if (pick) use_feed(pick->first, pick->second);
}

// For a camera "Desk" held by "Wide" this reads "Desk is Wide in this cue already…". A device
// missing from the list is called "This camera", so the sentence still works.
std::string app::FeedsDesk::camera_busy_text(const std::string& device, const std::string& other) const {
    std::string name = "This camera";
    if (show_.camera_devices())
        for (const auto& d : *show_.camera_devices())
            if (d.id == device) name = d.name;
    return fmt::format("{} is {} in this cue already: a camera is in one place at a time. Change {} first.", name, other,
                       other);
}

// A feed into the selected place. Only a feed OBS lists now is taken: one it no longer lists
// would make an input that shows nothing.
bool app::FeedsDesk::use_feed(const std::string& name, const std::string& value) {
    auto& show = show_;
    // The rows are built anew, and the `listed` flag is tested along with the id, because a row
    // alone doesn't prove that OBS lists the feed. A refused feed changes nothing and the user is
    // told.
    const auto rows = feed_rows();
    const bool listed = std::any_of(rows.begin(), rows.end(), [&](const auto& r) { return r.listed && r.id == value; });
    if (!listed) {
        context_.say(fmt::format("{} isn't listed by OBS now: plug it in or choose another.", name));
        return false;
    }
    const auto& sel = show.selection();
    if (sel.is_shot() && sel.row < show.layers.size() && sel.shot < show.layers[sel.row].shots.size()) {
        const auto& shot = show.layers[sel.row].shots[sel.shot];
        // A place waiting for a camera, or a plain camera shot, goes through set_slot_source,
        // whose first result says whether it was taken. A camera shot with stage_of set, or an NDI
        // shot, falls through to the edit below.
        if (shot.box_wants == show::SourceType::Camera ||
            (!shot.box_wants && shot.source_type == show::SourceType::Camera && !shot.stage_of))
            return show.set_slot_source(sel.row, sel.shot, show::SourceType::Camera, value, name).first;
        // Only the source and the name change; the shot's other settings stay. This path calls
        // mark_changed itself, while the draft path below doesn't.
        app::edit_shot_copy(show, sel.row, sel.shot, [&](app::Shot& edited) {
            edited.source_ref = value;
            edited.name = name;
        });
        show.mark_changed();
        return true;
    }
    if (show.shot_draft()) {
        app::edit_draft_copy(show, [&](app::ShotDraft& draft) {
            draft.shot.source_ref = value;
            draft.shot.name = name;
        });
        return true;
    }
    // Neither a selected shot nor a draft: nothing is changed and no message is given.
    return false;
}
