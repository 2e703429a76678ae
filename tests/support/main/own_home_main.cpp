// The main of every test program: the program runs in a home of its own, so nothing a test or
// a program it starts writes (logs, settings, generated masks, OBS's profile) lands in the home
// of the user running the tests.
#include "platform/paths.h"
#include "support/obs_instance.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// A test's App ends without the exit step, as a crash does, and leaves its recovery snapshot
// ("recovery.json" in the data folder): the next test's App would take it for an interrupted run
// of its own. Each test begins without one; a test that wants one writes it.
class NoRecoverySnapshotLeftOver : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        std::error_code ignored;
        if (auto folder = paths::data_dir()) std::filesystem::remove(*folder / "recovery.json", ignored);
    }
};

// An OBS a test shares that ended by itself takes every later test of the program down with it:
// the test that saw it end says why, where the failure summary finds it.
class ObsThatEndedIsExplained : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override { test_support::ObsInstance::report_those_that_ended(); }
};

}  // namespace

int main(int argc, char** argv) {
    test_support::IsolatedHome home;  // before anything reads the environment
    // Tests reach only this machine: no Korvane they build or start probes the internet or runs
    // an upload test against an outside host.
    ::setenv("KORVANE_REACH_TARGETS", "", 1);
    ::setenv("KORVANE_SPEED_TEST_URL", "", 1);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new NoRecoverySnapshotLeftOver);
    testing::UnitTest::GetInstance()->listeners().Append(new ObsThatEndedIsExplained);
    return RUN_ALL_TESTS();
}
