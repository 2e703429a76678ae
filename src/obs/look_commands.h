#pragma once
// Quick look edits on a shot's input while the show runs: its mask and mask-line filters, and a
// lower third's opacity (on its text input and on its background copy). Each runs as a one-shot
// task; failures come back as OBS errors naming the source, and one failing step does not keep
// the next from running.
#include "obs/obs_handle.h"

#include <boost/asio/awaitable.hpp>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace obs {

// First the picture under the line, then the line itself.
using MaskLinePictures = std::pair<std::string, std::string>;

// The task bodies.
boost::asio::awaitable<void> mask_filters_task(ClientRef client, UiEventSender events, std::vector<std::string> inputs,
                                               std::optional<std::string> mask,
                                               std::optional<MaskLinePictures> mask_line);
boost::asio::awaitable<void> lower_third_opacity_task(ClientRef client, UiEventSender events, std::string input,
                                                      std::optional<std::string> background_input, float opacity);

// Keeps "Mask" and the "Mask line" pair on each of the inputs in step with the same pictures
// (none removes them), one input after the other; silent without a connection.
void apply_masks(ObsHandle& obs, std::vector<std::string> inputs, std::optional<std::string> mask,
                 std::optional<MaskLinePictures> mask_line);
// Keeps the "Opacity" filter of a lower third's input and of its background copy at `opacity` (a
// failure on the copy is reported under the lower third's own input name, marked "(bg)");
// "Not connected to OBS" without a connection.
void set_lower_third_opacity(ObsHandle& obs, std::string input, std::optional<std::string> background_input,
                             float opacity);

}  // namespace obs
