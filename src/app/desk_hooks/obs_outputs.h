#pragma once
// OBS's running outputs as the operator reads them, and which of them keep OBS's video from
// changing: every output but an NDI one (those pause for the change and start again).
#include "obs/ui_event.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

using VideoOutput = obs::ui_event::VideoOutput;

// By the name, in lower case: "file_output" or "record" reads "recording", else "replay"
// "replay buffer", else "virtualcam" "virtual camera", else "stream" "stream"; any other name
// reads as it is.
std::string output_display_name(std::string_view name);

struct OutputsAtSwitch {
    std::vector<std::string> blocking_names;  // shown names of the outputs in the way, in list order, each once
    std::vector<std::string> ndi_outputs;     // names of the running NDI outputs
};
OutputsAtSwitch outputs_at_switch(const std::vector<VideoOutput>& running);

// "stop the {} first" with the names joined by " and the "; none when nothing is in the way.
std::optional<std::string> stop_outputs_first(const std::vector<std::string>& blocking_names);

}  // namespace app
