// Korvane's changes to the show scenes' items and to Program and Preview reach OBS one at a time,
// whatever asks for them: shot jobs, Fix Scenes, the tidying and the show's resync after a
// connect, the TAKE. OBS's window thread keeps a list of the Preview scene's items, and a Preview
// change that lands beside item changes can catch that thread for good, TAKEs and all.
#include "shots_fixture.h"

#include "obs/resync.h"
#include "obs/scene_plan.h"
#include "obs/shots/shot_batch.h"
#include "support/request_relay.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using shots_test::ShotsInObs;
using test_support::RequestRelay;

bool changes_scenes(const std::string& type) {
    static const std::vector<std::string> changing = {
        "CreateInput",           "RemoveInput",      "CreateSceneItem", "RemoveSceneItem", "SetSceneItemIndex",
        "SetCurrentProgramScene", "SetCurrentPreviewScene", "TriggerStudioModeTransition", "CreateScene"};
    return std::ranges::find(changing, type) != changing.end();
}

// Whether the exchange adds, removes or restacks items or moves Program or Preview.
bool changes_scenes(const RequestRelay::Exchange& exchange) {
    if (exchange.cuts) return true;
    if (exchange.type != "RequestBatch") return changes_scenes(exchange.type);
    for (const auto& request : exchange.request.value("requests", Json::array()))
        if (changes_scenes(request.value("requestType", std::string()))) return true;
    return false;
}

// The changes sent while an earlier change still waited for OBS's answer.
std::vector<std::string> overlaps(const std::vector<RequestRelay::Exchange>& exchanges) {
    std::vector<std::string> found;
    std::optional<RequestRelay::Exchange> open;  // the change answered last, so far
    for (const auto& exchange : exchanges) {
        if (!changes_scenes(exchange)) continue;
        if (open && (!open->replied || exchange.sent < *open->replied))
            found.push_back(exchange.type + " beside " + open->type);
        if (!open || !open->replied || (exchange.replied && *exchange.replied > *open->replied)) open = exchange;
    }
    return found;
}

TEST_F(ShotsInObs, ChangesToTheShowScenesReachOBSOneAtATimeWhateverAsksForThem) {
    auto& instance = test_support::ObsInstance::shared();
    RequestRelay relay(instance.port());
    auto through = test_support::connect_handle(instance, *inspect, 0, relay.port());
    auto& handle = *through.handle;
    const bool studio_mode = inspect->call("GetStudioModeEnabled")["studioModeEnabled"].get<bool>();
    inspect->call("SetStudioModeEnabled", {{"studioModeEnabled", true}});
    inspect->call("SetCurrentProgramScene", {{"sceneName", "Korvane A"}});
    // Preview off the show scenes, for Fix Scenes to put back; a placeholder left from a layout,
    // for the tidying at connect to remove.
    inspect->call("SetCurrentPreviewScene", {{"sceneName", "Korvane Required"}});
    inspect->call("CreateInput", {{"sceneName", "Korvane B"}, {"inputName", "layout-placeholder-turns"},
                                  {"inputKind", "color_source_v3"}, {"sceneItemEnabled", false}});
    auto colour_shot = [](const std::string& name, std::uint8_t first_byte, std::uint8_t kind) {
        auto shot = shot_of(show::SourceType::Image, name, first_byte);
        shot.id[2] = kind;
        shot.image_mode = show::ImageMode::SolidColor;
        shot.solid_color = {first_byte, 0, 255};
        return shot;
    };
    std::vector<obs::ObsShot> made, rebuilt;
    for (std::uint8_t i = 0; i < 40; ++i) made.push_back(colour_shot("Made " + std::to_string(i), i, 0xc1));
    for (std::uint8_t i = 0; i < 10; ++i) rebuilt.push_back(colour_shot("Rebuilt " + std::to_string(i), i, 0xc2));

    const auto from = RequestRelay::clock_type::now();
    obs::create_shots(handle, made);
    handle.fix_scenes();
    handle.remove_placeholders();
    obs::resync_after_connect(handle, rebuilt, {}, {}, false);
    handle.take({}, {}, std::nullopt, std::nullopt);
    auto reports = through.settle();
    ASSERT_TRUE(relay.wait_for_replies_since(from, 30s)) << "OBS left a request unanswered";

    std::vector<std::string> errors;
    for (const auto& event : reports)
        if (auto* error = std::get_if<obs::ui_event::Error>(&event)) errors.push_back(error->text);
    EXPECT_TRUE(errors.empty()) << errors.front();
    const auto sent = relay.since(from);
    const auto beside = overlaps(sent);
    EXPECT_TRUE(beside.empty()) << beside.size() << " sent beside another, first: " << beside.front();
    // Everything asked for was done: the shots made and rebuilt, the placeholder gone, Preview
    // back on the show scenes and the TAKE made.
    for (const auto& shot : made) EXPECT_EQ(items_of("Korvane B", shot.input_name), 1) << shot.name;
    for (const auto& shot : rebuilt) EXPECT_EQ(items_of("Korvane B", shot.input_name), 1) << shot.name;
    EXPECT_FALSE(input_exists("layout-placeholder-turns"));
    EXPECT_EQ(inspect->call("GetCurrentProgramScene")["currentProgramSceneName"], "Korvane B");
    EXPECT_EQ(inspect->call("GetCurrentPreviewScene")["currentPreviewSceneName"], "Korvane A");
    inspect->call("SetCurrentProgramScene", {{"sceneName", "Korvane A"}});
    inspect->call("SetStudioModeEnabled", {{"studioModeEnabled", studio_mode}});
}

}  // namespace
