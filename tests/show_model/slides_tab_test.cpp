// The Slides tab's model: the pass and summary under the timing rules (a time that is not
// finite counts 5 s, the rest is held to 1 … 600 s), the three end modes, the preview's place
// after a move, a removal or a pick, whether edits go live, and the edit put on its shot.
#include "app/ui/slide_editor.h"
#include "app/show/edited_copies.h"
#include "fixture.h"

#include <cmath>
#include <limits>

namespace {

using show_model_test::ShowFixture;
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

show::SlideShow deck(std::vector<float> secs, bool loops = true, bool standby = false) {
    show::SlideShow slides;
    for (std::size_t i = 0; i < secs.size(); ++i) slides.slides.push_back({"/p/" + std::to_string(i) + ".png", secs[i]});
    slides.loops = loops;
    slides.standby_at_end = standby;
    return slides;
}

TEST(SlidesTiming, PassAndSummaryUseTheShownTimes) {
    struct Case {
        std::vector<float> secs;
        bool loops, standby;
        float pass;
        const char* summary;
    } cases[] = {
        {{}, true, false, 0, "No slides yet — open Edit slides and add some from the Library."},
        {{5, 5, 5}, true, false, 15, "3 slides, 15s a pass, looping"},
        {{5}, false, false, 5, "1 slide, 5s a pass, holds on the last"},
        {{0.2f, 900, 2.5f}, false, true, 603.5f, "3 slides, 603.5s a pass, then standby"},
        {{nan, inf, -inf}, true, false, 15, "3 slides, 15s a pass, looping"},
        {{-3, 0}, false, false, 2, "2 slides, 2s a pass, holds on the last"},
        // Loop wins over standby, as the player reads the two flags.
        {{10}, true, true, 10, "1 slide, 10s a pass, looping"},
    };
    for (const auto& c : cases) {
        const auto slides = deck(c.secs, c.loops, c.standby);
        EXPECT_FLOAT_EQ(app::pass_secs(slides), c.pass) << c.summary;
        EXPECT_EQ(app::slideshow_summary_text(slides), c.summary);
    }
}

TEST(SlidesTiming, ThePreviewSlideAndTheClock) {
    const auto slides = deck({2, nan, 900});  // shown 2, 5, 600
    struct Case {
        float position;
        std::size_t slide;
    } cases[] = {{0, 0}, {1.99f, 0}, {2, 1}, {6.9f, 1}, {7, 2}, {606.9f, 2}, {607, 2}, {5000, 2}, {-4, 0}, {nan, 0}};
    for (const auto& c : cases) EXPECT_EQ(app::preview_slide(slides, c.position), c.slide) << c.position;
    EXPECT_EQ(app::preview_slide(deck({}), 3), std::nullopt);
    EXPECT_EQ(app::slides_clock_text(59.9f), "59s");
    EXPECT_EQ(app::slides_clock_text(61), "1:01");
    EXPECT_EQ(app::slides_clock_text(nan), "0s");
}

TEST(SlidesTiming, MovesRemovalsAndPicksPlaceThePreview) {
    app::SlideEditor editor;
    editor.target = app::SlideTarget::draft();
    editor.working = deck({3, 4, 5});
    // Slide 0 to the end: it is last, and the preview waits at its start.
    editor.position = 1;
    app::apply_slide_actions(editor, {.move = std::pair{std::size_t{0}, std::size_t{2}}});
    EXPECT_EQ(editor.working.slides.back().path, "/p/0.png");
    EXPECT_FLOAT_EQ(editor.position, 9);
    // The last slide out while the preview sits on it: the preview goes to the new end.
    editor.position = 10;
    app::apply_slide_actions(editor, {.remove = std::size_t{2}});
    EXPECT_EQ(editor.working.slides.size(), 2u);
    EXPECT_FLOAT_EQ(editor.position, 9);
    app::apply_slide_actions(editor, {.select = std::size_t{1}});
    EXPECT_FLOAT_EQ(editor.position, 4);
    // Out-of-range asks change nothing but the clamp.
    app::apply_slide_actions(editor, {.move = std::pair{std::size_t{0}, std::size_t{7}}, .remove = std::size_t{9}});
    EXPECT_EQ(editor.working.slides.size(), 2u);
    EXPECT_FLOAT_EQ(editor.position, 9);

    // The Library's ✚ adds at the end; ✔ takes the picture out again.
    EXPECT_TRUE(app::toggle_slide(editor, "/lib/new.png"));
    EXPECT_EQ(editor.working.slides.back().path, "/lib/new.png");
    EXPECT_FALSE(app::toggle_slide(editor, "/lib/new.png"));
    EXPECT_EQ(editor.working.slides.size(), 2u);
}

class SlidesTab : public ShowFixture {};

TEST_F(SlidesTab, EditsGoLiveUnlessTheShotIsOnProgramAndApplyPutsTheListOnTheShot) {
    auto shot = add(0, "Slides", show::SourceType::SlideShow, "/p/old.png");
    app::edit_shot_copy(model, 0, 0, [&](app::Shot& shot_copy) { shot_copy.slideshow = deck({5}); });
    app::SlideEditor editor;
    app::open_slides_editor(editor, model, app::SlideTarget::shot_at(0, 0));
    ASSERT_TRUE(editor.target);
    EXPECT_FALSE(app::slides_changed(editor, model));
    EXPECT_TRUE(app::slides_live(editor, model, false, false));
    EXPECT_FALSE(app::slides_live(editor, model, true, false));  // a tour made for other screens
    EXPECT_TRUE(app::slides_live(editor, model, true, true));
    put_on_air(0, shot.id);
    EXPECT_FALSE(app::slides_live(editor, model, false, false));
    model.put_on_program(0, std::nullopt);

    editor.working = deck({5, 5, 5});
    EXPECT_TRUE(app::slides_changed(editor, model));
    std::vector<app::ShotId> forgotten;
    app::apply_slideshow_edit(model, editor.working, *editor.target,
                              [&](const app::ShotId& id) { forgotten.push_back(id); });
    EXPECT_EQ(at(0, 0).slideshow, editor.working);
    EXPECT_EQ(at(0, 0).source_ref, "/p/0.png");
    EXPECT_EQ(forgotten, std::vector<app::ShotId>{shot.id});

    // An empty list leaves the shot without a source; a target that is gone gets nothing.
    app::apply_slideshow_edit(model, deck({}), app::SlideTarget::shot_at(0, 0), nullptr);
    EXPECT_EQ(at(0, 0).source_ref, "");
    app::apply_slideshow_edit(model, deck({1}), app::SlideTarget::shot_at(0, 5), nullptr);
    app::apply_slideshow_edit(model, deck({1}), app::SlideTarget::draft(), nullptr);
    EXPECT_TRUE(at(0, 0).slideshow.slides.empty());
}

}  // namespace
