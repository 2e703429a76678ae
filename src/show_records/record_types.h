#pragma once
// The show records and enumerations of this module by name (for korvane-dev).
#include "json/named_type.h"

#include <vector>

namespace show {

const std::vector<json::NamedType>& record_types();

}  // namespace show
