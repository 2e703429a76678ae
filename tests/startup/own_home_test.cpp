// Test programs never write into the home of the user running them: each runs in a temporary
// home of its own, which the programs it starts inherit.
#include "diagnostics/log.h"
#include "platform/paths.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

TEST(TestPrograms, RunInATemporaryHomeOfTheirOwn) {
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    const passwd* user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr);
    EXPECT_NE(fs::path(home), fs::path(user->pw_dir));
    EXPECT_TRUE(std::string(home).starts_with(fs::temp_directory_path().string())) << home;
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
        const char* value = std::getenv(variable);
        EXPECT_TRUE(value && std::string(value).starts_with(home)) << variable;
    }
    auto logs = diagnostics::log_dir();
    ASSERT_TRUE(logs);
    EXPECT_TRUE(logs->string().starts_with(home)) << *logs;
}
