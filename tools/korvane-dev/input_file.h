#pragma once
// A file named on a korvane-dev command line, read whole. A failure says which file and why:
// "cannot read show.json: No such file or directory".
#include "base/result.h"

#include <string>

korvane::Result<std::string> read_input_file(const std::string& path);
// The same, and the text must be UTF-8.
korvane::Result<std::string> read_input_text(const std::string& path);
