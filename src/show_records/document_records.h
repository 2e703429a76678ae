#pragma once
// The records of the show document (rows, shots, layout groups, cues, tour, the document
// itself), the stream destination and the travel pack manifest, by name (for korvane-dev).
#include "json/named_type.h"

#include <vector>

namespace show {

const std::vector<json::NamedType>& document_record_types();

}  // namespace show
