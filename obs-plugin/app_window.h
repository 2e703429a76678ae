#pragma once
// Bringing the Korvane desk to the front from OBS's Tools menu: a running Korvane of this user
// has its window activated, otherwise the `Korvane` program is started. Programs are started
// with an argument vector, never through a shell, and never waited for.
namespace app_window {

// Failures (no Korvane installed, no window tool) are dropped silently.
void raise_korvane();
// Collects the children started here that have ended, without waiting for the others.
void reap_finished();

}  // namespace app_window
