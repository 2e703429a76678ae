// The show file desk's neighbours in the App: going live's destinations and outputs, OBS's
// facts, the main windows, the tour, the keyring and the Library, as ShowFileHooks asks for them.
#include "app/app.h"
#include "app/diagnostics/diagnostics_desk.h"
#include "app/pictures/picture_desk.h"
#include "app/monitors/monitor_desk.h"
#include "app/build/build_desk.h"
#include "app/going_live/going_live_desk.h"
#include "app/onboarding/onboarding_desk.h"
#include "app/titles/title_desk.h"
#include "app/desk_hooks/status_checks.h"
#include "app/library/media_library.h"
#include "app/show_files/show_file_desk.h"
#include "app/staging/staging_desk.h"
#include "settings/settings_file.h"
#include "app/library/library_desk.h"
#include "app/main_windows/main_windows_desk.h"

namespace app {

namespace {

// Holds nothing but a reference to the App, which must outlive it. Making it touches no desk: each
// override looks its desk up when called, so a desk need only exist by the first call that reaches
// it.
class AppShowFileHooks final : public ShowFileHooks {
public:
    explicit AppShowFileHooks(App& app) : app_(app) {}
    const GoingLive& going_live() const override { return app_.going_live_desk().going_live(); }
    void take_show_destinations(std::vector<korvane::Uuid> destinations) override {
        app_.going_live_desk().take_show_destinations(std::move(destinations));
    }
    const ObsView& obs_view() const override { return app_.obs_connection_desk().obs_view(); }
    const ObsFacts& obs_facts() const override { return app_.obs_connection_desk().obs_facts(); }
    void await_video_switch(PendingVideoSwitch asked) override {
        app_.obs_connection_desk().await_video_switch(std::move(asked));
    }
    void recount_captures() override { app_.obs_connection_desk().ask_capture_recount(); }
    const MainWindows& windows() const override { return app_.main_windows_desk().windows(); }
    void relist_saved_shows() override { app_.main_windows_desk().relist_saved_shows(); }
    void open_show_form(ShowForm form) override { app_.main_windows_desk().open_show_form(std::move(form)); }
    void ask_unsaved_first(ShowForm form) override { app_.main_windows_desk().ask_unsaved_first(std::move(form)); }
    void announce_show_created(ui::ShowCreated created) override {
        app_.main_windows_desk().announce_show_created(std::move(created));
    }
    void answer_start_screen() override { app_.main_windows_desk().answer_start_screen(); }
    void close_preshow() override { app_.main_windows_desk().close_preshow(); }
    void open_missing_media() override { app_.main_windows_desk().open_missing_media(); }
    bool hide_monitors() override { return app_.main_windows_desk().hide_monitors(); }
    void show_monitors() override { app_.main_windows_desk().show_monitors(); }
    StagingPort& staging() override { return app_.staging(); }
    CuePort& cues() override { return app_.cues(); }
    // Goes through the App and not straight to the tour's desk, because following a show also
    // switches Build mode and the portrait monitor.
    void tour_follows_opened_show(const std::vector<show::Step>& tour) override { app_.tour_follows_opened_show(tour); }
    void count_show_saved() override { app_.count_show_saved(); }
    bool in_tutorial_run() const override { return app_.going_live_desk().in_tutorial_run(); }
    // Either answer is enough: a run that started after a crash, or one that recovered from a
    // crash.
    bool after_crash() const override { return app_.diagnostics_desk().started_after_crash() || app_.diagnostics_desk().recovered_from_crash(); }
    KeyringJobs& keyring() override { return app_.keyring(); }
    credentials::CredentialStore& credential_store() override { return app_.credential_store(); }
    // Makes the library drop the show folder it has listed, so that an old listing isn't used
    // after the index changed.
    void show_folder_index_changed() override { app_.library_desk().forget_listed_show_folder(); }
    void trim_follows_into(const std::filesystem::path& old_folder, const std::filesystem::path& new_folder,
                           const std::filesystem::path& media_root) override {
        // All three arguments are paths, so the compiler wouldn't notice two of them swapped: old
        // folder, new folder, then the media root.
        app_.library_desk().trim_follows_into(old_folder, new_folder, media_root);
    }
    void monitors_restart() override { app_.monitor_desk().monitors_restart(); }
    void select_listed_show() override { app_.main_windows_desk().select_listed_show(); }
    std::vector<StatusCheck> preshow_checks() const override { return app_.onboarding_desk().preshow_checks(); }
    void sweep_scroll_pages() override { app_.title_desk().sweep_scroll_pages(); }

private:
    App& app_;
};

}  // namespace

// The caller owns the hooks and must let go of them before the App goes.
std::unique_ptr<ShowFileHooks> show_file_hooks(App& app) { return std::make_unique<AppShowFileHooks>(app); }

}  // namespace app

// Dereferences the pointer without a check, so the desk must have been made before anything asks
// for it.
app::ShowFileDesk& App::show_file_desk() { return *show_file_desk_; }
const app::ShowFileDesk& App::show_file_desk() const { return *show_file_desk_; }

// A show that carries a tour starts it; any other ends the one running. A tour runs in Show,
// its 9:16 monitor open.
void App::tour_follows_opened_show(const std::vector<show::Step>& tour) {
    // Runs even when the opened show has a tour of its own, so the earlier tour has ended before
    // the next one starts.
    onboarding_desk().leave_tour();
    if (!tour.empty()) onboarding_desk().start_tour(tour);
    // Asks the desk for a current step instead of testing `tour` again: the mode and the portrait
    // monitor are left alone unless a tour is really running.
    if (onboarding_desk().tour().step) {
        build().set_build_mode(false);
        picture_desk().set_portrait_monitor_open(true);
    }
}

// The pointer to member picks which of the tally's counters goes up.
void App::count_show_saved() { onboarding_desk().raise_tour_count(&app::TourTally::shows_saved); }

// The store is reached through the settings file, so `settings_file_` must be set before the first
// call.
credentials::CredentialStore& App::credential_store() { return settings_file_->credential_store(); }


// Puts what opening tidied on the status line, as an error status. Without notes it returns early
// and the present status stays.
void App::show_open_notices() {
    auto text = show_file_desk().take_check_notes();
    if (!text) return;
    set_status(std::move(*text), true);
    // Marks the newest history entry, which is meant to be the one set_status has just added. Keep
    // the two lines together: a status set between them would get the mark instead.
    status_.history.back().notice = true;
}
