// What the Tools menu's "Show Korvane" starts: never a shell, and without the private OBS's
// own configuration folder.
#include "obs-plugin/app_window.h"

#include <gtest/gtest.h>

namespace {

TEST(ShowKorvane, ActivatesARunningDeskOrStartsOne) {
    EXPECT_EQ(app_window::raise_argv(std::nullopt), std::vector<std::string>{"Korvane"});
    EXPECT_EQ(app_window::raise_argv(4242),
              (std::vector<std::string>{"xdotool", "search", "--pid", "4242", "windowactivate"}));
}

TEST(ShowKorvane, TheDeskDoesNotInheritThePrivateOBSConfiguration) {
    char home[] = "HOME=/home/ann", config[] = "XDG_CONFIG_HOME=/home/ann/.local/share/korvane/obs-home/config",
         hide[] = "KORVANE_HIDE_MAIN_WINDOW=1", display[] = "DISPLAY=:0";
    char* environment[] = {home, config, hide, display, nullptr};
    EXPECT_EQ(app_window::child_environment(environment), (std::vector<std::string>{"HOME=/home/ann", "DISPLAY=:0"}));
}

}  // namespace
