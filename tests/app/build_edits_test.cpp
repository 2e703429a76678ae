// Build's edits in the running App: leaving Build, opening another cue while editing, a camera
// shown in one place per cue, the open cue following Preview and Edit › Undo.
#include "app/build/build_desk.h"
#include "app/pictures/picture_desk.h"
#include "app/show/edited_copies.h"
#include "app/cues/cue_cards.h"
#include "app/cues/cue_desk.h"
#include "app/onboarding/onboarding_desk.h"
#include "app/ptz/camera_moves.h"
#include "app/ptz/ptz_desk.h"
#include "fakes.h"
#include "app/feeds/feeds_desk.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

namespace {

using namespace app_test;

// A connected App with a Host, a Guest and a Pictures row of two shots each, made in OBS, and
// the rundown "Intro" (Host 0) then "Talk" (Host 1, Guest 0).
struct BuildRig : Rig {
    Headless ui;
    app::ShotId intro, talk;
    BuildRig() {
        ui.frame(*app);
        connect_now();
        ui.frame(*app);
        std::vector<app::Layer> rows(3);
        rows[0].name = "Host";
        rows[1].name = "Guest";
        rows[2].name = "Pictures";
        set_rows_with_shots(std::move(rows));
        app::Rundown rundown;
        rundown.name = "Rundown 1";
        rundown.cues.resize(2);
        rundown.cues[0].name = "Intro";
        rundown.cues[0].picks = {pick(0, 0)};
        rundown.cues[1].name = "Talk";
        rundown.cues[1].picks = {pick(0, 1), pick(1, 0)};
        intro = rundown.cues[0].id;
        talk = rundown.cues[1].id;
        show().set_rundowns({rundown});
    }
    app::ShowModel& show() { return app->show(); }
    const app::Shot& shot(std::size_t row, std::size_t i) { return show().layers[row].shots[i]; }
    app::CuePick pick(std::size_t row, std::size_t i) { return {app::CuePick::Kind::Shot, shot(row, i).id}; }
    void frame(std::set<std::string> press = {}) {
        ui.frame(*app, std::move(press));
        run_staging_obs();
    }
    // One frame with Ctrl+Z held down.
    void ctrl_z() {
        ImGuiIO& io = ImGui::GetIO();
        io.KeyMap[ImGuiKey_Z] = 'Z';
        io.KeyCtrl = true;
        io.KeysDown['Z'] = true;
        frame();
        io.KeyCtrl = false;
        io.KeysDown['Z'] = false;
        frame();
    }
    // Build, with Talk open and showing a third pick: the Pictures row's first shot.
    void build_talk() {
        app::edit_rundown_copy(show(), 0, [&](app::Rundown& rundown_copy) {
            rundown_copy.cues[1].picks.push_back(pick(2, 0));
        });
        app->build().set_build_mode(true);
        frame();
        app->cues().open_cue(talk);
        frame();
        frame();
    }
    const app::Cue& cue(const app::ShotId& id) const { return *app->cues().find_cue(id); }
    std::string last_status() const { return app->status().history.empty() ? "" : app->status().history.back().text; }
    // Edit › Undo as the menu draws it now.
    app::ui::DrawnItem undo_item() {
        frame({"Edit"});
        for (const auto& item : ui.drawn.items)
            if (item.kind == "menu item" && item.label.starts_with("↶ Undo")) return item;
        ADD_FAILURE() << "no Undo item in the Edit menu";
        return {};
    }
    bool undo_enabled() { return undo_item().enabled; }
    // A menu left open closes in the frame after it was drawn without the pointer over it.
    void click_undo() {
        frame();
        const auto label = undo_item().label;
        frame({label});
    }
};

TEST(BuildEdits, LeavingBuildClosesThePipPictureAndTheFloatingRows) {
    BuildRig rig;
    rig.app->build().set_build_mode(true);
    rig.frame();
    rig.show().select_shot(0, 0);
    app::RowsPanelRequests pull_out;
    pull_out.toggle_float = true;
    rig.app->build().carry_out_strip(pull_out);
    rig.frame({"📐 Place it…"});
    ASSERT_TRUE(rig.app->picture_desk().picture_editors().pip.picture) << "the box editor is open in Build";
    rig.app->build().set_build_mode(false);
    EXPECT_FALSE(rig.app->picture_desk().picture_editors().pip.picture);
    EXPECT_FALSE(rig.app->build().state().build_floats);
    rig.frame();
    EXPECT_FALSE(rig.ui.drawn.has("✅ Apply All"));
}

TEST(BuildEdits, OpeningAnotherCueInBuildDropsWhatTheEditorHoldsOpen) {
    BuildRig rig;
    rig.app->build().set_build_mode(true);
    rig.frame();
    ASSERT_EQ(rig.app->cues().build_cue(), rig.intro);
    app::ShotDraft draft;
    draft.shot = app::Shot::make("New", show::SourceType::Image, "");
    rig.show().start_draft(draft);
    rig.app->ptz_desk().open_ptz_editor(rig.shot(0, 0).id, 2);

    rig.app->cues().open_cue(rig.talk);
    EXPECT_EQ(rig.app->cues().build_cue(), rig.talk);
    EXPECT_FALSE(rig.show().shot_draft()) << "the unsaved new shot is dropped";
    EXPECT_FALSE(rig.app->ptz_desk().camera_moves().editor) << "the preset edit ends";
}

TEST(BuildEdits, ASecondPlaceForTheSameCameraInTheOpenCueIsRefused) {
    BuildRig rig;
    app::edit_shot_copy(rig.show(), 0, 1, [](app::Shot& host) {
        host.source_type = show::SourceType::Camera;
        host.source_ref = "/dev/video0";
        host.name = "Desk camera";
    });
    rig.app->build().set_build_mode(true);
    rig.frame();
    rig.app->cues().open_cue(rig.talk);
    rig.frame();

    const auto guest = rig.shot(1, 0).id;
    const auto [changed, made] = rig.show().set_slot_source(1, 0, show::SourceType::Camera, "/dev/video0", "Webcam");
    EXPECT_FALSE(changed);
    EXPECT_FALSE(made);
    EXPECT_EQ(rig.shot(1, 0).id, guest);

    // The place that shows the camera may take another one, and another cue may use it.
    EXPECT_TRUE(rig.show().set_slot_source(0, 1, show::SourceType::Camera, "/dev/video1", "Side camera").first);
    rig.app->cues().open_cue(rig.intro);
    EXPECT_TRUE(rig.show().set_slot_source(0, 0, show::SourceType::Camera, "/dev/video1", "Side camera").first)
        << "Intro doesn't show the Host's second shot";
    // Whichever cue is open, the guest's place is in Talk, which shows that camera already.
    EXPECT_FALSE(rig.show().set_slot_source(1, 0, show::SourceType::Camera, "/dev/video1", "Side camera").first);
}

TEST(CueUndo, PicksTakenOutWithPreviewAreOneStepThatEditUndoPutsBack) {
    BuildRig rig;
    rig.build_talk();
    ASSERT_EQ(rig.app->cues().build_cue(), rig.talk);
    const auto three = rig.cue(rig.talk).picks;
    ASSERT_EQ(three.size(), 3u);
    EXPECT_FALSE(rig.undo_enabled()) << "nothing to undo yet";

    rig.app->staging().unstage_preview_row(1);
    rig.app->staging().unstage_preview_row(2);
    rig.frame();
    EXPECT_EQ(rig.cue(rig.talk).picks, std::vector<app::CuePick>{rig.pick(0, 1)}) << "the open cue follows Preview";
    EXPECT_EQ(rig.last_status(), "Edit › Undo puts \"Talk\" back: 2 of its picks taken out with Preview.");
    EXPECT_TRUE(rig.undo_enabled());
    EXPECT_EQ(rig.app->cues().edited_cue(), rig.talk);
    const auto cards = app::cue_cards(rig.app->cues());
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_TRUE(cards[1].edited) << "the card of the cue that took what Preview holds";
    EXPECT_FALSE(cards[0].edited);

    rig.click_undo();
    EXPECT_EQ(rig.cue(rig.talk).picks, three);
    EXPECT_EQ(rig.last_status(), "\"Talk\" is as it was: undone, 2 of its picks taken out with Preview.");
    rig.frame();
    EXPECT_EQ(rig.cue(rig.talk).picks, three) << "Preview no longer counts as showing the cue";
    EXPECT_FALSE(rig.undo_enabled()) << "one step only";
}

TEST(CueUndo, AddingAPickInPreviewLeavesNoStep) {
    BuildRig rig;
    rig.app->build().set_build_mode(true);
    rig.frame();
    ASSERT_EQ(rig.app->cues().build_cue(), rig.intro);
    rig.app->staging().stage_shot(1, 1);
    rig.frame();
    EXPECT_EQ(rig.cue(rig.intro).picks, (std::vector<app::CuePick>{rig.pick(0, 0), rig.pick(1, 1)}));
    EXPECT_FALSE(rig.app->cues().cue_undo());
}

TEST(CueUndo, CtrlZWorksInBuildOnlyAndAStepOfADeletedCueIsDroppedSilently) {
    BuildRig rig;
    rig.build_talk();
    rig.app->staging().unstage_preview_row(2);
    rig.frame();
    ASSERT_TRUE(rig.app->cues().cue_undo());

    rig.app->build().set_build_mode(false);
    rig.ctrl_z();
    EXPECT_EQ(rig.cue(rig.talk).picks.size(), 2u) << "Ctrl+Z in Show does nothing here";
    rig.app->build().set_build_mode(true);
    rig.frame();
    rig.ctrl_z();
    EXPECT_EQ(rig.cue(rig.talk).picks.size(), 3u);

    rig.app->cues().set_cue_undo(rig.intro, std::nullopt, "", "a test");
    app::edit_rundown_copy(rig.show(), 0, [&](app::Rundown& rundown_copy) {
        rundown_copy.cues.erase(rundown_copy.cues.begin());
    });
    const auto said = rig.app->status().history.size();
    EXPECT_FALSE(rig.undo_enabled());
    rig.ctrl_z();
    EXPECT_EQ(rig.app->status().history.size(), said);
}

// Copy Preview into a cue from its card menu keeps what the cue held as the undo step; the Edit
// menu names the cue and puts it back.
TEST(CueUndo, CopyPreviewIntoACueIsOneStepThatEditUndoPutsBack) {
    BuildRig rig;
    rig.app->build().set_build_mode(true);
    rig.frame();
    ASSERT_EQ(rig.app->cues().build_cue(), rig.intro);
    const auto talk_before = rig.cue(rig.talk).picks;
    EXPECT_EQ(rig.undo_item().hover,
              "Nothing to undo: a cue's content replaced, by Build or by Copy Preview into this cue, can be put back "
              "here");

    rig.ui.drawn.right_press.insert("2 Talk");
    rig.frame();
    const auto* copy = rig.ui.drawn.find("Copy Preview into this cue");
    ASSERT_TRUE(copy && copy->enabled);
    EXPECT_EQ(copy->hover,
              "This cue becomes a copy of what Preview shows now, in place of what it holds. Edit › Undo puts it back.");
    rig.frame({"Copy Preview into this cue"});
    EXPECT_EQ(rig.cue(rig.talk).picks, std::vector<app::CuePick>{rig.pick(0, 0)});
    EXPECT_EQ(rig.last_status(),
              "Edit › Undo puts \"Talk\" back: it is a copy of Preview now (Host 0), in place of Host 1 · Guest 0.");
    EXPECT_EQ(rig.app->cues().preview_cue(), rig.talk);

    const auto item = rig.undo_item();
    EXPECT_EQ(item.label, "↶ Undo \"Talk\"");
    EXPECT_EQ(item.hover, "Puts \"Talk\" back as it was: Host 1 · Guest 0 replaced by a copy of Preview");
    EXPECT_TRUE(item.enabled);
    rig.click_undo();
    EXPECT_EQ(rig.cue(rig.talk).picks, talk_before);
    EXPECT_EQ(rig.last_status(), "\"Talk\" is as it was: undone, Host 1 · Guest 0 replaced by a copy of Preview.");

    // Show plays the cues: the menu says so whatever the step.
    rig.app->cues().set_cue_undo(rig.talk, std::nullopt, "", "a test");
    rig.app->build().set_build_mode(false);
    rig.frame();
    EXPECT_EQ(rig.undo_item().hover, "Build's: Show plays the cues and changes none");
    EXPECT_FALSE(rig.undo_enabled());
}

TEST(CueUndo, TheItemCutsLongNamesAndSaysWhyItIsOff) {
    struct Case {
        std::optional<std::string> name;
        bool build_rules;
        app::CueUndoItem item;
    };
    const std::string note = "Host 0 replaced by a copy of Preview";
    const Case cases[] = {
        {"Opening with the whole", true,
         {"↶ Undo \"Opening with the whole\"", "Puts \"Opening with the whole\" back as it was: " + note, true}},
        {"Opening with the whole!", true,
         {"↶ Undo \"Opening with the whol…\"", "Puts \"Opening with the whole!\" back as it was: " + note, true}},
        {"Überschrift für Gäste äöü", true,
         {"↶ Undo \"Überschrift für Gäste…\"", "Puts \"Überschrift für Gäste äöü\" back as it was: " + note, true}},
        {std::nullopt, true,
         {"↶ Undo",
          "Nothing to undo: a cue's content replaced, by Build or by Copy Preview into this cue, can be put back here",
          false}},
        {"Intro", false, {"↶ Undo \"Intro\"", "Build's: Show plays the cues and changes none", false}},
    };
    for (const auto& c : cases) EXPECT_EQ(app::cue_undo_item(c.name, note, c.build_rules), c.item) << c.name.value_or("-");
}

// A group save while the cue is open keeps the group's earlier parts; putting them back while
// the group is on air under on-air rules is refused and the step kept for later.
TEST(CueUndo, AGroupOnAirUnderOnAirRulesIsRefusedAndTheStepKept) {
    BuildRig rig;
    app::LayoutGroup group;
    group.name = "Panel";
    group.layer = 0;
    for (auto [part, row] : {std::pair{show::LayoutPart{show::LayoutPart::Host{}}, 0},
                             std::pair{show::LayoutPart{show::LayoutPart::Guest{1}}, 1}}) {
        app::GroupPart p;
        p.part = part;
        p.shot = rig.shot(static_cast<std::size_t>(row), 0).id;
        group.parts.push_back(p);
        group.order.push_back(part);
    }
    rig.show().add_group(group);
    app::edit_rundown_copy(rig.show(), 0, [&](app::Rundown& rundown_copy) {
        rundown_copy.cues[1].picks = {{app::CuePick::Kind::Group, group.id}};
    });
    rig.app->build().set_build_mode(true);
    rig.frame();
    rig.app->cues().open_cue(rig.talk);
    rig.frame();
    const auto before = group;
    rig.show().services().set_cue_undo(before, {}, "Guest 0 replaced by what Preview holds");
    app::edit_group_copy(rig.show(), group.id, [&](app::LayoutGroup& edited) {
        edited.parts[1].shot = rig.shot(1, 1).id;
    });
    rig.app->staging().take_pressed();
    rig.frame();
    rig.frame();
    ASSERT_TRUE(rig.app->show().services().layout_group_on_program(group.id));
    ASSERT_TRUE(rig.app->cues().cue_undo_ready());

    rig.frame({"Tools"});
    rig.frame({"Rehearse with on-air rules"});
    ASSERT_TRUE(rig.app->obs_connection_desk().obs_view().on_air_rules());
    rig.ctrl_z();
    EXPECT_EQ(rig.last_status(), "\"Talk\" is on air: Edit › Undo once another cue is up.");
    EXPECT_EQ(rig.show().group_by_id(group.id)->parts[1].shot, rig.shot(1, 1).id) << "nothing changes";
    EXPECT_TRUE(rig.app->cues().cue_undo_ready()) << "the step stays for a later try";

    rig.frame({"Tools"});
    rig.frame({"Rehearse with on-air rules"});
    rig.ctrl_z();
    EXPECT_EQ(rig.show().group_by_id(group.id)->parts, before.parts);
    EXPECT_EQ(rig.last_status(), "\"Talk\" is as it was: undone, Guest 0 replaced by what Preview holds.");
}

}  // namespace

// A draft on an empty picture row offers the whole layout instead; its button opens the layout
// chooser for that row, and the draft, which has no kind yet, gives way to it.
TEST(BuildEdits, ADraftOnAnEmptyRowOpensTheLayoutChooserForThatRow) {
    BuildRig rig;
    rig.app->build().set_build_mode(true);
    rig.show().push_layer();
    const auto empty_row = rig.show().layers.size() - 1;
    app::ShotDraft draft;
    draft.shot = app::Shot::make("", show::SourceType::Image, "");
    draft.row = empty_row;
    rig.show().start_draft(draft);
    rig.frame();
    ASSERT_TRUE(rig.ui.drawn.has("▦ Layout group…"));
    rig.frame({"▦ Layout group…"});
    rig.frame();
    EXPECT_TRUE(rig.app->build().state().group_chooser.open);
    EXPECT_EQ(rig.app->build().state().group_chooser.row, empty_row);
    EXPECT_FALSE(rig.show().shot_draft());

    // A row with shots takes shots only.
    rig.app->build().close_group_chooser();
    draft.row = 2;
    rig.show().start_draft(draft);
    rig.frame();
    EXPECT_FALSE(rig.ui.drawn.has("▦ Layout group…"));
}

// Build pulled out on a tour's own screens floats no more once the tour is over: Show outside a
// tour holds no rows, and its compact strip has no Build tab to dock them back into.
TEST(BuildEdits, BuildPulledOutOnATourIsGoneFromShowWhenTheTourEnds) {
    BuildRig rig;
    rig.app->onboarding_desk().start_tour({show::Step{.id = "library", .area = "library"}});
    rig.app->picture_desk().open_side_tab(app::SideTab::Build);
    rig.frame();
    rig.frame({"Pull out"});
    rig.frame();
    ASSERT_TRUE(rig.ui.drawn.has("Dock")) << "the floating window draws the rows";
    rig.app->onboarding_desk().leave_tour();
    rig.frame();
    rig.frame();
    EXPECT_FALSE(rig.ui.drawn.has("Dock")) << "the rows still float over Show after the tour";
    EXPECT_FALSE(rig.ui.drawn.has("Pull out"));
}

// Build pulled out of the side panel in Show comes back into its Build tab, shown at once, by
// "Dock" and by the floating window's close button alike, whatever tab the side panel showed.
// Show's Build tab is offered on a tour's own screens (the compact strip has none).
TEST(BuildEdits, DockAndTheFloatingWindowsCloseButtonBothPutBuildBackInItsTab) {
    for (const bool close_button : {false, true}) {
        SCOPED_TRACE(close_button ? "close button" : "Dock");
        BuildRig rig;
        rig.app->onboarding_desk().start_tour({show::Step{.id = "library", .area = "library"}});
        rig.app->picture_desk().open_side_tab(app::SideTab::Build);
        rig.frame();
        rig.frame({"Pull out"});
        ASSERT_TRUE(rig.app->build().state().build_floats);
        rig.app->picture_desk().show_side_tab(app::SideTab::Library);
        rig.frame();
        ASSERT_TRUE(rig.ui.drawn.has("Dock")) << "the floating window draws the rows";
        if (close_button) {
            ImGuiWindow* window = ImGui::FindWindowByName("🔨 Build###rows_panel");
            ASSERT_TRUE(window);
            const ImRect bar = window->TitleBarRect();
            const ImGuiStyle& style = ImGui::GetStyle();
            const float font = window->CalcFontSize();
            ImGuiIO& io = ImGui::GetIO();
            io.MousePos = ImVec2(bar.Max.x - style.FramePadding.x - font / 2, bar.Min.y + style.FramePadding.y + font / 2);
            rig.frame();
            io.MouseDown[0] = true;
            rig.frame();
            io.MouseDown[0] = false;
            rig.frame();
            io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
        } else {
            rig.frame({"Dock"});
        }
        EXPECT_FALSE(rig.app->build().state().build_floats);
        EXPECT_EQ(rig.app->picture_desk().side_tab(), app::SideTab::Build);
        rig.frame();
        EXPECT_TRUE(rig.ui.drawn.has("Pull out")) << "the rows are in the Build tab again";
    }
}

// A layout chosen for a new cue is its picture at once, while OBS still makes the boxes: Build
// shows them, not the picture chooser, and the first box's kind list opens. OBS making them
// puts the group in Preview, still the cue's; OBS refusing one leaves the cue without the
// half-made group, and says so.
TEST(BuildEdits, ALayoutChosenForANewCueIsItsPictureWhileOBSMakesItsBoxes) {
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "OBS refuses the box" : "OBS makes the box");
        BuildRig rig;
        rig.app->build().set_build_mode(true);
        rig.frame();
        rig.app->cues().new_cue_from_preview();
        rig.frame();
        const auto cue = *rig.app->cues().build_cue();
        ASSERT_TRUE(rig.cue(cue).picks.empty());
        ASSERT_TRUE(rig.ui.drawn.has("👥 Live guests")) << "an empty cue offers what to start from";
        const auto groups = rig.show().layout_groups.size();
        rig.frame({"Full screen"});
        ASSERT_EQ(rig.show().layout_groups.size(), groups + 1);
        const auto group = rig.show().layout_groups.back();
        ASSERT_EQ(group.parts.size(), 1u);
        const auto box = *group.parts.front().shot;
        for (int i = 0; i < 3; ++i) rig.frame();
        ASSERT_FALSE(rig.show().shot_by_id(box)->item_a) << "OBS has not answered yet";
        EXPECT_EQ(rig.cue(cue).picks, (std::vector<app::CuePick>{{app::CuePick::Kind::Group, group.id}}));
        EXPECT_FALSE(rig.ui.drawn.has("👥 Live guests")) << "the chosen layout is the cue's picture";
        EXPECT_TRUE(rig.ui.drawn.has("Video")) << "the box's kind list is open";
        EXPECT_TRUE(rig.ui.drawn.has("Image or color"));

        if (refused) {
            obs::ui_event::ShotRefused answer;
            answer.shot = box.bytes;
            answer.reason = "no such source kind";
            rig.obs->news.push_back(app::obs_news::Event{answer});
        } else {
            obs::ui_event::ShotCreated answer;
            answer.shot = box.bytes;
            answer.item_a = 500;
            answer.item_b = 501;
            rig.staging_obs->add_item(app::scene_a, 500, "box a");
            rig.staging_obs->add_item(app::scene_b, 501, "box b");
            rig.obs->news.push_back(app::obs_news::Event{answer});
        }
        for (int i = 0; i < 3; ++i) rig.frame();
        if (refused) {
            EXPECT_TRUE(rig.cue(cue).picks.empty()) << "the half-made group is not kept";
            EXPECT_NE(rig.last_status().find("OBS could not make"), std::string::npos) << rig.last_status();
            EXPECT_NE(rig.last_status().find("no such source kind"), std::string::npos) << rig.last_status();
            EXPECT_TRUE(rig.ui.drawn.has("👥 Live guests")) << "the cue asks for its picture again";
        } else {
            EXPECT_EQ(rig.cue(cue).picks, (std::vector<app::CuePick>{{app::CuePick::Kind::Group, group.id}}));
            EXPECT_EQ(rig.app->cues().preview_picks(), rig.cue(cue).picks) << "Preview shows the group";
            EXPECT_FALSE(rig.ui.drawn.has("👥 Live guests"));
        }
    }
}
