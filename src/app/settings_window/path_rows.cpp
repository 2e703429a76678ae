// The path rows of the Settings window: a field that hides the home folder while the privacy
// setting is on, "Browse…" and "Recent ▾", every pick going through the folder-change check.
#include "app/settings_window/settings_window_desk.h"

#include "app/desk_context.h"

#include "settings/folder_setting.h"
#include "app/settings_window/settings_texts.h"
#include "app/status_line.h"
#include "app/ui/pick_lists.h"
#include "app/ui/text_fit.h"
#include "app/ui/widgets.h"
#include "base/unicode_text.h"
#include "private_obs/discovery.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <cstdlib>

namespace t = app::texts::settings_window;

namespace {

// An unset HOME and an empty one both count as no home folder.
std::optional<std::string> home_folder() {
    const char* home = std::getenv("HOME");
    if (!home || !*home) return std::nullopt;
    return std::string(home);
}

}  // namespace

// Writes each change into `text` at once but returns true only when an edit is finished, so
// callers can hold back their check until then. While masked, the field draws a shortened copy and
// turns it back into a full path on a change.
bool app::SettingsWindowDesk::path_field(const std::string& id, std::string& text) {
    const auto* recorder = app::ui::recorder();
    // Text that the recorder types into this field counts as finished in the frame it changes,
    // without waiting for the field to lose the keyboard.
    const bool typed = recorder && recorder->type.contains(id);
    const auto& settings = ctx_.settings();
    const bool masked = settings.mask_private_info && !hooks_.paths_revealed();
    const auto home = home_folder();
    // The field being edited shows the whole path, from the click that takes the keyboard on:
    // that click lands where the field was drawn the frame before.
    const ImGuiID field = ImGui::GetID(("##field_" + id).c_str());
    // The field's rectangle is kept in the window's storage under the four ids after its own. On
    // the first frame all four read as 0, so the width test below fails and no click is taken for
    // this field.
    ImGuiStorage& drawn_at = *ImGui::GetStateStorage();
    const ImVec2 last_min(drawn_at.GetFloat(field + 1), drawn_at.GetFloat(field + 2));
    const ImVec2 last_max(drawn_at.GetFloat(field + 3), drawn_at.GetFloat(field + 4));
    // The final false turns off clipping of the rectangle to the current clip area; the window
    // hover test guards against clicks meant for a window on top.
    const bool editing = ImGui::GetActiveID() == field ||
                         (ImGui::IsMouseClicked(ImGuiMouseButton_Left) && ImGui::IsWindowHovered() &&
                          last_max.x > last_min.x && ImGui::IsMouseHoveringRect(last_min, last_max, false));
    bool changed = false;
    if (!masked || editing) {
        changed = app::ui::text_field(id, text, 280);
        // A field taken in by the keyboard alone opened on the "~" form.
        if (changed && masked) text = app::expand_home(text, home);
    } else {
        // With /home/u as home, /home/u/clips is shown as ~/clips, and an edit to ~/clips2 is
        // stored as /home/u/clips2. Without an edit `text` is left untouched.
        std::string shown = app::mask_home_dir(text, home);
        if (app::ui::text_field(id, shown, 280)) {
            text = app::expand_home(shown, home);
            changed = true;
        }
    }
    // These calls and the one in the return refer to the last item, so no other widget may come
    // between them and the text field.
    drawn_at.SetFloat(field + 1, ImGui::GetItemRectMin().x);
    drawn_at.SetFloat(field + 2, ImGui::GetItemRectMin().y);
    drawn_at.SetFloat(field + 3, ImGui::GetItemRectMax().x);
    drawn_at.SetFloat(field + 4, ImGui::GetItemRectMax().y);
    return (changed && typed) || ImGui::IsItemDeactivatedAfterEdit();
}

void app::SettingsWindowDesk::recent_places_menu(app::FolderKind kind) {
    // The key goes into the button and popup ids, which keeps the menus of different folder kinds
    // apart.
    const std::string key(app::folder_history_key(kind));
    const auto& settings = ctx_.settings();
    const auto places = app::PathHistory::list(settings.path_history, kind);
    const bool any = !places.empty();
    const std::string popup = "recent_" + key;
    if (app::ui::button("Recent ▾##" + key, any, any ? "Previously used locations" : "No previous locations yet"))
        ImGui::OpenPopup(popup.c_str());
    // EndPopup belongs only to a BeginPopup that returned true, so a closed popup leaves here.
    if (!ImGui::BeginPopup(popup.c_str())) return;
    const auto home = home_folder();
    const bool masked = settings.mask_private_info && !hooks_.paths_revealed();
    std::optional<std::string> chosen;
    const auto entries = app::ui::recent_location_entries(
        places, [&](const std::string& place) { return app::display_path(std::filesystem::path(place), masked, home); });
    // The click is an index into `places`, so the full path is chosen even when the menu shows a
    // shortened one. The entries must therefore keep the order of `places`.
    if (auto clicked = app::ui::recent_locations_menu(entries)) chosen = places[*clicked];
    if (chosen) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
    // The check waits until the popup has ended, so it doesn't run inside the popup's own window
    // scope.
    if (chosen) hooks_.validate_folder_setting(kind, *chosen);
}

void app::SettingsWindowDesk::media_folder_row() {
    auto& pending = settings_window_.pending;
    // A blank field is never sent to the check. The check gets the trimmed text, while the pending
    // copy keeps what was typed.
    if (path_field("media-folder-path", pending.media_folder) && !unicode_text::is_blank(pending.media_folder))
        hooks_.validate_folder_setting(app::FolderKind::MediaFolder, std::string(unicode_text::trim(pending.media_folder)));
    ImGui::SameLine();
    // One open place pick disables this button and the ffmpeg one alike, since both ask the same
    // flag.
    if (app::ui::button("Browse…##media", !hooks_.place_pick_open())) hooks_.start_place_pick(app::FolderKind::MediaFolder);
    ImGui::SameLine();
    recent_places_menu(app::FolderKind::MediaFolder);
    ImGui::SameLine();
    // Opens the pending folder, which may not be saved yet; a click with a blank field does
    // nothing.
    if (app::ui::button("Open##media", true, t::open_folder_hover) && !unicode_text::is_blank(pending.media_folder))
        private_obs::reveal_in_finder(std::filesystem::path(std::string(unicode_text::trim(pending.media_folder))));
}

void app::SettingsWindowDesk::ffmpeg_path_row() {
    auto& pending = settings_window_.pending;
    // A typed location goes through no check: Save stores it.
    path_field("ffmpeg-path", pending.ffmpeg_path);
    ImGui::SameLine();
    if (app::ui::button("Browse…##ffmpeg", !hooks_.place_pick_open())) hooks_.start_place_pick(app::FolderKind::FfmpegPath);
    ImGui::SameLine();
    recent_places_menu(app::FolderKind::FfmpegPath);
}
