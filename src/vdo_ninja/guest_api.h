#pragma once
// The guest service's HTTP API as a room's director page answers it: guest lists and picture
// statistics, hanging up one guest or everyone, and forwarding a waiting guest into the show
// room. Every request is a blocking GET with a 2.5-second limit, run on a worker thread (or, at
// exit, in a bounded wait); results travel back over channels the frame drains.
//
// What comes back from the network is untrusted: stream ids must be safe ids (letters, digits,
// '_' and '-', at most 64), labels lose control characters and are cut to 60 characters, a list
// keeps at most 200 guests and a reply longer than 1 MB is refused. An id that is not safe is
// never put into a request.
#include "base/channel.h"
#include "vdo_ninja/links.h"
#include "web_services/http_client.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace vdo_ninja {

using std::chrono::milliseconds;

inline constexpr milliseconds request_limit{2500};
inline constexpr std::size_t reply_body_limit = 1024 * 1024;
inline constexpr std::size_t label_limit = 60;
inline constexpr std::size_t guest_list_limit = 200;

struct ApiGuestEntry {
    std::string stream_id;
    std::string label;
    bool operator==(const ApiGuestEntry&) const = default;
};

struct GuestResolution {
    std::string stream_id;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const GuestResolution&) const = default;
};

enum class RoomAnswer { Answering, NoDirector, Unreachable };

struct HangUpOutcome {
    enum class Kind { Emptied, NoDirector, TimedOut, Unreachable };
    Kind kind = Kind::Unreachable;
    milliseconds elapsed{};  // with Emptied: from the hang-up to the room found empty
};

struct GuestListError {
    enum class Kind { NoDirector, Failed };
    Kind kind = Kind::Failed;
    std::string text;  // with Failed
    bool operator==(const GuestListError&) const = default;
};

namespace guest_list_msg {
struct List { std::vector<ApiGuestEntry> entries; };
struct Error { GuestListError error; };
struct Stats { std::vector<GuestResolution> sizes; };
}  // namespace guest_list_msg
using GuestListMsg = std::variant<guest_list_msg::List, guest_list_msg::Error, guest_list_msg::Stats>;

// Shared by the application object (which writes it) and one poller (which copies it per cycle).
struct PollerShared {
    std::mutex lock;
    std::string api_id;
    bool active = false;
};

struct AdmitResult {
    std::string stream_id;
    std::string name;
    std::optional<std::string> failure;  // none: admitted
};

struct HangUpReply {
    std::string stream_id;
    std::vector<std::string> texts;  // one per room, in the order of the API ids given
};

struct PageHangUp {
    std::string page;
    HangUpOutcome outcome;
};

// Makes the HTTP client a request goes through; `ipv4_only` for the retry. Tests wrap it.
using ClientFactory = std::function<std::optional<http_client::Client>(bool ipv4_only)>;
ClientFactory default_client_factory();

RoomAnswer guest_list_state(const std::string& api_id, const ClientFactory& clients = default_client_factory());
HangUpOutcome hang_up_all(const std::string& api_id, milliseconds limit,
                          const ClientFactory& clients = default_client_factory());

// The request addresses; none when an id is not safe to send.
std::optional<std::string> guest_list_url(const std::string& api_id);
std::optional<std::string> stats_url(const std::string& api_id);
std::optional<std::string> hangup_url(const std::string& api_id, const std::string& stream_id);
std::optional<std::string> forward_url(const std::string& api_id, const std::string& stream_id,
                                       const std::string& room);

struct PollerOptions {
    milliseconds interval{3000};
    ClientFactory clients = default_client_factory();
};
void spawn_guest_list_poller(std::shared_ptr<PollerShared> shared, Sender<GuestListMsg> sender,
                             PollerOptions options = {});
void spawn_hang_up_guest(std::vector<std::string> api_ids, std::string stream_id, Sender<HangUpReply> sender,
                         ClientFactory clients = default_client_factory());
void spawn_admit_guest(std::string waiting_api_id, std::string stream_id, std::string room, std::string name,
                       Sender<AdmitResult> sender, ClientFactory clients = default_client_factory());
// A thread body: hangs up everyone on the page's room (8-second limit) and reports once.
void hang_up_page(const std::string& director_link, const std::string& page, const Sender<PageHangUp>& sender);
// Hangs up the guests in every room at once; the replies that came within the limit.
std::vector<HangUpReply> hang_up_rooms(const std::vector<std::string>& api_ids,
                                       const std::vector<std::string>& stream_ids, milliseconds limit,
                                       const ClientFactory& clients = default_client_factory());

// One hang-up of one guest as a text (also used by hang_up_rooms).
std::string hang_up_one_text(const std::string& api_id, const std::string& stream_id, const ClientFactory& clients);
// The admit request's outcome: none when admitted, else why not.
std::optional<std::string> admit_failure(const std::string& waiting_api_id, const std::string& stream_id,
                                         const std::string& room, const ClientFactory& clients);

std::optional<std::vector<ApiGuestEntry>> parse_guest_list(std::string_view text);
std::vector<GuestResolution> parse_stats(std::string_view text);
std::string hangup_reply_text(std::string_view text);
// A reply body without white space at its ends, as every reply is compared.
std::string_view trim_reply(std::string_view text);
// "failed" in any case: no director page answers under that API id.
bool is_failed_reply(std::string_view trimmed);
// A label as the network gave it, made safe to keep and show.
std::string clean_label(std::string_view label);

bool merge_guest_list(std::vector<Guest>& saved, const std::vector<ApiGuestEntry>& entries,
                      const std::map<std::string, std::string>& names, const std::set<std::string>& leave_alone);

std::string guest_list_error_text(const GuestListError& error);
std::string guest_list_status_text(const GuestListError& error);
std::string room_unreachable_text(const GuestListError& error, std::chrono::duration<float> failing_for);
// "200 OK", "503 Service Unavailable", "599 <unknown status code>".
std::string status_with_reason(long status);

struct GuestListHealth {
    using Clock = std::chrono::steady_clock;
    Clock::time_point failing_since{};
    std::optional<GuestListError> last_error;
    bool reported = false;
    std::optional<Clock::time_point> last_answer;

    // Notes an error of the run; the text to log once the run has lasted 10 seconds.
    std::optional<std::string> note_error(const GuestListError& error, Clock::time_point now);
};

}  // namespace vdo_ninja
