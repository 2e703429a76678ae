// The titles desk's hooks in the App: the side panel, the tour, the render check's verdict, the
// textures, the Build panel's copy of a shot and OBS's staging port.
#include "app/app.h"
#include "app/pictures/picture_desk.h"
#include "app/onboarding/onboarding_desk.h"
#include "app/desk_hooks/desk_hooks.h"
#include "app/titles/title_desk.h"

#include "app/build/build_area.h"
#include "app/onboarding/onboarding.h"
#include "app/show/show_model.h"

app::TitleDesk& App::title_desk() { return *title_desk_; }
const app::TitleDesk& App::title_desk() const { return *title_desk_; }

namespace app {

// A friend of the App's: it reads the App's side panel, tour and onboarding as they are.
class TitleLink final : public TitleHooks {
public:
    explicit TitleLink(App& app) : app_(app) {}

    void show_side_tab(SideTab tab) override { app_.picture_desk().show_side_tab(tab); }
    void open_side_tab(SideTab tab) override { app_.picture_desk().open_side_tab(tab); }
    bool tour_running() const override { return app_.onboarding_desk().tour().step.has_value(); }
    const std::optional<obs::ui_event::BrowserProbeResult>* render_probe_result() const override {
        const auto* onboarding = app_.onboarding_desk().onboarding_if_made();
        return onboarding ? &onboarding->check_facts.render_probe_result : nullptr;
    }
    TextureCache& textures() override { return app_.textures(); }
    void request_repaint_after(std::chrono::milliseconds delay) override { app_.request_repaint_after(delay); }
    void note_anchor(const std::string& name, AnchorRect rect) override { app_.tour_marks().note_anchor(name, rect); }
    void hurry_input_stills() override { app_.picture_desk().hurry_input_stills(); }
    void refresh_build_panel_copy(std::size_t row, std::size_t index) override {
        const auto& show = *app_.show_;
        if (show.selection() == BuildSelection::of_shot(row, index) && row < show.layers.size() &&
            index < show.layers[row].shots.size())
            app_.build().refresh_panel_copy(show.layers[row].shots[index]);
    }
    ai_image::ServiceOrigins shipped_image_origins() const override {
        return {app_.services_.image_service_origin, app_.services_.image_inference_origin};
    }
    StagingObsPort& staging_obs() override { return *app_.services_.staging_obs; }

private:
    App& app_;
};

std::unique_ptr<TitleHooks> title_hooks(App& app) { return std::make_unique<TitleLink>(app); }

}  // namespace app
