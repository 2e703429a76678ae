// What a started program gets of Korvane (OBS, its page displays, its helpers): its own process
// group, no blocked signals, the standard descriptors asked for and none of Korvane's others, its
// folder; and a program that can't start says why.
#include "process/child_process.h"

#include "support/temp_dir.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

using namespace std::chrono_literals;
using testing::HasSubstr;

namespace {

// The shell's report of itself, written to `out`. Its signal mask is read by the shell itself: the
// shell blocks every signal while it forks, and a child reading the shell's status meanwhile sees that.
const std::string report =
    "echo pid $$; echo group $(ps -o pgid= -p $$); "
    "while read -r key value; do [ \"$key\" = SigBlk: ] && printf 'SigBlk:\\t%s\\n' \"$value\"; done < /proc/$$/status; "
    "ls /proc/$$/fd | tr '\\n' ' '; "
    "echo; pwd; read line; echo read \"$line\"; echo problem >&2";

}  // namespace

TEST(Spawn, TheProgramGetsItsOwnGroupSignalsDescriptorsAndFolder) {
    test_support::TempDir dir;
    const auto out_file = dir.path() / "out.txt";
    const int out = ::open(out_file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(out, 0);
    // Left open to children by mistake: the program must not get it.
    const int stray = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(stray, 0);
    sigset_t blocked, before;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &blocked, &before), 0);
    process::SpawnOptions options{.argv = {"/bin/sh", "-c", report}, .working_dir = dir.path()};
    options.stdin_null = true;
    options.stdout_fd = out;
    options.stderr_fd = out;
    auto pid = process::spawn(options);
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    ::close(stray);
    ::close(out);
    ASSERT_TRUE(pid) << pid.error();
    ASSERT_TRUE(process::wait_for(*pid, 20s));
    const auto text = test_support::read_file(out_file);
    EXPECT_THAT(text, HasSubstr("pid " + std::to_string(*pid) + "\n"));
    EXPECT_THAT(text, HasSubstr("group " + std::to_string(*pid) + "\n")) << "not in a process group of its own";
    EXPECT_THAT(text, HasSubstr("SigBlk:\t0000000000000000\n"));
    EXPECT_THAT(text, HasSubstr("\n0 1 2 \n")) << "descriptors beyond the standard three";
    EXPECT_THAT(text, HasSubstr("\n" + dir.path().string() + "\n"));
    EXPECT_THAT(text, HasSubstr("read \n")) << "standard input is not /dev/null";
    EXPECT_THAT(text, HasSubstr("problem\n")) << "standard error went elsewhere";
}

TEST(Spawn, AProgramThatCannotStartSaysWhy) {
    test_support::TempDir dir;
    auto missing = process::spawn({.argv = {(dir.path() / "none").string()}});
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), (dir.path() / "none").string() + ": No such file or directory");
    auto nowhere = process::spawn({.argv = {"/bin/true"}, .working_dir = dir.path() / "gone"});
    ASSERT_FALSE(nowhere);
    EXPECT_THAT(nowhere.error(), HasSubstr("No such file or directory"));
}
