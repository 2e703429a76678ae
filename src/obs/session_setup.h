#pragma once
// The session set-up that runs after every identify: OBS on the profile "Korvane" (and, unless
// the current collection already holds a show scene, the scene collection "Korvane"), the three
// scenes "Korvane A", "Korvane B" and "Korvane Required", the hidden Sources divider in each show
// scene, the browser engine warm, studio mode on with one show scene on Program and the other in
// Preview, and the OBS handle's cells filled. Objects are only created when missing.
#include "obs/scene_assignment.h"
#include "obs/connection_cells.h"
#include "obs/ui_event.h"
#include "obsws/error.h"

#include <boost/asio/awaitable.hpp>
#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace obsws {
class Client;
}

namespace obs {

enum class SessionSetupOutcome { Converged, NotConverged, NeedsObsRestart };

// The hidden 1 × 1 colour source that labels the pre-staged sources in OBS's source list.
inline constexpr std::string_view divider_name =
    "\u2500\u2500\u2500\u2500\u2500\u2500  PRE-STAGED BELOW \u00b7 Korvane manages these  \u2500\u2500\u2500\u2500\u2500\u2500";
inline constexpr std::string_view korvane_profile = "Korvane";
inline constexpr std::string_view korvane_collection = "Korvane";
inline constexpr std::string_view keepalive_name = "__korvane_cef_keepalive";

struct SessionSetupInputs {
    UiEventSender events;
    ConnectionCells cells;
    bool obs_was_running = false;
    SceneTiming timing{};
    std::chrono::milliseconds studio_mode_settle{300};
};

boost::asio::awaitable<obsws::Reply<SessionSetupOutcome>> session_setup(std::shared_ptr<obsws::Client> client,
                                                                         SessionSetupInputs inputs);

// Pieces of the command layer that the set-up uses.
boost::asio::awaitable<void> set_rescan_paused(obsws::Client& client, bool paused);
// Nothing when OBS's browser engine is warm, else why not.
boost::asio::awaitable<std::optional<std::string>> warm_browser_engine(obsws::Client& client);
// The plugin's "create_scene", else obs-websocket's "CreateScene".
boost::asio::awaitable<obsws::Reply<void>> create_scene(obsws::Client& client, std::string name);

}  // namespace obs
