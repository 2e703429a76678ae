// The update check: the version comparison, what a manifest gives, and a check that reads its
// manifest from a file named by KORVANE_UPDATE_MANIFEST.
#include "self_update/update_check.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>

using self_update::Available;
using self_update::NoAnswer;
using self_update::UpToDate;
using self_update::UpdateCheck;

TEST(UpdateCheck, VersionsCompareNumberByNumber) {
    struct Case {
        const char* candidate;
        const char* current;
        bool newer;
    };
    // The element type is spelled out because a nested braced list gives the loop nothing to
    // deduce it from.
    for (const auto& c : std::initializer_list<Case>{{"1.1.17", "1.1.17", false},
                                                     {"1.1.17.0", "1.1.17", false},
                                                     {"1.2", "1.1.17", true},
                                                     {"1.10", "1.9", true},
                                                     {"1.1.18-beta", "1.1.17", false},  // the last part reads as 0
                                                     {"1.1.x", "1.1.0", false},
                                                     {" 1 .+2", "1.1.99", true},
                                                     {"1.0.9", "1.1.17", false},
                                                     {"99999999999.0", "1.0", false}})  // too large: 0
        EXPECT_EQ(self_update::is_newer(c.candidate, c.current), c.newer) << c.candidate << " vs " << c.current;
}

TEST(UpdateCheck, WhatAManifestGives) {
    // 64 hex digits are a whole SHA-256. It is written in capitals here and expected back in lower
    // case, so the reader must normalise it.
    const std::string digest(64, 'A');
    struct Case {
        std::string manifest;
        UpdateCheck result;
    };
    // A digest of 63 digits, or one with a "g" in it, is dropped while the release is still
    // offered, and notes that are not a string become empty. A version or address of the wrong
    // type costs the whole answer.
    const std::vector<Case> cases = {
        {R"({"version":"1.1.17"})", UpToDate{"1.1.17"}},
        {R"({"version":"1.0.9","url":"u"})", UpToDate{"1.0.9"}},
        {R"({"version":"1.2.0","url":"https://x/k.dmg","notes":"n","sha256":")" + digest + R"("})",
         Available{"1.2.0", "https://x/k.dmg", "n", std::string(64, 'a')}},
        {R"({"version":"1.2.0","url":"u","sha256":")" + std::string(63, 'a') + R"("})", Available{"1.2.0", "u", "", std::nullopt}},
        {R"({"version":"1.2.0","url":"u","sha256":")" + std::string(63, 'a') + R"(g"})", Available{"1.2.0", "u", "", std::nullopt}},
        {R"({"version":"1.2.0","url":"u","notes":7})", Available{"1.2.0", "u", "", std::nullopt}},
        {R"({"version":"1.2.0"})", NoAnswer{}},                  // a newer release needs its address
        {R"({"version":"1.2.0","url":3})", NoAnswer{}},
        {R"({"version":12})", NoAnswer{}},
        {"<html>502 Bad Gateway</html>", NoAnswer{}},
        {"[]", NoAnswer{}},
    };
    // Against 1.1.17, the older 1.0.9 also counts as up to date, and the result carries the
    // manifest's version, not the running one.
    for (const auto& c : cases) EXPECT_EQ(self_update::read_manifest(c.manifest, "1.1.17"), c.result) << c.manifest;
}

TEST(UpdateCheck, AManifestFileNamedInTheEnvironmentIsReadWithThePretendVersion) {
    test_support::TempDir dir;
    test_support::write_file(dir.path() / "version.json", R"({"version":"1.1.17","url":"https://x/k.dmg"})");
    test_support::ScopedEnv manifest("KORVANE_UPDATE_MANIFEST", "file://" + (dir.path() / "version.json").string());
    // The manifest offers 1.1.17, the same version passed to spawn_check below, so only this lower
    // version in its place can make the result Available.
    test_support::ScopedEnv pretend("KORVANE_UPDATE_PRETEND_VERSION", "1.0");
    const auto location = self_update::manifest_location("http://127.0.0.1:1");
    EXPECT_EQ(location, "file://" + (dir.path() / "version.json").string()) << "the environment wins";

    auto results = std::make_shared<Channel<UpdateCheck>>();
    self_update::spawn_check(location, "1.1.17", Sender<UpdateCheck>(results));
    // The deadline turns a check that never answers into a failed assertion instead of a hung
    // test.
    const auto result = results->recv_until(std::chrono::steady_clock::now() + std::chrono::seconds(10));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, UpdateCheck(Available{"1.1.17", "https://x/k.dmg", "", std::nullopt}));

    test_support::ScopedEnv none("KORVANE_UPDATE_MANIFEST", "");
    EXPECT_EQ(self_update::manifest_location("http://127.0.0.1:1"), "") << "set but empty: no check";
}

TEST(UpdateCheck, WithoutAnOriginNoCheckIsMade) {
    // Unset differs from set but empty: here the origin decides the address, while an empty value
    // turns the check off even with an origin.
    test_support::ScopedEnv unset("KORVANE_UPDATE_MANIFEST", std::nullopt);
    EXPECT_EQ(self_update::manifest_location(""), "");
    EXPECT_EQ(self_update::manifest_location("https://updates.example"), "https://updates.example/latest/version.json");
}
