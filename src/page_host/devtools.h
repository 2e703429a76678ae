#pragma once
// Talking to a page's browser through Chromium's DevTools protocol over the pipe it is started
// with (--remote-debugging-pipe: it reads commands on its descriptor 3 and answers on 4, each
// message JSON ended by a NUL). No port is opened, so nobody else on the computer can reach it.
// One session on the browser's page stays attached, so what it sets (the page's default
// background) holds across the page's navigations. Blocking, a few seconds at most (a browser just
// started: as long as its start may take); thread-safe.
#include "base/result.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <mutex>
#include <string>

namespace page_host {

// The colour a page's see-through parts are painted, for a chroma key in OBS to take out again.
inline constexpr int key_red = 0, key_green = 255, key_blue = 0;

class DevTools {
public:
    DevTools();  // the pipe made (ready() says whether it could be)
    ~DevTools();
    DevTools(const DevTools&) = delete;
    DevTools& operator=(const DevTools&) = delete;

    bool ready() const { return ours_ >= 0 && theirs_ >= 0; }
    // The browser's end, to hand to it as both its descriptors 3 and 4; closed here once it has it.
    int browser_end() const { return theirs_; }
    // The browser was started: until `start_wait` has passed, its page may still be starting,
    // and the first attach waits for it that long (a loaded machine starts its renderer late).
    void browser_started(std::chrono::milliseconds start_wait = {});

    // What a command the browser took but has not answered in time means.
    enum class Unanswered {
        fails,
        still_going,  // it goes on: a navigation is answered only once the page's server answers
    };
    // One command to the browser's page (the browser's first page, attached once); its result
    // (empty when it is still going).
    korvane::Result<nlohmann::json> page_command(const std::string& method, const nlohmann::json& params,
                                                 Unanswered unanswered = Unanswered::fails);

private:
    // `unanswered` is set when the command went whole and its answer did not come in time.
    korvane::Result<nlohmann::json> call(const std::string& method, const nlohmann::json& params,
                                         const std::string& session, std::chrono::steady_clock::time_point until,
                                         bool* unanswered = nullptr);
    korvane::Result<void> attach(std::chrono::steady_clock::time_point until);

    std::mutex mutex_;
    int ours_ = -1;
    int theirs_ = -1;
    int next_id_ = 1;
    std::string session_;
    std::chrono::steady_clock::time_point starting_until_{};  // the page may still be starting till then
    std::string received_;  // what came in after the last whole message
};

// Runs the script in the browser's page.
korvane::Result<void> run_in_page(DevTools& devtools, const std::string& script);
// Runs the script in the browser's page and answers whether its value is true.
korvane::Result<bool> page_says_true(DevTools& devtools, const std::string& script);

// Sends the browser's page to the address (a page already there loads again).
korvane::Result<void> navigate_page(DevTools& devtools, const std::string& address);
// Loads the browser's page again, without its cache.
korvane::Result<void> reload_page(DevTools& devtools);

// The script that hands the page an event as OBS's browser source hands it one: a CustomEvent
// of that name on window, its detail the JSON text.
std::string page_event_script(const std::string& name, const std::string& detail_json);

}  // namespace page_host
