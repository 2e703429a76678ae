// The picture desk's hooks in the App: the OBS layer's shared views, Build, the monitors, the
// textures, this frame's spots, and the side panel the picture editors share with the side tabs.
#include "app/app.h"
#include "app/desk_hooks/desk_hooks.h"
#include "app/pictures/picture_desk.h"

#include "app/build/build_area.h"
#include "app/cues/cue_desk.h"
#include "app/monitors/monitor_desk.h"
#include "app/show/show_model.h"

app::PictureDesk& App::picture_desk() { return *picture_desk_; }
const app::PictureDesk& App::picture_desk() const { return *picture_desk_; }

namespace app {

// A friend of the App's: it reads the App's services, Build, monitors, textures and frame as they are.
class PictureLink final : public PictureHooks {
public:
    explicit PictureLink(App& app) : app_(app) {}

    bool shot_uses_shared_view(const Shot& shot) override {
        return app_.show_services_ && app_.show_services_->shot_uses_shared_view(shot);
    }
    BuildPort& build() override { return app_.build(); }
    const MonitorPort& monitors() const override { return app_.monitor_desk(); }
    void set_portrait_parts_open(bool open) override { app_.monitor_desk().set_portrait_parts_open(open); }
    TextureCache& textures() override { return app_.textures(); }
    TextureHost& texture_host() override { return app_.texture_host(); }
    std::optional<std::pair<float, float>> anchor(const std::string& name) override {
        const auto found = app_.frame_.anchors.find(name);
        if (found == app_.frame_.anchors.end()) return std::nullopt;
        return found->second;
    }
    bool tour_screens() const override { return app_.cue_hooks_->tour_screens(); }
    float build_right_margin() override { return app_.build().area().right_margin; }
    std::optional<void*> portrait_monitor(int index) override { return app_.monitor_desk().portrait_monitor(index); }
    void request_repaint_after(std::chrono::milliseconds delay) override { app_.request_repaint_after(delay); }
    bool audio_expanded() override { return app_.audio_expanded_; }
    bool mock_monitors() override { return app_.mock_monitors_; }

private:
    App& app_;
};

std::unique_ptr<PictureHooks> picture_hooks(App& app) { return std::make_unique<PictureLink>(app); }

}  // namespace app
