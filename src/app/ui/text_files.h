#pragma once
// Words kept in text files, read for previews and the Text tab (saving them is Bulk Media's
// `save_text_to_bulk`).
#include "base/result.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace app {

// Text files larger than this are refused rather than read into a text field.
inline constexpr std::uintmax_t text_file_limit = 1024 * 1024;

// The file's words: invalid UTF-8 replaced by U+FFFD, leading byte-order marks dropped, "\r\n"
// and lone "\r" turned into "\n"; "Couldn't read it: {}" or "Too long: …" on failure.
korvane::Result<std::string> read_text_file(const std::filesystem::path& path);

}  // namespace app
