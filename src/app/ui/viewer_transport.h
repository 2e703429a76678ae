#pragma once
// The media viewer's transport under a file: play or pause, the time, the seek slider, the
// volume and the sound output. It draws from the viewer's snapshot and answers what the operator
// asked; the App applies it.
#include "media_viewer/viewer_action.h"

#include <optional>
#include <string>
#include <vector>

namespace app::ui {

struct TransportOutputs {
    std::vector<std::string> names;      // the machine's sound outputs
    std::optional<std::string> chosen;   // none: the system default
    float volume_db = 0;
    bool refresh = false;                // set when the chooser was clicked: list the outputs again
};

// `view` only when it is for this file; `scrub` is the position under the dragged slider.
std::vector<media_viewer::ViewerAction> transport_ui(const media_viewer::MediaOpen& open,
                                                     media_viewer::MayHaveSound sound,
                                                     const std::optional<media_viewer::ViewerView>& view,
                                                     std::optional<double>& scrub, TransportOutputs& outputs);

}  // namespace app::ui
