#pragma once
// The system summary's facts about Korvane's private OBS.
#include "diagnostics/system_summary.h"

#include <string>
#include <vector>

namespace private_obs {

// The summary's inputs for the private OBS, with the browsers the caller found.
diagnostics::SummaryInputs summary_inputs(std::vector<std::string> browser_names = {});

}  // namespace private_obs
