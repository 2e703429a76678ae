// When Properties' edits are committed, on a fake clock: the words field commits at most every
// 150 ms and its last keystroke 160 ms later without more input; other fields hold commits back
// until they lose the focus; a held pointer commits once, on release; the flags say what changed.
#include "app/ui/edit_commits.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using app::EditFocus;

TEST(EditCommits, TheWordsFieldCommitsAtMostEvery150ms) {
    app::EditCommitState state;
    app::Shot shot;
    shot.source_type = show::SourceType::LowerThird;
    const auto start = app::Clock::time_point{} + 1h;
    std::vector<std::chrono::milliseconds> commits;
    std::optional<std::chrono::milliseconds> last_repaint;
    // A key every 10 ms for 400 ms.
    for (auto t = 0ms; t < 400ms; t += 10ms) {
        shot.lower_third_text += "a";
        state.dirty = true;
        const auto frame = app::edit_commit_step(state, shot, EditFocus::Words, false, start + t);
        if (frame.commit) commits.push_back(t);
        last_repaint = frame.repaint_after;
    }
    ASSERT_FALSE(commits.empty());
    for (std::size_t i = 1; i < commits.size(); ++i) EXPECT_GE(commits[i] - commits[i - 1], 150ms);
    // The last keys are held back with a repaint asked 160 ms on; that frame commits them.
    ASSERT_EQ(last_repaint, 160ms);
    const auto repaint = app::edit_commit_step(state, shot, EditFocus::Words, false, start + 390ms + 160ms);
    ASSERT_TRUE(repaint.commit);
    EXPECT_EQ(state.snapshot->lower_third_text, shot.lower_third_text);
    EXPECT_FALSE(state.dirty);
}

TEST(EditCommits, OtherFieldsAndAHeldPointerHoldCommitsBack) {
    app::EditCommitState state;
    app::Shot shot;
    const auto now = app::Clock::time_point{} + 1h;
    state.dirty = true;
    EXPECT_FALSE(app::edit_commit_step(state, shot, EditFocus::OtherField, false, now).commit);
    EXPECT_FALSE(app::edit_commit_step(state, shot, EditFocus::None, true, now).commit);  // dragging
    const auto released = app::edit_commit_step(state, shot, EditFocus::None, false, now);
    ASSERT_TRUE(released.commit);
    // The first commit since the panel began editing reports a geometry change.
    EXPECT_TRUE(released.commit->geometry_changed);
    EXPECT_FALSE(released.commit->stack_changed);
    EXPECT_FALSE(app::edit_commit_step(state, shot, EditFocus::None, false, now).commit);  // nothing new
}

TEST(EditCommits, TheFlagsSayWhatChanged) {
    app::Shot before;
    before.placement = show::Placement::Fullscreen{};
    struct Case {
        const char* what;
        app::Shot after;
        bool geometry, stack;
    };
    auto stacked = before;
    stacked.custom_stack = show::CustomStack::InFrontOfTitles;
    auto cropped = before;
    cropped.crop.left = 10;
    auto cornered = before;
    cornered.placement = show::Placement::Corner{show::Corner::BottomRight, 0.25f, {20.0f, 20.0f}};
    auto renamed = before;
    renamed.name = "Other";
    const Case cases[] = {
        {"custom_stack alone sets both", stacked, true, true},
        {"a fullscreen shot's crop sets geometry alone", cropped, true, false},
        {"another kind of placement", cornered, true, false},
        {"a name", renamed, false, false},
    };
    for (const auto& c : cases) {
        const auto got = app::edit_changes(before, c.after);
        EXPECT_EQ(got.geometry_changed, c.geometry) << c.what;
        EXPECT_EQ(got.stack_changed, c.stack) << c.what;
    }
}

}  // namespace
