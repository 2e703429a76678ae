// A show's shots made in request batches against the real OBS: every shot exists once, hidden in
// both show scenes and placed; one OBS refuses is that shot's own error and the rest are made; an
// input already there goes the one-shot way in the same call.
#include "shots_fixture.h"

#include "obs/shots/shot_batch.h"
#include "obsws/request_tap.h"
#include "show_records/text_limits.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>

namespace {

using shots_test::ShotsInObs;

TEST_F(ShotsInObs, AShowsShotsAreMadeInBatchesEachOnceAndARefusalIsThatShotsOwnError) {
    std::vector<obs::ObsShot> shots;
    for (int i = 0; i < 30; ++i) {  // more than one job's chunk
        auto shot = shot_of(show::SourceType::Image, "Box " + std::to_string(i), static_cast<std::uint8_t>(i));
        shot.id[2] = 0xb7;
        shot.image_mode = show::ImageMode::SolidColor;
        shot.solid_color = {0, static_cast<std::uint8_t>(i), 255};
        shot.placement = show::Placement::Corner{show::Corner::TopLeft, 0.25f, {20.0f, 20.0f}};
        shot.opacity = i % 2 ? 0.5f : 1.0f;
        shots.push_back(std::move(shot));
    }
    auto refused = shot_of(show::SourceType::Video, "Nameless", 0xf0);
    refused.source_ref = "/nowhere/clip.mp4";
    refused.input_name.clear();  // OBS takes no input without a name
    shots.insert(shots.begin() + 20, refused);
    // An input OBS already has (a leftover of an earlier run) is adopted with the shot's settings.
    auto kept = shot_of(show::SourceType::Image, "Kept", 0xf1);
    kept.image_mode = show::ImageMode::SolidColor;
    kept.solid_color = {255, 0, 0};
    inspect->call("CreateInput", {{"sceneName", "Korvane A"}, {"inputName", kept.input_name},
                                  {"inputKind", "color_source_v3"}, {"sceneItemEnabled", false}});
    shots.insert(shots.begin() + 5, kept);
    auto title = shot_of(show::SourceType::Title, "Words", 0xf2);
    title.source_ref = "Hello";
    shots.push_back(title);

    obs::create_shots(*obs_handle, shots);
    auto reports = settle();

    std::map<obs::ShotId, obs::ui_event::ShotCreated> created;
    for (const auto& made : reports.created) EXPECT_TRUE(created.emplace(made.shot, made).second) << "made twice";
    EXPECT_EQ(created.size(), shots.size() - 1);
    std::vector<std::pair<obs::ShotId, std::string>> refusals;
    for (const auto& event : reports.all)
        if (auto* r = std::get_if<obs::ui_event::ShotRefused>(&event)) refusals.emplace_back(r->shot, r->reason);
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_EQ(refusals[0].first, refused.id);
    EXPECT_FALSE(refusals[0].second.empty());
    ASSERT_EQ(reports.errors.size(), 1u);
    EXPECT_EQ(reports.errors[0], "create shot 'Nameless': " + refusals[0].second);

    auto listed = [&](const char* scene) {
        std::map<std::string, std::vector<obs::ItemId>> items;
        const auto reply = inspect->call("GetSceneItemList", {{"sceneName", scene}});
        for (const auto& item : reply["sceneItems"]) {
            items[item["sourceName"].get<std::string>()].push_back(item["sceneItemId"].get<obs::ItemId>());
            EXPECT_FALSE(item["sceneItemEnabled"].get<bool>()) << item.dump();
        }
        return items;
    };
    auto in_a = listed("Korvane A");
    auto in_b = listed("Korvane B");
    for (const auto& shot : shots) {
        if (shot.id == refused.id) continue;
        auto made = created.find(shot.id);
        ASSERT_NE(made, created.end()) << shot.name;
        EXPECT_EQ(in_a[shot.input_name], std::vector<obs::ItemId>{made->second.item_a}) << shot.name;
        EXPECT_EQ(in_b[shot.input_name], std::vector<obs::ItemId>{made->second.item_b}) << shot.name;
        EXPECT_TRUE(made->second.problems.empty()) << shot.name << ": " << made->second.problems.front();
    }
    // Each build is kept for the shot's next edit to start from, batched or alone.
    const auto serial = obs_handle->client()->serial();
    for (const auto& shot : shots)
        EXPECT_EQ(obs_handle->shot_ledger()->sent(serial, shot.id).has_value(), shot.id != refused.id) << shot.name;
    // Settings, placement and look as the one-shot build gives them.
    auto box = created.at(shots[30].id);
    auto t = transform("Korvane B", box.item_b);
    EXPECT_FLOAT_EQ(t["positionX"].get<float>(), 20.0f);
    EXPECT_FLOAT_EQ(t["boundsWidth"].get<float>(), 480.0f);
    EXPECT_EQ(inspect->call("GetInputSettings", {{"inputName", kept.input_name}})["inputSettings"]["color"]
                  .get<std::uint32_t>(),
              0xFF0000FFu);
    for (int i : {30, 31}) {
        auto want = shots[i].opacity < 1.0f ? std::vector<std::string>{"Opacity"} : std::vector<std::string>{};
        EXPECT_EQ(filters(shots[i].input_name), want) << shots[i].name;
    }
}

// A colour's size is the canvas its settings give it: the batch places its items, crop and zoom
// included, without asking OBS for the source's size.
TEST_F(ShotsInObs, AShowsColoursArePlacedInTheirBatchWithoutAskingTheirSize) {
    std::vector<obs::ObsShot> shots;
    for (int i = 0; i < 3; ++i) {
        auto shot = shot_of(show::SourceType::Image, "Fill " + std::to_string(i), static_cast<std::uint8_t>(0x40 + i));
        shot.id[2] = 0xc3;
        shot.image_mode = show::ImageMode::SolidColor;
        shot.solid_color = {10, 20, static_cast<std::uint8_t>(30 * i)};
        shots.push_back(std::move(shot));
    }
    shots[1].zoom[0] = {2.0f, 0.5f, 0.5f};
    std::atomic<int> size_reads = 0;
    obsws::set_request_tap([&](const std::string& type, const nlohmann::json&) {
        if (type == "GetSceneItemTransform") ++size_reads;
    });
    obs::create_shots(*obs_handle, shots);
    auto reports = settle();
    obsws::set_request_tap(nullptr);
    EXPECT_EQ(size_reads.load(), 0);
    ASSERT_EQ(reports.created.size(), shots.size());
    const auto canvas = obs_handle->canvas_size();
    for (const auto& made : reports.created) {
        EXPECT_TRUE(made.problems.empty()) << made.problems.front();
        auto b = transform("Korvane B", made.item_b);
        EXPECT_FLOAT_EQ(b["boundsWidth"].get<float>(), canvas.width);
        EXPECT_FLOAT_EQ(b["boundsHeight"].get<float>(), canvas.height);
        EXPECT_EQ(b["cropLeft"].get<int>(), 0);
        auto a = transform("Korvane A", made.item_a);
        const bool zoomed = made.shot == shots[1].id;
        EXPECT_EQ(a["cropLeft"].get<int>(), zoomed ? static_cast<int>(canvas.width / 4) : 0);
        EXPECT_EQ(a["cropTop"].get<int>(), zoomed ? static_cast<int>(canvas.height / 4) : 0);
    }
}

// A shot this OBS has no kind for is refused before anything is queued; among a show's many shots
// the error line names it, and the others are still made.
TEST_F(ShotsInObs, AShotWithoutAKindAmongAShowsShotsIsNamedInItsErrorAndTheRestAreMade) {
    const auto kinds = obs_handle->input_kinds();
    auto without_colour = kinds;
    without_colour.erase(obs::InputRole::SolidColour);
    obs_handle->input_kinds_cell()->set(without_colour);
    auto colour = shot_of(show::SourceType::Image, "Backdrop", 0xe0);
    colour.image_mode = show::ImageMode::SolidColor;
    auto words = shot_of(show::SourceType::Title, "Words", 0xe1);
    words.source_ref = "Hello";
    obs::create_shots(*obs_handle, {colour, words});
    auto reports = settle();
    obs_handle->input_kinds_cell()->set(kinds);

    EXPECT_EQ(reports.errors, std::vector<std::string>{"This OBS doesn't offer a Image input kind \xE2\x80\x94 can't "
                                                       "create shot 'Backdrop'."});
    ASSERT_EQ(reports.created.size(), 1u);
    EXPECT_EQ(reports.created[0].shot, words.id);
    EXPECT_EQ(items_of("Korvane A", colour.input_name), 0);
}

// A show opened with words more than OBS can draw (a megabyte of title words from its file): its
// batch makes the other shots, and those words never reach OBS, with the status line saying which.
TEST_F(ShotsInObs, AShowsBatchNeverSendsWordsMoreThanOBSCanDraw) {
    auto credits = shot_of(show::SourceType::Title, "Credits", 0xe0);
    credits.source_ref = std::string(show::longest_text, 'w');
    auto welcome = shot_of(show::SourceType::Title, "Welcome", 0xe1);
    welcome.source_ref = "Welcome";
    obs::create_shots(*obs_handle, {credits, welcome});
    auto reports = settle();
    ASSERT_EQ(reports.created.size(), 1u);
    EXPECT_EQ(reports.created[0].shot, welcome.id);
    EXPECT_FALSE(input_exists(credits.input_name));
    ASSERT_EQ(reports.statuses.size(), 1u);
    EXPECT_TRUE(reports.statuses[0].starts_with("Title \"Credits\" not sent to OBS: these words are more than OBS can draw"))
        << reports.statuses[0];
}

}  // namespace
