#pragma once
// A show file kept as it was, beside itself, before a tidy-up changes it.
#include "base/result.h"

#include <filesystem>
#include <string_view>

namespace app {

// "{show}.{what}-YYYYMMDD-HHMMSS" (UTC) beside the show file: every clean-up its own backup
// ("-2" and on for more than one in a second), never over an earlier one.
korvane::Result<void> copy_before(const std::filesystem::path& show, std::string_view what);

}  // namespace app
