// korvane-dev's pick-list from the real program: a delay list clicked on another entry and on
// its own; bad arguments refused.
#include "support/build_paths.h"
#include "support/program_run.h"

#include <gtest/gtest.h>

namespace {

using namespace test_support;

TEST(PickListCommand, TheDelayListMarksTheCurrentEntryAndAnswersOnlyAChange) {
    const auto dev = built_program("korvane-dev");
    auto other = run_program({dev, "ui", "pick-list", "delay", "--current", "5", "--click", "1"});
    ASSERT_EQ(other.exit_code, 0) << other.err;
    EXPECT_EQ(other.out, "[ ] 0 s\n[ ] 3 s\n[x] 5 s\n[ ] 10 s\nnew=3 changed=true\n");
    auto same = run_program({dev, "ui", "pick-list", "delay", "--current", "5", "--click", "2"});
    ASSERT_EQ(same.exit_code, 0) << same.err;
    EXPECT_NE(same.out.find("changed=false"), std::string::npos);
    EXPECT_EQ(run_program({dev, "ui", "pick-list", "delay", "--click", "4"}).exit_code, 1);
    EXPECT_EQ(run_program({dev, "ui", "pick-list", "delay", "--current", "soon"}).exit_code, 1);
    EXPECT_EQ(run_program({dev, "ui", "pick-list", "colours"}).exit_code, 2);
}

}  // namespace
