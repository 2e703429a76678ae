// The Connect card while no OBS runs: looking for Korvane's OBS reads two files of every process
// of the machine, which the frame's thread must never do (a busy desktop made each frame slower).
// The real Korvane under Xvfb, traced: the walk through /proc happens, on another thread.
#include "korvane_window.h"
#include "process/child_process.h"
#include "support/eventually.h"
#include "support/obs_instance.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <regex>
#include <sstream>

using namespace test_support;
using namespace std::chrono_literals;

namespace {

struct Opens {
    pid_t main_thread = 0;
    std::size_t walks = 0;                // reads of the first process's stat, by any thread
    std::vector<std::string> main_reads;  // another process's files read by the frame's thread
};

Opens opens_in(const std::filesystem::path& trace) {
    Opens opens;
    std::istringstream lines(read_file(trace));
    const std::regex open(R"(^(\d+) +openat\(AT_FDCWD, "/proc/(\d+)/[a-z]+")");
    std::smatch found;
    for (std::string line; std::getline(lines, line);) {
        if (!opens.main_thread) opens.main_thread = std::atoi(line.c_str());
        if (!std::regex_search(line, found, open)) continue;
        if (found[2] == "1") ++opens.walks;
        if (std::stoi(found[1]) == opens.main_thread && std::stoi(found[2]) != opens.main_thread)
            opens.main_reads.push_back(line);
    }
    return opens;
}

}  // namespace

TEST(ConnectCard, TheFrameThreadWalksNoProcessesWhileNoObsRuns) {
    Xvfb xvfb;
    TempDir home;
    const auto drawn = home / "drawn-items.tsv";
    const auto trace = home / "openat.trace";
    ScopedEnv drawn_items("KORVANE_DRAWN_ITEMS", drawn.string());
    auto tracer = gui_test::start_korvane(xvfb, home, "1280x720",
                                          {"strace", "-f", "-qq", "-e", "trace=openat", "-o", trace.string()});
    ASSERT_TRUE(tracer) << tracer.error();
    std::error_code ec;
    const bool drew = eventually([&] { return std::filesystem::file_size(drawn, ec) > 0 && !ec; }, 90s);
    // Two walks since the card came up, so the frames drew while the lookout went on.
    const std::size_t walks_before = opens_in(trace).walks;
    const bool walked = drew && eventually([&] { return opens_in(trace).walks >= walks_before + 2; }, 30s);
    const Opens opens = opens_in(trace);

    // Korvane itself ends, not only its tracer, which would let it go and leave it running.
    const auto korvane = std::filesystem::read_symlink("/proc/" + std::to_string(opens.main_thread) + "/exe", ec);
    if (!ec && korvane == built_program("Korvane")) process::stop(opens.main_thread, SIGTERM, 10s);
    process::stop(*tracer, SIGTERM, 10s);

    ASSERT_TRUE(drew) << "Korvane never drew its Connect card";
    EXPECT_TRUE(walked) << "no look through the machine's processes for OBS";
    EXPECT_TRUE(opens.main_reads.empty()) << opens.main_reads.size() << " reads of other processes' files on the frame's thread, the first "
                                          << opens.main_reads.front();
}
