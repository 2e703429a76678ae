// The Connect card while no OBS runs: looking for Korvane's OBS reads two files of every process
// of the machine, and its looks at OBS's WebSocket settings and the installed plugin read files
// every 750 ms, which the frame's thread must never do (a busy desktop or a slow disk made each
// frame slower). The real Korvane under Xvfb, traced: the reads happen, on another thread.
#include "korvane_window.h"
#include "process/child_process.h"
#include "support/eventually.h"
#include "support/obs_instance.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <optional>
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

// The opens of OBS's settings (global.ini), of the installed plugin's version and of OBS's program
// from the trace's line `from` on: by any thread, and by the first (Korvane's frame thread).
struct SettingsReads {
    std::size_t lines = 0;
    std::size_t all = 0;
    std::vector<std::string> main_reads;
};

SettingsReads settings_reads(const std::filesystem::path& trace, std::size_t from) {
    SettingsReads reads;
    std::istringstream lines(read_file(trace));
    pid_t main_thread = 0;
    for (std::string line; std::getline(lines, line); ++reads.lines) {
        if (!main_thread) main_thread = std::atoi(line.c_str());
        if (reads.lines < from || line.find("openat(") == std::string::npos) continue;
        // The search for OBS reads its whole program for a digest: once, not at every look.
        const bool program = line.find("\"/usr/bin/obs\"") != std::string::npos;
        if (!program && line.find("/global.ini\"") == std::string::npos &&
            line.find("korvane-companion/data/VERSION\"") == std::string::npos)
            continue;
        ++reads.all;
        if (std::atoi(line.c_str()) == main_thread) reads.main_reads.push_back(line);
    }
    return reads;
}

}  // namespace

// Korvane under `strace -f -e trace=openat`, its card drawn; ends Korvane itself, not only its
// tracer, which would let it go and leave it running.
class TracedCard {
public:
    TracedCard() {
        tracer_ = gui_test::start_korvane(xvfb_, home_, "1280x720",
                                          {"strace", "-f", "-qq", "-e", "trace=openat", "-o", trace().string()});
    }
    ~TracedCard() {
        std::istringstream lines(read_file(trace()));
        std::string line;
        std::getline(lines, line);
        const pid_t main_thread = std::atoi(line.c_str());
        std::error_code ec;
        const auto korvane = std::filesystem::read_symlink("/proc/" + std::to_string(main_thread) + "/exe", ec);
        if (main_thread > 0 && !ec && korvane == built_program("Korvane")) process::stop(main_thread, SIGTERM, 10s);
        if (tracer_) process::stop(*tracer_, SIGTERM, 10s);
    }
    const korvane::Result<pid_t>& tracer() const { return tracer_; }
    std::filesystem::path trace() const { return home_ / "openat.trace"; }
    bool drew() const {
        std::error_code ec;
        return eventually([&] { return std::filesystem::file_size(home_ / "drawn-items.tsv", ec) > 0 && !ec; }, 90s);
    }

private:
    Xvfb xvfb_;
    TempDir home_;
    ScopedEnv drawn_items_{"KORVANE_DRAWN_ITEMS", (home_ / "drawn-items.tsv").string()};
    korvane::Result<pid_t> tracer_ = korvane::fail("not started");
};

TEST(ConnectCard, TheFrameThreadReadsNoObsSettingsWhileTheCardStands) {
    std::optional<TracedCard> card(std::in_place);
    ASSERT_TRUE(card->tracer()) << card->tracer().error();
    const auto trace = card->trace();
    const bool drew = card->drew();
    // The start's own look and the profile it prepared are behind once a probe has read them again.
    const bool first = drew && eventually([&] { return settings_reads(trace, 0).all >= 3; }, 30s);
    const std::size_t from = settings_reads(trace, 0).lines;
    // Three more looks while the card stands.
    const bool looked = first && eventually([&] { return settings_reads(trace, from).all >= 3; }, 30s);
    const SettingsReads reads = settings_reads(trace, from);
    card.reset();

    ASSERT_TRUE(drew) << "Korvane never drew its Connect card";
    EXPECT_TRUE(looked) << "the card did not look at OBS's settings again";
    EXPECT_TRUE(reads.main_reads.empty()) << reads.main_reads.size() << " of " << reads.all
                                          << " reads of OBS's settings on the frame's thread, the first "
                                          << reads.main_reads.front();
}

TEST(ConnectCard, TheFrameThreadWalksNoProcessesWhileNoObsRuns) {
    std::optional<TracedCard> card(std::in_place);
    ASSERT_TRUE(card->tracer()) << card->tracer().error();
    const auto trace = card->trace();
    const bool drew = card->drew();
    // Two walks since the card came up, so the frames drew while the lookout went on.
    const std::size_t walks_before = opens_in(trace).walks;
    const bool walked = drew && eventually([&] { return opens_in(trace).walks >= walks_before + 2; }, 30s);
    const Opens opens = opens_in(trace);
    card.reset();

    ASSERT_TRUE(drew) << "Korvane never drew its Connect card";
    EXPECT_TRUE(walked) << "no look through the machine's processes for OBS";
    EXPECT_TRUE(opens.main_reads.empty()) << opens.main_reads.size() << " reads of other processes' files on the frame's thread, the first "
                                          << opens.main_reads.front();
}
