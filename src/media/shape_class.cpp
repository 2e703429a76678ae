/*
 * Sorts pictures into shape classes and gives media kinds their labels, folders and counts. A
 * class is a picture ratio's name, with wide strips and unnamed ratios given classes of their own;
 * its rank is found by comparing text with `shape_labels`, so a name added to the ratio table
 * needs the same spelling there.
 */
#include "media/shape_class.h"

#include "media/picture_aspect.h"

namespace media {

std::optional<std::string_view> shape_class(std::uint32_t width, std::uint32_t height) {
    if (width == 0 || height == 0) return std::nullopt;
    // Wide strips only: 4000×1000 is a "Banner", while 1000×4000 is 0.25 and ends as "Other".
    if (static_cast<float>(width) / static_cast<float>(height) >= 4.0f) return "Banner";
    const auto name = picture_aspect_name(width, height);
    if (!name || *name == "non-standard") return "Other";
    return name;
}

std::optional<std::size_t> shape_label_rank(std::string_view label) {
    for (std::size_t i = 0; i < shape_labels.size(); ++i)
        if (shape_labels[i] == label) return i;
    return std::nullopt;
}

std::optional<std::size_t> shape_rank(std::uint32_t width, std::uint32_t height) {
    const auto label = shape_class(width, height);
    return label ? shape_label_rank(*label) : std::nullopt;
}

std::string_view kind_label(MediaKind kind) {
    switch (kind) {
        case MediaKind::Video: return "Video";
        case MediaKind::Audio: return "Audio";
        case MediaKind::Picture: return "Picture";
        case MediaKind::Text: return "Text";
    }
    // Reached just by a value outside the enum, such as one cast from a stray number.
    return "Video";
}

std::string_view kind_folder(MediaKind kind) { return kind == MediaKind::Picture ? "Pictures" : kind_label(kind); }

std::vector<std::pair<MediaKind, std::uint64_t>> kind_counts(const std::map<std::uint8_t, std::uint64_t>& by_index) {
    // Must stay in the order of the enum's values, as the map's key is the index. Keys from 4 up
    // are dropped: {0: 3, 2: 5, 9: 1} gives Video 3, Picture 5.
    static constexpr MediaKind kinds[] = {MediaKind::Video, MediaKind::Audio, MediaKind::Picture, MediaKind::Text};
    std::vector<std::pair<MediaKind, std::uint64_t>> out;
    for (const auto& [index, count] : by_index)
        if (index < 4) out.emplace_back(kinds[index], count);
    return out;
}

}  // namespace media
