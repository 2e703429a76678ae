#pragma once
// "set_scale_filters": in one call the listed items of one scene get Lanczos scaling and every
// other item of that scene gets none (OBS's default).
#include <obs.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace scale_filter {

// Scene item ids from "2, 3,+7": pieces split at ",", trimmed, read as whole numbers with an
// optional sign; anything else is skipped.
std::vector<std::int64_t> parse_ids(std::string_view text);

void handle_set_scale_filters(obs_data_t* request, obs_data_t* reply, void* priv);

}  // namespace scale_filter
