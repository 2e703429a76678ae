// The recovery snapshot in the frame: written at most every 5 seconds when the show changed,
// read at start, and put back at the first connection to OBS unless it is held back.
#include "app/show_files/show_file_desk.h"
#include "app/controllers.h"

#include "app/desk_hooks/going_live.h"
#include "app/show/show_model.h"

#include "diagnostics/crash_reports.h"
#include "diagnostics/log.h"
#include "show_records/text_limits.h"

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

void app::ShowFileDesk::load_recovery_snapshot() {
    auto& f = file_;
    f.pending_recovery = app::RecoverySnapshot::load();
    // A file that can't be read is kept aside rather than written over by this run's snapshot.
    if (!f.pending_recovery) {
        std::error_code ec;
        if (auto file = app::RecoverySnapshot::path(); file && fs::exists(*file, ec))
            if (auto aside = app::RecoverySnapshot::set_aside())
                diagnostics::log(fmt::format("recovery.json couldn't be read; it is kept as {}", aside->string()));
        return;
    }
    auto age = app::RecoverySnapshot::age();
    if (!age) return;
    f.recovery_age_text = app::recovery_age_text(*age);
    f.recovery_held_back = app::recovery_held_back(*age, newest_crash_age());
}

void app::ShowFileDesk::write_recovery_snapshot() { keep_recovery_snapshot(false); }

void app::ShowFileDesk::write_recovery_snapshot_now() {
    file_.last_recovery_check.reset();
    file_.recovery_check.forget();
    keep_recovery_snapshot(true);
}

void app::ShowFileDesk::keep_recovery_snapshot(bool at_once) {
    if (!context_.obs_control().is_connected() && !hooks_.obs_view().connected_once) return;
    auto& f = file_;
    const auto at = now();
    if (f.last_recovery_check && at - *f.last_recovery_check < std::chrono::seconds(5)) return;
    f.last_recovery_check = at;
    // A write that failed is tried again with the next snapshot.
    if (f.recovery_writer.take_failure()) f.recovery_check.forget();
    if (!holds_shots(show().layers)) return;
    const auto file = app::RecoverySnapshot::path();
    if (!file) return;
    std::optional<std::string> show_path;
    if (show_name_ && *show_name_ != "Untitled") show_path = settings().last_show_path;
    // The snapshot is written out only when what it is made from changed since the last one.
    const app::ContentSources now{show(), show().guest_layout().current, hooks_.going_live().show_destinations,
                                  f.portrait_background, show_media_folder(), show_path};
    if (f.recovery_check.kept_answer(now, 0)) return;
    app::RecoverySnapshot snapshot;
    snapshot.show_path = show_path;
    snapshot.content = project_file();
    snapshot.obs_inputs = app::shot_input_names(show().layers);
    // The sweep after an open counts the snapshot from before it.
    f.generated_sweeper.wait_for_recovery_read();
    if (!at_once) f.recovery_writer.hand_over(std::move(snapshot), *file);
    else if (!f.recovery_writer.write_now(snapshot, *file)) return;
    f.recovery_check.keep(now, 0, true);
}

void app::ShowFileDesk::delete_recovery_snapshot() {
    file_.generated_sweeper.wait_for_recovery_read();
    file_.recovery_writer.remove();
}

korvane::Result<std::optional<std::string>> app::ShowFileDesk::put_back_recovery(app::RecoverySnapshot snapshot) {
    if (auto refused = show::too_many_shots(snapshot.content)) return korvane::fail(*refused);
    std::optional<fs::path> path;
    if (snapshot.show_path) path = fs::path(*snapshot.show_path);
    try {
        apply_show_content(std::move(snapshot.content), path);
    } catch (const std::exception& e) {
        return korvane::fail(e.what());
    }
    if (!path) return std::optional<std::string>();
    auto record = show_format::load(*path);
    if (!record) return std::optional<std::string>();
    show_name_ = record->name;
    record->content.reset();
    record->room_password.reset();
    file_.record = *record;
    context_.remember_show(path->string());
    return std::optional<std::string>(record->name);
}

namespace {

// Where a snapshot that couldn't be put back went, for the status line.
std::string kept_as_text() {
    auto aside = app::RecoverySnapshot::set_aside();
    return aside ? fmt::format(" It is kept as {}.", aside->string()) : std::string();
}

// The snapshot that could not be put back stays set aside, so the text says where.
std::string not_recovered_text(const std::string& error) {
    return fmt::format("Couldn't recover the interrupted session ({}) — use File → Open Show… to pick one manually.{}",
                       error, kept_as_text());
}

std::string recovered_text(const std::optional<std::string>& name) {
    return name ? fmt::format("Recovered “{}” from the interrupted session.", *name)
                : std::string("Recovered your shots from the interrupted session.");
}

}  // namespace

std::string app::ShowFileDesk::recover_at_first_connection() {
    auto& f = file_;
    if (std::exchange(f.recovery_tried, true)) return {};
    if (holds_shots(show().layers)) return {};
    if (f.recovery_held_back || !f.pending_recovery) return reopen_last_show_at_first_connection();
    auto snapshot = std::move(*f.pending_recovery);
    f.pending_recovery.reset();
    const auto earlier_inputs = snapshot.obs_inputs;
    // The connection's own resync puts the shots into OBS.
    f.shots_follow_resync = true;
    auto put_back = put_back_recovery(std::move(snapshot));
    f.shots_follow_resync = false;
    // What OBS still holds of the interrupted run is the shots' own.
    if (put_back) {
        auto rows = show().layers;
        app::take_earlier_input_names(rows, earlier_inputs);
        show().update_layers(std::move(rows));
    }
    if (!put_back) {
        diagnostics::log(fmt::format("the interrupted session couldn't be recovered: {}", put_back.error()));
        return " " + not_recovered_text(put_back.error());
    }
    delete_recovery_snapshot();
    diagnostics::log("recovered the interrupted session's show");
    f.take_on_air_at_resync = true;
    f.show_came_back = true;
    return " " + recovered_text(*put_back);
}

std::vector<std::string> app::ShowFileDesk::shot_inputs_to_restore() const {
    const auto& f = file_;
    std::vector<std::string> names;
    if (f.recovery_tried || holds_shots(show().layers) || !f.pending_recovery) return names;
    for (const auto& shot : f.pending_recovery->obs_inputs) {
        names.push_back(shot.input);
        if (!shot.second_input.empty()) names.push_back(shot.second_input);
    }
    return names;
}

void app::ShowFileDesk::recover_interrupted_session() {
    diagnostics::log("chose: recover the interrupted session");
    auto& f = file_;
    if (!f.pending_recovery) return;
    auto snapshot = std::move(*f.pending_recovery);
    f.pending_recovery.reset();
    auto put_back = put_back_recovery(std::move(snapshot));
    if (!put_back) {
        say(not_recovered_text(put_back.error()));
        return;
    }
    delete_recovery_snapshot();
    say(recovered_text(*put_back));
}

// After a crash the show that was open comes back at the first connection.
std::string app::ShowFileDesk::reopen_last_show_at_first_connection() {
    if (!hooks_.after_crash() || !settings().last_show_path) return {};
    const fs::path path(*settings().last_show_path);
    auto fail = [](const std::string& why) {
        return fmt::format(" Couldn't reopen the last show ({}) — use Open Show to pick one.", why);
    };
    auto record = show_format::load(path);
    if (!record) return fail(record.error());
    if (!record->content) return fail("it has no content");
    auto document = show::ProjectFile::from_value(*record->content);
    if (!document) return fail(fmt::format("its content couldn't be read ({})", document.error()));
    if (auto refused = show::too_many_shots(*document)) return fail(*refused);
    file_.shots_follow_resync = true;
    apply_show_content(std::move(*document), path);
    file_.shots_follow_resync = false;
    // The snapshot held back is still this show's: its shots keep the inputs OBS holds of them.
    if (const auto& held = file_.pending_recovery; held && held->show_path == settings().last_show_path) {
        auto rows = show().layers;
        app::take_earlier_input_names(rows, held->obs_inputs);
        show().update_layers(std::move(rows));
    }
    show_name_ = record->name;
    record->content.reset();
    record->room_password.reset();
    file_.record = *record;
    keep_saved_show_text();
    write_back_cleaned_show(path);
    file_.record_snapshot = show_format_json();
    file_.arrangement_changed = false;
    file_.unsaved_checked_at.reset();
    file_.take_on_air_at_resync = true;
    return fmt::format(" Reopened “{}”.", record->name);
}
