// The Build area's state as the window and the desks around it change it: each change one
// operation, so what they may do to it is listed in one place.
#include "app/build/build_area.h"
#include "app/show/show_model.h"

#include <utility>

namespace app {

// Only the place is dropped; the right margin keeps its last value until note_dock sets both
// again.
void BuildDesk::forget_dock() { area_->dock.reset(); }

void BuildDesk::note_dock(const BuildRect& dock, float right_margin) {
    area_->dock = dock;
    area_->right_margin = right_margin;
}

void BuildDesk::forget_words_field() { area_->cue_panel.words_field = 0; }

void BuildDesk::open_banner_editor() { area_->banner_editor_open = true; }

void BuildDesk::refresh_panel_copy(const Shot& shot) { area_->cue_panel.snapshot = shot; }

void BuildDesk::drop_library_pick() { area_->library_pick.reset(); }

void BuildDesk::take_system_audio_devices(std::vector<NamedDevice> devices) {
    area_->system_audio_devices = std::move(devices);
}

// The exchange sets the flag and returns its old value, so the first call answers true and later
// ones false, until forget_capture_lists_asked clears it. Use window_list_asked() to look without
// using up the one request.
bool BuildDesk::ask_window_list_once() { return !std::exchange(area_->window_list_asked, true); }

bool BuildDesk::ask_display_list_once() { return !std::exchange(area_->display_list_asked, true); }

void BuildDesk::forget_capture_lists_asked() { area_->window_list_asked = area_->display_list_asked = false; }

void BuildDesk::forget_capture_app() { area_->cue_panel.chooser.capture_app.reset(); }

unsigned BuildDesk::words_field() const { return area_->cue_panel.words_field; }

bool BuildDesk::window_list_asked() const { return area_->window_list_asked; }

bool BuildDesk::display_list_asked() const { return area_->display_list_asked; }

const std::optional<std::string>& BuildDesk::capture_app() const { return area_->cue_panel.chooser.capture_app; }

// Tells whether the chosen guest's face still stands, and records what it was chosen with, so
// calling it changes state. After a false the same guest would count as newly chosen on the next
// call, so the caller has to drop its choice.
bool BuildDesk::guest_face_holds(const std::optional<std::string>& chosen) {
    auto& area = *area_;
    if (chosen != area.guest_seen) {
        area.guest_seen = chosen;
        area.guest_selected_with = model_->selection();
        // Left empty until draw_build_area fills it at the end of the frame, so the click that
        // chose the guest and closed the list does not count as the list moving.
        area.guest_chooser_open_with.reset();
    }
    // Comes after the recording above, so that dropping a guest and choosing the same one again
    // counts as a new choice.
    if (!chosen) return false;
    const bool chooser_moved = area.guest_chooser_open_with && *area.guest_chooser_open_with != area.box_chooser_open;
    if (model_->selection() != area.guest_selected_with || chooser_moved) {
        area.guest_seen.reset();
        return false;
    }
    return true;
}

}  // namespace app
