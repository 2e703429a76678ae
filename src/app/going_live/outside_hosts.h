#pragma once
// The outside hosts of the stream health checks: the settings' own when set, else the ones the
// App was built with (the shipped hosts, or none in a test's App).
#include <string>
#include <vector>

namespace settings {
struct AppSettings;
}

namespace app {

std::vector<std::string> reachability_targets(const settings::AppSettings& settings,
                                              const std::vector<std::string>& built_in);
std::string upload_test_endpoint(const settings::AppSettings& settings, const std::string& built_in);

}  // namespace app
