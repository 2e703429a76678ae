// The OBS connection desk's hooks in the App: the set-up card's onboarding rows and installs,
// the update offer, the tour's anchors, the window's focus and frames, and Build's chooser lists.
#include "app/app.h"
#include "app/diagnostics/diagnostics_desk.h"
#include "app/onboarding/onboarding_desk.h"
#include "app/obs_connection/obs_connection_desk.h"
#include "app/staging/staging_desk.h"

#include "app/build/build_area.h"
#include "app/build/build_desk.h"
#include "app/main_windows/main_windows_desk.h"
#include "app/onboarding/onboarding.h"
#include "app/onboarding/preflight_rules.h"

// The desk has to be made before the first call, since the pointer is dereferenced with no test
// for null. The const overload below has the same precondition.
app::ObsConnectionDesk& App::obs_connection_desk() { return *obs_connection_desk_; }
const app::ObsConnectionDesk& App::obs_connection_desk() const { return *obs_connection_desk_; }

namespace app {

// A friend of the App's: it reads the App's own flags and services as they are.
class AppObsConnectionHooks final : public ObsConnectionHooks {
public:
    // Keeps a reference and no copy, so each call sees the App's current state and the App has to
    // outlive this object.
    explicit AppObsConnectionHooks(App& app) : app_(app) {}

    // Handed out as a reference, so the readiness service must be set whenever this is called. The
    // private OBS below comes as a bare pointer instead, null when the App holds none, and callers
    // have to test it. The App's services keep ownership of both.
    ObsReadiness& obs_readiness() override { return *app_.services_.readiness; }
    PrivateObs* private_obs() override { return app_.services_.private_obs.get(); }

    PluginRowFacts plugin_row_facts() const override { return app_.onboarding_desk().plugin_row_facts(); }
    void refresh_plugin_state() override { app_.onboarding_desk().refresh_plugin_state(); }
    bool needs_private_obs() const override { return app_.onboarding_desk().needs_private_obs(); }
    void install_companion_plugin() override { app_.onboarding_desk().install_companion_plugin(); }
    void start_obs_install() override { app_.onboarding_desk().start_obs_install(); }
    void poll_obs_install() override { app_.onboarding_desk().poll_obs_install(); }
    void obs_status_row() override { app_.onboarding_desk().obs_status_row(); }
    void companion_plugin_row() override { app_.onboarding_desk().companion_plugin_row(); }
    void websocket_server_status() override { app_.onboarding_desk().websocket_server_status(); }
    const Onboarding& onboarding() override { return app_.onboarding_desk().onboarding(); }
    void begin_setup_card() override { app_.onboarding_desk().begin_setup_card(); }
    // The block arrives by value and is moved on, so its name string isn't copied a second time.
    void keep_card_block(CardBlock block) override { app_.onboarding_desk().keep_card_block(std::move(block)); }
    void keep_card_width(float width) override { app_.onboarding_desk().keep_card_width(width); }
    void forget_check_facts() override { app_.onboarding_desk().forget_check_facts(); }
    bool can_restart_obs() const override { return app_.onboarding_desk().can_restart_obs(); }
    void send_setup_milestone(telemetry::SetupMilestone stage) override { app_.diagnostics_desk().send_setup_milestone(stage); }

    const MainWindows& main_windows() const override { return app_.main_windows_desk().windows(); }
    void open_start_screen() override { app_.main_windows_desk().open_start_screen(); }
    const UpdateChecks& update_checks() const override { return app_.onboarding_desk().update_checks(); }
    void open_update_offer() override { app_.onboarding_desk().open_update_offer(); }
    bool update_banner() override { return app_.onboarding_desk().update_banner(); }

    void note_anchor(const std::string& name) override { app_.onboarding_desk().note_anchor(name); }
    // The pointer to member tells the onboarding desk which counter of its tally to raise, so one
    // function there can serve different counters.
    void count_obs_shown() override { app_.onboarding_desk().raise_tour_count(&TourTally::obs_shown); }

    // With no window host the window counts as unfocused, and the host is tested first so that a
    // null one is never asked.
    bool window_focused() const override { return app_.host_ && app_.host_->focused(); }
    void request_repaint_after(std::chrono::milliseconds delay) override { app_.request_repaint_after(delay); }
    bool started_after_crash() const override { return app_.diagnostics_desk().started_after_crash(); }
    bool recovered_from_crash() const override { return app_.diagnostics_desk().recovered_from_crash(); }
    // Either flag is enough: monitors mocked with the audio panel folded still gives true.
    bool startup_switches_on() const override { return app_.mock_monitors_ || app_.audio_expanded_; }
    // Runs the Quick Status checks and counts their results on each call. Nothing is kept here, so
    // the counts follow the checks as they are now.
    CheckCounts quick_status_counts() const override { return bar_counts(app_.onboarding_desk().quick_status_checks()); }

    BuildPort& build() override { return app_.build(); }
    // Reaches the same Build desk that `build()` returns, so a slot added here shows through that
    // port too.
    void add_sound_or_badge_slot(std::size_t row) override { app_.build().add_sound_or_badge_slot(row); }

    void request_staging_push() override { app_.staging().request_staging_push(); }

private:
    App& app_;
};

// The caller owns the hooks and has to drop them before the App goes, because they refer back to
// it.
std::unique_ptr<ObsConnectionHooks> obs_connection_hooks(App& app) { return std::make_unique<AppObsConnectionHooks>(app); }

}  // namespace app
