// Shots of one USB camera share their PTZ settings: a shot takes what it has not set from the
// others of its camera, the first in row order winning, and never loses its own; a camera that
// is not a USB camera is skipped.
#include "app/show/ptz_inheritance.h"

#include <gtest/gtest.h>

namespace {

const ptz::UsbCameraId desk_camera{0x100, 0x46d, 0x85e};

std::optional<ptz::UsbCameraId> cameras(std::string_view device) {
    if (device == "/dev/video0" || device == "/dev/v4l/by-id/desk") return desk_camera;
    return std::nullopt;  // NDI and virtual cameras
}

app::Shot camera(std::string device) {
    app::Shot shot;
    shot.id = app::ShotId::new_v4();
    shot.source_type = show::SourceType::Camera;
    shot.source_ref = std::move(device);
    return shot;
}

std::vector<app::Layer> rows_of(std::vector<app::Shot> shots) {
    std::vector<app::Layer> layers(1);
    layers[0].shots = std::move(shots);
    return layers;
}

TEST(PtzInheritance, ASecondShotOfTheCameraTakesTheFirstOnesPresetsAndNames) {
    auto first = camera("/dev/video0");
    first.ptz_presets[1] = show::Pair{10, 20};
    first.ptz_names[2] = "Pulpit";
    first.ptz_focus_box[2] = show::Quad{0.1f, 0.1f, 0.2f, 0.2f};
    first.ptz_focus_oval[2] = true;
    auto second = camera("/dev/v4l/by-id/desk");  // the same camera by another name
    const auto id = second.id;
    auto layers = rows_of({first, second});
    app::inherit_ptz_settings(layers, id, cameras);
    const auto& got = layers[0].shots[1];
    EXPECT_EQ(got.ptz_presets[1], first.ptz_presets[1]);
    EXPECT_EQ(got.ptz_names[2], "Pulpit");
    EXPECT_EQ(got.ptz_focus_box[2], first.ptz_focus_box[2]);
    EXPECT_TRUE(got.ptz_focus_oval[2]);
    EXPECT_EQ(layers[0].shots[0].ptz_presets[1], first.ptz_presets[1]);  // the giver is untouched
}

TEST(PtzInheritance, OwnValuesStayAndTheFirstGiverWins) {
    auto first = camera("/dev/video0");
    first.ptz_presets[2] = show::Pair{1, 1};
    first.ptz_home = show::Pair{5, 5};
    auto later = camera("/dev/video0");
    later.ptz_presets[2] = show::Pair{2, 2};
    later.ptz_home = show::Pair{6, 6};
    later.ptz_presets[3] = show::Pair{3, 3};
    auto mine = camera("/dev/video0");
    mine.ptz_home = show::Pair{9, 9};
    const auto id = mine.id;
    auto layers = rows_of({mine, first, later});
    app::inherit_ptz_settings(layers, id, cameras);
    const auto& got = layers[0].shots[0];
    EXPECT_EQ(got.ptz_home, (show::Pair{9, 9}));
    EXPECT_EQ(got.ptz_presets[2], first.ptz_presets[2]);
    EXPECT_EQ(got.ptz_presets[3], later.ptz_presets[3]);
}

TEST(PtzInheritance, LoneUsbCamerasAndOtherCamerasAreLeftAlone) {
    auto only = camera("/dev/video0");
    auto ndi = camera("ndi://studio");
    auto other_ndi = camera("ndi://studio");
    other_ndi.ptz_presets[0] = show::Pair{4, 4};
    auto layers = rows_of({only, ndi, other_ndi});
    const auto before = layers;
    app::inherit_ptz_settings(layers, only.id, cameras);
    app::inherit_ptz_settings(layers, ndi.id, cameras);
    app::inherit_ptz_settings(layers, app::ShotId::new_v4(), cameras);
    for (std::size_t i = 0; i < layers[0].shots.size(); ++i)
        EXPECT_EQ(layers[0].shots[i].ptz_presets, before[0].shots[i].ptz_presets) << i;
}

}  // namespace
