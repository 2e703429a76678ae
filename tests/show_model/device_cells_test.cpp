// The Hardware tab's cells: the hover of "In this show", the chooser's texts by state, "Used in"
// from the cues, and the "hardware_role" drop-down that leaves a DeviceChange only for another
// device.
#include "fixture.h"
#include "app/show/edited_copies.h"

#include "app/harness/panel_runner.h"
#include "app/show_structure/device_cells.h"
#include "app/ui/widgets.h"
#include "support/app_headless.h"

namespace show_model_test {
namespace {

// Builds camera shots on row 0, derives the show's devices from them, and checks the texts and the
// drop-down made from such a device. first_device() reads the model afresh and returns a copy, so
// a test has to call it again after changing shots. The last test draws the cells in a headless
// panel, where a recorder makes the choice in the drop-down and keeps what was drawn.
class DeviceCells : public ShowFixture {
protected:
    app::ShotId camera(const std::string& name, const std::string& id, const std::string& device = {}) {
        auto shot = add(0, name, show::SourceType::Camera, id);
        // The device's name is set separately on the shot just added. Left empty, it reads as "not
        // recorded" in the hovers.
        app::edit_shot_copy(model, 0, model.layers[0].shots.size() - 1, [&](app::Shot& shot) {
            shot.device_name = device;
        });
        return shot.id;
    }
    void cue(const std::string& name, const std::vector<app::ShotId>& shots) {
        {
            // Drops extra rundowns but keeps the cues of earlier calls, so a second call adds a
            // second cue.
            auto rundowns = model.rundowns;
            rundowns.resize(1);
            model.set_rundowns(std::move(rundowns));
        }
        app::Cue c;
        c.name = name;
        for (const auto& id : shots) c.picks.push_back({app::CuePick::Kind::Shot, id});
        app::edit_rundown_copy(model, 0, [&](app::Rundown& rundown_copy) { rundown_copy.cues.push_back(c); });
    }
    // Shots with the same device id make one device, named after the first of them. With no device
    // in the show, at() throws and the test fails there.
    hardware::ShowDevice first_device() { return hardware::show_devices(model.layers).at(0); }
};

TEST_F(DeviceCells, HoverAndChooserTextsFollowTheUsesAndTheState) {
    camera("Host", "cam-1");
    camera("Wide", "cam-1");
    camera("Close", "cam-1");
    auto device = first_device();
    EXPECT_EQ(app::device_in_show_hover(device),
              "Host\nUsed by 3 shots: Host, Wide, Close\nDevice it last used: not recorded");
    using State = app::DeviceOnComputer::State;
    EXPECT_EQ(app::device_chooser_hover(device, {State::Missing, {}}),
              "This computer doesn't have the device Host used (not recorded). Choose one of its own: every shot "
              "of it changes.");
    EXPECT_EQ(app::device_chooser_hover(device, {State::Matched, "Studio Cam"}),
              "Studio Cam. Choose another to use it for every shot of Host.");
    // A state left at its defaults means that OBS has not listed the devices yet, not that the
    // device is missing.
    EXPECT_EQ(app::device_chooser_hover(device, {}), "Waiting for OBS to list this computer's devices.");

    // Cutting the row to Host checks the singular "1 shot" along with a recorded name.
    app::edit_layer_copy(model, 0, [&](app::Layer& layer_copy) { layer_copy.shots.resize(1); });
    app::edit_shot_copy(model, 0, 0, [&](app::Shot& shot_copy) { shot_copy.device_name = "FaceTime HD"; });
    device = first_device();
    EXPECT_EQ(app::device_in_show_hover(device), "Host\nUsed by 1 shot: Host\nDevice it last used: FaceTime HD");
}

TEST_F(DeviceCells, UsedInNamesEachCueOnceElseTheShots) {
    const auto host = camera("Host", "cam-1");
    const auto wide = camera("Wide", "cam-1");
    EXPECT_EQ(app::device_used_in_text(first_device(), model), "Host, Wide") << "in no cue: the shots";
    // Opening shows two shots of the device but is named once. As soon as one cue uses the device,
    // cue names replace the shot names.
    cue("Opening", {host, wide});
    cue("Interview", {wide});
    EXPECT_EQ(app::device_used_in_text(first_device(), model), "Opening, Interview");
    auto gone = first_device();
    // Row 0 has two shots, so place 9 lies past its end. The text has to check the place before
    // reading the shot there.
    gone.uses.push_back({"Gone", 0, 9, false});
    EXPECT_EQ(app::device_used_in_text(gone, model), "Opening, Interview") << "a use whose shot is gone is skipped";
}

TEST_F(DeviceCells, TheDropDownLeavesAChangeOnlyForAnotherDevice) {
    app_test::Headless shared;
    PanelRunner runner(1040, 300, std::nullopt, false);
    camera("Host", "cam-old", "Old Cam");
    const app::HardwareRow row{first_device(), {app::DeviceOnComputer::State::Missing, {}}};
    // The first id merely begins like the stored "cam-old", so the stored device counts as not
    // listed.
    std::optional<std::vector<app::NamedDevice>> listed{{{"Studio Cam", "cam-old-name"}, {"PTZ Webcam", "cam-ptz"}}};
    std::optional<app::DeviceChange> change;
    auto body = [&] {
        // ImGui allows EndTable only after a BeginTable that returned true, so a table that is not
        // drawn leaves early.
        if (!ImGui::BeginTable("t", 5)) return;
        ImGui::TableNextRow();
        app::device_row_cells({&row, &listed, &model}, change);
        ImGui::EndTable();
    };
    app::ui::Recorder drawn;
    // The recorder knows the drop-down by its id without the first two characters, and the same
    // key serves to choose an entry and to find what was drawn.
    const std::string combo = app::hardware_role_id(row.device).substr(2);
    // Entries count from 0, so 1 chooses PTZ Webcam.
    drawn.enter[combo] = 1;
    runner.frame(body, drawn);
    ASSERT_TRUE(change);
    EXPECT_EQ(change->id, "cam-ptz");
    EXPECT_EQ(change->name, "PTZ Webcam");
    EXPECT_EQ(change->device.uses.size(), 1u);
    const auto* closed = drawn.find(combo, "combo");
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->value, "⚠ Not here, choose…");

    // The stored device chosen again: nothing.
    listed->push_back({"Old Cam", "cam-old"});
    // Cleared so that a change left from the first frame can't be taken for a new one. Entry 2 is
    // the device just added, whose id equals the stored one.
    change.reset();
    drawn.enter[combo] = 2;
    runner.frame(body, drawn);
    EXPECT_FALSE(change);

    // While OBS has not listed cameras the drop-down is shut and says so.
    std::optional<std::vector<app::NamedDevice>> none;
    const app::HardwareRow waiting{first_device(), {}};
    // A choice is asked for here too, so the missing change shows that the drop-down is shut and
    // not merely untouched.
    drawn.enter[combo] = 0;
    runner.frame([&] {
        if (!ImGui::BeginTable("t", 5)) return;
        ImGui::TableNextRow();
        app::device_row_cells({&waiting, &none, &model}, change);
        ImGui::EndTable();
    }, drawn);
    EXPECT_FALSE(change);
    EXPECT_EQ(drawn.find(combo, "combo")->value, "Asking OBS…");
}

}  // namespace
}  // namespace show_model_test
