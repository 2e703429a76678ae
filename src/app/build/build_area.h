#pragma once
// What the App keeps for Build: the desk behind the rows panel and the cue Build panel, the hooks
// that reach the rest of the App, and the cue Build panel's own state.
#include "app/build/build_desk.h"
#include "app/build/build_screen.h"
#include "app/cues/cue_cards.h"
#include "app/main_windows/folder_pick.h"
#include "ptz/camera_id.h"
#include "app/ui/cue_build_panel.h"

#include <filesystem>
#include <map>
#include <functional>
#include <memory>

namespace app {

// Build's hooks answered by functions the App gives.
struct FunctionBuildHooks : BuildHooks {
    std::function<void(const std::string&)> status;
    std::function<AppMode()> current_mode;
    std::function<SideTab()> tab;
    std::function<void(SideTab)> set_tab;
    std::function<void()> properties;
    std::function<std::vector<show::LayoutTemplate>*()> templates;
    std::function<void()> save;
    std::function<void()> save_the_show;
    std::function<void()> obs_lists;
    std::function<void(const std::string&)> input_properties, input_filters, page_reload;
    std::function<void()> window_probe, display_list, forget_capture_choice;
    std::function<void(obs::InputRole)> device_list;
    std::function<void(const std::string&, const std::optional<std::string>&)> camera_mic;
    std::function<std::optional<std::string>(const std::string&)> copy_to_media;
    std::function<void(const Shot&)> mic_check;
    std::function<void(const std::string&, bool)> mono;
    std::function<settings::AppSettings*()> settings_of;
    std::function<bool()> save_now;
    std::function<void(const std::string&, AnchorRect, bool)> anchor;
    std::function<void*(const std::string&)> still;
    void set_status(const std::string& text) override { status(text); }
    AppMode mode() const override { return current_mode(); }
    SideTab side_tab() const override { return tab(); }
    void set_side_tab(SideTab to) override { set_tab(to); }
    void show_properties() override {
        if (properties) properties();
    }
    std::vector<show::LayoutTemplate>* layout_templates() override { return templates(); }
    void save_settings() override { save(); }
    void save_show() override { save_the_show(); }
    void refresh_obs_lists() override { obs_lists(); }
    void open_input_properties(const std::string& input) override { input_properties(input); }
    void open_input_filters(const std::string& input) override { input_filters(input); }
    void reload_page(const std::string& input) override {
        if (page_reload) page_reload(input);
    }
    void probe_window_capture() override { window_probe(); }
    void list_displays() override { display_list(); }
    void refresh_device_list(obs::InputRole role) override { device_list(role); }
    void reset_draft_capture_choice() override { forget_capture_choice(); }
    void remember_camera_mic(const std::string& camera, const std::optional<std::string>& microphone) override {
        camera_mic(camera, microphone);
    }
    std::optional<std::string> copy_into_media_folder(const std::string& path) override { return copy_to_media(path); }
    void check_shot_microphone(const Shot& shot) override { mic_check(shot); }
    void set_mono(const std::string& input, bool on) override { mono(input, on); }
    settings::AppSettings* app_settings() override { return settings_of ? settings_of() : nullptr; }
    bool save_settings_now() override { return save_now ? save_now() : false; }
    void note_anchor(const std::string& name, AnchorRect rect, bool clipped) const override {
        if (anchor) anchor(name, rect, clipped);
    }
    void* still_texture(const std::string& input) const override { return still ? still(input) : nullptr; }
};

struct BuildArea {
    FunctionBuildHooks hooks;
    std::unique_ptr<BuildDesk> desk;
    ui::CueBuildPanelState cue_panel;
    // The Library's pick as last seen, and what it was made for.
    std::optional<std::filesystem::path> library_pick;
    std::optional<ui::FileViewTarget> file_view;
    // The guest chosen last, and the Build selection when it was chosen: another selection in
    // Build ends the guest's face.
    std::optional<std::string> guest_seen;
    BuildSelection guest_selected_with;
    // Reported by the central panel each frame in Build: the rows panel's docked place, the
    // right margin left to the side panel, and the height the Audio Out took under the Build area.
    std::optional<BuildRect> dock;
    float right_margin = 0;
    float audio_height = 0;
    // The capture lists asked of OBS since the shot draft opened: each once per opening.
    bool window_list_asked = false;
    bool display_list_asked = false;
    // OBS's system sound devices, for an Audio draft that takes the system's sound, and the
    // kind of device list the draft asked for (once per kind while it is missing).
    std::optional<std::vector<NamedDevice>> system_audio_devices;
    std::optional<show::AudioCaptureMode> draft_devices_asked;
    // The application whose windows a screen capture's window list shows, in Properties.
    std::optional<std::string> capture_app;
    // What the side panel asked this frame; carried out right after the side areas.
    SidePanelRequests side_requests;
    // The draft was complete on its own last frame: it is added when it turns complete.
    bool draft_ready = false;
    // The open-file dialog opened by the draft's "📂 Browse…", while it is open.
    std::shared_ptr<FolderPick> draft_browse;
    // The USB cameras behind camera devices, looked up for the selected shot's PTZ sharing.
    std::map<std::string, std::optional<ptz::UsbCameraId>> usb_cameras;
    std::optional<ShotId> usb_cameras_for;
    // Properties' "📂 Change File…" dialog while it is open, and the shot it is for.
    std::shared_ptr<FolderPick> shot_browse;
    std::optional<ShotId> shot_browse_for;
    // The cue properties card's name and length as typed, for the cue they belong to.
    std::optional<CueRowBuffers> cue_card_row;
    // The device lists were asked for the selected shot (once per selection).
    std::optional<ShotId> devices_asked_for;
    bool banner_editor_open = false;  // a lower third's backing and font rows in its Source tab
    // The draft whose words "🅰 Edit text…" opened in its chooser, while it is the draft.
    std::optional<ShotId> draft_words_for;
    // The slide show draft the Slides editor was opened on by itself (once per draft).
    std::optional<ShotId> draft_slides_for;
};

}  // namespace app
