#pragma once
// Copying Bulk Media files into the open show's Media Library, so the show keeps its media when
// the archive's drive is gone: files the show has (same name and size) are not copied again.
#include "library/listing.h"
#include "library/media_index.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace bulk_media_window {

struct CopyToShowResult {
    std::string notice;                 // the window's status line
    std::optional<std::string> error;   // the name index couldn't be saved
    std::uint64_t copied = 0;
    std::uint64_t already = 0;
};

// Copies each path into the show's media folder under a free name; the bulk names of the copied
// files go into the show folder's name index, which is saved.
CopyToShowResult copy_to_show(const std::vector<std::string>& paths, const std::optional<std::filesystem::path>& show_folder,
                              const std::vector<library::MediaEntry>& show_listing, const library::MediaIndex& bulk_index,
                              library::MediaIndex& show_index);

}  // namespace bulk_media_window
