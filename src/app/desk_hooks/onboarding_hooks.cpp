// The onboarding desk's hooks in the App: the window and its host, Build and the monitors, what
// OBS reported and going live keeps, the show's file sounds and the guest room's director poll.
#include "app/app.h"
#include "app/build/build_desk.h"
#include "app/pictures/picture_desk.h"
#include "app/monitors/monitor_desk.h"
#include "stream_health/machine_window.h"
#include "app/guests/guest_desk.h"
#include "app/going_live/going_live_desk.h"
#include "app/desk_hooks/desk_hooks.h"
#include "app/onboarding/onboarding_desk.h"

#include "app/audio/audio_panels.h"
#include "app/desk_hooks/file_loudness.h"
#include "app/desk_hooks/destination_views.h"
#include "app/going_live/outside_hosts.h"
#include "app/guests/guest_list_watch.h"
#include "app/guests/room_life.h"
#include "app/monitors/bus_meters.h"
#include "app/onboarding/preshow_checks.h"
#include "app/onboarding/tour_tally.h"

// Dereferenced with no test, so the onboarding desk has to be made before any of these three
// accessors is called.
app::OnboardingDesk& App::onboarding_desk() { return *onboarding_desk_; }
const app::OnboardingDesk& App::onboarding_desk() const { return *onboarding_desk_; }
// The desk itself serves as the tour's marks: the same object is returned through its `TourMarks`
// base, so marks made here land in the desk's own state.
app::TourMarks& App::tour_marks() { return *onboarding_desk_; }

namespace app {

// A friend of the App's: it reads the App's own state as it is.
class OnboardingLink final : public OnboardingHooks {
public:
    // Only a reference is kept, so the App has to outlive the hooks.
    explicit OnboardingLink(App& app) : app_(app) {}

    void note_frame_anchor(const std::string& name, std::pair<float, float> corner) override {
        // Assigning through the map means a name noted twice keeps the later corner.
        app_.frame_.anchors[name] = corner;
    }
    // Reads the focus stored with the frame rather than asking the host, so it also answers when
    // there is no host.
    bool window_focused() override { return app_.frame_.focused; }
    std::pair<int, int> screen_position() override {
        // Without a window host the position reads as 0, 0, which a caller can't tell from a
        // window really placed there.
        return app_.host_ ? app_.host_->screen_position() : std::pair<int, int>{0, 0};
    }
    void request_close() override {
        // A close request is dropped when there is no host to take it.
        if (app_.host_) app_.host_->request_close();
    }
    void request_repaint_after(std::chrono::milliseconds delay) override { app_.request_repaint_after(delay); }
    void drop_files(std::vector<std::string> paths) override { app_.on_files_dropped(std::move(paths)); }

    void set_build_mode(bool build) override { app_.build().set_build_mode(build); }
    void set_portrait_monitor_open(bool open) override { app_.picture_desk().set_portrait_monitor_open(open); }
    // Null until the Build desk is made. Callers have to test it, whereas `set_build_mode` above
    // goes through `build()` and expects a desk.
    BuildPort* build_if_made() override { return app_.build_desk_.get(); }
    const MonitorPort& monitors() const override { return app_.monitor_desk(); }
    void show_portrait_bus(int bus) override { app_.monitor_desk().show_portrait_bus(bus); }
    void bus_facts(ui::AudioOutFacts& facts) override {
        // The labels come as a pair with Program first and Preview second; the order in `std::tie`
        // has to match or the two titles swap.
        std::tie(facts.program_title, facts.preview_title) = app_.monitor_desk().monitor_bus_labels();
        facts.buses = app_.monitor_desk().bus_meters();
    }

    void connect_obs() override { app_.obs_connection_desk().connect_obs(); }
    const ObsView& obs_view() const override { return app_.obs_connection_desk().obs_view(); }
    const Readiness& readiness() const override { return app_.obs_connection_desk().readiness(); }
    ObsReadiness& obs_readiness() override { return *app_.services_.readiness; }
    // Dereferenced here, so the private OBS must exist before this is called.
    PrivateObs& private_obs() override { return *app_.services_.private_obs; }
    const ObsFacts& obs_facts() const override { return app_.obs_connection_desk().obs_facts(); }
    const LevelReports& level_reports() override { return app_.audio_desk().level_reports(); }
    const ObsWatch& obs_watch() override { return app_.obs_connection_desk().obs_watch(); }
    const StreamWatch& stream_watch() override { return app_.going_live_desk().stream_watch(); }
    // The strings in this group of calls are taken by value and moved along, so the connection
    // desk receives them without another copy.
    void queue_input_removal(std::string input) override { app_.obs_connection_desk().queue_input_removal(std::move(input)); }
    void schedule_obs_restart(std::chrono::seconds after) override { app_.obs_connection_desk().schedule_obs_restart(after); }
    void take_installed_plugin_version(std::optional<std::string> version) override {
        app_.obs_connection_desk().take_installed_plugin_version(std::move(version));
    }
    void take_companion_plugin(bool installed, bool outdated) override {
        app_.obs_connection_desk().take_companion_plugin(installed, outdated);
    }
    void take_plugin_install(std::optional<std::string> error) override {
        app_.obs_connection_desk().take_plugin_install(std::move(error));
    }
    void retry_plugin_install() override { app_.obs_connection_desk().retry_plugin_install(); }
    void dismiss_plugin_update() override { app_.obs_connection_desk().dismiss_plugin_update(); }
    void take_obs_install_error(std::string error) override { app_.obs_connection_desk().take_obs_install_error(std::move(error)); }
    void obs_install_started(bool by_setup) override { app_.obs_connection_desk().obs_install_started(by_setup); }
    void obs_install_failed(std::string error) override { app_.obs_connection_desk().obs_install_failed(std::move(error)); }
    void obs_installed() override { app_.obs_connection_desk().obs_installed(); }
    void note_obs_shown() override { app_.obs_connection_desk().note_obs_shown(); }
    void edit_video(const VideoSettings& edit) override { app_.obs_connection_desk().edit_video(edit); }
    void take_video_apply_error(std::optional<std::string> error) override {
        app_.obs_connection_desk().take_video_apply_error(std::move(error));
    }

    const GoingLive& going_live() override { return app_.going_live_desk().going_live(); }
    void read_obs_stream_service_once() override { app_.going_live_desk().read_obs_stream_service_once(); }
    bool streaming_now() override { return app_.going_live_desk().streaming_now(); }
    void* site_icon(const korvane::Uuid& destination) override { return app_.going_live_desk().site_icon(destination); }
    // Overwrites four fields of the caller's tally from the going-live state and leaves the others
    // as they were.
    void going_live_tally(TourTally& tally) override {
        const auto& live = app_.going_live_desk().going_live();
        tally.sites_picked = live.site_selections;
        // The destinations panel: a site's set-up, on its once-per-site part or on this show's.
        const bool setup_open =
            live.selected_destination && find_destination(app_.settings_.destinations, *live.selected_destination);
        // A set-up counts as open only when the selected destination is still found in the
        // settings, so a selection left from a removed one sets neither flag. With one open,
        // exactly one of the two is true: `destination_setup_view` true gives `dest_setup` true
        // and `dest_shown` false.
        tally.dest_setup = setup_open && live.destination_setup_view;
        tally.dest_shown = setup_open && !live.destination_setup_view;
        // The second argument is true once at least one site is selected. It is passed beside the
        // operator's own unfolding so that the shared rule decides whether the other sites show.
        tally.others_open = other_sites_unfolded(live.other_sites_unfolded, !app_.going_live_desk().site_entries().selected.empty());
    }
    void merge_destination_keys() override { app_.going_live_desk().merge_destination_keys(); }
    void fill_stream_key_cache() override { app_.going_live_desk().fill_stream_key_cache(); }
    void preflight_destinations() override { app_.going_live_desk().preflight_destinations(); }
    const StreamHealthState& health() const override { return app_.going_live_desk().health(); }
    // The pointer form lets a caller look at the health state without requiring it: null has to be
    // handled here, while `health()` returns a reference.
    const StreamHealthState* health_if_made() const override { return app_.going_live_desk().health_if_made(); }
    void want_busy_apps(bool wanted) override { app_.going_live_desk().want_busy_apps(wanted); }
    korvane::Result<std::size_t> count_left_out_streams_again() override {
        return app_.going_live_desk().count_left_out_streams_again();
    }
    korvane::Result<void> forget_stream_history() override { return app_.going_live_desk().forget_stream_history(); }
    korvane::Result<void> leave_stream_out(std::int64_t ended) override {
        return app_.going_live_desk().leave_stream_out(ended);
    }
    stream_health::StreamSetup stream_setup() override { return app_.going_live_desk().stream_setup(); }
    // The `app::` is needed: inside the class the plain name finds this member, which hides the
    // free function and takes no arguments.
    std::string upload_test_endpoint() override { return app::upload_test_endpoint(app_.settings_, app_.services_.upload_test_endpoint); }

    void open_show_or_ask(const std::filesystem::path& path) override { app_.main_windows_desk().open_show_or_ask(path); }
    FileLoudness& file_loudness() override {
        // Made on the first request and kept by the App, so every later call returns the same
        // object and what it has gathered stays.
        if (!app_.loudness_) app_.loudness_ = std::make_shared<FileLoudness>();
        return *app_.loudness_;
    }
    // Only looks: it returns null before the first `file_loudness()` call and never creates the
    // object itself.
    const FileLoudness* file_loudness_if_made() override { return app_.loudness_.get(); }
    void stop_running_guest_room() override {
        const auto* life = app_.guest_desk().room_life_made();
        // Stops the room only if its life record exists and has a start time, so calling this with
        // no room running does nothing.
        if (life && life->started_at) app_.guest_desk().stop_guest_room();
    }
    // Sets `facts.director` only when the guest desk has lists to read; otherwise the caller's
    // value stays as it was.
    void guest_room_facts(PreshowFacts& facts) override {
        const auto& settings = app_.settings_;
        // The show room's guest list answers only while its director page runs in OBS.
        const bool room_set = settings.vdo_ninja_room && !settings.vdo_ninja_room->empty();
        const auto* life = app_.guest_desk().room_life_made();
        // A life record without a start time counts as not started, the same as no record at all.
        const bool pages_started = life && life->started_at;
        // An id that is unset and one saved as empty text are treated alike, as with the room name
        // above.
        const bool director_id = settings.vdo_ninja_api_id && !settings.vdo_ninja_api_id->empty();
        // All three conditions must hold for the poll to be expected: a named room with an API id
        // but pages not started passes false. The start time, last answer and current time go
        // along so that the state can depend on how long the list has been silent.
        if (const auto* lists = app_.guest_desk().guest_lists())
            facts.director = room_poll_state(room_set && pages_started && director_id, lists->room.started_at,
                                             lists->room.health.last_answer, app_.now());
    }

    // Both values here come straight from the services the App was given, so whoever builds those
    // services decides whether process services start and which origin updates use.
    bool start_process_services() override { return app_.services_.start_process_services; }
    std::string update_service_origin() override { return app_.services_.update_service_origin; }

private:
    App& app_;
};

// Ownership passes to the caller, who sees only the `OnboardingHooks` interface; the link class
// stays private to this code.
std::unique_ptr<OnboardingHooks> onboarding_hooks(App& app) { return std::make_unique<OnboardingLink>(app); }

}  // namespace app
