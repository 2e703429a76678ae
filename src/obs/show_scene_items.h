#pragma once
// Removing hidden inputs from "Korvane Required" and leftover placeholder inputs; silent
// housekeeping after each connection and when pages or probes are done.
#include "obs/shots/reconcile.h"
#include "obsws/error.h"

#include <nlohmann/json.hpp>

#include <boost/asio/awaitable.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace obsws {
class Client;
}

namespace obs {

// Removes hidden inputs from "Korvane Required" and from OBS, one name after another; silent.
boost::asio::awaitable<void> remove_hidden_sources(std::shared_ptr<obsws::Client> client, std::vector<std::string> names);
boost::asio::awaitable<void> remove_required_input(obsws::Client& client, std::string name);
// Removes leftover "layout-placeholder-" and "ptz-placeholder-" inputs with their items in the
// show scenes and "Korvane Required"; silent.
boost::asio::awaitable<void> remove_placeholders(std::shared_ptr<obsws::Client> client);

// The names of the input list of a "GetInputList" reply with their kinds, in OBS's order.
struct InputEntry {
    std::string name;
    std::string kind;
};
std::vector<InputEntry> input_entries(const nlohmann::json& reply);

}  // namespace obs
