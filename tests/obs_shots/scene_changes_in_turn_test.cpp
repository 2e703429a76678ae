// Korvane's changes to the show scenes' items and to Program and Preview reach OBS one at a time,
// whatever asks for them: shot jobs, Fix Scenes, the tidying and the show's resync after a
// connect, the TAKE. OBS's window thread keeps a list of the Preview scene's items, and a Preview
// change that lands beside item changes can catch that thread for good, TAKEs and all.
#include "shots_fixture.h"

#include "obs/resync.h"
#include "obs/scene_plan.h"
#include "obs/scene_queue_values.h"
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

// A job that ran out of time gave up on its request, but OBS still carries it out: the next job
// waits for OBS's answer before it sends anything.
TEST_F(ShotsInObs, AJobThatRanOutOfTimeHoldsTheNextUntilOBSHasAnsweredIt) {
    auto& instance = test_support::ObsInstance::shared();
    RequestRelay relay(instance.port());
    auto through = test_support::connect_handle(instance, *inspect, 0, relay.port());
    auto& handle = *through.handle;
    auto late = shot_of(show::SourceType::Image, "Late", 0xc3);
    auto next = shot_of(show::SourceType::Image, "Next", 0xc4);
    next.image_mode = show::ImageMode::SolidColor;

    const auto from = RequestRelay::clock_type::now();
    // OBS sleeps a second and a half in the batch before it makes the item; the job gives up after 200 ms.
    handle.queue_scene_job({[client = handle.client(), name = late.input_name]() -> boost::asio::awaitable<void> {
                                std::vector<obsws::BatchRequest> batch{
                                    {"Sleep", {{"sleepMillis", 1500}}},
                                    {"CreateInput", {{"sceneName", "Korvane B"}, {"inputName", name},
                                                     {"inputKind", "color_source_v3"}, {"sceneItemEnabled", false}}}};
                                co_await client->call_batch(std::move(batch));
                            },
                            200ms});
    obs::create_shots(handle, {next});
    auto reports = through.settle();
    ASSERT_TRUE(relay.wait_for_replies_since(from, 30s)) << "OBS left a request unanswered";

    bool timed_out = false;
    for (const auto& event : reports)
        if (auto* error = std::get_if<obs::ui_event::Error>(&event)) timed_out = timed_out || error->text == obs::job_timeout_text;
    EXPECT_TRUE(timed_out) << "the first job was meant to run out of time";
    const auto beside = overlaps(relay.since(from));
    EXPECT_TRUE(beside.empty()) << beside.size() << " sent beside another, first: " << beside.front();
    // OBS did carry out what the job gave up on, and the next job's shot came after it.
    EXPECT_EQ(items_of("Korvane B", late.input_name), 1);
    EXPECT_EQ(items_of("Korvane B", next.input_name), 1);
}

}  // namespace
