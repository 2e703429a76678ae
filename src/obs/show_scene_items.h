#pragma once
// Finding an input's items in the two show scenes and removing items and inputs: the shared
// helpers of the leftover clean-ups, the hidden-source removal and the placeholder removal.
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

// An item of a show scene: side false is "Korvane A", true "Korvane B".
struct ItemRef {
    bool side_b = false;
    std::int64_t id = 0;
    bool operator==(const ItemRef&) const = default;
};

// The input's items in "Korvane A", then in "Korvane B", each in the scene's order.
boost::asio::awaitable<obsws::Reply<std::vector<ItemRef>>> items_of_input_in_show_scenes(obsws::Client& client,
                                                                                          std::string name);
// Removes the input's items from "Korvane Required"; never fails.
boost::asio::awaitable<void> remove_required_items_of(obsws::Client& client, std::string name);
// Removes the listed items (failures ignored), then the input; an input already gone is success.
boost::asio::awaitable<obsws::Reply<void>> remove_listed_items_and_input(obsws::Client& client, std::string name,
                                                                         std::vector<ItemRef> items);

// Removes hidden inputs from "Korvane Required" and from OBS, one name after another; silent.
boost::asio::awaitable<void> remove_hidden_sources(std::shared_ptr<obsws::Client> client, std::vector<std::string> names);
boost::asio::awaitable<void> remove_required_input(obsws::Client& client, std::string name);
// Removes leftover "layout-placeholder-" inputs and "ptz-placeholder-" inputs with their show
// scene items; silent.
boost::asio::awaitable<void> remove_placeholders(std::shared_ptr<obsws::Client> client);

// The names of the input list of a "GetInputList" reply with their kinds, in OBS's order.
struct InputEntry {
    std::string name;
    std::string kind;
};
std::vector<InputEntry> input_entries(const nlohmann::json& reply);

}  // namespace obs
