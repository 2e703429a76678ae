#pragma once
// tour run: the App headless in a tutorial recording of a tour (cmd_tour_run.cpp).
#include <string>
#include <vector>

// args: the "run" arguments after "tour run"; answers the exit code.
int run_tour_headless(const std::vector<std::string>& args);
