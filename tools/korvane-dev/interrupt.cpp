/*
 * The SIGINT handler only sets a flag; running loops poll it through interrupted().
 */
#include "interrupt.h"

#include <csignal>

namespace {
volatile std::sig_atomic_t interrupt_seen = 0;
}  // namespace

void stop_on_interrupt() {
    std::signal(SIGINT, [](int) { interrupt_seen = 1; });
}

bool interrupted() { return interrupt_seen != 0; }
