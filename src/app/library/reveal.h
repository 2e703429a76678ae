#pragma once
// Showing a file's folder in the file manager: the folder is opened, never the file itself, so
// nothing in it is ever run. An argv, never a shell.
#include <filesystem>

namespace library {

void reveal_in_folder(const std::filesystem::path& file);

}  // namespace library
