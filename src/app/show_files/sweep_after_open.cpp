// After a show opens, the generated files that no show the App knows of refers to leave the
// cache folders: not the open show, a show in any shows folder it has used (the one in use, the
// one without a bulk media folder, those of the earlier bulk media folders), the shows listed,
// the last show, the shows opened lately, nor the recovery snapshot. The frame gathers the
// sources; the saved shows are read, once each while they stay unchanged, and the folders swept
// on a worker (generated_sweeper.h).
#include "app/desk_hooks/main_windows_state.h"
#include "app/show_files/show_file_desk.h"
#include "app/show/show_model.h"

#include "settings/folder_setting.h"
#include "app/show/generated_files.h"
#include "diagnostics/log.h"
#include "show_format/show_list.h"

#include <algorithm>

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> known_shows_folders(const settings::AppSettings& settings) {
    std::vector<fs::path> folders;
    auto add = [&](const std::optional<fs::path>& folder) {
        if (folder && std::find(folders.begin(), folders.end(), folder->lexically_normal()) == folders.end())
            folders.push_back(folder->lexically_normal());
    };
    add(show_format::shows_folder(settings.bulk_media_folder));
    add(show_format::shows_folder_place(std::nullopt));
    for (const auto& earlier : app::PathHistory::list(settings.path_history, app::FolderKind::BulkMediaFolder))
        add(show_format::shows_folder_place(earlier));
    return folders;
}

}  // namespace

void app::ShowFileDesk::sweep_generated_files(const std::optional<fs::path>& opened) {
    // None when the open show's own file can't be read: nothing may be swept then.
    auto sources = [&]() -> std::optional<app::KeepSetSources> {
        app::KeepSetSources sources;
        // The open show's files are gathered here: the worker never sees the live show.
        app::keep_layer_files(sources.kept, show().layers);
        sources.shows_folders = known_shows_folders(settings());
        if (settings().media_folder && !settings().media_folder->empty()) sources.media_root = *settings().media_folder;
        if (opened) {
            sources.more_show_files.push_back(*opened);
            // A show cleaned while it was applied still names what it dropped until it is written
            // back, right after this: read here, as it is now.
            std::error_code gone;
            if (file_.cleaned && fs::exists(*opened, gone) &&
                !app::keep_show_file(sources.kept, *opened, sources.media_root)) {
                diagnostics::log("[cache] a saved show couldn't be read; generated files not swept");
                return std::nullopt;
            }
            sources.open_layers_file = *opened;
        }
        if (settings().last_show_path) sources.more_show_files.emplace_back(*settings().last_show_path);
        // A show kept outside the shows folders is known by having been opened lately.
        for (const auto& recent : settings().recent_shows) sources.more_show_files.emplace_back(recent);
        for (const auto& listed : hooks_.windows().listed_shows) sources.more_show_files.push_back(listed.path);
        // The recovery snapshot is read on the worker, before the next one may be written.
        return sources;
    }();
    if (sources) file_.generated_sweeper.hand_over(std::move(*sources));
    hooks_.sweep_scroll_pages();
}
