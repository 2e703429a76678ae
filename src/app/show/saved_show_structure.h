#pragma once
// A saved show's structure, read from its file without opening it: the same lines as its
// preview, and its layers with their shots. A file that cannot be read gives the reason as the
// note and no layers.
#include "app/show/show_structure.h"

#include <filesystem>

namespace app {

ShowStructure saved_show_structure(const std::filesystem::path& file);
// Whether the structure stands for a show file that could not be read at all: the window then
// draws only the note with the reason, no chart.
bool unreadable_show_file(const ShowStructure& structure);

}  // namespace app
