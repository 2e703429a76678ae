#pragma once
// OBS 29's media source is not safe against itself. A media action (restart, stop, pause, seek)
// runs on obs-websocket's thread and opens or shows the input's file there; a settings change of
// the input is applied later, at the next frame of OBS's graphics thread, which frees the file and
// opens it again; the file's own thread then writes the first frame a restart shows. Two of these
// at once on one input end OBS (in obs_source_show_preloaded_video, from a restart). So each
// input's settings changes and media actions take turns, and a media action soon after a settings
// change waits until OBS has opened the file again.
#include "base/async_mutex.h"
#include "obsws/error.h"

#include <boost/asio/awaitable.hpp>
#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace obsws {

// The inputs a request changes the settings of (made or set) and sends media actions to.
struct MediaTouch {
    std::vector<std::string> settings;
    std::vector<std::string> actions;
    bool empty() const { return settings.empty() && actions.empty(); }
    // Both, sorted and each once: the order every request takes its turns in, so none waits on another.
    std::vector<std::string> inputs() const;
    void add(const std::string& type, const nlohmann::json& data);
};
MediaTouch media_touch(const std::string& type, const nlohmann::json& data);

// One request to OBS outside the turns.
using AskObs = std::function<boost::asio::awaitable<Reply<nlohmann::json>>(std::string type, nlohmann::json data)>;

// A settings change this long ago has been applied whatever OBS's load.
inline constexpr std::chrono::seconds settings_applied_within{3};

class MediaTurns {
public:
    // The turns of some inputs, held until it goes.
    class Held {
    public:
        void add(std::shared_ptr<korvane::AsyncMutex> lock, korvane::AsyncMutex::Guard guard) {
            held_.emplace_back(std::move(lock), std::move(guard));
        }

    private:
        // The guard goes before its lock.
        std::vector<std::pair<std::shared_ptr<korvane::AsyncMutex>, korvane::AsyncMutex::Guard>> held_;
    };

    // A request's way in: the turns of the inputs it touches; then, for those it sends a media
    // action whose settings changed lately, the wait until OBS has opened their files again
    // (`ask` reads OBS). The settings it changes count as changed from now. Throws
    // operation_aborted when the wait is cancelled, as a cancelled request does.
    boost::asio::awaitable<Held> enter(const MediaTouch& touch, const AskObs& ask);
    // Waits for the turns of the inputs, in the order given (MediaTouch::inputs); none when the
    // wait was cancelled.
    boost::asio::awaitable<std::optional<Held>> take(const std::vector<std::string>& inputs);
    // Of the inputs sent a media action, those whose settings changed less than
    // `settings_applied_within` ago: OBS may not have opened their files again yet.
    std::vector<std::string> unsettled(const std::vector<std::string>& actions);
    void changed(const std::vector<std::string>& inputs);
    void settled(const std::string& input);

private:
    std::shared_ptr<korvane::AsyncMutex> lock_of(const std::string& input);
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<korvane::AsyncMutex>> locks_;
    std::map<std::string, std::chrono::steady_clock::time_point> changed_at_;
};

// Waits until OBS has applied the input's last settings change and opened its file again: two
// frames of the graphics thread (the change is applied at the next), then until the input answers
// a length (its file is open), then one frame more for the file's thread to write its first
// frame. At most about 3 s; a refused read ends the wait.
boost::asio::awaitable<void> wait_until_reopened(const AskObs& ask, const std::string& input);

}  // namespace obsws
