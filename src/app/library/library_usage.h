#pragma once
// Which shot uses each media file: what the Library's "In use" column shows.
#include "library/library_item.h"

#include <filesystem>
#include <map>

namespace app {

class ShowModel;

// The files each shot plays, and the one shot that names each file (the one furthest on air,
// the others counted).
std::map<std::filesystem::path, library_table::Usage> library_usage(const ShowModel& show);

}  // namespace app
