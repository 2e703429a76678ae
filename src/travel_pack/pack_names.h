#pragma once
// Names inside a travel pack and the names it gives files and shows: a show's name as a folder
// or file name, a numbered name beside a file that is already there, and an entry's label.
#include <string>
#include <string_view>

namespace travel_pack {

// The show's name with the characters a file name can't hold (and control characters) turned
// into "-", trimmed of white space and dots at both ends; "Show" when nothing is left. At most
// 200 bytes, cut at a character's boundary.
std::string safe_folder_name(std::string_view show_name);

// "clip (2).mov", or "clip (2)" for a name without an extension.
std::string numbered_name(std::string_view file_name, unsigned n);

// The last "/"-separated piece of an entry's name, "file" when there is none.
std::string entry_label(std::string_view entry_name);

}  // namespace travel_pack
