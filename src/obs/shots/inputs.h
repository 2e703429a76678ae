#pragma once
// Making inputs and scene items exist exactly once: look OBS's state up, create only what is
// missing (every created item hidden), and treat "already exists" as there. The look-up-then-
// create sequences run under the process-wide input-creation lock, never re-entered.
#include "obs/connection_locks.h"
#include "obs/ui_event.h"
#include "obsws/client.h"

#include <boost/asio/awaitable.hpp>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace obs {

// What a shot build returns: its items in both show scenes, its second input's items, and the
// failures of the later steps ("label: error"), in order.
struct ShotItems {
    ItemId item_a = 0;
    ItemId item_b = 0;
    std::optional<ItemId> second_item_a;
    std::optional<ItemId> second_item_b;
    std::vector<std::string> warnings;
};

using InputNames = std::set<std::string>;

// The names of every input OBS lists; empty (silently) when the list can't be read.
boost::asio::awaitable<InputNames> existing_input_names(obsws::Client& client);

// The input in that side's show scene: created (with a hidden item) when missing, else brought to
// `settings` (overlay false) when given; then its first item there, or a new hidden one. When the
// input list can't be read, `known` tells which inputs exist.
boost::asio::awaitable<obsws::Reply<ItemId>> ensure_input(std::optional<nlohmann::json> settings, std::string name,
                                                          std::string kind, obsws::Client& client,
                                                          const InputNames& known, std::uint8_t side);
// The first item of `source` in that side's show scene, or a new hidden one. Takes no lock.
boost::asio::awaitable<obsws::Reply<ItemId>> ensure_scene_item(obsws::Client& client, std::string source,
                                                               std::uint8_t side);
// For an input several shots share: the remembered item when it still shows this input, else a
// new hidden item (and the input, created with `settings`, when it doesn't exist). An existing
// input's settings are never changed here.
boost::asio::awaitable<obsws::Reply<ItemId>> ensure_own_scene_item(std::optional<ItemId> remembered,
                                                                   std::optional<nlohmann::json> settings,
                                                                   obsws::Client& client, std::string name,
                                                                   std::string kind, std::uint8_t side);

// Appends "label: error" when the step failed.
void note_step_failure(std::vector<std::string>& warnings, std::string_view label, const obsws::Reply<void>& outcome);

// "CreateInput" answered that OBS knows no such kind (e.g. no browser source in this OBS).
bool is_unknown_kind(const obsws::Error& error);

}  // namespace obs
