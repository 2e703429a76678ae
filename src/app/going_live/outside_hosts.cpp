#include "app/going_live/outside_hosts.h"

namespace app {

std::vector<std::string> reachability_targets(const settings::AppSettings& settings, const Services& services) {
    return settings.reachability_targets.value_or(services.reachability_targets);
}

std::string upload_test_endpoint(const settings::AppSettings& settings, const Services& services) {
    return settings.upload_test_url.value_or(services.upload_test_endpoint);
}

}  // namespace app
