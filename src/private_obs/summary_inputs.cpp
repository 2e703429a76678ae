/*
 * Asks for OBS's configuration folder and renderer on each call and moves the caller's browser
 * names in beside them.
 */
#include "private_obs/summary_inputs.h"

#include "private_obs/discovery.h"

#include <utility>

namespace private_obs {

diagnostics::SummaryInputs summary_inputs(std::vector<std::string> browser_names) {
    return {.obs_config_dir = obs_config_dir(), .obs_renderer = obs_renderer(), .browser_names = std::move(browser_names)};
}

}  // namespace private_obs
