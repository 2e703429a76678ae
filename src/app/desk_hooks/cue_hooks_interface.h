#pragma once
// What the cue desk asks of the rest of the application: the mode, the guided tour, the live
// guests, the Build editor and PTZ cameras. Every default does nothing; those the App must
// answer say once in the log that they are not in this build.
#include "app/app_state.h"
#include "app/show/show_model.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace app {

class CueHooks {
public:
    virtual ~CueHooks() = default;
    virtual AppMode mode() const { return AppMode::Show; }
    // A guided tour runs from a show whose tour does not use the current screens.
    virtual bool tour_screens() const { return false; }
    // Streaming, recording, or rehearsing with on-air rules: Program counts as on air.
    virtual bool on_air_rules() const { return false; }
    // Show's side panel shows its Build tab, or the rows panel's Build toggle is on.
    virtual bool build_panel_open() const { return false; }
    virtual bool rundown_sheet_running() const { return false; }
    // The live guest stage: whether it runs, and putting a Live guests cue's guests up.
    virtual bool live_stage_active() const { return false; }
    virtual void stage_live_guests();
    // The side panel's tab for a selected shot: Guests for a guest, else Feeds.
    virtual void show_side_tab(SideTab tab) { (void)tab; }
    // What the Build editor holds open (the shot being edited, the unsaved new shot) is dropped.
    virtual void drop_open_build_edits() {}
    // The next frame matches window-capture shots to their windows again.
    virtual void rematch_capture_windows() {}
    // The Preview monitor's reframe marker and its pending focus-only request are cleared.
    virtual void clear_preview_reframe() {}
    // PTZ cameras. A device id that names a USB camera; its controller ready with pan and tilt
    // known; the aim last sent to it.
    virtual bool is_usb_camera(const std::string& device) const;
    virtual bool ptz_ready(const std::string& device) const { (void)device; return false; }
    virtual std::optional<std::pair<float, float>> last_aim(const std::string& device) const {
        (void)device;
        return std::nullopt;
    }
    virtual void send_ptz_move(const Shot& shot, std::uint8_t slot);
    virtual void start_ptz_focus_search(const ShotId& shot, std::uint8_t slot);
    // A still of the preset is taken once the camera has had time to get there.
    virtual void ptz_still_due(const ShotId& shot, std::uint8_t slot);
    // The preset's still shown in Preview in place of a camera on air; whether it was.
    virtual bool stage_ptz_placeholder(const Shot& shot, std::uint8_t slot);
    virtual void set_shot_zoom(const ShotId& shot, SceneSide side, float zoom, float x, float y);
    // The PTZ panel's pending request: its focus jobs stop and the camera gets its focus back.
    virtual void send_pending_ptz_move() {}
    // The rundown panel's "🔨  Build the rundown", and the rundown sheet's two items drawn inside
    // its menu.
    virtual void switch_to_build() {}
    virtual void rundown_sheet_menu_items() {}

protected:
    // Logs once per kind that a neighbouring subsystem is not in this build.
    void not_available(const char* what) const;
};

}  // namespace app
