// Without a session bus the keyring is reported unavailable, and reaching for it leaves no
// process behind: no bus of its own (D-Bus autolaunch) and no keyring daemon started by one.
#include "support/build_paths.h"
#include "process/child_process.h"
#include "support/obs_instance.h"
#include "support/processes_with.h"
#include "support/temp_dir.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

using namespace test_support;
namespace fs = std::filesystem;

TEST(CredentialStore, WithoutASessionBusIsUnavailableAndStartsNothing) {
    Xvfb xvfb;  // D-Bus autolaunch keeps its bus on an X display
    TempDir dir;
    fs::create_directories(dir / "runtime");
    const std::string mark = "KORVANE_TEST_NO_BUS=" + dir.path().string();
    int errors = ::open((dir / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    auto pid = process::spawn({.argv = {built_program("korvane-dev"), "credential", "get", "obs_password"},
                               .env = {{"DBUS_SESSION_BUS_ADDRESS", std::nullopt},
                                       {"XDG_RUNTIME_DIR", (dir / "runtime").string()},
                                       {"DISPLAY", xvfb.display()},
                                       {"KORVANE_TEST_NO_BUS", dir.path().string()}},
                               .stdin_null = true,
                               .stderr_fd = errors});
    ::close(errors);
    ASSERT_TRUE(pid) << pid.error();
    auto status = process::wait_for(*pid, std::chrono::seconds(30));
    ASSERT_TRUE(status);

    auto left = processes_with(mark);
    for (const auto& [stray, command] : left) {
        ::kill(stray, SIGKILL);
        ADD_FAILURE() << "outlived the program: " << command;
    }
    EXPECT_EQ(WEXITSTATUS(*status), 1);
    EXPECT_NE(read_file(dir / "stderr").find("The keyring (Secret Service) didn't answer: no D-Bus session bus"),
              std::string::npos)
        << read_file(dir / "stderr");
}
