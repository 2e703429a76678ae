// The Feeds desk's hooks in the App: OBS's device lists, Build's area, the guided tour, the guest
// room and the stills' textures.
#include "app/app.h"
#include "app/onboarding/onboarding_desk.h"
#include "app/build/build_area.h"
#include "app/build/build_desk.h"
#include "app/desk_hooks/desk_hooks.h"
#include "app/feeds/feeds_desk.h"
#include "app/show_files/show_file_desk.h"
#include "app/guests/guest_desk.h"

app::FeedsDesk& App::feeds_desk() { return *feeds_desk_; }

namespace app {

// A friend of the App's: it reads the tour and the guest room as the App keeps them.
class FeedsLink final : public FeedsHooks {
public:
    explicit FeedsLink(App& app) : app_(app) {}

    void refresh_obs_lists() override { app_.refresh_obs_lists(); }
    void request_repaint_after(std::chrono::milliseconds delay) override { app_.request_repaint_after(delay); }
    BuildPort& build() override { return app_.build(); }
    void take_system_audio_devices(std::vector<NamedDevice> devices) override {
        app_.build().take_system_audio_devices(std::move(devices));
    }
    bool show_has_tour() const override { return !app_.show_file_desk().show_file().tour.empty(); }
    bool tour_current_screens() const override { return app_.show_file_desk().show_file().tour_current_screens; }
    bool tour_step() const override { return app_.onboarding_desk().tour().step.has_value(); }
    void note_anchor(const std::string& name, AnchorRect rect) override { app_.tour_marks().note_anchor(name, rect); }
    GuestView guest_view() const override { return app_.guest_desk().guest_view(); }
    const std::vector<std::string>& lineup() const override { return app_.guest_desk().guest_room().lineup; }
    void assign_guest_to_shot(const ShotId& shot, const std::string& stream_id) override {
        app_.guest_desk().assign_guest_to_shot(shot, stream_id);
    }
    void put_still(std::optional<StillTexture>& slot, const char* name, const obs::StillPicture& picture) override {
        app_.guest_desk().put_still(slot, name, picture);
    }
    void drop_still(std::optional<StillTexture>& slot) override { app_.guest_desk().drop_still(slot); }

private:
    App& app_;
};

std::unique_ptr<FeedsHooks> feeds_hooks(App& app) { return std::make_unique<FeedsLink>(app); }

}  // namespace app
