/*
 * Prints what is new in the App's status history and show-check notes, keeping the time of the
 * last status entry and the number of notes handled as marks; skip moves both marks without
 * printing.
 */
#include "status_printer.h"
#include "app/show_files/show_file_desk.h"

#include <cstdio>

void StatusPrinter::print_new(const App& app) {
    const auto& history = app.status().history;
    std::size_t start = 0;
    // An index wouldn't do as the mark: the history drops its oldest entries, which shifts the
    // rest.
    if (last_at_)
        while (start < history.size() && history[start].at <= *last_at_) ++start;
    for (std::size_t i = start; i < history.size(); ++i)
        std::printf("%s %s\n", history[i].is_error ? "status (error):" : "status:", history[i].text.c_str());
    if (!history.empty()) last_at_ = history.back().at;
    const auto& notes = app.show_file_desk().show_file().check_notes;
    for (; notes_ < notes.size(); ++notes_) std::printf("show-check note: %s\n", notes[notes_].c_str());
    std::fflush(stdout);
}

void StatusPrinter::skip(const App& app) {
    if (!app.status().history.empty()) last_at_ = app.status().history.back().at;
    notes_ = app.show_file_desk().show_file().check_notes.size();
}
