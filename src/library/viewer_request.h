#pragma once
// What the media viewer's transport asks of the App (one per gesture), and the file it opens: the
// library's panels ask it too, so it lives below both.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace media_viewer {

struct MediaOpen {
    std::string path;
    std::optional<double> duration;
    std::optional<double> frame_rate;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool has_video = false;
    bool has_audio = false;
};

namespace viewer_action {
struct Play {
    MediaOpen open;
};
struct Pause {};
struct Seek {
    MediaOpen open;
    double to = 0;
};
struct SetOutput {
    std::optional<std::string> name;  // none: the system default
};
struct SetVolume {
    float db = 0;
    bool save = false;
};
}  // namespace viewer_action

using ViewerAction = std::variant<viewer_action::Play, viewer_action::Pause, viewer_action::Seek,
                                  viewer_action::SetOutput, viewer_action::SetVolume>;

}  // namespace media_viewer
