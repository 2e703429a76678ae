// The separate-file (ISO) plan: file names, the five largest cameras on Program, sources only
// added while recording, the audio tracks of sounding inputs, and nothing after the files stopped.
#include "app/desk_hooks/iso_plan.h"
#include "app/ui/portrait_refresh.h"
#include "app/show/staging_state.h"
#include "app/show/edited_copies.h"
#include "app/show/show_model.h"
#include "support/recording_shot_obs.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

TEST(IsoNames, CameraNamesBecomeSafeUniqueFileNames) {
    // Characters are replaced whole, not byte by byte: the control character written as two bytes
    // becomes one dash, while the é in Café stays. A tab inside a name turns into a dash, but
    // blanks at either end are cut.
    struct Case {
        std::string name;
        std::string safe;
    } cases[] = {
        {"a/b:c", "a-b-c"},          {"  Wide  ", "Wide"},   {"", ""},        {"   ", ""},
        {"q?*\"<>|\\", "q-------"},  {"tab\there", "tab-here"}, {"x\xc2\x85y", "x-y"}, {"Café", "Café"},
    };
    for (const auto& c : cases) EXPECT_EQ(app::iso_file_safe(c.name), c.safe) << c.name;
    EXPECT_EQ(app::unique_iso_name("A", {}), "A");
    // A taken name gets its place in the list, one more than the names before it: one taken gives
    // 2, two taken give 3.
    EXPECT_EQ(app::unique_iso_name("A", {"A"}), "A 2");
    EXPECT_EQ(app::unique_iso_name("A", {"A", "A 2"}), "A 3");
}

class IsoPlanTest : public ::testing::Test {
protected:
    testing_support::RecordingShotObs shot_obs;
    app::ShowServices services;
    app::ShowModel model{shot_obs, services};
    app::IsoPlanState state;
    app::Clock::time_point clock{std::chrono::hours(1)};

    // One row per camera, each on Program, with the given placement.
    void cameras(const std::vector<std::pair<std::string, show::Placement>>& list) {
        std::vector<app::Layer> rows;
        for (const auto& [name, placement] : list) {
            app::Layer layer;
            auto shot = app::Shot::make(name, show::SourceType::Camera, "/dev/video0");
            shot.placement = placement;
            layer.shots.push_back(shot);
            rows.push_back(layer);
        }
        model.set_layers(std::move(rows));
        // The ids are read back from the model because rows has been moved into it. Slot i belongs
        // to row i, so tests can take a camera off Program by its place in the list.
        std::vector<app::StagingSlot> on_air;
        for (const auto& layer : model.layers) on_air.push_back(layer.shots[0].id);
        model.restage_program(std::move(on_air));
    }
    // The three flags are, as the tests use them, separate files switched on, OBS recording, and
    // files stopped. An empty result means there is nothing to send. The clock moves on so that no
    // two passes share a time.
    std::optional<app::IsoSend> pass(app::IsoPlanInputs inputs) {
        clock += 500ms;
        return app::plan_iso(state, model, inputs, clock);
    }
    // An entry reads as its name, a space and its track, so "A 3 4" is the file name "A 3" on
    // track 4. Callers must have asserted that entries is set, since it is dereferenced here.
    static std::vector<std::string> names(const app::IsoSend& send) {
        std::vector<std::string> out;
        for (const auto& e : *send.entries) out.push_back(e.name + " " + std::to_string(e.track));
        return out;
    }
};

// Covers 0.3 × 0.3 = 0.09 of the picture, against 1 for full(), so it sorts behind full-screen
// cameras.
show::Placement corner() { return show::Placement{show::Placement::Custom{0.7f, 0.7f, 0.3f, 0.3f}}; }
show::Placement full() { return show::Placement{show::Placement::Fullscreen{}}; }

TEST_F(IsoPlanTest, TheLargestCamerasComeFirstAndAtMostFiveAreRecorded) {
    cameras({{"Corner", corner()},
             {"A", full()},
             {"a/b:c", full()},
             {"A", full()},
             {"E", corner()},
             {"F", corner()},
             {"G", corner()}});
    // The three full-screen cameras lead in list order, then Corner and E; F and G are sixth and
    // seventh and drop out. Names depend on the place in the list, tracks on the sorted order,
    // starting at 2.
    auto send = pass({true, false, false});
    ASSERT_TRUE(send && send->entries);
    // The second "A" is third in the list: "A 3".
    EXPECT_EQ(names(*send), (std::vector<std::string>{"A 2", "a-b-c 3", "A 3 4", "Corner 5", "E 6"}));
    ASSERT_EQ(send->entries->size(), 5u);
    EXPECT_EQ((*send->entries)[0].track, 2);
    // The flag follows the place, not the size: the second camera is full screen too and still has
    // it set.
    EXPECT_FALSE((*send->entries)[0].smaller);
    EXPECT_TRUE((*send->entries)[1].smaller);
    EXPECT_EQ((*send->entries)[4].track, 6);
    EXPECT_FALSE(pass({true, false, false})) << "an unchanged show sends nothing";
}

TEST_F(IsoPlanTest, FileNamesAreMadeUniqueByTheirPlaceInTheList) {
    // The last number in names is the track. An empty camera name falls back to "Camera" and its
    // place; in the last case that gives "Camera 2", which is taken, so the place is added again:
    // "Camera 2 2" on track 3.
    struct Case {
        std::vector<std::string> cameras, names;
    } cases[] = {
        {{"", "  "}, {"Camera 1 2", "Camera 2 3"}},
        {{"Wide", "Close", "Side", "Wide"}, {"Wide 2", "Close 3", "Side 4", "Wide 4 5"}},
        // A place that is taken already counts on: no two files share a name.
        {{"A 3", "A", "A"}, {"A 3 2", "A 3", "A 4 4"}},
        {{"Camera 2", ""}, {"Camera 2 2", "Camera 2 2 3"}},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<std::string, show::Placement>> list;
        for (const auto& name : c.cameras) list.emplace_back(name, full());
        cameras(list);
        // Without a fresh state each case would be planned as a change to the list before it.
        state = {};
        auto send = pass({true, false, false});
        ASSERT_TRUE(send && send->entries);
        EXPECT_EQ(names(*send), c.names) << c.cameras.front();
    }
}

TEST_F(IsoPlanTest, AGroupEditedInPreviewIsSizedAsItIsOnAir) {
    cameras({{"Wide", full()}, {"Close", full()}});
    const auto wide = model.layers[0].shots[0].id;
    // The group is on air with Wide in a corner; the show holds it full screen while it is edited.
    app::GroupStagingState groups;
    app::LayoutGroupEdit edit;
    edit.versions[0].placements = {{wide, full()}};
    edit.versions[1].placements = {{wide, corner()}};
    // The flags index versions: false is version 0, held by the show, and true is version 1, which
    // is on air.
    edit.applied_version = false;
    edit.on_air_version = true;
    groups.edited_layout_groups.emplace(app::ShotId::new_v4(), edit);
    std::optional<app::IsoSend> send;
    clock += 500ms;
    // The plan must be made inside the callback, as the on-air placements hold only while it runs.
    // With the show's own placements both cameras would be full screen and Wide would come first;
    // the corner puts it second.
    app::with_on_air_placements(model, groups, [&] { send = app::plan_iso(state, model, {true, false, false}, clock); });
    ASSERT_TRUE(send && send->entries);
    EXPECT_EQ(names(*send), (std::vector<std::string>{"Close 2", "Wide 3"}));
    EXPECT_EQ(model.layers[0].shots[0].placement, full()) << "the show holds its own version again";
}

TEST_F(IsoPlanTest, WhileRecordingSourcesAreOnlyAddedAndAfterItTheWishedListReturns) {
    cameras({{"Wide", full()}, {"Close", full()}});
    // Copied while Close is still on Program, since the next line empties its row and the slot is
    // needed to put it back.
    const auto close = model.program().rows[1];
    model.put_on_program(1, std::nullopt);
    ASSERT_TRUE(pass({true, true, false}));
    model.put_on_program(0, std::nullopt);
    model.put_on_program(1, close);
    auto send = pass({true, true, false});
    ASSERT_TRUE(send && send->entries);
    // Wide stays first on track 2 though it has left Program, and Close is appended behind it on
    // track 3.
    ASSERT_EQ(send->entries->size(), 2u) << "Wide keeps its file";
    EXPECT_EQ((*send->entries)[1].name, "Close");
    EXPECT_EQ((*send->entries)[1].track, 3);
    EXPECT_EQ(send->names, std::vector<std::string>{"Close"});
    send = pass({true, false, false});
    ASSERT_TRUE(send && send->entries);
    ASSERT_EQ(send->entries->size(), 1u);
    EXPECT_EQ((*send->entries)[0].name, "Close");
}

TEST_F(IsoPlanTest, StoppedFilesAndSwitchingOffEmptyTheListOnce) {
    cameras({{"Wide", full()}});
    ASSERT_TRUE(pass({true, false, false}));
    auto send = pass({true, false, true});
    ASSERT_TRUE(send && send->entries);
    // A list that is set but empty is itself a message, unlike an empty result, which sends
    // nothing.
    EXPECT_TRUE(send->entries->empty());
    ASSERT_TRUE(pass({true, false, false}));
    send = pass({false, false, false});
    ASSERT_TRUE(send && send->entries);
    EXPECT_TRUE(send->entries->empty());
    EXPECT_FALSE(send->wanted);
    EXPECT_FALSE(pass({false, false, false})) << "off: nothing more is sent";
}

// Switched off while OBS records: the files being written go on, and no new one starts; once
// the recording has stopped the list is emptied and the plugin told.
TEST_F(IsoPlanTest, SwitchingOffWhileRecordingKeepsTheFilesBeingWritten) {
    cameras({{"Wide", full()}, {"Close", full()}});
    const auto close = model.program().rows[1];
    model.put_on_program(1, std::nullopt);
    auto send = pass({true, true, false});
    ASSERT_TRUE(send && send->entries);
    ASSERT_EQ(send->entries->size(), 1u);
    EXPECT_FALSE(pass({false, true, false})) << "switched off while recording: Wide's file goes on";
    model.put_on_program(1, close);
    EXPECT_FALSE(pass({false, true, false})) << "and no camera put on air starts a file";
    // The one source left is Wide, planned while the switch was still on.
    EXPECT_EQ(state.sources->size(), 1u);
    send = pass({false, false, false});
    ASSERT_TRUE(send && send->entries);
    EXPECT_TRUE(send->entries->empty());
    EXPECT_FALSE(send->wanted);
}

TEST_F(IsoPlanTest, AnInputWhoseSoundGoesWithACameraFeedsItsTrackToo) {
    cameras({{"Wide", full()}});
    const app::Shot& cam = model.layers[0].shots[0];
    app::edit_shot_copy(model, cam.id, [&](app::Shot& edited) { edited.mic_device = "mic"; });
    app::edit_shot_copy(model, cam.id, [&](app::Shot& edited) { edited.background_input_name = "Wide mic"; });
    app::Layer music;
    auto song = app::Shot::make("Song", show::SourceType::Audio, "/music/song.mp3");
    music.shots.push_back(song);
    model.add_layer(music);
    auto send = pass({true, false, false});
    ASSERT_TRUE(send);
    // Bit n − 1 of a mask stands for track n, so 0b11 is tracks 1 and 2. Looking up an input that
    // was not sent gives 0, which fails the checks below.
    std::map<std::string, int> masks;
    for (const auto& t : send->tracks) masks[t.input] = t.mask;
    EXPECT_EQ(masks["Wide mic"], 0b11) << "track 1 and the camera's track 2";
    EXPECT_EQ(masks[song.input_name], 1);
    EXPECT_FALSE(pass({true, false, false})) << "masks go out only when they change";
}

}  // namespace
