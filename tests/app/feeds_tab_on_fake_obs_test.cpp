// The Feeds tab on a scripted OBS: a feed a shot uses that OBS no longer lists stays as a
// missing row and can't be picked (no input is made for it), while a listed one is taken.
#include "app/feeds/feeds_desk.h"
#include "app/show/edited_copies.h"
#include "app/feeds/feeds_state.h"
#include "app/ui/feeds_table.h"
#include "app/show/show_model.h"
#include "obs/obs_device_lists.h"
#include "status_history.h"
#include "support/app_on_fake_obs.h"

#include <gtest/gtest.h>

namespace {

using test_support::FakeReply;
using Json = nlohmann::json;

}  // namespace

TEST(FeedsTabOnFakeObs, AMissingFeedStaysMarkedAndPickingItMakesNoInput) {
    test_support::AppOnFakeObs rig;
    rig.server.on("CreateInput", [](const Json&) { return FakeReply::ok({{"inputUuid", "u1"}, {"sceneItemId", 7}}); });
    rig.start({});
    auto& app = rig.a();
    auto& show = app.show();
    app::edit_layer_copy(show, 0, [&](app::Layer& layer_copy) {
        layer_copy.shots = {app::Shot::make("Cam 1", show::SourceType::Camera, "gone-cam")};
    });
    app.feeds_desk().take_device_list(obs::InputRole::Camera, {{"Desk Camera", "desk"}});
    app.feeds_desk().take_device_list(obs::InputRole::NdiSource, {});

    std::vector<std::string> lines;
    for (const auto& row : app.feeds_desk().feed_rows()) lines.push_back(feeds_table::row_line(row, false));
    EXPECT_EQ(lines, (std::vector<std::string>{"📷 Desk Camera | Other | — | listed",
                                               "📷 Cam 1's feed | — | Cam 1 · G1 | missing"}));

    show.select_shot(0, 0);
    EXPECT_FALSE(app.feeds_desk().use_feed("Cam 1's feed", "gone-cam"));
    EXPECT_TRUE(app_test::status_said(app, "Cam 1's feed isn't listed by OBS now: plug it in or choose another."));
    const auto inputs_for = [&](const std::string& device) {
        std::size_t count = 0;
        for (const auto& request : rig.server.requests_of("CreateInput"))
            if (request.data.dump().find(device) != std::string::npos) ++count;
        return count;
    };
    for (int i = 0; i < 10; ++i) rig.frame();
    EXPECT_EQ(inputs_for("gone-cam"), 0u);

    // A listed camera goes into the place (the list again: the App's own probe of this fake OBS
    // listed none meanwhile).
    app.feeds_desk().take_device_list(obs::InputRole::Camera, {{"Desk Camera", "desk"}});
    show.select_shot(0, 0);
    EXPECT_TRUE(app.feeds_desk().use_feed("Desk Camera", "desk"));
    EXPECT_EQ(show.layers[0].shots.at(0).source_ref, "desk");
}
