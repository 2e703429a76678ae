/*
 * Applies window information from OBS to the show's screen-capture shots, either one window picked
 * for one input or a whole window list. Both functions edit a copy of a shot and hand it back
 * through update_shot. The shot is sent to OBS again only when its target or mode changed, not
 * when just its title did.
 */
#include "app/show/capture_targets.h"

#include "base/text_lines.h"

namespace app {

namespace {

bool is_screen_capture(const Shot& shot) { return shot.source_type == show::SourceType::ScreenCapture; }

}  // namespace

bool take_capture_target(ShowModel& model, const std::string& input, const nlohmann::json& window) {
    for (std::size_t row = 0; row < model.layers.size(); ++row)
        for (std::size_t index = 0; index < model.layers[row].shots.size(); ++index) {
            Shot shot = model.layers[row].shots[index];
            // The first shot with this input name decides the result; shots after it are not
            // looked at.
            if (shot.input_name != input) continue;
            if (!is_screen_capture(shot)) return false;
            // Picking the window already shown changes nothing, so the shot is neither updated nor
            // sent to OBS again.
            if (shot.capture_window == window && shot.capture_mode == show::CaptureMode::Window) return false;
            shot.capture_window = window;
            shot.capture_mode = show::CaptureMode::Window;
            model.update_shot(row, index, shot);
            model.refresh_shot_in_obs(shot.id);
            return true;
        }
    return false;
}

std::vector<std::pair<std::string, std::string>> take_capture_windows(ShowModel& model, const std::vector<obs::DeviceEntry>& windows) {
    std::vector<std::pair<std::string, std::string>> found_again;
    for (std::size_t row = 0; row < model.layers.size(); ++row)
        for (std::size_t index = 0; index < model.layers[row].shots.size(); ++index) {
            Shot shot = model.layers[row].shots[index];
            if (!is_screen_capture(shot) || shot.capture_mode != show::CaptureMode::Window) continue;
            if (shot.capture_window) {
                for (const auto& window : windows)
                    if (window.value == *shot.capture_window) {
                        shot.capture_window_name = window.name;
                        // The shot is moved away here, so the loop must stop before its condition
                        // reads the target again.
                        model.update_shot(row, index, std::move(shot));
                        break;
                    }
                continue;
            }
            const auto title = text_lines::trim(shot.capture_window_name);
            const obs::DeviceEntry* match = nullptr;
            int matches = 0;
            for (const auto& window : windows)
                if (text_lines::trim(window.name) == title) {
                    match = &window;
                    ++matches;
                }
            // The title has to fit exactly one window. With two windows called "Notes" there is no
            // telling which was meant, so the shot stays without a target.
            if (matches != 1) continue;
            shot.capture_window = match->value;
            // Passed as a copy, not moved, because the name and id are still read below.
            model.update_shot(row, index, shot);
            found_again.emplace_back(shot.name, match->name);
            model.refresh_shot_in_obs(shot.id);
        }
    return found_again;
}

}  // namespace app
