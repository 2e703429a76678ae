/*
 * Writes a profile that holds only its name and its frame rate, at the path Korvane's own code
 * gives.
 */
#include "support/private_obs_profile.h"

#include "private_obs/folders.h"
#include "support/temp_dir.h"

#include <stdexcept>
#include <string>

namespace test_support {

PrivateObsAtTenFrames::PrivateObsAtTenFrames() {
    const auto profile = private_obs::profile_ini_path();
    if (!profile) throw std::runtime_error("no folder for Korvane's OBS profile");
    // FPSType 0 has OBS take the rate from FPSCommon.
    write_file(*profile, std::string("[General]\nName=") + private_obs::profile_name +
                             "\n\n[Video]\nFPSType=0\nFPSCommon=10\n");
}

}  // namespace test_support
