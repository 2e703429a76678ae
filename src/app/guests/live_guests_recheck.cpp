// The Live guests groups looked at again after the guest list changed: a group that shows a
// guest of another room, or one no longer listed, has its Preview staging brought up to date;
// while its picture is on Program it is only marked, and looked at once it has left Program, so
// the picture on air never changes under the operator.
#include "app/guests/guest_desk.h"
#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/desk_hooks/live_guests.h"
#include "app/guests/room_life.h"
#include "app/show/show_model.h"
#include "app/show/group_staging.h"
#include "app/desk_hooks/staging_port.h"

#include "vdo_ninja/links.h"

#include <algorithm>
#include <set>

bool app::group_shows_outsider(const app::ShowModel& show, const app::LayoutGroup& group,
                                const std::optional<std::string>& room, const std::set<std::string>& guests) {
    bool any_link = false;
    for (const auto& part : group.parts) {
        const auto* shot = part.shot ? show.shot_by_id(*part.shot) : nullptr;
        if (!shot || shot->source_type != show::SourceType::BrowserSource) continue;
        const auto link = vdo_ninja::parse_solo_link(shot->source_ref);
        if (!link) continue;
        any_link = true;
        if (!room || link->first != *room || !guests.contains(link->second)) return true;
    }
    return !any_link;
}

namespace {

// A part of the group shows a solo-view link that no longer belongs: any, while there is no
// room; one of another room; one of a guest the list no longer holds. A group that shows no
// guest at all has nothing to bring up to date.
bool shows_a_stale_guest(const app::ShowModel& show, const settings::AppSettings& settings,
                         const app::LayoutGroup& group) {
    std::set<std::string> listed;
    for (const auto& guest : settings.vdo_ninja_guests) listed.insert(guest.stream_id);
    const bool shows_a_guest = std::any_of(group.parts.begin(), group.parts.end(), [&](const app::GroupPart& part) {
        const auto* shot = part.shot ? show.shot_by_id(*part.shot) : nullptr;
        return shot && shot->source_type == show::SourceType::BrowserSource &&
               vdo_ninja::parse_solo_link(shot->source_ref).has_value();
    });
    return shows_a_guest && app::group_shows_outsider(show, group, settings.vdo_ninja_room, listed);
}

}  // namespace

void app::GuestDesk::recheck_layout_group(const app::ShotId& id) {
    auto& marked = room_life().groups_to_recheck;
    const auto* group = show().group_by_id(id);
    if (!group) {
        marked.erase(id);
        return;
    }
    const auto [in_preview, on_program] = app::layout_group_staging(show(), staging_.groups(), *group);
    if (on_program) {
        marked.insert(id);
        return;
    }
    marked.erase(id);
    if (!in_preview) return;
    const app::LayoutGroup current = *group;
    staging_.stage_group_picks(current);
    if (context_.obs_control().is_connected()) staging_.push_staging_to_obs();
}

void app::GuestDesk::recheck_live_guests_groups() {
    const auto row = app::first_live_guests_layer(show());
    if (!row) return;
    const auto& marked = room_life().groups_to_recheck;
    std::vector<app::ShotId> due;
    for (const auto& group : show().layout_groups)
        if (group.layer == *row && !marked.contains(group.id) && shows_a_stale_guest(show(), settings(), group))
            due.push_back(group.id);
    for (const auto& id : due) recheck_layout_group(id);
}

void app::GuestDesk::groups_to_recheck_upkeep() {
    auto& marked = room_life().groups_to_recheck;
    if (marked.empty()) return;
    const std::vector<app::ShotId> ids(marked.begin(), marked.end());
    for (const auto& id : ids) {
        const auto* group = show().group_by_id(id);
        if (!group) {
            marked.erase(id);
            continue;
        }
        if (app::layout_group_staging(show(), staging_.groups(), *group).second) continue;
        recheck_layout_group(id);
    }
}
