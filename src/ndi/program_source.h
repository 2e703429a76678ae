#pragma once
// The NDI source the Program monitor feed receives.
#include "ndi/ndi_runtime.h"

#include <optional>
#include <vector>

namespace ndi {

// OBS's own Program output ("(OBS PGM)" at the end) when it is there, else the first source
// whose name, in any letter case, holds "pgm", "program" or "main".
std::optional<NdiSource> find_program_source(const std::vector<NdiSource>& sources);

}  // namespace ndi
