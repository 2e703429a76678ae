#pragma once
// First-run milestone pings: when the operator allows it, the maker's service hears once per
// machine and version that Korvane runs there, and once per machine and stage how far the
// first set-up got. One process-wide worker posts them in order; a lost ping is never repeated.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace telemetry {

inline constexpr std::chrono::seconds time_limit{5};

enum class SetupMilestone { ObsMissing, ObsFound, Connected, FirstTake };
std::string_view stage_name(SetupMilestone stage);

struct FirstRun {
    std::string device;
    std::string version;
};
struct SetupStage {
    std::string device;
    SetupMilestone stage;
};
using TelemetryPing = std::variant<FirstRun, SetupStage>;

// The machine identifier: a keyed digest of the system's machine id (never the id itself), the
// same on every run; none when the system has no machine id.
std::optional<std::string> machine_id();
std::optional<std::string> machine_id_from(std::string_view machine_id_text);

// Whether the stage is still to be sent for this machine (always false with pings off).
bool stage_not_sent(bool send_install_ping, const std::vector<std::string>& setup_stages_sent, SetupMilestone stage,
                    std::string_view device);

// The bookkeeping the callers do before queuing, on the settings fields of the same names. Each
// answers true when a ping is due and the fields were updated; the caller then saves the
// settings and queues the ping.
bool claim_first_run(bool send_install_ping, std::optional<std::string>& install_ping_sent_for,
                     std::optional<std::string>& install_ping_sent_version, std::string_view device,
                     std::string_view version);
bool claim_setup_stage(bool send_install_ping, std::vector<std::string>& setup_stages_sent, SetupMilestone stage,
                       std::string_view device);

// The request of a ping: its path under the service's origin and its JSON body.
struct PingRequest {
    std::string path;
    std::string body;
};
PingRequest ping_request(const TelemetryPing& ping);

// Queues the ping for origin + path; starts the worker with the first ping. Never blocks.
// An empty origin sends nothing.
void queue_ping(std::string_view origin, TelemetryPing ping);

}  // namespace telemetry
