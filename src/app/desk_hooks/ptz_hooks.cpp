// The PTZ desk's hooks in the App: on-air rules, the staging desk's PTZ answers, the monitors'
// rings and textures, and the tour's tally.
#include "app/app.h"
#include "app/monitors/monitor_desk.h"
#include "app/onboarding/onboarding_desk.h"
#include "app/desk_hooks/desk_hooks.h"
#include "app/ptz/camera_move_hooks.h"
#include "app/ptz/camera_moves.h"
#include "app/ptz/ptz_desk.h"

#include "app/monitors/monitor_feeds.h"

app::PtzDesk& App::ptz_desk() { return *ptz_desk_; }

namespace app {

// A friend of the App's: it hands the staging desk's answers the moves and counts in the tour.
class PtzLink final : public PtzHooks {
public:
    explicit PtzLink(App& app) : app_(app) {}

    bool on_air_rules() const override { return app_.obs_connection_desk().obs_view().on_air_rules(); }
    void request_repaint_after(std::chrono::milliseconds delay) override { app_.request_repaint_after(delay); }
    void camera_moves_started(CameraMoves& moves) override {
        if (auto* hooks = dynamic_cast<CameraMoveHooks*>(app_.staging_hooks_.get())) hooks->camera_moves = &moves;
    }
    std::optional<Clock::time_point> ring_frame_at(MonitorBus bus) override {
        return app_.monitor_desk().ring_frame_at(bus);
    }
    std::optional<void*> monitor_texture(MonitorBus bus) override { return app_.monitor_desk().monitor_feed(bus).texture; }
    TextureHost& textures() override { return app_.texture_host(); }
    void note_presets_named(std::uint8_t count) override { app_.onboarding_desk().raise_tour_count(&TourTally::presets_named, count); }

private:
    App& app_;
};

std::unique_ptr<PtzHooks> ptz_hooks(App& app) { return std::make_unique<PtzLink>(app); }

}  // namespace app
