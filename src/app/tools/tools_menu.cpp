#include "app/tools/tools_menu.h"

#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"

#include <imgui.h>

namespace app {

void tools_menu_body(bool rehearsing, ToolsRequests& requests) {
    bool flag = rehearsing;
    if (ui::checkbox("Rehearse with on-air rules", flag,
                     "Treat Program as on air while not streaming or recording: a PTZ camera on air stays still (its "
                     "placeholder in Preview, the light sweep at TAKE), and Build doesn't open the cue on air. Off: "
                     "nothing is locked until you stream or record.")) {
        requests.rehearse_toggled = true;
        // One opening of the menu raises the request once.
        ImGui::CloseCurrentPopup();
    }
    if (ui::button("🔄 Refresh Media Library", true,
                   "Re-read the media folder — use after adding or removing files outside Korvane.")) {
        requests.refresh_library = true;
        ImGui::CloseCurrentPopup();
    }
    if (ui::button("🎚 Level the show's sound…", true,
                   "Every live sound (the game, each mic) to the same level, one at a time, with its fader back to 0 dB")) {
        requests.level_sound = true;
        ImGui::CloseCurrentPopup();
    }
    ImGui::Separator();
    ui::button("Not available yet", false);
}

std::string rehearse_toggled_text(bool now_on, bool live, bool camera_held) {
    if (now_on) return "Rehearsing with on-air rules: Program is protected as if streaming.";
    if (camera_held && !live)
        return "On-air rules off: nothing is locked until you stream or record, so the camera on Program goes to "
               "Preview's preset now.";
    return "On-air rules off: nothing is locked until you stream or record.";
}

}  // namespace app
