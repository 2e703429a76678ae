#pragma once
// The latest still of an input written as a picture file into the composited-pictures cache
// folder, for what shows an input's picture as a file (the Trim tab's header).
#include "app/show/shot_pictures.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace app {

// "live-frame-{}.png": ASCII letters and digits of the name kept, every other character one
// "_", then "-" and the first 8 hexadecimal digits of the name's SipHash, so that
// names differing only in such characters ("a b", "a_b") never share a file.
std::string live_frame_file_name(std::string_view name);

// The still held for `name` written into `folder` (made when missing) through a temporary file
// renamed into place; the file's path, or none without a still or when the write fails.
std::optional<std::filesystem::path> write_live_frame(const InputStills& stills, const std::string& name,
                                                      const std::filesystem::path& folder);

}  // namespace app
