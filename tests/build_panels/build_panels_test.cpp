// Headless frames of the Build panels: the group chooser, the Apply Layout window's guest
// picker, the cue Build panel's empty face, and the source chooser's tab and content rules.
#include "app/build/build_desk.h"
#include "app/show/edited_copies.h"
#include "app/build/group_chooser.h"
#include "app/build/rows_panel.h"
#include "app/build/cue_build_panel.h"
#include "app/ui/kind_picker.h"
#include "app/build/rows_list.h"
#include "app/ui/source_chooser.h"
#include "picture_panels/panel_frames.h"
#include "staging/fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <algorithm>
#include <imgui.h>

namespace {

using picture_panels_test::PanelFrames;

// The layout pictures drawn under each section label.
std::vector<std::size_t> layouts_per_section(const app::ui::Recorder& drawn) {
    std::vector<std::size_t> counts;
    // This relies on the recorder keeping items in the order they were drawn. A section label
    // opens a count at 0 and each layout picture adds to the latest one, so label, picture,
    // picture, label gives {2, 0}. Pictures before the first label are passed over, because there
    // is no count yet for back() to reach.
    for (const auto& item : drawn.items) {
        if (item.kind == "text" && (item.label == "Presenter with a screen" || item.label == "Host and guests" ||
                                    item.label == "Guests on their own"))
            counts.push_back(0);
        else if (item.kind == "layout" && !counts.empty())
            ++counts.back();
    }
    return counts;
}

TEST(GroupChooser, ListsTheThreeFamiliesAndAnswersAPick) {
    std::optional<app::ui::GroupChooserChoice> answer;
    app::ui::GroupChooserFacts facts;
    // The lambda holds facts by reference, so counts changed between frames reach the next draw,
    // and answer always holds the latest frame's choice only.
    PanelFrames frames([&] { answer = app::ui::group_chooser(facts); });
    frames.frame();
    EXPECT_EQ(layouts_per_section(frames.drawn), (std::vector<std::size_t>{2, 5, 5}));
    // Each tile says what a click makes, by the show's groups of its layout.
    const auto& solo = app::guest_layouts()[*app::guest_layout_index("Solo")];
    struct Case {
        std::size_t groups;
        std::string hover;
    };
    for (const auto& c : {Case{0, "Solo: a new group"}, Case{1, "Solo: a new group, empty or a copy of the show's one"},
                          Case{3, "Solo: a new group, empty or a copy of one of the show's 3"}}) {
        // The counts are indexed like guest_layouts(), one for each layout. Refilling them with 0
        // in each round leaves Solo as the only layout with groups, so its hover depends on
        // nothing from the round before.
        facts.groups_of_layout.assign(app::guest_layouts().size(), 0);
        facts.groups_of_layout[*app::guest_layout_index("Solo")] = c.groups;
        frames.frame();
        EXPECT_EQ(frames.drawn.find(std::string(solo.name), "layout")->hover, c.hover) << c.groups;
    }
    EXPECT_FALSE(answer->layout);
    const auto& layouts = app::guest_layouts();
    // The press goes by the tile's name, but the answer is the layout's index in guest_layouts(),
    // here 3. Code that stores the answer therefore depends on the order of that list.
    frames.frame({layouts[3].name});
    EXPECT_EQ(answer->layout, 3u);
    frames.frame({"More options…"});
    EXPECT_TRUE(answer->more_options);
}

// "▶ A shot" only where the row itself was asked for; "▦ Empty group" always.
TEST(GroupChooser, OffersALoneShotOnlyWhenAsked) {
    for (const bool lone_shot : {true, false}) {
        std::optional<app::ui::GroupChooserChoice> answer;
        app::ui::GroupChooserFacts facts;
        facts.lone_shot = lone_shot;
        PanelFrames frames([&] { answer = app::ui::group_chooser(facts); });
        // The press is asked for in both rounds. Where the button is not drawn it has nothing to
        // land on, so the answer's shot flag must stay false.
        frames.frame({"▶ A shot"});
        EXPECT_EQ(frames.drawn.has("▶ A shot"), lone_shot) << lone_shot;
        EXPECT_EQ(answer->shot, lone_shot) << lone_shot;
        EXPECT_TRUE(frames.drawn.has("▦ Empty group")) << lone_shot;
        frames.frame({"▦ Empty group"});
        EXPECT_TRUE(answer->empty_group) << lone_shot;
    }
}

TEST(ApplyLayoutWindow, AFullPickDisablesTheRestUntilOneIsUnticked) {
    app::GuestLayoutState layouts;
    layouts.pending = app::guest_layout_index("2-Guest Side-by-Side");
    ASSERT_TRUE(layouts.pending);
    // The guests are handed over out of order. The window lists Ana, Ben, Cleo, which is the order
    // of the names and of the numbers 1, 2, 3 alike, so this test does not tell which of the two
    // decides.
    const std::vector<app::ui::GuestRowChoice> guests{{3, "Cleo"}, {1, "Ana"}, {2, "Ben"}};
    app::ui::ApplyLayoutAnswer answer;
    PanelFrames frames([&] { answer = app::ui::apply_layout_window(layouts, guests); });
    const std::string parked =
        "The rest stay parked in the background — jump back to a bigger layout to bring them into view again.";
    frames.frame();
    EXPECT_TRUE(frames.drawn.has("\"2-Guest Side-by-Side\" has room for 2 guests — choose which:"));
    EXPECT_EQ(frames.drawn.labels("checkbox"), (std::vector<std::string>{"Ana", "Ben", "Cleo"}));
    // The layout has room for two, and with nobody ticked Apply stays off.
    EXPECT_FALSE(frames.item("Apply").enabled);

    frames.frame({"Ana"});
    frames.frame({"Cleo"});
    // Ben is drawn before Cleo, so in the frame that ticks Cleo he was drawn while one place was
    // still free. One more frame draws the whole list with both places taken.
    frames.frame();
    EXPECT_EQ(layouts.picked_guests, (std::vector<std::uint32_t>{1, 3}));
    // Only guests who are not picked are disabled when the places are full. Ana stays enabled,
    // since unticking her is the way to free a place.
    EXPECT_FALSE(frames.item("Ben").enabled);
    EXPECT_TRUE(frames.item("Ana").enabled);
    EXPECT_TRUE(frames.drawn.has(parked));
    EXPECT_TRUE(frames.item("Apply").enabled);
    frames.frame({"Ben"});  // a click on the disabled one does nothing
    EXPECT_EQ(layouts.picked_guests.size(), 2u);

    // Unticking Ana leaves {3}, one guest for two places, so Ben can be ticked again and the note
    // about parked guests goes away.
    frames.frame({"Ana"});
    frames.frame();
    EXPECT_EQ(layouts.picked_guests, std::vector<std::uint32_t>{3});
    EXPECT_TRUE(frames.item("Ben").enabled);
    EXPECT_FALSE(frames.drawn.has(parked));
}

// The fixture for the cue's Build panel. State, reports, model and desk outlive a single draw, so
// several draws in one test behave like successive frames of one panel. Members are built in the
// order they are declared, so build_hooks must stay above build, which is made from it.
class CueBuildPanel : public staging_test::StagingFixture {
protected:
    app::BuildHooks build_hooks;
    app::BuildDesk build{model, desk, build_hooks};
    app::ui::CueBuildPanelState state;
    app::ui::CueBuildInputs inputs;
    app::ui::CueBuildReports reports;

    // The panel drawn in a window `height` points high.
    app::ui::Recorder frame_at(float height) {
        app_test::Headless context;
        PanelRunner runner{400, height, std::nullopt, false};
        app::ui::Recorder drawn;
        runner.frame([&] { app::ui::cue_build_panel(state, build, model, inputs, reports); }, drawn);
        return drawn;
    }
};

TEST_F(CueBuildPanel, NothingSelectedShowsItsHintAndTheIllustrationWhereItFits) {
    plain_rows(1);
    // The same empty face is drawn 400 and 150 points high. The low window drops the illustration
    // but still has its hint, as the last check shows with the other mode's wording.
    auto tall = frame_at(400);
    EXPECT_EQ(reports.face, app::ui::CueBuildFace::Empty);
    EXPECT_TRUE(tall.has("Nothing selected"));
    EXPECT_TRUE(tall.has("Click a part of the cue, or start its picture with a layout."));
    EXPECT_TRUE(tall.has("illustration"));
    EXPECT_FALSE(frame_at(150).has("illustration"));
    inputs.cue_parts_mode = false;
    EXPECT_TRUE(frame_at(150).has("Click a shot, or ➕ Empty for a new one."));
}

TEST_F(CueBuildPanel, ASelectionPastItsRowsShotsIsClearedAndEditsAreNoticed) {
    plain_rows(1);
    add(0, "Logo");
    model.select_shot(0, 0);
    // The first frame of a selection has no earlier state of the shot to differ from, so edited
    // stays false until the shot is changed after it.
    frame_at(500);
    EXPECT_EQ(reports.face, app::ui::CueBuildFace::Shot);
    EXPECT_FALSE(state.edited);
    app::edit_shot_copy(model, 0, 0, [&](app::Shot& shot_copy) {
        shot_copy.opacity = std::numeric_limits<float>::quiet_NaN();
    });
    frame_at(500);
    EXPECT_TRUE(state.edited) << "a NaN always counts as changed";
    // The row holds one shot, so index 4 points past its end. The next frame clears the selection,
    // and the frame after that is the one checked for the empty face.
    model.select_shot(0, 4);
    frame_at(500);
    EXPECT_FALSE(model.selection().is_shot());
    frame_at(500);
    EXPECT_EQ(reports.face, app::ui::CueBuildFace::Empty);
}

// The shot face offers its layer's OBS group as the layer's menu does; spaces mean no group.
TEST_F(CueBuildPanel, TheShotFacesGroupRowSetsItsLayersGroup) {
    plain_rows(1);
    add(0, "Logo");
    model.select_shot(0, 0);
    // Every call draws one frame of the panel with the given text typed into the "Group:" field,
    // and the result is then read from the model's layer. The second call starts from the group
    // "Band", so it also shows that blanks take away a group already set.
    auto typed = [&](const std::string& text) {
        app_test::Headless context;
        PanelRunner runner{400, 500, std::nullopt, false};
        app::ui::Recorder drawn;
        drawn.type = {{"Group:", text}};
        runner.frame([&] { app::ui::cue_build_panel(state, build, model, inputs, reports); }, drawn);
        return drawn;
    };
    EXPECT_TRUE(typed("Band").has("Group:"));
    EXPECT_EQ(model.layers[0].group, std::optional<std::string>("Band"));
    typed("   ");
    EXPECT_EQ(model.layers[0].group, std::nullopt) << "blank is no group, not a group of spaces";
}

// The Trim chip goes by the file's trim check, for a draft and for the selected shot alike: a file
// known not to be trimmable says why and does nothing; an unknown one can be trimmed.
TEST_F(CueBuildPanel, TheTrimChipSaysWhyItsFileCannotBeTrimmed) {
    plain_rows(1);
    const std::string reason = "This file has no audio track to trim.";
    std::vector<std::pair<std::string, bool>> asked;
    // The hook is told the file and whether it is wanted for its sound. Only silent.mp4 asked for
    // as sound is refused, so the same file gives the reason on an Audio shot and can still be
    // trimmed on a Video shot. Each question is noted for the check below.
    inputs.trim_reason = [&](const std::string& path, bool sound) -> std::optional<std::string> {
        asked.emplace_back(path, sound);
        if (path == "/m/silent.mp4" && sound) return reason;
        return std::nullopt;
    };
    struct Case {
        std::string what;
        bool draft;
        show::SourceType kind;
        std::string file;
        std::string hover;
        bool acts;
    };
    using K = show::SourceType;
    const std::vector<Case> cases = {
        {"a draft of a sound without one", true, K::Audio, "/m/silent.mp4", reason, false},
        {"a draft of a video without sound", true, K::Video, "/m/silent.mp4", "Adjust trim…", true},
        {"a shot of a sound without one", false, K::Audio, "/m/silent.mp4", reason, false},
        {"a shot of a clip", false, K::Video, "/m/clip.mp4", "Trim…", true},
    };
    for (const auto& c : cases) {
        auto shot = app::Shot::make("Clip", c.kind, c.file);
        // The Audio cases must play from a file for this check to apply, as a microphone has no
        // media to trim.
        shot.audio_capture_mode = show::AudioCaptureMode::File;
        // A draft wins over the selection, so one left from an earlier case would be drawn in
        // place of the shot that the last two cases select.
        model.drop_draft();
        model.clear_selection();
        if (c.draft) {
            model.start_draft(app::ShotDraft{.shot = shot, .row = 0, .kind_chosen = true});
        } else {
            // The rows are emptied first so that the new shot lands at index 0 of row 0, the place
            // selected just below.
            model.set_layers({});
            plain_rows(1);
            model.add_shot(0, shot);
            model.select_shot(0, 0);
        }
        asked.clear();
        // The second case sets open_trim and the third expects it to be false, so without this
        // reset the third would read the report of the second.
        reports = {};
        app_test::Headless context;
        PanelRunner runner{400, 600, std::nullopt, false};
        app::ui::Recorder drawn;
        drawn.press = {"🎵 Trim"};
        runner.frame([&] { app::ui::cue_build_panel(state, build, model, inputs, reports); }, drawn);
        ASSERT_FALSE(asked.empty()) << c.what;
        // Only the last question is compared, because the panel may ask more than once in a frame.
        // The flag must be true for Audio and false for Video.
        EXPECT_EQ(asked.back(), std::pair(c.file, c.kind == K::Audio)) << c.what;
        const auto chip = drawn.find("🎵 Trim", "button");
        ASSERT_TRUE(chip) << c.what;
        EXPECT_EQ(chip->hover, c.hover) << c.what;
        EXPECT_EQ(reports.open_trim, c.acts) << c.what;
    }
}

// What the content chooser says it fills: a draft wins over the selection, an unnamed draft is
// "the new part", and a selection past its row's shots names nothing.
TEST_F(CueBuildPanel, TheChoosersTargetIsTheDraftElseTheSelectedShot) {
    plain_rows(1);
    add(0, "Logo");
    EXPECT_EQ(app::ui::chooser_target_name(model), std::nullopt);
    model.select_shot(0, 0);
    EXPECT_EQ(app::ui::chooser_target_name(model), std::optional<std::string>("Logo"));
    // The row has a single shot, so index 3 names nothing. This selection is still in the model
    // when the draft starts, and the draft's name is answered all the same.
    model.select_shot(0, 3);
    EXPECT_EQ(app::ui::chooser_target_name(model), std::nullopt);
    model.start_draft(app::ShotDraft{.shot = app::Shot::make("", show::SourceType::Image, ""), .row = 0});
    EXPECT_EQ(app::ui::chooser_target_name(model), std::optional<std::string>("the new part"));
    app::edit_draft_copy(model, [](app::ShotDraft& draft) { draft.shot.name = "Map"; });
    EXPECT_EQ(app::ui::chooser_target_name(model), std::optional<std::string>("Map"));
}

// "▶ A shot" starts an Image draft with no kind chosen: picking the preset kind must still start
// it, and nothing below the picker takes a click before that.
TEST_F(CueBuildPanel, AShotDraftTakesItsPresetKindAndThenASolidColor) {
    const std::string kind_combo = "draft_type_combo";
    plain_rows(1);
    // The second argument asks for the lone shot to be offered. With false there, the chooser has
    // no "▶ A shot" to press and no draft would start.
    build.open_group_chooser(0, true);
    {
        app_test::Headless context;
        PanelRunner runner{600, 700, std::nullopt, false};
        app::ui::Recorder drawn;
        drawn.press = {"▶ A shot"};
        runner.frame([&] { app::ui::group_chooser_window(build); }, drawn);
    }
    ASSERT_TRUE(model.shot_draft());
    ASSERT_FALSE(model.shot_draft()->kind_chosen);
    // One frame of the panel with the given presses and typed values. Enter goes by the widget's
    // name and holds floats, so a choice in a combo is given as the index of its entry.
    auto frame = [&](std::set<std::string> press, std::map<std::string, float> enter = {}) {
        app_test::Headless context;
        PanelRunner runner{400, 600, std::nullopt, false};
        app::ui::Recorder drawn;
        drawn.press = std::move(press);
        drawn.enter = std::move(enter);
        runner.frame([&] { app::ui::cue_build_panel(state, build, model, inputs, reports); }, drawn);
        return drawn;
    };
    // The draft's kind is already Image here, but kind_chosen is false and that alone keeps the
    // button off. The press leaves the image mode at File.
    auto drawn = frame({"Solid color"});
    EXPECT_FALSE(drawn.find("Solid color")->enabled) << "no kind chosen yet";
    EXPECT_EQ(model.shot_draft()->shot.image_mode, show::ImageMode::File);
    ASSERT_TRUE(drawn.find(kind_combo));
    EXPECT_EQ(drawn.find(kind_combo)->value, "Choose…");

    // The kind stays the same and only kind_chosen changes. A picker that answered only when the
    // kind differed would leave the draft stuck at "Choose…".
    frame({}, {{kind_combo, 1}});  // "Image/Color", the kind the draft already has
    EXPECT_TRUE(model.shot_draft()->kind_chosen);
    drawn = frame({"Solid color"});
    EXPECT_TRUE(drawn.find("Solid color")->enabled);
    EXPECT_EQ(model.shot_draft()->shot.image_mode, show::ImageMode::SolidColor);
    // Another frame without input shows the draft as it stands after the switch. The solid colour
    // counts as content without any file, so "✅ Create Shot" comes on, and the draft is now named
    // "Color".
    drawn = frame({});
    EXPECT_EQ(model.shot_draft()->shot.name, "Color");
    EXPECT_TRUE(drawn.find("✅ Create Shot")->enabled);
    EXPECT_EQ(drawn.find(kind_combo)->value, "Image/Color");
}

// A draft without its content keeps "✅ Create Shot" off, and its hover names what this kind of
// shot still needs, where its Source tab takes it.
// The chooser opened for a box of a group (ADD of a kind that lands on a plain row) starts no lone
// shot, even for a press where "▶ A shot" would be.
TEST_F(CueBuildPanel, TheChooserForAGroupsBoxStartsNoLoneShot) {
    plain_rows(1);
    // False is what tells the chooser to offer no lone shot, although row 0 is a plain row. The
    // press then finds no button, so no draft starts and the chooser stays open.
    build.open_group_chooser(0, false);
    app_test::Headless context;
    PanelRunner runner{600, 700, std::nullopt, false};
    app::ui::Recorder drawn;
    drawn.press = {"▶ A shot"};
    runner.frame([&] { app::ui::group_chooser_window(build); }, drawn);
    EXPECT_FALSE(drawn.has("▶ A shot"));
    EXPECT_FALSE(model.shot_draft());
    EXPECT_TRUE(build.state().group_chooser.open);
}

// The chooser says which row it adds to: "Add to {tag}" for a plain row, where "▶ A shot" starts
// the row's new shot and "▦ Empty group" makes that row a group's; "Choose a layout" for any other
// row, which offers no shot and makes its group on the first empty plain row, or a new one.
TEST_F(CueBuildPanel, TheChoosersTitleAndOutcomesFollowItsRow) {
    struct Case {
        const char* what;
        bool host_row;        // the chooser opened for row 0, given the Host role
        bool second_has_shot;  // row 1 holds a shot, so no plain row is empty
        const char* press;
        const char* title;
        bool offers_a_shot;
        std::optional<std::size_t> draft_row;
        std::optional<std::size_t> group_row;
    };
    // The last two columns name the row of the new draft or the new group, and at most one is set.
    // With row 0 as host, the empty row 1 takes the group. Once row 1 has a shot as well, neither
    // row will do and the group goes to a new row, index 2. In the last case nothing happens at
    // all.
    const Case cases[] = {
        {"plain row, a shot", false, false, "▶ A shot", "Add to G1", true, 0, std::nullopt},
        {"plain row, a group", false, false, "▦ Empty group", "Add to G1", true, std::nullopt, 0},
        {"host row, a group on the empty plain row", true, false, "▦ Empty group", "Choose a layout", false,
         std::nullopt, 1},
        {"host row, no empty plain row: a new row", true, true, "▦ Empty group", "Choose a layout", false,
         std::nullopt, 2},
        {"host row, no shot to add", true, false, "▶ A shot", "Choose a layout", false, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The draft and, below, the layout groups of the round before are removed, since the
        // outcome is read from exactly these two. A leftover group would be the first in the list
        // and pass for the new one.
        model.drop_draft();
        plain_rows(2);
        model.set_layout_groups({});
        // The Host role alone makes row 0 no plain row. It holds no shot, so a search that looked
        // only for emptiness would still stop at it.
        if (c.host_row)
            app::edit_layer_copy(model, 0, [](app::Layer& layer) { layer.role = show::LayerRole{show::LayerRole::Host{}}; });
        if (c.second_has_shot) add(1, "Logo");
        build.open_group_chooser(0, true);
        app_test::Headless context;
        PanelRunner runner{600, 700, std::nullopt, false};
        app::ui::Recorder drawn;
        drawn.press = {c.press};
        runner.frame([&] { app::ui::group_chooser_window(build); }, drawn);
        ASSERT_TRUE(drawn.find(c.title, "window")) << "windows: " << ::testing::PrintToString(drawn.labels("window"));
        EXPECT_EQ(drawn.has("▶ A shot"), c.offers_a_shot);
        EXPECT_EQ(model.shot_draft() ? std::optional<std::size_t>(model.shot_draft()->row) : std::nullopt, c.draft_row);
        std::optional<std::size_t> group_row;
        // The groups were emptied at the start of the round, so the first one present is the one
        // this press made. Its layer is the row it landed on.
        if (!model.layout_groups.empty()) group_row = model.layout_groups.front().layer;
        EXPECT_EQ(group_row, c.group_row);
        // The chooser stays open only when the press made neither a draft nor a group, as in the
        // last case.
        EXPECT_EQ(build.state().group_chooser.open, !c.draft_row && !c.group_row) << "an outcome closes the chooser";
        // The last case leaves the chooser open, so it is closed here whatever the outcome was.
        build.close_group_chooser();
    }
}

TEST_F(CueBuildPanel, CreateShotWaitsWithAHintThatFitsTheShotsKind) {
    using K = show::SourceType;
    plain_rows(1);
    struct Case {
        K kind;
        show::CaptureMode capture;
        std::string hover;
    };
    // The capture mode changes the hint only for the two screen captures, where it decides between
    // display and window. The other kinds carry Display merely to fill the field.
    const Case cases[] = {
        {K::ScreenCapture, show::CaptureMode::Display, "Pick the display to capture first — Display:, or OBS's picker."},
        {K::ScreenCapture, show::CaptureMode::Window, "Pick the window to capture first — Window:, or OBS's picker."},
        {K::Camera, show::CaptureMode::Display, "Pick this shot's camera first — in the 🎥 Feeds tab."},
        {K::BrowserSource, show::CaptureMode::Display, "Type the page's address first — Page URL:."},
        {K::Video, show::CaptureMode::Display, "Pick this shot's content first — Browse…, or a click in the Library."},
    };
    for (const auto& c : cases) {
        auto shot = app::Shot::make("", c.kind, "");
        shot.capture_mode = c.capture;
        // The kind counts as chosen, so the empty source is what the hint has to explain.
        model.start_draft(app::ShotDraft{.shot = shot, .row = 0, .kind_chosen = true});
        // A fresh state keeps whatever the panel remembered for one draft from reaching the draft
        // of the next case.
        state = {};
        const auto drawn = frame_at(600);
        const auto* create = drawn.find("✅ Create Shot");
        ASSERT_TRUE(create) << c.hover;
        EXPECT_FALSE(create->enabled) << c.hover;
        EXPECT_EQ(create->hover, c.hover);
    }
}

// The typed number is an index into the kinds of this list, where 0 is Video, 2 SlideShow, 3
// Audio, 4 Camera and 5 ScreenCapture. Rows and shows bar entries without moving them, so an index
// means the same kind in every case.
TEST(KindPicker, ListsTheKindsInOrderAndKeepsTheAudioRowForSound) {
    using K = show::SourceType;
    EXPECT_EQ(app::ui::kind_picker_kinds(true).size(), 10u) << "no NDI Source with the private OBS";
    EXPECT_EQ(app::ui::kind_picker_kinds(false)[2], K::SlideShow);
    app_test::Headless context;
    PanelRunner runner{400, 200, std::nullopt, false};
    struct Case {
        bool audio_row;
        bool portrait_show;
        bool whole_layout;
        int typed;
        std::optional<K> picked;
        bool layout_group;
    };
    // With the private OBS the list has ten kinds; the eleventh entry is the layout group.
    const Case cases[] = {{false, false, false, 0, K::Video, false},      {false, false, false, 2, K::SlideShow, false},
                          {true, false, false, 0, std::nullopt, false},   {true, false, false, 3, K::Audio, false},
                          {false, false, false, 10, std::nullopt, false}, {false, false, false, 5, K::ScreenCapture, false},
                          {false, true, false, 5, std::nullopt, false},   {false, true, false, 4, K::Camera, false},
                          {false, false, true, 10, std::nullopt, true}};
    for (const auto& c : cases) {
        // Both results are made anew for each case, while the runner is shared by all of them.
        app::ui::KindPick picked;
        app::ui::Recorder drawn;
        drawn.enter = {{"draft_type_combo", static_cast<float>(c.typed)}};
        app::ui::KindPickerInputs in{false, K::Image, c.audio_row, true, 180};
        in.portrait_show = c.portrait_show;
        in.whole_layout = c.whole_layout;
        runner.frame([&] { picked = app::ui::kind_picker(in); }, drawn);
        EXPECT_EQ(picked.kind, c.picked) << c.typed << (c.audio_row ? " on the audio row" : "")
                                         << (c.portrait_show ? " in a 9:16 show" : "");
        EXPECT_EQ(picked.layout_group, c.layout_group) << c.typed;
    }
}

// The order of the rules is what counts when several apply: the AUDIO row comes first, then a kind
// that OBS does not offer, then the 9:16 show. The first that applies gives the hover text.
TEST(KindPicker, BarsAKindByTheFirstRuleThatApplies) {
    using K = show::SourceType;
    const std::string audio_row =
        "The AUDIO row holds music and sound effects. A camera's or a video's sound goes with its picture, in a cue.";
    const std::string portrait = "Not available in 9:16 shows yet.";
    const std::string no_title = "This OBS doesn't offer a title/lower-third input kind.";
    const std::string no_camera = "This OBS doesn't offer a camera input kind.";
    app::ui::OfferedKindGroups without_camera_or_title;
    // Both flags are cleared together so that one value serves the cases for cameras and for
    // titles. The title flag bars Text/Title and Lower Third but leaves Scrolling Text.
    without_camera_or_title.camera = without_camera_or_title.title = false;
    struct Case {
        std::string what;
        bool audio_row, portrait_show;
        app::ui::OfferedKindGroups offered;
        K kind;
        bool enabled;
        std::string hover;
    };
    // Two cases settle the order. A camera on the AUDIO row gets the row's text although OBS has
    // no camera kind either, and a missing screen capture in a 9:16 show is told as missing, not
    // as unavailable in 9:16.
    const std::vector<Case> cases = {
        {"everything offered", false, false, {}, K::Camera, true, ""},
        {"the AUDIO row over a missing kind", true, false, without_camera_or_title, K::Camera, false, audio_row},
        {"the AUDIO row keeps Audio", true, true, without_camera_or_title, K::Audio, true, ""},
        {"no camera kind", false, false, without_camera_or_title, K::Camera, false, no_camera},
        {"no title kind: Text/Title", false, false, without_camera_or_title, K::Title, false, no_title},
        {"no title kind: Lower Third", false, false, without_camera_or_title, K::LowerThird, false, no_title},
        {"no title kind leaves Scrolling Text", false, false, without_camera_or_title, K::ScrollText, true, ""},
        {"9:16 bars Screen Capture", false, true, {}, K::ScreenCapture, false, portrait},
        {"9:16 leaves Camera", false, true, {}, K::Camera, true, ""},
        {"a missing kind told before 9:16", false, true, {.screen_capture = false}, K::ScreenCapture, false,
         "This OBS doesn't offer a screen capture (display) input kind."},
    };
    for (const auto& c : cases) {
        app::ui::KindPickerInputs in;
        in.audio_row = c.audio_row;
        in.portrait_show = c.portrait_show;
        in.offered = c.offered;
        const auto entries = app::ui::kind_picker_entries(in);
        // A barred kind stays in the list, disabled and with its reason, so there are ten entries
        // in each case and the lookup by kind finds one.
        ASSERT_EQ(entries.size(), 10u);
        const auto entry = std::ranges::find(entries, c.kind, &app::ui::KindEntry::kind);
        ASSERT_NE(entry, entries.end()) << c.what;
        EXPECT_EQ(entry->enabled, c.enabled) << c.what;
        EXPECT_EQ(entry->hover, c.hover) << c.what;
    }
    // What OBS offers, by its discovered input kinds: a window capture is a screen capture too.
    EXPECT_EQ(app::ui::offered_kind_groups({{obs::InputRole::WindowCapture, "xcomposite_input"}}),
              (app::ui::OfferedKindGroups{false, true, false, false}));
    // Each input kind that was found turns on its own group only: a camera and a title set the
    // first and last flags and leave the two between them off.
    EXPECT_EQ(app::ui::offered_kind_groups({{obs::InputRole::Camera, "v4l2_input"}, {obs::InputRole::Title, "text_ft2_source_v2"}}),
              (app::ui::OfferedKindGroups{true, false, false, true}));
}

TEST(DraftToolRow, ChipsThatOnlyExplainThemselvesNeverAct) {
    app_test::Headless context;
    PanelRunner runner{400, 100, std::nullopt, false};
    struct Case {
        std::string what;
        bool can_crop, has_media, trim_available;
        bool crop_acts, trim_acts;
        std::string trim_hover;
    };
    // Crop goes by can_crop alone. Trim needs media and a trim that is available: without media
    // the hover says so, and with media but no trim it shows the reason passed in.
    const std::vector<Case> cases = {
        {"an image file", true, false, false, true, false, "Trim — no media to trim yet"},
        {"a clip that can be trimmed", false, true, true, false, true, "Adjust trim…"},
        {"a clip whose length is not known", false, true, false, false, false, "Its length isn't known yet"},
    };
    for (const auto& c : cases) {
        app::ui::CueBuildReports reports;
        app::ui::Recorder drawn;
        // Both chips are pressed in every case, so a chip that is off must ignore its press and
        // leave its report false.
        drawn.press = {"✂ Crop", "🎵 Trim"};
        runner.frame([&] { app::ui::draft_tool_row(80, c.can_crop, c.has_media, c.trim_available,
                                                   "Its length isn't known yet", reports); },
                     drawn);
        EXPECT_EQ(reports.open_crop, c.crop_acts) << c.what;
        EXPECT_EQ(reports.open_trim, c.trim_acts) << c.what;
        ASSERT_TRUE(drawn.find("🎵 Trim", "button")) << c.what;
        EXPECT_EQ(drawn.find("🎵 Trim", "button")->enabled, c.trim_acts) << c.what;
        EXPECT_EQ(drawn.find("🎵 Trim", "button")->hover, c.trim_hover) << c.what;
        EXPECT_EQ(drawn.find("✂ Crop", "button")->enabled, c.crop_acts) << c.what;
    }
}

// The shot face's tools: a crop is made in the box editor, so "✂ Crop" only says where; the
// Device and Font tiles open OBS's dialog of the shot's input; Trim needs a file.
TEST(ShotToolStrip, EachTileSaysWhyOrActs) {
    using K = show::SourceType;
    app_test::Headless context;
    PanelRunner runner{600, 100, std::nullopt, false};
    struct Case {
        std::string what;
        K kind;
        std::string source;
        show::AudioCaptureMode sound;
        bool on_picture, trim_known;
        std::string crop_hover, trim_hover;
        bool trim_acts, device_acts, font_acts;
    };
    const auto file = show::AudioCaptureMode::File, mic = show::AudioCaptureMode::MicInput;
    // Crop is off in every case and on_picture only changes where its hover sends the operator.
    // The microphone has the kind Audio, but its sound mode turns Trim off and Device on. Device
    // and Font are never both on for one shot.
    const std::vector<Case> cases = {
        {"a clip", K::Video, "/m/a.mp4", file, false, true, "Crop it in the PiP tab: ✂ Crop", "Trim…", true, false, false},
        {"a clip of unknown length", K::Video, "/m/a.mp4", file, false, false, "Crop it in the PiP tab: ✂ Crop",
         "Its length isn't known yet", false, false, false},
        {"a camera in a cue's Build", K::Camera, "/dev/video0", file, true, true,
         "Crop it on the picture: Crop, on the line under the monitors", "Trim — no media to trim on this kind of shot",
         false, true, false},
        {"a lower third", K::LowerThird, "", file, false, true,
         "A lower third's graphic fills its band by itself: nothing to crop",
         "Trim — no media to trim on this kind of shot", false, false, true},
        {"a title", K::Title, "Hello", file, false, true, "Crop — nothing to crop on this kind of shot",
         "Trim — no media to trim on this kind of shot", false, false, true},
        {"a microphone", K::Audio, "mic-1", mic, false, true, "Crop — nothing to crop on this kind of shot",
         "Trim — no media to trim on this kind of shot", false, true, false},
    };
    for (const auto& c : cases) {
        auto shot = app::Shot::make("S", c.kind, c.source);
        shot.audio_capture_mode = c.sound;
        // The reason is passed in every case but shows up only for the clip of unknown length. A
        // shot without a file to trim gets its own text.
        app::ui::ShotToolFacts facts{c.on_picture, c.trim_known, "Its length isn't known yet"};
        app::ui::CueBuildReports reports;
        app::ui::Recorder drawn;
        drawn.press = {"✂ Crop", "🎵 Trim"};
        runner.frame([&] { app::ui::shot_tool_strip(shot, 120, facts, reports); }, drawn);
        EXPECT_FALSE(drawn.find("✂ Crop", "button")->enabled) << c.what;
        EXPECT_EQ(drawn.find("✂ Crop", "button")->hover, c.crop_hover) << c.what;
        EXPECT_FALSE(reports.open_crop) << c.what;
        EXPECT_EQ(drawn.find("🎵 Trim", "button")->hover, c.trim_hover) << c.what;
        EXPECT_EQ(reports.open_trim, c.trim_acts) << c.what;
        EXPECT_EQ(drawn.find("🎛 Device", "button")->enabled, c.device_acts) << c.what;
        EXPECT_EQ(drawn.find("🔤 Font", "button")->enabled, c.font_acts) << c.what;
        // The second frame reports into its own object, so that what Device and Font open is kept
        // apart from the first frame's presses.
        app::ui::CueBuildReports opened;
        drawn.press = {"🎛 Device", "🔤 Font"};
        runner.frame([&] { app::ui::shot_tool_strip(shot, 120, facts, opened); }, drawn);
        // Either tile asks for the same thing, the OBS dialog of this shot's input. Both are
        // pressed at once, and where neither is on no request may appear.
        EXPECT_EQ(opened.open_properties, c.device_acts || c.font_acts ? std::optional(shot.input_name) : std::nullopt)
            << c.what;
    }
}

// An edit is what the operator changed: two shots of one camera that differ only in their
// identity, OBS's names, device names or the camera's PTZ settings are the same; a volume that is
// no number always differs.
TEST(ShotEdits, OnlyTheOperatorsFieldsMakeAnEdit) {
    const auto first = app::Shot::make("Cam", show::SourceType::Camera, "/dev/video0");
    // Two calls of make give two shots with their own identities, so the comparison cannot simply
    // set every field against its counterpart.
    auto second = app::Shot::make("Cam", show::SourceType::Camera, "/dev/video0");
    second.item_a = 4;
    second.device_name = "Desk cam";
    second.mic_device_name = "Desk mic";
    second.ptz_presets[1] = show::Pair{0.2f, 0.3f};
    second.ptz_names[2] = "Wide";
    second.ptz_focus_oval[0] = true;
    EXPECT_FALSE(app::ui::shot_changed_since_snapshot(second, first));
    // One operator's field is enough: the opacity differs while the device names and PTZ settings
    // above still differ too and still do not count.
    second.opacity = 0.5f;
    EXPECT_TRUE(app::ui::shot_changed_since_snapshot(second, first));
    auto odd = first;
    odd.volume = std::numeric_limits<float>::quiet_NaN();
    // The shot is compared with itself, and the result is still a change, because a NaN is unequal
    // to every number and to itself. A shot with such a value therefore counts as edited at every
    // comparison.
    EXPECT_TRUE(app::ui::shot_changed_since_snapshot(odd, odd)) << "a NaN never equals itself";
}

TEST(PartOrderButtons, AMoveOnlyWhereTheRowAllowsIt) {
    app_test::Headless context;
    PanelRunner runner{400, 100, std::nullopt, false};
    struct Case {
        bool up, down;
        std::set<std::string> press;
        // The answer has three values: true moves up, false moves down, and empty means no move.
        // When both are pressed in one frame the answer is false, so down wins. A press on a
        // button that is not allowed gives no move.
        std::optional<bool> move;
    } const cases[] = {{true, true, {"▲"}, true}, {true, true, {"▲", "▼"}, false}, {false, true, {"▲"}, std::nullopt},
                       {false, false, {"▲", "▼"}, std::nullopt}};
    for (const auto& c : cases) {
        app::ui::Recorder drawn;
        drawn.press = c.press;
        std::optional<bool> move;
        runner.frame([&] { move = app::ui::part_order_buttons(c.up, c.down); }, drawn);
        EXPECT_EQ(move, c.move) << c.up << c.down << c.press.size();
        if (!c.up) EXPECT_EQ(drawn.find("▲", "button")->hover, "Already as far as it goes this way.");
    }
}

TEST(SourceChooser, TabRulesFollowTheKindAndTheContent) {
    using K = show::SourceType;
    using T = app::ui::ChooserTab;
    // These defaults are also where a tab that does not suit the kind falls back to, as the cases
    // below show for sound, cameras and pictures.
    EXPECT_EQ(app::ui::default_chooser_tab(K::Video), T::Look);
    EXPECT_EQ(app::ui::default_chooser_tab(K::Image), T::Look);
    EXPECT_EQ(app::ui::default_chooser_tab(K::Audio), T::Audio);
    EXPECT_EQ(app::ui::default_chooser_tab(K::Camera), T::Source);
    struct Case {
        K kind;
        bool content;
        T tab;
        T shown;
    };
    // Content is checked first: a Video without it goes to Source, although its default is Look.
    // With content a tab that suits the kind is kept, and any other gives way to the kind's
    // default, so Audio asked for Look shows Audio, and Camera asked for Play shows Source.
    const Case cases[] = {
        {K::Video, false, T::Look, T::Source},   // no content: always Source
        {K::Audio, true, T::Look, T::Audio},     // no Look for sound
        {K::Camera, true, T::Play, T::Source},   // Play only for media and lower thirds
        {K::Image, true, T::Audio, T::Look},     // a picture has no sound
        {K::Title, true, T::Audio, T::Source},
        {K::Video, true, T::Output, T::Output},  // Output needs content only
        {K::LowerThird, true, T::Play, T::Play},
        {K::Camera, true, T::Audio, T::Audio},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::ui::fitting_chooser_tab(c.kind, c.content, c.tab), c.shown) << static_cast<int>(c.kind);
}

TEST(SourceChooser, ContentChecksByKind) {
    using K = show::SourceType;
    // The name and the source are empty in these shots, so whatever counts as content below comes
    // from the one field that is set afterwards.
    auto shot = [](K kind) { return app::Shot::make("", kind, ""); };
    auto solid = shot(K::Image);
    // A solid colour is complete without a file. The same Image kind in its usual mode has no
    // content until a file is set.
    solid.image_mode = show::ImageMode::SolidColor;
    auto spaces = shot(K::LowerThird);
    // A lower third is judged by its text, and blanks alone are no text.
    spaces.lower_third_text = "   ";
    auto words = shot(K::LowerThird);
    words.lower_third_text = "Ana, host";
    auto display = shot(K::ScreenCapture);
    display.capture_display = nlohmann::json(":0");
    auto file = shot(K::Video);
    file.source_ref = "/media/clip.mp4";
    EXPECT_TRUE(app::ui::draft_has_content(solid, false));
    EXPECT_FALSE(app::ui::draft_has_content(shot(K::Image), false));
    EXPECT_FALSE(app::ui::draft_has_content(spaces, false));
    EXPECT_TRUE(app::ui::draft_has_content(words, false));
    EXPECT_FALSE(app::ui::draft_has_content(shot(K::ScreenCapture), false));
    // With the second argument true, a screen capture counts as having content even with nothing
    // set on the shot. With false it needs a field such as capture_display.
    EXPECT_TRUE(app::ui::draft_has_content(shot(K::ScreenCapture), true));
    EXPECT_TRUE(app::ui::draft_has_content(display, false));
    EXPECT_TRUE(app::ui::draft_has_content(file, false));
    EXPECT_FALSE(app::ui::draft_has_content(shot(K::Camera), false));
}

TEST(SourceChooser, AudioOnTheAudioRowOffersFilesOnly) {
    app::ShotDraft draft;
    draft.shot = app::Shot::make("", show::SourceType::Audio, "");
    draft.kind_chosen = true;
    app::ui::SourceChooserState state;
    app::ui::SourceChooserInputs inputs;
    inputs.audio_row = true;
    app::ui::SourceChooserReports reports;
    // The inputs are held by reference, so the changes made to them further down take effect in
    // the next frame of the same chooser.
    PanelFrames frames([&] { app::ui::source_chooser(state, draft, inputs, reports); });
    frames.frame();
    EXPECT_TRUE(frames.item("📂 File").enabled);
    EXPECT_FALSE(frames.item("🎙 Microphone").enabled);
    EXPECT_EQ(frames.item("🎙 Microphone").hover,
              "The AUDIO row holds music and sound effects, from files. A microphone goes with its picture, in a cue.");
    // Off the audio row the first reason no longer applies, and the missing input kind becomes the
    // one shown. The press has no effect, so the mode is still File, and System Audio stays
    // enabled because only the microphone kind is missing.
    inputs.audio_row = false;
    inputs.has_mic_kind = false;
    frames.frame({"🎙 Microphone"});
    EXPECT_EQ(frames.item("🎙 Microphone").hover, "This OBS doesn't offer a microphone input kind.");
    EXPECT_EQ(draft.shot.audio_capture_mode, show::AudioCaptureMode::File);
    EXPECT_TRUE(frames.item("🔊 System Audio").enabled);
}

// A draft of a chosen kind in the source chooser, drawn frame by frame.
struct ChooserOf {
    app::ShotDraft draft;
    app::ui::SourceChooserState state;
    app::ui::SourceChooserInputs inputs;
    app::ui::SourceChooserReports reports;
    // The drawing lambda keeps this, so the object has to stay where it was made: the frames of a
    // copy would go on drawing the first one's draft. As the last member, frames is built after
    // everything it draws and destroyed before it.
    PanelFrames frames{[this] { app::ui::source_chooser(state, draft, inputs, reports); }};
    ChooserOf(std::string name, show::SourceType kind, std::string source) {
        draft.shot = app::Shot::make(std::move(name), kind, std::move(source));
        // With the kind marked as chosen, the chooser takes input for it from the first frame on.
        draft.kind_chosen = true;
    }
};

// A microphone or the system's sound comes from OBS's list of that kind: asked for while it
// has not arrived, "No devices found." when empty, and a pick names an unnamed draft.
TEST(SourceChooser, AnAudioDraftTakesItsDeviceFromOBSsList) {
    ChooserOf chooser("", show::SourceType::Audio, "");
    // The names bind by reference to the members in the order they are declared. A member added to
    // ChooserOf or moved within it means changing each of these bindings.
    auto& [draft, state, inputs, reports, frames] = chooser;
    draft.shot.audio_capture_mode = show::AudioCaptureMode::MicInput;
    // The optional tells two states apart: empty means that the list has not arrived, and an empty
    // vector inside it means that it arrived without a device. The inputs point at it, so the next
    // frame sees each change made here.
    std::optional<std::vector<app::NamedDevice>> devices;
    inputs.audio_devices = &devices;
    frames.frame();
    EXPECT_TRUE(frames.drawn.find("Asking OBS…"));
    EXPECT_FALSE(frames.drawn.find("No devices found."));
    EXPECT_EQ(reports.device_list_wanted, show::AudioCaptureMode::MicInput);

    devices.emplace();
    // The first frame left device_list_wanted set. Without this reset the check that an arrived
    // list is not asked for again would fail.
    reports = {};
    frames.frame({"🔄"});
    EXPECT_TRUE(frames.drawn.find("No devices found."));
    EXPECT_FALSE(reports.device_list_wanted);
    EXPECT_EQ(reports.device_list_refresh, show::AudioCaptureMode::MicInput);

    devices = std::vector<app::NamedDevice>{{"Desk mic", "mic-1"}, {"Headset", "mic-2"}};
    frames.frame();
    EXPECT_EQ(frames.item("draft_audio_device_combo").value, "Select…");
    // Index 1 is the second device. Its id, "mic-2", becomes the shot's source and its label
    // becomes the name, since the draft had none.
    frames.frame({}, {{"draft_audio_device_combo", 1}});
    EXPECT_EQ(draft.shot.source_ref, "mic-2");
    EXPECT_EQ(draft.shot.name, "Headset");
    // With a name in place, the next pick may change only the source.
    draft.shot.name = "Host";
    frames.frame({}, {{"draft_audio_device_combo", 0}});
    EXPECT_EQ(draft.shot.source_ref, "mic-1");
    EXPECT_EQ(draft.shot.name, "Host") << "a name given stays";
    // A further frame shows the combo finding the label again from the stored id: "mic-1" reads as
    // "Desk mic".
    frames.frame();
    EXPECT_EQ(frames.item("draft_audio_device_combo").value, "Desk mic");
}

// "📥" copies a draft's file into the show's Media Library: not without a file or a media folder,
// nor for a file already in it; a camera already in the row is shared or given a shot of its own.
TEST(SourceChooser, TheDraftsFileGoesToTheLibraryAndACameraMayBeShared) {
    struct Case {
        const char* what;
        std::string file;
        bool folder_set;
        bool enabled;
        const char* hover;
    } const cases[] = {
        {"a file elsewhere", "/home/a/clip.mp4", true, true,
         "Add to Library — copy this file into the configured media library folder (set one in Settings first)."},
        {"no media folder", "/home/a/clip.mp4", false, false,
         "Add to Library — copy this file into the configured media library folder (set one in Settings first)."},
        {"no file", "", true, false,
         "Add to Library — copy this file into the configured media library folder (set one in Settings first)."},
        {"in the show's folder", "/media/Show/clip.mp4", true, false,
         "Add to Library — this show's Media Library has this file already."},
    };
    for (const auto& c : cases) {
        ChooserOf chooser("Clip", show::SourceType::Video, c.file);
        auto& [draft, state, inputs, reports, frames] = chooser;
        inputs.media_folder_set = c.folder_set;
        // Only the last case's file lies below this folder, and that alone turns the button off
        // there although a file and a media folder are both present.
        inputs.show_media_folder = std::filesystem::path("/media/Show");
        // A Video draft opens on Look, so the Source tab is pressed first and the button, which
        // stands in that tab, is pressed in the next frame.
        frames.frame({"📂 Source"});
        frames.frame({"📥"});
        EXPECT_EQ(frames.item("📥").enabled, c.enabled) << c.what;
        EXPECT_EQ(frames.item("📥").hover, c.hover) << c.what;
        // A press on the disabled button must report nothing, so the report is expected exactly
        // where the button is enabled.
        EXPECT_EQ(reports.add_to_library, c.enabled) << c.what;
    }

    ChooserOf camera("Cam", show::SourceType::Camera, "/dev/video0");
    auto& [draft, state, inputs, reports, frames] = camera;
    // A camera opens on the Source tab by itself, so no tab has to be pressed here. Without
    // camera_in_row the choice of sharing is not drawn.
    frames.frame();
    EXPECT_FALSE(frames.drawn.find("Already in use:")) << "the row has no shot of this camera";
    inputs.camera_in_row = "Cam wide";
    frames.frame();
    EXPECT_EQ(frames.item("draft_share_camera").value, "A shot of its own");
    EXPECT_EQ(frames.item("draft_share_camera").hover,
              "\u201cCam wide\u201d in this part already shows this camera.\nA shot of its own: the same camera, with "
              "this group's own place, size and crop. Its sound, mask and opacity are the camera's, the same in every "
              "shot of it.\nShare it: this group shows that same shot, in the same place.\nEither way the camera is "
              "in one place on air at a time.")
        << "it names the row's shot of that camera";
    // Index 1 is "Share it". The choice is kept in the draft and read back from it in the frame
    // that follows.
    frames.frame({}, {{"draft_share_camera", 1}});
    EXPECT_TRUE(draft.share_camera);
    frames.frame();
    EXPECT_EQ(frames.item("draft_share_camera").value, "Share it");
}

// The draft's Look tab crops it as Properties does, unless its box is placed by hand or it is a
// colour with nothing cut; the crop's note knows the source's size once OBS has told it.
TEST(SourceChooser, TheDraftsLookTabHasItsCropSection) {
    struct Case {
        const char* what;
        bool custom, solid;
        show::Crop crop;
        const char* section;  // none: no crop section
    };
    // A box placed by hand has no crop section even when it is cut. A colour normally has none
    // either, but one that still carries a cut keeps the section, so the cut remains in reach.
    const Case cases[] = {
        {"a picture", false, false, {}, "Crop"},
        {"a picture with its sides cut", false, false, {240, 240, 0, 0}, "Crop · on"},
        {"a picture placed by hand", true, false, {240, 240, 0, 0}, nullptr},
        {"a colour with nothing cut", false, true, {}, nullptr},
        {"a colour left cut by an earlier picture", false, true, {10, 0, 0, 0}, "Crop · on"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ChooserOf chooser("Pic", show::SourceType::Image, "/pictures/wide.png");
        auto& [draft, state, inputs, reports, frames] = chooser;
        // The cut is set before the first frame, because the section's title already depends on
        // it: "Crop" without a cut and "Crop · on" with one.
        draft.shot.crop = c.crop;
        if (c.custom) draft.shot.placement = show::Placement{show::Placement::Custom{0.1f, 0.1f, 0.5f, 0.5f}};
        if (c.solid) draft.shot.image_mode = show::ImageMode::SolidColor;
        inputs.crop_context = app::ui::CropContext{{1920, 1080}, 1920.0f, 1080.0f};
        frames.frame();
        ASSERT_EQ(state.tab, app::ui::ChooserTab::Look);
        // Both titles are looked for in every case, so a section under the wrong title fails as
        // well as one that is missing or should not be there.
        for (const char* title : {"Crop", "Crop · on"})
            EXPECT_EQ(frames.drawn.has(title), c.section && std::string(c.section) == title) << title;
        // Only the picture with its sides cut goes on to the note, as it has a section, is no
        // colour and has a left cut.
        if (!c.section || c.solid || !draft.shot.crop.left) continue;
        frames.frame({c.section});
        // The two cuts of 240 come off the width: 1920 less 480 is 1440, with the height still
        // 1080. That is four to three against the frame's sixteen to nine, so bars are left at the
        // sides.
        EXPECT_TRUE(frames.drawn.has("Keeps 1440×1080, which is not the frame's shape — filling the frame with it "
                                     "leaves bars at the sides."))
            << "the note comes from the draft's own source size";
    }
}

// A window capture's list can be cut to one application's windows, and can take in the system's.
TEST(SourceChooser, AWindowCaptureFiltersByApplication) {
    ChooserOf chooser("Screen", show::SourceType::ScreenCapture, "");
    auto& [draft, state, inputs, reports, frames] = chooser;
    draft.shot.capture_mode = show::CaptureMode::Window;
    // The list has to be marked as arrived for the windows and the filter to be drawn from the
    // items given here.
    inputs.capture_list = app::ui::CaptureListState::Ready;
    inputs.capture_items = {{"Notes", "w1"}, {"Home", "w4"}};
    inputs.capture_apps = {"firefox", "thunar"};
    frames.frame();
    EXPECT_EQ(frames.item("draft_capture_app").value, "All");
    // Index 0 is "All", so index 1 is the first application, firefox. The filter goes into the
    // chooser's own state, while the toggle for the system's windows is only reported.
    frames.frame({"👁 Show all"}, {{"draft_capture_app", 1}});
    EXPECT_EQ(state.capture_app, std::optional<std::string>("firefox"));
    EXPECT_TRUE(reports.show_all_toggle);
    draft.shot.capture_mode = show::CaptureMode::Display;
    frames.frame();
    EXPECT_FALSE(frames.drawn.find("draft_capture_app")) << "displays have no applications";
}

TEST(SourceChooser, ACaptureModeSwitchRenewsOnlyAChosenCapture) {
    app::ShotDraft draft;
    draft.shot = app::Shot::make("Screen", show::SourceType::ScreenCapture, "");
    draft.kind_chosen = true;
    app::ui::SourceChooserState state;
    app::ui::SourceChooserInputs inputs;
    app::ui::SourceChooserReports reports;
    PanelFrames frames([&] { app::ui::source_chooser(state, draft, inputs, reports); });
    // The id is the shot's identity, kept here to tell a shot that was merely changed from one
    // that was renewed.
    const auto first = draft.shot.id;
    frames.frame({"One window"});
    EXPECT_EQ(draft.shot.capture_mode, show::CaptureMode::Window);
    EXPECT_EQ(draft.shot.id, first) << "nothing was chosen yet";
    EXPECT_TRUE(reports.window_list_wanted);
    // The flag is set by hand to stand for a capture picked earlier. Switching the mode now gives
    // the shot a new id and clears the flag, so the new mode needs a pick of its own.
    state.capture_chosen = true;
    frames.frame({"Whole display"});
    EXPECT_NE(draft.shot.id, first);
    EXPECT_FALSE(state.capture_chosen);
}

}  // namespace

// The rows list in a short scrolled area: without a recorder only the rows in sight are drawn
// (the frame benchmark shows the time saved), and the area's height and the place after the last
// row are the same as when all are drawn.
class RowsList : public staging_test::StagingFixture {
protected:
    app::BuildHooks build_hooks;
    app::BuildDesk build{model, desk, build_hooks};

    // What one draw leaves to compare: the range of the scrolling and the place after the last
    // row, which must not depend on a recorder, and the number of items noted.
    struct Drawn {
        float scroll_max = 0;
        float end_y = 0;
        std::size_t recorded = 0;
    };

    // Draws the list at a given scroll, with or without a recorder, and returns the measures of
    // the last frame.
    Drawn draw(bool recording, float scroll) {
        app_test::Headless context;
        app::ui::Recorder recorder;
        // The recorder is a local object set for the whole program, so it has to be taken out
        // again before this method returns. Otherwise later drawing would write to an object that
        // is gone.
        app::ui::set_recorder(recording ? &recorder : nullptr);
        Drawn drawn;
        // ImGui works out the scroll range from the content of the frame before and applies a
        // scroll that was asked for in the next one. The first frame therefore has neither, and
        // the repeats let both settle.
        for (int i = 0; i < 3; ++i) {
            // Items are dropped at the start of every frame, so the count is that of the last
            // frame and not the sum of three.
            recorder.items.clear();
            // ImGui reads the display size in NewFrame, so it has to be set before that call.
            ImGui::GetIO().DisplaySize = ImVec2(800, 600);
            ImGui::NewFrame();
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImVec2(800, 600));
            ImGui::Begin("rows list test", nullptr, ImGuiWindowFlags_NoDecoration);
            // A width of 0 takes the rest of the window. The height of 200 is what leaves most of
            // the rows out of sight.
            ImGui::BeginChild("##rows_scroll", ImVec2(0, 200));
            ImGui::SetScrollY(scroll);
            app::RowsPanelRequests requests;
            app::ui::rows_list(build, {}, requests);
            // The cursor and the scroll range belong to the current window, so both are read
            // before EndChild. The cursor's place counts from the top of the content, scrolled
            // parts included, and so can be compared with the end of a full list.
            drawn.end_y = ImGui::GetCursorPosY();
            drawn.scroll_max = ImGui::GetScrollMaxY();
            ImGui::EndChild();
            ImGui::End();
            ImGui::Render();
        }
        app::ui::set_recorder(nullptr);
        drawn.recorded = recorder.items.size();
        return drawn;
    }
};

TEST_F(RowsList, RowsOutOfSightAreLeftOutWithTheirSpaceKept) {
    // Forty rows of 25 shots each make 1000 tiles, far more than 200 points can show.
    plain_rows(40);
    for (std::size_t row = 0; row < 40; ++row)
        for (int s = 0; s < 25; ++s) add(row, "Shot " + std::to_string(row) + "." + std::to_string(s));
    // The top, a place within the list and a number far past its end, which ImGui cuts down to the
    // largest scroll there is.
    for (float scroll : {0.0f, 333.0f, 100000.0f}) {
        const auto recorded = draw(true, scroll);
        const auto in_sight = draw(false, scroll);
        // A recorder changes nothing of what is drawn: it notes the rows in sight only, of the
        // layout card's title word and "Nothing up" line and, per row, its chip, its four buttons
        // (🔁 ⚙ ⏹ 🗑), 25 tiles and "+".
        EXPECT_GT(recorded.recorded, 0u) << scroll;
        // The bound is the count of a full draw: 2 for the card and 31 for each of 40 rows, 1242
        // in all. Anything below it means that rows were left out.
        EXPECT_LT(recorded.recorded, 2 + 40u * (1 + 4 + 25 + 1)) << "a recorder notes only the rows in sight";
        EXPECT_EQ(in_sight.scroll_max, recorded.scroll_max) << scroll;
        EXPECT_EQ(in_sight.end_y, recorded.end_y) << scroll;
        // This guards the test itself: if the rows fitted into the area, none would be out of
        // sight and the equal measures above would prove nothing.
        EXPECT_GT(in_sight.scroll_max, 500.0f) << "the rows run far past the area";
    }
}

// An unnamed shot is named by its kind and its place counted from 1, in every panel that lists it.
TEST_F(CueBuildPanel, AnUnnamedFirstCameraIsCameraOneInTheRowsAndTheStrip) {
    plain_rows(1);
    // Both cameras are added without a name, so the two tiles can be told apart only by the place
    // each has in the row.
    add(0, "", show::SourceType::Camera);
    add(0, "", show::SourceType::Camera);
    {
        app_test::Headless context;
        PanelRunner runner{600, 300, std::nullopt, false};
        app::ui::Recorder drawn;
        app::RowsPanelRequests requests;
        runner.frame([&] { app::ui::rows_list(build, {}, requests); }, drawn);
        // The tiles read their Preview/Program dot first.
        EXPECT_TRUE(drawn.has("▶ Camera 1"));
        EXPECT_TRUE(drawn.has("▶ Camera 2"));
        EXPECT_FALSE(drawn.has("▶ Camera 3"));
    }
    // Index 0 is selected and must read as Camera 1, the same number the rows list gives it.
    model.select_shot(0, 0);
    EXPECT_TRUE(frame_at(500).has("Camera 1"));
}
