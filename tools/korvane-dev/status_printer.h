#pragma once
// Prints the App's status lines as the window would show them, each once, as they arrive, and
// the notes opening a show leaves for the show check.
#include "app/app.h"

#include <optional>

struct StatusPrinter {
    // Prints the entries after the last one printed (the history keeps the newest 30).
    void print_new(const App& app);
    // Counts everything so far as printed.
    void skip(const App& app);

private:
    std::optional<app::Clock::time_point> last_at_;
    std::size_t notes_ = 0;
};
