// An edit the operator makes as soon as a shot is reported made, against a scripted OBS whose
// answer to the making's last request comes late: what the next edit compares with must be what
// OBS holds after that edit, not what the making sent.
#include "obs/shots/input_kinds.h"
#include "obs/shots/names.h"
#include "obs/shots/shot_jobs.h"
#include "obs/shots/shot_updates.h"
#include "support/connected_handle.h"
#include "support/scripted_handle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Json = nlohmann::json;
using test_support::FakeObsServer;
using test_support::FakeReply;

// Answers what making and editing a title asks, as OBS would for a scene of its own.
void answer_title_requests(FakeObsServer& obs) {
    for (const char* ok : {"SetInputSettings", "SetSceneItemTransform", "SetSceneItemEnabled", "SetSceneItemIndex",
                           "SetSceneItemLocked", "SetInputName", "CreateSourceFilter", "SetSourceFilterSettings",
                           "SetSourceFilterEnabled", "RemoveSourceFilter", "SetInputVolume"})
        obs.on(ok, [](const Json&) { return FakeReply::ok(); });
    obs.on("GetInputList", [](const Json&) { return FakeReply::ok({{"inputs", Json::array()}}); });
    obs.on("GetSceneItemList", [](const Json&) { return FakeReply::ok({{"sceneItems", Json::array()}}); });
    obs.on("GetSourceFilterList", [](const Json&) { return FakeReply::ok({{"filters", Json::array()}}); });
    obs.on("CreateInput", [](const Json&) { return FakeReply::ok({{"inputUuid", "u-1"}, {"sceneItemId", 7}}); });
    obs.on("CreateSceneItem", [](const Json&) { return FakeReply::ok({{"sceneItemId", 8}}); });
    obs.on("GetSceneItemTransform", [](const Json&) {
        return FakeReply::ok({{"sceneItemTransform", {{"sourceWidth", 400}, {"sourceHeight", 80}}}});
    });
    obs.on("GetSceneItemId", [](const Json&) { return FakeReply::ok({{"sceneItemId", 7}}); });
}

std::vector<std::string> words_sent(const FakeObsServer& obs) {
    std::vector<std::string> words;
    for (const auto& request : obs.requests_of("SetInputSettings")) {
        const auto settings = request.data.value("inputSettings", Json::object());
        if (settings.contains("text")) words.push_back(settings["text"].get<std::string>());
    }
    return words;
}

}  // namespace

TEST(EditAfterMaking, WordsChangedAndChangedBackAsSoonAsATitleIsMadeReachObsBothTimes) {
    FakeObsServer obs;
    answer_title_requests(obs);
    // The making's last request, the companion's rescan, is answered a second late.
    obs.on_vendor("korvane", "rescan_now", [](const Json&) { return FakeReply::ok(Json::object()).after(1s); });
    auto connected = test_support::connect_scripted_handle(obs);
    auto& handle = *connected.handle;
    handle.input_kinds_cell()->set(obs::discover_input_kinds({"text_ft2_source_v2", "color_source_v3"}));
    handle.canvas_cell()->set({1920, 1080});

    obs::ObsShot shot;
    shot.id[0] = 0x71;
    shot.name = "Opening";
    shot.source_type = show::SourceType::Title;
    shot.source_ref = "Good evening";
    shot.input_name = obs::shot_input_name(shot.id, shot.name);
    shot.second_input_name = obs::shot_background_input_name(shot.id, shot.name);
    obs::create_shot(handle, shot);

    auto made = connected.collect_until([](const std::vector<obs::UiEvent>& seen) {
        for (const auto& event : seen)
            if (std::holds_alternative<obs::ui_event::ShotCreated>(event) ||
                std::holds_alternative<obs::ui_event::ShotRefused>(event))
                return true;
        return false;
    });
    const obs::ui_event::ShotCreated* created = nullptr;
    for (const auto& event : made)
        if (auto* c = std::get_if<obs::ui_event::ShotCreated>(&event)) created = c;
    ASSERT_NE(created, nullptr) << "the title was not made";
    shot.item_a = created->item_a;
    shot.item_b = created->item_b;

    auto updated = [&] {
        return connected.collect_until([&](const std::vector<obs::UiEvent>& seen) {
            for (const auto& event : seen)
                if (auto* u = std::get_if<obs::ui_event::ShotUpdated>(&event); u && u->shot == shot.id) return true;
            return false;
        });
    };
    // At once, as the operator who types as soon as the shot shows.
    shot.source_ref = "Welcome back";
    obs::update_shot_sources_both(handle, shot);
    updated();
    connected.settle();  // the making's own end, the late rescan's answer included

    shot.source_ref = "Good evening";
    obs::update_shot_sources_both(handle, shot);
    updated();

    const auto words = words_sent(obs);
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words.back(), "Good evening") << "OBS keeps the words of the first edit";
}
