#include "support/build_paths.h"
#include "diagnostics/crash_reports.h"
#include "diagnostics/panic.h"
#include "process/child_process.h"
#include "support/eventually.h"
#include "support/temp_dir.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <thread>

using namespace test_support;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(RestartRule, AllowsThreeRestartsAMinute) {
    std::string attempts;
    // Crashes at 0, 10 and 20 seconds restart; the fourth at 30 does not and leaves the file.
    for (int t : {0, 10, 20}) {
        auto decision = diagnostics::decide_restart(attempts, 1000 + t);
        ASSERT_TRUE(decision.allowed) << t;
        attempts = decision.new_attempts_text;
    }
    EXPECT_EQ(attempts, "1000\n1010\n1020\n");
    EXPECT_FALSE(diagnostics::decide_restart(attempts, 1030).allowed);
    // 90 seconds after the third, only the new attempt remains.
    auto later = diagnostics::decide_restart(attempts, 1110);
    EXPECT_TRUE(later.allowed);
    EXPECT_EQ(later.new_attempts_text, "1110\n");
}

TEST(RestartRule, DropsLinesThatDoNotReadAndIgnoresTheFarFuture) {
    auto decision = diagnostics::decide_restart(" +995 \nnot a number\n\n-\n99999\n", 1000);
    ASSERT_TRUE(decision.allowed);
    EXPECT_EQ(decision.new_attempts_text, "995\n1000\n");
}

// An update or reinstall replaces the binary while Korvane runs: a crash then starts the program
// now at its path, as the kernel names the old one with " (deleted)" after it.
TEST(RestartRule, AProgramReplacedWhileItRanIsStartedFromItsPath) {
    TempDir dir;
    const fs::path program = dir / "sleeper";
    fs::copy_file("/bin/sleep", program);
    auto pid = process::spawn({.argv = {program.string(), "30"}, .quiet = true});
    ASSERT_TRUE(pid) << pid.error();
    ASSERT_TRUE(eventually([&] {
        std::error_code error;
        return fs::read_symlink(fs::path("/proc") / std::to_string(*pid) / "exe", error) == program;
    }));
    fs::copy_file("/bin/sleep", dir / "new sleeper");
    fs::rename(dir / "new sleeper", program);
    const auto link = fs::read_symlink(fs::path("/proc") / std::to_string(*pid) / "exe").string();
    process::stop(*pid, SIGKILL, 5s);
    EXPECT_EQ(link, program.string() + " (deleted)");
    EXPECT_EQ(diagnostics::program_to_restart(link), program.string());
    EXPECT_EQ(diagnostics::program_to_restart(program.string()), program.string());
}

TEST(CrashReport, ComposesTheDocumentedLayoutWithTheMessageRedacted) {
    std::string text = diagnostics::compose_crash_report({"boom password=x", "src/a.cpp:10:5"},
                                                         "2025-03-07 14:05:09Z", "frame 0", "[t] line");
    EXPECT_EQ(text, diagnostics::version_line() +
                        "\ncrashed 2025-03-07 14:05:09Z\n\npanic: boom password=<redacted>\nat: src/a.cpp:10:5\n\n"
                        "backtrace:\nframe 0\n\nrecent log:\n[t] line\n");
    EXPECT_EQ(diagnostics::crash_report_name("20250307-140509", 4312), "crash-20250307-140509-4312.txt");
}

TEST(CrashReports, ListsOnlyCrashTextFilesAndSummarisesTheNewest) {
    TempDir dir;
    ScopedEnv env("KORVANE_LOG_DIR", dir.path().string());
    EXPECT_FALSE(diagnostics::latest_crash());
    EXPECT_EQ(diagnostics::crash_report_count(), 0u);
    write_file(dir / "crash-20250101-000000-1.txt", "panic: old\nat: a:1:1\n");
    write_file(dir / "crash-20250102-000000-2.txt", "x\npanic: new token=abc\nat: b:2:3\npanic: second\n");
    write_file(dir / "crash-20250103-000000-3.log", "not listed");
    write_file(dir / "crash-.txt", "listed");
    EXPECT_EQ(diagnostics::crash_report_count(), 3u);
    auto last = diagnostics::latest_crash();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->message, "new token=<redacted>");
    EXPECT_EQ(last->location, "b:2:3");
    auto shared = diagnostics::crash_reports(2);
    ASSERT_EQ(shared.size(), 2u);
    EXPECT_EQ(shared[0].file_name, "crash-20250102-000000-2.txt");
}

// The real hook, in a real process: korvane-dev raises a fault and the hook restarts it.
class PanicHook : public testing::TestWithParam<std::string> {};

TEST_P(PanicHook, WritesAReportAndStartsANewInstanceThatRecovers) {
    TempDir dir;
    ScopedEnv env("KORVANE_LOG_DIR", dir.path().string());
    std::vector<std::string> argv = {test_support::built_program("korvane-dev"), "panic"};
    if (!GetParam().empty()) argv.push_back(GetParam());
    auto pid = process::spawn({.argv = argv, .quiet = true});
    ASSERT_TRUE(pid) << pid.error();
    auto status = process::wait_for(*pid, 30s);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFSIGNALED(*status)) << "the failing process must end";

    // The new instance logs that it started after the crash.
    auto deadline = std::chrono::steady_clock::now() + 20s;
    while (read_file(dir / "app.log").find("started again after a crash") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(50ms);
    std::string log = read_file(dir / "app.log");
    EXPECT_NE(log.find("PANIC: "), std::string::npos) << log;
    EXPECT_NE(log.find("started again after a crash"), std::string::npos) << log;

    auto reports = diagnostics::crash_report_files(dir.path());
    ASSERT_EQ(reports.size(), 1u);
    std::string report = read_file(reports[0]);
    EXPECT_TRUE(report.starts_with(diagnostics::version_line() + "\ncrashed ")) << report;
    EXPECT_NE(report.find("\nbacktrace:\n"), std::string::npos);
    struct stat st{};
    ASSERT_EQ(::stat(reports[0].c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << "one restart only:\n" << log;
}

INSTANTIATE_TEST_SUITE_P(Faults, PanicHook, testing::Values("", "--thread", "--signal"));

// The hook runs inside the signal handler, where the fault's signal is blocked: the instance it
// starts must not inherit that, or its own first fault kills it unreported.
TEST(PanicHook, TheRestartedInstanceReportsItsOwnFaultAndIsStartedAgain) {
    TempDir dir;
    ScopedEnv env("KORVANE_LOG_DIR", dir.path().string());
    env.set("KORVANE_DEV_FAULT_WHEN_RECOVERED", "1");  // the second instance faults, the third does not
    auto pid = process::spawn({.argv = {test_support::built_program("korvane-dev"), "panic", "--signal"},
                               .quiet = true});
    ASSERT_TRUE(pid) << pid.error();
    ASSERT_TRUE(process::wait_for(*pid, 30s));

    auto started_again = [&] {
        std::string log = read_file(dir / "app.log");
        size_t count = 0;
        for (size_t at = log.find("started again after a crash"); at != std::string::npos;
             at = log.find("started again after a crash", at + 1))
            ++count;
        return count;
    };
    EXPECT_TRUE(eventually([&] { return started_again() == 2; }, 30s)) << read_file(dir / "app.log");
    auto reports = diagnostics::crash_report_files(dir.path());
    ASSERT_EQ(reports.size(), 2u) << read_file(dir / "app.log");
    for (const auto& report : reports)
        EXPECT_NE(read_file(report).find("\npanic: fatal signal SIGSEGV"), std::string::npos) << read_file(report);
    std::string attempts = read_file(dir / "restart-attempts.txt");
    EXPECT_EQ(std::count(attempts.begin(), attempts.end(), '\n'), 2) << attempts;
}

// A fault may leave a lock held that the report or the log then waits on; here the recent log
// is read from a pipe nobody writes to, and only the alarm would end the hook. The new instance
// is started before any of that.
TEST(PanicHook, AHookThatBlocksHasStartedTheNewInstanceFirst) {
    TempDir dir;
    ScopedEnv env("KORVANE_LOG_DIR", dir.path().string());
    ASSERT_EQ(::mkfifo((dir / "app.log").c_str(), 0600), 0);
    const fs::path said = dir / "said.txt";
    const int out = ::open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(out, 0);
    auto pid = process::spawn({.argv = {test_support::built_program("korvane-dev"), "panic", "--signal"}, .stdout_fd = out});
    ::close(out);
    ASSERT_TRUE(pid) << pid.error();
    ASSERT_TRUE(process::wait_for(*pid, 30s));
    EXPECT_TRUE(eventually([&] { return read_file(said).find("started again after a crash") != std::string::npos; }, 20s))
        << read_file(said);
}

TEST(PanicHookRule, TheFourthCrashInAMinuteDoesNotRestartAndOnlyFiveReportsStay) {
    TempDir dir;
    ScopedEnv env("KORVANE_LOG_DIR", dir.path().string());
    for (int i = 0; i < 7; ++i) write_file(dir / ("crash-20000101-00000" + std::to_string(i) + "-1.txt"), "old");
    auto now = std::to_string(std::chrono::duration_cast<std::chrono::seconds>(
                                  std::chrono::system_clock::now().time_since_epoch()).count());
    write_file(dir / "restart-attempts.txt", now + "\n" + now + "\n" + now + "\n");
    auto pid = process::spawn({.argv = {test_support::built_program("korvane-dev"), "panic"}, .quiet = true});
    ASSERT_TRUE(pid);
    ASSERT_TRUE(process::wait_for(*pid, 30s));
    std::this_thread::sleep_for(500ms);
    std::string log = read_file(dir / "app.log");
    EXPECT_EQ(log.find("started again"), std::string::npos);
    EXPECT_EQ(read_file(dir / "restart-attempts.txt"), now + "\n" + now + "\n" + now + "\n");
    auto reports = diagnostics::crash_report_files(dir.path());
    ASSERT_EQ(reports.size(), 5u);
    EXPECT_NE(read_file(reports.back()), "old");  // the new report is among the kept five
}
