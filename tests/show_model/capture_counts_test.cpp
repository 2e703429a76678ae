// The screen captures that wait on OBS's window and display lists, counted by what each still lacks.
#include "fixture.h"

#include "app/show/capture_counts.h"

namespace show_model_test {
namespace {

TEST_F(ShowFixture, CapturesAreCountedByWhatTheyLack) {
    auto window = [&](std::optional<nlohmann::json> value, std::string title) {
        app::Shot shot = app::Shot::make("W", show::SourceType::ScreenCapture, "");
        shot.capture_mode = show::CaptureMode::Window;
        shot.capture_window = std::move(value);
        shot.capture_window_name = std::move(title);
        model.add_shot(0, shot);
    };
    window(nlohmann::json("0x2a"), "");        // known here, title missing: a rematch
    window(std::nullopt, "Slides - Viewer");   // known by title only: the window list
    window(std::nullopt, "Notes");             // the same
    window(nlohmann::json("0x2b"), "Editor");  // both known: nothing to do
    window(std::nullopt, "");                  // nothing chosen yet: nothing to look for
    app::Shot display = app::Shot::make("D", show::SourceType::ScreenCapture, "");
    display.capture_display = nlohmann::json(1);
    model.add_shot(0, display);
    model.add_shot(0, app::Shot::make("D2", show::SourceType::ScreenCapture, ""));

    EXPECT_EQ(app::count_captures(model.layers, true, false), (app::CaptureCounts{true, 1, 2, 1}));
    EXPECT_EQ(app::count_captures(model.layers, false, true), (app::CaptureCounts{false, 1, 2, 0}))
        << "a listed display is named already";
}

}  // namespace
}  // namespace show_model_test
