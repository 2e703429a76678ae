#pragma once
// A guest's browser source given a page of the guest's picture shape: the new size is written,
// then the job waits (at most 2 s) until OBS reports it for the shot's item, so a placement
// queued after it places boxes of the new size.
#include "obs/obs_handle.h"

#include <cstdint>
#include <string>

namespace obs {

// Sides: 0 "Korvane A", 1 "Korvane B", 2 no item to watch (only the size is written). Dropped
// silently without a client.
void resize_guest_source(ObsHandle& obs, std::string input, std::uint32_t width, std::uint32_t height,
                         std::uint8_t side, ItemId item);

// A source size as whole pixels: halves away from zero, negative or not-a-number sizes 0.
std::uint32_t whole_pixels(double size);

}  // namespace obs
