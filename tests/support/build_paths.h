#pragma once
// Where this build's programs and the tests' own files are. Kept out of compile flags so that
// every other test file compiles the same in any checkout (and shares compiled objects).
#include <string>

namespace test_support {

// The build folder: Korvane, korvane-dev and the plugin bundle are here.
std::string binary_dir();
// A program of this build, by name ("korvane-dev", "Korvane").
std::string built_program(const std::string& name);
// The tests' source folder (fixtures, scenarios).
std::string test_data_dir();
// The companion plugin's module as the build made it.
std::string companion_build_path();
// The program that makes a keyring session's login keyring (support/with-keyring --maker).
std::string keyring_maker_path();

}  // namespace test_support
