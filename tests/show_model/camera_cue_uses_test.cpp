// Which cues hold each camera, the conflict that keeps one camera to one place per cue, and the
// camera list of a part's camera menus built from them.
#include "fixture.h"
#include "app/show/edited_copies.h"

#include "app/ui/part_camera_picker.h"
#include "app/feeds/use_in_preview_menu.h"

namespace show_model_test {
namespace {

// Puts camera shots on row 0, places them in cues of a single rundown, and checks which cues the
// model says hold a camera and when that shuts it for another place. camera() hands back shot ids
// and cues() turns lists of those ids into cues, so the shots have to exist before the cues that
// name them. The picker test needs no model: it feeds a hand-written use map straight into the
// menu entries. The preview menu test goes the other way round, from one camera to the shots that
// could take it.
class CameraCueUses : public ShowFixture {
protected:
    app::ShotId camera(const std::string& name, const std::string& device) {
        return add(0, name, show::SourceType::Camera, device).id;
    }
    // Cues 1..n of the active rundown, each showing the given shots.
    void cues(const std::vector<std::vector<app::ShotId>>& shows) {
        {
            // Leaves exactly one rundown, so that index 0 below is the one shown; resize adds a
            // blank one if there was none. Cues already in it stay, which is why a test that calls
            // this a second time clears them first.
            auto rundowns = model.rundowns;
            rundowns.resize(1);
            model.set_rundowns(std::move(rundowns));
        }
        model.show_rundown(0);
        for (const auto& shots : shows) {
            app::Cue cue;
            for (const auto& id : shots) cue.picks.push_back({app::CuePick::Kind::Shot, id});
            // Appending makes the cue numbers follow the order of the lists: in an empty rundown
            // the first list becomes cue 1.
            app::edit_rundown_copy(model, 0, [&](app::Rundown& rundown_copy) { rundown_copy.cues.push_back(cue); });
        }
    }
};

TEST_F(CameraCueUses, ConflictOnlyWithinACueThatShowsThePlace) {
    const auto place = camera("Host", "cam-a");
    const auto close = camera("Close", "cam-x");
    const auto wide = camera("Wide", "cam-x");
    const auto unused = camera("Spare", "cam-y");
    (void)unused;
    // Cue 1 shows the place beside Close, and cues 2 and 3 show Wide alone. Close and Wide are
    // both on cam-x, so its cues join to 1, 2, 3, but the conflict names Close, the one that
    // shares a cue with the place.
    cues({{place, close}, {wide}, {wide}});

    auto uses = app::camera_shots_by_device(model, place);
    ASSERT_TRUE(uses.contains("cam-x"));
    EXPECT_EQ(uses["cam-x"].cues, (std::vector<std::uint64_t>{1, 2, 3}));
    EXPECT_EQ(uses["cam-x"].conflict, "Close");
    // Presence is asserted before indexing, because operator[] on a map adds a blank entry for a
    // missing key, and a blank entry would pass the two checks that follow.
    ASSERT_TRUE(uses.contains("cam-y")) << "every camera of the show is listed";
    EXPECT_TRUE(uses["cam-y"].cues.empty()) << "no cue shows it";
    EXPECT_FALSE(uses["cam-y"].conflict);
    EXPECT_FALSE(uses.contains("cam-a")) << "only the place itself uses it";

    // The other shot only in a later cue: shared, no conflict.
    app::edit_rundown_copy(model, 0, [&](app::Rundown& rundown_copy) { rundown_copy.cues.clear(); });
    // Numbering starts again at 1 after the clear: the place is in cue 1 and Close in cue 2, so
    // cam-x is used in cue 2 without meeting the place. Wide is still in the show but in no cue,
    // so it adds no number.
    cues({{place}, {close}});
    uses = app::camera_shots_by_device(model, place);
    EXPECT_EQ(uses["cam-x"].cues, (std::vector<std::uint64_t>{2}));
    EXPECT_FALSE(uses["cam-x"].conflict);
    EXPECT_TRUE(app::camera_conflicts(model, place).empty());
}

TEST_F(CameraCueUses, PlaceholdersAndStagePicturesNeverCount) {
    const auto place = camera("Host", "cam-a");
    const auto waiting = camera("Camera 1", "cam-x");
    const auto stage = camera("Stage", "cam-x");
    // Shots 1 and 2 are the second and third added. Both keep cam-x and stand in the same cue as
    // the place, so either would show up as a conflict if it counted.
    app::edit_shot_copy(model, 0, 1, [&](app::Shot& shot_copy) { shot_copy.box_wants = show::SourceType::Camera; });
    app::edit_shot_copy(model, 0, 2, [&](app::Shot& shot_copy) { shot_copy.stage_of = "guest-1"; });
    cues({{place, waiting, stage}});
    EXPECT_TRUE(app::camera_shots_by_device(model, place).empty());
}

TEST(CameraPicker, EachCameraByTheFirstRuleThatHolds) {
    const std::vector<app::NamedDevice> cameras{{"Desk", "d"}, {"Side", "s"}, {"Roof", "r"}, {"Spare", "x"}};
    std::map<std::string, app::DeviceCueUse> uses;
    uses["s"] = {{3}, std::string("Guest 2")};
    uses["r"] = {{2, 5}, std::nullopt};
    uses["d"] = {{1}, std::string("Host")};  // the part's own camera: the tick wins
    uses["x"] = {{}, std::nullopt};            // a camera no cue shows
    // The order of the rules shows where two hold at once: "d" has a conflict as well as being the
    // part's own camera, and "s" has cue 3 as well as a conflict, yet its label gives no cue
    // number.
    const auto entries = app::camera_pick_entries(cameras, uses, std::string("d"));
    struct Row {
        std::string label;
        bool enabled;
        std::string hover;
    };
    const std::vector<Row> expected{
        {"✓ Desk", false, "This part's camera now."},
        {"⚠ Side · in this cue", false,
         "Side is Guest 2 in this cue already: a camera is in one place at a time. Change Guest 2 first."},
        {"Roof · cues 2, 5", true, "Roof is in cues 2, 5 too: one camera, shared, each place with its own size and crop."},
        {"Spare", true, ""},
    };
    // Stops the test on a length mismatch, since the loop indexes both lists by the same number.
    ASSERT_EQ(entries.size(), expected.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].label, expected[i].label);
        EXPECT_EQ(entries[i].enabled, expected[i].enabled) << expected[i].label;
        EXPECT_EQ(entries[i].hover, expected[i].hover) << expected[i].label;
    }
    // No list yet and an empty list are different answers: the first is still being waited for,
    // the second says there are no cameras. A list with entries needs no note.
    EXPECT_EQ(app::camera_picker_note(std::nullopt), "Asking OBS…");
    EXPECT_EQ(app::camera_picker_note(std::vector<app::NamedDevice>{}), "No camera on this computer");
    EXPECT_FALSE(app::camera_picker_note(cameras));
}

TEST_F(CameraCueUses, TheUseInPreviewMenuMarksTheCameraAndTheBoxesAndShutsAConflict) {
    const auto host = camera("Host", "cam-x");
    const auto guest = camera("Guest", "cam-y");
    auto box = add(0, "Box", show::SourceType::Camera, "");
    app::edit_shot_copy(model, 0, model.layers[0].shots.size() - 1, [&](app::Shot& shot_copy) {
        shot_copy.box_wants = show::SourceType::Camera;
    });
    cues({{host, guest, box.id}});
    // Pairs of row and place, in the order the shots were added: Host, Guest, Box. The lines come
    // back in this order.
    const std::vector<app::ShotPlace> offered{{0, 0}, {0, 1}, {0, 2}};
    const auto lines = app::use_in_preview_lines(model, offered, "cam-x", "PTZ Webcam");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].label, "Host · ✓ this camera");
    EXPECT_FALSE(lines[0].enabled);
    EXPECT_EQ(lines[0].hover, "") << "nothing to say on the shot that has it";
    EXPECT_EQ(lines[1].label, "Guest");
    // Guest has cam-y of its own, but moving it to cam-x would put that camera twice in cue 1,
    // where Host already shows it.
    EXPECT_FALSE(lines[1].enabled);
    EXPECT_EQ(lines[1].hover,
              "PTZ Webcam is Host in this cue already: a camera is in one place at a time. Change Host first.");
    EXPECT_EQ(lines[2].label, "Box · ⚠ to connect");
    EXPECT_FALSE(lines[2].enabled) << "Host holds the camera in this cue";

    // A cue without another shot of the camera: the box can take it.
    app::edit_rundown_copy(model, 0, [&](app::Rundown& rundown_copy) { rundown_copy.cues.clear(); });
    cues({{guest, box.id}});
    // Host still exists with cam-x, but no cue shows it now. Sharing a cue is what shuts a line,
    // not merely having the same camera.
    const auto free = app::use_in_preview_lines(model, {{0, 2}}, "cam-x", "PTZ Webcam");
    EXPECT_TRUE(free[0].enabled);
    EXPECT_EQ(free[0].hover, "Box: this camera, from now (a cue on air takes it at the next TAKE)");
}

}  // namespace
}  // namespace show_model_test
