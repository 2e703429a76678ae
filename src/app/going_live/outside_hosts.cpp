#include "app/going_live/outside_hosts.h"

#include "settings/app_settings.h"

namespace app {

std::vector<std::string> reachability_targets(const settings::AppSettings& settings,
                                              const std::vector<std::string>& built_in) {
    return settings.reachability_targets.value_or(built_in);
}

std::string upload_test_endpoint(const settings::AppSettings& settings, const std::string& built_in) {
    return settings.upload_test_url.value_or(built_in);
}

}  // namespace app
