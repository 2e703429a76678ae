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
    std::string address;
    std::string window_class;  // WM_CLASS the window gets, unique per page
    std::uint32_t width = 1280;
    std::uint32_t height = 720;
    int x = 0;
    int y = 0;
    std::filesystem::path profile;
    bool sandbox = true;
};

std::vector<std::string> browser_command(const BrowserLaunch& launch);

}  // namespace page_host
