// The main of every test program: the program runs in a home of its own, so nothing a test or
// a program it starts writes (logs, settings, generated masks, OBS's profile) lands in the home
// of the user running the tests.
#include "support/temp_dir.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    test_support::IsolatedHome home;  // before anything reads the environment
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
