// The Source tab of the selected shot's Properties, with what it reads from the App and the
// requests it leaves carried out.
#include "app/app.h"
#include "app/build/build_area.h"
#include "app/build/draft_browse.h"
#include "app/not_available.h"
#include "app/show/show_model.h"
#include "app/ui/properties_source_tab.h"
#include "obs/device_lists.h"

#include <fmt/format.h>

namespace {

// A request whose work this build does not have yet: said on the status line.
void not_yet(App& app, const char* what) {
    app::note_not_available(what);
    app.set_status(app::not_available_text(what), true);
}

}  // namespace

// One frame of the tab, in three steps: facts are gathered, the tab is drawn and notes its wishes
// in requests, then those wishes are carried out. The facts point at the show's camera list, so
// that list must stay put until the drawing is over.
void App::properties_source_body(app::Shot& shot) {
    build();
    auto& area = *build_area_;
    const auto sel = show_->selection;
    app::ui::SourceTabFacts facts;
    facts.on_program = show_->program.holds(shot.id);
    facts.in_preview = show_->preview.holds(shot.id);
    // A tour step switches the cue parts off in Build mode, unless the tour runs on the current
    // screens.
    facts.cue_parts_mode = mode_ == app::AppMode::Build && (!tour_.step || show_file_.tour_current_screens);
    facts.privacy = settings_.mask_private_info;
    facts.media_folder_set = settings_.media_folder && !settings_.media_folder->empty();
    facts.show_media_folder = show_media_folder();
    facts.cameras = &show_->camera_devices;
    if (shot.source_type == show::SourceType::ScreenCapture) {
        const bool window = shot.capture_mode == show::CaptureMode::Window;
        // Three cases: no list yet leaves both error and choices unset, an empty list becomes the
        // error text, and a filled one becomes the choices. A tab can so tell "not asked" from
        // "nothing found".
        if (const auto& listed = window ? facts_.capture_windows : facts_.capture_displays) {
            if (listed->empty()) facts.capture_error = window ? "OBS listed no windows." : "OBS listed no displays.";
            else {
                facts.capture_choices.emplace();
                for (const auto& entry : *listed) facts.capture_choices->emplace_back(entry.name, entry.value);
            }
        }
    }
    app::ui::SourceTabRequests requests;
    app::ui::properties_source_tab(shot, facts, requests);
    ptz_section(shot);
    area.cue_panel.words_field = requests.words_field;

    // While a dialog is open a second click starts no other. The shot's id is kept beside the
    // pick, because the selection may have moved on by the time a file is chosen.
    if (requests.change_file && !area.shot_browse) {
        area.shot_browse = std::make_shared<app::FolderPick>();
        area.shot_browse_for = shot.id;
        app::start_open_file_pick(*area.shot_browse, "Choose a file");
    }
    // The lists are asked once per selected shot, not every frame while they are missing.
    if ((requests.fetch_devices || requests.fetch_captures) && area.devices_asked_for != shot.id) {
        area.devices_asked_for = shot.id;
        if (requests.fetch_devices) ask_device_lists();
        if (requests.fetch_captures) {
            // Asking needs both a handle and a live connection; the capture mode then picks
            // windows or displays, the same split as the facts above.
            if (auto* handle = services_.obs->handle(); handle && services_.obs->is_connected()) {
                if (shot.capture_mode == show::CaptureMode::Window) obs::probe_window_capture(*handle);
                else obs::list_displays(*handle);
            }
        }
    }
    // The camera is set by the selection's row and index rather than through shot, so it needs a
    // selection that is a shot.
    if (requests.camera_pick && sel.is_shot()) {
        const auto device = *requests.camera_pick;
        show_->set_slot_source(sel.row, sel.shot, show::SourceType::Camera, device.id, device.name);
    }
    if (requests.reapply_capture) show_->commit_shot_edit(shot);
    // From here on the wishes change nothing in the show and are answered with a message only.
    if (requests.add_to_library) not_yet(*this, "Adding a shot's file to the Library");
    if (requests.image_mode) not_yet(*this, "Switching a picture shot between a file and a solid colour");
    if (requests.edit_text) not_yet(*this, "The text editor");
    if (requests.banner_editor) not_yet(*this, "The banner editor");
    if (requests.capture_kind) not_yet(*this, "Switching a screen capture between a display and a window");
}
