#pragma once
// One listed file of the Bulk Media folder, made once from the media library's listing, the two
// name indexes and Bulk Media's media information; a change means a rebuild.
#include "library/listing.h"
#include "library/media_index.h"
#include "library/media_info.h"
#include "media/media_kind.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace bulk_media_window {

struct BulkEntry {
    std::optional<double> duration;
    std::optional<double> fps;
    std::filesystem::path path;
    std::string file_name;
    std::string display_name;
    std::string folder;   // the first folder below the bulk folder; empty at its top
    std::string added;    // "%Y-%m-%d"
    std::string purpose;
    std::optional<std::string> custom_name;
    std::optional<std::string> video_codec;
    std::optional<library::AudioInfo> audio;
    std::optional<std::string> format;
    std::optional<std::string> unreadable;
    std::uint64_t size = 0;
    std::uint64_t modified_secs = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool added_known = false;
    bool purpose_chosen = false;
    bool in_show = false;
    bool measured = false;
    media::MediaKind kind = media::MediaKind::Video;
};

struct EntrySources {
    const std::vector<library::MediaEntry>* listing = nullptr;
    const library::MediaIndex* show_index = nullptr;
    const library::MediaIndex* bulk_index = nullptr;
    const library::MediaInfoCache* bulk_info = nullptr;
    // (lower-cased file name, size) of every file of the show's media listing.
    const std::set<std::pair<std::string, std::uint64_t>>* show_files = nullptr;
    std::filesystem::path bulk_folder;
};

// One entry per listing item, in listing order.
std::vector<BulkEntry> make_entries(const EntrySources& sources);

// The local calendar date of the seconds since 1970, "%Y-%m-%d"; empty when out of range.
std::string local_date_text(std::uint64_t seconds);

}  // namespace bulk_media_window
