// The portrait picture: each side's plan sent to OBS when it changes while the portrait picture
// is wanted (a destination sends it or the 9:16 monitor is open), the scenes taken out of OBS
// when it no longer is, and whether a side shows its current plan.
#include "app/pictures/picture_desk.h"

#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/desk_hooks/going_live_port.h"
#include "app/desk_hooks/obs_connection_port.h"
#include "app/desk_hooks/onboarding_port.h"
#include "app/pictures/portrait_edit_apply.h"
#include "app/ui/portrait_refresh.h"
#include "app/ui/portrait_tiles.h"
#include "app/show/obs_port.h"
#include "app/show/scroll_words.h"
#include "app/show/show_model.h"
#include "app/desk_hooks/show_file_port.h"
#include "app/desk_hooks/staging_port.h"
#include "app/desk_hooks/title_port.h"
#include "app/ui/portrait_editor.h"
#include "graphics/banner.h"
#include "obs/obs_handle.h"
#include "obs/portrait_scenes.h"
#include "settings/app_settings.h"

#include <algorithm>

namespace app {

// Stills and source sizes are passed by address, not copied, and the page callback captures this;
// use the result while the desk and the show model are alive.
TileSources PictureDesk::portrait_sources() const {
    TileSources sources;
    sources.stills = &show_.input_stills();
    sources.source_sizes = &show_.known_source_sizes();
    if (const auto* handle = context_.obs_control().handle()) {
        const auto canvas = handle->canvas_size();
        // A canvas reported as 0 in either direction is ignored, leaving the default size in
        // TileSources.
        if (canvas.width > 0 && canvas.height > 0)
            sources.canvas_w = static_cast<float>(canvas.width), sources.canvas_h = static_cast<float>(canvas.height);
    }
    // A scrolling text with 9:16 words of its own shows its tall page there.
    sources.scroll_page = [this](const Shot& shot) -> std::optional<std::string> {
        // The tall page needs both made scroll words and an entry under this shot's id; lacking
        // either, the shot's own page is returned.
        if (const auto* words = titles_.scroll_words_if_made())
            if (auto page = words->portrait_pages.find(shot.id); page != words->portrait_pages.end())
                return page->second.path;
        return shot.scroll_page;
    };
    return sources;
}

// Depends on the show, the staged groups, the canvas, the side on Program and the background
// colour, so a change in one of these can make the plan differ from the last one sent. That
// difference is what portrait_side_ready looks for.
PortraitPlan PictureDesk::portrait_picture_plan(PictureMode mode) const {
    const auto* handle = context_.obs_control().handle();
    // With no handle, side A is taken to be on Program.
    const bool program_b = handle ? handle->program_is_b() : false;
    auto shared_view = [&](const Shot& shot) { return hooks_->shot_uses_shared_view(shot); };
    std::optional<std::string> background;
    // Black counts the same as no colour: the background stays empty and no PNG is made.
    if (const auto& colour = show_files_.show_file().portrait_background; colour && *colour != show::Rgb{0, 0, 0})
        background = banner::color_png(*colour, 255);
    return app::portrait_picture_plan(show_, staging_.groups(), portrait_sources(), mode, program_b, shared_view,
                                      background);
}

// The hold lives in editors_, so a drag can carry on from frame to frame. Changes are left in edit
// for the caller; nothing is applied to the show here.
void PictureDesk::monitor_portrait_editor(const ui::PortraitCanvas& canvas, PortraitEdit& edit) {
    ui::portrait_editor(canvas, editors_.monitor_portrait_hold, edit);
}

void PictureDesk::apply_portrait_edit(const PortraitEdit& edit) {
    // The tour's 9:16 step waits for the operator to drag something in the tall picture.
    if (edit.dragged) onboarding_.count_portrait_change();
    auto& show = show_;
    // The group is worked out at the moment of the edit, so part targets go to the group current
    // now. An edit with nothing in it returns before the show is marked changed.
    if (!app::apply_portrait_edit(show, build_layout_group(show, staging_.groups()), edit)) return;
    show.mark_changed();
    if (!portrait_) portrait_ = std::make_shared<PortraitRefresh>();
    // This time stamp is what shortens the refresh interval after an edit, so the tall picture in
    // OBS follows a drag more closely.
    portrait_->changed_at = context_.now();
}

// Tests run from needs to reasons: a connected OBS and a landscape canvas are required, then
// either the open monitor or a chosen portrait destination is enough.
bool PictureDesk::portrait_wanted() const {
    auto& obs = context_.obs_control();
    auto* handle = obs.handle();
    if (!handle || !obs.is_connected()) return false;
    const auto canvas = handle->canvas_size();
    if (!(canvas.width > canvas.height)) return false;
    if (portrait_monitor_open()) return true;
    const auto& destinations = context_.settings().destinations;
    return std::any_of(destinations.begin(), destinations.end(), [&](const show::Destination& d) {
        const auto& chosen = going_live_.going_live().show_destinations;
        // Both halves matter: a portrait destination left out of this show does not keep the
        // scenes in OBS, nor does a chosen one without portrait.
        return d.portrait && std::find(chosen.begin(), chosen.end(), d.id) != chosen.end();
    });
}

// Answers from the canvas and the settings without looking at the connection or at the show's
// chosen destinations, so it can be true while portrait_wanted is false.
bool PictureDesk::portrait_room() const {
    const auto canvas = show_.obs().canvas_size();
    if (!(canvas.width > canvas.height)) return false;
    const auto& destinations = context_.settings().destinations;
    return portrait_monitor_open() ||
           std::any_of(destinations.begin(), destinations.end(), [](const show::Destination& d) { return d.portrait; });
}

// Meant to run repeatedly: the state in portrait_ carries over between calls, and
// portrait_refresh_frame uses it with the facts to decide what to send or remove.
void PictureDesk::portrait_upkeep() {
    if (!portrait_) portrait_ = std::make_shared<PortraitRefresh>();
    auto& obs = context_.obs_control();
    auto* handle = obs.handle();
    PortraitFacts facts;
    facts.wanted = portrait_wanted();
    // Given separately from wanted, which is also false without a connection, so the refresh can
    // tell an unwanted picture from an unreachable OBS.
    facts.connected = handle && obs.is_connected();
    facts.scenes_built = obs_connection_.obs_facts().portrait_scenes_built_at[0] || obs_connection_.obs_facts().portrait_scenes_built_at[1];
    const auto& live = going_live_.going_live();
    facts.streaming = live.stream_active || live.portrait_streaming;
    facts.program_b = handle && handle->program_is_b();
    auto sends = portrait_refresh_frame(
        *portrait_, facts, context_.now(), [&](PictureMode mode) { return portrait_picture_plan(mode); },
        [&] { titles_.portrait_pages_upkeep(); });
    if (!handle) return;
    // Removal names the scenes of both sides and comes before the plans are sent, so a plan in the
    // same answer is not taken out again.
    if (sends.remove_scenes) handle->end_test_output({}, {obs::portrait_scene(false), obs::portrait_scene(true)}, false);
    // Moving the plan out is fine because sends is local and not read again.
    for (auto& send : sends.plans) obs::sync_portrait_scenes(*handle, send.side, std::move(send.plan), send.build);
}

// Passes an answer for one build of one side to the refresh state; without that state it does
// nothing.
void PictureDesk::take_portrait_synced(bool side, std::uint64_t build, bool retry) {
    if (portrait_) portrait_synced(*portrait_, side, build, retry, context_.now());
}

bool PictureDesk::portrait_side_ready(bool side, bool wait_for_updates) const {
    if (!portrait_) return false;
    const auto& last = portrait_->plans[side ? 1 : 0];
    const auto* handle = context_.obs_control().handle();
    const bool program_b = handle ? handle->program_is_b() : false;
    // The plan depends on the side's present role, so the role is looked up first. With A on
    // Program, side B (true) is compared with the Preview plan.
    const auto mode = side == program_b ? PictureMode::Program : PictureMode::Preview;
    if (!last || *last != portrait_picture_plan(mode)) return false;
    // Without waiting, it is enough that the current plan was the last one sent, even if OBS has
    // not answered yet.
    if (!wait_for_updates) return true;
    return !portrait_->updating[side ? 1 : 0] && !portrait_->side_marks[side ? 1 : 0];
}

}  // namespace app
