// The main windows' desk in the App: what closing asks of the show's files and the guest room,
// what a folder change passes on, and what the menus, the Start screen and the Pre-show window
// ask of onboarding, the tour, the guest room, going live and the window's own steps.
#include "app/app.h"
#include "app/cues/cue_undo_desk.h"
#include "app/cues/rundown_sheet_desk.h"
#include "app/monitors/monitor_desk.h"
#include "app/build/build_desk.h"
#include "app/titles/title_desk.h"
#include "app/onboarding/onboarding_desk.h"
#include "app/going_live/going_live_desk.h"
#include "app/guests/guest_desk.h"

#include "app/desk_hooks/going_live.h"
#include "app/guests/guest_list_watch.h"
#include "app/guests/room_life.h"
#include "app/library/media_library.h"
#include "app/main_windows/main_windows_desk.h"
#include "app/library/library_desk.h"
#include "app/desk_hooks/status_checks.h"
#include "app/show_files/show_file_desk.h"
#include "app/show/show_structure.h"
#include "app/desk_hooks/stream_health_state.h"

namespace app {

// Every override reads or forwards through the App at the moment of the call, and nothing is
// cached here, so the main windows see a desk's current state. Wherever a desk or service owns a
// rule, the rule stays there; the only one decided in this class is what counts as keeping OBS
// live.
class AppMainWindowsHooks final : public MainWindowsHooks {
public:
    // Only binds the reference and calls nothing on the App, so the hooks can be made before the
    // desks they reach exist.
    explicit AppMainWindowsHooks(App& app) : app_(app) {}

    bool has_unsaved_changes() const override { return app_.has_unsaved_changes(); }
    // show_files is dereferenced without a check, here and in save_show, so it must be set before
    // the desk asks about saving.
    bool save_in_progress() const override { return app_.services_.show_files->save_in_progress(); }
    SaveOutcome save_show() override { return app_.services_.show_files->save_show(); }
    bool guest_room_blocks_close() override { return app_.guest_desk().guest_room_blocks_close(); }
    bool guest_room_running() const override { return app_.guest_desk().guest_room_running(); }
    // One reason is enough: with no stream, a running recording alone gives true. The going-live
    // desk is consulted last, only when OBS's own three flags are all false.
    bool keeps_obs_live() const override {
        const auto& obs = app_.obs_connection_desk().obs_view();
        return obs.streaming || obs.recording || obs.portrait_live ||
               app_.going_live_desk().going_live().keeps_obs_live();
    }
    void request_close() override {
        // With no host the request is dropped, not kept for later.
        if (app_.host_) app_.host_->request_close();
    }

    void rescan_media_library() override { app_.library_desk().rescan_media_library(); }
    void set_ffmpeg_override(const std::optional<std::string>& path) override { app_.library_desk().use_ffmpeg(path); }

    bool window_focused() const override { return app_.frame_.focused; }
    void request_repaint_after(std::chrono::milliseconds delay) override { app_.request_repaint_after(delay); }
    const StatusLine& status() const override { return app_.status(); }
    void note_anchor(const std::string& name) override { app_.onboarding_desk().note_anchor(name); }
    void set_frame_anchor(const std::string& name, std::pair<float, float> top_left) override {
        // Adds the name or overwrites its position, so the last call for a name wins.
        app_.frame_.anchors[name] = top_left;
    }
    bool mock_monitors_side_by_side() const override { return app_.mock_monitors_side_by_side_; }
    // Writes the same App member the getter above reads; no second copy needs to be kept in step.
    void set_mock_monitors_side_by_side(bool side_by_side) override { app_.mock_monitors_side_by_side_ = side_by_side; }
    void set_build_mode(bool build) override { app_.build().set_build_mode(build); }

    std::vector<StatusCheck> quick_status_checks() const override { return app_.onboarding_desk().quick_status_checks(); }
    PreshowChecksAsked draw_preshow_checks(bool expanded) override { return app_.onboarding_desk().draw_preshow_checks(expanded); }
    void look_for_show_files() override { app_.onboarding_desk().look_for_show_files(); }
    ShowStructure loaded_show_structure() const override { return app_.onboarding_desk().loaded_show_structure(); }
    // Passes the desk's reference on, so a caller that keeps it depends on the onboarding desk's
    // object staying in place.
    const UpdateChecks& update_checks() const override { return app_.onboarding_desk().update_checks(); }
    bool open_update_offer() override { return app_.onboarding_desk().open_update_offer(); }
    void check_for_updates(std::string location) override { app_.onboarding_desk().check_for_updates(std::move(location)); }
    bool update_banner() override { return app_.onboarding_desk().update_banner(); }
    void start_welcome_tour() override { app_.onboarding_desk().start_welcome_tour(); }

    void edit_menu() override { app_.cue_undo_desk().edit_menu(); }
    void monitor_windows_controls() override { app_.monitor_desk().monitor_windows_controls(); }
    void open_level_window() override { app_.audio_desk().open_level_window(); }
    void draw_level_window() override { app_.audio_desk().draw_level_window(); }
    void draw_rundown_sheet_window() override { app_.rundown_sheet_desk().draw_rundown_sheet_window(); }
    void generate_image_window() override { app_.title_desk().generate_image_window(); }
    void request_stop_guest_room() override { app_.guest_desk().request_stop_guest_room(); }
    GuestRoomHeard guest_room_heard() const override { return app_.guest_desk().guest_room_heard(); }

    const StreamWatch& stream_watch() const override { return app_.going_live_desk().stream_watch(); }
    // An empty optional is a third answer, neither reachable nor unreachable; callers must not
    // read it as false.
    std::optional<bool> internet_reachable() override { return app_.going_live_desk().health().internet_reachable; }
    // Hands out the service itself, not ownership of it; the pointer must be set, as nothing
    // checks it here.
    StagingObsPort& staging_obs() override { return *app_.services_.staging_obs; }

    std::string update_service_origin() const override { return app_.services_.update_service_origin; }
    // The answer is the start_process_services flag as it stands; no service is queried.
    bool process_services_started() const override { return app_.services_.start_process_services; }

private:
    // Not owned, so the App must outlive this object. Const does not reach through a reference,
    // which is why the const overrides can still call the App's non-const methods.
    App& app_;
};

// The caller owns the result and sees only the interface, so the class can change without touching
// code outside this file.
std::unique_ptr<MainWindowsHooks> main_windows_hooks(App& app) { return std::make_unique<AppMainWindowsHooks>(app); }

}  // namespace app

// Both overloads dereference the member unchecked, as on_close_requested does, so the desk must be
// made before any of them is called.
app::MainWindowsDesk& App::main_windows_desk() { return *main_windows_desk_; }
const app::MainWindowsDesk& App::main_windows_desk() const { return *main_windows_desk_; }

// The window's close button goes to the close dialog's desk.
bool App::on_close_requested() { return main_windows_desk_->on_close_requested(); }
