/*
 * Changes the operator's layouts in memory and has the caller's `write` store them, with
 * written_or_undone wrapping both keeping and deleting.
 */
#include "settings/layout_changes.h"

#include <utility>

namespace settings {

namespace {

// Only my_layouts and layout_set are put back after a failed write, so a `change` passed here must
// not touch other settings.
bool written_or_undone(AppSettings& settings, const std::function<void(AppSettings&)>& change, const WriteNow& write) {
    const auto layouts = settings.my_layouts;
    const auto set = settings.layout_set;
    change(settings);
    if (write(settings)) return true;
    settings.my_layouts = layouts;
    settings.layout_set = set;
    return false;
}

}  // namespace

bool keep_my_layout(AppSettings& settings, SavedLayout layout, const WriteNow& write) {
    return written_or_undone(settings, [&](AppSettings& s) { s.keep_saved_layout(std::move(layout)); }, write);
}

bool delete_my_layout(AppSettings& settings, std::size_t position, const WriteNow& write) {
    // Returns before `write` is called, so a position past the end costs no write.
    if (position >= settings.my_layouts.size()) return false;
    return written_or_undone(settings, [&](AppSettings& s) { delete_saved_layout(s.my_layouts, position); }, write);
}

void show_layout_set(AppSettings& settings, show::LayoutSet set, const WriteNow& write) {
    settings.layout_set = set;
    write(settings);
}

}  // namespace settings
