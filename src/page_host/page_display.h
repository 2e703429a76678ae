#pragma once
// Each page's own X display: an Xvfb screen of exactly the page's size that only the page's
// browser draws on. The page never shows on the operator's desktop, never takes the focus, and
// OBS's screen capture ("xshm_input") reads it by its display name.
#include "base/result.h"

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace page_host {

inline constexpr const char* display_program = "Xvfb";

struct PageDisplay {
    pid_t pid = -1;
    std::string name;  // ":N"
};

korvane::Result<PageDisplay> start_page_display(std::uint32_t width, std::uint32_t height);
void stop_page_display(PageDisplay& display);

}  // namespace page_host
