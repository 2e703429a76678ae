// The Preflight window's rules: the verdict card's texts and the permission rows split off the
// Quick Status list, merged into one when every one of two or more is allowed.
#include "app/onboarding/preflight_rules.h"

#include <gtest/gtest.h>

namespace {
namespace cs = app::check_state;
}  // namespace

// The three numbers are passed, warnings and failed. The first field of the summary rises with the
// worst of them, 0, 1 or 2. A count of zero is left out of the text, and "warning" takes its
// plural from two on.
TEST(PreflightRules, TheVerdictFollowsTheWorstRow) {
    EXPECT_EQ(app::check_summary({5, 0, 0}), (app::CheckSummary{0, 0x5ac85a, "Everything checks out", "all 5 checks passed"}));
    EXPECT_EQ(app::check_summary({4, 1, 0}), (app::CheckSummary{1, 0xe6a028, "Ready, with warnings", "4 passed · 1 warning"}));
    EXPECT_EQ(app::check_summary({3, 2, 0}).counts, "3 passed · 2 warnings");
    EXPECT_EQ(app::check_summary({3, 1, 1}),
              (app::CheckSummary{2, 0xdc5050, "Not ready to go live", "3 passed · 1 warning · 1 failed"}))
        << "a failure wins over warnings";
}

TEST(PreflightRules, PermissionRowsAreSplitOffAndMergedWhenAllAllowed) {
    const app::StatusCheck connected{"Connected to OBS", cs::Ok{}}, camera{"Camera", cs::Ok{}},
        microphone{"Microphone", cs::Ok{}}, network{"Local network", cs::Ok{}},
        network_checking{"Local network", cs::Checking{}}, canvas{"Canvas resolution", cs::Ok{"1920×1080"}};
    // The mark is added only for the passed state (index 1), so one list of strings shows both
    // which rows came out and whether each was allowed.
    auto titles = [](const std::vector<app::StatusCheck>& rows) {
        std::vector<std::string> out;
        for (const auto& row : rows) out.push_back(row.title + (row.state.index() == 1 ? " ✓" : ""));
        return out;
    };
    struct Case {
        std::vector<app::StatusCheck> checks;
        std::vector<std::string> permissions;
    } cases[] = {
        {{connected, camera, microphone, network, canvas}, {"Camera, microphone and network ✓"}},
        {{connected, camera, microphone, canvas}, {"Camera and microphone ✓"}},
        {{connected, network, canvas}, {"Local network ✓"}},
        {{connected, camera, microphone, network_checking, canvas}, {"Camera ✓", "Microphone ✓", "Local network"}},
        {{{"Connected to OBS", cs::Failed{"Not connected — connect before reviewing."}}}, {}},
    };
    for (const auto& c : cases) {
        const auto split = app::split_permission_rows(c.checks);
        EXPECT_EQ(titles(split.permissions), c.permissions);
        // A permission row must move, not be copied: it would otherwise show twice in the window.
        for (const auto& row : split.machine) EXPECT_NE(row.title, "Camera");
    }
    const auto merged = app::split_permission_rows({camera, microphone, network});
    // The three rows that went in had no detail of their own; the merged row brings its own word.
    EXPECT_EQ(app::check_detail(merged.permissions[0].state), "allowed");
    // One allowed permission is split off as well, and the rows that remain keep their order.
    EXPECT_EQ(titles(app::split_permission_rows({connected, camera, canvas}).machine),
              (std::vector<std::string>{"Connected to OBS ✓", "Canvas resolution ✓"}));
}

TEST(PreflightRules, TheBarCountsEveryRowAndWhatHasntRun) {
    // One row of each state. Rows still being checked and neutral ones both count as not checked,
    // so "d" and "e" make 2, and the passed "a" appears only in the total of 5.
    const std::vector<app::StatusCheck> rows = {{"a", cs::Ok{}},          {"b", cs::Warning{"w"}}, {"c", cs::Failed{"f"}},
                                                {"d", cs::Checking{}},    {"e", cs::Neutral{"n"}}};
    const auto counts = app::bar_counts(rows);
    EXPECT_EQ(counts.rows, 5u);
    EXPECT_EQ(counts.failed, 1u);
    EXPECT_EQ(counts.warnings, 1u);
    EXPECT_EQ(counts.not_checked, 2u);
}
