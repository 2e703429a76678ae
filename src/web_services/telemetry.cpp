/*
 * Builds small usage pings and posts them in the background without reporting back. The claim
 * functions decide whether a ping is due and record it in the caller's variables, ping_request
 * turns it into a path and JSON body, and queue_ping hands it to a process-wide queue. One
 * detached worker, started by the first ping with a nonempty origin, takes them out in order and
 * posts them one at a time.
 */
#include "telemetry.h"

#include "base/build_info.h"
#include "base/text_lines.h"
#include "http_client.h"
#include "platform/files.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace telemetry {
using nlohmann::json;

namespace {

// Keys the machine id, so the identifier cannot be traced back to it or matched with what other
// programs derive from it.
constexpr std::string_view device_key = "korvane.telemetry.device.v1";

struct QueuedPing {
    std::string origin;
    TelemetryPing ping;
};

// The process-wide queue. It lives as long as the process (never destroyed), so its worker may
// outlast main without touching destroyed state.
struct PingQueue {
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<QueuedPing> pings;
    bool closed = false;  // the worker has ended: later pings are dropped
};

void ping_worker(PingQueue& queue) {
    auto client = http_client::Client::create(time_limit);
    if (!client) {
        // Closing and clearing under one lock means no ping can slip into a queue that nobody
        // empties.
        std::lock_guard lock(queue.mutex);
        queue.closed = true;
        queue.pings.clear();
        return;
    }
    while (true) {
        QueuedPing next;
        {
            std::unique_lock lock(queue.mutex);
            // The test runs before waiting, so pings queued before the worker got here are not
            // missed, and it also filters out spurious wake-ups.
            queue.ready.wait(lock, [&] { return !queue.pings.empty(); });
            next = std::move(queue.pings.front());
            queue.pings.pop_front();
        }
        // The lock is released by now, so queue_ping doesn't wait for a slow request.
        auto request = ping_request(next.ping);
        (void)client->post_json(next.origin + request.path, request.body);  // the reply is not read
    }
}

PingQueue* started_queue() {
    // The initialiser of a static local runs once even when threads race here, so there is one
    // queue and at most one worker.
    static PingQueue* queue = [] {
        auto* created = new PingQueue;
        try {
            std::thread(ping_worker, std::ref(*created)).detach();
        } catch (const std::system_error&) {
            created->closed = true;
        }
        return created;
    }();
    return queue;
}

}  // namespace

// These names go into the ping and into the recorded sent entries, so changing one makes that
// stage count as unsent.
std::string_view stage_name(SetupMilestone stage) {
    switch (stage) {
        case SetupMilestone::ObsMissing: return "obs_missing";
        case SetupMilestone::ObsFound: return "obs_found";
        case SetupMilestone::Connected: return "connected";
        case SetupMilestone::FirstTake: return "first_take";
    }
    return "unknown";
}

std::optional<std::string> machine_id_from(std::string_view machine_id_text) {
    // Trimming keeps a line break at the file's end out of the digest.
    auto id = text_lines::trim(machine_id_text);
    if (id.empty()) return std::nullopt;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), device_key.data(), static_cast<int>(device_key.size()),
              reinterpret_cast<const unsigned char*>(id.data()), id.size(), digest, &length))
        return std::nullopt;
    std::string hex;
    // Takes the first 16 of the digest's 32 bytes, two digits each, for an identifier of 32
    // characters.
    for (unsigned int i = 0; i < 16 && i < length; ++i) hex += fmt::format("{:02x}", digest[i]);
    return hex;
}

std::optional<std::string> machine_id() {
    // The frame asks every frame; the machine id does not change while the program runs.
    static const std::optional<std::string> id = []() -> std::optional<std::string> {
        // A missing or blank first file leads on to the second. The outcome is kept for the whole
        // run, even when neither gives an identifier.
        for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"})
            if (auto text = files::read(file))
                if (auto digest = machine_id_from(*text)) return digest;
        return std::nullopt;
    }();
    return id;
}

bool stage_not_sent(bool send_install_ping, const std::vector<std::string>& setup_stages_sent, SetupMilestone stage,
                    std::string_view device) {
    if (!send_install_ping) return false;
    // Entries read like connected@DEVICE, so a new device identifier makes a stage due again.
    std::string entry = fmt::format("{}@{}", stage_name(stage), device);
    for (const auto& sent : setup_stages_sent)
        if (sent == entry) return false;
    return true;
}

bool claim_first_run(bool send_install_ping, std::optional<std::string>& install_ping_sent_for,
                     std::optional<std::string>& install_ping_sent_version, std::string_view device,
                     std::string_view version) {
    if (!send_install_ping) return false;
    // An unset optional equals no text, so a first claim goes through; after that a new device or
    // a new version, say 1.2 to 1.3, claims again.
    if (install_ping_sent_for == device && install_ping_sent_version == version) return false;
    // Claiming records the pair at once and nothing here undoes it, so a ping that gets lost is
    // not claimed again.
    install_ping_sent_for = std::string(device);
    install_ping_sent_version = std::string(version);
    return true;
}

bool claim_setup_stage(bool send_install_ping, std::vector<std::string>& setup_stages_sent, SetupMilestone stage,
                       std::string_view device) {
    if (!stage_not_sent(send_install_ping, setup_stages_sent, stage, device)) return false;
    setup_stages_sent.push_back(fmt::format("{}@{}", stage_name(stage), device));
    return true;
}

PingRequest ping_request(const TelemetryPing& ping) {
    if (const auto* first = std::get_if<FirstRun>(&ping)) {
        json body = {{"device", first->device}, {"platform", build_info::os_name}, {"version", first->version}};
        return {"/telemetry/first-run", body.dump(-1, ' ', false, json::error_handler_t::replace)};
    }
    const auto& setup = std::get<SetupStage>(ping);
    json body = {{"device", setup.device}, {"stage", stage_name(setup.stage)}};
    return {"/telemetry/setup-stage", body.dump(-1, ' ', false, json::error_handler_t::replace)};
}

void queue_ping(std::string_view origin, TelemetryPing ping) {
    // Checked first so that an empty origin starts no thread.
    if (origin.empty()) return;
    PingQueue* queue = started_queue();
    {
        std::lock_guard lock(queue->mutex);
        if (queue->closed) return;
        queue->pings.push_back({std::string(origin), std::move(ping)});
    }
    queue->ready.notify_one();
}

}  // namespace telemetry
