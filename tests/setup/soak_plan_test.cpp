// scripts/soak loads the machine as a busy CI machine is loaded: every core busy at the tests' own
// priority, and a fixed share of the whole memory held whatever the tests and compilers need.
#include "support/build_paths.h"
#include "support/program_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

using namespace test_support;
namespace fs = std::filesystem;

namespace {

const fs::path soak = fs::path(test_data_dir()).parent_path() / "scripts" / "soak";

struct Plan {
    long compilers = -1, spinners = -1, nice = -1, cores = -1, held = -1, total = -1;
};

Plan plan_of(const std::map<std::string, std::optional<std::string>>& env) {
    auto run = run_program({soak.string(), "--plan"}, env);
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    Plan plan;
    std::smatch m;
    const std::regex load(R"((\d+) compilers and (\d+) processor loaders at the tests' priority \(nice (-?\d+)\) on (\d+) cores)");
    const std::regex memory(R"((\d+) MiB held of (\d+) MiB)");
    if (std::regex_search(run.out, m, load)) {
        plan.compilers = std::stol(m[1]);
        plan.spinners = std::stol(m[2]);
        plan.nice = std::stol(m[3]);
        plan.cores = std::stol(m[4]);
    }
    if (std::regex_search(run.out, m, memory)) {
        plan.held = std::stol(m[1]);
        plan.total = std::stol(m[2]);
    }
    EXPECT_GE(plan.held, 0) << run.out;
    EXPECT_GE(plan.compilers, 0) << run.out;
    return plan;
}

TEST(SoakPlan, EveryCoreBusyAtTheTestsPriorityAndAQuarterOfTheMemoryHeld) {
    const auto plan = plan_of({{"SOAK_MEMORY_PERCENT", std::nullopt}, {"SOAK_MEMORY_MIB", std::nullopt},
                               {"SOAK_LOAD_JOBS", std::nullopt}, {"SOAK_CPU_JOBS", std::nullopt}});
    EXPECT_EQ(plan.compilers + plan.spinners, plan.cores);
    EXPECT_GE(plan.compilers, 1);
    EXPECT_EQ(plan.held, plan.total / 4);
    // However many compilers are asked for, the memory's share stays.
    const auto more = plan_of({{"SOAK_LOAD_JOBS", "1"}, {"SOAK_MEMORY_PERCENT", "40"}, {"SOAK_MEMORY_MIB", std::nullopt}});
    EXPECT_EQ(more.held, more.total * 40 / 100);
    EXPECT_EQ(more.compilers, 1);
    EXPECT_EQ(more.spinners, more.cores - 1);
}

}  // namespace
