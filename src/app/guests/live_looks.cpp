/*
 * Filters the library in one pass, then builds the recent list from the choices just made, so a
 * recent path can only name a picture on offer.
 */
#include "app/guests/live_looks.h"

#include <algorithm>
#include <cmath>

namespace app {

BandPictureChoices band_picture_choices(const std::optional<std::filesystem::path>& lower_third,
                                        const std::vector<BandPictureFile>& library, const std::string& graphic,
                                        const std::vector<std::string>& recent_graphics) {
    BandPictureChoices out;
    if (lower_third) out.choices.push_back({{}, "Korvane's"});
    for (const auto& file : library) {
        if (lower_third && file.path == *lower_third) continue;
        // Unknown sizes count as not wide, and the height test keeps the division defined. 1920 by
        // 480 gives 4.0 and passes; 1920 by 500 gives 3.84 and fails.
        const bool wide = file.width && file.height && *file.height > 0 &&
                          static_cast<double>(*file.width) / *file.height >= 4.0;
        if (wide || (!graphic.empty() && file.path == std::filesystem::path(graphic)))
            out.choices.push_back({file.path, file.name});
    }
    auto offered = [&](const std::filesystem::path& path) {
        return std::any_of(out.choices.begin(), out.choices.end(), [&](const BandPictureChoice& c) { return c.path == path; });
    };
    std::vector<std::string> wanted = recent_graphics;
    // Added last, so a current picture that is already among the recent ones keeps its earlier
    // place.
    wanted.push_back(graphic);
    for (const auto& path : wanted)
        if (!path.empty() && offered(path) &&
            std::find(out.recent.begin(), out.recent.end(), std::filesystem::path(path)) == out.recent.end())
            out.recent.emplace_back(path);
    return out;
}

}  // namespace app
