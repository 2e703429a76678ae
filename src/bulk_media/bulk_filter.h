#pragma once
// The Bulk Media filter: a name search and one choice per facet. Values ticked within one facet
// are alternatives; the facets must all hold. Each facet's counts leave that facet's own choice
// out, so a count says what ticking that value too would list.
#include "bulk_media/bulk_entry.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace bulk_media_window {

enum class SoundChoice : std::uint8_t { Any = 0, HasSound = 1, Silent = 2 };
enum class FacetSkip : std::uint8_t { Kind = 0, Shape = 1, Resolution = 2, Sound = 3, Purpose = 4, Folder = 5, NotInShow = 6, None = 7 };

struct BulkFilter {
    std::string search;
    std::vector<media::MediaKind> kinds;
    std::vector<std::string> shapes;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> resolutions;
    std::vector<std::string> purposes;
    std::vector<std::string> folders;
    bool not_in_show = false;
    SoundChoice sound = SoundChoice::Any;
    bool operator==(const BulkFilter&) const = default;
};

struct BulkFacets {
    std::vector<std::pair<media::MediaKind, std::uint64_t>> kinds;
    std::vector<std::pair<std::string, std::uint64_t>> shapes;
    struct Resolution {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        std::uint64_t count = 0;
        bool operator==(const Resolution&) const = default;
    };
    std::vector<Resolution> resolutions;
    std::vector<std::pair<std::string, std::uint64_t>> purposes;
    std::vector<std::pair<std::string, std::uint64_t>> folders;
    std::uint64_t with_sound = 0;
    std::uint64_t silent = 0;
    std::uint64_t not_in_show = 0;
};

bool filter_passes(const BulkEntry& entry, const BulkFilter& filter, FacetSkip skip);
// Every value any entry has, each with the entries that pass the filter with its facet left out.
BulkFacets make_facets(const std::vector<BulkEntry>& entries, const BulkFilter& filter);
// "Background" 0, "Lower third" 1 … "Lyrics" 9; any other text 10.
std::size_t purpose_rank(const std::string& purpose);
// "4K", "1080p V" … for the ten named sizes; none for any other.
const char* resolution_name(std::uint32_t width, std::uint32_t height);
// Removes every element equal to the value.
void remove_text(std::vector<std::string>& list, const std::string& value);

}  // namespace bulk_media_window
