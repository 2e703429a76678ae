// The quick look edits against a real OBS: the mask filters and a lower third's opacity appear in
// the source's filter list with the settings asked for, go again when no longer wanted, and a
// failing step is reported naming its source while the next step still runs.
#include "layer_fixture.h"
#include "obs/look_commands.h"

#include <algorithm>

using test_support::events_of;
using Json = nlohmann::json;
namespace ui = obs::ui_event;

namespace {

std::vector<std::string> error_texts(const std::vector<obs::UiEvent>& events) {
    std::vector<std::string> texts;
    for (const auto& e : events_of<ui::Error>(events)) texts.push_back(e.text);
    return texts;
}

}  // namespace

TEST_F(ObsLayer, MaskFiltersFollowThePictures) {
    make_colour("look mask", 0xFF00FF00u);
    run(obs::mask_filters_task(client(), obs_handle->events(), {"look mask"}, "/tmp/korvane-mask.png",
                               obs::MaskLinePictures{"/tmp/korvane-under.png", "/tmp/korvane-line.png"}));
    EXPECT_TRUE(error_texts(drained()).empty());
    ASSERT_EQ(filter_names("look mask"), (std::vector<std::string>{"Mask", "Mask line 1", "Mask line 2"}));
    auto list = inspect->call("GetSourceFilterList", {{"sourceName", "look mask"}})["filters"];
    const std::vector<std::pair<std::string, std::string>> want{{"mask_alpha_filter.effect", "/tmp/korvane-mask.png"},
                                                                {"blend_mul_filter.effect", "/tmp/korvane-under.png"},
                                                                {"blend_add_filter.effect", "/tmp/korvane-line.png"}};
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(list[i]["filterKind"], "mask_filter_v2");
        EXPECT_EQ(list[i]["filterSettings"]["type"], want[i].first);
        EXPECT_EQ(list[i]["filterSettings"]["image_path"], want[i].second);
        EXPECT_EQ(list[i]["filterSettings"]["stretch"], true);
    }

    // A new mask picture only: the mask changes in place, the line goes.
    run(obs::mask_filters_task(client(), obs_handle->events(), {"look mask"}, "/tmp/korvane-mask-2.png", std::nullopt));
    EXPECT_TRUE(error_texts(drained()).empty());
    ASSERT_EQ(filter_names("look mask"), (std::vector<std::string>{"Mask"}));
    auto mask = inspect->call("GetSourceFilter", {{"sourceName", "look mask"}, {"filterName", "Mask"}});
    EXPECT_EQ(mask["filterSettings"]["image_path"], "/tmp/korvane-mask-2.png");

    run(obs::mask_filters_task(client(), obs_handle->events(), {"look mask"}, std::nullopt, std::nullopt));
    EXPECT_TRUE(error_texts(drained()).empty());
    EXPECT_TRUE(filter_names("look mask").empty());
    remove_input("look mask");
}

TEST_F(ObsLayer, MaskFiltersOnAMissingSourceReportBothStepsAndGoOn) {
    // The middle one of three sources is missing: both its steps are reported, the sources before
    // and after it still get their mask and line.
    make_colour("look first", 0xFF00FF00u);
    make_colour("look third", 0xFF0000FFu);
    run(obs::mask_filters_task(client(), obs_handle->events(), {"look first", "look gone", "look third"},
                               "/tmp/korvane-mask.png",
                               obs::MaskLinePictures{"/tmp/korvane-under.png", "/tmp/korvane-line.png"}));
    auto errors = error_texts(drained());
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_TRUE(errors[0].starts_with("mask on \"look gone\": ")) << errors[0];
    EXPECT_TRUE(errors[1].starts_with("mask line on \"look gone\": ")) << errors[1];
    for (const auto* source : {"look first", "look third"})
        EXPECT_EQ(filter_names(source), (std::vector<std::string>{"Mask", "Mask line 1", "Mask line 2"})) << source;
    remove_input("look first");
    remove_input("look third");
}

TEST_F(ObsLayer, LowerThirdOpacityOnTheTextAndItsBackgroundCopy) {
    make_colour("look text", 0xFFFFFFFFu);
    make_colour("look band", 0xFF000000u);
    auto opacity_of = [&](const std::string& source) {
        auto filter = inspect->call("GetSourceFilter", {{"sourceName", source}, {"filterName", "Opacity"}});
        EXPECT_EQ(filter["filterKind"], "color_filter_v2");
        return filter["filterSettings"]["opacity"].get<double>();
    };

    run(obs::lower_third_opacity_task(client(), obs_handle->events(), "look text", "look band", 0.5f));
    EXPECT_TRUE(error_texts(drained()).empty());
    EXPECT_DOUBLE_EQ(opacity_of("look text"), 0.5);
    EXPECT_DOUBLE_EQ(opacity_of("look band"), 0.5);

    run(obs::lower_third_opacity_task(client(), obs_handle->events(), "look text", "look band", 0.25f));
    EXPECT_DOUBLE_EQ(opacity_of("look text"), 0.25);
    EXPECT_EQ(filter_names("look band"), (std::vector<std::string>{"Opacity"}));  // changed, not added again

    // Fully opaque: the filters go.
    run(obs::lower_third_opacity_task(client(), obs_handle->events(), "look text", "look band", 1.0f));
    EXPECT_TRUE(error_texts(drained()).empty());
    EXPECT_TRUE(filter_names("look text").empty());
    EXPECT_TRUE(filter_names("look band").empty());

    // A background copy OBS doesn't have: its failure is reported, the text still gets its filter.
    run(obs::lower_third_opacity_task(client(), obs_handle->events(), "look text", "look band gone", 0.333f));
    auto errors = error_texts(drained());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].starts_with("lower third opacity 0.33 (bg) on \"look band gone\": ")) << errors[0];
    EXPECT_NEAR(opacity_of("look text"), 0.333, 1e-6);

    // A text input OBS doesn't have: reported, and the background copy is still done.
    run(obs::lower_third_opacity_task(client(), obs_handle->events(), "look text gone", "look band", 0.75f));
    errors = error_texts(drained());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].starts_with("lower third opacity 0.75 on \"look text gone\": ")) << errors[0];
    EXPECT_DOUBLE_EQ(opacity_of("look band"), 0.75);
    remove_input("look text");
    remove_input("look band");
}

TEST_F(ObsLayer, LookCommandsWithoutAConnection) {
    auto [idle, channel] = obs::ObsHandle::create();
    obs::apply_masks(*idle, {"look text"}, "/tmp/korvane-mask.png", std::nullopt);
    obs::set_lower_third_opacity(*idle, "look text", std::nullopt, 0.5f);
    auto errors = error_texts(channel->drain());
    EXPECT_EQ(errors, (std::vector<std::string>{"Not connected to OBS"}));  // the mask edit is silent
}

TEST_F(ObsLayer, LookCommandsRunOnTheHandle) {
    make_colour("look handle", 0xFF0000FFu);
    obs::set_lower_third_opacity(*obs_handle, "look handle", std::nullopt, 0.4f);
    obs::apply_masks(*obs_handle, {"look handle"}, "/tmp/korvane-mask.png", std::nullopt);
    test_support::eventually([&] { return filter_names("look handle").size() == 2; }, std::chrono::seconds(10));
    auto names = filter_names("look handle");  // two tasks side by side: either may come first
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Mask", "Opacity"}));
    EXPECT_TRUE(error_texts(drained()).empty());
    remove_input("look handle");
}
