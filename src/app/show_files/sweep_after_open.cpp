// After a show opens, the generated files that no show the App knows of refers to leave the
// cache folders: not the open show, a show in any shows folder it has used (the one in use, the
// one without a bulk media folder, those of the earlier bulk media folders), the shows listed,
// the last show, the shows opened lately, nor the recovery snapshot.
#include "app/main_windows/main_windows.h"
#include "app/main_windows/main_windows_desk.h"
#include "app/show_files/show_file_desk.h"
#include "app/show/show_model.h"

#include "app/main_windows/folder_setting.h"
#include "app/show_files/generated_files.h"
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
    app::KeepSetSources sources;
    sources.open_layers = &show().layers;
    sources.shows_folders = known_shows_folders(settings());
    if (opened) sources.more_show_files.push_back(*opened);
    // A show cleaned while it was applied still names what it dropped until it is written back.
    if (opened && !file_.cleaned) sources.open_layers_file = *opened;
    if (settings().last_show_path) sources.more_show_files.emplace_back(*settings().last_show_path);
    // A show kept outside the shows folders is known by having been opened lately.
    for (const auto& recent : settings().recent_shows) sources.more_show_files.emplace_back(recent);
    for (const auto& listed : hooks_.windows().listed_shows) sources.more_show_files.push_back(listed.path);
    sources.recovery = app::RecoverySnapshot::load();
    if (settings().media_folder && !settings().media_folder->empty()) sources.media_root = *settings().media_folder;
    if (auto keep = app::collect_keep_set(sources)) library::sweep_generated_files(*keep);
    hooks_.sweep_scroll_pages();
}
