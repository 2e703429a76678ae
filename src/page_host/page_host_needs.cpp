/*
 * Looks for both programs on PATH and adds one sentence for each that is not found, Chromium's
 * first, so an empty list means both are there.
 */
#include "page_host/page_host_needs.h"

#include "library/ffmpeg_tools.h"
#include "page_host/browser_command.h"
#include "page_host/page_display.h"

namespace page_host {

std::vector<std::string> missing_programs() {
    std::vector<std::string> out;
    if (!library::find_on_path(browser_program)) out.emplace_back("this computer has no Chromium (Debian's chromium package)");
    if (!library::find_on_path(display_program)) out.emplace_back("this computer has no Xvfb (Debian's xvfb package)");
    return out;
}

}  // namespace page_host
