#pragma once
// A page's browser window on the page's own display, found by the window class Korvane gave it.
#include <optional>
#include <string>

namespace page_host {

struct PageWindow {
    std::string display;   // the page's own X display (":N")
    unsigned long id = 0;  // the X window
    std::string window_class;
    // The PulseAudio source that carries the page's sound (its null sink's monitor), or why it has none.
    std::optional<std::string> sound;
    std::optional<std::string> no_sound;
};

// The showing window of that class on the display; none while there is none.
std::optional<unsigned long> find_page_window(const std::string& display, const std::string& window_class);

}  // namespace page_host
