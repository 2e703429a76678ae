#pragma once
// Words kept in text files: read with their line ends made plain, and saved as a new file in
// Bulk Media's "Text" folder under a name no file there has yet.
#include "base/result.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace app {

// Text files larger than this are refused rather than read into a text field.
inline constexpr std::uintmax_t text_file_limit = 4 * 1024 * 1024;

// The file's words, "\r\n" and lone "\r" turned into "\n"; "Couldn't read it: {}" on failure.
korvane::Result<std::string> read_text_file(const std::filesystem::path& path);

// Writes the words as "{name}.txt" into the folder "Text" of the Bulk Media folder (made with its
// parents): named after `name` when it is not blank, else the words' first non-blank line, made
// fit for a file name; a taken name becomes "{stem} (2).txt", "(3)" … so no file is replaced.
korvane::Result<std::filesystem::path> save_text_file(const std::filesystem::path& bulk_media_folder,
                                                      std::string_view name, std::string_view words);

}  // namespace app
