#pragma once
// What the viewer's transport asks of the App (one per gesture), and the snapshot of the viewer
// a panel draws the transport from.
#include "media_viewer/media_viewer.h"

#include <optional>
#include <string>
#include <variant>

namespace media_viewer {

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

struct ViewerView {
    void* texture = nullptr;
    std::uint32_t texture_width = 0;
    std::uint32_t texture_height = 0;
    std::string path;
    std::optional<std::string> sound_note;
    std::optional<std::string> error;
    double position = 0;
    bool playing = false;
};

ViewerView view_of(const MediaViewer& viewer);

// Whether a file may have sound: its measurement says yes or no, or it isn't measured.
enum class MayHaveSound : std::uint8_t { Yes, No, NotKnown };

}  // namespace media_viewer
