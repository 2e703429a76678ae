#pragma once
// Pictures handed to OBS's live updates as files: the latest still of an input written into the
// composited-pictures cache folder, and a rendered picture with a file turned into its input's
// "file" update.
#include "app/show/shot_pictures.h"
#include "obs/scene_queue_values.h"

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

// A rendered picture of an OBS input: a file to show, or none yet.
struct RenderedPicture {
    std::string input;
    std::optional<std::filesystem::path> file;
};
// Its live "file" update; none while it has no file.
std::optional<obs::live_update::SetFile> live_file_update(const RenderedPicture& picture);

}  // namespace app
