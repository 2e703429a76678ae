// scripts/check-setup against this build: every system header the build included comes with a
// package that scripts/setup installs, and a package taken out of setup's list is named.
#include "support/build_paths.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>

using namespace test_support;
namespace fs = std::filesystem;

namespace {

const fs::path scripts = fs::path(test_data_dir()).parent_path() / "scripts";

TEST(CheckSetup, PassesForThisBuildWithSetupsOwnList) {
    auto run = run_program({(scripts / "check-setup").string(), binary_dir()});
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
}

// Packages whose headers the build includes and that no other package of the list brings.
class WithoutPackage : public testing::TestWithParam<std::string> {};

TEST_P(WithoutPackage, NamesThePackageSetupNoLongerInstalls) {
    TempDir dir;
    std::string setup = read_file(scripts / "setup");
    const std::string entry = " " + GetParam();
    auto at = setup.find(entry);
    while (at != std::string::npos && !std::isspace(static_cast<unsigned char>(setup[at + entry.size()])))
        at = setup.find(entry, at + 1);
    ASSERT_NE(at, std::string::npos) << GetParam() << " is not on setup's list";
    setup.erase(at, entry.size());
    write_file(dir / "setup", setup);
    fs::permissions(dir / "setup", fs::perms::owner_all);

    auto run = run_program({(scripts / "check-setup").string(), binary_dir(), (dir / "setup").string()});
    EXPECT_EQ(run.exit_code, 1) << run.out << run.err;
    EXPECT_NE(run.err.find("  " + GetParam() + " ("), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Headers, WithoutPackage, testing::Values("libxrandr-dev", "nlohmann-json3-dev"));

}  // namespace
