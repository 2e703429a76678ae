// The PTZ panel of a camera shot's Properties in the real App frame, on the simulated camera run
// by the real "ptz" thread: the preset tiles, the editor's pad, zoom strip and focus toggle, and
// what Save and Cancel keep; and the panel alone, driven by the pointer.
#include "app/harness/panel_runner.h"
#include "app/ptz/ptz_panel.h"
#include "camera_rig.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

using namespace app_test;

namespace {

// The camera shot holds preset 1.
struct PanelRig : CameraRig {
    // Presets are stored without Home, so preset 1 is ptz_presets[0]. Names, focus, zoom, focus
    // boxes and focus maps are indexed by slot instead, where 0 is Home and preset 1 is at 1.
    // Mixing the two puts a value on the neighbouring preset.
    PanelRig() {
        change_shot([](app::Shot& s) { s.ptz_presets[0] = show::Pair{12.4f, 3.0f}; });
    }
};

}  // namespace

TEST(PtzPanel, ThePresetTilesSendTheCameraToASlotAndOpenTheEditor) {
    PanelRig p;
    // The camera answers from its own thread, so each test first waits for a report, and later
    // waits for the state it expects instead of reading it straight after a press.
    ASSERT_TRUE(p.camera_reported());
    p.ui.frame(p.app());
    EXPECT_TRUE(p.ui.drawn.has("Open a cue to choose where this camera goes"));
    for (const char* tile : {"✎ Home", "Home", "✎ Preset 1", "Preset 1", "+ New preset"})
        EXPECT_TRUE(p.ui.drawn.find(tile, "button")) << tile;
    EXPECT_FALSE(p.ui.drawn.find("Preset 2", "button")) << "only the first empty preset is offered";

    p.ui.frame(p.app(), {"Preset 1"});
    // The aim that was sent keeps its decimals, 12.4. The rounding to 12 shows up only in what the
    // camera reports back.
    EXPECT_EQ(p.moves().last_aim(p.camera), (std::pair{12.4f, 3.0f}));
    EXPECT_TRUE(p.camera_reports([](const ptz::PtzCameraState& s) { return s.pan == 12.0f && s.tilt == 3.0f; }))
        << "the simulated camera turns to preset 1 (its step is a whole degree)";

    p.ui.frame(p.app(), {"✎ Home"});
    ASSERT_TRUE(p.moves().editor);
    // The editor holds a pair whose second part is the slot being edited, so 0 means Home.
    EXPECT_EQ(p.moves().editor->second, 0);
    EXPECT_EQ(p.moves().last_aim(p.camera), (std::pair{0.0f, 0.0f})) << "the camera goes to the slot it edits";
    p.ui.frame(p.app());
    EXPECT_TRUE(p.ui.drawn.has("Edit: Home"));
    const auto* pad = p.ui.drawn.find("ptz_pad", "pad");
    ASSERT_TRUE(pad);
    EXPECT_TRUE(pad->enabled);
    const auto* strip = p.ui.drawn.find("ptz_zoom", "strip");
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->value, "1.0×");
    EXPECT_TRUE(p.ui.drawn.find("Auto", "button"));
}

TEST(PtzPanel, TheFocusToggleAndTheDistanceReachTheCamera) {
    PanelRig p;
    ASSERT_TRUE(p.camera_reported());
    p.ptz().open_ptz_editor(p.shot().id, 0);
    p.ui.frame(p.app());
    p.ui.frame(p.app(), {"Auto"});
    // The two optionals mean different things. An empty outer one means no lens command was sent,
    // an empty inner one means autofocus, and a number is a manual focus distance.
    EXPECT_EQ(p.last_lens(), std::optional<std::optional<std::uint16_t>>(std::uint16_t(400)))
        << "manual at the camera's own focus";
    EXPECT_TRUE(p.camera_reports([](const ptz::PtzCameraState& s) { return s.autofocus == false; }));
    p.ui.frame(p.app());
    EXPECT_TRUE(p.ui.drawn.find("Manual", "button"));
    EXPECT_EQ(p.ui.drawn.find("Focus distance")->value, "400");
    // A typed value is queued in the recorder under the field's label, and the next frame takes it
    // up.
    p.ui.drawn.enter["Focus distance"] = 401;
    p.ui.frame(p.app());
    EXPECT_EQ(p.last_lens(), std::optional<std::optional<std::uint16_t>>(std::uint16_t(401)));
    EXPECT_TRUE(p.camera_reports([](const ptz::PtzCameraState& s) { return s.focus && s.focus->current == 401; }));
    p.ui.frame(p.app(), {"Manual"});
    // std::in_place builds an outer optional that holds an empty inner one, which means autofocus
    // was sent. Passing std::nullopt alone would leave the outer one empty, which means nothing
    // was sent.
    EXPECT_EQ(p.last_lens(), std::optional<std::optional<std::uint16_t>>(std::in_place, std::nullopt))
        << "back to autofocus";
    EXPECT_TRUE(p.camera_reports([](const ptz::PtzCameraState& s) { return s.autofocus == true; }));
}

TEST(PtzPanel, SaveKeepsTheAimForEveryShotOfTheCameraAndCancelKeepsNothing) {
    PanelRig p;
    ASSERT_TRUE(p.camera_reported());
    // The twin has another name but the same camera reference, and that shared reference is what
    // lets a saved preset reach it.
    auto twin = app::Shot::make("Pulpit wide", show::SourceType::Camera, std::string(ptz::stand_in_ref));
    twin.input_name = "cam input";
    p.app().show().add_shot(0, twin);

    p.ptz().open_ptz_editor(p.shot().id, 1);
    // The aim moves the camera while the editor is open, but the shot's preset is not written
    // until Save. Cancel therefore leaves 12.4, 3 in place.
    p.ptz().aim(p.camera, 20, -5);
    p.ui.frame(p.app(), {"Cancel"});
    EXPECT_FALSE(p.moves().editor);
    EXPECT_EQ(p.shot().ptz_presets[0], (show::Pair{12.4f, 3.0f})) << "Cancel keeps nothing";

    p.ptz().open_ptz_editor(p.shot().id, 1);
    p.ptz().aim(p.camera, 20, -5);
    p.ui.frame(p.app(), {"Save"});
    EXPECT_FALSE(p.moves().editor) << "Save closes the editor";
    EXPECT_EQ(p.shot().ptz_presets[0], (show::Pair{20.0f, -5.0f}));
    // The twin was added to layer 0 after the rig's own shot, so it is at index 1.
    EXPECT_EQ(p.app().show().layers.at(0).shots.at(1).ptz_presets[0], (show::Pair{20.0f, -5.0f}))
        << "the presets are the camera's";
    EXPECT_EQ(p.app().status().history.back().text, "Pulpit: kept as Preset 1.");
}

TEST(PtzPanel, ALiveLockedCameraDoesNotReact) {
    PanelRig p;
    ASSERT_TRUE(p.camera_reported());
    // The lock needs both parts: the camera's shot on Program and the on-air rules switched on.
    // Nothing streams in this test, so the rehearsal provides the second.
    p.app().show().restage_program(std::vector<app::StagingSlot>(p.app().show().layers.size()));
    p.app().show().put_on_program(0, p.shot().id);
    p.open_tools_and_press("Rehearse with on-air rules");
    p.ui.frame(p.app());
    EXPECT_TRUE(p.ui.drawn.find("Move live", "button"));
    EXPECT_FALSE(p.ui.drawn.find("Preset 1", "button")->enabled);
    // The aim is noted before the locked tile is pressed, so that the comparison shows no new aim
    // went out.
    const auto aim = p.moves().last_aim(p.camera);
    p.ui.frame(p.app(), {"Preset 1"});
    EXPECT_EQ(p.moves().last_aim(p.camera), aim);
    p.ui.frame(p.app(), {"Move live"});
    // The unlock is kept by camera reference, not by shot.
    EXPECT_TRUE(p.moves().unlocked_cameras.contains(std::string(ptz::stand_in_ref)));
    p.ui.frame(p.app());
    EXPECT_TRUE(p.ui.drawn.find("🔒 Lock", "button"));
    EXPECT_TRUE(p.ui.drawn.find("Preset 1", "button")->enabled);
}

// ---- the panel alone -------------------------------------------------------------------------

namespace {

// With a step of 1, aims round to whole degrees. The focus range reads as least, greatest and
// current value.
ptz::PtzCameraState stand_in_state() {
    ptz::PtzCameraState state;
    state.pan_range = {-34.0f, 34.0f};
    state.tilt_range = {-19.0f, 19.0f};
    state.step = 1;
    state.focus = ptz::UvcRange{0, 1023, 400};
    return state;
}

// Runs the panel without the App. Each frame replaces the report with what that run of the panel
// asked for, while Save and Clear write through the slot fields into shot. The body captures this,
// so a copied Alone would still draw the first one's members.
struct Alone {
    show::ShotSettings shot;
    app::PtzPanelView view;
    app::PtzPanelReport report;
    app::ui::Recorder drawn;
    PanelRunner runner{900, 300, std::nullopt, false};
    std::function<void()> body = [this] { report = app::ptz_panel(view, app::PtzSlotFields::of(shot)); };
    Alone() {
        Headless ui;  // the program's one context, with its fonts
        view.state = stand_in_state();
        view.shown_slot = 0;
        // One frame is drawn at once because target() reads the rectangles which that frame
        // reported.
        runner.frame(body, drawn);
    }
    // The result is dereferenced unchecked, so the last frame must have drawn this target. The pad
    // and the zoom strip exist only while a slot is shown.
    app::PanelRect target(app::PtzTarget t) const { return *report.targets[std::size_t(t)]; }
    // The program's context goes back to the size and pointer the App's frames use.
    ~Alone() {
        ImGui::GetIO().DisplaySize = ImVec2(1500, 900);
        // ImGui reads -FLT_MAX as no mouse position. The context is shared, so a leftover position
        // or held button would otherwise act on the next test's frames.
        ImGui::GetIO().MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
        ImGui::GetIO().MouseDown[0] = false;
    }
};

}  // namespace

TEST(PtzPanelAlone, ThePadAimsWhereThePointerPressesAndTheStripZooms) {
    Alone a;
    const auto pad = a.target(app::PtzTarget::pad);
    // The left edge is the largest pan, the top the largest tilt.
    a.runner.pointer(ImVec2(pad.min.x + 1, pad.min.y + 1), false);
    // The pointer hovers for a frame before it presses, because ImGui activates an item on a press
    // that begins over it.
    a.runner.frame(a.body, a.drawn);
    a.runner.pointer(ImVec2(pad.min.x + 1, pad.min.y + 1), true);
    a.runner.frame(a.body, a.drawn);
    a.runner.frame(a.body, a.drawn);
    ASSERT_TRUE(a.report.aim);
    // The press is one pixel inside the corner, so the raw aim falls just short of 34 and 19.
    // Rounding to the whole-degree step brings it to the ends.
    EXPECT_EQ(*a.report.aim, (std::pair{34.0f, 19.0f}));
    // The button is still held from the press inside the pad, so this counts as a drag and the pad
    // keeps following the pointer outside its rectangle.
    a.runner.pointer(ImVec2(pad.max.x + 40, pad.max.y + 40), true);
    a.runner.frame(a.body, a.drawn);
    EXPECT_EQ(*a.report.aim, (std::pair{-34.0f, -19.0f})) << "a drag beyond the pad ends at the ranges' ends";
    // The release ends the pad's drag. Without it the strip could not receive a press of its own.
    a.runner.pointer(ImVec2(-100, -100), false);
    a.runner.frame(a.body, a.drawn);

    const auto strip = a.target(app::PtzTarget::zoom);
    const ImVec2 half((strip.min.x + strip.max.x) / 2, (strip.min.y + strip.max.y) / 2);
    a.runner.pointer(half, false);
    a.runner.frame(a.body, a.drawn);
    a.runner.pointer(half, true);
    a.runner.frame(a.body, a.drawn);
    a.runner.frame(a.body, a.drawn);
    // The middle of a strip running from 100 to 200 is 100 + 0.5 × 100 = 150.
    EXPECT_EQ(a.report.zoom, std::optional<std::uint16_t>(150));
}

TEST(PtzPanelAlone, ThePresetsViewTilesAndSaveWritesTheSlot) {
    Alone a;
    // With no slot shown, the panel draws the preset tiles instead of the editor.
    a.view.shown_slot.reset();
    a.shot.ptz_presets[2] = show::Pair{1, 2};
    a.runner.frame(a.body, a.drawn);
    // The name goes to index 3 and the aim above to index 2, yet both belong to preset 3.
    a.shot.ptz_names[3] = "Choir";
    a.runner.frame(a.body, a.drawn);
    EXPECT_EQ(a.drawn.labels("button"),
              (std::vector<std::string>{"✎ Home", "Home", "✎ 3 · Choir", "3 · Choir", "+ New preset"}));
    EXPECT_TRUE(a.drawn.find("+ New preset"));
    a.runner.frame(a.body, a.drawn);
    a.drawn.press = {"+ New preset"};
    a.runner.frame(a.body, a.drawn);
    EXPECT_EQ(a.report.edit_target, std::optional<std::uint8_t>(1)) << "the first empty preset";

    // From here the panel edits preset 1. The view holds what the camera shows now, and Save
    // copies those values into the shot: the aim to index 0, focus and zoom to index 1.
    a.view.shown_slot = 1;
    a.view.pan = 12.4f;
    a.view.tilt = -3;
    a.view.zoom = 150;
    a.view.lens_focus = 512;
    a.drawn.press = {"Save"};
    a.runner.frame(a.body, a.drawn);
    EXPECT_EQ(a.shot.ptz_presets[0], (show::Pair{12.4f, -3.0f}));
    EXPECT_EQ(a.shot.ptz_focus[1], std::optional<std::uint16_t>(512));
    EXPECT_EQ(a.shot.ptz_zoom[1], std::optional<std::uint16_t>(150));
    EXPECT_FALSE(a.shot.ptz_zoom_at[1]) << "a centred frame keeps no position";
    EXPECT_TRUE(a.report.close_editor);
    // The panel can't reach the focus maps or the cue itself, so it only reports the slot and
    // leaves both to its caller.
    EXPECT_EQ(a.report.keep_focus_map, std::optional<std::uint8_t>(1));
    EXPECT_EQ(a.report.use_slot_for_cue, std::optional<std::uint8_t>(1));
}

// The wide editor's preset row: a slot's menu saves what the camera shows into it or clears it;
// Home has no Clear; "+ Save as new" takes the first free preset.
TEST(PtzPanelAlone, TheWidePresetRowsMenuSavesThisViewHereAndClears) {
    Alone a;
    a.view.wide = true;
    a.view.shown_slot = 0;
    // Preset 2 is made of the aim at index 1 and the name at index 2.
    a.shot.ptz_presets[1] = show::Pair{1, 2};
    a.shot.ptz_names[2] = "Choir";
    a.view.pan = 1.3f;  // within half a degree of Choir
    a.view.tilt = 2;
    a.runner.frame(a.body, a.drawn);
    EXPECT_EQ(a.drawn.labels("choice"), (std::vector<std::string>{"Home", "2 · Choir"}));
    EXPECT_TRUE(a.drawn.find("2 · Choir", "choice")->selected) << "the camera shows Choir now";
    EXPECT_FALSE(a.drawn.find("Save")) << "the wide header holds the preset row";

    // The right press opens the slot's menu, and its entries can be found after the following
    // frame. That is why two frames run before the lookup.
    a.drawn.right_press = {"Home"};
    a.runner.frame(a.body, a.drawn);
    a.runner.frame(a.body, a.drawn);
    ASSERT_TRUE(a.drawn.find("Save this view here"));
    EXPECT_EQ(a.drawn.find("Save this view here")->hover, "Home becomes what the camera shows now");
    EXPECT_FALSE(a.drawn.find("Clear")) << "Home can't be cleared";
    a.drawn.press = {"Save this view here"};
    a.runner.frame(a.body, a.drawn);
    // Home has its own field, outside the preset array, and takes the exact view of 1.3 rather
    // than a rounded one.
    EXPECT_EQ(a.shot.ptz_home, (show::Pair{1.3f, 2.0f}));
    EXPECT_EQ(a.report.saved, std::optional<std::uint8_t>(0));
    EXPECT_EQ(a.report.edit_target, std::optional<std::uint8_t>(0));

    a.shot.ptz_focus[2] = 300;
    a.drawn.right_press = {"2 · Choir"};
    a.runner.frame(a.body, a.drawn);
    a.runner.frame(a.body, a.drawn);
    a.drawn.press = {"Clear"};
    a.runner.frame(a.body, a.drawn);
    // Clear empties the aim, the name and the focus together, so a later preset in this slot
    // inherits none of them. The stored picture is only reported, for the caller to drop.
    EXPECT_FALSE(a.shot.ptz_presets[1]);
    EXPECT_TRUE(a.shot.ptz_names[2].empty());
    EXPECT_FALSE(a.shot.ptz_focus[2]);
    EXPECT_EQ(a.report.forget_picture, std::optional<std::uint8_t>(2));

    // Only the pan changes. The tilt is still 2 from above, which gives the saved pair -4, 2.
    a.view.pan = -4;
    a.drawn.press = {"+ Save as new"};
    a.runner.frame(a.body, a.drawn);
    EXPECT_EQ(a.shot.ptz_presets[0], (show::Pair{-4.0f, 2.0f})) << "the first free preset";
}

TEST(PtzPanelAlone, AimsZoomsAndTiles) {
    auto state = stand_in_state();
    state.step = 0.5f;
    // 12.34 is 24.68 steps of 0.5, which rounds to 25 steps, or 12.5.
    EXPECT_EQ(app::ptz_clamped_aim(state, 12.34f, 0), (std::pair{12.5f, 0.0f}));
    EXPECT_EQ(app::ptz_clamped_aim(state, 50, -40), (std::pair{34.0f, -19.0f}));
    state.pan_range = {34.0f, -34.0f};
    EXPECT_EQ(app::ptz_clamped_aim(state, 50, 0).first, 34.0f) << "a range given upside down is turned round";

    EXPECT_EQ(app::ptz_strip_zoom(0, 100, 200), 100);
    // The fraction picks a point along the range: 100 + 0.26 × 100 = 126. A fraction of 2 stops at
    // the end, 200.
    EXPECT_EQ(app::ptz_strip_zoom(0.26f, 100, 200), 126);
    EXPECT_EQ(app::ptz_strip_zoom(2, 100, 200), 200);

    using T = app::PtzTile;
    std::array<std::optional<show::Pair>, 4> presets{};
    presets[2] = show::Pair{0, 0};
    // Each tile is a slot and whether it is the "new" one. Home comes first, then the filled
    // presets, here slot 3 from index 2, and last the first empty slot. With all four filled there
    // is no "new" tile.
    EXPECT_EQ(app::ptz_preset_tiles(presets), (std::vector<T>{{0, false}, {3, false}, {1, true}}));
    presets.fill(show::Pair{0, 0});
    EXPECT_EQ(app::ptz_preset_tiles(presets), (std::vector<T>{{0, false}, {1, false}, {2, false}, {3, false}, {4, false}}));
}

TEST(PtzPanel, SavingTheEditedSlotKeepsAFinishedFocusMapOnceAndMapsNoMore) {
    PanelRig p;
    ASSERT_TRUE(p.camera_reported());
    p.ui.frame(p.app(), {"Build"});
    ASSERT_EQ(p.app().mode(), app::AppMode::Build);
    // The shot is selected so that Build mode shows its Properties, where the panel is drawn.
    p.app().show().select_shot(0, 0);
    p.ptz().open_ptz_editor(p.shot().id, 0);
    p.ui.frame(p.app());
    p.ui.frame(p.app(), {p.map_button()});
    ASSERT_TRUE(p.moves().focus_maps().run());
    // OBS's stills come back as the run asks for them: a picture with detail in every area.
    obs::StillPicture still{64, 40, std::vector<std::uint8_t>(64 * 40 * 4)};
    // A row is 64 × 4 = 256 bytes, so i / 4 counts pixels and i / 256 counts rows. Their sum
    // alternates between 20 and 230 from pixel to pixel and shifts by one on each row, which makes
    // a one-pixel checkerboard.
    for (std::size_t i = 0; i < still.rgba.size(); ++i) still.rgba[i] = (i / 4 + i / 256) % 2 ? 230 : 20;
    // The cap on frames makes a run that never finishes fail at the assertion below instead of
    // hanging the test.
    for (int frame = 0; frame < 200 && p.moves().focus_maps().run(); ++frame) {
        // The rig's clock is advanced by hand, so the run's timed waits pass without real waiting.
        p.rig->clock += std::chrono::milliseconds(400);
        p.ui.frame(p.app());
        // The frame just drawn may have ended the run, so it is looked up again. A still is handed
        // over only while the run waits for one.
        if (p.moves().focus_maps().run() && p.moves().focus_maps().run()->waiting) {
            obs::UiEvent event = obs::ui_event::PtzFocusStill{"cam input", still};
            p.ptz().take_camera_event(event);
        }
    }
    ASSERT_FALSE(p.moves().focus_maps().run());
    ASSERT_TRUE(p.moves().pending_focus_map) << "in Build the map waits for Save";
    // Counts the status lines of focus maps, so that a second finished map would show as one more
    // line after Save.
    auto said = [&] {
        return std::count_if(p.app().status().history.begin(), p.app().status().history.end(),
                             [](const auto& line) { return line.text.starts_with("Focus map for"); });
    };
    const auto before = said();

    p.ui.frame(p.app(), {"Save"});
    EXPECT_FALSE(p.moves().pending_focus_map);
    EXPECT_TRUE(p.shot().ptz_focus_map[0]);
    // These 60 frames cover 24 seconds on the rig's clock, time enough for a wrongly restarted run
    // to show itself.
    for (int frame = 0; frame < 60; ++frame) {
        p.rig->clock += std::chrono::milliseconds(400);
        p.ui.frame(p.app());
        ASSERT_FALSE(p.moves().focus_maps().run()) << "no new map starts after Save (frame " << frame << ")";
    }
    EXPECT_LE(said(), before) << "no map finished again";
}

// A checkerboard whose contrast falls off as the lens leaves 300.
obs::StillPicture sharpest_at_300(std::uint16_t focus) {
    // The share of contrast kept is 1 at focus 300, a half at 308 and about 0.07 at 400, so it
    // falls on both sides of a single peak.
    const double kept = 1.0 / (1.0 + std::abs(int(focus) - 300) / 8.0);
    obs::StillPicture still{64, 36, std::vector<std::uint8_t>(64 * 36 * 4, 255)};
    for (std::uint32_t r = 0; r < 36; ++r)
        for (std::uint32_t c = 0; c < 64; ++c) {
            auto* p = &still.rgba[(r * 64 + c) * 4];
            // The squares are two pixels wide. At 300 they are 28 and 228, at 308 they are 78 and
            // 178. As the kept share never exceeds 1, the values always fit a byte. The alpha
            // stays at 255.
            p[0] = p[1] = p[2] = std::uint8_t(std::lround(128 + (((r / 2 + c / 2) % 2) ? 100 : -100) * kept));
        }
    return still;
}

TEST(PtzPanel, FindFocusSweepsTheEditedSlotAndSaveKeepsTheFocusItFound) {
    PanelRig p;
    ASSERT_TRUE(p.camera_reported());
    p.ui.frame(p.app(), {"Build"});
    p.app().show().select_shot(0, 0);
    p.change_shot([](app::Shot& s) { s.ptz_focus_box[1] = show::Quad{0.25f, 0.25f, 0.5f, 0.5f}; });
    p.ui.frame(p.app(), {"✎ Preset 1"});
    p.ui.frame(p.app());
    // The button carries one of two labels, so the test presses whichever was drawn.
    const std::string find = p.ui.drawn.find("◎ Find focus", "button") ? "◎ Find focus" : "◎ Find";
    ASSERT_TRUE(p.ui.drawn.find(find, "button"));
    p.ui.frame(p.app(), {find});
    const auto& sweep = p.moves().focus_sweeps().sweep();
    ASSERT_TRUE(sweep);
    EXPECT_EQ(sweep->start.view, 1);
    EXPECT_EQ(sweep->start.box, (std::array<float, 4>{0.25f, 0.25f, 0.5f, 0.5f})) << "judged inside the slot's box";
    // OBS's stills come back as the sweep asks for them, sharpest with the lens at 300.
    for (int frame = 0; frame < 400 && p.moves().focus_sweeps().sweep(); ++frame) {
        p.rig->clock += std::chrono::milliseconds(400);
        p.ui.frame(p.app());
        if (frame == 3) {
            const auto buttons = p.ui.drawn.labels("button");
            EXPECT_TRUE(std::any_of(buttons.begin(), buttons.end(), [](const auto& b) { return b.starts_with("◎ Stop ("); }))
                << "the row offers to stop while it runs";
        }
        if (p.moves().focus_sweeps().sweep() && p.moves().focus_sweeps().sweep()->waiting) {
            // The last lens command tells which distance the sweep is trying, and the still is
            // drawn for that distance. An autofocus command holds no number, so both optionals
            // must be filled.
            const auto lens = p.last_lens();
            ASSERT_TRUE(lens && *lens);
            obs::UiEvent event = obs::ui_event::PtzFocusStill{"cam input", sharpest_at_300(**lens)};
            p.ptz().take_camera_event(event);
        }
    }
    ASSERT_FALSE(p.moves().focus_sweeps().sweep());
    // When the sweep ends, the last command sent is the focus it settled on. The status line, and
    // after Save the shot, must carry this same number.
    const auto found = p.last_lens();
    ASSERT_TRUE(found && *found);
    EXPECT_LE(std::abs(int(**found) - 300), 2);
    const auto& said = p.app().status().history.back().text;
    EXPECT_TRUE(said.starts_with(fmt::format("Auto focus for preset 1: {} (of 0-1023), ", **found))) << said;
    EXPECT_FALSE(p.shot().ptz_focus[1]) << "kept only by Save";
    p.ui.frame(p.app(), {"Save"});
    EXPECT_EQ(p.shot().ptz_focus[1], *found);
}

TEST(PtzPanel, ClosingTheEditorStopsTheSweepAndTheLensGoesBack) {
    PanelRig p;
    ASSERT_TRUE(p.camera_reported());
    p.ui.frame(p.app(), {"Build"});
    p.app().show().select_shot(0, 0);
    p.ui.frame(p.app(), {"✎ Home"});
    p.ui.frame(p.app());
    // The lens is noted after the editor has opened and before the sweep starts, because this is
    // the state Cancel has to bring back.
    const auto before = p.last_lens();
    const std::string find = p.ui.drawn.find("◎ Find focus", "button") ? "◎ Find focus" : "◎ Find";
    p.ui.frame(p.app(), {find});
    ASSERT_TRUE(p.moves().focus_sweeps().sweep());
    p.ui.frame(p.app(), {"Cancel"});
    EXPECT_FALSE(p.moves().focus_sweeps().sweep());
    // If a lens command went out before the sweep, the same one is expected again, for example 512
    // after 512. If none had been sent, the expected command is autofocus.
    EXPECT_EQ(p.last_lens(), std::optional<std::optional<std::uint16_t>>(before.value_or(std::nullopt)));
}
