#pragma once
// The display names the operator gave media files follow the files when a show's media are
// copied into another folder: the copy is listed under the same name as the file it came from.
#include "app/show/media_gathering.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

// Sets, in the new folder's index, the names the old folder's index holds for the copied files,
// and saves the new index only when a name was set. Answers the index's own warning, if any.
std::optional<std::string> carry_media_names(const std::vector<CopyRecord>& copies,
                                             const std::filesystem::path& old_folder,
                                             const std::filesystem::path& new_folder);

}  // namespace app
