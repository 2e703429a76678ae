// The App's side of gathering media: the live shots pointed at copies in the show's own folder,
// and what the status line says about it.
#include "app/desk_hooks/library_port.h"
#include "app/show_files/show_file_desk.h"
#include "app/show/show_model.h"

#include "app/show/media_gathering.h"
#include "app/show_files/media_names_carry.h"
#include "base/unicode_text.h"

#include <fmt/format.h>

#include <filesystem>
#include <system_error>

namespace {

const char* files_s(std::size_t n) { return n == 1 ? "" : "s"; }

}  // namespace

// The copies keep the display names their files had; the index's own warnings go to the status
// line, and the Library reads the show folder's index again.
void app::ShowFileDesk::carry_show_media_names(const std::vector<CopyRecord>& copies,
                                               const std::filesystem::path& old_folder,
                                               const std::filesystem::path& new_folder) {
    if (auto warning = carry_media_names(copies, old_folder, new_folder)) set_status(*warning, true);
    if (!copies.empty()) hooks_.show_folder_index_changed();
}

void app::ShowFileDesk::copy_media_into_show_folder(const std::filesystem::path& old_folder,
                                      const std::filesystem::path& new_folder) {
    const auto& root = settings().media_folder;
    if (!root || unicode_text::is_blank(*root)) return;
    std::optional<app::Shot> draft;
    if (show().shot_draft()) draft = show().shot_draft()->shot;
    auto rows = show().layers;
    auto gathered = app::gather_media(rows, draft ? &*draft : nullptr, old_folder, new_folder, *root);
    show().update_layers(std::move(rows));
    if (draft) show().update_draft_shot(std::move(*draft));
    carry_show_media_names(gathered.from_old_folder, old_folder, new_folder);
    carry_show_media_names(gathered.from_media_root, *root, new_folder);
    hooks_.trim_follows_into(old_folder, new_folder, *root);
    if (const auto n = gathered.copied())
        say(fmt::format("Copied {} file{} into this show's media folder ({}).", n, files_s(n), new_folder.string()));
    if (const auto n = gathered.failures)
        set_status(fmt::format("{} file{} couldn't be copied into this show's media folder; those shots still use "
                               "the old copy.",
                               n, files_s(n)),
                   true);
}
