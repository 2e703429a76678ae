#pragma once
// The room's guest list as the settings take it in.
#include "settings/app_settings.h"
#include "vdo_ninja/guest_api.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace vdo_ninja {

// A guest of the latest list neither listed, kept out nor already a walk-in becomes one, then the
// list merges into the saved guests (merge_guest_list). Answers whether either changed.
bool take_room_guest_list(settings::AppSettings& settings, const std::vector<ApiGuestEntry>& latest,
                          const std::map<std::string, std::string>& names, const std::set<std::string>& kept_out);

}  // namespace vdo_ninja
