#pragma once
// The band pictures the Live guest looks editor offers to go behind the names (wide pictures of
// the show's library).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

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
