// The Start screen's "Recover": the interrupted run's shots applied as the current show. The
// snapshot file goes only once its content was applied; a snapshot that could not be applied is
// kept aside under a name of its own, and the status line says where.
#include "app/app.h"

#include "diagnostics/log.h"
#include "time_stamp.h"

#include <fmt/format.h>

#include <algorithm>

namespace {
namespace fs = std::filesystem;

// "recovery-failed-2026-12-17T02-30-00Z.json" beside the snapshot; none when it couldn't move.
std::optional<fs::path> keep_failed_snapshot() {
    auto file = app::RecoverySnapshot::path();
    if (!file) return std::nullopt;
    std::string stamp = time_stamp::utc_now();
    std::replace(stamp.begin(), stamp.end(), ' ', 'T');
    std::replace(stamp.begin(), stamp.end(), ':', '-');
    const fs::path kept = file->parent_path() / fmt::format("recovery-failed-{}.json", stamp);
    std::error_code ec;
    fs::rename(*file, kept, ec);
    if (ec) return std::nullopt;
    return kept;
}
}  // namespace

void App::recover_from_start_screen() {
    auto& f = show_file_;
    if (!f.pending_recovery) return;
    auto snapshot = std::move(*f.pending_recovery);
    f.pending_recovery.reset();
    std::optional<fs::path> path;
    if (snapshot.show_path) path = fs::path(*snapshot.show_path);
    try {
        apply_show_content(std::move(snapshot.content), path);
    } catch (const std::exception& e) {
        auto kept = keep_failed_snapshot();
        const std::string where = kept ? fmt::format(" It is kept as {}.", kept->string()) : std::string();
        say(fmt::format("Couldn't recover the interrupted session ({}) — use File → Open Show… to pick one manually.{}",
                        e.what(), where));
        return;
    }
    std::optional<std::string> name;
    if (path) {
        if (auto record = show_format::load(*path)) {
            name = record->name;
            show_name_ = record->name;
            record->content.reset();
            record->room_password.reset();
            f.record = std::move(*record);
            settings_.last_show_path = path->string();
            save_settings();
        }
    }
    app::RecoverySnapshot::remove();
    diagnostics::log("recovered the interrupted session's show from the start screen");
    say(name ? fmt::format("Recovered “{}” from the interrupted session.", *name)
             : std::string("Recovered your shots from the interrupted session."));
}
