#pragma once
// Decoding the stills OBS hands back (PNG or JPEG, told from the bytes) on the blocking pool.
// A picture whose header announces more than the caps is refused before any pixel memory is
// taken, so a damaged or hostile reply can't make the program allocate gigabytes.
#include "obs/ui_event.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace obs {

inline constexpr std::uint32_t max_still_side = 8192;
inline constexpr std::uint64_t max_still_pixels = 8192ull * 4608ull;

// The picture at its own size as 8-bit RGBA, or none.
std::optional<StillPicture> decode_still_rgba(std::vector<std::uint8_t> bytes);
// A source's still as the App takes it, decoded and told whether any of it shows; none when the
// bytes are no picture.
std::optional<ui_event::SourceStill> source_still_of(std::string source, bool full_size, std::vector<std::uint8_t> bytes);
// The picture in 8-bit grey (luma), a quarter of its width and of its height (at least 1 × 1),
// each target pixel the average of the source pixels it covers; or none.
std::optional<GreyPicture> decode_still_gray_quarter(std::vector<std::uint8_t> bytes);
// The same reduction of a grey picture, for callers that have pixels already.
GreyPicture quarter_of(const GreyPicture& grey);

}  // namespace obs
