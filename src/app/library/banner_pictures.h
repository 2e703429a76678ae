#pragma once
// The Library's pictures other than the one in use, and those of them shaped like a banner.
#include "library/listing.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

// The listing's pictures whose path, as text, differs from `current` (all of them without
// one), as (path, name), in listing order.
std::vector<std::pair<std::filesystem::path, std::string>> other_library_pictures(
    const std::vector<library::MediaEntry>& listing, const std::optional<std::string>& current);
// A picture at least four times as wide as it is high.
bool banner_shaped(std::uint32_t width, std::uint32_t height);

}  // namespace app
