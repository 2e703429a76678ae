// ObsHandle without OBS: its initial state, what its commands do with no client, and the
// texts of failed connections.
#include "obs/connect_error_text.h"
#include "obs/obs_handle.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>

using namespace std::chrono_literals;

namespace {

// Draining empties the channel, so each call returns just what arrived since the previous one, in
// order. Error and Log carry their text, as in "Error: Not connected to OBS"; other kinds give
// their bare name, so an unexpected event still shows up in a comparison.
std::vector<std::string> texts(obs::UiEventChannel& channel) {
    std::vector<std::string> out;
    for (auto& event : channel.drain()) {
        std::string text = obs::ui_event_name(event);
        if (auto* e = std::get_if<obs::ui_event::Error>(&event)) text += ": " + e->text;
        if (auto* l = std::get_if<obs::ui_event::Log>(&event)) text += ": " + l->text;
        out.push_back(text);
    }
    return out;
}

}  // namespace

TEST(ObsHandle, StartsDisconnectedWithTheDefaultCells) {
    auto [handle, channel] = obs::ObsHandle::create();
    EXPECT_FALSE(handle->is_connected());
    EXPECT_EQ(handle->client(), nullptr);
    EXPECT_EQ(handle->canvas_size().width, 1920.0f);
    EXPECT_EQ(handle->canvas_size().height, 1080.0f);
    EXPECT_FALSE(handle->program_is_b());
    EXPECT_TRUE(handle->input_kinds().empty());
    EXPECT_FALSE(handle->divider_item(false));
    EXPECT_FALSE(handle->divider_item(true));
    // The star reads the flag itself; without it the check would test the pointer-like result
    // rather than its value.
    EXPECT_FALSE(*handle->launching_obs());
    EXPECT_FALSE(*handle->video_switching());
}

TEST(ObsHandle, CommandsWithoutAClientReportOrStaySilentAsEachSays) {
    auto [handle, channel] = obs::ObsHandle::create();
    handle->show_scene_item(false, 1);
    handle->remove_scene_item(1, 2, std::nullopt);
    handle->remove_input("x");
    handle->send_live_updates({});
    // This read also separates the two halves: whatever the silent commands had sent would be
    // caught here and not mixed into the list below.
    EXPECT_TRUE(texts(*channel).empty());

    handle->hide_scene_item(true, 1);
    // One update is enough to make the call report, while the empty list above passed without a
    // word.
    handle->send_live_updates({obs::live_update::SetOpacity{"a", 0.5f}});
    // Comparing the whole list pins one error per command: a duplicate or an extra event of
    // another kind would fail too.
    EXPECT_EQ(texts(*channel), (std::vector<std::string>{"Error: Not connected to OBS", "Error: Not connected to OBS"}));
}

TEST(ObsHandle, ExitHelpersWithoutAClientReturnAtOnce) {
    auto [handle, channel] = obs::ObsHandle::create();
    auto start = std::chrono::steady_clock::now();
    handle->remove_inputs_blocking({"__korvane_director"}, {"shot-1"});
    handle->reset_audio_inputs_blocking({"song"});
    // The limit covers both calls together, so neither may sit out a timeout when there is no
    // client to answer.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 100ms);
}

TEST(ObsHandle, UiEventsArriveInSendingOrderAndAfterTheReceiverIsGoneAreDropped) {
    auto [handle, channel] = obs::ObsHandle::create();
    auto events = handle->events();
    events.send(obs::ui_event::Status{"one"});
    events.send(obs::ui_event::Connected{});
    events.send(obs::ui_event::Log{"two"});
    auto all = channel->drain();
    // Stops the test on a wrong count, because the indexing below would otherwise read past the
    // end.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_STREQ(obs::ui_event_name(all[0]), "Status");
    EXPECT_STREQ(obs::ui_event_name(all[1]), "Connected");
    EXPECT_STREQ(obs::ui_event_name(all[2]), "Log");
    // Destroys the receiving end while the handle and the sender taken from it live on, so the
    // next send has no channel to reach.
    channel.reset();
    events.send(obs::ui_event::Status{"nobody listens"});  // no effect, no failure
}

TEST(UiEvent, EveryVariantHasItsName) {
    // The bound comes from the variant itself, so a newly added alternative is checked without
    // touching this test.
    for (std::size_t i = 0; i < std::variant_size_v<obs::UiEventVariant>; ++i) {
        // Build each alternative by index and ask its name.
        auto name = [&]<std::size_t... I>(std::index_sequence<I...>) {
            const char* found = nullptr;
            ((i == I ? (found = obs::ui_event_name(obs::UiEvent(std::in_place_index<I>))) : nullptr), ...);
            return found;
        }(std::make_index_sequence<std::variant_size_v<obs::UiEventVariant>>{});
        ASSERT_NE(name, nullptr) << i;
    }
    // The loop accepts any non-null name; this pins the spelling of one.
    EXPECT_STREQ(obs::ui_event_name(obs::UiEvent(obs::ui_event::FilterEditorNote{})), "FilterEditorNote");
}

TEST(UiEvent, TheObsLoginsPasswordPrintsAsStars) {
    obs::ui_event::ObsLogin login{std::string("hunter2-pw"), 4455};
    // Formatting and streaming are separate paths to the text, so each is checked for the mask.
    EXPECT_EQ(fmt::format("{}", login.password), "***");
    std::ostringstream streamed;
    streamed << login.password;
    EXPECT_EQ(streamed.str(), "***");
    // The mask affects printing only: the stored password must stay intact for logging in.
    EXPECT_EQ(login.password.reveal(), "hunter2-pw");
}

TEST(ConnectErrorText, WordsEachKindOfFailure) {
    // Close code 4009 gets its own wording, unlike 4011 further down, which keeps the error's own
    // text.
    EXPECT_EQ(obs::connect_error_text(obsws::Error::closed(4009, "Authentication failed.")),
              "OBS rejected the WebSocket password. In OBS, open Tools → WebSocket Server Settings → Show Connect "
              "Info, and enter that password in the connection details below.");

    // Only the major version is set here, and the message still reads 29.0.
    obsws::Error old_obs;
    old_obs.kind = obsws::Error::Kind::ObsTooOld;
    old_obs.version = "28.1.2";
    old_obs.required_major = 29;
    EXPECT_EQ(obs::connect_error_text(old_obs),
              "This OBS Studio is too old (28.1.2) — please update OBS Studio to 29.0 or newer and reconnect.");

    // Major 5 and minor 1 are joined as "5.1" in the message.
    obsws::Error old_ws;
    old_ws.kind = obsws::Error::Kind::WebSocketTooOld;
    old_ws.version = "5.0.1";
    old_ws.required_major = 5;
    old_ws.required_minor = 1;
    EXPECT_EQ(obs::connect_error_text(old_ws),
              "The obs-websocket plugin bundled with this OBS is too old (5.0.1) — please update OBS Studio "
              "(obs-websocket 5.1 or newer required) and reconnect.");

    obsws::Error rpc;
    rpc.kind = obsws::Error::Kind::RpcMismatch;
    rpc.wanted_rpc = 1;
    rpc.offered_rpc = 2;
    EXPECT_EQ(obs::connect_error_text(rpc),
              "OBS and this app negotiated incompatible websocket protocol versions (app wants v1, OBS offered v2) — "
              "please update OBS Studio and this app to matching versions.");

    // Failures without special wording pass through unchanged. The literal text is checked as
    // well, since comparing the two results alone would also succeed if both were wrong.
    auto other_close = obsws::Error::closed(4011, "Session invalidated.");
    EXPECT_EQ(obs::connect_error_text(other_close), other_close.text());
    EXPECT_EQ(other_close.text(), "OBS closed the connection (code 4011 SessionInvalidated): Session invalidated.");
    auto refused = obsws::Error::transport("couldn't connect to OBS at 127.0.0.1:4455: Connection refused");
    EXPECT_EQ(obs::connect_error_text(refused), refused.text());
}
