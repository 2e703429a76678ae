// Benchmarks run in folders of their own: run with a marked home (HOME, the XDG folders and the
// runtime folder inside it), each benchmark program leaves that home as it found it. The
// benchmarks against a real OBS start it through the tests' harness and are left out here.
#include "support/build_paths.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

namespace fs = std::filesystem;

std::set<std::string> files_under(const fs::path& root) {
    std::set<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        found.insert(fs::relative(entry.path(), root).string());
    return found;
}

TEST(BenchmarkHome, EveryBenchmarkLeavesTheUsersFoldersUntouched) {
    test_support::TempDir home;
    test_support::write_file(home / "marker", "the user's own home");
    fs::create_directories(home / "run");
    fs::permissions(home / "run", fs::perms::owner_all, fs::perm_options::replace);
    const auto before = files_under(home.path());
    const std::map<std::string, std::optional<std::string>> env = {
        {"HOME", home.path().string()},
        {"XDG_DATA_HOME", std::nullopt},
        {"XDG_CACHE_HOME", std::nullopt},
        {"XDG_CONFIG_HOME", std::nullopt},
        {"XDG_STATE_HOME", std::nullopt},
        {"XDG_RUNTIME_DIR", (home / "run").string()},
        // What a benchmark writes doesn't depend on how long it measures: one iteration each.
        {"KORVANE_BENCH_ONCE", "1"},
        {"BENCH_PRESHOW_SECONDS", "1"},
    };
    std::size_t ran = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(test_support::binary_dir()) / "bench")) {
        const auto name = entry.path().filename().string();
        if (!name.starts_with("bench_") || name.starts_with("bench_obs_") || !entry.is_regular_file()) continue;
        // The frame's small show writes what a big one does (settings, the recovery snapshot) in
        // a fraction of the time.
        std::vector<std::string> argv = {entry.path().string(), "--benchmark_min_time=0.01"};
        if (name == "bench_app_frame") argv.push_back("--benchmark_filter=SmallShow");
        const auto run = test_support::run_program(argv, env, std::chrono::seconds(600));
        EXPECT_EQ(run.exit_code, 0) << name << "\n" << run.err;
        EXPECT_EQ(files_under(home.path()), before) << name << " wrote into the home it was given";
        ++ran;
    }
    EXPECT_GE(ran, 6u) << "the benchmark programs are built beside the tests";
}

}  // namespace
