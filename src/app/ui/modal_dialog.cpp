#include "app/ui/modal_dialog.h"

#include "app/ui/widgets.h"

#include <imgui_internal.h>

#include <cfloat>
#include <string>

namespace app::ui {

namespace {

thread_local int modal_drawn_in_frame = -10;

int display_index(const ImGuiContext& g, const ImGuiWindow* window) {
    for (int i = 0; i < g.Windows.Size; ++i)
        if (g.Windows[i] == window) return i;
    return -1;
}

// The backdrop right behind the dialog and both over every other window; the dialog's own
// pop-ups (a list it opened, a hover text) stay over it.
void keep_in_front(ImGuiWindow* backdrop, ImGuiWindow* dialog) {
    ImGuiContext& g = *ImGui::GetCurrentContext();
    const int b = display_index(g, backdrop), d = display_index(g, dialog);
    bool reorder = b < 0 || d < 0 || b > d;
    for (int i = b + 1; !reorder && i < g.Windows.Size; ++i) {
        const ImGuiWindow* w = g.Windows[i];
        if (w == dialog || !w->Active || w->RootWindow != w) continue;
        if (w->Flags & (ImGuiWindowFlags_Popup | ImGuiWindowFlags_Tooltip | ImGuiWindowFlags_ChildMenu)) continue;
        reorder = true;
    }
    if (!reorder) return;
    ImGui::BringWindowToDisplayFront(backdrop);
    ImGui::BringWindowToDisplayFront(dialog);
}

}  // namespace

bool begin_modal(const char* title, bool* open, ImGuiWindowFlags flags, const ModalPlace& place) {
    ImGuiContext& g = *ImGui::GetCurrentContext();
    modal_drawn_in_frame = ImGui::GetFrameCount();
    const ImGuiViewport* viewport = ImGui::GetMainViewport();

    ImGui::SetNextWindowPos(viewport->Pos);
    ImGui::SetNextWindowSize(viewport->Size);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImGui::GetStyleColorVec4(ImGuiCol_ModalWindowDimBg));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    // Named after the dialog's id, never with its "###", which would make it the dialog's own window.
    const std::string_view named(title);
    const auto id_part = named.find("###");
    const std::string backdrop_name =
        "##backdrop_" + std::string(id_part == std::string_view::npos ? named : named.substr(id_part + 3));
    ImGui::Begin(backdrop_name.c_str(), nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoBringToFrontOnFocus |
                     ImGuiWindowFlags_NoNav);
    ImGuiWindow* backdrop = ImGui::GetCurrentWindow();
    ImGui::End();
    ImGui::PopStyleVar();
    ImGui::PopStyleColor();

    note_window(visible_label(title));
    const ImVec2 centre = place.centre.x >= 0 ? place.centre : viewport->GetCenter();
    ImGui::SetNextWindowPos(centre, ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    if (place.min_width > 0 || place.max_width > 0)
        ImGui::SetNextWindowSizeConstraints(ImVec2(place.min_width, 0),
                                            ImVec2(place.max_width > 0 ? place.max_width : FLT_MAX, FLT_MAX));
    // The keyboard once, as the dialog opens.
    const ImGuiWindow* before = ImGui::FindWindowByName(title);
    if (!before || !before->WasActive) ImGui::SetNextWindowFocus();
    const bool shown = ImGui::Begin(title, open, flags | ImGuiWindowFlags_NoCollapse);
    ImGuiWindow* dialog = ImGui::GetCurrentWindow();
    keep_in_front(backdrop, dialog);
    // A click beside the dialog, or a window that came up meanwhile, took the keyboard: it goes
    // back to the dialog (its own pop-ups keep it).
    const ImGuiWindow* keyboard = g.NavWindow ? g.NavWindow->RootWindow : nullptr;
    if (keyboard && keyboard != dialog && !(keyboard->Flags & (ImGuiWindowFlags_Popup | ImGuiWindowFlags_Tooltip)))
        ImGui::FocusWindow(dialog);
    return shown;
}

void end_modal() { ImGui::End(); }

bool modal_key_pressed(ImGuiKey key) {
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    return g.CurrentWindow && g.NavWindow == g.CurrentWindow->RootWindow &&
           ImGui::IsKeyPressed(ImGui::GetKeyIndex(key), false);
}

bool modal_dialog_up() {
    return ImGui::GetCurrentContext() && ImGui::GetFrameCount() - modal_drawn_in_frame <= 1;
}

}  // namespace app::ui
