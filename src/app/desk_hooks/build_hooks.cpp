// Build in the App: the desk behind the rows panel, the Build area and the cue Build panel,
// answered by the App's status line, mode, side panel, settings, picture editors and OBS's own
// dialogs and lists; where Build puts its panels on the main window.
#include "app/app.h"
#include "app/pictures/picture_desk.h"
#include "app/audio/audio_desk.h"
#include "app/build/build_area.h"
#include "app/build/build_desk.h"
#include "app/build/build_screen.h"
#include "app/cues/cue_desk.h"
#include "app/desk_hooks/desk_hooks.h"
#include "app/feeds/feeds_desk.h"
#include "app/guests/guest_desk.h"
#include "app/library/library_desk.h"
#include "app/main_windows/main_windows_desk.h"
#include "app/onboarding/onboarding_desk.h"
#include "app/ptz/ptz_desk.h"
#include "app/show_files/show_file_desk.h"
#include "app/titles/title_desk.h"
#include "obs/obs_device_lists.h"
#include "obs/guest_sources.h"
#include "obs/layer_filters.h"
#include "obs/obs_handle.h"
#include "obs/obs_windows.h"
#include "obs/plugin_commands.h"
#include "library/listing.h"
#include "library/media_index.h"
#include "app/library/media_library.h"
#include "settings/layout_changes.h"
#include "settings/layout_templates.h"
#include "settings/settings_file.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <utility>

// Answers Build's requests by passing them to the App's desks, its settings and OBS's handle, and
// works out where Build's panels go on the main window. BuildLink keeps no state besides a
// reference to the App and looks up the desk or handle at each call, so the App must outlive it.
// Two of its answers, refreshing the OBS lists and copying into the media folder, are methods of
// the App itself, defined first. The two placement functions at the end depend only on their
// arguments.
app::BuildDesk& App::build() { return *build_desk_; }

// Needs a live connection as well as a handle, and tells the operator when either is lacking.
// BuildLink's refresh_device_list asks for one role and checks the handle alone, without a status
// line.
void App::refresh_obs_lists() {
    auto* handle = services_.obs->handle();
    if (!handle || !services_.obs->is_connected()) {
        set_status("Connect to OBS first.", false);
        return;
    }
    for (auto role : {obs::InputRole::Camera, obs::InputRole::NdiSource}) obs::refresh_device_lists(*handle, role);
}

// Returns the file's path in the show's media folder, or nothing when there is no folder, the path
// is empty or the outcome is NotCopied. An outcome that is neither NotCopied nor Copied still
// returns its path, but skips the added count and the name.
std::optional<std::string> App::copy_into_media_folder(const std::string& path) {
    const auto folder = show_file_desk().show_media_folder();
    if (!folder) {
        set_status("No media folder configured — add one in Settings first.", false);
        return std::nullopt;
    }
    std::error_code ec;
    std::filesystem::create_directories(*folder, ec);  // a failure shows as a failed copy
    // An empty path ends here without a status line; the folder has been created by then.
    if (path.empty()) return std::nullopt;
    const auto outcome = library::unique_path(path, *folder);
    if (outcome.kind == library::CopyOutcome::Kind::NotCopied) {
        set_status("Already in the Media Library, or the copy failed.", true);
        return std::nullopt;
    }
    const auto copied = outcome.path.string();
    if (outcome.kind == library::CopyOutcome::Kind::Copied) {
        // Counted only for a fresh copy, so picking a file again that yields no new copy leaves
        // the count alone.
        library_desk().note_files_added(1);
        // The name the operator gave the file goes with its copy.
        const auto& media = library_desk().media_library();
        // The first name found wins, and the show's index is asked before the bulk one: a file
        // called "Intro" in the show and "Opener" in bulk keeps "Intro". The lookup uses the
        // source path, since the copy has no name yet.
        std::optional<std::string> name;
        for (const auto* index : {&media.show.index, &media.bulk.index})
            if (auto known = index->name_of(path); known && !name) name = std::string(*known);
        if (name) {
            // The index is loaded from the target folder, so the names already saved there stay
            // when this one is added. It is saved before the rescan below, which can then find the
            // new name on disk.
            auto index = library::MediaIndex::load(*folder).index;
            index.set_name(outcome.path, *name);
            if (auto saved = index.save(); !saved)
                set_status(fmt::format("Couldn't save the media folder's name index: {}", saved.error()), true);
        }
    }
    library_desk().rescan_media_library();
    set_status(fmt::format("Added to the Media Library: {}", copied), false);
    return copied;
}

namespace app {

// A friend of the App's: Build's hooks answered by the App's own state and OBS's handle.
class BuildLink final : public BuildHooks {
public:
    explicit BuildLink(App& app) : app_(app) {}

    void set_status(const std::string& text) override { app_.say(text); }
    AppMode mode() const override { return app_.mode_; }
    bool tour_screens() const override { return app_.cue_hooks_->tour_screens(); }
    // Writes the App's field and nothing more; whatever else a mode change calls for is the
    // caller's to do.
    void set_mode(AppMode mode) override { app_.mode_ = mode; }
    SideTab side_tab() const override { return app_.picture_desk().side_tab(); }
    void set_side_tab(SideTab tab) override { app_.picture_desk().show_side_tab(tab); }
    void open_side_tab(SideTab tab) override { app_.picture_desk().open_side_tab(tab); }
    void show_properties() override { app_.picture_desk().show_properties(); }
    // The template list is changed in memory first and then saved. Unlike the operator's layouts
    // below, Build gets no answer about whether the save worked.
    void save_layout_template(const show::LayoutTemplate& layout_template) override {
        settings::store_template(app_.settings_.layout_templates, layout_template);
        app_.save_settings();
    }
    void remove_layout_template(std::size_t index) override {
        settings::delete_template(app_.settings_.layout_templates, index);
        app_.save_settings();
    }
    void save_show() override { app_.show_file_desk().save_show(); }
    void refresh_obs_lists() override { app_.refresh_obs_lists(); }
    // Like the other requests that go straight to OBS, this does nothing when there is no handle,
    // and the caller is not told.
    void open_input_properties(const std::string& input) override {
        if (auto* handle = obs()) obs::open_input_properties(*handle, input);
    }
    void open_input_filters(const std::string& input) override {
        if (auto* handle = obs()) obs::open_input_filters(*handle, input);
    }
    void reload_page(const std::string& input) override {
        if (auto* handle = obs()) obs::refresh_browser_source(*handle, input);
    }
    void probe_window_capture() override {
        if (auto* handle = obs()) obs::probe_window_capture(*handle);
    }
    void list_displays() override {
        if (auto* handle = obs()) obs::list_displays(*handle);
    }
    void refresh_device_list(obs::InputRole role) override {
        if (auto* handle = obs()) obs::refresh_device_lists(*handle, role);
    }
    void remember_camera_mic(const std::string& camera, const std::optional<std::string>& microphone) override {
        app_.audio_desk().store_camera_mic(camera, microphone);
    }
    std::optional<std::string> copy_into_media_folder(const std::string& path) override {
        return app_.copy_into_media_folder(path);
    }
    void check_shot_microphone(const Shot& shot) override { app_.audio_desk().check_shot_microphone(shot.id); }
    void set_mono(const std::string& input, bool on) override {
        if (auto* handle = obs()) obs::set_mono(*handle, input, on);
    }
    // Points at the App's own settings, not at a copy, so later changes show through it.
    const settings::AppSettings* app_settings() const override { return &app_.settings_; }
    // The writer goes along as a callback, so the settings code can save within this call and
    // learn at once whether the file was written.
    bool keep_my_layout(const settings::SavedLayout& layout) override {
        return settings::keep_my_layout(app_.settings_, layout, write_now());
    }
    bool delete_my_layout(std::size_t index) override {
        return settings::delete_my_layout(app_.settings_, index, write_now());
    }
    void show_layout_set(show::LayoutSet set) override { settings::show_layout_set(app_.settings_, set, write_now()); }
    // const covers only the link itself; the tour's marks do change. A clipped anchor is noted
    // through its own call, so the marks can tell it from one fully in view.
    void note_anchor(const std::string& name, AnchorRect rect, bool clipped) const override {
        if (clipped)
            app_.tour_marks().note_anchor_clipped(name, rect);
        else
            app_.tour_marks().note_anchor(name, rect);
    }
    // The tiles draw the stills the App already keeps, through the textures the tall tiles use:
    // a newer still replaces the texture, one no frame drew is given back.
    void* still_texture(const std::string& input) const override {
        // Null when there is no still for the input, so the caller needs something else to draw.
        // Ask again each frame instead of keeping the id, because the texture behind it can be
        // replaced or given back.
        const auto texture = app_.picture_desk().input_still_texture(input);
        return texture ? texture->id : nullptr;
    }
    bool portrait_monitor_open() const override { return app_.picture_desk().portrait_monitor_open(); }
    void set_portrait_monitor_open(bool open) override { app_.picture_desk().set_portrait_monitor_open(open); }
    void show_preview_shape(PreviewShape shape) override { app_.picture_desk().show_preview_shape(shape); }
    bool pip_picture_open() const override { return app_.picture_desk().pip_picture_open(); }
    void close_pip_picture() override { app_.picture_desk().close_pip_picture(); }
    void open_pip_view(PipTabView view) override { app_.picture_desk().open_pip_view(view); }
    std::optional<float> box_strip_height(const ShotId& shot) const override {
        return app_.picture_desk().box_strip_height(shot);
    }
    void draw_box_strip(const ShotId& shot, const ScreenRect& rect) override {
        app_.picture_desk().draw_box_strip(shot, rect);
    }
    void set_selected_part_in_portrait(bool in_portrait) override {
        app_.picture_desk().set_selected_part_in_portrait(in_portrait);
    }
    bool portrait_room() const override { return app_.picture_desk().portrait_room(); }
    bool build_picture_items(std::optional<RowShot> shot) override { return app_.picture_desk().build_picture_items(shot); }
    bool has_unsaved_changes() const override { return app_.has_unsaved_changes(); }
    void request_repaint_after(std::chrono::milliseconds delay) override { app_.request_repaint_after(delay); }

private:
    // May be null, and a handle alone does not mean OBS is connected.
    obs::ObsHandle* obs() const { return app_.services_.obs->handle(); }
    // The settings written now, as the operator's layouts are: false when the file could not be.
    settings::WriteNow write_now() const {
        // Writes the settings it is handed, which need not be the App's own. The failure flag is
        // read right after the save because it speaks of the last one. The lambda captures this
        // link, so it must not be kept beyond the link's life.
        return [this](const settings::AppSettings& settings) {
            app_.settings_file_->save(settings);
            return !app_.settings_file_->last_save_failed();
        };
    }
    App& app_;
};

std::unique_ptr<BuildHooks> build_hooks(App& app) { return std::make_unique<BuildLink>(app); }

}  // namespace app

// Where Build puts its panels on the main window.
namespace app {

// Example: a 1920x1080 window from 0,0 with a 1920x1080 canvas, caption 20, nothing kept below, no
// docked side and the centre shown. The right margin is 680, leaving a width of 1232; the fitted
// height is (1232 - 8) / 2.34, about 523, under the limit of 736. The monitors end at y 543 and
// the frame runs from 551 to 1020.
BuildScreen build_screen(float x0, float y0, float x1, float y1, float canvas_width, float canvas_height,
                         float caption, float kept_below, BuildColumns columns) {
    BuildScreen out;
    const bool known = canvas_width > 0 && canvas_height > 0;
    // An unknown canvas counts as 16:9. The clamp keeps an extreme one usable: 10000x100 counts as
    // 4. A square canvas is not wide, so it gets neither the extra width nor the gap.
    const float c = known ? std::clamp(canvas_width / canvas_height, 0.25f, 4.0f) : 16.0f / 9.0f;
    const bool wide = known ? canvas_width > canvas_height : true;
    const float a = wide ? c + 0.5625f : c;
    const float g = wide ? 8.0f : 0.0f;
    // A docked side panel is as wide as the column layout makes it; the gap of 8 is the margin's.
    out.right_margin = columns.side > 0 && std::isfinite(columns.side) ? columns.side + 8
                                                                       : std::clamp(0.4f * (x1 - x0), 460.0f, 680.0f);
    const float w = (x1 - out.right_margin) - 8 - x0;
    // At this height the frame below the monitors still has 256 left, before kept_below is taken
    // off.
    const float limit = (y1 - 60) - y0 - 230 - 8 - 26 - caption;
    const float fitted = (w - g) / a;
    float h = std::isfinite(fitted) ? std::min(fitted, limit) : limit;
    // The floor beats the limit: a window 400 high with caption 20 has a limit of 56 but gets 120.
    h = std::max(h, 120.0f);
    out.picture_height = h;
    out.monitors = {x0, y0, x0 + a * h + g, y0 + h + caption};
    // With the centre hidden the monitors shrink to an empty rectangle and the frame starts at the
    // top; picture_height keeps its value.
    if (!columns.centre_shown) out.monitors = {x0, y0, x0, y0};
    const float frame_top = columns.centre_shown ? out.monitors.y1 + 8 : y0;
    // A negative kept_below counts as 0, and the bottom cannot rise above the top.
    const float frame_bottom = std::max(frame_top, y1 - 60 - std::max(kept_below, 0.0f));
    out.build_frame = {x0, frame_top, x1 - out.right_margin - 8, frame_bottom};
    const auto& f = out.build_frame;
    // A frame under 12 wide or high gives an empty area, not an inverted one.
    out.build_area = {f.x0 + 6, f.y0 + 6, std::max(f.x0 + 6, f.x1 - 6), std::max(f.y0 + 6, f.y1 - 6)};
    return out;
}

}  // namespace app

namespace app {

// The order of the tests decides. In Build mode only the dock counts; otherwise floating wins over
// the side panel, which needs both its tab shown and a dock rectangle.
RowsWindowPlace rows_window_place(const RowsWindowFacts& f) {
    using Kind = RowsWindowPlace::Kind;
    if (f.build_mode) return f.build_dock ? RowsWindowPlace{Kind::Docked, *f.build_dock} : RowsWindowPlace{};
    // Show mode holds Build only on the tour's own screens.
    if (!f.tour_step || f.live_guests_up || f.tour_current_screens) return {};
    if (f.build_floats) return {Kind::Floating, {}};
    if (f.build_tab_shown && f.side_dock) return {Kind::Docked, *f.side_dock};
    return {};
}

}  // namespace app
