#pragma once
// Ctrl-C for the commands that run until the developer stops them.

// From now on SIGINT only asks the running command to stop.
void stop_on_interrupt();
// Whether SIGINT came since stop_on_interrupt().
bool interrupted();
