// The guest-page pass of the App's frames reaching OBS: Debian's OBS has no browser source, so a
// scripted obs-websocket server plays OBS and records the page addresses the App sends. A guest
// put into a box and staged keeps its page; once off screen for the transition plus 5 seconds
// its page is pointed at "about:blank", and staging it again points it back at the guest.
#include "app/staging/staging_desk.h"
#include "support/app_on_fake_obs.h"
#include "app/guests/guest_desk.h"

#include <gtest/gtest.h>

namespace {

using test_support::FakeReply;

TEST(GuestPagesOnFakeObs, AGuestPageOffScreenIsParkedAfterTheGraceAndRestoredWhenStaged) {
    test_support::AppOnFakeObs rig;
    auto& server = rig.server;
    server.on("SetInputSettings", [](const nlohmann::json&) { return FakeReply::ok(); });
    settings::AppSettings settings;
    settings.vdo_ninja_room = "Sunday_Ser_0407_a1b2c3";
    settings.vdo_ninja_guests = {{"ab", "Choir & Band"}};
    rig.start(settings);
    auto& app = rig.a();
    auto& ui = rig.ui;
    auto& clock = rig.clock;
    app.staging().note_transition_duration(500);

    auto& show = app.show();
    auto box = app::Shot::make("Guest box", show::SourceType::Image, "");
    box.box_wants = show::SourceType::BrowserSource;
    show.add_shot(0, box);
    app.guest_desk().assign_guest_to_shot(box.id, "ab");
    const app::Shot guest = show.layers[0].shots.back();
    ASSERT_EQ(guest.source_type, show::SourceType::BrowserSource);
    ASSERT_NE(guest.source_ref.find("Sunday_Ser_0407_a1b2c3"), std::string::npos);

    auto urls_sent = [&] {
        std::vector<std::string> urls;
        for (const auto& request : server.requests_of("SetInputSettings"))
            if (request.data["inputName"] == guest.input_name) urls.push_back(request.data["inputSettings"]["url"]);
        return urls;
    };
    show.put_on_program(0, guest.id);
    ui.frame(app);
    show.put_on_program(0, std::nullopt);
    ui.frame(app);
    clock += std::chrono::milliseconds(5499);
    ui.frame(app);
    EXPECT_FALSE(app.guest_desk().guest_pages().parked.contains(guest.id));
    clock += std::chrono::milliseconds(1);
    ui.frame(app);
    ASSERT_TRUE(server.wait_for_requests(1, std::chrono::seconds(10), "SetInputSettings"));
    EXPECT_EQ(urls_sent(), std::vector<std::string>{"about:blank"})
        << "parked once, at the end of the grace";

    show.put_in_preview(0, guest.id);
    ui.frame(app);
    ASSERT_TRUE(server.wait_for_requests(2, std::chrono::seconds(10), "SetInputSettings"));
    EXPECT_EQ(urls_sent(), (std::vector<std::string>{"about:blank", guest.source_ref}));
}

}  // namespace
