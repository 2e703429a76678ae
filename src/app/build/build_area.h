#pragma once
// What BuildDesk keeps for the window's Build area between frames: the cue Build panel's own
// state, the dialogs it opened and the side panel's requests of the frame.
#include "app/build/build_desk.h"
#include "app/build/build_screen.h"
#include "app/ui/cue_properties_row.h"
#include "app/ui/folder_pick.h"
#include "ptz/camera_id.h"
#include "app/build/cue_build_panel.h"

#include <filesystem>
#include <map>
#include <memory>

namespace app {

struct BuildArea {
    ui::CueBuildPanelState cue_panel;
    // The Library's pick as last seen, and what it was made for.
    std::optional<std::filesystem::path> library_pick;
    std::optional<ui::FileViewTarget> file_view;
    // The guest chosen last, and the Build selection when it was chosen: another selection in
    // Build ends the guest's face.
    std::optional<std::string> guest_seen;
    BuildSelection guest_selected_with;
    // Whether a box's list of kinds was open when the guest was chosen, as the frame that chose
    // them ended (a click that chooses a guest closes the list): its opening or closing later
    // ends the guest's face too.
    std::optional<bool> guest_chooser_open_with;
    // A box's list of kinds open in the last frame drawn, and seen open so far in this one.
    bool box_chooser_open = false;
    bool box_chooser_seen = false;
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
