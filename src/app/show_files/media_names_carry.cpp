/*
 * Loads both folders' indexes, carries the names across in memory and writes the new folder's
 * index at most once, at the end.
 */
#include "app/show_files/media_names_carry.h"

#include "diagnostics/log.h"
#include "library/media_index.h"

#include <fmt/format.h>

namespace app {

std::optional<std::string> carry_media_names(const std::vector<CopyRecord>& copies,
                                             const std::filesystem::path& old_folder,
                                             const std::filesystem::path& new_folder) {
    if (copies.empty()) return std::nullopt;
    auto from = library::MediaIndex::load(old_folder);
    auto to = library::MediaIndex::load(new_folder);
    bool changed = false;
    for (const auto& copy : copies)
        if (auto name = from.index.name_of(copy.from)) changed |= to.index.set_name(copy.to, *name);
    // A failed save is only logged: the caller isn't told, and the copied files themselves aren't
    // touched.
    if (changed)
        if (auto saved = to.index.save(); !saved)
            diagnostics::log(fmt::format("media names: {} kept no names for the copies: {}", new_folder.string(),
                                         saved.error()));
    // The old folder's warning goes first; the new folder's is returned only when there is none.
    return from.warning ? from.warning : to.warning;
}

}  // namespace app
