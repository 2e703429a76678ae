#pragma once
// The one-shot command pattern: take the client once, and with none either report "Not
// connected to OBS" or stay silent; otherwise start a task on the handle's runtime that owns
// the client, a sender and its arguments. Nobody waits for the task.
//
//     one_shot(handle, "set volume", NotConnected::Report,
//              [input, gain](ClientRef client, UiEventSender events) -> asio::awaitable<void> { ... });
#include "obs/obs_handle.h"
#include "obsws/error.h"

#include <boost/asio/awaitable.hpp>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace obs {

enum class NotConnected { Report, Silent };

using OneShotBody = std::function<boost::asio::awaitable<void>(ClientRef client, UiEventSender events)>;

// False when there was no client (the task was not started).
bool one_shot(ObsHandle& handle, std::string name, NotConnected when_not_connected, OneShotBody body);

// The same as a scene job: for a command that changes the show scenes' items or their roles.
// OBS's window thread keeps a list of the Preview scene's items, and item changes that land
// beside a Preview change can catch that thread for good; in the queue, the command keeps its
// turn with the TAKE and every other such change. False when there was no client.
bool queued_shot(ObsHandle& handle, NotConnected when_not_connected, std::chrono::nanoseconds limit, OneShotBody body);

// The same request type with each data, all sent before any answer is awaited; the replies
// in the order of `data`.
boost::asio::awaitable<std::vector<obsws::Reply<nlohmann::json>>> call_all(ClientRef client, std::string type,
                                                                           std::vector<nlohmann::json> data);

// One request whose failure ends the task with Error "{label}: {}".
boost::asio::awaitable<void> labelled_request(obsws::Client& client, const UiEventSender& events, std::string label,
                                              std::string type, nlohmann::json data);

}  // namespace obs
