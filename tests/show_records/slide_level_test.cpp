// SlideShow, Slide and Level: forms and errors, the player's timing rules and level_fix_for.
#include "roads.h"
#include "show_records/level.h"
#include "show_records/slide_show.h"

#include <cmath>
#include <limits>

namespace {

using roads::Case;

// Checks the JSON forms of slide shows, slides and levels, then the rules that act on them. The
// tables run through roads::check on both reading roads. The player tests pass a slide index and
// the seconds it has been shown straight to the deck, so no clock is involved and limits can be
// tested exactly. The level test works the same way, from a measured loudness to a correction or
// an error.
TEST(SlideShow, FormsAndErrors) {
    // Only the name is required; the rest falls back to the values in the first case. A
    // transition_ms of 0 is kept as read and gets its meaning only in transition_secs.
    const Case cases[] = {
        {R"({"name": "Intro"})", R"({"name":"Intro","slides":[],"loops":true,"standby_at_end":false,"transition":"Cut","transition_ms":1000})"},
        {R"(["Intro"])", R"({"name":"Intro","slides":[],"loops":true,"standby_at_end":false,"transition":"Cut","transition_ms":1000})"},
        {R"({"slides": []})", "ERR missing field `name` at line 1 column 14"},
        {"[]", "ERR invalid length 0, expected struct SlideShow with 6 elements at line 1 column 2"},
        {R"({"name": "P", "slides": [{"path": "a.jpg", "secs": 8}, ["b.jpg", 4]], "transition": "FadeBlack"})",
         R"({"name":"P","slides":[{"path":"a.jpg","secs":8.0},{"path":"b.jpg","secs":4.0}],"loops":true,"standby_at_end":false,"transition":"FadeBlack","transition_ms":1000})"},
        {R"({"name": "P", "slides": [{"path": "a.png"}]})", "ERR missing field `secs` at line 1 column 42"},
        {R"({"name": "P", "slides": {}})", "ERR invalid type: map, expected a sequence at line 1 column 24"},
        {R"({"name": "P", "slides": null})", "ERR invalid type: null, expected a sequence at line 1 column 28"},
        {R"({"name": "P", "transition": {"Crossfade": null}})",
         R"({"name":"P","slides":[],"loops":true,"standby_at_end":false,"transition":"Crossfade","transition_ms":1000})"},
        {R"({"name": "P", "transition": "Fade"})",
         "ERR unknown variant `Fade`, expected one of `Cut`, `FadeBlack`, `Crossfade` at line 1 column 34"},
        {R"({"name": "P", "transition_ms": -1})", "ERR invalid value: integer `-1`, expected u32 at line 1 column 33"},
        {R"({"name": "P", "transition_ms": 1.5})", "ERR invalid type: floating point `1.5`, expected u32 at line 1 column 34"},
        {R"({"name": "P", "transition_ms": 0})", R"({"name":"P","slides":[],"loops":true,"standby_at_end":false,"transition":"Cut","transition_ms":0})"},
    };
    roads::check<show::SlideShow>(cases);
    // A slide has no defaults, so both the path and the seconds must be given in either form.
    const Case slides[] = {
        {R"({"path": "a.png"})", "ERR missing field `secs` at line 1 column 17"},
        {R"({"secs": 5})", "ERR missing field `path` at line 1 column 11"},
        {R"(["a.png"])", "ERR invalid length 1, expected struct Slide with 2 elements at line 1 column 9"},
        {"[]", "ERR invalid length 0, expected struct Slide with 2 elements at line 1 column 2"},
        {R"(["a.jpg", 4])", R"({"path":"a.jpg","secs":4.0})"},
    };
    roads::check<show::Slide>(slides);
    // The values differ from the defaults, so a field lost in writing would show. The backslash
    // also tests escaping.
    roads::round_trips(show::SlideShow{"Photos", {{"a.jpg", 4.5f}, {"b\\c.png", 0.1f}}, false, true,
                                       show::SlideTransition::Crossfade, 250});
}

TEST(SlideShow, PlayerTiming) {
    // The times stand for the three special cases: below the shortest hold of 1 s, above the
    // longest of 600 s, and not a number.
    show::SlideShow deck{"D", {{"a", 0.2f}, {"b", 900.0f}, {"c", std::numeric_limits<float>::quiet_NaN()}}};
    EXPECT_EQ(deck.next_slide(0, 0.9f), std::nullopt);
    EXPECT_EQ(deck.next_slide(0, 1.0f), 1u);  // 0.2 s is held for 1 s
    EXPECT_EQ(deck.next_slide(1, 599.0f), std::nullopt);
    EXPECT_EQ(deck.next_slide(1, 600.0f), 2u);
    EXPECT_EQ(deck.next_slide(2, 4.9f), std::nullopt);  // not finite: 5 s
    EXPECT_EQ(deck.next_slide(2, 5.0f), 0u);           // loops back
    // An index beyond the last slide gives no next slide, however long the time.
    EXPECT_EQ(deck.next_slide(7, 100.0f), std::nullopt);

    deck.loops = false;
    EXPECT_EQ(deck.next_slide(2, 5.0f), std::nullopt);  // holds the last
    // Not finished although the time is up, because standby_at_end is still false. The same call
    // answers true once it is set.
    EXPECT_FALSE(deck.finished(2, 5.0f));
    deck.standby_at_end = true;
    EXPECT_FALSE(deck.finished(2, 4.0f));
    EXPECT_TRUE(deck.finished(2, 5.0f));
    show::SlideShow empty;
    EXPECT_FALSE(empty.finished(0, 100.0f));

    show::SlideShow one{"O", {{"a", 10.0f}}, true};
    EXPECT_EQ(one.next_slide(0, 20.0f), std::nullopt);  // one slide does not loop onto itself
}

TEST(SlideShow, TransitionLength) {
    show::SlideShow deck{"D", {{"a", 1.0f}, {"b", 10.0f}}, true, false, show::SlideTransition::Crossfade, 2000};
    // The 2000 ms asked for are cut to half of the 1 s slide, so the transition cannot fill the
    // time that slide is shown.
    EXPECT_FLOAT_EQ(deck.transition_secs(), 0.5f);
    deck.slides = {{"a", 10.0f}};
    deck.transition_ms = 0;
    // Zero stands for the default of 1 s, not for an instant change.
    EXPECT_FLOAT_EQ(deck.transition_secs(), 1.0f);
    deck.transition_ms = 50;
    // 50 ms is raised to the minimum of 0.1 s.
    EXPECT_FLOAT_EQ(deck.transition_secs(), 0.1f);
    deck.transition_ms = 60000;
    // 60 s is held to the maximum of 2 s; half of the 10 s slide would be 5 s, so that limit does
    // not act here.
    EXPECT_FLOAT_EQ(deck.transition_secs(), 2.0f);
    deck.slides.clear();
    // With no slides the length is 1 s, although transition_ms is still 60000.
    EXPECT_FLOAT_EQ(deck.transition_secs(), 1.0f);
    deck.transition = show::SlideTransition::Cut;
    // A cut takes no time, whatever transition_ms says.
    EXPECT_FLOAT_EQ(deck.transition_secs(), 0.0f);
}

TEST(Level, FormsAndErrors) {
    // All three fields are required, and the first one missing is the one named. Whole numbers are
    // accepted for the float fields: 30 is written back as 30.0.
    const Case cases[] = {
        {R"({"trim_db": 4.5, "heard_lufs": -20.5, "measured_for": "Desk mic"})",
         R"({"trim_db":4.5,"heard_lufs":-20.5,"measured_for":"Desk mic"})"},
        {R"({"trim_db": 4.5, "heard_lufs": -20.5})", "ERR missing field `measured_for` at line 1 column 37"},
        {"{}", "ERR missing field `trim_db` at line 1 column 2"},
        {R"({"trim_db": 1})", "ERR missing field `heard_lufs` at line 1 column 14"},
        {R"([4.5, -20.5])", "ERR invalid length 2, expected struct Level with 3 elements at line 1 column 12"},
        {R"([30, -23, "x"])", R"({"trim_db":30.0,"heard_lufs":-23.0,"measured_for":"x"})"},
        {R"("loud")", "ERR invalid type: string \"loud\", expected struct Level at line 1 column 6"},
        // Beyond the 32-bit range: written as the largest 32-bit value, which reads back (never
        // as null, which the reader refuses).
        {R"([1e300, 0, "x"])", R"({"trim_db":3.4028235e+38,"heard_lufs":0.0,"measured_for":"x"})"},
    };
    roads::check<show::Level>(cases);
    roads::round_trips(show::Level{4.5f, -20.5f, "Desk mic"});
}

TEST(Level, FixForAMeasurement) {
    auto level = show::level_fix_for("Desk mic", -20.5f);
    ASSERT_TRUE(level);
    // The trim is what brings the heard loudness to -16: -16 - (-20.5) = 4.5.
    EXPECT_EQ(*level, (show::Level{4.5f, -20.5f, "Desk mic"}));
    EXPECT_TRUE(show::level_fix_for("quiet", -40.0f));   // exactly 24 dB is still made
    EXPECT_TRUE(show::level_fix_for("loud", 8.0f));      // exactly -24 dB
    auto too_far = show::level_fix_for("far", -40.5f);
    ASSERT_FALSE(too_far);
    // The error carries the gain that would have been needed, -16 + 40.5 = 24.5, which is just
    // past the limit of 24.
    EXPECT_FLOAT_EQ(too_far.error().gain_db, 24.5f);
    // NaN must be refused explicitly or by a comparison that fails for it, since it is neither
    // above nor below a limit.
    EXPECT_FALSE(show::level_fix_for("nan", std::numeric_limits<float>::quiet_NaN()));
}

}  // namespace
