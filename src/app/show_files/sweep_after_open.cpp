// After a show opens, the generated files that neither it, a saved show nor the recovery
// snapshot refers to leave the cache folders.
#include "app/app.h"
#include "app/show/show_model.h"

#include "app/show_files/generated_files.h"
#include "show_format/show_list.h"

void App::sweep_generated_files(const std::optional<std::filesystem::path>& opened) {
    app::KeepSetSources sources;
    sources.open_layers = &show_->layers;
    sources.shows_folder = show_format::shows_folder(settings_.bulk_media_folder);
    if (opened) sources.more_show_files.push_back(*opened);
    // A show cleaned while it was applied still names what it dropped until it is written back.
    if (opened && !show_file_.cleaned) sources.open_layers_file = *opened;
    if (settings_.last_show_path) sources.more_show_files.emplace_back(*settings_.last_show_path);
    sources.recovery = app::RecoverySnapshot::load();
    if (settings_.media_folder && !settings_.media_folder->empty()) sources.media_root = *settings_.media_folder;
    if (auto keep = app::collect_keep_set(sources)) library::sweep_generated_files(*keep);
}
