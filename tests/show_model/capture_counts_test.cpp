// The screen captures that wait on OBS's window and display lists, counted by what each still lacks.
#include "fixture.h"

#include "app/show/capture_counts.h"

namespace show_model_test {
namespace {

TEST_F(ShowFixture, CapturesAreCountedByWhatTheyLack) {
    auto window = [&](std::optional<nlohmann::json> value, std::string title) {
        model.add_shot(0, app::Shot::make("W", show::SourceType::ScreenCapture, ""));
        const app::Shot& shot = model.layers[0].shots.back();
        app::edit_shot_copy(model, shot.id, [&](app::Shot& edited) {
            edited.capture_mode = show::CaptureMode::Window;
        });
        app::edit_shot_copy(model, shot.id, [&](app::Shot& edited) { edited.capture_window = std::move(value); });
        app::edit_shot_copy(model, shot.id, [&](app::Shot& edited) { edited.capture_window_name = std::move(title); });
    };
    window(nlohmann::json("0x2a"), "");        // known here, title missing: a rematch
    window(std::nullopt, "Slides - Viewer");   // known by title only: the window list
    window(std::nullopt, "Notes");             // the same
    window(nlohmann::json("0x2b"), "Editor");  // both known: nothing to do
    window(std::nullopt, "");                  // nothing chosen yet: nothing to look for
    model.add_shot(0, app::Shot::make("D", show::SourceType::ScreenCapture, ""));
    const app::Shot& display = model.layers[0].shots.back();
    app::edit_shot_copy(model, display.id, [&](app::Shot& edited) { edited.capture_display = nlohmann::json(1); });
    model.add_shot(0, app::Shot::make("D2", show::SourceType::ScreenCapture, ""));

    EXPECT_EQ(app::count_captures(model.layers, true, false), (app::CaptureCounts{true, 1, 2, 1}));
    EXPECT_EQ(app::count_captures(model.layers, false, true), (app::CaptureCounts{false, 1, 2, 0}))
        << "a listed display is named already";
}

}  // namespace
}  // namespace show_model_test
