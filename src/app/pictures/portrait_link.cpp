// The portrait picture in the running App: each side's plan sent to OBS when it changes while the
// portrait picture is wanted (a destination sends it or the 9:16 monitor is open), the scenes
// taken out of OBS when it no longer is, and whether a side shows its current plan.
#include "app/app.h"
#include "app/going_live/going_live_desk.h"
#include "app/titles/title_desk.h"
#include "app/show_files/show_file_desk.h"

#include "app/pictures/portrait_edit_apply.h"
#include "app/pictures/portrait_refresh.h"
#include "app/pictures/portrait_tiles.h"
#include "app/show/obs_port.h"
#include "app/show/scroll_words.h"
#include "app/show/show_model.h"
#include "app/staging/staging_desk.h"
#include "graphics/banner.h"
#include "obs/obs_handle.h"
#include "obs/portrait_scenes.h"

#include <algorithm>

// The result holds pointers into the show model and a callback that captures this, so it must not
// outlive either.
app::TileSources App::portrait_sources() const {
    app::TileSources sources;
    sources.stills = &show_->input_stills;
    sources.source_sizes = &show_->known_source_sizes;
    if (const auto* handle = services_.obs->handle()) {
        // With no handle or an empty canvas, the sizes keep the defaults of TileSources.
        const auto canvas = handle->canvas_size();
        if (canvas.width > 0 && canvas.height > 0)
            sources.canvas_w = static_cast<float>(canvas.width), sources.canvas_h = static_cast<float>(canvas.height);
    }
    // A scrolling text with 9:16 words of its own shows its tall page there.
    sources.scroll_page = [this](const app::Shot& shot) -> std::optional<std::string> {
        // Falls through to the shot's ordinary page both when no scroll words were made yet and
        // when this shot has no tall page.
        if (const auto* words = title_desk().scroll_words_if_made())
            if (auto page = words->portrait_pages.find(shot.id); page != words->portrait_pages.end())
                return page->second.path;
        return shot.scroll_page;
    };
    return sources;
}

// Builds the plan afresh from the current show. portrait_upkeep hands it on for sending and
// portrait_side_ready compares against it, so both must go through this method or a side could
// look out of date for good.
app::PortraitPlan App::portrait_picture_plan(app::PictureMode mode) const {
    const bool program_b = services_.obs->handle() ? services_.obs->handle()->program_is_b() : false;
    auto shared_view = [&](const app::Shot& shot) { return show_services_ && show_services_->shot_uses_shared_view(shot); };
    std::optional<std::string> background;
    // An unset or pure black background passes no picture at all; another colour becomes an opaque
    // PNG.
    if (const auto& colour = show_file_desk().show_file().portrait_background; colour && *colour != show::Rgb{0, 0, 0})
        background = banner::color_png(*colour, 255);
    return app::portrait_picture_plan(*show_, staging_->groups, portrait_sources(), mode, program_b, shared_view,
                                      background);
}

void App::apply_portrait_edit(const app::PortraitEdit& edit) {
    // The tour's 9:16 step waits for the operator to drag something in the tall picture.
    if (edit.dragged) ++onboarding_desk().edit_tour().tally.portrait_changes;
    // An edit holding no place, gap or pan ends here, so it neither marks the show changed nor
    // speeds up the refresh; a drag has been counted by then all the same.
    if (!app::apply_portrait_edit(*show_, app::build_layout_group(*show_, staging_->groups), edit)) return;
    show_->mark_changed();
    // An edit can come before the first portrait_upkeep, so the refresh state is made here too.
    if (!portrait_) portrait_ = std::make_shared<app::PortraitRefresh>();
    portrait_->changed_at = now();
}

bool App::portrait_wanted() const {
    auto* handle = services_.obs->handle();
    if (!handle || !services_.obs->is_connected()) return false;
    const auto canvas = handle->canvas_size();
    // Only a canvas wider than high qualifies: 1920x1080 passes, while 1080x1920, a square and 0x0
    // do not.
    if (!(canvas.width > canvas.height)) return false;
    if (portrait_monitor_open()) return true;
    // Without the monitor, a destination must both ask for portrait and be among those chosen for
    // this show.
    return std::any_of(settings_.destinations.begin(), settings_.destinations.end(), [&](const show::Destination& d) {
        const auto& chosen = going_live_desk().going_live().show_destinations;
        return d.portrait && std::find(chosen.begin(), chosen.end(), d.id) != chosen.end();
    });
}

// Looser than portrait_wanted: it asks for no OBS connection, and a portrait destination counts
// even when it is not chosen for the show.
bool App::portrait_room() const {
    const auto canvas = show_->obs().canvas_size();
    if (!(canvas.width > canvas.height)) return false;
    return portrait_monitor_open() ||
           std::any_of(settings_.destinations.begin(), settings_.destinations.end(),
                       [](const show::Destination& d) { return d.portrait; });
}

// Gathers the facts, lets portrait_refresh_frame decide what is due, then carries out its answer
// on the OBS handle.
void App::portrait_upkeep() {
    if (!portrait_) portrait_ = std::make_shared<app::PortraitRefresh>();
    auto* handle = services_.obs->handle();
    app::PortraitFacts facts;
    facts.wanted = portrait_wanted();
    facts.connected = handle && services_.obs->is_connected();
    facts.scenes_built = obs_connection_desk().obs_facts().portrait_scenes_built_at[0] || obs_connection_desk().obs_facts().portrait_scenes_built_at[1];
    const auto& live = going_live_desk().going_live();
    facts.streaming = live.stream_active || live.portrait_streaming;
    facts.program_b = handle && handle->program_is_b();
    // Plans and tall pages go in as callbacks, so the refresh decides if and when that work is
    // done.
    auto sends = app::portrait_refresh_frame(
        *portrait_, facts, now(), [&](app::PictureMode mode) { return portrait_picture_plan(mode); },
        [&] { title_desk().portrait_pages_upkeep(); });
    // Checked after the refresh, so its state also steps on while there is no handle to send
    // through.
    if (!handle) return;
    if (sends.remove_scenes) handle->end_test_output({}, {obs::portrait_scene(false), obs::portrait_scene(true)}, false);
    for (auto& send : sends.plans) obs::sync_portrait_scenes(*handle, send.side, std::move(send.plan), send.build);
}

// An answer that arrives before any refresh state exists is dropped, as there is nothing to
// settle.
void App::take_portrait_synced(bool side, std::uint64_t build, bool retry) {
    if (portrait_) app::portrait_synced(*portrait_, side, build, retry, now());
}

bool App::portrait_side_ready(bool side, bool wait_for_updates) const {
    if (!portrait_) return false;
    const auto& last = portrait_->plans[side ? 1 : 0];
    const bool program_b = services_.obs->handle() ? services_.obs->handle()->program_is_b() : false;
    // True stands for side B. With B on Program, asking for side A (false) compares unequal and
    // gives Preview.
    const auto mode = side == program_b ? app::PictureMode::Program : app::PictureMode::Preview;
    // Comparing with a freshly built plan catches a show that changed after the last send.
    if (!last || *last != portrait_picture_plan(mode)) return false;
    if (!wait_for_updates) return true;
    // Ready here means that no answer is outstanding for the side and that it is not marked to be
    // sent again.
    return !portrait_->updating[side ? 1 : 0] && !portrait_->side_marks[side ? 1 : 0];
}
