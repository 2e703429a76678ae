#pragma once
// What the desk keeps while it takes the show out to its audience: the destinations selected for
// the show and their keys, what Start Stream left behind for the streams to come up (the
// portrait stream waiting for its delay, the site outputs), and the destination test.
#include "app/desk_hooks/outputs_cut.h"
#include "app/status_line.h"
#include "base/result.h"
#include "base/uuid.h"
#include "show_records/destination.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

namespace destinations {
class KeyStore;
}

namespace app {

// The host the App connects to: Korvane's own OBS on this computer. Stream keys are lent only to
// an OBS here, since obs-websocket's ws:// carries them in clear.
inline constexpr std::string_view obs_connect_host = "localhost";
bool host_is_this_computer(std::string_view host);

inline constexpr std::string_view masked_key = "••••••••";

// What the keyring answered for each key name asked: the key, none, or why it couldn't tell.
using KeyReads = std::map<std::string, korvane::Result<std::optional<std::string>>>;

// A site entry of the show's destination choice: an existing destination, or a platform
// without one yet.
using SiteEntry = std::variant<korvane::Uuid, show::StreamPlatform>;

// What Start Stream works out for one selected destination and one shape.
struct SitePlan {
    std::string label;
    std::string server;
    std::string key;
    korvane::Uuid destination;
    std::uint32_t portrait_delay_s = 0;
};

struct PendingPortrait {
    std::string server;
    std::string key;
    std::uint32_t delay_s = 0;
};

// The plugin's last status reply for one of its outputs.
struct OutputState {
    bool running = false;
    bool reconnecting = false;
    std::uint64_t bytes = 0;
    std::uint64_t dropped_frames = 0;
    std::uint64_t total_frames = 0;
    std::optional<std::string> failed;  // the failure text (possibly empty) when it failed
};

struct PortraitOutput {
    bool active = false;
    std::uint64_t bytes = 0;
    std::uint64_t dropped_frames = 0;
    std::uint64_t total_frames = 0;
    std::optional<std::string> message;
    std::optional<Clock::time_point> started;
};

enum class SiteOutputState : std::uint8_t { None, Connected, Reconnecting, Failed };
struct StatusText {
    std::string text;
    bool is_error = false;
    bool operator==(const StatusText&) const = default;
};

// An extra send of the stream, made by the companion plugin on the encoders of OBS's stream
// (landscape) or of the portrait output.
struct SiteOutput {
    std::string id;  // "site-{destination}-wide" or "-tall"
    std::string label;
    std::string server;
    std::optional<std::string> key;  // handed over at the start, not kept after
    bool portrait = false;
    std::optional<Clock::time_point> started_at;
    std::optional<std::string> error;
    std::optional<OutputState> status;
    SiteOutputState state = SiteOutputState::None;  // what the status line last said of it
};

// The status line's word on a site output's status report, given its state (updated here) and
// whether it started less than 10 s ago (a site that isn't sending yet may still be connecting).
struct SiteOutputReport {
    bool active = false;
    bool reconnecting = false;
    std::uint64_t bytes = 0;
    std::string last_error;
};
std::optional<StatusText> site_output_news(SiteOutputState& state, bool in_grace, const SiteOutputReport& report,
                                           std::string_view label);
// "▯ {name}" for a portrait output, "▭ {name}" for a landscape one.
std::string site_output_label(const SiteOutput& output);

// How the stream to one site stands, as the stream health list shows it.
enum class DestinationStatusKind : std::uint8_t {
    NoServer, NoKey, Ready, Waiting, Connecting, Connected, Reconnecting, NotSending
};
enum class StatusTone : std::uint8_t { Neutral, Good, Warning };
struct DestinationStatus {
    DestinationStatusKind kind = DestinationStatusKind::Ready;
    std::string text;  // NotSending's detail
};
struct Badge {
    std::string word;
    std::string detail;
    StatusTone tone = StatusTone::Neutral;
};
Badge badge(const DestinationStatus& status);

// One shape of a destination test.
struct TestStream {
    std::string label;
    std::string server;
    std::string key;
    std::optional<std::string> error;
    std::int64_t total_frames = 0;
    std::int64_t dropped_frames = 0;
    std::int64_t bytes = 0;
    bool active = false;
    std::optional<std::string> message;
    std::optional<Clock::time_point> started_at;
    std::string output;  // "test-landscape" or "test-portrait"
    std::uint32_t kbps = 0;
    bool portrait = false;
};

struct DestinationTest {
    std::vector<TestStream> streams;  // landscape first
    Clock::time_point started;
    std::optional<Clock::time_point> card_updated;
    std::optional<Clock::time_point> polled;
    korvane::Uuid destination;
};

struct TestOutcome {
    bool good = false;
    korvane::Uuid destination;
    std::string text;
};

inline constexpr std::chrono::seconds destination_test_length{60};

// A test stream's line in the Show view, `now` being the frame's moment.
std::string test_stream_line(const TestStream& stream, Clock::time_point now);
// (steady, text) of a test stream as the test ends.
std::pair<bool, std::string> test_stream_outcome(const TestStream& stream);
// The test card's clock: "{local time}   ·   {} s left", the seconds left rounded down.
std::string test_card_clock(Clock::duration elapsed, std::string_view local_time);
std::int64_t test_seconds_left(Clock::duration elapsed);

// What OBS last reported of its own stream service.
struct ObsStreamService {
    std::string type;
    std::optional<std::string> server;
    bool key_set = false;
};

// What the site icon fetch threads leave for the frame: (destination, outcome) in the order
// they finished.
struct SiteIconResults {
    std::mutex lock;
    std::vector<std::pair<korvane::Uuid, std::optional<std::string>>> finished;  // none: stored
};

// The site entries Preflight shows: those selected for the show, in selection order, and the
// others (platforms without a destination first within their platform).
struct SiteEntries {
    std::vector<SiteEntry> selected;
    std::vector<SiteEntry> others;
};

struct GoingLive {
    // Destinations and keys.
    std::optional<std::map<std::string, std::string>> stream_key_cache;  // key name → masked
    std::map<std::string, std::string> unstored_keys;                    // refused by the store
    // Keys the keyring couldn't be read for, with its reason, and when the cache asks it again:
    // a locked keyring may hold them, so they are neither missing nor present.
    std::map<std::string, std::string> unread_keys;
    std::optional<Clock::time_point> key_cache_retry_at;
    bool destinations_merged = false;
    std::vector<korvane::Uuid> show_destinations;

    // What waits for the keyring's answer (keyring_jobs.h): a fill of the key cache (dropped when
    // the keys changed meanwhile, and asked again), keys being saved and one being revealed,
    // destinations whose keys are being removed, the keys moving into the keyring, and Start
    // Stream or a destination test waiting for their keys.
    bool key_cache_filling = false;
    bool key_cache_stale = false;
    std::set<std::string> keys_being_saved;
    std::optional<std::string> key_being_revealed;
    std::set<korvane::Uuid> keys_being_removed;
    bool keys_moving = false;
    std::optional<Clock::time_point> stream_waits_for_keys;
    std::optional<korvane::Uuid> test_waits_for_keys;
    // The start of the keyring job the status line last said was waiting.
    std::optional<std::chrono::steady_clock::time_point> keyring_wait_told;

    // The destinations panel's choice and key edit.
    std::uint64_t site_selections = 0;
    std::uint64_t in_show_toggles = 0;
    std::optional<korvane::Uuid> selected_destination;
    bool destination_setup_view = false;
    std::optional<std::pair<std::string, std::string>> revealed_key;  // (key name, key), shown in the panel only
    std::set<korvane::Uuid> ready_destinations;  // marked "✓ Ready" since the program started
    std::optional<korvane::Uuid> send_prompt;    // the audience warning of a test that sends for real
    bool destinations_tiles = true;
    std::optional<bool> other_sites_unfolded;  // none: unfolded while nothing is selected
    std::optional<ObsStreamService> obs_stream_service;
    bool obs_stream_service_asked = false;  // while connected
    std::optional<korvane::Uuid> remove_confirm;
    std::optional<std::pair<korvane::Uuid, show::StreamShape>> key_edit;
    std::string key_edit_text;
    bool key_edit_focus = false;

    // Start Stream's records.
    std::optional<PendingPortrait> pending_portrait;
    std::optional<Clock::time_point> portrait_start_at;
    bool portrait_streaming = false;
    PortraitOutput portrait_output;
    std::vector<SiteOutput> site_outputs;
    // When the portrait output's and the site outputs' status was last asked for.
    std::optional<Clock::time_point> portrait_status_at;
    std::optional<Clock::time_point> outputs_status_at;
    std::optional<Clock::time_point> stream_requested_at;
    bool stream_service_swapped = false;
    bool stream_active = false;          // OBS's stream as last reported
    // What went out when OBS was lost while on air, until it is started again.
    std::optional<OutputsCut> outputs_cut;
    std::uint64_t keys_taken_back = 0;   // OBS's service read back with an empty key, counted
    bool replay_buffer_running = false;
    std::optional<std::uint64_t> replay_buffer_secs;  // its length as OBS has it
    std::optional<Clock::time_point> replay_buffer_started;  // the last Start Replay Buffer press
    // The output poller's last round: how long OBS has streamed and recorded, and their states.
    std::uint64_t stream_secs = 0;
    std::uint64_t record_secs = 0;
    bool stream_reconnecting = false;
    bool record_paused = false;

    // Destination tests.
    std::optional<DestinationTest> destination_test;
    std::optional<TestOutcome> last_test_outcome;
    std::optional<korvane::Uuid> showed_prompt;
    std::uint64_t tests_finished = 0;

    // Site icons: each destination's loaded icon (a texture, or none when its file is missing or
    // unreadable; no entry: not looked at yet), the fetches whose outcome isn't collected yet,
    // and the list the fetch threads append their outcomes to.
    std::map<korvane::Uuid, std::optional<void*>> site_icons;
    std::set<korvane::Uuid> site_icon_fetches;
    std::shared_ptr<SiteIconResults> site_icon_results = std::make_shared<SiteIconResults>();

    // Portrait and site outputs, the replay buffer and a destination test keep OBS from quitting.
    bool keeps_obs_live() const;
};

}  // namespace app
