// A shot's digital zoom is kept per show scene: setting it for one scene leaves the other's, is
// held to 1..2 with its centre to 0..1, and a change smaller than 0.001 sends nothing to OBS.
#include "fixture.h"

#include "app/show/shot_zoom.h"

namespace show_model_test {
namespace {

// The members are built in the order they are declared, so obs and services have to stand before
// the model that is constructed from them.
struct ZoomRig {
    testing_support::RecordingShotObs obs;
    RecordingServices services;
    app::ShowModel model{obs, services};
    ZoomRig() {
        model.set_layers(app::ShowModel::default_layers());
        model.add_shot(0, app::Shot::make("Wide", show::SourceType::Camera, "/dev/video0"));
    }
    const app::Shot& shot() const { return model.layers[0].shots[0]; }
    // Counts over the whole life of the rig, so the tests compare running totals. The queue has to
    // be run first for a pending look to show up.
    std::size_t looks() const {
        return static_cast<std::size_t>(
            std::ranges::count_if(obs.calls, [](const auto& call) { return call.op == "apply_shot_look"; }));
    }
};

TEST(ShotZoom, EachSceneKeepsItsOwnZoomHeldToItsRange) {
    struct Case {
        app::SceneSide side;
        float zoom, x, y;
        std::array<float, 2> zooms;  // stored: "Korvane A", "Korvane B"
        show::Pair centre;           // stored on the side set
    };
    const Case cases[] = {
        {app::scene_b, 1.5f, 0.5f, 0.5f, {1.0f, 1.5f}, {0.5f, 0.5f}},
        {app::scene_a, 1.25f, 0.25f, 0.75f, {1.25f, 1.0f}, {0.25f, 0.75f}},
        {app::scene_a, 2.5f, -0.2f, 1.3f, {2.0f, 1.0f}, {0.0f, 1.0f}},
        {app::scene_b, 0.5f, 0.5f, 0.5f, {1.0f, 1.0f}, {0.5f, 0.5f}},
    };
    // A new rig for each case, because the expected values assume that the other scene still has
    // zoom 1.0 and centre 0.5, 0.5.
    for (const auto& c : cases) {
        ZoomRig rig;
        app::set_shot_zoom(rig.model, rig.shot().id, c.side, c.zoom, {c.x, c.y});
        EXPECT_EQ(rig.shot().zoom, c.zooms) << c.zoom;
        // A side works as a condition: scene_b picks index 1 and scene_a index 0, the same order
        // as in the zoom array.
        EXPECT_EQ(rig.shot().zoom_centre[c.side ? 1 : 0], c.centre) << c.zoom;
        EXPECT_EQ(rig.shot().zoom_centre[c.side ? 0 : 1], (show::Pair{0.5f, 0.5f})) << "the other scene's centre";
    }
}

TEST(ShotZoom, OBSHearsOfTheOneSceneAndNothingForAChangeBelowAThousandth) {
    ZoomRig rig;
    app::set_shot_zoom(rig.model, rig.shot().id, app::scene_b, 1.5f, {0.5f, 0.5f});
    rig.obs.run_queue();
    ASSERT_EQ(rig.looks(), 1u);
    // The call names one scene, yet the shot it carries holds the zooms of both.
    EXPECT_EQ(rig.obs.calls.back().sides, std::vector<app::SceneSide>{app::scene_b});
    ASSERT_TRUE(rig.obs.calls.back().shot);
    EXPECT_EQ(rig.obs.calls.back().shot->zoom, (std::array<float, 2>{1.0f, 1.5f}));

    // The zoom differs by 0.0004 and the centre by 0.0003, both under the threshold. The second
    // call asks for a real change, but its new id matches no shot.
    app::set_shot_zoom(rig.model, rig.shot().id, app::scene_b, 1.5004f, {0.5003f, 0.5f});
    app::set_shot_zoom(rig.model, app::ShotId::new_v4(), app::scene_b, 2.0f, {0.5f, 0.5f});
    rig.obs.run_queue();
    EXPECT_EQ(rig.looks(), 1u) << "the same zoom again, and a shot that doesn't exist, send nothing";
    app::set_shot_zoom(rig.model, rig.shot().id, app::scene_a, 1.5f, {0.5f, 0.5f});
    rig.obs.run_queue();
    EXPECT_EQ(rig.looks(), 2u) << "the same zoom in the other scene is a change there";
}

}  // namespace
}  // namespace show_model_test
