#pragma once
// The steps between a finished session set-up and handing the client over: OBS's events asked
// for, the input kinds reported, shot inputs an earlier session left behind cleaned up, the
// connection's background tasks started, whether OBS streams and records, transitions,
// recording folder and OBS's version reported, and the client put into the slot with
// UiEvent::Connected. No step here ends the connection: a failure is reported and the next step
// follows.
#include "obs/scene_assignment.h"
#include "obs/connection_cells.h"
#include "obs/show_scene_items.h"
#include "obs/ui_event.h"
#include "obsws/error.h"

#include <boost/asio/awaitable.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace obsws {
class Client;
}

namespace obs {

// Every ordinary event category and the input volume meters.
inline constexpr std::uint32_t connected_event_subscriptions = 0x10FFF;

struct LeftoverCleanup {
    std::vector<std::string> removed;
    std::vector<std::string> left_alone;
    std::vector<std::pair<std::string, std::string>> cameras;  // (input name, device id)
};

// Removes "shot-" inputs that the open show doesn't use, except those that look live on Program
// (or that a live view source shows): those lose only their items outside Program.
boost::asio::awaitable<obsws::Reply<LeftoverCleanup>> cleanup_leftover_shots(
    obsws::Client& client, std::string program_scene, std::vector<std::string> show_input_names,
    std::optional<std::string> camera_kind);

// The settings key that names a camera's device, by kind; none when the kind has none or the
// setting isn't a text.
std::optional<std::string> device_setting_of_kind(const std::string& kind, const nlohmann::json& settings);

// The OBS Studio version of a GetVersion reply as major.minor.patch with any pre-release or
// build part OBS reports ("29.0.2", "30.1.0-rc1").
std::optional<std::string> obs_semantic_version(const nlohmann::json& version_reply);

struct PostConnectInputs {
    UiEventSender events;
    std::vector<std::string> show_input_names;
    Shared<std::vector<std::string>> show_inputs_now;  // read when the clean-up runs; none: the list above
    ConnectionCells cells;
    SceneTiming timing{};
};

boost::asio::awaitable<void> post_connect(std::shared_ptr<obsws::Client> client, PostConnectInputs inputs);

}  // namespace obs
