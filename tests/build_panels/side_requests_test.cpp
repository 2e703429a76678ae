// Build's side panel requests carried out over the staging desk and the recording OBS stand-ins:
// the switches that rebuild a shot in OBS (refused on Program, Preview emptied first, the shot's
// identity kept), device lists, deleting with its report and the stale requests dropped.
#include "app/build/build_desk.h"
#include "app/show/edited_copies.h"
#include "staging/scenario_fixture.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace {

// Hands side panel requests to the build desk and checks the model afterwards, the commands
// recorded for OBS and the status texts. The hooks write down what the desk asks of the app, and
// the fixture joins them to the desk and to its base's list of statuses. A typical test loads a
// show, stages it with JSON steps, empties the recorders, makes a request and reads what was
// added. The emptying has to come right before the request, since the recorders keep whatever came
// earlier.
class RecordingBuildHooks : public app::BuildHooks {
public:
    // Borrowed, not owned: set_status writes through it, so it has to point at a list before the
    // first request is carried out.
    std::vector<std::string>* statuses = nullptr;
    std::vector<std::string> calls;
    // Starts on Library, so that a move to Feeds can be seen.
    app::SideTab tab = app::SideTab::Library;
    void set_status(const std::string& text) override { statuses->push_back(text); }
    app::SideTab side_tab() const override { return tab; }
    void set_side_tab(app::SideTab to) override { tab = to; }
    void refresh_obs_lists() override { calls.push_back("refresh_obs_lists"); }
    void probe_window_capture() override { calls.push_back("probe_window_capture"); }
    void refresh_device_list(obs::InputRole role) override {
        calls.push_back("refresh_device_list " + std::string(obs::role_name(role)));
    }
    void set_mono(const std::string& input, bool on) override {
        calls.push_back("set_mono " + input + (on ? " on" : " off"));
    }
};

class SideRequests : public staging_test::ScenarioFixture {
protected:
    RecordingBuildHooks build_hooks;
    // Declared after build_hooks because members are built in this order and the desk is given the
    // hooks here.
    app::BuildDesk build{model, desk, build_hooks};

    // The build desk's texts go to the same list as those of the fixture's own hooks, so
    // statuses() returns both in the order they were said.
    SideRequests() { build_hooks.statuses = &hooks.statuses; }

    // Two screen captures and a picture on one row; a rundown whose cue picks the first capture
    // and a group whose part holds it.
    void capture_show() {
        // Places are row, then shot, counted from 0: Slides is [0, 0], Desk [0, 1] and Logo [1,
        // 0]. Slides alone is held by the cue and the group, so tests about references use it and
        // the others use shots nothing points to.
        load(nlohmann::json::parse(R"({
          "rows": [{"name": "Screens", "shots": [{"name": "Slides", "kind": "ScreenCapture"},
                                                 {"name": "Desk", "kind": "ScreenCapture"}]},
                   {"name": "Pictures", "shots": [{"name": "Logo", "kind": "Image", "source": "/media/logo.png"}]}],
          "groups": [{"name": "Panel", "row": 0, "parts": [{"part": "Custom", "shot": [0, 0]}]}],
          "rundowns": [{"name": "Rundown 1", "cues": [{"name": "Talk", "picks": [{"shot": [0, 0]}]}]}]})"));
    }
    // Each step gets a new context with this fixture's build desk put in. A step that fails ends
    // this helper, not the test that called it: the failure is recorded and the test goes on.
    void step(const std::string& json) {
        auto c = context();
        c.build = &build;
        auto ran = app::run_scenario_step(c, nlohmann::json::parse(json));
        ASSERT_TRUE(ran) << ran.error();
    }
    void carry_out(app::SidePanelRequests requests) { build.carry_out_side(requests); }
    // Reading empties the list, so each call returns what was said since the last one. A bare call
    // throws away what staging said.
    std::vector<std::string> statuses() { return std::exchange(hooks.statuses, {}); }
    // Also empties what it reads. An operation recorded without an input is written as its name
    // alone, which is why the tests expect a plain "create_shot".
    std::vector<std::string> shot_ops() {
        std::vector<std::string> ops;
        for (const auto& call : shot_obs.calls) ops.push_back(call.op + (call.input.empty() ? "" : " " + call.input));
        shot_obs.calls.clear();
        return ops;
    }
    // Gives a reference into the model, so a test that compares before and after has to copy the
    // shot with plain auto. A place that does not exist throws.
    const app::Shot& at(std::size_t row, std::size_t shot) const { return model.layers.at(row).shots.at(shot); }
};

TEST_F(SideRequests, ACaptureSwitchInPreviewEmptiesPreviewAndRebuildsTheSameShot) {
    ASSERT_NO_FATAL_FAILURE(capture_show());
    step(R"({"stage": [0, 0]})");
    auto before = at(0, 0);
    before.capture_window = nlohmann::json("old-window");
    // The window and its name belong to the old capture target. They are filled in so that the
    // switch has something to clear.
    app::edit_shot_copy(model, 0, 0, [&](app::Shot& shot_copy) { shot_copy.capture_window = before.capture_window; });
    app::edit_shot_copy(model, 0, 0, [&](app::Shot& shot_copy) { shot_copy.capture_window_name = "Slides.pdf"; });
    app::SidePanelRequests shown;
    shown.capture_target_text = "Slides.pdf";
    // Puts the typed target text into the desk's own state, so its removal by the switch can be
    // checked too.
    build.carry_out_side(shown);
    obs.calls.clear();
    shot_ops();

    step(R"({"rows": {"capture_mode": [0, 0, "Window"]}})");
    // Preview let go of it first, then its inputs were made again under the same names.
    EXPECT_FALSE(model.preview().rows[0].has_value());
    // Stops the test here if too little was recorded, because front() on an empty list is
    // undefined.
    ASSERT_GE(obs.calls.size(), 2u);
    EXPECT_TRUE(obs.calls.front().starts_with("hide_scene_item")) << obs.calls.front();
    EXPECT_NE(std::find_if(obs.calls.begin(), obs.calls.end(), [](const auto& c) { return c.starts_with("restack_scene"); }),
              obs.calls.end());
    // The old input goes before the new one is made: both use the same name, and OBS does not hold
    // two inputs of one name.
    EXPECT_EQ(shot_ops(), (std::vector<std::string>{"remove_shot " + before.input_name, "create_shot"}));
    const auto& after = at(0, 0);
    EXPECT_EQ(after.id, before.id);
    EXPECT_EQ(after.input_name, before.input_name);
    EXPECT_EQ(after.capture_mode, show::CaptureMode::Window);
    EXPECT_FALSE(after.capture_window.has_value());
    EXPECT_TRUE(after.capture_window_name.empty());
    // The typed text described the old target, so it goes along with the window.
    EXPECT_FALSE(build.state().capture_target_text.has_value());
    // The cue and the group still find it.
    EXPECT_EQ(model.layout_groups[0].parts[0].shot, before.id);
    EXPECT_EQ(model.rundowns[0].cues[0].picks[0].id, before.id);
    EXPECT_TRUE(statuses().empty());
}

TEST_F(SideRequests, RebuildingSwitchesAreRefusedOnProgram) {
    ASSERT_NO_FATAL_FAILURE(capture_show());
    step(R"({"stage": [0, 1]})");
    step(R"({"stage": [1, 0]})");
    // Both shots sit in Preview on separate rows, so one take puts both on Program.
    step(R"({"take": true})");
    statuses();
    obs.calls.clear();
    shot_ops();
    // Copies, not references: the checks below compare whole shots with what they were before the
    // refusal.
    const auto capture = at(0, 1);
    const auto picture = at(1, 0);

    step(R"({"rows": {"capture_mode": [0, 1, "Window"]}})");
    step(R"({"rows": {"picture_or_colour": [1, 0, true]}})");
    EXPECT_EQ(statuses(), (std::vector<std::string>{
                              "That shot is on air. Take it off Program first — changing between display and window "
                              "capture rebuilds the source in OBS.",
                              "That shot is on air. Take it off Program first — switching between a picture and a "
                              "color rebuilds the source in OBS."}));
    EXPECT_EQ(at(0, 1), capture);
    EXPECT_EQ(at(1, 0), picture);
    // The message after << is evaluated only when the check fails, so front() is not called on the
    // empty list of a passing run.
    EXPECT_TRUE(obs.calls.empty()) << obs.calls.front();
    EXPECT_TRUE(shot_ops().empty());
}

TEST_F(SideRequests, APictureInPreviewBecomesAColourUnderTheSameIdentity) {
    ASSERT_NO_FATAL_FAILURE(capture_show());
    // Given a value other than 0 so that the reset to 0 on becoming a color can be seen.
    app::edit_shot_copy(model, 1, 0, [&](app::Shot& shot_copy) { shot_copy.time_in = 2.0f; });
    step(R"({"stage": [1, 0]})");
    shot_ops();
    const auto before = at(1, 0);

    step(R"({"rows": {"picture_or_colour": [1, 0, true]}})");
    EXPECT_FALSE(model.preview().rows[1].has_value());
    EXPECT_EQ(shot_ops(), (std::vector<std::string>{"remove_shot " + before.input_name, "create_shot"}));
    EXPECT_EQ(at(1, 0).id, before.id);
    EXPECT_EQ(at(1, 0).image_mode, show::ImageMode::SolidColor);
    // The switch is more than a change of image mode: the color starts with time_in at 0, while
    // the id and the input name stay.
    EXPECT_EQ(at(1, 0).time_in, 0.0f);
    // Asking for what it already is changes nothing.
    step(R"({"rows": {"picture_or_colour": [1, 0, true]}})");
    EXPECT_TRUE(shot_ops().empty());
}

TEST_F(SideRequests, RequestsForPlacesThatAreGoneAreDropped) {
    ASSERT_NO_FATAL_FAILURE(capture_show());
    // A full copy of the rows, so a change to any shot by any of these requests would show.
    const auto rows = model.layers;
    app::SidePanelRequests r;
    // The places miss in two ways: here the row exists but shot 7 does not, while the next request
    // names a row past the end. Both indexes need checking before use.
    r.capture_mode = app::SidePanelRequests::CaptureModeChange{0, 7, show::CaptureMode::Window};
    r.picture_or_colour = std::pair{app::RowShot{5, 0}, true};
    r.edit_commit = app::SidePanelRequests::EditCommit{9, 9, true, true};
    r.update_both_sides = app::RowShot{0, 3};
    r.remove_shot = app::RowShot{4, 0};
    r.camera_mic_remember = app::RowShot{0, 9};
    r.title_backing = std::pair{app::RowShot{7, 0}, show::BannerLook{show::BannerBg::Color}};
    carry_out(r);
    EXPECT_EQ(model.layers, rows);
    EXPECT_TRUE(shot_ops().empty());
    EXPECT_TRUE(statuses().empty());
}

// The App's steps run in their place in the order: the Trim tab's header before its previews
// (which keep a header of their own target), a fader's gain as the strip gave it; requests for a
// place that is gone, or for a draft there is none of, are dropped.
TEST_F(SideRequests, TheAppsStepsRunInOrderAndOnlyForWhatStillExists) {
    ASSERT_NO_FATAL_FAILURE(capture_show());
    std::vector<std::string> calls;
    // An empty place stands for the draft, so the log would show "draft" if a step ran for one.
    const auto place = [](const app::DraftOrShot& at) {
        return at ? fmt::format("{},{}", at->first, at->second) : std::string("draft");
    };
    app::SideAppSteps steps;
    steps.shot_volume = [&](app::RowShot at, float gain) { calls.push_back(fmt::format("volume {} {}", place(at), gain)); };
    steps.trim_header = [&](const app::DraftOrShot& at) { calls.push_back("header " + place(at)); };
    steps.trim_previews = [&](const app::DraftOrShot& at) { calls.push_back("previews " + place(at)); };
    steps.picture_items = [&](const std::optional<app::RowShot>& at) { calls.push_back("picture " + place(at)); };

    // The fields are filled roughly in reverse of the order expected below, which shows that the
    // order comes from carry_out_side and not from how the request was built.
    app::SidePanelRequests r;
    r.picture_items = app::RowShot{1, 0};
    r.trim_previews_shot = app::RowShot{0, 1};
    r.trim_header_shot = app::RowShot{0, 1};
    r.trim_header_draft = r.trim_previews_draft = true;  // no draft
    r.shot_volume = std::pair{app::RowShot{0, 0}, 0.5f};
    build.carry_out_side(r, steps);
    // The two draft flags left no entry, as there is no draft, while the same steps asked for a
    // shot did run.
    EXPECT_EQ(calls, (std::vector<std::string>{"volume 0,0 0.5", "header 0,1", "previews 0,1", "picture 1,0"}));

    calls.clear();
    app::SidePanelRequests gone;
    gone.shot_volume = std::pair{app::RowShot{0, 5}, 0.5f};
    gone.trim_header_shot = gone.trim_previews_shot = app::RowShot{3, 0};
    build.carry_out_side(gone, steps);
    EXPECT_TRUE(calls.empty());

    // "▦ Layout group…" on the draft's row: the draft gives way to the layout chooser for it.
    model.start_draft(app::ShotDraft{app::Shot::make("", show::SourceType::Image, ""), 1});
    app::SidePanelRequests layout;
    layout.new_shot_on_row = 1;
    // Asked for in the same request that ends the draft. The draft is looked up again when the
    // header's turn comes, so nothing is called for one that has just gone.
    layout.trim_header_draft = true;
    build.carry_out_side(layout, steps);
    EXPECT_FALSE(model.shot_draft());
    EXPECT_TRUE(build.state().group_chooser.open);
    EXPECT_EQ(build.state().group_chooser.row, 1u);
    EXPECT_FALSE(build.state().group_chooser.lone_shot) << "asked for a group, the chooser offers no lone shot";
    EXPECT_TRUE(calls.empty()) << "the draft was gone by the header's turn";
}

// "📐 Set position…" on a draft: a row without a place of its own gives a full-screen draft a
// bottom-right corner box, turned into the rectangle it covers on OBS's canvas (1920 × 1080
// while OBS has none), before the picture opens on the draft; a row's own place is kept. The
// rebuild for what is built now comes after.
TEST_F(SideRequests, ADraftPlacedByHandStartsFromACornerBoxOnTheCanvas) {
    ASSERT_NO_FATAL_FAILURE(capture_show());
    std::vector<std::string> calls;
    app::SideAppSteps steps;
    // The draft has no place in the rows, so its picture is opened with an empty one, logged as
    // "picture none".
    steps.picture_items = [&](const std::optional<app::RowShot>& at) {
        calls.push_back(at ? fmt::format("picture {},{}", at->first, at->second) : "picture none");
    };
    steps.media_details = [&](const std::filesystem::path& file) { calls.push_back("details " + file.string()); };
    steps.picture_items_none = [&] { calls.push_back("rebuilt"); };
    // Null when the draft has another kind of placement, and a draft has to exist. It is a
    // function rather than a stored pointer because each edit or new draft may replace the shot it
    // would point into.
    const auto custom = [&] { return std::get_if<show::Placement::Custom>(&model.shot_draft()->shot.placement.value); };
    struct Case {
        app::Canvas canvas;
        float x, y, w, h;
    };
    // The box is a quarter of the canvas each way, 20 pixels in from the right and bottom edges:
    // 1280 − 320 − 20 = 940 and 720 − 180 − 20 = 520. A width of 0 makes the whole canvas fall
    // back to 1920 × 1080, giving 1420 and 790. The two sizes give different fractions, so a box
    // worked out on the wrong canvas is noticed.
    for (const auto& c : {Case{{1280, 720}, 940.0f / 1280, 520.0f / 720, 0.25f, 0.25f},
                          Case{{0, 1080}, 1420.0f / 1920, 790.0f / 1080, 0.25f, 0.25f}}) {
        shot_obs.canvas = c.canvas;
        model.start_draft(app::ShotDraft{app::Shot::make("Guest", show::SourceType::BrowserSource, ""), 1});
        calls.clear();
        app::SidePanelRequests r;
        r.picture_items_draft = true;
        r.picture_items_none = true;
        r.media_details = "/media/talk.mov";
        build.carry_out_side(r, steps);
        const auto* rect = custom();
        ASSERT_TRUE(rect) << c.canvas.width;
        EXPECT_NEAR(rect->x_pct, c.x, 1e-4);
        EXPECT_NEAR(rect->y_pct, c.y, 1e-4);
        EXPECT_NEAR(rect->w_pct, c.w, 1e-4);
        EXPECT_NEAR(rect->h_pct, c.h, 1e-4);
        // Details come first, then the picture for the draft, then the rebuild, though the request
        // set them in another order.
        EXPECT_EQ(calls, (std::vector<std::string>{"details /media/talk.mov", "picture none", "rebuilt"}));
    }

    // A corner chosen by hand keeps its corner; a row's own place keeps the draft as it is.
    shot_obs.canvas = {1920, 1080};
    // Works on the draft left by the last round of the loop, whose row still has no place of its
    // own.
    app::edit_draft_copy(model, [](app::ShotDraft& draft) {
        draft.shot.placement = show::Placement::Corner{show::Corner::TopLeft, 0.5f, {0, 0}};
    });
    app::SidePanelRequests corner;
    corner.picture_items_draft = true;
    build.carry_out_side(corner, steps);
    ASSERT_TRUE(custom());
    // A top-left corner at half size with no offset covers the rectangle from 0, 0 to half the
    // canvas each way.
    EXPECT_EQ(*custom(), (show::Placement::Custom{0, 0, 0.5f, 0.5f}));
    // Full screen set on the row counts as a place of its own, unlike a row where nothing is set.
    app::edit_layer_copy(model, 1, [&](app::Layer& layer_copy) {
        layer_copy.default_placement = show::Placement{show::Placement::Fullscreen{}};
    });
    // The step before left a custom rectangle, so the draft is put back to full screen. Otherwise
    // it could not show whether the row's place was respected.
    app::edit_draft_copy(model, [](app::ShotDraft& draft) { draft.shot.placement = show::Placement{show::Placement::Fullscreen{}}; });
    calls.clear();
    app::SidePanelRequests own;
    own.picture_items_draft = true;
    own.picture_items = app::RowShot{0, 1};  // a shot asked for in the same frame still opens
    build.carry_out_side(own, steps);
    EXPECT_TRUE(std::holds_alternative<show::Placement::Fullscreen>(model.shot_draft()->shot.placement.value));
    EXPECT_EQ(calls, (std::vector<std::string>{"picture 0,1"}));
}

TEST_F(SideRequests, ATitlesBackingChosenInItsSourceTabIsMadeThenChanged) {
    // A row group whose one part is a title (" Welcome ").
    load(script_file("titled_group.json"));
    step(R"({"stage_group": "Panel"})");
    // Kept by id, not by place: making the backing may move the title within its row.
    const auto title = at(1, 0).id;
    app::SidePanelRequests r;
    r.title_backing = std::pair{app::RowShot{1, 0}, show::BannerLook{show::BannerBg::Color}};
    carry_out(r);
    const auto backing = model.backing_shot_of(title);
    ASSERT_TRUE(backing) << "the title has a backing now";
    EXPECT_EQ(at(backing->first, backing->second).banner.bg, show::BannerBg::Color);
    // Another look chosen goes to that backing, and reaches OBS.
    shot_ops();
    r.title_backing->second.color = {10, 200, 10};
    const auto title_at = model.find_shot(title);
    ASSERT_TRUE(title_at);
    // The request still holds the place from before the backing was made, so it is aimed at where
    // the title stands now.
    r.title_backing->first = *title_at;
    carry_out(r);
    // Found at the place noted after the first request: the second look changed that backing and
    // did not put a new one there.
    EXPECT_EQ(at(backing->first, backing->second).banner.color, (show::Rgb{10, 200, 10}));
    EXPECT_FALSE(shot_ops().empty());
}

TEST_F(SideRequests, DeviceListsAskOnlyAConnectedObs) {
    ASSERT_NO_FATAL_FAILURE(capture_show());
    struct Case {
        bool connected;
        std::uint8_t which;
        std::vector<std::string> calls;
        std::vector<std::string> said;
    };
    // 1 asks for the microphone list, 2 for system audio, and 0 asks for nothing and says nothing.
    // A refresh asked for without a connection gets a status text and does not reach the hooks.
    const Case cases[] = {
        {false, 2, {}, {"Connect to OBS first."}},
        {true, 0, {}, {}},
        {true, 1, {"refresh_device_list microphone input"}, {}},
        {true, 2, {"refresh_device_list system audio capture"}, {}},
    };
    for (const auto& c : cases) {
        shot_obs.connected = c.connected;
        build_hooks.calls.clear();
        app::SidePanelRequests r;
        r.device_list_refresh = c.which;
        carry_out(r);
        // Printed as int, because a std::uint8_t would come out as a character.
        EXPECT_EQ(build_hooks.calls, c.calls) << int(c.which);
        EXPECT_EQ(statuses(), c.said) << int(c.which);
    }
    // The wanted device lists are asked once while none is known, and never while disconnected.
    shot_obs.connected = false;
    build_hooks.calls.clear();
    app::SidePanelRequests wanted;
    // This wish differs from the refresh above: without a connection it is dropped silently, with
    // no status text.
    wanted.device_lists_wanted = true;
    carry_out(wanted);
    EXPECT_TRUE(build_hooks.calls.empty());
    EXPECT_TRUE(statuses().empty());
    shot_obs.connected = true;
    carry_out(wanted);
    EXPECT_EQ(build_hooks.calls, std::vector<std::string>{"refresh_obs_lists"});
}

TEST_F(SideRequests, ChoosingTheCameraKindOpensFeedsAndAsksForTheListsOnce) {
    ASSERT_NO_FATAL_FAILURE(capture_show());
    step(R"({"rows": {"kind_chosen": "Camera"}})");
    EXPECT_EQ(build_hooks.tab, app::SideTab::Feeds);
    EXPECT_EQ(build_hooks.calls, std::vector<std::string>{"refresh_obs_lists"});
    // An empty camera list is still an answer. After it, choosing another kind does not ask for
    // the lists again.
    model.take_device_list(obs::InputRole::Camera, {});
    build_hooks.calls.clear();
    step(R"({"rows": {"kind_chosen": "Video"}})");
    step(R"({"rows": {"kind_chosen": "NdiSource"}})");
    // The tab was already on Feeds, so this shows that neither kind moves it away.
    EXPECT_EQ(build_hooks.tab, app::SideTab::Feeds);
    EXPECT_TRUE(build_hooks.calls.empty());
}

TEST_F(SideRequests, MonoReachesTheShotAndObs) {
    ASSERT_NO_FATAL_FAILURE(capture_show());
    step(R"({"rows": {"mono": [0, 1, true]}})");
    EXPECT_TRUE(at(0, 1).mono);
    // The hook gets the shot's input name, not its place, since that is how OBS knows the input.
    EXPECT_EQ(build_hooks.calls, std::vector<std::string>{"set_mono " + at(0, 1).input_name + " on"});
}

TEST_F(SideRequests, APortraitResetClearsTheShotAndEveryPartHoldingIt) {
    ASSERT_NO_FATAL_FAILURE(capture_show());
    // A default placement is enough: the reset is judged by whether a portrait place is set, not
    // by its value.
    const show::Placement tall{};
    app::edit_shot_copy(model, 0, 0, [&](app::Shot& shot_copy) { shot_copy.portrait = tall; });
    // The group's part holds the same shot and has a portrait place of its own, so clearing the
    // shot's alone would leave this one behind.
    app::edit_group_copy(model, model.layout_groups[0].id, [&](app::LayoutGroup& group_copy) {
        group_copy.parts[0].portrait = tall;
    });
    step(R"({"rows": {"portrait_reset": [0, 0]}})");
    EXPECT_FALSE(at(0, 0).portrait.has_value());
    EXPECT_FALSE(model.layout_groups[0].parts[0].portrait.has_value());
}

TEST_F(SideRequests, DeletingAShotReportsOnlyWhenTwoOrMorePartsHeldIt) {
    ASSERT_NO_FATAL_FAILURE(capture_show());
    // Just one part, in Panel, holds Slides here, so it is deleted without a report.
    step(R"({"rows": {"delete_shot": [0, 0]}})");
    EXPECT_TRUE(statuses().empty());
    // The first show's groups and rundown are cleared before the second loads, so the names
    // reported below can come only from the new groups.
    model.set_layout_groups({});
    model.set_rundowns({});
    ASSERT_NO_FATAL_FAILURE(load(nlohmann::json::parse(R"({
      "rows": [{"name": "Screens", "shots": [{"name": "Slides", "kind": "ScreenCapture"}]}],
      "groups": [{"name": "Panel", "row": 0, "parts": [{"part": "Custom", "shot": [0, 0]}]},
                 {"name": "Wide", "row": 0, "parts": [{"part": "Custom", "shot": [0, 0]}]}]})")));
    statuses();
    step(R"({"rows": {"delete_shot": [0, 0]}})");
    // The holders are named in the order of the groups, and the report comes once for the shot,
    // not once per group.
    EXPECT_EQ(statuses(), std::vector<std::string>{"Deleted “Slides”. It was in Panel, Wide: that part is empty in each now."});
}

}  // namespace
