#pragma once
// An ObsHandle connected to a test program's OBS, with the show scenes and the facts the shot
// jobs read (input kinds, canvas), for tests that drive the OBS command layer from above.
#include "obs/obs_handle.h"
#include "obsws/client.h"
#include "support/obs_test_client.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace test_support {

class ObsInstance;

struct ConnectedHandle {
    std::unique_ptr<obs::ObsHandle> handle;
    std::shared_ptr<obs::UiEventChannel> events;

    // Waits until every scene job queued so far has run, then hands over what was reported
    // meanwhile (tasks spawned outside the queue may still be running).
    std::vector<obs::UiEvent> settle(std::chrono::seconds limit = std::chrono::seconds(60));
    // Collects reports until `done` says the collection holds what the test waits for.
    template <class Done>
    std::vector<obs::UiEvent> collect_until(Done done, std::chrono::seconds limit = std::chrono::seconds(20));
};

// Connects a new handle to the obs-websocket server the options name; throws when it can't.
ConnectedHandle connect_handle_to(const obsws::ConnectOptions& options, obs::ObsHandleOptions handle_options = {});

// Connects a new handle to the instance and makes "Korvane A", "Korvane B" and "Korvane Required".
// `event_subscriptions`: OBS's events of these kinds reach the handle's channel (none: none do).
// `via_port`: the handle's connection goes there instead (a relay in front of the instance).
ConnectedHandle connect_handle(ObsInstance& instance, ObsTestClient& inspect, std::uint32_t event_subscriptions = 0,
                               int via_port = 0);

// Removes every shot input a test left in OBS; hands back their names (OBS may list a removed
// input a little longer, until its last user lets go).
std::vector<std::string> remove_shot_inputs(ObsTestClient& inspect);

std::vector<obs::UiEvent> drain_for(obs::UiEventChannel& events, std::chrono::milliseconds pause);

template <class Done>
std::vector<obs::UiEvent> ConnectedHandle::collect_until(Done done, std::chrono::seconds limit) {
    std::vector<obs::UiEvent> seen;
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        for (auto& event : drain_for(*events, std::chrono::milliseconds(20))) seen.push_back(std::move(event));
        if (done(seen)) break;
    }
    return seen;
}

}  // namespace test_support
