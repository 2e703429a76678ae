#pragma once
// Waiting for a line in the log of an OBS under test.
#include "support/obs_instance.h"
#include "support/obs_test_client.h"

#include <chrono>
#include <cstddef>
#include <iterator>
#include <memory>
#include <algorithm>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace companion_tests {

// Whether OBS's log holds `line` within `limit` (the plugin logs from its own threads).
inline bool log_holds(const test_support::ObsInstance& obs, const std::string& line,
                      std::chrono::seconds limit = std::chrono::seconds(30)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (obs.log_text().find(line) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// OBS 29 writes its log from several threads without keeping lines whole: a line another thread
// writes at the same instant (rtmp-services' failed update check, at start-up) can cut one of ours
// or swallow it. The cut shows as a timestamp in the middle of a line; this counts them.
inline std::size_t cut_log_lines(const std::string& text) {
    static const std::regex cut(R"([^\n]\d\d:\d\d:\d\d\.\d\d\d: )");
    return static_cast<std::size_t>(
        std::distance(std::sregex_iterator(text.begin(), text.end(), cut), std::sregex_iterator()));
}

// Lines of ours that another thread's text broke into without a timestamp of its own: log lines
// holding `ours` (a start that only our lines have) that are none of the `whole` lines we wrote.
inline std::size_t broken_log_lines(const std::string& text, const std::string& ours,
                                    const std::vector<std::string>& whole) {
    std::set<std::string> broken;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const auto at = line.find(ours);
        if (at == std::string::npos) continue;
        if (std::find(whole.begin(), whole.end(), line.substr(at)) == whole.end()) broken.insert(line);
    }
    return broken.size();
}

// OBS 29 leaves out a run of log lines that look alike (one format, nearly the same letters),
// such as the plugin's forty "registered vendor request" lines, saying "Last log entry repeated
// for N more lines" instead: this adds up the lines so left out.
inline std::size_t repeated_log_lines(const std::string& text) {
    static const std::regex repeated(R"(Last log entry repeated for (\d+) more lines)");
    std::size_t left_out = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), repeated); it != std::sregex_iterator(); ++it)
        left_out += std::stoul((*it)[1].str());
    return left_out;
}

// Whether the plugin came up within `limit`: OBS's log holds `line`, or, where OBS's writer cut a
// line (perhaps that one) or OBS finished starting without it, the plugin answers a request.
// `line` is one the plugin writes while OBS loads it, before OBS's start-up is complete: another
// thread's text can break into it without a timestamp of its own ("… stream probe starte update o").
inline bool plugin_up(const test_support::ObsInstance& obs, const std::string& line,
                      std::chrono::seconds limit = std::chrono::seconds(30)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    std::unique_ptr<test_support::ObsTestClient> client;
    while (std::chrono::steady_clock::now() < deadline) {
        const std::string log = obs.log_text();
        if (log.find(line) != std::string::npos) return true;
        if (cut_log_lines(log) > 0 || log.find("==== Startup complete") != std::string::npos) {
            if (!client) client = std::make_unique<test_support::ObsTestClient>(obs.port(), obs.password());
            auto answer = client->request("CallVendorRequest", {{"vendorName", "korvane"}, {"requestType", "tap_status"}});
            if (answer.value("requestStatus", nlohmann::json::object()).value("result", false)) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

}  // namespace companion_tests
