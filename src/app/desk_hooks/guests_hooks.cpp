// The guest desk's hooks in the App: the window's mode, side panel and tour, Build's area, going
// live's portrait stream and frame counters, the director keys and the window's textures.
#include "app/app.h"
#include "app/pictures/picture_desk.h"
#include "app/monitors/monitor_desk.h"
#include "app/going_live/going_live_desk.h"
#include "app/guests/guest_desk.h"

#include "app/build/build_area.h"
#include "app/onboarding/onboarding_desk.h"
#include "settings/settings_file.h"
#include "app/cues/cue_desk.h"
#include "app/desk_hooks/desk_hooks.h"
#include "app/guests/guest_ladder.h"
#include "app/monitors/monitor_feeds.h"
#include "ui/texture_host.h"
#include "app/onboarding/onboarding.h"
#include "app/ui/portrait_tiles.h"
#include "app/ui/texture_cache.h"

app::GuestDesk& App::guest_desk() { return *guest_desk_; }
const app::GuestDesk& App::guest_desk() const { return *guest_desk_; }

namespace app {

// A friend of the App's: it reads the tour, Build's area, the stream's figures and the textures as
// the App keeps them.
class GuestLink final : public GuestHooks {
public:
    // The link owns nothing: it forwards to the App's desks through this reference, so the App has
    // to outlive it.
    explicit GuestLink(App& app) : app_(app) {}

    void request_repaint_after(std::chrono::milliseconds delay) override { app_.request_repaint_after(delay); }
    // Needs settings_file_ to be set, as it is dereferenced without a check.
    bool credentials_read() const override { return app_.settings_file_->credentials_read(); }
    void set_build_mode(bool build) override { app_.build().set_build_mode(build); }
    SideTab side_tab() const override { return app_.picture_desk().side_tab(); }
    void show_side_tab(SideTab tab) override { app_.picture_desk().show_side_tab(tab); }
    bool guest_face_holds(const std::optional<std::string>& chosen) override {
        return app_.build().guest_face_holds(chosen);
    }
    PreviewShape preview_shape() const override { return app_.picture_desk().preview_shape(); }
    void show_preview_shape(PreviewShape shape) override { app_.picture_desk().show_preview_shape(shape); }
    // Before the monitors are made this answers false, and asking doesn't make them. The setter
    // below goes through the monitor desk instead of this pointer, so it needs no such check here.
    bool portrait_parts_open() const override {
        const auto* feeds = app_.monitor_desk().monitors_if_made();
        return feeds && feeds->portrait_parts_open;
    }
    void set_portrait_parts_open(bool open) override { app_.monitor_desk().set_portrait_parts_open(open); }
    void close_pip_picture() override { app_.picture_desk().close_pip_picture(); }
    // Asks whether a step is set, not which one, so the first step counts like the others.
    bool tour_step() const override { return app_.onboarding_desk().tour().step.has_value(); }
    // Answered by the cue desk's hooks, so both desks get the same word on the tour's screens;
    // cue_hooks_ must therefore exist before this is called.
    bool tour_screens() const override { return app_.cue_hooks_->tour_screens(); }
    void note_anchor(const std::string& name) override { app_.tour_marks().note_anchor(name); }
    // Reads the flag going live keeps at the time of the call; nothing is cached here, so a change
    // shows at the next call.
    bool portrait_streaming() const override { return app_.going_live_desk().going_live().portrait_streaming; }
    TileSources portrait_sources() const override { return app_.picture_desk().portrait_sources(); }
    // Copies the last stats the stream watch holds, and doesn't ask OBS for new ones. Until there
    // are any, the counters go back as constructed.
    FrameCounters frame_counters() const override {
        FrameCounters counters;
        // The values are matched by position, so their order must follow the fields of
        // FrameCounters: 3 of 600 frames skipped in rendering and 5 of 580 in output become 3,
        // 600, 5, 580.
        if (const auto& stats = app_.going_live_desk().stream_watch().last_stats)
            counters = {stats->render_skipped, stats->render_total, stats->output_skipped, stats->output_total};
        return counters;
    }
    void refresh_obs_lists() override { app_.refresh_obs_lists(); }
    const Onboarding* onboarding() const override { return app_.onboarding_desk().onboarding_if_made(); }
    TextureHost& texture_host() override { return app_.texture_host(); }
    // Hands out the bare pointer, null while no texture host is made. The App keeps ownership, so
    // the caller checks it and doesn't delete it.
    TextureHost* made_texture_host() override { return app_.texture_host_.get(); }
    TextureCache& textures() override { return app_.textures(); }

private:
    App& app_;
};

// The caller owns the returned hooks, but they refer back to the App and have to be let go before
// it is.
std::unique_ptr<GuestHooks> guest_hooks(App& app) { return std::make_unique<GuestLink>(app); }

}  // namespace app
