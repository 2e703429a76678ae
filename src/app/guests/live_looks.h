#pragma once
// The Live guest looks editor's arithmetic: the preview's size beside the look controls, and the
// band pictures offered to go behind the names (wide pictures of the show's library).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct LooksPreviewSize {
    float controls_width = 0;
    float width = 0;
    float height = 0;
    float companion_width = 0;  // the 9:16 preview beside it; 0 for none
    bool operator==(const LooksPreviewSize&) const = default;
};
// `controls_width` is what the controls measured last frame; the canvas sides are positive.
LooksPreviewSize looks_preview_size(float available_width, float available_height, float controls_width,
                                    float canvas_width, float canvas_height, bool companion);

struct BandPictureFile {
    std::filesystem::path path;
    std::string name;
    std::optional<std::uint32_t> width;  // none when its size can't be read
    std::optional<std::uint32_t> height;
};
struct BandPictureChoice {
    std::filesystem::path path;  // empty: the show's own lower-third picture
    std::string name;
    bool operator==(const BandPictureChoice&) const = default;
};
struct BandPictureChoices {
    std::vector<BandPictureChoice> choices;
    std::vector<std::filesystem::path> recent;  // the look's recent pictures, then its current one, when offered
};
// "Korvane's" first when the show has its lower-third picture, then the library's pictures at
// least four times as wide as high (or the look's current picture, whatever its shape).
BandPictureChoices band_picture_choices(const std::optional<std::filesystem::path>& lower_third,
                                        const std::vector<BandPictureFile>& library, const std::string& graphic,
                                        const std::vector<std::string>& recent_graphics);

}  // namespace app
