// The plugin's level reports as the App keeps them: levels, balances, loud moments, the end of a
// list at an unnamed entry, and the word when the reports come back after they stopped.
#include "app/audio/audio_desk.h"
#include "app/desk_hooks/level_reports.h"
#include "fakes.h"
#include "headless.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

using namespace app_test;
using Json = nlohmann::json;

namespace {

// Builds one element of the report's "levels" array. Without channels the "channel_peaks" key is
// left out altogether, not sent as an empty list. With {-12, -18} it becomes [{"db": -12}, {"db":
// -18}], in the order given.
Json entry(const char* name, double peak, std::vector<double> channels = {}) {
    Json e = {{"name", name}, {"peak_db", peak}, {"on_program", true}};
    if (!channels.empty()) {
        Json list = Json::array();
        for (double db : channels) list.push_back({{"db", db}});
        e["channel_peaks"] = list;
    }
    return e;
}

}  // namespace

// A balance is the channel's peak minus the entry's peak, held between -100 and 0. For peak -12, a
// channel at -18 gives -6 and one at -10 gives +2, held at 0; for peak -1, a channel at -150 gives
// -149, held at -100. In the silence case the plain difference would be -20.1 for the second
// channel, yet both sides must come out as 0.
TEST(LevelReports, BalancesAreEachChannelAgainstTheLevelAndSilenceIsCentred) {
    struct Case {
        const char* what;
        Json entry;
        // Empty means that the map must hold no balance for "mic" at all, which is not the same as
        // a centred {0, 0}.
        std::optional<std::pair<float, float>> balance;
    } cases[] = {
        {"left louder", entry("mic", -12, {-12, -18}), std::pair{0.0f, -6.0f}},
        {"a channel above the level is held at 0", entry("mic", -12, {-10, -30}), std::pair{0.0f, -18.0f}},
        {"far below is held at -100", entry("mic", -1, {-1, -150}), std::pair{0.0f, -100.0f}},
        {"silence at -99.9 is centred", entry("mic", -99.9, {-99.9, -120}), std::pair{0.0f, 0.0f}},
        {"one channel has no balance", entry("mic", -12, {-12}), std::nullopt},
    };
    for (const auto& c : cases) {
        app::LevelReports reports;
        // An older balance is put in first, so the one-channel case shows that the report removes
        // it. With an empty map that case would pass even if an outdated balance were left
        // standing.
        reports.input_balance["mic"] = {-3.0f, -3.0f};
        app::take_plugin_levels(reports, Json{{"levels", Json::array({c.entry})}}, app::Clock::time_point{});
        // The count comes before the index because operator[] on a map inserts a missing key, and
        // a removed balance would then read as {0, 0} instead of nothing.
        EXPECT_EQ(reports.input_balance.count("mic") ? std::optional(reports.input_balance["mic"]) : std::nullopt,
                  c.balance)
            << c.what;
        // A missing level would be inserted here as 0, which is no case's peak, so it still fails.
        EXPECT_FLOAT_EQ(reports.input_levels["mic"], c.entry["peak_db"].get<float>()) << c.what;
    }
}

TEST(LevelReports, AnUnnamedEntryEndsTheListAndOnlyLoudLevelsAreRemembered) {
    app::LevelReports reports;
    // Seven seconds past the clock's default time, so a time stamp left at its default can't pass
    // for this one.
    const auto at = app::Clock::time_point{} + std::chrono::seconds(7);
    Json unnamed = {{"peak_db", -3.0}};
    // A named entry whose level is not a number is passed over and the list goes on: "music",
    // which comes after it, is still read. Only the entry without a name stops the reading.
    Json no_level = {{"name", "broken"}, {"peak_db", std::numeric_limits<double>::quiet_NaN()}};
    app::take_plugin_levels(
        reports, Json{{"levels", Json::array({entry("cam", -10), no_level, entry("music", -25), unnamed, entry("late", -5)})}},
        at);
    EXPECT_EQ(reports.input_levels.size(), 2u);
    EXPECT_FALSE(reports.input_levels.count("late")) << "after the unnamed entry nothing is read";
    EXPECT_FALSE(reports.input_levels.count("broken"));
    // Asserted because the next line indexes the map and would insert an entry that isn't there.
    // The two sides of the loudness limit are "cam" at -10, remembered, and "music" at -25, not.
    ASSERT_TRUE(reports.last_loud.count("cam"));
    EXPECT_EQ(reports.last_loud["cam"].second, at);
    EXPECT_FALSE(reports.last_loud.count("music")) << "-25 dB is not loud";
    // A quiet input still gets the time of its level; only the loud moment is withheld.
    EXPECT_EQ(reports.input_level_at["music"], at);
    EXPECT_TRUE(reports.companion_answered);
    EXPECT_EQ(reports.last_levels_at, at);
}

TEST(LevelReports, ReportsThatComeBackAfterAGapSaySoOnce) {
    app::LevelReports reports;
    // Set by hand in place of waiting out a gap. The first report answers true and clears the
    // state, so the second answers false; an empty list is enough to count as a report.
    reports.levels_lost = true;
    EXPECT_TRUE(app::take_plugin_levels(reports, Json{{"levels", Json::array()}}, app::Clock::time_point{}));
    EXPECT_FALSE(app::take_plugin_levels(reports, Json{{"levels", Json::array()}}, app::Clock::time_point{}));
}

// The plugin's event as the OBS layer passes it on moves the App's levels and balances, and the
// mixer strips' meters.
TEST(LevelReports, ThePluginsEventMovesTheAppsLevelsAndBalances) {
    Headless ui;
    Rig rig;
    ui.frame(*rig.app);
    rig.connect_now();
    ui.frame(*rig.app);
    // The louder side serves as the entry's peak, so one side's balance is always 0: (-12, -15)
    // gives level -12 and balance {0, -3}, and (-30, -20) gives level -20 and balance {-10, 0}.
    auto report = [&](double left, double right) {
        obs::ui_event::PluginAudioLevels e{Json{{"levels", Json::array({entry("mic", std::max(left, right), {left, right})})}}};
        // The event only waits in the queue here. The frame that follows takes it in, so the
        // checks after report() see the new levels.
        rig.obs->news.push_back(app::obs_news::Event{std::move(e)});
        ui.frame(*rig.app);
    };
    report(-12, -15);
    EXPECT_FLOAT_EQ(rig.app->audio_desk().level_reports().input_levels.at("mic"), -12.0f);
    EXPECT_FLOAT_EQ(rig.app->audio_desk().level_reports().input_balance.at("mic").second, -3.0f);
    // The mixer's strips meter from the audio desk: it hears the same.
    ui.frame(*rig.app);
    // Asserted first because at() throws on a missing key, which would end the test without this
    // message.
    ASSERT_TRUE(rig.app->audio_desk().input_levels().contains("mic")) << "the strips' meters never hear the plugin";
    EXPECT_FLOAT_EQ(rig.app->audio_desk().input_levels().at("mic"), -12.0f);
    EXPECT_FLOAT_EQ(rig.app->audio_desk().input_channel_offsets().at("mic").second, -3.0f);
    report(-30, -20);
    EXPECT_FLOAT_EQ(rig.app->audio_desk().level_reports().input_levels.at("mic"), -20.0f);
    EXPECT_FLOAT_EQ(rig.app->audio_desk().level_reports().input_balance.at("mic").first, -10.0f);
    // Nothing marked the reports as lost between the two calls, so the second must not be
    // announced as a recovery.
    EXPECT_NE(rig.app->status().history.back().text, "Companion Plugin audio stream recovered.");
}

TEST(LevelReports, ReportsThatStopWithSoundOnAirCountAsStoppedOnceUntilTheyComeBack) {
    using namespace std::chrono_literals;
    const app::Clock::time_point t0{std::chrono::hours(1)};
    app::LevelReports reports;
    EXPECT_FALSE(app::levels_went_stale(reports, true, t0 + 10s)) << "the plugin never reported: nothing to miss";
    // An empty list is enough to start the count: from here on the last report is the one at t0.
    app::take_plugin_levels(reports, Json{{"levels", Json::array()}}, t0);
    struct Case {
        std::chrono::milliseconds after;
        bool sound_staged;
        bool stale;
    };
    // The cases share one LevelReports, so their order matters. 2999 ms is too early; 3000 ms
    // without sound answers false and doesn't use up the one notice; the same 3000 ms with sound
    // answers true; at 9000 ms the stop has already been told. With the last two swapped, both
    // would fail.
    for (const auto& c : std::vector<Case>{{2999ms, true, false}, {3000ms, false, false}, {3000ms, true, true}, {9000ms, true, false}})
        EXPECT_EQ(app::levels_went_stale(reports, c.sound_staged, t0 + c.after), c.stale) << c.after.count();
    // The return of the reports ends the stopped state and restarts the count, so one second
    // later, at t0 + 11s, nothing is stale.
    EXPECT_TRUE(app::take_plugin_levels(reports, Json{{"levels", Json::array()}}, t0 + 10s)) << "recovered";
    EXPECT_FALSE(app::levels_went_stale(reports, true, t0 + 11s));
}
