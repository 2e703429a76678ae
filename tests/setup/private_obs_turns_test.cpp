// The programs that launch Korvane's private OBS: where this run can't give each a network of its
// own, ctest makes them take turns with its own lock, so that no program's time limit runs while
// it waits for another (own-network's file lock is then free whenever ctest starts one).
#include "support/build_paths.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <set>

using namespace test_support;
namespace fs = std::filesystem;

namespace {

struct Listed {
    std::set<std::string> private_obs;  // labelled private_obs_port
    std::set<std::string> locked;       // RESOURCE_LOCK private_obs_port
};

// This build's tests as ctest lists them, with `path` first on the PATH ctest's check sees.
Listed listed(const std::string& path_first) {
    std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    if (!path_first.empty()) path = path_first + ":" + path;
    auto run = run_program({"sh", "-c", "cd \"$0\" && ctest -N --show-only=json-v1", binary_dir()}, {{"PATH", path}});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    Listed out;
    const auto tests = nlohmann::json::parse(run.out, nullptr, false);
    if (tests.is_discarded()) {
        ADD_FAILURE() << "ctest's list is no JSON: " << run.out.substr(0, 400);
        return out;
    }
    for (const auto& test : tests["tests"]) {
        for (const auto& property : test.value("properties", nlohmann::json::array())) {
            const auto& value = property["value"];
            const bool names_it = value.is_array() && std::find(value.begin(), value.end(), "private_obs_port") != value.end();
            if (property["name"] == "LABELS" && names_it) out.private_obs.insert(test["name"].get<std::string>());
            if (property["name"] == "RESOURCE_LOCK" && names_it) out.locked.insert(test["name"].get<std::string>());
        }
    }
    return out;
}

TEST(PrivateObsTurns, WithoutANetworkOfTheirOwnTheyTakeTurnsThroughCtest) {
    TempDir bin;
    write_file(bin / "unshare", "#!/bin/sh\necho 'unshare: unshare failed: Operation not permitted' >&2\nexit 1\n");
    fs::permissions(bin / "unshare", fs::perms::owner_all);
    const auto refused = listed(bin.path().string());
    EXPECT_FALSE(refused.private_obs.empty());
    EXPECT_EQ(refused.locked, refused.private_obs);
}

TEST(PrivateObsTurns, EachInANetworkOfItsOwnTheyRunAtOnce) {
    if (run_program({test_data_dir() + "/support/own-network", "--check"}).exit_code != 0)
        GTEST_SKIP() << "this machine gives no program a network namespace";
    const auto allowed = listed("");
    EXPECT_FALSE(allowed.private_obs.empty());
    EXPECT_TRUE(allowed.locked.empty());
}

}  // namespace
