// The media library's desk in the App: what the desk asks of the side panel, the title tabs,
// Build, the picture editors, the audio levels, the folder settings and the guided tour.
#include "app/app.h"
#include "app/pictures/picture_desk.h"
#include "app/onboarding/onboarding_desk.h"
#include "app/titles/title_desk.h"
#include "app/audio/audio_desk.h"
#include "app/main_windows/main_windows_desk.h"
#include "app/build/build_area.h"
#include "app/library/library_desk.h"
#include "app/onboarding/tutorial_run.h"
#include "app/staging/staging_desk.h"
#include "app/ui/text_target.h"
#include "app/settings_window/settings_window_desk.h"
#include "app/show_files/show_file_desk.h"

// Answers the Library desk's requests by passing them to the App's other desks, which are looked
// up again at each call. It keeps no state of its own, only a reference to the App, so the App
// must outlive it. A few answers are worked out here: the canvas size, the two tour questions, the
// tutorial's drop hover and the loudness store made on first use.
class AppLibraryHooks final : public app::LibraryHooks {
public:
    explicit AppLibraryHooks(App& app) : app_(app) {}
    void request_repaint_after(std::chrono::milliseconds delay) override { app_.request_repaint_after(delay); }
    app::TextureCache& textures() override { return app_.textures(); }
    // None until OBS's video settings are known, and also when either side is 0, so a caller that
    // gets a size can divide by both numbers. A reported 1920 × 0 gives none.
    std::optional<std::pair<std::uint32_t, std::uint32_t>> obs_canvas() const override {
        const auto& video = app_.obs_connection_desk().obs_facts().video_settings;
        if (!video || video->base_width == 0 || video->base_height == 0) return std::nullopt;
        return std::pair{video->base_width, video->base_height};
    }
    app::SideTab side_tab() const override { return app_.picture_desk().side_tab(); }
    void show_side_tab(app::SideTab tab) override { app_.picture_desk().show_side_tab(tab); }
    void open_side_tab(app::SideTab tab) override { app_.picture_desk().open_side_tab(tab); }
    void close_side_tab(app::SideTab tab) override { app_.picture_desk().close_side_tab(tab); }
    std::optional<std::filesystem::path> show_media_folder() const override { return app_.show_file_desk().show_media_folder(); }
    void open_settings_window() override { app_.settings_window_desk().open_settings_window(); }
    void open_video_tools() override { app_.settings_window_desk().open_video_tools_window(); }
    void open_generate_image() override { app_.title_desk().open_generate_image(); }
    bool paths_revealed() const override { return app_.main_windows_desk().windows().paths_revealed; }
    void note_anchor(const std::string& name) override { app_.tour_marks().note_anchor(name); }
    void note_anchor(const std::string& name, app::AnchorRect rect) override { app_.tour_marks().note_anchor(name, rect); }
    bool show_has_tour() const override { return !app_.show_file_desk().show_file().tour.empty(); }
    // True only when the show has a tour and tour_current_screens is off; without a tour the flag
    // makes no difference.
    bool tour_keeps_selection() const override {
        return !app_.show_file_desk().show_file().tour.empty() && !app_.show_file_desk().show_file().tour_current_screens;
    }
    // The tutorial may not exist, so it is tested before its flag is read; without one the answer
    // is false.
    bool tutorial_hovering_drop() const override { return app_.onboarding_desk().tutorial() && app_.onboarding_desk().tutorial()->hovering_drop; }
    const app::TitleTabs* title_tabs() const override { return app_.title_desk().titles_if_made(); }
    bool take_style_picture(const std::filesystem::path& picture) override {
        return app_.title_desk().take_style_picture(picture);
    }
    std::optional<app::TextTarget> slide_show_target() const override { return app_.title_desk().slide_show_target(); }
    void add_library_slides(const std::vector<std::filesystem::path>& paths) override { app_.title_desk().add_library_slides(paths); }
    void toggle_library_slide(const std::filesystem::path& path) override { app_.title_desk().toggle_library_slide(path); }
    app::BuildPort& build() override { return app_.build(); }
    // Dereferenced without a test: staging_ has to be set before this is first called.
    const app::StagingDesk& staging() const override { return *app_.staging_; }
    void drop_library_pick() override {
        app_.build().drop_library_pick();
    }
    bool crop_in_pip_editor(std::size_t row, std::size_t index) override {
        return app_.picture_desk().crop_in_pip_editor(row, index);
    }
    // Made on the first request and kept in the App, so later calls get the same object and what
    // it has gathered. Use file_loudness_if_made where merely asking must not create it.
    app::FileLoudness& file_loudness() override {
        if (!app_.loudness_) app_.loudness_ = std::make_shared<app::FileLoudness>();
        return *app_.loudness_;
    }
    // Never creates the store: null as long as the App holds none, so the caller has to test the
    // pointer.
    const app::FileLoudness* file_loudness_if_made() const override { return app_.loudness_.get(); }
    void send_owed_levels(const std::optional<app::ShotId>& updated) override { app_.audio_desk().send_owed_levels(updated); }
    void send_shot_level(const app::Shot& shot) override { app_.audio_desk().send_shot_level(shot); }

private:
    App& app_;
};

// library_desk_ is dereferenced untested here and in on_files_dropped, so the desk must exist
// before either is called.
app::LibraryDesk& App::library_desk() { return *library_desk_; }

// Each call makes a new object that the caller owns. It refers back to this App, so it must be
// gone before the App is.
std::unique_ptr<app::LibraryHooks> App::library_hooks() { return std::make_unique<AppLibraryHooks>(*this); }

// The toolkit's drop: the desk takes it.
void App::on_files_dropped(std::vector<std::string> paths) { library_desk_->on_files_dropped(std::move(paths)); }
