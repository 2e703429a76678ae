/*
 * Checks how a shot gets its OBS input names from its id and name, and what goes along with them:
 * defaults, placement on refresh, the second input and the settings copied between shots. The
 * names rest on the short id, the first eight hex digits, so the last test makes sure that new ids
 * do not share one.
 */
#include "show_records/live/layers.h"
#include "show_records/live/shot_names.h"

#include <gtest/gtest.h>

namespace {

// The text must be a well-formed UUID, since the parse result is unwrapped without a check.
app::ShotId id_from_hex(std::string_view hex) { return korvane::Uuid::parse(hex).value(); }

TEST(ShotNames, InputNamesCarryTheShortIdAndTheTrimmedName) {
    const auto id = id_from_hex("0a1b2c3d-4e5f-4a00-8000-000000000001");
    // White space is trimmed at both ends, Unicode spaces included, but kept inside the name. If
    // nothing remains, the dash goes too, leaving the bare prefix and short id.
    struct Case {
        std::string name;
        std::string main;
        std::string background;
    } cases[] = {
        {"  Stage cam \t", "shot-0a1b2c3d \u2014 Stage cam", "shot-0a1b2c3d-bg \u2014 Stage cam"},
        {"", "shot-0a1b2c3d", "shot-0a1b2c3d-bg"},
        {"   ", "shot-0a1b2c3d", "shot-0a1b2c3d-bg"},
        {"\u00a0\u2003", "shot-0a1b2c3d", "shot-0a1b2c3d-bg"},  // Unicode white space only
        {"Two  words", "shot-0a1b2c3d \u2014 Two  words", "shot-0a1b2c3d-bg \u2014 Two  words"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shot::input_name(id, c.name), c.main) << c.name;
        EXPECT_EQ(shot::background_input_name(id, c.name), c.background) << c.name;
    }
    // The portrait name is built from the id alone, so renaming a shot does not change it.
    EXPECT_EQ(shot::portrait_input_name(id), "shot-0a1b2c3d \u00b7 9:16");
    EXPECT_EQ(shot::short_id(id_from_hex("00000000-0000-4000-8000-000000000000")), "00000000");
}

TEST(ShotNames, NewShotsHaveTheirDefaultsAndDistinctInputNames) {
    auto a = app::Shot::make("Cam", show::SourceType::Camera, "dev0");
    auto b = app::Shot::make("Cam", show::SourceType::Camera, "dev0");
    // Name, kind and device are the same for both shots, so the difference can come only from the
    // id.
    EXPECT_NE(a.input_name, b.input_name);
    EXPECT_EQ(a.input_name, shot::input_name(a.id, "Cam"));
    EXPECT_EQ(a.background_input_name, shot::background_input_name(a.id, "Cam"));
    EXPECT_TRUE(a.hold_last_frame);
    EXPECT_FALSE(a.looping);
    EXPECT_EQ(a.volume, 1.0f);
    EXPECT_EQ(a.audio_monitor, show::AudioMonitor::MonitorAndOutput);
    EXPECT_EQ(a.fill_mode, show::FillMode(show::FillMode::SolidColor{{0, 0, 0}}));
    EXPECT_EQ(a.lower_third_hide_after_secs, 0.0f);
    EXPECT_EQ(a.zoom, (std::array<float, 2>{1.0f, 1.0f}));
    EXPECT_FALSE(a.shares_input);
}

TEST(ShotNames, RefreshingNamesPlacesOnlyLowerThirds) {
    auto lower = app::Shot::make("Name", show::SourceType::LowerThird, "");
    lower.placement = show::Placement::Fullscreen{};
    // The input names are stored fields, so a new name reaches them when refresh_input_names runs.
    // For a lower third that call also sets the placement: the standard one without an argument,
    // replacing Fullscreen here, or else the one passed in.
    lower.name = "Renamed";
    lower.refresh_input_names();
    EXPECT_EQ(lower.placement, show::Placement(show::Placement::LowerThird{}));
    EXPECT_EQ(lower.input_name, shot::input_name(lower.id, "Renamed"));
    const show::Placement corner = show::Placement::Corner{show::Corner::TopLeft, 0.3f, {20, 20}};
    lower.refresh_input_names(corner);
    EXPECT_EQ(lower.placement, corner);

    // Other kinds keep the placement they have, even one a lower third would lose.
    auto title = app::Shot::make("T", show::SourceType::Title, "");
    title.placement = corner;
    title.refresh_input_names();
    EXPECT_EQ(title.placement, corner);
}

TEST(ShotNames, OnlySlideShowsLowerThirdsAndCamerasWithAMicHaveASecondInput) {
    auto camera = app::Shot::make("Cam", show::SourceType::Camera, "dev0");
    EXPECT_FALSE(camera.second_input());
    // The microphone is what gives a camera its second input. That input takes the background name
    // and reports background_item_a as its item_a, hence 5.
    camera.mic_device = "mic0";
    camera.background_item_a = 5;
    auto second = camera.second_input();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->name, camera.background_input_name);
    EXPECT_EQ(second->item_a, 5);
    EXPECT_TRUE(app::Shot::make("S", show::SourceType::SlideShow, "").second_input());
    EXPECT_TRUE(app::Shot::make("L", show::SourceType::LowerThird, "").second_input());
    EXPECT_FALSE(app::Shot::make("V", show::SourceType::Video, "a.mp4").second_input());
}

TEST(ShotNames, SharedSettingsCopyOnlyWhatBelongsToTheInput) {
    auto from = app::Shot::make("A", show::SourceType::Camera, "dev1");
    from.volume = 0.5f;
    from.muted = true;
    from.mask = show::MaskShape::Circle;
    from.placement = show::Placement::LowerThird{};
    auto to = app::Shot::make("B", show::SourceType::Camera, "dev0");
    // The source, volume, mute and mask belong to the input and are copied; name and placement
    // belong to the shot and stay. The target is both the object and the second argument.
    to.copy_shared_settings(from, to);
    EXPECT_EQ(to.source_ref, "dev1");
    EXPECT_EQ(to.volume, 0.5f);
    EXPECT_TRUE(to.muted);
    EXPECT_EQ(to.mask, show::MaskShape::Circle);
    EXPECT_EQ(to.name, "B");
    EXPECT_EQ(to.placement, show::Placement());
}

TEST(ShotNames, FreshIdsAvoidTakenShortIds) {
    std::vector<app::ShotId> taken;
    // Each new id is checked against those made so far. Two shots with the same short id and the
    // same name would end up with the same input name.
    for (int i = 0; i < 200; ++i) taken.push_back(shot::fresh_id(taken));
    std::set<std::string> shorts;
    for (const auto& id : taken) shorts.insert(shot::short_id(id));
    // The set drops repeats, so equal sizes mean that no two short ids match.
    EXPECT_EQ(shorts.size(), taken.size());
}

}  // namespace
