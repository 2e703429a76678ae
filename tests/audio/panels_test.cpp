// The mixer strips, the channels window and the filter editor in the headless ImGui harness:
// what a frame draws, and what its clicks and slider entries do to the audio desk.
#include "app/audio/audio_desk.h"
#include "app/show/edited_copies.h"
#include "fixture.h"

#include "app/audio/audio_panels.h"
#include "app/audio/filter_editor.h"
#include "app/harness/panel_runner.h"
#include "support/app_headless.h"

#include <gmock/gmock.h>

namespace {

using audio_test::AudioFixture;
using show::SourceType;
using ::testing::ElementsAre;

// Draws panels without a window, on top of the desk and model of the audio fixture. `draw` hands
// the recorder the clicks and slider entries of one frame, the panel code runs against the real
// desk, and the tests then read the drawn items from `drawn` or the effect from the desk and the
// model.
class AudioPanels : public AudioFixture {
protected:
    app_test::Headless context;
    PanelRunner runner{1400, 800, std::nullopt, false};
    app::ui::Recorder drawn;

    // Both sets are replaced on every call, so a click or an entry lasts for one frame. Without
    // that, a toggle such as Solo would flip back on the next draw.
    void draw(const std::function<void()>& body, std::set<std::string> press = {},
              std::map<std::string, float> enter = {}) {
        drawn.press = std::move(press);
        drawn.enter = std::move(enter);
        runner.frame(body, drawn);
    }
    static app::ui::AudioOutFacts facts_of(bool layer_mode, bool compact = false) {
        app::ui::AudioOutFacts facts;
        facts.layer_mode = layer_mode;
        facts.compact = compact;
        return facts;
    }
    // The panel acts on the desk directly, so after a call with clicks the model already holds the
    // result. What the strip then looks like is read after one more call without clicks.
    void panel(app::ui::AudioOutFacts facts, std::set<std::string> press = {}, std::map<std::string, float> enter = {}) {
        draw([&] { app::ui::audio_out_panel(audio, facts); }, std::move(press), std::move(enter));
    }
    // A label that was not drawn throws and so fails the test with that label in the message,
    // instead of following a null pointer. Use `drawn.has` where absence is the expected outcome.
    const app::ui::DrawnItem& item(std::string_view label, std::string_view kind = {}) {
        const auto* found = drawn.find(label, kind);
        if (!found) throw std::runtime_error("nothing drawn as " + std::string(label));
        return *found;
    }
};

TEST_F(AudioPanels, CompactLayerModeShowsTickedAndSoundingChannelsThenAFiller) {
    rows({"A", "B", "C"});
    for (std::size_t r = 0; r < 3; ++r) add(r, "clip " + std::to_string(r), SourceType::Video);
    frame();
    // Row 2 is ticked while nothing is on Program, so it is the one strip. Once row 0 sounds it
    // comes after the ticked row, not in row order: 2, 0.
    audio.tick_small_mixer_row(2, true);
    EXPECT_THAT(app::ui::strip_rows(audio, true, true), ElementsAre(2));
    on_program(0, 0);
    EXPECT_THAT(app::ui::strip_rows(audio, true, true), ElementsAre(2, 0));
    // With the first flag false neither the tick nor Program matters, and all three rows come back
    // in their own order.
    EXPECT_THAT(app::ui::strip_rows(audio, false, true), ElementsAre(0, 1, 2));

    // The compact mixer has three slots. The strips of rows 2 and 0 take two of them, which leaves
    // "1 free".
    panel(facts_of(true, true));
    EXPECT_EQ(item("1 free", "filler").value, "");
    // No channel at all: three free slots saying so.
    rows({"Pictures"});
    // `rows` replaces the layers, so the shots and channels from above are gone. The frame lets
    // the desk take in the new rows before the panel is drawn.
    frame();
    panel(facts_of(true, true));
    EXPECT_EQ(item("3 free", "filler").value, "No audio inputs present");
}

TEST_F(AudioPanels, AnActiveStripDrivesVolumeMuteSoloAndFilters) {
    rows({"Clips"});
    // The fader shows the volume in decibels: 20 · log10(1.5) is 3.52, drawn as "+3.5 dB".
    app::edit_shot_copy(model, add(0, "Opener", SourceType::Video).id, [&](app::Shot& edited) {
        edited.volume = 1.5f;
    });
    on_program(0, 0);
    frame();
    panel(facts_of(false));
    EXPECT_EQ(item("Audio 1 fader", "slider").value, "+3.5 dB");
    EXPECT_TRUE(drawn.has("🔊"));
    EXPECT_TRUE(drawn.has("🎧 Solo"));
    EXPECT_TRUE(drawn.has("PROGRAM"));

    // The entry goes the other way, from decibels to a volume: 10 to the power of -6/20 is 0.501.
    panel(facts_of(false), {}, {{"Audio 1 fader", -6.0f}});
    EXPECT_NEAR(shot(0, 0).volume, 0.501f, 0.001f);
    panel(facts_of(false), {"🔊"});
    EXPECT_TRUE(shot(0, 0).muted);
    panel(facts_of(false), {"🎧 Solo"});
    // Index 0 is the Program side, where this shot sounds. The Preview side is index 1.
    EXPECT_EQ(audio.solo_monitor()[0], shot(0, 0).id);
    // Drawn again without a click, to see the lit button. A second press of Solo would release it,
    // as its hover text says.
    panel(facts_of(false));
    EXPECT_TRUE(item("🎧 Solo").selected);
    EXPECT_EQ(item("🎧 Solo").hover, "Soloed — click again to release and restore normal monitoring.");
    // The strip's filter button opens the filters of its own row and must leave the global filter
    // window closed.
    panel(facts_of(false), {"🎚"});
    EXPECT_EQ(audio.layer_filters_row(), 0u);
    EXPECT_FALSE(audio.global_filters_open());
    // A strip at volume 0 shows the fader's bottom.
    app::edit_shot_copy(model, shot(0, 0).id, [&](app::Shot& edited) { edited.volume = 0.0f; });
    panel(facts_of(false));
    EXPECT_EQ(item("Audio 1 fader", "slider").value, "-60.0 dB");
}

// After Set level the fader still reads 0 dB: the strip says the trim under it apart.
TEST_F(AudioPanels, AStripSaysTheLevelTrimUnderItsFader) {
    rows({"Clips"});
    // The trim of +5.8 dB is stored in `level`, apart from `volume`. The fader is drawn from the
    // volume alone and stays at 0 dB, so the trim needs a text of its own on the strip.
    app::edit_shot_copy(model, add(0, "testvideo", SourceType::Video).id, [&](app::Shot& edited) {
        edited.level = show::Level{5.8f, -28.8f, "the file"};
    });
    on_program(0, 0);
    frame();
    panel(facts_of(false));
    EXPECT_EQ(item("Audio 1 fader", "slider").value, "+0.0 dB");
    EXPECT_TRUE(drawn.has("⚖ +5.8 dB"));
    app::edit_shot_copy(model, shot(0, 0).id, [&](app::Shot& edited) { edited.level.reset(); });
    panel(facts_of(false));
    EXPECT_FALSE(drawn.has("⚖ +5.8 dB")) << "no trim, nothing said";
}

// A card's border is recorded as its "r,g,b" text, so the tests compare colours as strings.
TEST_F(AudioPanels, StripsAndBusesSitInLevelCardsBorderedByTheirState) {
    rows({"Clips"});
    add(0, "Opener", SourceType::Video);
    frame();
    // Resting: nothing chosen, a grey border.
    panel(facts_of(false));
    EXPECT_EQ(item("strip_0", "card").value, "90,90,90");
    on_program(0, 0);
    frame();
    panel(facts_of(false));
    const auto& strip = item("strip_0", "card").value;
    // Either of two colours passes for the strip, so the test does not depend on which one this
    // frame draws. The bus cards have one fixed colour each.
    EXPECT_TRUE(strip == "190,60,60" || strip == "130,100,95") << "on Program: a red border, got " << strip;
    EXPECT_EQ(item("bus_program", "card").value, "190,60,60");
    EXPECT_EQ(item("bus_preview", "card").value, "70,160,70");
}

// The camera has two inputs, one for the picture and one for its microphone, and a level is
// reported for each in turn. This shows which of them the card's meter follows.
TEST_F(AudioPanels, ALayerCardShowsTheShotHeardWithItsMicrophonesLevelElseNoAudio) {
    rows({"Cameras", "Clips"});
    const app::Shot& cam = add(0, "Host", SourceType::Camera);
    app::edit_shot_copy(model, cam.id, [&](app::Shot& edited) { edited.mic_device = "mic-1"; });
    app::edit_shot_copy(model, cam.id, [&](app::Shot& edited) { edited.input_name = "Host video"; });
    app::edit_shot_copy(model, cam.id, [&](app::Shot& edited) { edited.background_input_name = "Host mic"; });
    app::edit_shot_copy(model, add(1, "Opener", SourceType::Video).id, [&](app::Shot& edited) {
        edited.input_name = "Opener input";
    });
    in_preview(0, 0);
    frame();
    // This level belongs to the camera's own input. The meter has to stay at "none", since taking
    // it would show a level for sound that does not come from the microphone.
    audio.take_input_levels({{"Host video", -3.0f}}, clock);
    frame();
    // Draws the card of one row on its own. Every call is a new frame, so the items read
    // afterwards are that row's.
    auto card = [&](std::size_t row) { draw([&] { app::ui::layer_audio_card(audio, row, {}); }); };
    card(0);
    const auto& border = item("layer_card_0", "card").value;
    EXPECT_TRUE(border == "70,160,70" || border == "95,130,95") << "heard from Preview: green, got " << border;
    EXPECT_EQ(item("layer_card_0/meter", "meter").value, "none") << "the microphone has not reported a level yet";
    audio.take_input_levels({{"Host mic", -12.0f}}, clock);
    frame();
    card(0);
    EXPECT_EQ(item("layer_card_0/meter", "meter").value, "-12.0") << "the paired microphone's level, not the camera's";
    EXPECT_FALSE(drawn.has("🎧"));
    // Soloed on its side, as the mixer's strip shows it lit.
    audio.set_shot_audio_monitor(0, 0, 1);
    frame();
    card(0);
    EXPECT_TRUE(drawn.has("🎧")) << "the Preview side's solo";
    audio.set_shot_audio_monitor(0, 0, 1);
    frame();
    card(0);
    EXPECT_FALSE(drawn.has("🎧")) << "the solo let go";
    // "Opener" has an input but is on neither Program nor Preview, so its card stays grey and
    // reports no audio.
    card(1);
    EXPECT_EQ(item("layer_card_1", "card").value, "90,90,90");
    EXPECT_TRUE(drawn.has("🔇 No audio"));
}

TEST_F(AudioPanels, AStripIsNamedByTheNameBandThatFollowsItsShot) {
    rows({"Cameras", "Bands"});
    app::edit_shot_copy(model, add(0, "Cam 1", SourceType::Camera).id, [&](app::Shot& edited) {
        edited.mic_device = "mic";
    });
    const app::Shot& band = add(1, "Band", SourceType::LowerThird);
    // The band's text has a name, a role after the dot and a second line. Only the part before the
    // dot may reach the strip.
    app::edit_shot_copy(model, band.id, [&](app::Shot& edited) {
        edited.source_ref = "Jana Novák · Host\nSecond line";
    });
    // This link makes the band follow the camera. The band is never staged in this test, so the
    // strip's name depends on the link and the text alone.
    app::edit_shot_copy(model, band.id, [&](app::Shot& edited) { edited.band_of = shot(0, 0).id; });
    on_program(0, 0);
    frame();
    panel(facts_of(false));
    EXPECT_TRUE(drawn.has("Jana Novák")) << "the person's name, not the camera's";
    EXPECT_FALSE(drawn.has("Cam 1"));
    // Without a band the strip keeps the shot's own name; a resting strip is named alike.
    app::edit_shot_copy(model, band.id, [&](app::Shot& edited) { edited.source_ref.clear(); });
    model.put_on_program(0, std::nullopt);
    frame();
    panel(facts_of(false));
    EXPECT_TRUE(drawn.has("Cam 1"));
}

// The button is lit only when OBS has reported filters on the input. A list not yet received and
// an empty list look alike, so both are tried before the one that lights it.
TEST_F(AudioPanels, AStripsFilterButtonShowsWhetherItsInputCarriesFilters) {
    rows({"Clips"});
    app::edit_shot_copy(model, add(0, "Opener", SourceType::Video).id, [&](app::Shot& edited) {
        edited.input_name = "opener input";
    });
    on_program(0, 0);
    frame();
    panel(facts_of(false));
    EXPECT_FALSE(item("🎚").selected) << "not known yet";
    panel(facts_of(false), {"🎚"});
    // Opening the filters asks OBS for the list, but the answer waits in the channel until it is
    // pumped. Without this call the desk would still not know the list.
    pump();  // OBS answers with an empty list
    panel(facts_of(false));
    EXPECT_FALSE(item("🎚").selected);

    // After the change the filters are opened again, which asks for the list anew. The pump then
    // brings the answer with the limiter in it, and the next frame draws the button lit.
    audio.apply_layer_filter_change(0, "opener input", {app::filter_change::Add{"limiter_filter", "Limiter"}});
    audio.open_layer_filters(0);
    pump();
    panel(facts_of(false));
    EXPECT_TRUE(item("🎚").selected);
    EXPECT_EQ(audio.input_has_filters(), (std::map<std::string, bool, std::less<>>{{"opener input", true}}));
}

// The shot is on neither side, so there is nothing to solo. The controls of the buses work all the
// same: Reset brings the Program level from -12 dB back to 0.
TEST_F(AudioPanels, ARestingStripHasNoSoloAndTheTrimResets) {
    rows({"Clips"});
    add(0, "Opener", SourceType::Video);
    frame();
    panel(facts_of(false));
    EXPECT_FALSE(drawn.has("🎧 Solo"));
    model.set_program_level_db(-12.0f);
    panel(facts_of(false), {"Reset"});
    EXPECT_EQ(model.program_level_db(), 0.0f);
    panel(facts_of(false), {"🎚 Global Filters"});
    EXPECT_TRUE(audio.global_filters_open());
}

TEST_F(AudioPanels, TheChannelsWindowTicksUpToThreeAndMovesChannels) {
    rows({"A", "B", "C", "D"});
    for (std::size_t r = 0; r < 4; ++r) add(r, "clip", SourceType::Video);
    // The window cuts this name of 30 characters to its first 21 and an ellipsis, while the
    // channel line at the end of the test gives it in full.
    app::edit_shot_copy(model, shot(3, 0).id, [&](app::Shot& edited) {
        edited.name = "A name of thirty characters!!!";
    });
    frame();
    // The window does not move a channel itself. It returns the row and whether it goes up, and
    // the caller passes that to the desk, as the test does below.
    std::optional<std::pair<std::size_t, bool>> move;
    auto window = [&] { move = app::ui::audio_channels_window(audio); };
    // One tick per frame. The last draw, without a click, shows the state after the third tick,
    // with the fourth checkbox disabled.
    draw(window, {"Audio 1"});
    draw(window, {"Audio 2"});
    draw(window, {"Audio 3"});
    draw(window);
    EXPECT_THAT(audio.small_mixer_rows(), ElementsAre(0, 1, 2));
    EXPECT_FALSE(item("Audio 4", "checkbox").enabled);
    EXPECT_TRUE(drawn.has("3 ticked: untick one to tick another."));
    EXPECT_TRUE(drawn.has("A name of thirty char…"));
    EXPECT_FALSE(item("▲").enabled);  // the first row

    // ▲ on Audio 2 (the first ▲ is disabled) makes it Audio 1.
    draw(window, {"▲"});
    ASSERT_EQ(move, (std::pair<std::size_t, bool>{1, true}));
    // Channel numbers belong to positions, not to layers: after the move B is Audio 1 and A is
    // Audio 2, while C and D keep their numbers.
    audio.move_audio_channel(move->first, move->second);
    frame();
    EXPECT_EQ(audio.channel_line(), "channels: Audio 1 = B/clip, Audio 2 = A/clip, Audio 3 = C/clip, Audio 4 = D/" +
                                        shot(3, 0).name);
}

// The editor works on a plain list without a desk. It returns the changes the user asked for and
// leaves applying them to the caller; the selection is the one thing it updates itself.
TEST_F(AudioPanels, TheEditorAddsSelectsAndSendsEverySliderKeyAsAFloat) {
    std::vector<app::AudioFilter> filters;
    std::optional<std::string> selected;
    std::vector<app::FilterChange> changes;
    auto editor = [&] { changes = app::ui::filter_stack_editor(filters, selected); };
    draw(editor);
    EXPECT_TRUE(drawn.has("No filters loaded — check a box above to add one."));
    // The checkbox has a longer label than the filter it adds, which is named "Gain". The new
    // filter is selected at once, although the list handed in is still empty.
    draw(editor, {"Gain (volume)"});
    EXPECT_EQ(changes, (std::vector<app::FilterChange>{app::filter_change::Add{"gain_filter", "Gain"}}));
    EXPECT_EQ(selected, "Gain");

    // The returned Add was not applied, so the test fills the list by hand. "Limiter" stands
    // second, which shows that the selection does not simply take the first entry.
    filters = {{"Korvane level", "gain_filter", {{"db", 1.0}}, true},
               {"Limiter", "limiter_filter", {{"release_time", 60u}}, true}};
    selected.reset();
    draw(editor);
    EXPECT_EQ(selected, "Limiter");  // the display order's first
    EXPECT_EQ(item("threshold", "slider").value, "-6.0");  // the fallback of a missing key
    draw(editor, {}, {{"threshold", -10.0f}});
    ASSERT_EQ(changes.size(), 1u);
    // One slider was moved, yet the change carries every key. The release time was stored as the
    // whole number 60 and goes out as 60.0, and the threshold, absent from the settings, is added
    // as -10.0.
    const auto& set = std::get<app::filter_change::SetSettings>(changes[0]);
    EXPECT_EQ(set.settings.dump(), R"({"release_time":60.0,"threshold":-10.0})");
    // Unticking the selected filter clears the selection.
    draw(editor, {"Limiter"});
    EXPECT_EQ(changes, (std::vector<app::FilterChange>{app::filter_change::Remove{"Limiter"}}));
    EXPECT_FALSE(selected);
}

// The level slider depends on the method in the settings, not on the filter's kind, which is the
// same in both draws. A kind the editor does not know gets a line that names it.
TEST_F(AudioPanels, NoiseSuppressionShowsItsLevelOnlyForSpeex) {
    auto draw_kind = [&](const nlohmann::json& settings) {
        draw([&] { (void)app::ui::filter_settings_editor("noise_suppress_filter_v2", settings); });
    };
    draw_kind({{"method", "speex"}, {"suppress_level", -20.0}});
    EXPECT_TRUE(drawn.has("suppress_level"));
    draw_kind({{"method", "rnnoise"}});
    EXPECT_FALSE(drawn.has("suppress_level"));
    draw([&] { (void)app::ui::filter_settings_editor("weird_filter", nlohmann::json::object()); });
    EXPECT_TRUE(drawn.has("Unrecognized kind: weird_filter"));
}

TEST_F(AudioPanels, ALayerPanelWaitsForItsListAndExplainsAMissingShot) {
    rows({"Clips"});
    add(0, "Opener", SourceType::Video);
    // The filters are opened for a row whose shot is not staged, and nothing is pumped, so no list
    // has arrived. The panel has to draw both messages and return no change.
    audio.open_layer_filters(0);
    std::vector<app::FilterChange> changes;
    draw([&] { changes = app::ui::layer_filters_panel(audio, std::nullopt); });
    EXPECT_TRUE(drawn.has("This layer has no audio-capable shot active right now."));
    EXPECT_TRUE(drawn.has("Loading…"));
    EXPECT_TRUE(changes.empty());
}

}  // namespace
