/*
 * Sorts OBS's running outputs into those that pause for a video change and those that block it,
 * and words what the operator has to stop. Blocking outputs are kept by shown name, which is the
 * form the sentence builder takes.
 */
#include "app/desk_hooks/obs_outputs.h"

#include "obs/video_outputs.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace app {

std::string output_display_name(std::string_view name) {
    std::string lower(name);
    // Taken as unsigned char because `tolower` is undefined for negative values, which bytes
    // beyond ASCII can be.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    auto has = [&](std::string_view part) { return lower.find(part) != std::string::npos; };
    // The order decides when several parts match: "stream_record" reads "recording", not "stream".
    if (has("file_output") || has("record")) return "recording";
    if (has("replay")) return "replay buffer";
    if (has("virtualcam")) return "virtual camera";
    if (has("stream")) return "stream";
    return std::string(name);
}

OutputsAtSwitch outputs_at_switch(const std::vector<VideoOutput>& running) {
    OutputsAtSwitch split;
    for (const auto& output : running) {
        if (output.kind == obs::ndi_output_kind) {
            split.ndi_outputs.push_back(output.name);
            continue;
        }
        // Two outputs that read alike are one thing for the operator to stop.
        auto shown = output_display_name(output.name);
        if (std::find(split.blocking_names.begin(), split.blocking_names.end(), shown) == split.blocking_names.end())
            split.blocking_names.push_back(std::move(shown));
    }
    return split;
}

std::optional<std::string> stop_outputs_first(const std::vector<std::string>& blocking_names) {
    if (blocking_names.empty()) return std::nullopt;
    // "recording" and "stream" give "stop the recording and the stream first".
    return fmt::format("stop the {} first", fmt::join(blocking_names, " and the "));
}

}  // namespace app
