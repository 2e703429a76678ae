/*
 * Decides whether an OBS event makes the open show's folder due for a new listing. The event is
 * reduced to a file path, which is then compared with the folder in canonical form; no state is
 * kept between calls.
 */
#include "app/library/saved_file_rescan.h"

#include "library/path_keys.h"

#include <system_error>

namespace app {

std::optional<std::filesystem::path> saved_output_file(const obs::UiEvent& event) {
    if (auto e = std::get_if<obs::ui_event::RecordingStopped>(&event)) return std::filesystem::path(e->path);
    if (auto e = std::get_if<obs::ui_event::ReplaySaved>(&event)) return std::filesystem::path(e->path);
    return std::nullopt;
}

bool file_inside_folder(const std::filesystem::path& file, const std::filesystem::path& folder) {
    if (file.empty() || folder.empty()) return false;
    std::error_code ec;
    auto canonical_file = std::filesystem::weakly_canonical(file, ec);
    // When the path can't be resolved, its textual form stands in. The next call clears ec on
    // success, so this error can't be mistaken for the folder's.
    if (ec) canonical_file = file.lexically_normal();
    auto canonical_folder = std::filesystem::weakly_canonical(folder, ec);
    if (ec) canonical_folder = folder.lexically_normal();
    // The folder itself doesn't count as inside.
    return !library::same_path(canonical_file, canonical_folder) &&
           library::starts_with_components(canonical_file, canonical_folder);
}

bool saved_file_rescans(const obs::UiEvent& event, const std::optional<std::filesystem::path>& show_folder) {
    auto file = saved_output_file(event);
    return file && show_folder && file_inside_folder(*file, *show_folder);
}

}  // namespace app
