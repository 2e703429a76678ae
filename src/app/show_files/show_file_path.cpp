#include "app/show_files/show_file_path.h"

#include "base/unicode_text.h"
#include "show_format/show_list.h"

#include <fmt/format.h>

namespace app {

korvane::Result<std::filesystem::path> show_file_path_for(std::string_view typed,
                                                          const std::optional<std::string>& bulk_media_folder) {
    const std::string name(unicode_text::trim(typed));
    if (name.empty()) return std::unexpected("Give it a name first");
    if (!show_format::usable_show_name(name)) return std::unexpected(show_format::unusable_show_name_text);
    // A tour's start overwrites its show file: the operator's own shows never take those names.
    if (show_format::is_tour_show(name)) return std::unexpected(show_format::tour_show_name_text);
    auto folder = show_format::shows_folder(bulk_media_folder);
    if (!folder) return std::unexpected("Couldn't find the Shows folder - set the bulk media folder in Settings.");
    auto path = *folder / (name + ".json");
    // Shows live directly in the Shows folder, whatever the name holds.
    if ((path.parent_path() / "").lexically_normal() != (*folder / "").lexically_normal())
        return std::unexpected(fmt::format("Shows are saved in the Shows folder ({}): nothing was written.",
                                           folder->string()));
    return path;
}

}  // namespace app
