/*
 * Checks the sound filters from their plain values up to the commands sent to OBS. The global
 * stack is copied to the inputs staged on a bus by a sync in frame(), at most every two seconds of
 * the test's clock, and later edits go to the inputs it has reached. The filters of a single layer
 * are instead loaded from OBS for the open panel. Replies from OBS arrive when pump() runs, and
 * take_calls() hands over the recorded commands and empties the record.
 */
#include "fixture.h"
#include "app/show/edited_copies.h"

#include <gmock/gmock.h>

namespace {

using audio_test::AudioFixture;
using show::SourceType;
using ::testing::ElementsAre;
namespace fc = app::filter_change;

// The dumped text is compared because the JSON library treats 60 and 60.0 as equal, so comparing
// values would miss a changed number type. An unknown kind gives an empty object.
TEST(FilterModel, DefaultsKeepIntegersAndFloatsApart) {
    struct Case {
        const char* kind;
        const char* json;
    };
    const Case cases[] = {
        {"gain_filter", R"({"db":0.0})"},
        {"limiter_filter", R"({"release_time":60,"threshold":-3.0})"},
        {"compressor_filter", R"({"attack_time":6,"output_gain":0.0,"ratio":10.0,"release_time":60,"threshold":-18.0})"},
        {"noise_gate_filter",
         R"({"attack_time":25,"close_threshold":-32.0,"hold_time":200,"open_threshold":-26.0,"release_time":150})"},
        {"noise_suppress_filter_v2", R"({"method":"rnnoise","suppress_level":-30.0})"},
        {"something_else", "{}"},
    };
    for (const auto& c : cases) EXPECT_EQ(app::audio_filter_default_settings(c.kind).dump(), c.json) << c.kind;
}

TEST(FilterModel, DisplayOrderPutsTheFiveFirstAndKeepsOthersInListOrder) {
    std::vector<app::AudioFilter> filters;
    for (const char* name : {"Korvane level", "Limiter", "Echo", "Noise Suppression", "Gain"})
        filters.push_back({name, "x", {}, true});
    // All entries share the kind "x", so it is the name that decides the place. "Korvane level"
    // and "Echo" are not among the fixed names and follow in the order they were listed.
    EXPECT_THAT(app::filter_display_names(filters),
                ElementsAre("Noise Suppression", "Gain", "Limiter", "Korvane level", "Echo"));
}

TEST(FilterModel, ChangesReadFromJsonAndBadOnesSayWhy) {
    EXPECT_EQ(*app::filter_change_from_json(nlohmann::json::parse(R"({"Add": {"kind": "gain_filter", "name": "Gain"}})")),
              app::FilterChange(fc::Add{"gain_filter", "Gain"}));
    EXPECT_EQ(*app::filter_change_from_json(nlohmann::json::parse(R"({"SetEnabled": {"name": "Gain", "enabled": false}})")),
              app::FilterChange(fc::SetEnabled{"Gain", false}));
    // The rejected inputs are an unknown change, a missing name, a missing enabled flag, something
    // that is not an object, and two changes in one object.
    for (const char* bad : {R"({"Move": {"name": "Gain"}})", R"({"Remove": {}})", R"({"SetEnabled": {"name": "G"}})",
                            "[1]", R"({"Add": {"name": "G"}, "Remove": {"name": "G"}})"})
        EXPECT_FALSE(app::filter_change_from_json(nlohmann::json::parse(bad))) << bad;
}

using GlobalFilters = AudioFixture;

TEST_F(GlobalFilters, AFreshStartHoldsTheLimiterAndEditsWithoutTargetsSendNothing) {
    ASSERT_EQ(audio.global_filters().size(), 1u);
    EXPECT_EQ(app::filter_text(audio.global_filters()[0]), R"(Limiter(limiter_filter, on) {"release_time":60,"threshold":-3.0})");
    rows({"Clips"});
    add(0, "Clip", SourceType::Video);
    // Nothing has been synced yet, so there is no input to send to and the edits change the stored
    // stack alone. New settings are merged into the old ones: threshold becomes -6.0 and
    // release_time stays 60.
    audio.apply_global_filter_changes({fc::Add{"gain_filter", "Gain"}, fc::Add{"limiter_filter", "Limiter"},
                                       fc::SetSettings{"Limiter", {{"threshold", -6.0}}}});
    EXPECT_TRUE(take_calls().empty());
    ASSERT_EQ(audio.global_filters().size(), 2u);  // the second Limiter was not added
    EXPECT_EQ(audio.global_filters()[0].settings.dump(), R"({"release_time":60,"threshold":-6.0})");
}

// Of the three staged shots just the clip has sound, so it is the sole target at first, and being
// in Preview is enough.
TEST_F(GlobalFilters, TheStackReachesStagedSoundsEveryTwoSeconds) {
    rows({"Clips", "Pictures", "Cams"});
    add(0, "Clip", SourceType::Video);
    add(1, "Logo", SourceType::Image);
    add(2, "Cam", SourceType::Camera);  // no microphone: no sound
    in_preview(0, 0);
    on_program(1, 0);
    on_program(2, 0);
    frame();
    EXPECT_TRUE(take_calls("add filter").empty());  // not yet two seconds
    // One millisecond short of the interval, then exactly on it: the sync is due at 2000 ms, not
    // after it.
    clock += std::chrono::milliseconds(1999);
    frame();
    EXPECT_TRUE(take_calls("add filter").empty());
    clock += std::chrono::milliseconds(1);
    frame();
    const auto& input = shot(0, 0).input_name;
    EXPECT_THAT(take_calls("add filter"), ElementsAre("add filter [Limiter] to [" + input + "]"));
    EXPECT_THAT(obs.inputs[input].filters, ElementsAre(audio.global_filters()[0]));
    // A target keeps its filters; nothing new to serve: nothing sent.
    clock += std::chrono::seconds(3);
    frame();
    EXPECT_TRUE(take_calls("add filter").empty());

    // Not connected: no sync, and the clock of the last sync stays.
    obs.connected = false;
    in_preview(2, 0);
    app::edit_shot_copy(model, shot(2, 0).id, [&](app::Shot& edited) { edited.mic_device = "mic"; });
    app::edit_shot_copy(model, shot(2, 0).id, [&](app::Shot& edited) { edited.background_input_name = "Cam mic"; });
    // The interval runs out while disconnected. The frame after the connection is back sends at
    // once without the clock moving, which shows that the skipped sync did not restart the wait.
    // The clip already has the stack, so the camera's microphone is the one addressed.
    clock += std::chrono::seconds(3);
    frame();
    EXPECT_TRUE(take_calls("add filter").empty());
    obs.connected = true;
    frame();
    EXPECT_THAT(take_calls("add filter"), ElementsAre("add filter [Limiter] to [Cam mic]"));

    // A new OBS session: a restarted OBS made the inputs again, each gets the stack anew.
    audio.forget_global_filter_targets();
    clock += std::chrono::seconds(2);
    frame();
    // Input names are made by the fixture and the targets are listed in sorted order, so min and
    // max build the expected text whichever name comes first.
    EXPECT_THAT(take_calls("add filter"),
                ElementsAre("add filter [Limiter] to [" + std::min(input, std::string("Cam mic")) + ", " +
                            std::max(input, std::string("Cam mic")) + "]"));
}

TEST_F(GlobalFilters, EachStagedSoundGetsTheStackOnceMutedOrSilentAndStagingItAgainAddsNothing) {
    rows({"Clips", "Feeds"});
    add(0, "Clip", SourceType::Video);
    app::edit_shot_copy(model, add(1, "Feed", SourceType::NdiSource).id, [&](app::Shot& edited) {
        edited.muted = true;
    });
    app::edit_shot_copy(model, shot(1, 0).id, [&](app::Shot& edited) { edited.volume = 0; });
    in_preview(0, 0);
    // One input on two buses must still be named once in the command.
    on_program(0, 0);  // in both scenes
    on_program(1, 0);
    clock += std::chrono::seconds(2);
    frame();
    const auto clip = shot(0, 0).input_name, feed = shot(1, 0).input_name;
    EXPECT_THAT(take_calls("add filter"), ElementsAre("add filter [Limiter] to [" + std::min(clip, feed) + ", " +
                                          std::max(clip, feed) + "]"));

    model.put_on_program(0, std::nullopt);
    model.put_in_preview(0, std::nullopt);
    clock += std::chrono::seconds(2);
    // A sync with the clip on no bus. Its input stays known as a target, so staging it again does
    // not add a second Limiter.
    frame();
    in_preview(0, 0);
    clock += std::chrono::seconds(2);
    frame();
    EXPECT_TRUE(take_calls("add filter").empty());
}

TEST_F(GlobalFilters, EditsGoToEveryTargetStillInUse) {
    rows({"Clips", "Gone"});
    add(0, "One", SourceType::Video);
    add(0, "Two", SourceType::Video);
    add(1, "Gone", SourceType::Video);
    on_program(0, 0);
    in_preview(0, 1);
    on_program(1, 0);
    clock += std::chrono::seconds(2);
    frame();
    // One target for each of the three staged inputs; the sync has to reach them before the edits
    // below have anywhere to go.
    ASSERT_EQ(audio.global_filter_targets().size(), 3u);
    // The third target's input is no shot's any more.
    app::edit_shot_copy(model, shot(1, 0).id, [&](app::Shot& edited) { edited.input_name = "renamed input"; });
    channel->send(obs::ui_event::FilterEditResult{"old"});
    pump();
    ASSERT_EQ(audio.global_filter_error(), "old");
    // Drops the commands of the first sync, so the exact list below holds those of the edits.
    take_calls();
    // The targets in the set's order.
    const auto targets = "[" + std::min(shot(0, 0).input_name, shot(0, 1).input_name) + ", " +
                         std::max(shot(0, 0).input_name, shot(0, 1).input_name) + "]";

    // The changes are sent in the order given, one command each. The settings command carries just
    // the changed key and not the merged settings. Applying them also clears the earlier error and
    // drops the target whose input no shot uses any more, without waiting for a frame.
    audio.apply_global_filter_changes({fc::SetSettings{"Limiter", {{"threshold", -6.0}}},
                                       fc::SetEnabled{"Limiter", false}, fc::Add{"gain_filter", "Gain"},
                                       fc::Remove{"Limiter"}});
    EXPECT_FALSE(audio.global_filter_error());
    EXPECT_EQ(audio.global_filter_targets().size(), 2u);
    EXPECT_THAT(take_calls(), ElementsAre("set filter settings Limiter {\"threshold\":-6.0} on " + targets,
                                          "set filter enabled Limiter false on " + targets,
                                          "add filter [Gain] to " + targets, "remove filter Limiter from " + targets));
    // The Limiter went; the Gain stays with its defaults.
    ASSERT_EQ(audio.global_filters().size(), 1u);
    EXPECT_EQ(app::filter_text(audio.global_filters()[0]), R"(Gain(gain_filter, on) {"db":0.0})");
}

using LayerFilters = AudioFixture;

TEST_F(LayerFilters, ALayerPanelLoadsAndEditsItsInputsList) {
    rows({"Clips", "Other"});
    add(0, "Clip", SourceType::Video);
    add(1, "Song", SourceType::Audio);
    on_program(0, 0);
    in_preview(1, 0);
    const auto input = shot(0, 0).input_name;
    // Put straight into the fake OBS, so finding it in the panel proves that the list was read
    // from there.
    obs.inputs[input].filters.push_back({"Korvane level", "gain_filter", {{"db", 2.0}}, true});

    audio.open_layer_filters(0);
    channel->send(obs::ui_event::FilterEditorNote{0, "old"});
    pump();
    ASSERT_EQ(audio.layer_filter_error(), "old");
    // Opening the panel again clears the old list and error at once; the new list is there after
    // the next pump(). In between, no list means "not loaded yet", which differs from an empty
    // one.
    audio.open_layer_filters(0);
    EXPECT_FALSE(audio.layer_filter_list());
    EXPECT_FALSE(audio.layer_filter_error());
    pump();
    ASSERT_TRUE(audio.layer_filter_list());
    EXPECT_EQ(audio.layer_filter_list()->size(), 1u);

    // The change goes out with the row and the input it was made for, and the list is read again
    // afterwards, now with the default settings filled in.
    audio.apply_layer_filter_change(0, input, {fc::Add{"limiter_filter", "Limiter"}});
    pump();
    ASSERT_EQ(audio.layer_filter_list()->size(), 2u);
    EXPECT_EQ(app::filter_text(audio.layer_filter_list()->at(1)),
              R"(Limiter(limiter_filter, on) {"release_time":60,"threshold":-3.0})");

    // A list or failure for a row the panel has left is dropped.
    audio.open_layer_filters(1);
    audio.apply_layer_filter_change(0, input, {fc::Remove{"Limiter"}});
    channel->send(obs::ui_event::FilterEditorNote{0, "late failure"});
    pump();
    ASSERT_TRUE(audio.layer_filter_list());
    EXPECT_TRUE(audio.layer_filter_list()->empty());  // row 1's input has none
    EXPECT_FALSE(audio.layer_filter_error());
}

}  // namespace
