// The "🎛 Stream Deck keys" window in the frame: its body over this frame's working copy, then
// the change saved at once and the deck's faces rebuilt on the next frame.
#include "app/deck/deck_desk.h"

#include "app/deck/deck_window.h"
#include "app/desk_context.h"
#include "app/ui/widgets.h"

#include <imgui.h>

namespace app {

void DeckDesk::deck_window() {
    auto edit = deck_window_start(deck_, context_.settings());
    bool open = true;
    ImGui::SetNextWindowSize(ImVec2(0, 0), ImGuiCond_Always);
    if (ImGui::Begin("🎛 Stream Deck keys", &open, ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize)) {
        app::ui::note_window("🎛 Stream Deck keys");
        app::deck_window(deck_, deck_facts(), edit, context_.now());
    }
    ImGui::End();
    if (deck_window_edited(edit)) {
        context_.store_deck_pages(edit.keys, deck_pages_kept(edit));
        deck_window_stored(deck_, context_.settings(), edit);
        deck_.faces_at = context_.now() - std::chrono::seconds(1);
    }
    if (!open) {
        deck_.keys_window_open = false;
        deck_.editor_key.reset();
    }
}

}  // namespace app
