#pragma once
// A modal dialog of the window: drawn over a backdrop that darkens the window and takes every
// click beside the dialog. The dialog takes the keyboard once, when it opens; after that nothing
// focuses it from frame to frame (which would make the toolkit let go of the button being pressed
// or the field being typed into), only when another window has taken the keyboard from it.
#include <imgui.h>

namespace app::ui {

struct ModalPlace {
    ImVec2 centre{-1, -1};  // where its centre goes; the window's centre when unset
    float min_width = 0;
    float max_width = 0;  // 0: no limit
};

inline constexpr ImGuiWindowFlags dialog_flags = ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize |
                                                 ImGuiWindowFlags_NoSavedSettings |
                                                 ImGuiWindowFlags_AlwaysAutoResize;

// Draws the backdrop and begins the dialog's window (`title` may carry "###id"); always ended
// with end_modal(). True while its body is to be drawn. `open`, when given, gets a close button
// that sets it false.
bool begin_modal(const char* title, bool* open, ImGuiWindowFlags flags = dialog_flags, const ModalPlace& place = {});
void end_modal();

// The key was pressed while the dialog being drawn has the keyboard (not one of its pop-ups).
bool modal_key_pressed(ImGuiKey key);

// A modal dialog is up (drawn this frame or the last): keys meant for the window behind it
// (Space for TAKE, Ctrl+Z) do nothing.
bool modal_dialog_up();

}  // namespace app::ui
