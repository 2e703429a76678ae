// The Trim tab's rules: when a real cut is needed, how long it is, what an outcome does to the
// shot, and the time texts.
#include "app/library/trim_work.h"

#include <gtest/gtest.h>

namespace {

using app::TrimOutcome;

TEST(TrimRules, CutsLengthsAndOutcomes) {
    struct Case {
        const char* what;
        float in;
        bool out_set;
        float out;
        bool cut;
        float length;  // of a 10 s clip
    };
    const Case cases[] = {
        {"whole clip: points only", 0, false, 0, false, 10},
        {"only In moved: cut to the end", 2, false, 0, true, 8},
        {"both handles", 2, true, 5, true, 3},
        {"out before in", 4, true, 3, true, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(app::trim_needs_cut(c.in, c.out_set), c.cut) << c.what;
        EXPECT_FLOAT_EQ(app::trim_cut_length(c.in, c.out_set, c.out, 10), c.length) << c.what;
    }

    app::Shot shot;
    shot.name = "Opener";
    shot.source_ref = "/m/clip.mp4";
    TrimOutcome cut;
    cut.clip = "/m/clip.mp4";
    cut.cut = "/c/video_trims/a-1.mp4";
    cut.in = 2;
    app::apply_trim_outcome(shot, cut, false);
    EXPECT_EQ(shot.source_ref, "/c/video_trims/a-1.mp4");
    EXPECT_EQ(shot.original_source_ref, "/m/clip.mp4");
    EXPECT_EQ(shot.time_in, 0);
    EXPECT_FALSE(shot.time_out);
    // A second trim of the cut copy keeps the first source as the original.
    TrimOutcome again;
    again.clip = "/c/video_trims/a-1.mp4";
    again.cut = "/c/video_trims/a-2.mp4";
    app::apply_trim_outcome(shot, again, false);
    EXPECT_EQ(shot.original_source_ref, "/m/clip.mp4");
    EXPECT_EQ(shot.source_ref, "/c/video_trims/a-2.mp4");
    // A failed cut: the points instead, on the whole file.
    TrimOutcome points;
    points.clip = "/m/clip.mp4";
    points.in = 1.5f;
    points.out_set = true;
    points.out = 4;
    points.failed = true;
    app::apply_trim_outcome(shot, points, false);
    EXPECT_EQ(shot.source_ref, "/m/clip.mp4");
    EXPECT_FLOAT_EQ(shot.time_in, 1.5f);
    EXPECT_EQ(shot.time_out, 4.0f);
    EXPECT_EQ(shot.name, "Opener") << "a shot's name is not touched";
    app::Shot draft;
    points.display_name = "Clip";
    app::apply_trim_outcome(draft, points, true);
    EXPECT_EQ(draft.name, "Clip");
}

TEST(TrimRules, TimeTexts) {
    const std::pair<double, const char*> cases[] = {
        {0, "0:00"}, {0.99, "0:00"}, {1, "0:01"}, {5.4, "0:05"}, {65, "1:05"}, {3723, "1:02:03"}, {-3, "0:00"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(app::format_time(seconds), text) << seconds;
}

}  // namespace
