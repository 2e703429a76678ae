// The main windows' desk in the App: what closing asks of the show's files and the guest room,
// what a folder change passes on, and OBS's reports the Monitors menu's windows show.
#include "app/app.h"
#include "app/going_live/going_live_desk.h"
#include "app/guests/guest_desk.h"

#include "app/going_live/going_live.h"
#include "app/library/media_library.h"
#include "app/main_windows/main_windows_desk.h"
#include "app/library/library_desk.h"
#include "app/show_files/show_file_desk.h"

namespace app {

class AppMainWindowsHooks final : public MainWindowsHooks {
public:
    explicit AppMainWindowsHooks(App& app) : app_(app) {}

    bool has_unsaved_changes() const override { return app_.has_unsaved_changes(); }
    bool save_in_progress() const override { return app_.services_.show_files->save_in_progress(); }
    SaveOutcome save_show() override { return app_.services_.show_files->save_show(); }
    bool guest_room_running() const override { return app_.guest_desk().guest_room_running(); }
    bool keeps_obs_live() const override {
        const auto& obs = app_.obs_;
        return obs.streaming || obs.recording || obs.portrait_live ||
               app_.going_live_desk().going_live().keeps_obs_live();
    }
    void request_close() override {
        if (app_.host_) app_.host_->request_close();
    }

    void rescan_media_library() override { app_.library_desk().rescan_media_library(); }
    std::vector<show_format::SavedShow> saved_shows() override { return app_.show_file_desk().saved_shows(); }
    ObsView& obs_view() override { return app_.obs_; }
    void set_ffmpeg_override(const std::optional<std::string>& path) override { app_.library_desk().media_library().ffmpeg_override = path; }

    const ObsFacts& obs_facts() const override { return app_.facts_; }
    void ask_obs_for_video(const VideoChoice& choice) override { app_.show_file_desk().ask_obs_for_video(choice); }
    std::vector<std::string>& residual_shots() override { return app_.run_.residual_shots; }

private:
    App& app_;
};

std::unique_ptr<MainWindowsHooks> main_windows_hooks(App& app) { return std::make_unique<AppMainWindowsHooks>(app); }

}  // namespace app

app::MainWindowsDesk& App::main_windows_desk() { return *main_windows_desk_; }
const app::MainWindowsDesk& App::main_windows_desk() const { return *main_windows_desk_; }

// The window's close button goes to the close dialog's desk.
bool App::on_close_requested() { return main_windows_desk_->on_close_requested(); }
