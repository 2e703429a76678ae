#pragma once
// The shape classes pictures and videos are described by ("16:9", "Banner", "Other" …), in the
// one order every list of shapes follows, and the kinds counted in kind order.
#include "media/media_kind.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace media {

inline constexpr std::array<std::string_view, 13> shape_labels{"16:9", "9:16", "4:3",    "3:4", "1:1",    "16:10", "3:2",
                                                               "2:3",  "21:9", "2.39:1", "2:1", "Banner", "Other"};

// None when a side is 0; "Banner" from a ratio of 4; a named ratio within 1.5 %; else "Other".
std::optional<std::string_view> shape_class(std::uint32_t width, std::uint32_t height);
// The class's place in `shape_labels`.
std::optional<std::size_t> shape_rank(std::uint32_t width, std::uint32_t height);
// The place of a label in `shape_labels`; none for a text that is no class.
std::optional<std::size_t> shape_label_rank(std::string_view label);

// The kind's label ("Video", "Audio", "Picture", "Text") and its folder in the bulk folder
// ("Video", "Audio", "Pictures", "Text").
std::string_view kind_label(MediaKind kind);
std::string_view kind_folder(MediaKind kind);
// Counts by kind index as (kind, count) pairs in kind order.
std::vector<std::pair<MediaKind, std::uint64_t>> kind_counts(const std::map<std::uint8_t, std::uint64_t>& by_index);

}  // namespace media
