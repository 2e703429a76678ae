#include "process/process_end.h"

#include "support/eventually.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace std::chrono_literals;

// OBS is ended by whoever started it, and waited for there: the watch sees the end before anyone
// waits for it (a zombie has ended) and never waits for it itself.
TEST(ProcessEnd, SeesAChildEndBeforeItIsWaitedForAndLeavesTheWaitToItsParent) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::pause();
        ::_exit(0);
    }
    process::ProcessEnd end(child);
    EXPECT_FALSE(end.ended()) << "a running process read as ended";
    ::kill(child, SIGKILL);
    EXPECT_TRUE(test_support::eventually([&] { return end.ended(); }, 20s)) << "the end of the process was never seen";
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child) << "the watch waited for the process itself";
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_TRUE(end.ended());
}

TEST(ProcessEnd, NoSuchProcessHasEnded) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(process::ProcessEnd(child).ended());
}
