/*
 * Makes requests that touch the same input go one after another, and holds a media action back
 * while a recent settings change may still be pending in OBS. enter() takes one lock per input,
 * waits for the inputs changed lately by polling OBS through `ask`, then notes the new changes and
 * hands the held turns to its caller. The lock map and the change times are shared by all requests
 * and guarded by mutex_, which is never held across a co_await.
 */
#include "obsws/media_turns.h"

#include <boost/asio/error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <algorithm>

namespace obsws {

namespace asio = boost::asio;
using json = nlohmann::json;

namespace {

bool changes_settings(const std::string& type) { return type == "SetInputSettings" || type == "CreateInput"; }

bool is_media_action(const std::string& type) {
    return type == "TriggerMediaInputAction" || type == "SetMediaInputCursor" || type == "OffsetMediaInputCursor";
}

}  // namespace

void MediaTouch::add(const std::string& type, const json& data) {
    const bool settings_change = changes_settings(type);
    if (!settings_change && !is_media_action(type)) return;
    if (!data.is_object()) return;
    auto name = data.find("inputName");
    if (name == data.end() || !name->is_string()) return;
    (settings_change ? settings : actions).push_back(name->get<std::string>());
}

MediaTouch media_touch(const std::string& type, const json& data) {
    MediaTouch touch;
    touch.add(type, data);
    return touch;
}

std::vector<std::string> MediaTouch::inputs() const {
    std::vector<std::string> all = settings;
    all.insert(all.end(), actions.begin(), actions.end());
    std::sort(all.begin(), all.end());
    // unique() drops only neighbours, hence the sort first: settings {B} and actions {A, B} give
    // {A, B}. A name left in twice would make take() wait for a lock the request already holds.
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}

std::shared_ptr<korvane::AsyncMutex> MediaTurns::lock_of(const std::string& input) {
    std::lock_guard guard(mutex_);
    // A new input gets a null entry here, filled in below; entries are never removed, so later
    // requests for that input meet at the same lock.
    auto& lock = locks_[input];
    // Waiters may outlive the runtime that waits: the lock's channel lives on a context of its own.
    if (!lock) lock = std::make_shared<korvane::AsyncMutex>(korvane::lasting_lock_executor());
    return lock;
}

asio::awaitable<std::optional<MediaTurns::Held>> MediaTurns::take(const std::vector<std::string>& inputs) {
    Held held;
    for (const auto& input : inputs) {
        auto lock = lock_of(input);
        auto guard = co_await lock->lock();
        // Leaving here destroys `held`, which gives back the turns already taken.
        if (!guard) co_return std::nullopt;
        held.add(std::move(lock), std::move(*guard));
    }
    co_return held;
}

asio::awaitable<MediaTurns::Held> MediaTurns::enter(const MediaTouch& touch, const AskObs& ask) {
    auto turn = co_await take(touch.inputs());
    if (!turn) throw boost::system::system_error(asio::error::operation_aborted);
    // The turns are already held, so no other request coming through enter() can change these
    // inputs during the wait.
    for (const auto& input : unsettled(touch.actions)) {
        co_await wait_until_reopened(ask, input);
        // Cleared even when the wait gave up early, so the next action on this input doesn't wait
        // for the same change again.
        settled(input);
    }
    // Noted only after the waits and while the turn is still held, so the next request to get the
    // turn sees the change.
    changed(touch.settings);
    co_return std::move(*turn);
}

std::vector<std::string> MediaTurns::unsettled(const std::vector<std::string>& actions) {
    std::lock_guard guard(mutex_);
    const auto now = std::chrono::steady_clock::now();
    std::vector<std::string> waiting;
    for (const auto& input : actions) {
        auto it = changed_at_.find(input);
        if (it == changed_at_.end()) continue;
        // A change 1 s old still has to be waited for; at exactly 3 s it counts as applied and its
        // entry goes.
        if (now - it->second < settings_applied_within) waiting.push_back(input);
        else changed_at_.erase(it);
    }
    return waiting;
}

void MediaTurns::changed(const std::vector<std::string>& inputs) {
    std::lock_guard guard(mutex_);
    const auto now = std::chrono::steady_clock::now();
    for (const auto& input : inputs) changed_at_[input] = now;
}

void MediaTurns::settled(const std::string& input) {
    std::lock_guard guard(mutex_);
    changed_at_.erase(input);
}

namespace {

using Clock = std::chrono::steady_clock;

// Spaces out the polling. A cancelled wait throws from here and so ends the whole chain up through
// enter().
asio::awaitable<void> pause_briefly() {
    asio::steady_timer timer(co_await asio::this_coro::executor, std::chrono::milliseconds(10));
    co_await timer.async_wait(asio::use_awaitable);
}

asio::awaitable<std::optional<long long>> rendered_frames(const AskObs& ask) {
    auto stats = co_await ask("GetStats", json());
    if (!stats) co_return std::nullopt;
    // A missing field becomes null, which fails the integer test and so reads as "can't tell".
    auto frames = stats->value("renderTotalFrames", json());
    if (!frames.is_number_integer()) co_return std::nullopt;
    co_return frames.get<long long>();
}

// False when OBS can't tell or time ran out.
asio::awaitable<bool> frames_pass(const AskObs& ask, int frames, Clock::time_point deadline) {
    auto from = co_await rendered_frames(ask);
    if (!from) co_return false;
    while (Clock::now() < deadline) {
        auto now = co_await rendered_frames(ask);
        if (!now) co_return false;
        // With 1000 frames at the start and `frames` 2, 1001 polls again and 1002 or more is
        // enough.
        if (*now >= *from + frames) co_return true;
        co_await pause_briefly();
    }
    co_return false;
}

asio::awaitable<bool> file_open(const AskObs& ask, const std::string& input, Clock::time_point deadline) {
    while (Clock::now() < deadline) {
        json data = {{"inputName", input}};
        auto status = co_await ask("GetMediaInputStatus", std::move(data));
        if (!status) co_return false;
        auto length = status->value("mediaDuration", json());
        // A null or zero length means the file isn't open yet, so it is asked for again; only a
        // refusal ends the loop early.
        if (length.is_number() && length.get<double>() > 0) co_return true;
        co_await pause_briefly();
    }
    co_return false;
}

}  // namespace

asio::awaitable<void> wait_until_reopened(const AskObs& ask, const std::string& input) {
    // One deadline for all three steps, so they share the 3 s. It is tested between requests, so
    // an answer under way can run a little past it.
    const auto deadline = Clock::now() + settings_applied_within;
    // A frame under way when the change came may have ticked already: the second one applies it.
    if (!co_await frames_pass(ask, 2, deadline)) co_return;
    if (!co_await file_open(ask, input, deadline)) co_return;
    co_await frames_pass(ask, 1, deadline);
}

}  // namespace obsws
