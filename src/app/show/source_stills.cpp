/*
 * Decides which stills of OBS inputs enter the show model, which inputs a shot needs stills of,
 * and whether a shot's picture can change without an edit.
 */
#include "app/show/source_stills.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace app {

namespace {

// Looks through the shots of every row, staged or not, and counts a lower third's words and its
// backing alike.
bool lower_third_uses(const ShowModel& model, const std::string& input) {
    for (const auto& layer : model.layers)
        for (const auto& shot : layer.shots)
            if (shot.source_type == show::SourceType::LowerThird &&
                (shot.input_name == input || shot.background_input_name == input))
                return true;
    return false;
}

}  // namespace

bool take_source_still(ShowModel& model, obs::ui_event::SourceStill still) {
    if (still.blank && !lower_third_uses(model, still.source)) return false;
    model.take_still(still.source, std::move(still.picture));
    return true;
}

std::vector<StillInput> shot_still_inputs(const Shot& shot) {
    std::vector<StillInput> inputs;
    // A shot without an input of its own gets no stills at all, even when a backing is named.
    if (shot.input_name.empty()) return inputs;
    const bool words = shot.source_type == show::SourceType::Title || shot.source_type == show::SourceType::LowerThird;
    inputs.push_back({shot.input_name, words});
    if (shot.source_type == show::SourceType::LowerThird && !shot.background_input_name.empty())
        inputs.push_back({shot.background_input_name, false});
    return inputs;
}

bool picture_fixed_until_changed(const Shot& shot) {
    if (shot.source_type == show::SourceType::Title) return true;
    if (shot.source_type != show::SourceType::Image) return false;
    if (shot.image_mode == show::ImageMode::SolidColor) return true;
    // OBS plays an animated picture by itself.
    auto extension = std::filesystem::path(shot.source_ref).extension().string();
    // Lower-cased so that "Logo.GIF" also gives ".gif" and counts as animated; tolower needs the
    // unsigned char because it is undefined for most negative values.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension != ".gif";
}

}  // namespace app
