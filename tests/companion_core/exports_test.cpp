// The built plugin as OBS sees it: exactly the eight module functions exported, nothing of OBS
// needed at link time, and only the C library's shared objects.
#include "support/build_paths.h"
#include "process/child_process.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace {

// Runs nm on the built plugin with one filter option and returns the bare symbol names. If nm
// fails, the expectation records the error and parsing goes on over empty text, so the caller gets
// an empty set.
std::set<std::string> symbols(const std::string& option) {
    auto output = process::capture_output({"nm", "-D", option, test_support::companion_build_path()});
    EXPECT_TRUE(output) << (output ? "" : output.error());
    std::set<std::string> names;
    std::istringstream lines(output.value_or(""));
    std::string line;
    while (std::getline(lines, line)) {
        // The name is the last field, after the address and the type letter. On a line without a
        // space npos + 1 wraps to 0, which keeps the whole line.
        auto name = line.substr(line.find_last_of(' ') + 1);
        names.insert(name.substr(0, name.find('@')));
    }
    return names;
}

TEST(CompanionLibrary, ExportsExactlyTheModuleFunctions) {
    EXPECT_EQ(symbols("--defined-only"),
              (std::set<std::string>{"obs_module_set_pointer", "obs_current_module", "obs_module_ver", "obs_module_name",
                                     "obs_module_description", "obs_module_load", "obs_module_post_load",
                                     "obs_module_unload"}));
}

TEST(CompanionLibrary, NeedsNothingOfOBSAtLinkTime) {
    for (const auto& name : symbols("--undefined-only")) {
        EXPECT_FALSE(name.starts_with("obs_") || name.starts_with("gs_") || name.starts_with("calldata_") ||
                     name.starts_with("proc_handler") || name == "blog" || name == "bfree")
            << name;
    }
    auto dynamic = process::capture_output({"readelf", "-d", test_support::companion_build_path()});
    // Must stop the test here, because the next line dereferences the output.
    ASSERT_TRUE(dynamic);
    std::istringstream lines(*dynamic);
    std::string line;
    std::set<std::string> needed;
    while (std::getline(lines, line))
        if (line.find("(NEEDED)") != std::string::npos)
            needed.insert(line.substr(line.find('[') + 1, line.find(']') - line.find('[') - 1));
    // Comparing whole sets fails on an extra library as well as on a missing one.
    EXPECT_EQ(needed, (std::set<std::string>{"libc.so.6", "libm.so.6", "ld-linux-x86-64.so.2"}));
}

}  // namespace
