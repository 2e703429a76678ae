#pragma once
// Talking to a page's browser through Chromium's DevTools protocol, which only this computer can
// reach: the browser listens on 127.0.0.1 on a port it picks, under a random path it writes with
// the port into "DevToolsActivePort" in its profile folder. Blocking, a few seconds at most.
#include "base/result.h"

#include <filesystem>
#include <string>

namespace page_host {

// Runs the script in the browser's page.
korvane::Result<void> run_in_page(const std::filesystem::path& profile, const std::string& script);
// Runs the script in the browser's page and answers whether its value is true.
korvane::Result<bool> page_says_true(const std::filesystem::path& profile, const std::string& script);

// Sends the browser's page to the address (a page already there loads again).
korvane::Result<void> navigate_page(const std::filesystem::path& profile, const std::string& address);
// Loads the browser's page again, without its cache.
korvane::Result<void> reload_page(const std::filesystem::path& profile);

// The script that hands the page an event as OBS's browser source hands it one: a CustomEvent
// of that name on window, its detail the JSON text.
std::string page_event_script(const std::string& name, const std::string& detail_json);

}  // namespace page_host
