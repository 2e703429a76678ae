/*
 * Checks an address as text, then starts `xdg-open` with it as a separate argument. The web and
 * mail openers test first and spawn only when the test passes, so a refused address starts no
 * process. `openable_web_address` runs the web test alone, and `open_web_address` uses that same
 * test before it spawns.
 */
#include "app/ui/open_link.h"

#include "process/child_process.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <string>
#include <thread>

namespace app {

namespace {

bool spawn_xdg_open(std::string_view url) {
    auto pid = process::spawn({.argv = {"xdg-open", std::string(url)}, .quiet = true, .stdin_null = true});
    if (!pid) return false;
    // The wait, at most an hour, sits on a detached thread so the UI call returns at once. The
    // thread copies the child's handle because `pid` is gone by then.
    std::thread([child = *pid] { process::wait_for(child, std::chrono::hours(1)); }).detach();
    return true;
}

bool starts_with_any_case(std::string_view text, std::string_view start) {
    if (text.size() < start.size()) return false;
    for (std::size_t i = 0; i < start.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != start[i]) return false;
    return true;
}

}  // namespace

bool open_https_link(std::string_view url) {
    if (!url.starts_with("https://") || url.size() == 8) return false;
    if (url.find_first_of(" \t\r\n") != std::string_view::npos) return false;
    return spawn_xdg_open(url);
}

bool openable_web_address(std::string_view url) {
    std::size_t host = 0;
    if (starts_with_any_case(url, "https://")) host = 8;
    else if (starts_with_any_case(url, "http://")) host = 7;
    else return false;
    if (url.size() == host || url[host] == '/' || url[host] == '?' || url[host] == '#') return false;
    return std::none_of(url.begin(), url.end(), [](char ch) {
        // As a signed char, a UTF-8 byte above 0x7f would be negative and fall under the 0x20
        // limit.
        const auto c = static_cast<unsigned char>(ch);
        return c <= 0x20 || c == 0x7f;
    });
}

bool open_web_address(std::string_view url) { return openable_web_address(url) && spawn_xdg_open(url); }

bool open_mail_link(std::string_view url) {
    if (!starts_with_any_case(url, "mailto:")) return false;
    const bool clean = std::none_of(url.begin(), url.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return c <= 0x20 || c == 0x7f;
    });
    return clean && spawn_xdg_open(url);
}

}  // namespace app
