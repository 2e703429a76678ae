#pragma once
// Where a show named by the operator is written: one usable file stem directly in the Shows
// folder, or the reason it can't be. Save As and the show form both go through it.
#include "base/result.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace app {

// The file for the typed name (trimmed) in the Shows folder under `bulk_media_folder`; the error
// is the text for the operator. Whether the file already exists is the caller's question.
korvane::Result<std::filesystem::path> show_file_path_for(std::string_view typed,
                                                          const std::optional<std::string>& bulk_media_folder);

}  // namespace app
