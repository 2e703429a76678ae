// Sending shots over NDI on an OBS without the NDI plugin (Debian's OBS): the refusal is named
// clearly where the operator sees it, and the rest of the shot is built all the same.
#include "layer_fixture.h"
#include "obs/shots/build.h"
#include "obs/shots/look_filters.h"
#include "obs/shots/names.h"
#include "obs/shots/settings_push.h"

#include <algorithm>

namespace {

obs::ObsShot colour_shot(const std::string& name, bool send) {
    obs::ObsShot shot;
    shot.id[0] = 0x4e;
    shot.id[1] = 0xd1;
    shot.name = name;
    shot.source_type = show::SourceType::Image;
    shot.image_mode = show::ImageMode::SolidColor;
    shot.solid_color = {10, 20, 30};
    shot.input_name = obs::shot_input_name(shot.id, name);
    shot.send_to_ndi = send;
    return shot;
}

}  // namespace

TEST_F(ObsLayer, NdiSendingWithoutTheNdiPluginIsAClearWarningAndTheShotIsBuilt) {
    auto shot = colour_shot("NDI out", true);
    auto kind = obs::input_kind_for_shot(shot, obs_handle->input_kinds());
    ASSERT_TRUE(kind);
    auto built = run(obs::apply_shot_settings(std::nullopt, *client(), {}, shot, *kind, obs_handle->canvas_size(),
                                              std::nullopt));
    ASSERT_TRUE(built) << built.error().text();
    ASSERT_EQ(built->warnings.size(), 1u);
    const auto& warning = built->warnings[0];
    EXPECT_TRUE(warning.starts_with("send to NDI: request \"CreateSourceFilter\" failed: 607")) << warning;
    EXPECT_NE(warning.find("not supported"), std::string::npos) << warning;
    for (const char* scene : {"Korvane A", "Korvane B"}) {
        auto items = inspect->call("GetSceneItemList", {{"sceneName", scene}})["sceneItems"];
        auto wanted = std::string(scene) == "Korvane A" ? built->item_a : built->item_b;
        EXPECT_TRUE(std::any_of(items.begin(), items.end(), [&](const auto& item) {
            return item["sceneItemId"] == wanted && item["sourceName"] == shot.input_name;
        })) << scene;
    }
    EXPECT_TRUE(filter_names(shot.input_name).empty());

    // Switched off again: nothing to remove, nothing fails.
    shot.send_to_ndi = false;
    auto off = run(obs::sync_ndi_send_filters(*client(), shot));
    EXPECT_TRUE(off) << off.error().text();

    // A later push of a shot still marked for NDI stops at the NDI step with OBS's refusal.
    shot.send_to_ndi = true;
    shot.item_a = built->item_a;
    shot.item_b = built->item_b;
    auto pushed = run(obs::update_shot_settings(*client(), shot, {0, 1}, obs_handle->canvas_size(), *kind));
    ASSERT_FALSE(pushed);
    EXPECT_EQ(pushed.error().code, 607);
    remove_input(shot.input_name);
}
