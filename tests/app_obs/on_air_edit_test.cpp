// The App's frames on a real OBS (Debian's OBS 29 under Xvfb): a shot committed in the show gets
// the scene items OBS made and the source size OBS reports, and an edit of a shot that is on air
// and in Preview goes into a copy in Preview: Program shows the old shot until TAKE, and the
// change after it. Checked with an independent client.
#include "app/staging/staging_desk.h"
#include "app_on_obs.h"
#include "obs/obs_device_lists.h"
#include "obs/shots/names.h"
#include "support/eventually.h"

#include <set>

namespace {

using namespace app_obs_test;

TEST_F(AppOnObs, ACommittedShotGetsTheItemsOBSMadeAndItsSourceSize) {
    const auto id = commit_colour("Red box", {255, 0, 0});
    const app::Shot& shot = *show().shot_by_id(id);
    ASSERT_TRUE(shot.item_a && shot.item_b);
    const auto in_a = scene("Korvane A");
    const auto in_b = scene("Korvane B");
    EXPECT_TRUE(std::count(in_a.begin(), in_a.end(), std::tuple{*shot.item_a, shot.input_name, false}));
    EXPECT_TRUE(std::count(in_b.begin(), in_b.end(), std::tuple{*shot.item_b, shot.input_name, false}));

    show().obs().set_item_transforms(id, *shot.item_a);
    ASSERT_TRUE(frames_until([&] { return show().known_source_sizes().contains(id); }));
    const auto& settings = settings_of(shot.input_name);
    const auto size = std::pair{transform("Korvane A", *shot.item_a)["sourceWidth"].get<std::uint32_t>(),
                                transform("Korvane A", *shot.item_a)["sourceHeight"].get<std::uint32_t>()};
    EXPECT_EQ(show().known_source_sizes().at(id), size) << settings.dump();
    EXPECT_GT(size.first, 0u);
    EXPECT_TRUE(obs->errors.empty()) << obs->errors.front();
}

TEST_F(AppOnObs, AnEditOfAShotOnAirAndInPreviewChangesProgramOnlyAtTake) {
    const auto id = commit_colour("Red box", {255, 0, 0});
    app->staging().stage_shot(0, show().find_shot(id)->second);
    ASSERT_TRUE(frames_until([&] { return shown_sources("Korvane B").size() == 1; }));
    ASSERT_TRUE(take());
    ASSERT_EQ(show().program().rows[0], id);
    // Program is "Korvane B" now; the shot goes into Preview as well.
    app->staging().stage_shot(0, show().find_shot(id)->second);
    const app::Shot live = *show().shot_by_id(id);
    ASSERT_TRUE(frames_until([&] { return shown_sources("Korvane A") == std::vector<std::string>{live.input_name}; }));
    ASSERT_EQ(shown_sources("Korvane B"), std::vector<std::string>{live.input_name});
    const auto program_before = scene("Korvane B");
    const auto settings_before = settings_of(live.input_name);
    const auto look_before = transform("Korvane B", *live.item_b);

    show().keep_edit_snapshot(live);
    app::Shot edited = live;
    edited.solid_color = {0, 0, 255};
    edited.placement = show::Placement::Custom{0.5f, 0.5f, 0.5f, 0.5f};
    show().commit_shot_edit(edited);
    ASSERT_TRUE(show().on_air_copies().contains(id));
    const auto copy_id = show().on_air_copies().at(id);
    EXPECT_EQ(app->status().history.back().text, "Red box is on air: the change is in Preview, to TAKE.");

    // The copy is made in OBS and staged in Preview once OBS reports it.
    ASSERT_TRUE(frames_until([&] { return show().preview().rows[0] == copy_id; }));
    const app::Shot copy = *show().shot_by_id(copy_id);
    ASSERT_TRUE(frames_until([&] { return shown_sources("Korvane A") == std::vector<std::string>{copy.input_name}; }));
    EXPECT_EQ(settings_of(copy.input_name)["color"].get<std::uint32_t>(), 0xFFFF0000u);

    // Program did not change: the same items, shown alike, the same input settings and look.
    EXPECT_EQ(scene("Korvane B").size(), program_before.size() + 1) << "only the copy's item is new";
    for (const auto& item : program_before) {
        const auto now = scene("Korvane B");
        EXPECT_TRUE(std::count(now.begin(), now.end(), item)) << std::get<1>(item);
    }
    EXPECT_EQ(shown_sources("Korvane B"), std::vector<std::string>{live.input_name});
    EXPECT_EQ(settings_of(live.input_name), settings_before);
    EXPECT_EQ(transform("Korvane B", *live.item_b), look_before);

    // TAKE: Program shows the change, and the old shot leaves the show and OBS.
    ASSERT_TRUE(take());
    EXPECT_EQ(show().program().rows[0], copy_id);
    EXPECT_EQ(shown_sources("Korvane A"), std::vector<std::string>{copy.input_name});
    EXPECT_FLOAT_EQ(transform("Korvane A", *copy.item_a)["positionX"].get<float>(), 960.0f);
    EXPECT_TRUE(frames_until([&] { return !show().find_shot(id); }));
    EXPECT_TRUE(obs->errors.empty()) << obs->errors.front();
}

TEST_F(AppOnObs, AMicrophoneListIsAskedThroughAProbeThatLeavesNothingBehind) {
    show().obs().refresh_device_lists(app::device_list_audio_inputs);
    // The lists the App asks for once connected may come in first.
    const auto microphones = [&] {
        return std::any_of(obs->lists.begin(), obs->lists.end(), [](const auto& list) {
            return list.role == static_cast<std::uint8_t>(obs::InputRole::Microphone);
        });
    };
    ASSERT_TRUE(frames_until(microphones)) << "no microphone list came";
    EXPECT_TRUE(show().audio_inputs().has_value());
    EXPECT_TRUE(obs->errors.empty()) << obs->errors.front();
    // OBS lets go of a removed input a moment after answering, and a probe the App asked for on
    // connecting may still be at work when an earlier list came in: the probe is gone soon after.
    const auto probe_listed = [&] {
        const auto inputs = inspect->call("GetInputList");
        for (const auto& input : inputs["inputs"])
            if (input["inputName"] == "__probe_audio_input_device") return true;
        const auto items = inspect->call("GetSceneItemList", {{"sceneName", "Korvane Required"}});
        for (const auto& item : items["sceneItems"])
            if (item["sourceName"] == "__probe_audio_input_device") return true;
        return false;
    };
    EXPECT_TRUE(frames_until([&] { return !probe_listed(); }, 10s)) << "the probe input stayed in OBS";
}

TEST_F(AppOnObs, ListsAskedAtOnceTakeTurnsWithTheProbe) {
    for (int i = 0; i < 3; ++i) obs::refresh_device_lists(*obs->handle(), obs::InputRole::Microphone);
    // Lists of other kinds the App asks for after connecting may come in meanwhile.
    const auto microphone_lists = [&] {
        return std::ranges::count_if(obs->lists, [](const auto& list) {
            return list.role == static_cast<std::uint8_t>(obs::InputRole::Microphone);
        });
    };
    ASSERT_TRUE(frames_until([&] { return microphone_lists() >= 3 || !obs->errors.empty(); }))
        << obs->lists.size() << " lists";
    EXPECT_TRUE(obs->errors.empty()) << obs->errors.front();
    EXPECT_EQ(microphone_lists(), 3);
    // OBS lists a removed input until it has let go of it.
    EXPECT_TRUE(test_support::eventually(
        [&] {
            const auto input_list = inspect->call("GetInputList");
            for (const auto& input : input_list["inputs"])
                if (input["inputName"].get<std::string>() == "__probe_audio_input_device") return false;
            return true;
        },
        std::chrono::seconds(20)))
        << "the probe is left behind";
}

TEST_F(AppOnObs, ARoleWithoutADeviceListGetsAnEmptyOneWithoutAProbe) {
    // The lists the App asks for once connected come and go through probe inputs of their own
    // meanwhile: what counts is that no other input comes or goes.
    const auto inputs_but_probes = [&] {
        std::set<std::string> names;
        const auto listed = inspect->call("GetInputList");
        for (const auto& input : listed["inputs"])
            if (const auto name = input["inputName"].get<std::string>(); !name.starts_with("__probe")) names.insert(name);
        return names;
    };
    const auto inputs_before = inputs_but_probes();
    obs::refresh_device_lists(*obs->handle(), obs::InputRole::Title);
    const auto title_list = [&]() -> const decltype(obs->lists)::value_type* {
        for (const auto& list : obs->lists)
            if (list.role == static_cast<std::uint8_t>(obs::InputRole::Title)) return &list;
        return nullptr;
    };
    ASSERT_TRUE(frames_until([&] { return title_list() != nullptr; }));
    EXPECT_TRUE(title_list()->devices.empty());
    EXPECT_EQ(inputs_but_probes(), inputs_before);
}

}  // namespace
