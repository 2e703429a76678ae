/*
 * Returns paths fixed by macros at compile time; nothing checks that they exist, and
 * built_program("korvane-dev") just appends "/korvane-dev" to the build folder.
 */
#include "support/build_paths.h"

namespace test_support {

std::string binary_dir() { return KORVANE_BINARY_DIR; }

std::string built_program(const std::string& name) { return binary_dir() + "/" + name; }

std::string test_data_dir() { return KORVANE_TEST_DATA_DIR; }

std::string companion_build_path() { return KORVANE_COMPANION_BUILD_PATH; }

std::string keyring_maker_path() { return KORVANE_KEYRING_MAKER_PATH; }

}  // namespace test_support
