#pragma once
// Leftover shot inputs ("shot-…" inputs no shot of the show uses): the sweep after a TAKE that
// removes those gone off air, the operator's "Clear Residual Shots", and the helpers that find
// and remove an input's items.
#include "obs/obs_handle.h"
#include "obsws/error.h"

#include <boost/asio/awaitable.hpp>

#include <string>
#include <vector>

namespace obs {

// An item of a show scene: side false is "Korvane A", true "Korvane B".
struct ItemRef {
    bool side_b = false;
    std::int64_t id = 0;
    bool operator==(const ItemRef&) const = default;
};

// The source and id of each item of a "GetSceneItemList" reply; malformed entries skipped.
struct ListedSceneItem {
    std::string source;
    std::int64_t id = 0;
};
std::vector<ListedSceneItem> listed_scene_items(const nlohmann::json& reply);

// The input's items in "Korvane A", then in "Korvane B", each in the scene's order.
boost::asio::awaitable<obsws::Reply<std::vector<ItemRef>>> items_of_input_in_show_scenes(obsws::Client& client,
                                                                                          std::string name);
// Removes the input's items from "Korvane Required"; never fails.
boost::asio::awaitable<void> remove_required_items_of(obsws::Client& client, std::string name);
// Removes the listed items (failures ignored), then the input; an input already gone is success.
boost::asio::awaitable<obsws::Reply<void>> remove_listed_items_and_input(obsws::Client& client, std::string name,
                                                                         std::vector<ItemRef> items);

// The job bodies (tests run them directly); the wrappers below queue them.
boost::asio::awaitable<void> reconcile_leftovers(obsws::Client& client, UiEventSender events, bool program_is_b,
                                                 std::optional<std::string> camera_kind,
                                                 std::vector<std::string> only, std::vector<std::string> keep);
boost::asio::awaitable<void> clear_residual_shots(obsws::Client& client, UiEventSender events,
                                                  std::vector<std::string> keep);

// After a TAKE: removes the leftovers named in `only` that are no longer live on Program and
// reports afresh which still are. Silent without a connection.
void reconcile_scene_items(ObsHandle& obs, std::vector<std::string> only, std::vector<std::string> keep);
// Removes every shot input that no shot in `keep` uses, live or not.
void remove_orphan_sources(ObsHandle& obs, std::vector<std::string> keep);

}  // namespace obs
