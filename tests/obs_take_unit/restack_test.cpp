// The pure parts of staging and the one-shot commands: the restack's moves, per-scene
// visibility entries, and how replies and numbers are read.
#include "obs/media_audio_commands.h"
#include "obs/output_commands.h"
#include "obs/scene_plan.h"
#include "obs/stream_service.h"
#include "private_obs/profile_secrets.h"
#include "show_records/source_kinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

using Json = nlohmann::json;
using obs::ItemId;
using obs::StackMove;

namespace {

// Applies moves to a stack the way OBS's SetSceneItemIndex does.
std::vector<ItemId> after_moves(std::vector<ItemId> stack, const std::vector<StackMove>& moves) {
    // An index counts in the stack as the earlier moves left it, with the item itself already
    // taken out. With {1, 2, 3}, moving 1 to index 2 gives {2, 3} and then {2, 3, 1}.
    for (const auto& move : moves) {
        // The item must be in the stack, since erasing end() is undefined. restack_moves therefore
        // has to leave out ids the scene lacks.
        stack.erase(std::find(stack.begin(), stack.end(), move.item));
        stack.insert(stack.begin() + move.index, move.item);
    }
    return stack;
}

}  // namespace

TEST(Restack, MovesAsTheTableSays) {
    struct Case {
        const char* what;
        std::vector<ItemId> current, order;
        std::vector<StackMove> moves;
    };
    const ItemId X = 1, Y = 2, Z = 3, W = 4;
    // The moves are compared literally, so their order and indexes count as well as the result. In
    // the reversal, {Z, 0} turns X Y Z into Z X Y and {Y, 1} turns that into Z Y X. In the case
    // with unnamed items, X Y Z W becomes W X Y Z and then W Y X Z: X and Z stay in their old
    // order on top.
    std::vector<Case> cases = {
        {"already in order", {X, Y, Z}, {X, Y, Z}, {}},
        {"top item to the bottom is one move", {X, Y, Z}, {Z, X, Y}, {{Z, 0}}},
        {"bottom item to the top is one move", {X, Y, Z}, {Y, Z, X}, {{X, 2}}},
        {"a twice-named item keeps its first place", {X, Y, Z}, {Z, X, Z, Y}, {{Z, 0}}},
        {"an id the scene lacks is ignored", {X, Y, Z}, {99, Z, X, Y}, {{Z, 0}}},
        {"unnamed items go above the named ones", {X, Y, Z, W}, {W, Y}, {{W, 0}, {Y, 1}}},
        {"an empty scene", {}, {X}, {}},
        {"reversal keeps one item and moves the rest", {X, Y, Z}, {Z, Y, X}, {{Z, 0}, {Y, 1}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(obs::restack_moves(c.current, c.order), c.moves) << c.what;
    }
}

TEST(Restack, AnyOrderIsReachedWithTheFewestMoves) {
    // A fixed seed, so a failing round comes back on the next run.
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        // Sizes run from 1 to 9 and start over: round 8 has nine items, round 9 has one. The ids
        // start at 10, so an id can't pass for an index by accident.
        std::vector<ItemId> current(1 + round % 9);
        for (std::size_t i = 0; i < current.size(); ++i) current[i] = static_cast<ItemId>(i + 10);
        std::shuffle(current.begin(), current.end(), random);
        std::vector<ItemId> order = current;
        std::shuffle(order.begin(), order.end(), random);
        // The remainder by size + 1 lets the order be anything from empty to complete. It never
        // grows, so no made-up ids come in.
        order.resize(random() % (order.size() + 1));
        auto moves = obs::restack_moves(current, order);
        auto result = after_moves(current, moves);
        // The named items come first in their order, the rest keep their relative order.
        ASSERT_TRUE(std::equal(order.begin(), order.end(), result.begin()));
        std::vector<ItemId> rest_before, rest_after;
        // Gathers the ids the order doesn't name, bottom first as they stood. The same ids must
        // fill the result above the first order.size() places, in the same sequence.
        for (auto id : current)
            if (std::find(order.begin(), order.end(), id) == order.end()) rest_before.push_back(id);
        rest_after.assign(result.begin() + static_cast<long>(order.size()), result.end());
        ASSERT_EQ(rest_before, rest_after);
        // Each item moves at most once: only those off the longest in-order run.
        std::vector<ItemId> unique_moved;
        for (const auto& m : moves) unique_moved.push_back(m.item);
        // Sorting brings equal ids together, which adjacent_find needs in order to see an item
        // that was moved twice.
        std::sort(unique_moved.begin(), unique_moved.end());
        ASSERT_EQ(std::adjacent_find(unique_moved.begin(), unique_moved.end()), unique_moved.end());
    }
}

TEST(Restack, TheStackIsReadBottomFirstWithTiesById) {
    // The entries are out of order on purpose. Ids 9 and 3 share index 1, so the lower id goes
    // first: 5 at index 0, then 3 and 9, then 7 at index 2. The entry without an id and the bare
    // string are skipped and don't spoil the rest.
    Json reply = {{"sceneItems",
                   {{{"sceneItemId", 7}, {"sceneItemIndex", 2}},
                    {{"sceneItemId", 5}, {"sceneItemIndex", 0}},
                    {{"sceneItemId", 9}, {"sceneItemIndex", 1}},
                    {{"sceneItemId", 3}, {"sceneItemIndex", 1}},
                    {{"sceneItemIndex", 4}},
                    "junk"}}};
    EXPECT_EQ(obs::stack_of_item_list(reply), (std::vector<ItemId>{5, 3, 9, 7}));
    EXPECT_TRUE(obs::stack_of_item_list(Json::object()).empty());
}

TEST(SceneItemEntries, FollowTheProgramSide) {
    using obs::SceneItemEntry;
    // Tuples compare with ==, so the expected entries can be written as plain lists. The order of
    // the entries is part of the comparison.
    auto key = [](const std::vector<SceneItemEntry>& entries) {
        std::vector<std::tuple<ItemId, bool, bool>> out;
        for (const auto& e : entries) out.emplace_back(e.item, e.scene_is_b, e.enabled);
        return out;
    };
    using T = std::vector<std::tuple<ItemId, bool, bool>>;
    // Not explicit and nowhere visible: nothing.
    EXPECT_TRUE(obs::scene_item_entries(1, 2, std::nullopt, std::nullopt, false, false, false, false).empty());
    // Explicit without second items: exactly one entry per scene.
    EXPECT_EQ(key(obs::scene_item_entries(1, 2, std::nullopt, std::nullopt, false, true, false, true)),
              (T{{1, false, true}, {2, true, false}}));
    // Program is B: A is Preview.
    EXPECT_EQ(key(obs::scene_item_entries(1, 2, 11, 12, true, false, true, false)), (T{{1, false, true}, {11, false, true}}));
    // The flags are, in order: Program is B, visible on Program, visible on Preview, explicit.
    // Here both sides are visible, so both scenes get their item and its second item. Above, with
    // Program visibility off and nothing explicit, scene B got no entry at all, not even one that
    // hides.
    EXPECT_EQ(key(obs::scene_item_entries(1, 2, 11, 12, true, true, true, false)),
              (T{{1, false, true}, {11, false, true}, {2, true, true}, {12, true, true}}));
}

TEST(OneShotReading, ReplayBufferLengthIsAStrictWholeNumber) {
    EXPECT_EQ(obs::read_replay_buffer_settings({{"max_time_sec", 20}, {"max_size_mb", 512}})->max_time_sec, 20u);
    EXPECT_EQ(obs::read_replay_buffer_settings({{"max_time_sec", 0}})->max_time_sec, 0u);
    // A missing, negative, fractional or quoted length gives no settings at all rather than a
    // default, and so does a reply that isn't an object. Zero passed above, so it is a real value
    // and not a sign of failure.
    for (const Json& bad : {Json{{"max_size_mb", 512}}, Json{{"max_time_sec", -1}}, Json{{"max_time_sec", 2.5}},
                            Json{{"max_time_sec", "20"}}, Json(nullptr), Json::array()})
        EXPECT_FALSE(obs::read_replay_buffer_settings(bad)) << bad.dump();
}

// The key goes from every field that can hold it (the RTMP login's password, the WHIP token);
// the rest of the service stays.
TEST(OneShotReading, TakingTheKeyBackBlanksEveryFieldThatCanHoldIt) {
    using private_obs::settings_hold_secrets;
    using private_obs::settings_without_secrets;
    EXPECT_EQ(settings_without_secrets({{"server", "rtmp://a"}, {"key", "secret"}, {"use_auth", false}}),
              (Json{{"server", "rtmp://a"}, {"key", ""}, {"use_auth", false}}));
    // "key" is written blank even where the service had none, while the password and the token are
    // blanked where they exist. Null and arrays come back unchanged.
    EXPECT_EQ(settings_without_secrets({{"server", "rtmp://a"}}), (Json{{"server", "rtmp://a"}, {"key", ""}}));
    EXPECT_EQ(settings_without_secrets({{"server", "rtmp://a"}, {"key", "k"}, {"use_auth", true}, {"username", "me"},
                                        {"password", "secret"}}),
              (Json{{"server", "rtmp://a"}, {"key", ""}, {"use_auth", true}, {"username", "me"}, {"password", ""}}));
    EXPECT_EQ(settings_without_secrets({{"server", "https://w"}, {"bearer_token", "secret"}}),
              (Json{{"server", "https://w"}, {"key", ""}, {"bearer_token", ""}}));
    EXPECT_EQ(settings_without_secrets(nullptr), Json(nullptr));
    EXPECT_EQ(settings_without_secrets(Json::array({1})), Json::array({1}));

    // One filled field is enough, even beside a blank key, and a key that is a number counts as
    // well. Blank strings, null and values that aren't objects hold nothing.
    for (const Json& holds : {Json{{"key", "k"}}, Json{{"key", ""}, {"password", "secret"}},
                              Json{{"bearer_token", "t"}}, Json{{"key", 7}}})
        EXPECT_TRUE(settings_hold_secrets(holds)) << holds.dump();
    for (const Json& none : {Json{{"server", "rtmp://a"}}, Json{{"key", ""}, {"password", ""}}, Json{{"key", nullptr}},
                             Json(nullptr), Json::array({"k"})})
        EXPECT_FALSE(settings_hold_secrets(none)) << none.dump();
}

TEST(OneShotReading, MediaPositionsInWholeMilliseconds) {
    struct Case {
        float seconds;
        std::int64_t ms;
    };
    // 0.7f lies slightly below 0.7, so cutting off its exact product would give 699; the reading
    // has to yield 700. Less than half a millisecond becomes 0, and so do negative, infinite and
    // NaN positions, which have no usable whole number.
    for (auto c : {Case{1.5f, 1500}, Case{0.0004f, 0}, Case{-3.0f, 0}, Case{0.7f, 700}, Case{12.5f, 12500},
                   Case{std::nanf(""), 0}, Case{INFINITY, 0}})
        EXPECT_EQ(obs::media_position_ms(c.seconds), c.ms) << c.seconds;
}

TEST(OneShotReading, MonitorChangesAreWrittenAsTheLogSays) {
    EXPECT_EQ(obs::monitor_change_text("Mic", std::string("OBS_MONITORING_TYPE_MONITOR_ONLY"),
                                       show::AudioMonitor::MonitorAndOutput),
              "Audio monitoring for \"Mic\": Some(MonitorOnly) -> MonitorAndOutput");
    // The two sides read "None" for different reasons: on the left the old setting is unknown, on
    // the right monitoring is off. A known old value is wrapped in Some(...), as in the line
    // above.
    EXPECT_EQ(obs::monitor_change_text("Mic", std::nullopt, show::AudioMonitor::Off),
              "Audio monitoring for \"Mic\": None -> None");
}

TEST(OneShotReading, MediaStatusStatesAndTimes) {
    auto playing = obs::media_status_of("clip", {{"mediaState", "OBS_MEDIA_STATE_PLAYING"}, {"mediaDuration", 9000},
                                                 {"mediaCursor", 1200}});
    EXPECT_EQ(playing.state, 1);
    EXPECT_EQ(playing.duration_ms, 9000u);
    EXPECT_EQ(playing.cursor_ms, 1200u);
    // A null duration and a cursor of -1 are read as "no value" and not as 0, so a caller can tell
    // an unknown time from the start of the clip.
    auto stopped = obs::media_status_of("clip", {{"mediaState", "OBS_MEDIA_STATE_STOPPED"}, {"mediaDuration", nullptr},
                                                 {"mediaCursor", -1}});
    EXPECT_EQ(stopped.state, 0);
    EXPECT_FALSE(stopped.duration_ms);
    EXPECT_FALSE(stopped.cursor_ms);
    // The times may be missing altogether without spoiling the state. Together the cases fix the
    // numbers: 0 stopped, 1 playing, 2 paused, 3 ended.
    EXPECT_EQ(obs::media_status_of("c", {{"mediaState", "OBS_MEDIA_STATE_PAUSED"}}).state, 2);
    EXPECT_EQ(obs::media_status_of("c", {{"mediaState", "OBS_MEDIA_STATE_ENDED"}}).state, 3);
}
