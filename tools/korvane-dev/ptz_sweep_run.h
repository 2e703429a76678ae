#pragma once
// korvane-dev ptz focus-sweep: the App's autofocus sweep against a synthetic camera.
#include <string>
#include <vector>

// args after "focus-sweep": --synthetic BEST [--range LO-HI] [--view N] [--box X,Y,W,H] [--oval].
int run_ptz_focus_sweep(const std::vector<std::string>& args);
