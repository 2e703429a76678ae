// A bench built alone (as in an optimised build folder that builds only the benches) brings what it
// runs: Korvane, the companion plugin the harness's OBS loads, and for the window benches the
// keyring maker of their keyring session.
#include "support/build_paths.h"
#include "support/program_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

using namespace test_support;
namespace fs = std::filesystem;

namespace {

std::set<std::string> inputs_of(const std::string& target) {
    auto run = run_program({"ninja", "-C", binary_dir(), "-t", "inputs", target});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    std::set<std::string> inputs;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) inputs.insert(line);
    return inputs;
}

TEST(BenchNeeds, EachBenchBuildsWhatItRuns) {
    if (!fs::exists(fs::path(binary_dir()) / "build.ninja")) GTEST_SKIP() << "not a Ninja build";
    for (const char* bench : {"bench/bench_obs_window_frame", "bench/bench_obs_window_calls", "bench/bench_obs_window_memory",
                              "bench/bench_obs_take", "bench/bench_app_frame"}) {
        const auto inputs = inputs_of(bench);
        EXPECT_TRUE(inputs.contains("Korvane")) << bench;
        EXPECT_TRUE(inputs.contains("korvane-companion.so")) << bench;
        if (std::string(bench).starts_with("bench/bench_obs_window_"))
            EXPECT_TRUE(inputs.contains("tests/korvane-test-keyring")) << bench;
    }
}

}  // namespace
