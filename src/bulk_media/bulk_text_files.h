#pragma once
// Words typed in the Text tab kept as text files in Bulk Media's "Text" folder.
#include "base/result.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace bulk_media_window {

// "{}.txt" of the title (else the words' first non-blank line) with the characters a file name
// can't hold made spaces, white space collapsed, cut to 48 characters, trailing dots dropped;
// "Text.txt" when nothing is left.
std::string text_file_name(std::string_view title, std::string_view text);
// Writes the text under a free name in the bulk folder's "Text" folder (made with its parents);
// an existing file is never replaced. Answers the written path.
korvane::Result<std::filesystem::path> save_text_to_bulk(const std::filesystem::path& bulk_folder,
                                                         const std::string& file_name, std::string_view text);

}  // namespace bulk_media_window
