// File › Check Media… and Show Content… (drawn by its desk): the windows that inspect the open
// show, and the restore of a shot whose trimmed or cropped copy went missing.
#include "app/main_windows/main_windows_desk.h"

#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/show/show_model.h"
#include "settings/app_settings.h"
#include "app/desk_hooks/show_file_port.h"

#include "app/ui/window_frame.h"
#include "app/desk_hooks/show_content_port.h"
#include "app/desk_hooks/staging_obs_port.h"
#include "app/status_line.h"
#include "app/show/media_gathering.h"
#include "app/ui/text_fit.h"
#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <filesystem>
#include <utility>

// Points a shot back at the file its edited copy was made from. An unknown shot, or one with no
// original or an empty one, is left alone without a message.
void app::MainWindowsDesk::restore_original(const app::ShotId& id) {
    const app::Shot* found = show_.shot_by_id(id);
    if (!found) return;
    // The changes are made on a copy, and the show sees them only when `update_shot` is given the
    // finished shot.
    app::Shot shot = *found;
    if (!shot.original_source_ref || shot.original_source_ref->empty()) return;
    // Copied out because the field is cleared below, while the path is still needed for the status
    // message.
    const std::string original = *shot.original_source_ref;
    shot.source_ref = original;
    // The in point returns to zero and the out point is dropped, so no trim is carried over to the
    // original.
    shot.time_in = 0;
    shot.time_out.reset();
    shot.original_source_ref.reset();
    show_.update_shot(shot);
    // On air the edit waits for the shot to leave Program, as every on-air edit does; elsewhere
    // the input plays the original from its start at once.
    show_.apply_shot_change(shot, true);
    // A shot on air must not jump back to its start, and a shot without an input has nothing to
    // restart.
    if (!show_.is_on_air(shot.id) && !shot.input_name.empty())
        hooks_.staging_obs().restart_media({shot.input_name, 0.0f});
    ctx_.say(fmt::format("Restored {} to {}", shot.name, original));
}

void app::MainWindowsDesk::draw_show_utility_windows() {
    auto& w = windows_;
    if (w.missing_media_open) {
        bool open = true;
        // The button only notes the shot's ID here. Restoring waits until the window has ended,
        // because `missing` and `entry` refer to the live list, which `forget_missing_media` is
        // about to alter.
        std::optional<app::ShotId> restore;
        if (app::begin_centred_window("⚠ Missing Media", open, 620, true)) {
            // Paths are masked only while the setting is on and the operator has not revealed
            // them; the Start screen's folder line uses the same test.
            const auto shown = [&](const std::string& path) {
                return app::display_path(std::filesystem::path(path), ctx_.settings().mask_private_info && !w.paths_revealed,
                                         app::home_dir_text());
            };
            const auto& missing = show_files_.show_file().missing_media;
            if (missing.empty()) {
                app::ui::text("Every file this show points at is on this machine.");
            } else {
                ImGui::PushTextWrapPos(0.0f);
                app::ui::text("These shots point at files that aren't on this machine. They'll play as nothing until "
                              "the file is back or the shot is repointed.");
                ImGui::PopTextWrapPos();
                app::ui::separator(6);
                // As tall as its blocks (two lines and a button row each), at most 380 points.
                const float block = 4 + ImGui::GetTextLineHeightWithSpacing() * 2 + ImGui::GetFrameHeightWithSpacing();
                // With blocks of 70 points, three entries take 210 plus the padding, while six
                // would need 420 and are held to 380, the rest being reached by scrolling.
                const float height = std::min(380.0f, block * static_cast<float>(missing.size()) +
                                                          ImGui::GetStyle().WindowPadding.y);
                ImGui::BeginChild("##missing_media_list", ImVec2(0, height));
                for (std::size_t i = 0; i < missing.size(); ++i) {
                    const auto& entry = missing[i];
                    // The restore button has the same label in each block, so the index is needed
                    // to keep their IDs apart.
                    ImGui::PushID(static_cast<int>(i));
                    ImGui::Dummy(ImVec2(0, 4));
                    app::ui::text(fmt::format("{} — {}", entry.layer_name, entry.shot_name));
                    app::ui::weak_text(shown(entry.path));
                    // Without a known original there is nothing to restore to, so such an entry
                    // gets advice in place of a button.
                    if (!entry.made_from) {
                        app::ui::weak_text("No original to fall back on — repoint or re-add this shot from the Library.");
                    } else {
                        const auto hover = fmt::format(
                            "Points this shot back at {}. This shot was trimmed or cropped, and that edit is what went "
                            "missing — restoring gives you the untouched file, not the edited one.",
                            shown(*entry.made_from));
                        if (app::ui::button("↺ Use the original", true, hover.c_str()))
                            restore = entry.id;
                        ImGui::SameLine();
                        app::ui::weak_text("the untouched source is still here");
                    }
                    ImGui::PopID();
                }
                ImGui::EndChild();
            }
        }
        ImGui::End();
        if (restore) {
            restore_original(*restore);
            show_files_.forget_missing_media(*restore);
        }
        if (!open) w.missing_media_open = false;
    }
    // Outside the block above, so this call is made whether or not the missing media window is
    // open.
    show_content_.show_content_window(ctx_.settings().mask_private_info && !w.paths_revealed);
}
