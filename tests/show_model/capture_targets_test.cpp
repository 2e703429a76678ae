// What OBS tells about capture windows reaches the screen-capture shots: the window picked in
// OBS's own dialog, and a window found again by its title.
#include "app/show/edited_copies.h"
#include "app/show/capture_targets.h"
#include "fixture.h"

namespace {

using namespace show_model_test;
using Json = nlohmann::json;

// Feeds OBS's answers about windows into screen-capture shots and checks both what the shots then
// hold and what is sent back to OBS. capture() returns a place on row 0 instead of a reference, so
// that a test can add several shots and look them up afterwards. The recorded
// "update_shot_sources" calls show whether a change was worth a push.
class CaptureTargetsTest : public ShowFixture {
protected:
    // A screen capture made in OBS; its place on the first row.
    std::size_t capture(const std::string& name) {
        add(0, name, show::SourceType::ScreenCapture);
        const app::Shot& shot = model.layers[0].shots.back();
        app::edit_shot_copy(model, shot.id, [&](app::Shot& edited) { edited.item_a = 11; });
        app::edit_shot_copy(model, shot.id, [&](app::Shot& edited) { edited.item_b = 12; });
        return model.layers[0].shots.size() - 1;
    }
};

TEST_F(CaptureTargetsTest, TheWindowPickedInObsBecomesTheShotsTargetOnce) {
    const auto title = add(0, "Not a capture");
    auto& shot = at(0, capture("Slides"));
    EXPECT_TRUE(app::take_capture_target(model, shot.input_name, Json("0x2a\r\nDeck\r\nimpress")));
    EXPECT_EQ(shot.capture_mode, show::CaptureMode::Window);
    EXPECT_EQ(shot.capture_window, Json("0x2a\r\nDeck\r\nimpress"));
    // Mode and window both changed, yet there is one push, and it covers both scenes.
    auto sent = obs.calls_of("update_shot_sources");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->shot->id, shot.id);
    EXPECT_EQ(sent[0]->sides, (std::vector<app::SceneSide>{app::scene_a, app::scene_b}));

    // The same window again changes nothing; another shot's input, or no shot, neither.
    EXPECT_FALSE(app::take_capture_target(model, shot.input_name, Json("0x2a\r\nDeck\r\nimpress")));
    // This input does belong to a shot, but not to a screen capture, so the value is refused and
    // nothing is sent.
    EXPECT_FALSE(app::take_capture_target(model, title.input_name, Json(1)));
    EXPECT_FALSE(app::take_capture_target(model, "no such input", Json(1)));
    EXPECT_EQ(obs.calls_of("update_shot_sources").size(), 1u);
}

TEST_F(CaptureTargetsTest, AWindowIsFoundAgainOnlyByAUniqueTitle) {
    // Three starting points: Browser knows its window but no title, Editor knows a title but no
    // window, and Terminal knows a title that two windows carry.
    const auto kept_at = capture("Browser"), lost_at = capture("Editor"), twice_at = capture("Terminal");
    app::edit_shot_copy(model, 0, kept_at, [](app::Shot& kept) {
        kept.capture_mode = show::CaptureMode::Window;
        kept.capture_window = Json("0x1\r\nold\r\nfirefox");
    });
    app::edit_shot_copy(model, 0, lost_at, [](app::Shot& lost) {
        lost.capture_mode = show::CaptureMode::Window;
        lost.capture_window_name = " Notes ";
    });
    app::edit_shot_copy(model, 0, twice_at, [](app::Shot& twice) {
        twice.capture_mode = show::CaptureMode::Window;
        twice.capture_window_name = "Shell";
    });
    // References are taken once the row is complete and edited; they then show what the call below
    // changes.
    const auto& kept = at(0, kept_at);
    const auto& lost = at(0, lost_at);
    const auto& twice = at(0, twice_at);

    std::vector<obs::DeviceEntry> windows = {
        {"Mozilla Firefox", Json("0x1\r\nold\r\nfirefox")},
        {"Notes", Json("0x7\r\nNotes\r\ngedit")},
        {"Shell", Json("0x8")},
        {"Shell ", Json("0x9")},
    };
    // Titles are compared without the spaces around them. That lets " Notes " find "Notes", and it
    // also makes "Shell" and "Shell " the same name, so Terminal has two candidates and gets
    // neither.
    auto found = app::take_capture_windows(model, windows);
    EXPECT_EQ(found, (std::vector<std::pair<std::string, std::string>>{{"Editor", "Notes"}}));
    EXPECT_EQ(kept.capture_window_name, "Mozilla Firefox") << "a target keeps the title of its window";
    EXPECT_EQ(lost.capture_window, Json("0x7\r\nNotes\r\ngedit"));
    EXPECT_FALSE(twice.capture_window) << "two windows of that name: neither";
    auto sent = obs.calls_of("update_shot_sources");
    // Browser only gained a title, which OBS needs no push for, so it is missing from both the
    // found list and the calls. Editor gained a window and accounts for the single push.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->shot->id, lost.id);
}

}  // namespace
