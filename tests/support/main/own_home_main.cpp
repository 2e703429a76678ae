// The main of every test program: the program runs in a home of its own, so nothing a test or
// a program it starts writes (logs, settings, generated masks, OBS's profile) lands in the home
// of the user running the tests.
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    test_support::IsolatedHome home;  // before anything reads the environment
    // Tests reach only this machine: no Korvane they build or start probes the internet or runs
    // an upload test against an outside host.
    ::setenv("KORVANE_REACH_TARGETS", "", 1);
    ::setenv("KORVANE_SPEED_TEST_URL", "", 1);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
