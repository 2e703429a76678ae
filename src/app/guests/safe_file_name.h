#pragma once
// A name made usable in a file name: the characters file systems refuse or mangle become "-".
#include <string>
#include <string_view>

namespace app {

// / \ : * ? " < > |, control characters (below U+0020 and U+007F…U+009F) each become "-"; the
// result is trimmed of Unicode white space.
std::string safe_file_name(std::string_view text);

}  // namespace app
