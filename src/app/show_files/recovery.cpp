// The recovery snapshot in the frame: written at most every 5 seconds when the show changed,
// read at start, and put back at the first connection to OBS unless it is held back.
#include "app/app.h"

#include "diagnostics/crash_reports.h"
#include "diagnostics/log.h"

#include <fmt/format.h>

namespace {

namespace fs = std::filesystem;

bool holds_shots(const std::vector<app::Layer>& layers) {
    for (const auto& layer : layers)
        if (!layer.shots.empty()) return true;
    return false;
}

std::optional<std::chrono::seconds> newest_crash_age() {
    auto report = diagnostics::latest_crash_report();
    if (!report) return std::nullopt;
    std::error_code ec;
    auto written = fs::last_write_time(*report, ec);
    if (ec) return std::nullopt;
    return std::chrono::duration_cast<std::chrono::seconds>(fs::file_time_type::clock::now() - written);
}

}  // namespace

void App::load_recovery_snapshot() {
    auto& f = show_file_;
    f.pending_recovery = app::RecoverySnapshot::load();
    auto age = app::RecoverySnapshot::age();
    if (!age) return;
    f.recovery_age_text = app::recovery_age_text(*age);
    f.recovery_held_back = app::recovery_held_back(*age, newest_crash_age());
}

void App::write_recovery_snapshot() {
    if (!services_.obs->is_connected() && !obs_.connected_once) return;
    auto& f = show_file_;
    const auto at = now();
    if (f.last_recovery_check && at - *f.last_recovery_check < std::chrono::seconds(5)) return;
    f.last_recovery_check = at;
    if (!holds_shots(show_->layers)) return;
    app::RecoverySnapshot snapshot;
    if (show_name_ && *show_name_ != "Untitled") snapshot.show_path = settings_.last_show_path;
    snapshot.content = project_file();
    auto text = snapshot.to_pretty_json();
    if (text == f.last_recovery_json) return;
    if (app::RecoverySnapshot::write(text)) f.last_recovery_json = std::move(text);
}

void App::write_recovery_snapshot_now() {
    show_file_.last_recovery_check.reset();
    show_file_.last_recovery_json.reset();
    write_recovery_snapshot();
}

std::string App::recover_at_first_connection() {
    auto& f = show_file_;
    if (std::exchange(f.recovery_tried, true)) return {};
    if (holds_shots(show_->layers) || f.recovery_held_back || !f.pending_recovery) return {};
    auto snapshot = std::move(*f.pending_recovery);
    f.pending_recovery.reset();
    std::optional<fs::path> path;
    if (snapshot.show_path) path = fs::path(*snapshot.show_path);
    // The connection's own resync puts the shots into OBS.
    f.shots_follow_resync = true;
    apply_show_content(std::move(snapshot.content), path);
    f.shots_follow_resync = false;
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
    diagnostics::log("recovered the interrupted session's show");
    return name ? fmt::format(" Recovered “{}” from the interrupted session.", *name)
                : std::string(" Recovered your shots from the interrupted session.");
}
