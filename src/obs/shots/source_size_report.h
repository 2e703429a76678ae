#pragma once
// The source size of a freshly made shot item, read back for placement arithmetic (cropping,
// masking and fitting need the pixel size that only OBS knows).
#include "obs/obs_handle.h"
#include "obs/shots/obs_shot.h"

#include <cstdint>

namespace obs {

// Reads the source size of the shot's item in a side (up to 8 tries, 100 ms apart) and reports
// it as TransformsApplied; silent when no size comes back or OBS is not connected.
void report_item_source_size(ObsHandle& obs, ShotId shot, std::uint8_t side, ItemId item);

}  // namespace obs
