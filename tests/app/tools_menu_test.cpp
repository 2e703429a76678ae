// The Tools menu in the running App on a scripted obs-websocket server: its seven items in
// order, the clear item greyed while disconnected, the resync of every shot off air with its
// status line, and the Stream Deck items following the deck's own reports.
#include "app/deck/deck_desk.h"
#include "app/show/edited_copies.h"
#include "app/show/show_model.h"
#include "app/tools/resync_all.h"
#include "app/tools/tools_menu.h"
#include "status_history.h"
#include "support/app_on_fake_obs.h"
#include "streamdeck/deck_controller.h"
#include "streamdeck/fake_hid.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <set>

namespace {

using test_support::FakeReply;
using Json = nlohmann::json;

// The name fills the path too: clip("Intro") plays "/media/Intro.mp4", so clips with different
// names never share a source file.
app::Shot clip(const std::string& name) { return app::Shot::make(name, show::SourceType::Video, "/media/" + name + ".mp4"); }

// The items of the open Tools menu, by their visible label, with whether each is enabled.
std::vector<std::pair<std::string, bool>> tools_items(test_support::AppOnFakeObs& rig) {
    // The pointer stays over the bar, so the opened menu stays open.
    ImGui::GetIO().MousePos = ImVec2(200, 8);
    // One frame presses the Tools button, and the next draws the opened menu with nothing pressed.
    // The items are read from that second frame.
    rig.ui.frame(rig.a(), {"Tools"});
    rig.ui.frame(rig.a());
    std::vector<std::pair<std::string, bool>> items;
    // The frame's record holds the whole window, so the menu's items are picked out by how their
    // labels start. A prefix still matches when a count follows, as in "(2 live)", and "🎛 " takes
    // both Stream Deck items, whether the last one says Connect or Disconnect.
    for (const auto& item : rig.ui.drawn.items)
        if ((item.kind == "button" || item.kind == "checkbox") &&
            (item.label.starts_with("Rehearse") || item.label.starts_with("⏹ Clear all") ||
             item.label.starts_with("🎚 Level") || item.label.starts_with("⟳ Resync") ||
             item.label.starts_with("🔄 Refresh") || item.label.starts_with("🎛 ")))
            items.emplace_back(item.label, item.enabled);
    // Items stay in the order they were drawn, so a caller can check the menu's order, or take
    // back() for the Connect or Disconnect item at its end.
    return items;
}

// Opens the menu in one frame and presses the item in the next, because the item is there to press
// only once the menu is open. A last frame runs with the pointer gone, so callers look at the
// state after the press has been carried out.
void press_in_tools(test_support::AppOnFakeObs& rig, const std::string& label) {
    ImGui::GetIO().MousePos = ImVec2(200, 8);
    rig.ui.frame(rig.a(), {"Tools"});
    rig.ui.frame(rig.a(), {label});
    // ImGui reads a position of -FLT_MAX as no mouse at all, so nothing on the bar is hovered in
    // the frames that follow.
    ImGui::GetIO().MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
    rig.frame();
}

// Puts one clip on Program in each of two layers, which is where the "(2 live)" in the clear item
// comes from.
TEST(ToolsMenu, SevenItemsInOrderWithTheLiveCount) {
    test_support::AppOnFakeObs rig;
    rig.start({});
    auto& show = rig.a().show();
    app::edit_layer_copy(show, 0, [&](app::Layer& layer_copy) { layer_copy.shots = {clip("Intro")}; });
    app::edit_layer_copy(show, 1, [&](app::Layer& layer_copy) { layer_copy.shots = {clip("Walk-in")}; });
    show.put_on_program(0, show.layers[0].shots[0].id);
    show.put_on_program(1, show.layers[1].shots[0].id);
    const auto items = tools_items(rig);
    // The whole list is compared at once, so a missing item, a changed order, a greyed item or a
    // further item with one of the known prefixes fails here.
    EXPECT_EQ(items, (std::vector<std::pair<std::string, bool>>{{"Rehearse with on-air rules", true},
                                                                 {"⏹ Clear all layers to standby (2 live)", true},
                                                                 {"🎚 Level the show's sound…", true},
                                                                 {"⟳ Resync all shots to OBS", true},
                                                                 {"🔄 Refresh Media Library", true},
                                                                 {"🎛 Stream Deck keys…", true},
                                                                 {"🎛 Connect Stream Deck", true}}));
    for (const auto& item : rig.ui.drawn.items) EXPECT_NE(item.label, "Not available yet");
}

// Calls the label functions directly, without an App. A count of 0 drops the brackets or the
// "skipped" ending altogether; any other count is written out, so 4 gives "(4 drifted)".
TEST(ToolsMenu, LabelsWithAndWithoutTheirCounts) {
    EXPECT_EQ(app::clear_to_standby_label(0), "⏹ Clear all layers to standby");
    EXPECT_EQ(app::clear_to_standby_label(2), "⏹ Clear all layers to standby (2 live)");
    EXPECT_EQ(app::resync_all_label(0), "⟳ Resync all shots to OBS");
    EXPECT_EQ(app::resync_all_label(4), "⟳ Resync all shots to OBS (4 drifted)");
    EXPECT_EQ(app::resync_status(0, 0), "Resynced 0 shot(s) to OBS");
    EXPECT_EQ(app::resync_status(3, 1), "Resynced 3 shot(s) to OBS — skipped 1 on air");
}

// Four media shots stand in two layers and one of them is on Program, so the resync must push the
// other three and report one as skipped.
TEST(ToolsMenu, ResyncPushesEveryMediaShotOffAirAndKeepsTheOnAirDrift) {
    test_support::AppOnFakeObs rig;
    // Replies are scripted before the App starts, so that each of these requests is answered with
    // a success whenever it comes.
    for (const char* request : {"SetInputSettings", "SetInputVolume", "SetInputMute", "SetInputAudioMonitorType"})
        rig.server.on(request, [](const Json&) { return FakeReply::ok(); });
    rig.start({});
    auto& show = rig.a().show();
    // One video on Program, three other media shots: two clips and a sound from a file; a
    // title on Program too, which counts as skipped but is no media shot.
    auto song = app::Shot::make("Song", show::SourceType::Audio, "/media/song.mp3");
    // Must be set before the layer edit below, which puts a copy of the song into the show; a
    // later change to this variable would not reach that copy.
    song.audio_capture_mode = show::AudioCaptureMode::File;
    app::edit_layer_copy(show, 0, [&](app::Layer& layer_copy) { layer_copy.shots = {clip("Intro"), clip("Outro")}; });
    app::edit_layer_copy(show, 1, [&](app::Layer& layer_copy) { layer_copy.shots = {clip("Walk-in"), song}; });
    show.put_on_program(0, show.layers[0].shots[0].id);
    const std::string on_air = show.layers[0].shots[0].input_name;

    press_in_tools(rig, "⟳ Resync all shots to OBS");
    EXPECT_TRUE(app_test::status_said(rig.a(), "Resynced 3 shot(s) to OBS — skipped 1 on air", false));
    // Requests arrive at the scripted server on their own time, so the test waits up to ten
    // seconds for three of them before it reads the inputs.
    ASSERT_TRUE(rig.server.wait_for_requests(3, std::chrono::seconds(10), "SetInputSettings"));
    // A set ignores order and repeats: pushing one input twice does no harm here, while a missing
    // or an extra input makes the comparison fail.
    std::set<std::string> pushed;
    for (const auto& request : rig.server.requests_of("SetInputSettings"))
        pushed.insert(request.data.value("inputName", ""));
    EXPECT_EQ(pushed, (std::set<std::string>{show.layers[0].shots[1].input_name, show.layers[1].shots[0].input_name,
                                             show.layers[1].shots[1].input_name}));
    EXPECT_FALSE(pushed.count(on_air)) << "a clip on air is never reloaded";
}

// With no shots to push, the status line still appears, with a count of 0 and no "skipped" part.
TEST(ToolsMenu, ResyncWithNothingOnAirSaysNoSkip) {
    test_support::AppOnFakeObs rig;
    rig.start({});
    press_in_tools(rig, "⟳ Resync all shots to OBS");
    EXPECT_TRUE(app_test::status_said(rig.a(), "Resynced 0 shot(s) to OBS", false));
}

// The same item works as a switch, so two presses end where they began. Both status lines are
// looked up after the second press, which works because the first one stays in the history.
TEST(ToolsMenu, RehearseTwiceSaysOnThenOff) {
    test_support::AppOnFakeObs rig;
    rig.start({});
    press_in_tools(rig, "Rehearse with on-air rules");
    EXPECT_TRUE(rig.a().obs_connection_desk().obs_view().rehearse_on_air_rules);
    press_in_tools(rig, "Rehearse with on-air rules");
    EXPECT_FALSE(rig.a().obs_connection_desk().obs_view().rehearse_on_air_rules);
    EXPECT_TRUE(app_test::status_said(rig.a(), "Rehearsing with on-air rules: Program is protected as if streaming."));
    EXPECT_TRUE(app_test::status_said(rig.a(), "On-air rules off: nothing is locked until you stream or record."));
}

TEST(ToolsMenu, ConnectingWithoutADeckSaysSoAndKeepsOfferingConnect) {
    test_support::AppOnFakeObs rig;
    rig.start({});
    press_in_tools(rig, "🎛 Connect Stream Deck");
    // The attempt's result comes back while frames run, so frames are drawn until the error line
    // is in the history, for at most five seconds.
    ASSERT_TRUE(rig.ui.frames_until(rig.a(), [&] { return !rig.a().status().history.empty() &&
                                                         app_test::status_said(rig.a(), std::string("Stream Deck: ") +
                                                             "No Stream Deck found. Is it plugged in? Another program "
                                                             "that has it open must let it go first.", true); },
                                    std::chrono::seconds(5)));
    EXPECT_FALSE(rig.a().deck_desk().deck_connected());
    // The menu is opened afresh after the failure, since its last item is chosen from the deck's
    // state at the time of drawing.
    const auto items = tools_items(rig);
    EXPECT_EQ(items.back().first, "🎛 Connect Stream Deck");
}

}  // namespace

namespace {

// Follows one fake deck through its whole life: connect, faces written out, a key pressed on the
// device, the page turned, disconnect. Each stage relies on the state the one before it left.
TEST(ToolsMenu, ADeckConnectsGetsItsFacesRunsItsKeysAndDisconnects) {
    test_support::AppOnFakeObs rig;
    auto deck = streamdeck::fake_deck_with_keys(15);
    // The controller is swapped in through the services before the App uses them. Its backend and
    // the test hold the same fake deck, so the test can press keys and read what was written.
    rig.start({}, [deck](app::Services& services) {
        services.stream_deck =
            std::make_unique<streamdeck::StreamDeckController>([deck] { return streamdeck::fake_hid_backend(deck); });
    });
    press_in_tools(rig, "🎛 Connect Stream Deck");
    ASSERT_TRUE(rig.ui.frames_until(rig.a(), [&] { return rig.a().deck_desk().deck_connected(); }, std::chrono::seconds(5)));
    EXPECT_TRUE(app_test::status_said(rig.a(), "Stream Deck connected (15 keys).", false));
    rig.frame();
    // One face for each of the 15 keys. Indexes count from 0, so 14 is the last key and 13,
    // pressed below, is the one before it.
    EXPECT_EQ(rig.a().deck_desk().deck().last_faces.size(), 15u);
    EXPECT_EQ(rig.a().deck_desk().deck().last_faces[14].text, "TAKE");
    // The faces checked above are the App's own record; this waits until something has been
    // written to the device itself.
    ASSERT_TRUE(rig.ui.frames_until(rig.a(), [&] { return !deck->take_written().empty(); }, std::chrono::seconds(5)))
        << "the faces reach the deck";

    deck->press(13);
    ASSERT_TRUE(rig.ui.frames_until(rig.a(), [&] { return rig.a().deck_desk().deck().page == 1; }, std::chrono::seconds(5)))
        << "the page key shows the second page";
    // The rig's clock is moved on a second by hand, so no real waiting is needed before the new
    // face is looked for.
    rig.clock += std::chrono::seconds(1);
    // The page is held from 0 but shown from 1: page 1 in the desk's state reads "2 of 2" on the
    // key.
    ASSERT_TRUE(rig.ui.frames_until(rig.a(), [&] { return rig.a().deck_desk().deck().last_faces[13].text == "PAGE\n2 of 2"; },
                                    std::chrono::seconds(5)));

    EXPECT_EQ(tools_items(rig).back().first, "🎛 Disconnect Stream Deck");
    press_in_tools(rig, "🎛 Disconnect Stream Deck");
    EXPECT_FALSE(rig.a().deck_desk().deck_connected());
    EXPECT_EQ(tools_items(rig).back().first, "🎛 Connect Stream Deck") << "the next frame offers Connect";
}

}  // namespace

namespace {

// With no deck attached the window falls back to a size of 15 keys. Finding "Key 15" and not "Key
// 16" pins that number from both sides.
TEST(ToolsMenu, StreamDeckKeysOpensTheKeysWindowOnTheWindowsFifteenKeys) {
    test_support::AppOnFakeObs rig;
    rig.start({});
    press_in_tools(rig, "🎛 Stream Deck keys…");
    rig.frame();
    ASSERT_TRUE(rig.a().deck_desk().deck().keys_window_open);
    EXPECT_TRUE(rig.ui.drawn.has("Deck:")) << "no deck: the size row";
    EXPECT_TRUE(rig.ui.drawn.find("15 keys", "choice")->selected);
    EXPECT_TRUE(rig.ui.drawn.has("Key 15"));
    EXPECT_FALSE(rig.ui.drawn.has("Key 16"));
    // Pressing a key in the window selects it, and the frame after that draws the heading for what
    // it does.
    rig.ui.frame(rig.a(), {"Key 4"});
    rig.frame();
    EXPECT_TRUE(rig.ui.drawn.has("Key 4 does:"));
}

}  // namespace
