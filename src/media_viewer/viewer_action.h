#pragma once
// The snapshot of the viewer a panel draws the transport from, beside what the transport asks of
// the App.
#include "library/viewer_request.h"
#include "media_viewer/media_viewer.h"

#include <optional>
#include <string>
#include <variant>

namespace media_viewer {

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
