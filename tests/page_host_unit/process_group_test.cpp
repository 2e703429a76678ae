// Ending a child with the helpers it started in its process group, as a page's browser is ended.
#include "process/child_process.h"
#include "process/process_group.h"
#include "support/eventually.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>

using namespace std::chrono_literals;
using test_support::eventually;

// The leader and its helpers are gone when the call returns: a leader that ends on the signal,
// and one that ignores it and is killed (its helpers with it, though they are not our children).
TEST(ProcessGroup, TheLeaderAndItsHelpersAreGoneWhenItReturns) {
    test_support::TempDir dir;
    const auto started = dir / "started";
    const std::pair<const char*, const char*> cases[] = {
        {"ends on the signal", ""},
        {"ignores the signal", "trap '' TERM; "},
    };
    for (const auto& [what, prologue] : cases) {
        SCOPED_TRACE(what);
        std::filesystem::remove(started);
        auto leader = process::spawn(
            {.argv = {"/bin/sh", "-c", std::string(prologue) + "sleep 30 & sleep 30 & touch '" + started.string() + "'; wait"},
             .quiet = true});
        ASSERT_TRUE(leader) << leader.error();
        ASSERT_TRUE(eventually([&] { return std::filesystem::exists(started); }, 20s));
        ASSERT_TRUE(process::group_has_members(*leader));
        EXPECT_TRUE(process::stop_group(*leader, SIGTERM, 300ms));
        EXPECT_FALSE(process::group_has_members(*leader));
    }
}

// A leader that has ended and been reaped leaves nothing to stop.
TEST(ProcessGroup, AnEndedGroupHasNoMembers) {
    auto leader = process::spawn({.argv = {"/bin/sh", "-c", "exit 0"}, .quiet = true});
    ASSERT_TRUE(leader) << leader.error();
    ASSERT_TRUE(process::wait_for(*leader, 20s));
    EXPECT_FALSE(process::group_has_members(*leader));
    EXPECT_TRUE(process::stop_group(*leader, SIGTERM, 100ms));
}
