/*
 * Drives app::time_slide_shows frame by frame on a made-up clock and compares the OBS updates it
 * returns with short text lines. A test puts a slideshow shot into the fixture's model, sets it on
 * Program or in Preview, then calls tick with rising times. The timers object carries each show's
 * progress, rolls and jumps from one tick to the next, so the ticks of a test depend on those
 * before them. The frame kept in last also tells which shows finished or ended.
 */
#include "fixture.h"

#include "app/show/slide_shows_on_air.h"

#include <fmt/format.h>

namespace show_model_test {
namespace {

using namespace std::chrono_literals;
using show::SlideTransition;

// The batch as lines: "file INPUT PATH", "opacity INPUT VALUE", "ensure INPUT", "wait MS".
std::vector<std::string> lines(const obs::LiveUpdateBatch& batch) {
    namespace lu = obs::live_update;
    std::vector<std::string> out;
    for (const auto& update : batch) {
        // An update of any kind but these four leaves no line, so an exact comparison of Lines
        // doesn't notice it.
        if (auto* f = std::get_if<lu::SetFile>(&update)) out.push_back(fmt::format("file {} {}", f->source, f->file));
        if (auto* o = std::get_if<lu::SetOpacity>(&update))
            out.push_back(fmt::format("opacity {} {:.2f}", o->source, o->opacity));
        if (auto* e = std::get_if<lu::EnsureOpacityFilter>(&update)) out.push_back("ensure " + e->source);
        if (auto* w = std::get_if<lu::Wait>(&update))
            out.push_back(fmt::format("wait {}", std::chrono::duration_cast<std::chrono::milliseconds>(w->duration).count()));
    }
    return out;
}

class SlideShows : public ShowFixture {
protected:
    app::SlideTimers timers;
    app::Clock::time_point t0 = app::Clock::time_point{} + 1000s;

    app::ShotId slides(std::size_t row, SlideTransition transition, std::vector<show::Slide> list, bool loops,
                       bool standby = false) {
        // Reads the first path before the list is moved into the shot below; the list must hold at
        // least one slide.
        auto shot = app::Shot::make("Slides", show::SourceType::SlideShow, list.front().path);
        shot.input_name = "main";
        shot.background_input_name = "under";
        // Differs from 1 so that a test can tell the shot's own opacity, 0.80, from a full one.
        shot.opacity = 0.8f;
        shot.slideshow.slides = std::move(list);
        shot.slideshow.loops = loops;
        shot.slideshow.standby_at_end = standby;
        shot.slideshow.transition = transition;
        shot.slideshow.transition_ms = 1000;
        model.add_shot(row, shot);
        return shot.id;
    }
    // Times are offsets from t0, not steps from the tick before. The whole frame stays in last for
    // checks beyond the batch.
    std::vector<std::string> tick(std::chrono::milliseconds at) {
        last = app::time_slide_shows(model, timers, t0 + at);
        return lines(last.batch);
    }
    app::SlideFrame last;
};

using Lines = std::vector<std::string>;

TEST_F(SlideShows, CutSlidesAdvanceLoopAndFinishOnProgram) {
    const auto looping = slides(1, SlideTransition::Cut, {{"a.png", 3}, {"b.png", 3}}, true);
    put_on_air(1, looping);
    EXPECT_EQ(tick(0ms), Lines{}) << "the first frame only starts the timer";
    EXPECT_EQ(tick(2900ms), Lines{});
    EXPECT_EQ(tick(3000ms), Lines{"file main b.png"});
    EXPECT_EQ(tick(6000ms), Lines{"file main a.png"}) << "it loops back to the first slide";
    // Takes the looping show off, so the later batches hold the second show's lines alone.
    model.put_on_program(1, std::nullopt);

    const auto ending = slides(2, SlideTransition::Cut, {{"x.png", 3}, {"y.png", 3}}, false, true);
    put_on_air(2, ending);
    // Starts the timer at 10 s; y.png follows at 13 s and its 3 s are over at 16 s. With loops
    // off, that tick reports the show as finished.
    tick(10000ms);
    tick(13000ms);
    tick(16000ms);
    ASSERT_EQ(last.finished.size(), 1u);
    EXPECT_EQ(last.finished[0], std::pair(std::size_t{2}, ending));
    const auto [clear, text] = app::finish_slide_show(model, timers, 2, ending);
    EXPECT_TRUE(clear);
    EXPECT_STREQ(text, "Slideshow finished - its layer is on standby.");
    EXPECT_EQ(tick(30000ms), Lines{}) << "a finished show holds its last slide";

    const auto other = add(2, "Next");
    put_in_preview(2, other.id);
    EXPECT_FALSE(app::finish_slide_show(model, timers, 2, ending).first) << "another shot waits in Preview";
}

TEST_F(SlideShows, FadesRunToTheirEndAndAFadeCutShortIsUndone) {
    const auto through_black = slides(1, SlideTransition::FadeBlack, {{"a.png", 4}, {"b.png", 4}}, true);
    put_on_air(1, through_black);
    tick(0ms);
    // The 1000 ms fade has two halves of 500 ms: 250 ms in, the opacity is 1 - 250/500 = 0.50, and
    // at 4500 ms it reaches 0.
    EXPECT_EQ(tick(4000ms), Lines{"ensure main"});
    EXPECT_EQ(tick(4250ms), Lines{"opacity main 0.50"});
    EXPECT_EQ(tick(4500ms), (Lines{"opacity main 0.00", "file main b.png"})) << "the new slide goes in at black";
    EXPECT_EQ(tick(4750ms), Lines{"opacity main 0.50"}) << "and only once";
    EXPECT_EQ(tick(5000ms), (Lines{"opacity main 1.00", "opacity main 1.00"}));
    // The fade ended at 5000 ms, so b.png's 4 s last until 9000 ms; counted from the fade's start
    // they would be over here.
    EXPECT_EQ(tick(8000ms), Lines{}) << "the new slide's time counts from the end of the fade";

    const auto cross = slides(2, SlideTransition::Crossfade, {{"c.png", 4}, {"d.png", 4}}, true);
    put_on_air(2, cross);
    model.put_on_program(1, std::nullopt);
    tick(20000ms);
    // The next slide goes into the underlay input, while the main input keeps c.png during the
    // fade.
    EXPECT_EQ(tick(24000ms), (Lines{"ensure main", "file under d.png", "opacity under 1.00"}));
    tick(24500ms);
    model.put_on_program(2, std::nullopt);
    EXPECT_EQ(tick(24600ms), (Lines{"opacity main 0.80", "opacity under 0.00"}))
        << "taken off mid-fade: the shot's own opacity comes back and the underlay hides";
    EXPECT_TRUE(timers.slide_states.empty());
}

TEST_F(SlideShows, ACrossFadeEndsWithTheSlideInTheMainInputAndARollStopsWhenItLeavesPreview) {
    const auto cross = slides(1, SlideTransition::Crossfade, {{"c.png", 4}, {"d.png", 4}}, true);
    put_in_preview(1, cross);
    EXPECT_EQ(tick(0ms), Lines{}) << "in Preview only a rolling show is timed";
    EXPECT_TRUE(timers.slide_states.empty());

    // Rolling is asked for by shot id. The timer starts at the next tick, 1000 ms, so the fade
    // begins at 5000 ms and ends at 6000 ms.
    timers.preview_rolls.insert(cross);
    tick(1000ms);
    tick(5000ms);
    // The order matters: main changes its file while hidden, and the underlay, already showing
    // d.png, is hidden only after main is back and 150 ms have passed.
    EXPECT_EQ(tick(6000ms), (Lines{"opacity main 0.00", "file main d.png", "opacity main 1.00", "wait 150",
                                   "opacity under 0.00"}));

    // The value is the index of the slide to go to. It starts a fade at once, though d.png has
    // most of its 4 s left, and the entry is used up by that tick.
    timers.slide_jumps[cross] = 0;
    EXPECT_EQ(tick(6100ms), (Lines{"ensure main", "file under c.png", "opacity under 1.00"})) << "a jump";
    EXPECT_TRUE(timers.slide_jumps.empty());

    put_on_air(1, cross);
    EXPECT_EQ(tick(6200ms).front(), "file main c.png") << "on Program too: the roll ends, its first slide back";
    EXPECT_FALSE(timers.preview_rolls.contains(cross));
    EXPECT_EQ(last.ended, std::vector<app::ShotId>{cross});
}

}  // namespace
}  // namespace show_model_test
