// scripts/build-time says why its clean build's configure failed: its words are printed before
// the work folder that held them goes.
#include "support/build_paths.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace test_support;
namespace fs = std::filesystem;

namespace {

TEST(BuildTime, AFailedConfigurePrintsWhy) {
    // A configure that can't fetch a dependency's source: its reason, then status 1.
    TempDir bin;
    write_file(bin / "cmake", "#!/bin/sh\necho 'CMake Error: could not fetch the source of a dependency' >&2\nexit 1\n");
    fs::permissions(bin / "cmake", fs::perms::owner_all);
    const std::string path = bin.path().string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin");
    const auto script = fs::path(test_data_dir()).parent_path() / "scripts" / "build-time";
    auto run = run_program({script.string(), "1"}, {{"PATH", path}, {"KORVANE_CPU_LIST", "0"}});
    EXPECT_EQ(run.exit_code, 1) << run.out << run.err;
    EXPECT_NE((run.out + run.err).find("CMake Error: could not fetch the source of a dependency"), std::string::npos)
        << run.out << run.err;
    EXPECT_NE(run.err.find("build-time: the configure failed"), std::string::npos) << run.err;
}

}  // namespace
