/*
 * Draws the Tools menu from a snapshot of facts and turns clicks into flags in the caller's
 * requests; no action is carried out here. A flag is raised but not lowered, so it stays up until
 * the caller swaps the struct for a fresh one. The label and status-line functions at the end
 * build text from their arguments and hold no state.
 */
#include "app/tools/tools_menu.h"

#include "app/ui/tour_anchor_sink.h"
#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <imgui.h>

namespace app {

namespace {

// One item: raises its request and closes the menu when used.
void item(const std::string& label, bool enabled, const char* hover, bool& request) {
    // `request` is left alone when the item isn't used: writing false here would wipe a request
    // already raised and not yet carried out.
    if (ui::button(label, enabled, hover)) {
        request = true;
        ImGui::CloseCurrentPopup();
    }
}

}  // namespace

void tools_menu_body(const ToolsMenuFacts& facts, ToolsRequests& requests) {
    // The checkbox flips this copy, which is then dropped. The tick changes for good once the
    // toggle has been carried out and the next facts report it, so the request means "flip", not
    // "set to this value".
    bool flag = facts.rehearsing;
    if (ui::checkbox("Rehearse with on-air rules", flag,
                     "Treat Program as on air while not streaming or recording: a PTZ camera on air stays still (its "
                     "placeholder in Preview, the light sweep at TAKE), and Build doesn't open the cue on air. Off: "
                     "nothing is locked until you stream or record.")) {
        requests.rehearse_toggled = true;
        // One opening of the menu raises the request once.
        ImGui::CloseCurrentPopup();
    }
    ui::note_anchor("rehearse");
    ImGui::Separator();
    // The hover text shows only while the item can be used.
    const char* clear_hover =
        "Take every layer off air and empty every Preview, back to the grey state before anything was staged. Shots, "
        "layers and the show are untouched — this only clears what is on air.";
    item(clear_to_standby_label(facts.layers_live), facts.obs_connected, facts.obs_connected ? clear_hover : nullptr,
         requests.clear_to_standby);
    ImGui::Separator();
    item("🎚 Level the show's sound…", true,
         "Every live sound (the game, each mic) to the same level, one at a time, with its fader back to 0 dB",
         requests.level_sound);
    ImGui::Separator();
    item(resync_all_label(facts.drifted), true,
         "Push every shot's settings back to OBS. Shots currently on air are skipped — pushing settings can reload a "
         "clip.",
         requests.resync_all);
    ImGui::Separator();
    item("🔄 Refresh Media Library", true,
         "Re-read the media folder — use after adding or removing files outside Korvane.", requests.refresh_library);
    ImGui::Separator();
    item("🎛 Stream Deck keys…", true,
         "What each key of the Stream Deck does: pick a key, choose from a list. Pages of keys, and back to the "
         "standard ones.",
         requests.deck_keys_window);
    // The facts pick one of the two items, so a single drawing can't raise both connect and
    // disconnect.
    if (facts.deck_connected)
        item("🎛 Disconnect Stream Deck", true, nullptr, requests.deck_disconnect);
    else
        item("🎛 Connect Stream Deck", true,
             "Cues on the top keys, the show keys, a page key and TAKE last (Tools › Stream Deck keys changes them). "
             "Another program that has the Stream Deck open must let it go first.",
             requests.deck_connect);
}

std::string clear_to_standby_label(std::size_t layers_live) {
    if (layers_live == 0) return "⏹ Clear all layers to standby";
    return fmt::format("⏹ Clear all layers to standby ({} live)", layers_live);
}

std::string resync_all_label(std::size_t drifted) {
    if (drifted == 0) return "⟳ Resync all shots to OBS";
    return fmt::format("⟳ Resync all shots to OBS ({} drifted)", drifted);
}

std::string rehearse_toggled_text(bool now_on, bool live, bool camera_held) {
    // Takes the state after the flip, so the toggle must run before this is asked. The camera
    // sentence needs all three: rules off, a held camera, and OBS neither streaming nor recording.
    // (false, false, true) gives it; (false, true, true) falls through to the last line.
    if (now_on) return "Rehearsing with on-air rules: Program is protected as if streaming.";
    if (camera_held && !live)
        return "On-air rules off: nothing is locked until you stream or record, so the camera on Program goes to "
               "Preview's preset now.";
    return "On-air rules off: nothing is locked until you stream or record.";
}

}  // namespace app
