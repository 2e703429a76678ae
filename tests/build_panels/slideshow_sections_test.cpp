// The slideshow editor's sections: the pass length and the fade that really runs, the saved
// slideshows' list, the end mode, the transport and the slide rows' moves, and the strip of
// backing pictures in rows of two.
#include "app/guests/backing_picture_strip.h"
#include "app/harness/panel_runner.h"
#include "app/ui/slideshow_sections.h"
#include "support/app_headless.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// A NaN is false in every ordered comparison, so a clamp written only with < and > can let it
// through. The cases here feed it in as a pass length, a slide's time and a typed fade.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

// Builds a slideshow from its slide times alone. The name, the loop flag and the standby flag keep
// their defaults, so a test that depends on them sets them itself.
show::SlideShow slides_of(std::initializer_list<float> secs, show::SlideTransition transition, std::uint32_t ms) {
    show::SlideShow s;
    int n = 0;
    // The counter goes up before it is used, so the paths run from /pics/1.png. Two slideshows
    // built here share their first paths, which matters where a current slide is kept by path.
    for (float t : secs) s.slides.push_back({"/pics/" + std::to_string(++n) + ".png", t});
    s.transition = transition;
    s.transition_ms = ms;
    return s;
}

TEST(SlideshowSections, ThePassReadsInSecondsBelowAMinuteAndInMinutesFromOne) {
    // Below a minute the tenths are kept, while from 60 s on the fraction is dropped: 60.4 reads
    // 1:00. Minutes don't roll over into hours, so 3600 reads 60:00, and a negative or NaN length
    // reads 0s.
    const std::pair<float, const char*> cases[] = {
        {59.6f, "59.6s"}, {125, "2:05"}, {60.4f, "1:00"}, {0, "0s"}, {-4, "0s"}, {nan, "0s"}, {3600, "60:00"}};
    for (const auto& [secs, text] : cases) EXPECT_EQ(app::ui::pass_length_text(secs), text) << secs;
    // 60 + 65 = 125 s, which is 2:05. In the next check the slide whose time is NaN counts as 5 s
    // instead of spoiling the sum.
    EXPECT_EQ(app::ui::slideshow_pass_label(slides_of({60, 65}, show::SlideTransition::Cut, 1000)), "⏱ 2:05  ·  2 slides");
    EXPECT_EQ(app::ui::slideshow_pass_label(slides_of({nan}, show::SlideTransition::Cut, 1000)), "⏱ 5s  ·  1 slide");
}

TEST(SlideshowSections, TheFadeNeverOutlastsHalfTheShortestSlide) {
    using T = show::SlideTransition;
    struct Case {
        show::SlideShow slides;
        float fade;
        bool label;
    };
    // The second value is the fade in seconds, the third whether it differs from the one asked
    // for. With slides of 2 and 8 s, half the shortest is 1 s, so 1500 ms is cut to 1.0 and
    // flagged, while 1000 ms fits and isn't. The last case shows the lower limit: 50 ms is raised
    // to 0.1 s.
    const Case cases[] = {
        {slides_of({2, 8}, T::Crossfade, 1500), 1.0f, true},
        {slides_of({2, 8}, T::Crossfade, 1000), 1.0f, false},
        {slides_of({0.5f, 8}, T::FadeBlack, 1000), 0.5f, true},  // a slide stays up 1 s at least
        {slides_of({nan, 8}, T::FadeBlack, 2000), 2.0f, false},   // a slide of no time counts 5 s
        {slides_of({}, T::Crossfade, 3000), 1.0f, true},          // 2 s at most, and 1 s without slides
        {slides_of({10}, T::Crossfade, 0), 1.0f, false},          // 0 is the default of 1000 ms
        {slides_of({10}, T::Crossfade, 50), 0.1f, true},
    };
    for (const auto& c : cases) {
        const auto [fade, label] = app::ui::fade_that_runs(c.slides);
        EXPECT_NEAR(fade, c.fade, 1e-5f) << c.slides.transition_ms;
        EXPECT_EQ(label, c.label) << c.slides.transition_ms;
    }
    EXPECT_EQ(app::ui::fade_field_ms(1.25f), 1250u);
    // A negative or NaN entry becomes 0, which fade_that_runs then takes as the default of 1000 ms
    // and not as no fade.
    EXPECT_EQ(app::ui::fade_field_ms(-1), 0u);
    EXPECT_EQ(app::ui::fade_field_ms(nan), 0u);
    // 1e12 s would be 1e15 ms, far past what 32 bits hold. Converting such a float straight to the
    // integer type is undefined in C++, so the limit has to be applied before the conversion.
    EXPECT_EQ(app::ui::fade_field_ms(1e12f), std::numeric_limits<std::uint32_t>::max());
}

struct Frames {
    // Members are built in this order and destroyed in reverse, so the context is there before the
    // runner and outlives it.
    app_test::Headless context;
    PanelRunner runner{900, 500, std::nullopt, false};
    app::ui::Recorder drawn;
    std::function<void()> body;
    // Both arguments replace what the recorder held, so a plain frame() presses and enters
    // nothing. Without that, the last click would be repeated in each later frame.
    void frame(std::set<std::string> press = {}, std::map<std::string, float> enter = {}) {
        drawn.press = std::move(press);
        drawn.enter = std::move(enter);
        runner.frame(body, drawn);
    }
};

TEST(SlideshowSections, TheListStartsANewSlideshowOrCopiesASavedOneWhole) {
    EXPECT_EQ(app::ui::saved_slideshow_hover(slides_of({12}, show::SlideTransition::Cut, 1000)), "1 slide, 12s a pass");
    // The hover adds up the times as they count, not as stored: 0.5 is raised to 1, 1000 is held
    // to 600 and NaN counts as 5, so 1 + 600 + 5 = 606.
    EXPECT_EQ(app::ui::saved_slideshow_hover(slides_of({0.5f, 1000, nan}, show::SlideTransition::Cut, 1000)),
              "3 slides, 606s a pass");

    auto saved = slides_of({3, 4}, show::SlideTransition::FadeBlack, 700);
    // The name and the loop flag are moved off their defaults so that the comparison after the
    // click shows they were copied along with the slides.
    saved.name = "Sponsors";
    saved.loops = false;
    auto empty = slides_of({}, show::SlideTransition::Cut, 1000);
    empty.name = "Nothing yet";
    const std::vector<show::SlideShow> list{saved, empty};
    show::SlideShow edited = slides_of({9}, show::SlideTransition::Crossfade, 1200);
    edited.name = "Mine";
    std::string current = "/pics/1.png";
    Frames f;
    // The body captures by reference, so what one frame changes is what the next one draws.
    f.body = [&] { app::ui::slideshow_pick_list(edited, list, current); };
    f.frame({"Sponsors"});
    EXPECT_EQ(edited, saved);
    // The path is also the first slide of the copied slideshow, so it is still a valid current
    // slide.
    EXPECT_EQ(current, "/pics/1.png");
    EXPECT_TRUE(f.drawn.find("Sponsors")->selected == false) << "drawn before the click";
    f.frame();
    EXPECT_TRUE(f.drawn.find("Sponsors")->selected);
    EXPECT_EQ(f.drawn.find("Sponsors")->hover, "2 slides, 7s a pass");
    f.frame({"Nothing yet"});
    EXPECT_TRUE(current.empty()) << "a slideshow without slides has no current slide";
    current = "/pics/2.png";
    f.frame({"✚ New slideshow"});
    EXPECT_EQ(edited, show::SlideShow{});
    EXPECT_TRUE(edited.loops);
    EXPECT_TRUE(current.empty());
    app::ui::SlideshowRequests requests;
    f.body = [&] { app::ui::slideshow_chooser(edited, list, current, requests); };
    f.frame();
    EXPECT_EQ(f.drawn.find("slideshow_pick")->value, "(new)");
}

TEST(SlideshowSections, HoldLastClearsBothEndFlagsAndOneSlideLeavesTheTransportOff) {
    auto slides = slides_of({4, 6, 8}, show::SlideTransition::Cut, 1000);
    // Starting with standby on makes the first choice prove something: entry 1 has to switch it
    // off. Holding the last slide has no flag of its own, it is both flags being false.
    slides.standby_at_end = true;
    slides.loops = false;
    Frames f;
    f.body = [&] { app::ui::slideshow_header(slides); };
    f.frame({}, {{"slideshow_end", 1}});
    EXPECT_FALSE(slides.loops);
    EXPECT_FALSE(slides.standby_at_end);
    f.frame({}, {{"slideshow_end", 2}});
    EXPECT_TRUE(slides.standby_at_end);

    app::ui::SlideshowRequests requests;
    float time = 0;
    std::size_t count = 1;
    std::optional<std::size_t> current = 0;
    f.body = [&] { app::ui::slide_transport(count, current, time, 5, requests); };
    f.frame({"⏴", "⏵"});
    EXPECT_FALSE(f.drawn.find("⏴")->enabled);
    EXPECT_FALSE(f.drawn.find("⏵")->enabled);
    EXPECT_FALSE(requests.go_to);
    // The count and the current slide are captured by reference, so the same body now draws three
    // slides. Indexes start at 0: 2 is the last slide, and going back from it asks for 1.
    count = 3;
    current = 2;
    f.frame({"⏴"});
    EXPECT_EQ(requests.go_to, 1u);
    EXPECT_FALSE(f.drawn.find("⏵")->enabled) << "on the last slide";
    current.reset();
    // The request from the frame before would still hold 1, so it is cleared to show that the 0
    // comes from this press.
    requests = {};
    f.frame({"⏴"});
    EXPECT_EQ(requests.go_to, 0u) << "without a current slide, back to the first";
    EXPECT_FALSE(f.drawn.find("⏵")->enabled);

    // The rows: the first can't go up, the last can't go down.
    app::ui::SlideRowFacts facts;
    facts.count = slides.slides.size();
    // The index counts from 0 and the thumbnail's label from 1, so 1 here is "slide 2" below, and
    // pressing "slide 3" asks for 2.
    facts.current = 1;
    requests = {};
    f.body = [&] {
        for (std::size_t i = 0; i < slides.slides.size(); ++i) app::ui::slide_row(slides.slides[i], i, facts, requests);
    };
    f.frame();
    const auto ups = f.drawn.items;
    std::vector<bool> up, down;
    // Items are recorded in the order they are drawn, so the nth arrow of each kind belongs to the
    // nth row.
    for (const auto& item : ups) {
        if (item.label == "⬆") up.push_back(item.enabled);
        if (item.label == "⬇") down.push_back(item.enabled);
    }
    EXPECT_EQ(up, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(down, (std::vector<bool>{true, true, false}));
    EXPECT_TRUE(f.drawn.find("slide 2")->selected) << "the current slide's thumbnail";
    f.frame({"slide 3"});
    EXPECT_EQ(requests.select, 2u);
}

TEST(BackingPictureStrip, TilesComeInRowsOfTwoAndAClickMovesTheChoice) {
    // Half the count, rounded up: three tiles take two rows, the second with one tile in it.
    EXPECT_EQ(app::ui::backing_rows_needed(0), 0u);
    EXPECT_EQ(app::ui::backing_rows_needed(3), 2u);
    EXPECT_EQ(app::ui::backing_rows_needed(4), 2u);
    std::vector<app::ui::BackingCandidate> candidates{
        {"/m/gold.png", "Gold", std::nullopt}, {"/m/blue.png", "Blue", std::nullopt}, {"/m/red.png", "Red", std::nullopt}};
    std::optional<std::string> chosen = "/m/gold.png";
    Frames f;
    f.body = [&] { app::ui::backing_picture_strip(candidates, chosen, ImVec2(84, 22)); };
    f.frame({"Blue"});
    EXPECT_EQ(chosen, "/m/blue.png");
    f.frame({"Blue"});
    EXPECT_EQ(chosen, "/m/blue.png") << "the chosen tile changes nothing";
    EXPECT_TRUE(f.drawn.find("Blue")->selected);
    EXPECT_TRUE(f.drawn.has("Red")) << "a tile without a thumbnail is still drawn";
    // An empty candidate list doesn't clear the choice, even though its tile is no longer there.
    candidates.clear();
    f.frame();
    EXPECT_EQ(chosen, "/m/blue.png");
}

}  // namespace
