#pragma once
// UiEvent: the one message type by which OBS work reports to the user interface. Every task on
// the OBS runtime holds a UiEventSender (cheap to copy; sending never blocks and is a no-op once
// the application has dropped the receiving end); the event pump drains the channel at the
// start of every frame and applies the messages in the order they were sent.
//
//     events.send(obs::ui_event::Error{"show in Korvane A: " + error.text()});
//
// The variants are declared in this order; the pump visits them with an exhaustive visitor.
#include "base/channel.h"
#include "base/secret.h"
#include "obs/pages_shown_by.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace obs {

// The show model's 128-bit shot identifier, as its 16 bytes.
using ShotId = std::array<std::uint8_t, 16>;
// An OBS scene-item id.
using ItemId = std::int64_t;

// A still of an OBS source decoded to 8-bit RGBA.
struct StillPicture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;
};

// An 8-bit grey picture.
struct GreyPicture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels;
};

// One entry of a device, window or display list: the name to show and the value that picks it.
struct DeviceEntry {
    std::string name;
    nlohmann::json value;
};

// How clearing a director page's seat went.
enum class SeatOutcome : std::uint8_t { Cleared, NobodyHeld, TimedOut, Unreachable, PassRefused };

namespace ui_event {

struct Connected {};
struct Disconnected {
    std::string reason;
    // OBS is held back from starting by itself (it keeps crashing at its start): only the
    // operator's own Connect starts it, so no automatic attempt follows.
    bool held_back = false;
};
// 0 "Starting OBS…", 1 "Waiting for OBS to finish starting…", 2 "Setting up Korvane's scenes…",
// 3 "OBS is waiting on a window of its own…", 4 "Connecting…"
struct ConnectionPhase {
    std::uint8_t phase = 0;
};
struct ConnectStep {};
struct ConnectionLost {};
struct SceneCollectionChanged {
    std::string name;
};
struct PreviousObsSetup {
    std::optional<std::string> previous_profile;
    std::optional<std::string> previous_collection;
};
struct ObsLogin {
    korvane::Secret password;
    std::uint16_t port = 0;
};
struct PluginAnswered {};
// OBS's configuration as the companion plugin read it; unknown where it did not answer.
struct CompanionConfig {
    std::optional<std::string> renderer;
    std::optional<bool> ndi_main;
    std::optional<bool> ndi_preview;
};
struct ProjectorsOnTop {
    bool enabled = false;
};
// The Korvane mark on the show's scenes was set (no error) or not; `retake` when the change
// should show on air with the next re-take.
struct MarkResult {
    std::optional<std::string> error;
    bool retake = false;
};
struct MonitoringDevice {
    std::string name;
    std::string id;
};
struct MonitoringDevices {
    std::vector<MonitoringDevice> devices;
    std::string current_name;
    std::string current_id;
};
struct ShotCreated {
    ShotId shot{};
    ItemId item_a = 0;                     // the own input's item in "Korvane A"
    ItemId item_b = 0;                     // and in "Korvane B"
    std::optional<ItemId> second_item_a;   // the second input's items, where the kind has one
    std::optional<ItemId> second_item_b;
    std::vector<std::string> problems;     // warnings of the build, "label: error"
};
// OBS didn't make the shot (its build failed, or this OBS can't make its kind): why, in words
// for its tile and Properties. The shot has no items then, and isn't "creating" any more.
struct ShotRefused {
    ShotId shot{};
    std::string reason;
};
struct ShotRenamed {
    ShotId shot{};
    std::string input;
    std::optional<std::string> second_input;
};
struct ShotUpdated {
    std::uint8_t kind = 0;
    ShotId shot{};
};
struct RoomSeatCheck {
    std::string page;  // the page's input name
    SeatOutcome outcome = SeatOutcome::Unreachable;
    std::optional<std::uint64_t> cleared_after_ms;  // with Cleared: how long it took
};
struct GuestFitApplied {
    ShotId shot{};
};
struct GuestFitDropped {
    ShotId shot{};
};
struct DeviceList {
    std::uint8_t role = 0;  // the input role whose devices these are
    std::vector<DeviceEntry> devices;
};
struct BrowserProbeResult {
    std::uint8_t verdict = 0;  // 0 rendering, 1 not rendering, 2 inconclusive
    std::string detail;
    PagesShownBy shown_by = PagesShownBy::BrowserSource;
};
struct InputSettingsChanged {
    std::string input;
    nlohmann::json settings;
};
struct WindowList {
    std::vector<DeviceEntry> windows;
};
struct DisplayList {
    std::vector<DeviceEntry> displays;
};
struct TransformsApplied {
    ShotId shot{};
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};
struct PortraitScenesSynced {
    bool side = false;
    bool retry = false;
    std::uint64_t build = 0;  // the number the App gave the build
};
struct PluginOutputStarted {
    std::string id;
    std::optional<std::string> error;
};
struct OutputStatus {
    std::string name;
    bool known = false;
    bool active = false;
    bool reconnecting = false;
    std::int64_t frames = 0;
    std::int64_t dropped = 0;
    std::int64_t bytes = 0;
    std::string last_error;
};
struct VideoFeedResult {
    std::optional<std::string> error;
};
struct InputLevel {
    std::string input;
    float level = 0;
};
struct InputMeters {
    std::vector<InputLevel> levels;
};
// The eventData of the plugin's "audio_levels" vendor event.
struct PluginAudioLevels {
    nlohmann::json levels;
};
struct MicCheckStarted {
    std::string input;
    std::optional<std::uint64_t> probe_id;
    std::optional<std::string> error;
    bool long_check = false;
};
// The eventData of the plugin's "input_probe_result" vendor event.
struct MicCheckResult {
    nlohmann::json result;
};
struct MonoResult {
    std::string input;
    std::optional<bool> mono;
    std::optional<std::string> error;
};
struct TakeDone {
    std::optional<std::vector<std::size_t>> rows;
};
struct Status {
    std::string text;
    bool error = false;  // Korvane's own refusal: red, but not called OBS's
};
struct LevelsRestored {};
struct Log {
    std::string text;
};
struct Error {
    std::string text;
};
// The plugin's "stream_quality" figures.
struct StreamQuality {
    nlohmann::json figures;
};
struct OutputSettings {
    std::optional<std::string> mode;             // Output/Mode
    std::optional<std::string> video_bitrate;    // SimpleOutput/VBitrate
    std::optional<std::string> adv_encoder;      // AdvOut/Encoder
    std::optional<std::string> audio_bitrate;    // SimpleOutput/ABitrate
    std::optional<std::string> stream_encoder;   // SimpleOutput/StreamEncoder
    std::optional<std::string> preset;           // SimpleOutput/Preset
};
struct ObsCrashNotice {
    std::string text;
};
struct CompanionPluginMissing {
    bool missing = false;
};
struct PluginRequestFailed {
    std::string request;
    std::string error;
};
struct PluginVersion {
    std::string version;
};
struct LiveLeftovers {
    std::vector<std::string> names;
};
struct CameraInput {
    std::string device;  // the camera's device id
    std::string input;   // the OBS input that shows it
};
struct AdoptedCameraInputs {
    std::vector<CameraInput> pairs;
};
struct ItemVisibility {
    bool scene_is_b = false;
    ItemId item = 0;
    std::string source;
    bool enabled = false;
};
struct SceneVisibility {
    std::vector<ItemVisibility> items;
    // Korvane's scene jobs queued when the read began, and whether every one had ended then: a
    // read with jobs still running, or older than a job queued since, is not what OBS will show.
    std::uint64_t jobs_queued = 0;
    bool jobs_idle = true;
};
// Both show scenes read back whole, for Korvane to take what OBS shows as its Program and
// Preview: the scene OBS has on Program, every item of "Korvane A" and "Korvane B" with its
// source, and the same stamp as SceneVisibility. `at_connect`: read by the resync of a restarted
// Korvane, whose shots are found by their inputs' names (their items aren't known yet).
struct StagingsReadBack {
    std::optional<std::string> program_scene;
    std::vector<ItemVisibility> items;
    std::uint64_t jobs_queued = 0;
    bool jobs_idle = true;
    bool at_connect = false;
};
struct StreamStatus {
    bool active = false;
    bool reconnecting = false;
    std::string timecode;
    std::uint64_t duration_ms = 0;
    double congestion = 0;
    std::uint64_t bytes = 0;
    std::uint64_t skipped_frames = 0;
    std::uint64_t total_frames = 0;
};
// An OBS output that runs on OBS's video: its name and its kind ("ndi_output", "rtmp_output" …).
struct VideoOutput {
    std::string name;
    std::string kind;
    bool operator==(const VideoOutput&) const = default;
};
// One round of the output poller: streaming, recording, the replay buffer and OBS's video
// outputs (Korvane's own feed outputs left out).
struct OutputsPolled {
    bool stream_active = false;
    bool stream_reconnecting = false;
    std::uint64_t stream_secs = 0;
    std::uint64_t stream_bytes = 0;
    bool record_active = false;
    bool record_paused = false;
    std::uint64_t record_secs = 0;
    bool replay_buffer_active = false;
    std::vector<VideoOutput> outputs;
};
// OBS's recording: running (paused counts: its file is still open), and whether paused.
struct RecordStatus {
    bool active = false;
    bool paused = false;
};
struct RecordDirectory {
    std::string folder;
};
struct RecordingSetup {
    std::vector<std::string> encoders;  // the plugin's encoder list
    std::string output_mode;            // Output/Mode, empty when missing
    std::string rec_encoder;            // SimpleOutput/RecEncoder, "x264" when missing
    std::string rec_quality;            // SimpleOutput/RecQuality, "Stream" when missing
    bool just_rewritten = false;        // the application has just written profile parameters
};
struct DraftInputCreated {
    ShotId shot{};
    ItemId item = 0;
};
struct Transition {
    std::string name;
    bool fixed = false;
};
struct Transitions {
    std::optional<std::string> current;
    std::optional<std::uint64_t> duration_ms;
    std::vector<Transition> list;
};
// Decoded off the frame thread: a round of stills of a big show is thousands of pictures.
struct SourceStill {
    std::string source;
    bool full_size = false;
    StillPicture picture;
    bool blank = false;  // not one pixel of it is visible
};
struct PtzSnapshot {
    std::vector<std::uint8_t> png;
    std::array<std::uint64_t, 2> key{};  // the caller's key
    std::uint8_t tag = 0;
};
struct PtzPlaceholderPlaced {
    ShotId shot{};
    std::uint64_t serial = 0;
    ItemId item = 0;
};
struct PtzSnapshotPng {
    std::string source;  // the camera
    std::optional<GreyPicture> picture;
};
struct MoveCoverReady {
    bool ready = false;
};
struct PtzFocusStill {
    std::string source;
    StillPicture picture;
};
struct GreenRoomStill {
    StillPicture picture;
};
struct LiveTileStill {
    std::uint64_t tile = 0;
    StillPicture picture;
};
struct GuestStill {
    std::string source;
    StillPicture picture;
};
struct ScenePicture {
    std::vector<std::uint8_t> jpeg;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};
struct SceneFrame {
    std::uint64_t request = 0;
    std::optional<ScenePicture> picture;
    std::vector<ShotId> missing;  // shots still without a picture
};
// One sample of GetStats (its responseData).
struct ObsStatsSample {
    nlohmann::json stats;
};
struct SceneAssignment {
    std::optional<std::string> program;
    std::optional<std::string> preview;
    bool as_expected = false;
};
struct MediaStatus {
    std::string input;
    std::uint8_t state = 0;  // 1 playing, 2 paused, 3 ended, 0 any other
    std::optional<std::uint64_t> duration_ms;
    std::optional<std::uint64_t> cursor_ms;
};
struct DriftEntry {
    std::string input;
    std::string setting;
    std::string in_obs;
    std::string in_show;
};
struct InputSettingsDrift {
    std::vector<DriftEntry> entries;
};
struct InputMuted {
    std::string input;
    bool muted = false;
};
struct ReplaySaved {
    std::string path;
};
struct RecordingStopped {
    std::string path;
};
struct RecordingSaved {
    std::string path;
};
struct IsoResult {
    std::vector<std::string> names;
    std::optional<std::uint64_t> elapsed_ms;
};
struct ReplayBufferStarted {
    std::uint64_t max_time_sec = 0;
};
struct MediaEnded {
    std::string input;
};
struct VideoSettings {
    std::uint32_t fps_numerator = 0;
    std::uint32_t fps_denominator = 0;
    std::uint32_t base_width = 0;
    std::uint32_t base_height = 0;
    std::uint32_t output_width = 0;
    std::uint32_t output_height = 0;
};
struct StreamService {
    std::string type;
    std::optional<std::string> server;
    std::optional<korvane::Secret> key;  // never logged or shown: only whether one is set
    bool custom = false;
    bool start_refused = false;  // read for Start Stream, which it refused: no server to send to
};
// A change of OBS's video that did not happen. `in_the_way` holds the running outputs that kept
// it from being asked for at all (empty when OBS itself refused or kept its old video).
struct VideoSwitchFailed {
    std::string text;
    std::vector<VideoOutput> in_the_way;
};
struct FilterEditResult {
    std::string text;
};
struct FilterInfo {
    std::string name;
    std::string kind;
    nlohmann::json settings;
    bool enabled = true;
};
struct InputFilters {
    std::uint64_t request = 0;
    std::vector<FilterInfo> filters;
};
struct FilterEditorNote {
    std::uint64_t request = 0;
    std::string text;
};

}  // namespace ui_event

using UiEventVariant = std::variant<
    ui_event::Connected, ui_event::Disconnected, ui_event::ConnectionPhase, ui_event::ConnectStep,
    ui_event::ConnectionLost, ui_event::SceneCollectionChanged, ui_event::PreviousObsSetup, ui_event::ObsLogin,
    ui_event::PluginAnswered, ui_event::ProjectorsOnTop, ui_event::MonitoringDevices, ui_event::ShotCreated,
    ui_event::ShotRenamed, ui_event::ShotUpdated, ui_event::RoomSeatCheck, ui_event::GuestFitApplied,
    ui_event::GuestFitDropped, ui_event::DeviceList, ui_event::BrowserProbeResult, ui_event::InputSettingsChanged,
    ui_event::WindowList, ui_event::DisplayList, ui_event::TransformsApplied, ui_event::PortraitScenesSynced,
    ui_event::PluginOutputStarted, ui_event::OutputStatus, ui_event::VideoFeedResult, ui_event::InputMeters,
    ui_event::PluginAudioLevels, ui_event::MicCheckStarted, ui_event::MicCheckResult, ui_event::MonoResult,
    ui_event::TakeDone, ui_event::Status, ui_event::LevelsRestored, ui_event::Log, ui_event::Error,
    ui_event::StreamQuality, ui_event::OutputSettings, ui_event::ObsCrashNotice, ui_event::CompanionPluginMissing,
    ui_event::PluginRequestFailed, ui_event::PluginVersion, ui_event::LiveLeftovers, ui_event::AdoptedCameraInputs,
    ui_event::SceneVisibility, ui_event::StreamStatus, ui_event::RecordDirectory, ui_event::RecordingSetup,
    ui_event::DraftInputCreated, ui_event::Transitions, ui_event::SourceStill, ui_event::PtzSnapshot,
    ui_event::PtzPlaceholderPlaced, ui_event::PtzSnapshotPng, ui_event::MoveCoverReady, ui_event::PtzFocusStill,
    ui_event::GreenRoomStill, ui_event::LiveTileStill, ui_event::GuestStill, ui_event::SceneFrame,
    ui_event::ObsStatsSample, ui_event::SceneAssignment, ui_event::MediaStatus, ui_event::InputSettingsDrift,
    ui_event::InputMuted, ui_event::ReplaySaved, ui_event::RecordingStopped, ui_event::RecordingSaved,
    ui_event::IsoResult, ui_event::ReplayBufferStarted, ui_event::MediaEnded, ui_event::VideoSettings,
    ui_event::StreamService, ui_event::VideoSwitchFailed, ui_event::FilterEditResult, ui_event::InputFilters,
    ui_event::FilterEditorNote, ui_event::RecordStatus, ui_event::OutputsPolled, ui_event::MarkResult,
    ui_event::CompanionConfig, ui_event::ShotRefused, ui_event::StagingsReadBack>;

// The 79 of the event table, RecordStatus, without which closing could not tell that OBS records,
// the output poller's rounds, the mark's result, what the plugin read of OBS's configuration, the
// shots OBS didn't make and the scenes read back whole.
static_assert(std::variant_size_v<UiEventVariant> == 84, "UiEvent has 84 variants");

// The variant with its copy, move and destruction compiled once, in ui_event.cpp: generated for
// 84 alternatives they cost seconds of compile time and megabytes of code in every file that
// would otherwise instantiate them. std::visit, std::get_if and holds_alternative take it as is.
struct UiEvent : UiEventVariant {
    using UiEventVariant::UiEventVariant;
    UiEvent();
    UiEvent(const UiEvent& other);
    UiEvent(UiEvent&& other) noexcept;
    UiEvent& operator=(const UiEvent& other);
    UiEvent& operator=(UiEvent&& other) noexcept;
    ~UiEvent();
};

using UiEventChannel = Channel<UiEvent>;
using UiEventSender = Sender<UiEvent>;

// The variant's name as the pump's log and korvane-dev print it ("Connected", "Error", …).
const char* ui_event_name(const UiEvent& event);

}  // namespace obs
