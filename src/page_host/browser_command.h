#pragma once
// The command line of one page's browser: Debian's Chromium in app mode, filling the page's own
// display (page_host/page_display.h), its own profile, nothing of its own on top (first-run pages,
// extensions, default-browser questions), and no slowing down when nobody looks at it.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace page_host {

inline constexpr const char* browser_program = "chromium";

struct BrowserLaunch {
    // What the window opens on. The page's own address goes to it over DevTools afterwards, so
    // nothing in it (a guest room's key) is ever on a command line.
    std::string address = "about:blank";
    std::string window_class;  // WM_CLASS the window gets, unique per page
    std::uint32_t width = 1280;
    std::uint32_t height = 720;
    int x = 0;
    int y = 0;
    std::filesystem::path profile;
    bool sandbox = true;
    // Every name but this computer's resolves to nothing, IP addresses too: the whole browser
    // (every navigation, redirect and request of the page) stays on loopback.
    bool loopback_only = false;
};

std::vector<std::string> browser_command(const BrowserLaunch& launch);

}  // namespace page_host
