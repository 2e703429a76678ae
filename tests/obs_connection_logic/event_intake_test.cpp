// OBS's events as the intake turns them into messages, signals and visibility entries.
#include "obs/event_intake.h"
#include "obs/output_states.h"
#include "obs/post_connect.h"
#include "obs/scene_assignment.h"
#include "obs/connection_cells.h"
#include "obs/wake_signal.h"
#include "obsws/client.h"
#include "support/ui_events.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <gtest/gtest.h>

#include <cmath>

using nlohmann::json;
using test_support::events_of;

namespace {

struct Intake {
    boost::asio::io_context io;
    std::shared_ptr<Channel<obs::UiEvent>> channel = std::make_shared<Channel<obs::UiEvent>>();
    // Both wake signals take their executor from io, so io has to stay declared above this member:
    // members are built in the order they are declared.
    obs::ConnectionSignals signals{std::make_shared<obs::WakeSignal>(io.get_executor()),
                                   obs::make_shared_cell<obs::ItemChangeSet>(),
                                   std::make_shared<obs::WakeSignal>(io.get_executor()),
                                   std::make_shared<std::atomic<bool>>(false)};
    // Hands one event to the intake on the calling thread and returns what it queued. Draining
    // each time means a result holds the messages of this event alone, so tests can count them and
    // take the first by index.
    std::vector<obs::UiEvent> feed(const std::string& type, json data) {
        obsws::Event event{type, 0, std::move(data)};
        obs::handle_obs_event(event, obs::UiEventSender(channel), signals);
        return channel->drain();
    }
    // Builds the envelope that plugin events travel in: the inner type and payload sit in
    // eventType and eventData, and the whole goes to feed as a "VendorEvent".
    json vendor(const std::string& vendor_name, const std::string& type, json data) {
        return {{"vendorName", vendor_name}, {"eventType", type}, {"eventData", std::move(data)}};
    }
};

}  // namespace

// Four changes go in and two entries must stay: the intake keeps an item's change only when its
// scene's name is exactly one of the two show scenes.
TEST(EventIntake, VisibilityOfTheShowScenesOnly) {
    Intake intake;
    // A visibility change makes no message for the window; it can only be seen in
    // confirmed_item_changes.
    EXPECT_TRUE(intake.feed("SceneItemEnableStateChanged", {{"sceneName", "Korvane B"}, {"sceneItemId", 7},
                                                            {"sceneItemEnabled", true}})
                    .empty());
    intake.feed("SceneItemEnableStateChanged", {{"sceneName", "Korvane A"}, {"sceneItemId", 3}, {"sceneItemEnabled", false}});
    // "Korvane A2" begins with the name of a show scene, so a comparison of beginnings would
    // wrongly let item 4 in.
    intake.feed("SceneItemEnableStateChanged", {{"sceneName", "Korvane A2"}, {"sceneItemId", 4}, {"sceneItemEnabled", false}});
    intake.feed("SceneItemEnableStateChanged", {{"sceneName", "Scene"}, {"sceneItemId", 5}, {"sceneItemEnabled", false}});
    // An entry holds the enabled flag first and the item's id second. Items 4 and 5 are missing,
    // and the entries of separate events add up instead of replacing each other.
    EXPECT_EQ(intake.signals.confirmed_item_changes->get(), (obs::ItemChangeSet{{false, 3}, {true, 7}}));
}

TEST(EventIntake, SceneChangesWakeTheWatchAndACollectionChangeIsFlagged) {
    Intake intake;
    // Fed before anything waits on scene_change: the signal has to remember a wake until someone
    // asks for it.
    intake.feed("CurrentPreviewSceneChanged", {{"sceneName", "Korvane B"}});
    bool woken = false;
    // The coroutine starts only once io runs, well after the event. The 1 ms limit ends the wait
    // with false if the wake was lost, so the test fails instead of hanging.
    boost::asio::co_spawn(intake.io, [&]() -> boost::asio::awaitable<void> {
        woken = co_await intake.signals.scene_change->wait_for(std::chrono::milliseconds(1));
    }, boost::asio::detached);
    // Returns when the coroutine has ended; woken means nothing before that. The reference
    // captures hold because the run is over before the locals go.
    intake.io.run();
    EXPECT_TRUE(woken);
    auto events = intake.feed("CurrentSceneCollectionChanged", {{"sceneCollectionName", "Mine"}});
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(std::get<obs::ui_event::SceneCollectionChanged>(events[0]).name, "Mine");
    // The collection's change goes two ways, as a message with the new name and as this flag, and
    // both have to be there after one event.
    EXPECT_TRUE(intake.signals.scene_collection_changed->load());
}

// A recording counts as saved only when the state is STOPPED and a path came with it; the first
// two feeds each lack one of these.
TEST(EventIntake, RecordingsReplaysAndMedia) {
    Intake intake;
    using Saved = obs::ui_event::RecordingSaved;
    // Filtered by type because a RecordStateChanged event also makes a status message, so the
    // unfiltered result would not be empty. The path is already known while stopping, but the file
    // isn't reported yet.
    EXPECT_TRUE(events_of<Saved>(intake.feed("RecordStateChanged", {{"outputActive", false},
                                                                    {"outputState", "OBS_WEBSOCKET_OUTPUT_STOPPING"},
                                                                    {"outputPath", "/r.mkv"}}))
                    .empty());
    // A null path must be passed over quietly: reading it as a string would throw.
    EXPECT_TRUE(events_of<Saved>(intake.feed("RecordStateChanged", {{"outputState", "OBS_WEBSOCKET_OUTPUT_STOPPED"},
                                                                    {"outputPath", nullptr}}))
                    .empty());
    auto saved = events_of<Saved>(
        intake.feed("RecordStateChanged", {{"outputState", "OBS_WEBSOCKET_OUTPUT_STOPPED"}, {"outputPath", "/r.mkv"}}));
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].path, "/r.mkv");
    auto replay = intake.feed("ReplayBufferSaved", {{"savedReplayPath", "/replay.mkv"}});
    // at(0) throws on an empty result, which fails the test cleanly where [0] would be undefined.
    EXPECT_EQ(std::get<obs::ui_event::ReplaySaved>(replay.at(0)).path, "/replay.mkv");
    auto ended = intake.feed("MediaInputPlaybackEnded", {{"inputName", "shot-1"}});
    EXPECT_EQ(std::get<obs::ui_event::MediaEnded>(ended.at(0)).input, "shot-1");
    // An event the window has no use for makes no message at all, not even an empty one.
    EXPECT_TRUE(intake.feed("InputActiveStateChanged", {{"inputName", "x"}}).empty());
}

// Every state change of the stream and the recording reaches the window: an output counts as live
// from the moment it starts until OBS says it stopped, so that closing never cuts one that is
// starting, stopping, reconnecting or paused.
TEST(EventIntake, StreamAndRecordingStatesAreFollowed) {
    // One row is sent as a stream event and as a recording event, since both use the same state
    // names. The state outweighs the flag: STARTING comes with false and still has to count as
    // live.
    struct Case {
        const char* state;
        bool active;  // the event's own flag, as obs-websocket sets it
        bool live;
        // Compared on the stream's message only; RECONNECTING is the one row that sets it.
        bool reconnecting;
        // Compared on the recording's message only; PAUSED is the one row that sets it, and
        // RESUMED has to clear it again.
        bool paused;
    } cases[] = {
        {"OBS_WEBSOCKET_OUTPUT_STARTING", false, true, false, false},
        {"OBS_WEBSOCKET_OUTPUT_STARTED", true, true, false, false},
        {"OBS_WEBSOCKET_OUTPUT_STOPPING", false, true, false, false},
        {"OBS_WEBSOCKET_OUTPUT_STOPPED", false, false, false, false},
        {"OBS_WEBSOCKET_OUTPUT_RECONNECTING", false, true, true, false},
        {"OBS_WEBSOCKET_OUTPUT_RECONNECTED", false, true, false, false},
        {"OBS_WEBSOCKET_OUTPUT_PAUSED", false, true, false, true},
        {"OBS_WEBSOCKET_OUTPUT_RESUMED", true, true, false, false},
    };
    // One intake serves all rows, because each feed empties the queue and no row sees the messages
    // of the one before.
    Intake intake;
    for (const auto& c : cases) {
        json data = {{"outputActive", c.active}, {"outputState", c.state}};
        auto stream = events_of<obs::ui_event::StreamStatus>(intake.feed("StreamStateChanged", data));
        // Exactly one status for each event, also for states that leave the output as live as it
        // was, such as STOPPING after STARTED.
        ASSERT_EQ(stream.size(), 1u) << c.state;
        EXPECT_EQ(stream[0].active, c.live) << c.state;
        EXPECT_EQ(stream[0].reconnecting, c.reconnecting) << c.state;
        auto record = events_of<obs::ui_event::RecordStatus>(intake.feed("RecordStateChanged", data));
        ASSERT_EQ(record.size(), 1u) << c.state;
        EXPECT_EQ(record[0].active, c.live) << c.state;
        EXPECT_EQ(record[0].paused, c.paused) << c.state;
    }
    // Without a state, the event's flag decides.
    EXPECT_TRUE(obs::record_state_of_event({{"outputActive", true}}).active);
    // With neither a state nor a flag, the output counts as not active.
    EXPECT_FALSE(obs::stream_state_of_event(json::object()).active);
}

// What OBS answers when asked after a connection.
TEST(EventIntake, StatusRepliesOfStreamAndRecording) {
    auto stream = obs::stream_status_of({{"outputActive", true}, {"outputReconnecting", false}, {"outputTimecode", "00:01:02.000"},
                                         {"outputDuration", 62000}, {"outputCongestion", 0.25}, {"outputBytes", 1000},
                                         {"outputSkippedFrames", 3}, {"outputTotalFrames", 1860}});
    // Stops the test here if the reply wasn't understood; the lines below dereference the result.
    ASSERT_TRUE(stream);
    EXPECT_TRUE(stream->active);
    EXPECT_EQ(stream->duration_ms, 62000u);
    EXPECT_EQ(stream->total_frames, 1860u);
    EXPECT_DOUBLE_EQ(stream->congestion, 0.25);
    // A duration of -5 can't be a length of time, yet it must not cost the rest of the reply:
    // active and paused are still read.
    auto paused = obs::record_status_of({{"outputActive", true}, {"outputPaused", true}, {"outputDuration", -5}});
    ASSERT_TRUE(paused);
    EXPECT_TRUE(paused->active);
    EXPECT_TRUE(paused->paused);
    EXPECT_FALSE(obs::record_status_of({{"outputPaused", true}})) << "no outputActive: no answer to go by";
    // An array has no named fields to look up. It has to give no answer, as a reply without
    // outputActive does, and not throw.
    EXPECT_FALSE(obs::stream_status_of(json::array()));
}

// What an OBS Korvane isn't connected to sends out: Korvane's feeds and NDI outputs run whenever
// OBS does and don't count; a reply without its list can't tell.
TEST(EventIntake, LiveOutputsOfTheOutputList) {
    // Makes one entry in the shape of OBS's output list; the tests vary only name, kind and
    // whether it runs.
    auto output = [](const char* name, const char* kind, bool active) {
        return json{{"outputName", name}, {"outputKind", kind}, {"outputActive", active}, {"outputFlags", json::object()}};
    };
    // Six outputs, five of them running. "simple_stream" falls out because it is idle, the feed
    // and the NDI output although they run, which leaves three.
    json reply{{"outputs",
                {output("simple_file_output", "ffmpeg_muxer", true), output("simple_stream", "rtmp_output", false),
                 output("Replay Buffer", "replay_buffer", true), output("Program feed", "korvane_video_feed", true),
                 output("NDI Main Output", "ndi_output", true), output("site-a", "rtmp_output", true)}}};
    auto live = obs::live_outputs_of(reply);
    ASSERT_TRUE(live);
    // The names keep the order of the reply, so the comparison is with a list and not a set.
    EXPECT_EQ(*live, (std::vector<std::string>{"simple_file_output", "Replay Buffer", "site-a"}));
    // Only a feed is running: the answer is an empty list, meaning nothing is live. That differs
    // from no answer at all, which the last two lines expect for a missing list and for one that
    // isn't an array.
    auto idle = obs::live_outputs_of({{"outputs", {output("Program feed", "korvane_video_feed", true)}}});
    ASSERT_TRUE(idle);
    EXPECT_TRUE(idle->empty());
    EXPECT_FALSE(obs::live_outputs_of(json::object()));
    EXPECT_FALSE(obs::live_outputs_of({{"outputs", "none"}}));
}

TEST(EventIntake, InputPeaksInDecibels) {
    Intake intake;
    // Each inner list is one channel with three multipliers. The loudest value of "mic" is 0.5, in
    // its first channel, so its level is 20 * log10(0.5), about -6.02 dB; the second channel's
    // values stay below that.
    json data = {{"inputs",
                  {{{"inputName", "mic"}, {"inputLevelsMul", {{0.1, 0.5, 0.5}, {0.2, 0.25, 0.3}}}},
                   {{"inputName", "silent"}, {"inputLevelsMul", {{0.0, 0.0, 0.0}}}},
                   {{"inputName", "none"}, {"inputLevelsMul", json::array()}}}}};
    auto events = intake.feed("InputVolumeMeters", data);
    auto meters = std::get<obs::ui_event::InputMeters>(events.at(0)).levels;
    // Silent inputs and those without channels keep their place in the message, so the window can
    // show them at the bottom of the scale.
    ASSERT_EQ(meters.size(), 3u);
    EXPECT_EQ(meters[0].input, "mic");
    EXPECT_NEAR(meters[0].level, 20.0 * std::log10(0.5), 1e-4);
    // The logarithm of zero is minus infinity, so silence is given the fixed floor of -100 dB. An
    // input with no channels gets the same floor.
    EXPECT_EQ(meters[1].level, -100.0f);
    EXPECT_EQ(meters[2].level, -100.0f);
}

TEST(EventIntake, PluginEventsOfOurVendorOnly) {
    Intake intake;
    // The inner type is one the intake knows; the vendor's name alone makes it drop this event.
    EXPECT_TRUE(intake.feed("VendorEvent", intake.vendor("other", "audio_levels", json::object())).empty());
    auto levels = intake.feed("VendorEvent", intake.vendor("korvane", "audio_levels", json::object()));
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<obs::ui_event::PluginAudioLevels>(levels[0]));
    // The same object is sent twice and only probe_id changes, from -1 to 4. The first refusal is
    // therefore down to the negative id, and an empty channel list is no obstacle.
    json bad_probe = {{"channels", json::array()}, {"probe_id", -1}, {"input_name", "mic"}, {"frames", 10}};
    EXPECT_TRUE(intake.feed("VendorEvent", intake.vendor("korvane", "input_probe_result", bad_probe)).empty());
    bad_probe["probe_id"] = 4;
    EXPECT_EQ(intake.feed("VendorEvent", intake.vendor("korvane", "input_probe_result", bad_probe)).size(), 1u);
}

// One odd field costs as little as possible: an entry goes only when its level can't be read, and
// a channel only when its own level can't.
TEST(EventIntake, AudioLevelEntries) {
    json data = {{"levels",
                  {{{"name", "a"}, {"peak_db", -6}, {"active", true}},
                   {{"name", "b"}, {"peak_db", -3.5}, {"on_program", false}, {"active", true}},
                   {{"name", "c"}, {"peak_db", -1}, {"on_program", "yes"}, {"active", true}},
                   {{"name", "d"}, {"peak_db", "loud"}},
                   {{"name", "e"}, {"peak_db", -2}, {"channel_peaks", {{{"db", -2}}, {{"db", "x"}}, {{"db", -4.5}}}}}}}};
    auto levels = obs::parse_audio_levels(data);
    // Five entries give four: "d" has a text for its level and is left out, so "e" moves up to
    // index 3.
    ASSERT_EQ(levels.size(), 4u);
    // "a" says nothing about on_program and counts as on it. "c" gives a text where true or false
    // belongs, and counts as off.
    EXPECT_TRUE(levels[0].on_program);
    EXPECT_FALSE(levels[1].on_program);
    EXPECT_FALSE(levels[2].on_program);
    EXPECT_EQ(levels[3].name, "e");
    // The middle channel's "x" is dropped and the other two close up, so a position here need not
    // be the channel's number in the event.
    EXPECT_EQ(levels[3].channel_peaks, (std::vector<float>{-2.0f, -4.5f}));
    EXPECT_TRUE(obs::parse_audio_levels(json::object()).empty());
}

TEST(EventIntake, ProbeResults) {
    json data = {{"channels", {{{"peak_db", -3}, {"rms_db", -10}, {"zero_fraction", 0}}, {{"peak_db", -3}}}},
                 {"probe_id", 9},
                 {"input_name", "mic"},
                 {"frames", 480},
                 {"loudness_lufs", -23.5}};
    auto result = obs::parse_input_probe_result(data);
    ASSERT_TRUE(result);
    // The second channel has a peak but neither rms_db nor zero_fraction; an incomplete channel is
    // left out without refusing the whole result.
    EXPECT_EQ(result->channels.size(), 1u);
    ASSERT_TRUE(result->loudness);
    EXPECT_FLOAT_EQ(result->loudness->first, -23.5f);
    // The second figure is the loud time in seconds. Without loud_ms it is 0, and the loudness
    // itself still counts.
    EXPECT_FLOAT_EQ(result->loudness->second, 0.0f);
    EXPECT_FALSE(result->range);
    // 2500 ms have to come out as 2.5 s below. The floor and top figures together make the range
    // that was absent before.
    data["loud_ms"] = 2500;
    data["floor_lufs"] = -40;
    data["top_lufs"] = -12;
    result = obs::parse_input_probe_result(data);
    EXPECT_FLOAT_EQ(result->loudness->second, 2.5f);
    EXPECT_TRUE(result->range);
    // frames is required: without it the whole result is refused, although every other field is
    // still good.
    data.erase("frames");
    EXPECT_FALSE(obs::parse_input_probe_result(data));
}

// The window's value comes back as OBS gave it, number or text. A whole-number type other than the
// one for windows refuses it, and a missing type does not.
TEST(EventIntake, WindowCaptureRule) {
    EXPECT_EQ(obs::capture_window_of({{"type", 1}, {"window", 42}}), json(42));
    EXPECT_EQ(obs::capture_window_of({{"window", "Safari"}}), json("Safari"));
    // 1.5 is no whole number, so the type is treated as if it weren't there and the window
    // decides.
    EXPECT_EQ(obs::capture_window_of({{"type", 1.5}, {"window", "x"}}), json("x"));
    EXPECT_FALSE(obs::capture_window_of({{"type", 0}, {"window", 42}}));
    // Zero stands for no window chosen.
    EXPECT_FALSE(obs::capture_window_of({{"window", 0}}));
    EXPECT_FALSE(obs::capture_window_of({{"window", ""}}));
    EXPECT_FALSE(obs::capture_window_of({{"display", 1}}));
}

// The flag says which order of the two show scenes is right: A before B when false, B before A
// when true. The same pair of names can therefore be Expected or Swapped.
TEST(SceneAssignment, Classification) {
    using obs::AssignmentState;
    EXPECT_EQ(obs::classify_assignment("Korvane A", "Korvane B", false), AssignmentState::Expected);
    EXPECT_EQ(obs::classify_assignment("Korvane B", "Korvane A", true), AssignmentState::Expected);
    EXPECT_EQ(obs::classify_assignment("Korvane B", "Korvane A", false), AssignmentState::Swapped);
    // One scene on both sides is SameScene only if it is the one that belongs first: A with false,
    // B with true.
    EXPECT_EQ(obs::classify_assignment("Korvane A", "Korvane A", false), AssignmentState::SameScene);
    EXPECT_EQ(obs::classify_assignment("Korvane B", "Korvane B", true), AssignmentState::SameScene);
    // The Preview scene on both: Preview's shots are on air, which is put right.
    EXPECT_EQ(obs::classify_assignment("Korvane B", "Korvane B", false), AssignmentState::Drift);
    // The flag turns the roles over, so A is now the scene whose appearance on both sides counts
    // as drift.
    EXPECT_EQ(obs::classify_assignment("Korvane A", "Korvane A", true), AssignmentState::Drift);
    EXPECT_EQ(obs::classify_assignment("Scene", "Scene", false), AssignmentState::Drift);
    EXPECT_EQ(obs::classify_assignment("Korvane A", "", false), AssignmentState::Drift);
    // Names are compared with their case, so "korvane a" is a foreign scene.
    EXPECT_EQ(obs::classify_assignment("korvane a", "Korvane B", false), AssignmentState::Drift);
}

TEST(PostConnect, ObsVersionAsSemanticVersion) {
    EXPECT_EQ(obs::obs_semantic_version({{"obsVersion", "29.0.2"}}), "29.0.2");
    EXPECT_EQ(obs::obs_semantic_version({{"obsVersion", "30.1"}}), "30.1.0");
    EXPECT_EQ(obs::obs_semantic_version({{"obsVersion", "30.2.0-beta1"}}), "30.2.0-beta1");
    EXPECT_EQ(obs::obs_semantic_version({{"obsVersion", "29.0.2.1"}}), "29.0.2");
    EXPECT_FALSE(obs::obs_semantic_version({{"obsVersion", "unknown"}}));
    EXPECT_FALSE(obs::obs_semantic_version(json::object()));
}

#include "recording_settings/profile_entries.h"

// profile_entries returns only what still has to be written to the profile, and
// hardware_encoder_name turns that list into a sentence for the user, so the two are checked
// together.
TEST(RecordingProfile, EntriesAndTheirSentence) {
    using namespace recording_settings;
    EXPECT_EQ(hardware_encoder_key({"obs_x264", "ffmpeg_nvenc", "com.apple.videotoolbox.videoencoder.ave.avc"}), "nvenc");
    // A software encoder alone gives no key, which profile_entries then takes as "leave the
    // encoders as they are".
    EXPECT_EQ(hardware_encoder_key({"obs_x264"}), std::nullopt);

    // Nothing is set in an empty profile, so all four entries are wanted, and the one encoder
    // serves both stream and recording.
    auto all = profile_entries({}, "apple_h264");
    EXPECT_EQ(all, (std::vector<ProfileEntry>{{"RecRB", "true"}, {"StreamEncoder", "apple_h264"},
                                              {"RecEncoder", "apple_h264"}, {"RecQuality", "HQ"}}));
    // The sentence has its own order, recording first and replay buffer last, although RecRB leads
    // the entries.
    EXPECT_EQ(hardware_encoder_name(all),
              "Recording set to Apple's encoder, Indistinguishable quality; stream set to Apple's encoder; replay "
              "buffer on");
    RecordingProfile lowcpu;
    // A recording encoder already chosen is kept, and with it the quality entry goes too. The
    // replay buffer is already "true", which leaves only the stream's encoder.
    lowcpu.rec_encoder = "x264_lowcpu";
    lowcpu.rec_rb = "true";
    EXPECT_EQ(profile_entries(lowcpu, "apple_h264"), (std::vector<ProfileEntry>{{"StreamEncoder", "apple_h264"}}));
    RecordingProfile advanced;
    // These entries belong to OBS's simple output mode, so an advanced profile is left untouched
    // even when an encoder was found.
    advanced.output_mode = "Advanced";
    EXPECT_TRUE(profile_entries(advanced, "nvenc").empty());
    RecordingProfile simple;
    simple.output_mode = "Simple";
    // "false" is a value that has to change, while "true" above needed no entry. Without an
    // encoder this is the only entry left.
    simple.rec_rb = "false";
    auto only_rb = profile_entries(simple, std::nullopt);
    EXPECT_EQ(only_rb, (std::vector<ProfileEntry>{{"RecRB", "true"}}));
    EXPECT_EQ(hardware_encoder_name(only_rb), "Replay buffer on");
    EXPECT_EQ(hardware_encoder_name({}), "");
}
