#pragma once
// What the page host needs of this computer before it can show a page: Chromium for the pages and
// Xvfb for their displays, both found on PATH. (Sound is not needed: without a PulseAudio-compatible
// server the pages show and play no sound.)
#include <string>
#include <vector>

namespace page_host {

// What is missing, each as "this computer has no …"; empty when the page host can run.
std::vector<std::string> missing_programs();

}  // namespace page_host
