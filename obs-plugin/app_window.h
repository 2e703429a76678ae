#pragma once
// Bringing the Korvane desk to the front from OBS's Tools menu: a running Korvane of this user
// has its window activated, otherwise the `Korvane` program is started. Programs are started
// with an argument vector, never through a shell, and never waited for.
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace app_window {

// The program to start: the window tool activating a running Korvane's window, else Korvane.
std::vector<std::string> raise_argv(std::optional<pid_t> running_korvane);
// The environment for it: OBS's own, without the private OBS's config folder and window wish.
std::vector<std::string> child_environment(char** environment);

// Failures (no Korvane installed, no window tool) are dropped silently.
void raise_korvane();
// Collects the children started here that have ended, without waiting for the others.
void reap_finished();

}  // namespace app_window
