#include "app/guests/live_looks.h"

#include <algorithm>
#include <cmath>

namespace app {

LooksPreviewSize looks_preview_size(float available_width, float available_height, float controls_width,
                                    float canvas_width, float canvas_height, bool companion) {
    LooksPreviewSize size;
    size.controls_width = std::max(std::min(available_width, 220.0f),
                                   std::min(available_width - 232.0f, std::clamp(controls_width + 8.0f, 220.0f, 370.0f)));
    const float ratio = companion && canvas_width > canvas_height ? 0.5625f * canvas_height / canvas_width : 0.0f;
    size.width = std::clamp((available_width - size.controls_width - 12.0f - (ratio > 0 ? 8.0f : 0.0f)) / (ratio + 1.0f),
                            80.0f, 620.0f);
    size.height = canvas_height * size.width / canvas_width;
    if (available_height > 120 && size.height > available_height - 8) {
        size.height = available_height - 8;
        size.width = canvas_width * size.height / canvas_height;
    }
    size.companion_width = std::round(size.width * ratio);
    return size;
}

BandPictureChoices band_picture_choices(const std::optional<std::filesystem::path>& lower_third,
                                        const std::vector<BandPictureFile>& library, const std::string& graphic,
                                        const std::vector<std::string>& recent_graphics) {
    BandPictureChoices out;
    if (lower_third) out.choices.push_back({{}, "Korvane's"});
    for (const auto& file : library) {
        if (lower_third && file.path == *lower_third) continue;
        const bool wide = file.width && file.height && *file.height > 0 &&
                          static_cast<double>(*file.width) / *file.height >= 4.0;
        if (wide || (!graphic.empty() && file.path == std::filesystem::path(graphic)))
            out.choices.push_back({file.path, file.name});
    }
    auto offered = [&](const std::filesystem::path& path) {
        return std::any_of(out.choices.begin(), out.choices.end(), [&](const BandPictureChoice& c) { return c.path == path; });
    };
    std::vector<std::string> wanted = recent_graphics;
    wanted.push_back(graphic);
    for (const auto& path : wanted)
        if (!path.empty() && offered(path) &&
            std::find(out.recent.begin(), out.recent.end(), std::filesystem::path(path)) == out.recent.end())
            out.recent.emplace_back(path);
    return out;
}

}  // namespace app
