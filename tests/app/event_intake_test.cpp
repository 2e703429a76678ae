// The frame's event pump carries OBS's reports about shots and devices into the show: the items
// of a created shot, the source sizes and the device lists.
#include "app/staging/staging_desk.h"
#include "intake_rig.h"
#include "status_history.h"
#include "vdo_ninja/links.h"
#include "app/guests/guest_desk.h"

#include <gtest/gtest.h>

namespace {

using namespace app_test;

// The shot starts with no OBS items and is marked for restaging. The single ShotCreated report
// must then fill in both item ids and put the shot back in Preview.
TEST(EventIntake, ACreatedShotGetsItsItemsAndAShotRemadeWhileInPreviewGoesBackThere) {
    IntakeRig rig;
    auto& show = rig.app->show();
    auto shot = app::Shot::make("Wide", show::SourceType::Image, "");
    show.add_shot(0, shot);
    show.restage_once_created(shot.id);
    // The recording OBS holds the same item numbers the report names below, so what staging shows
    // can be checked by number.
    rig.staging_obs->add_item(app::scene_a, 31, "Wide");
    rig.staging_obs->add_item(app::scene_b, 32, "Wide");

    obs::ui_event::ShotCreated created;
    created.shot = shot.id.bytes;
    created.item_a = 31;
    created.item_b = 32;
    rig.report(created);
    EXPECT_EQ(show.layers[0].shots[0].item_a, 31);
    EXPECT_EQ(show.layers[0].shots[0].item_b, 32);
    EXPECT_EQ(show.preview().rows[0], shot.id);
    // Comparing the whole list also fails if scene B shows a second item. Scene A isn't checked
    // here.
    EXPECT_EQ(rig.staging_obs->shown(app::scene_b), std::vector<app::ObsItemId>{32});
}

TEST(EventIntake, SourceSizesAreKeptByShot) {
    IntakeRig rig;
    app::ShotId id;
    // No shot with this id is added to the show, so the size is looked up by the id the report
    // carried alone.
    id.bytes[3] = 9;
    obs::ui_event::TransformsApplied sized;
    sized.shot = id.bytes;
    sized.width = 1280;
    sized.height = 720;
    rig.report(sized);
    // Stops the test here if the entry is missing, since at() below would throw.
    ASSERT_TRUE(rig.app->show().known_source_sizes().contains(id));
    EXPECT_EQ(rig.app->show().known_source_sizes().at(id), (std::pair<std::uint32_t, std::uint32_t>{1280, 720}));
}

TEST(EventIntake, DeviceListsReachTheShowWithNumbersAsDecimalIds) {
    IntakeRig rig;
    obs::ui_event::DeviceList cameras;
    // The role travels as a plain byte and decides the list: Camera fills camera_devices(),
    // Microphone fills audio_inputs().
    cameras.role = static_cast<std::uint8_t>(obs::InputRole::Camera);
    // One id is text and one a number: "/dev/video0" stays as it is, while 42 becomes "42".
    cameras.devices = {{"Cam A", nlohmann::json("/dev/video0")}, {"Cam B", nlohmann::json(42)}};
    rig.report(cameras);
    obs::ui_event::DeviceList microphones;
    microphones.role = static_cast<std::uint8_t>(obs::InputRole::Microphone);
    microphones.devices = {{"Desk Mic", nlohmann::json("alsa_input.desk")}};
    rig.report(microphones);

    const auto& show = rig.app->show();
    // Both lists must be there before they are dereferenced below.
    ASSERT_TRUE(show.camera_devices() && show.audio_inputs());
    EXPECT_EQ(*show.camera_devices(), (std::vector<app::NamedDevice>{{"Cam A", "/dev/video0"}, {"Cam B", "42"}}));
    EXPECT_EQ(*show.audio_inputs(), (std::vector<app::NamedDevice>{{"Desk Mic", "alsa_input.desk"}}));
}

}  // namespace

TEST(EventIntake, AGuestRefitATakeOvertookQueuesTheGuestForAnotherRefit) {
    IntakeRig rig;
    auto& show = rig.app->show();
    const auto guest_link = vdo_ninja::solo_link("room1", guests::Guest{"guest7", "Ana"}, std::nullopt);
    // The loop's braced list needs pairs of one type, so the second address is made a std::string
    // like guest_link.
    for (const auto& [name, source] : {std::pair{"Ana", guest_link}, std::pair{"Page", std::string("https://example.com/")}}) {
        auto shot = app::Shot::make(name, show::SourceType::BrowserSource, source);
        shot.input_name = std::string("shot-") + name;
        show.add_shot(0, shot);
        show.note_update_sent(shot.id, std::chrono::steady_clock::now());
        obs::ui_event::GuestFitDropped skipped;
        skipped.shot = shot.id.bytes;
        rig.report(skipped);
    }
    EXPECT_TRUE(show.pending_shot_updates().empty());
    // The next frame refits the guest (landscape, as nothing else is known of them); only a
    // guest's solo view names a guest.
    EXPECT_TRUE(rig.app->guest_desk().guest_room().refit_queue.empty());
    // An empty queue would also fit a guest who was never queued; this status line shows that the
    // refit ran.
    EXPECT_TRUE(app_test::status_said(*rig.app, "Guest guest7's picture is landscape: their picture fits it now."));
}
