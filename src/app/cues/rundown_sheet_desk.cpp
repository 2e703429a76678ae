// The rundown sheet's desk: the two sheet items, the save dialog beside the frame, and the job
// the frame runs one step at a time: each cue of the rundown opened into Preview (the cue on air
// photographed on Program), a still of the show scene asked of OBS, and at the end Preview given
// back and the sheet's data handed to the writer on a thread of its own.
#include "app/cues/rundown_sheet_desk.h"

#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/desk_hooks/obs_connection_port.h"
#include "app/desk_hooks/staging_obs_port.h"
#include "app/desk_hooks/pictures_port.h"
#include "app/desk_hooks/monitor_port.h"
#include "app/desk_hooks/going_live_port.h"
#include "app/desk_hooks/show_file_port.h"
#include "app/cues/cue_desk.h"
#include "app/show/cue_labels.h"
#include "app/desk_hooks/rundown_sheet_job.h"
#include "app/cues/rundown_sheet_rows.h"
#include "app/cues/rundown_sheet_rules.h"
#include "app/cues/rundown_sheet_window.h"
#include "app/ui/folder_pick.h"
#include "app/show/show_model.h"
#include "app/show/group_staging.h"
#include "app/desk_hooks/staging_port.h"
#include "app/ui/widgets.h"
#include "settings/app_settings.h"
#include "diagnostics/log.h"
#include "obs/obs_handle.h"
#include "platform/paths.h"
#include "process/child_process.h"

#include <fmt/format.h>
#include <imgui.h>

#include <ctime>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A cue is given this long for its shots to show in OBS, and OBS this long for the still.
constexpr auto settle_limit = 10s;
constexpr auto still_limit = 30s;

// Null when there is no rundown in view. The result points into the show model, so the functions
// here ask for it afresh and the job never keeps it: an edit to the rundowns between frames could
// move the cues.
const std::vector<app::Cue>* sheet_rundown_cues(const app::ShowModel& show) {
    if (show.active_rundown() >= show.rundowns.size()) return nullptr;
    return &show.rundowns[show.active_rundown()].cues;
}

// The job remembers cues by id, so this is how a cue is found again after others were added, moved
// or deleted. Null means the cue is gone or there is no rundown; callers must handle both.
const app::Cue* cue_of(const std::vector<app::Cue>* cues, const app::ShotId& id) {
    if (!cues) return nullptr;
    for (const auto& cue : *cues)
        if (cue.id == id) return &cue;
    return nullptr;
}

// Sounds, titles and scrolling text give a scene still nothing to wait for.
bool pictured(const app::Shot& shot) {
    using K = show::SourceType;
    return shot.source_type != K::Audio && shot.source_type != K::Title && shot.source_type != K::ScrollText;
}

// %e pads a one-digit day with a space, so " 5 March 2025" has its first character cut and comes
// out as "5 March 2025", while "15 March 2025" is kept whole.
std::string today_local() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    std::strftime(text, sizeof text, "%e %B %Y", &local);
    std::string out(text);
    return out.front() == ' ' ? out.substr(1) : out;
}

}  // namespace

app::RundownSheetDesk::RundownSheetDesk(DeskContext& context, StagingPort& staging, CueDesk& cues, StagingObsPort& obs,
                                        ShowFilePort& show_files, ObsConnectionPort& obs_connection,
                                        GoingLivePort& going_live, PicturePort& pictures, MonitorPort& monitors,
                                        std::unique_ptr<RundownSheetHooks> hooks)
    : context_(context), staging_(staging), cues_(cues), obs_(obs), show_files_(show_files),
      obs_connection_(obs_connection), going_live_(going_live), pictures_(pictures), monitors_(monitors),
      hooks_(std::move(hooks)) {}

app::RundownSheetDesk::~RundownSheetDesk() = default;

// Asked before a sheet starts and again on the frames that photograph, so a show that begins to go
// out midway stops the job. Once the job is at Write it no longer matters.
bool app::RundownSheetDesk::show_goes_out() const {
    const auto& view = obs_connection_.obs_view();
    return view.streaming || view.recording || view.portrait_live;
}

// The key must be made the same way as in rundown_sheet_written, which stores the path under it;
// otherwise a saved sheet is not found again.
std::optional<fs::path> app::RundownSheetDesk::rundown_sheet_path() const {
    return app::rundown_sheet_path_for(context_.settings().rundown_sheets, app::rundown_sheet_key(cues_.show_title(show_files_.show_name())));
}

void app::RundownSheetDesk::rundown_sheet_menu_items() {
    const auto* cues = sheet_rundown_cues(context_.show());
    const auto make = app::make_sheet_item(cues && !cues->empty(), show_goes_out());
    if (app::ui::button("Make rundown sheet (PDF)…", make.enabled, make.hover.c_str())) {
        ask_where_rundown_sheet_goes();
        ImGui::CloseCurrentPopup();
    }
    const auto kept = rundown_sheet_path();
    std::error_code ec;
    // The file is looked for on disk each time the menu is drawn, so a sheet deleted or moved
    // since is noticed. The error_code form turns a failed lookup into false instead of an
    // exception.
    const auto open = app::open_sheet_item(kept, kept && fs::is_regular_file(*kept, ec));
    if (app::ui::button("Open rundown sheet", open.enabled, open.hover.c_str())) {
        auto opened = process::spawn({.argv = {"xdg-open", kept->string()}, .quiet = true, .stdin_null = true});
        if (!opened) context_.set_status(fmt::format("The rundown sheet could not be opened: {}", opened.error()), false);
        ImGui::CloseCurrentPopup();
    }
}

void app::RundownSheetDesk::ask_where_rundown_sheet_goes() {
    const auto* cues = sheet_rundown_cues(context_.show());
    // One dialog and one job at a time. start_rundown_sheet tests the show and the cues again,
    // because either can change while the dialog is open.
    if (sheet_job_ || sheet_pick_ || show_goes_out() || !cues || cues->empty()) return;
    std::optional<fs::path> start;
    std::error_code ec;
    // The dialog starts in the folder of the last sheet if that still exists, else in the
    // documents folder, else in the home folder.
    if (auto kept = rundown_sheet_path(); kept && fs::is_directory(kept->parent_path(), ec)) start = kept->parent_path();
    else if (auto documents = paths::documents_dir(); documents && fs::is_directory(*documents, ec)) start = documents;
    else start = paths::home_dir();
    sheet_pick_ = std::make_shared<app::FolderPick>();
    app::start_save_pick(*sheet_pick_, "Rundown sheet", start,
                         app::rundown_sheet_file_name(cues_.show_title(show_files_.show_name())), "PDF", "pdf");
}

// Call only while sheet_pick_ is set. The answer has three layers: nothing received yet, an error
// from the dialog, and an empty choice when it was cancelled.
void app::RundownSheetDesk::rundown_sheet_pick_upkeep() {
    auto answer = sheet_pick_->answers->try_recv();
    if (!answer) return;
    sheet_pick_.reset();
    if (!*answer) {
        context_.set_status(fmt::format("The save dialog couldn't be shown: {}", answer->error()), true);
        return;
    }
    if (!**answer) return;  // cancelled
    fs::path chosen = ***answer;
    // The ending is appended, not swapped in, so a name with a dot survives: "Gala v1.2" becomes
    // "Gala v1.2.pdf" rather than "Gala v1.pdf".
    if (chosen.extension() != ".pdf") chosen += ".pdf";
    start_rundown_sheet(chosen);
}

void app::RundownSheetDesk::start_rundown_sheet(const fs::path& path) {
    const auto* cues = sheet_rundown_cues(context_.show());
    if (sheet_job_ || show_goes_out() || !cues || cues->empty()) return;
    auto& port = obs_;
    auto job = std::make_shared<app::RundownSheetJob>();
    job->path = path;
    // The list of cues is fixed here. A cue added later is not in the sheet, and one deleted later
    // is left out when the rows are built.
    for (const auto& cue : *cues) job->cues.push_back(cue.id);
    // Taken before the first cue is opened, since opening cues changes what Preview holds.
    job->saved_preview = {cues_.build_cue_picks(), cues_.build_cue(), cues_.preview_cue(), cues_.preview_picks()};
    job->step_started = context_.now();
    // Remembers which side was on Program, to notice a swap. With A on Program this is true and
    // program_is_b() is false; after a TAKE both are true, and that equality is the sign tested
    // later.
    job->a_was_program = !port.program_is_b();
    job->with_portrait = port.is_connected() && sheet_takes_portrait_stills();
    // Without OBS the job goes straight to Write with no picture entries. without_pictures also
    // keeps the restore from touching a Preview that was never changed.
    if (!port.is_connected()) {
        context_.say("Not connected to OBS: the rundown sheet has no pictures.");
        job->without_pictures = true;
        job->step = app::RundownSheetJob::Step::Write;
    }
    sheet_job_ = std::move(job);
}

// With a wide canvas, 9:16 stills are taken when a destination chosen for the show streams the
// 9:16 shape or the 9:16 monitor is shown.
bool app::RundownSheetDesk::sheet_takes_portrait_stills() const {
    const auto* handle = context_.obs_control().handle();
    // A square canvas counts as not wide: 1920x1080 goes on to the tests below, 1080x1080 and
    // 1080x1920 do not.
    if (!handle || !(handle->canvas_size().width > handle->canvas_size().height)) return false;
    const bool tall_destination = std::ranges::any_of(context_.settings().destinations, [&](const show::Destination& d) {
        const auto& chosen = going_live_.going_live().show_destinations;
        return d.portrait && std::ranges::find(chosen, d.id) != chosen.end();
    });
    return tall_destination || pictures_.portrait_monitor_open();
}

// Does nothing after a TAKE, because the side that was Preview at the start is then on Program and
// staging the old picks would no longer put back what was there.
void app::RundownSheetDesk::restore_preview_after_sheet(const app::RundownSheetJob& job) {
    auto& port = obs_;
    if (job.without_pictures || !port.is_connected() || port.program_is_b() == job.a_was_program) return;
    const auto& saved = job.saved_preview;
    // Preview gets back the cue it held, not the cue last opened in Build: in Show the two differ.
    const app::Cue* cue = saved.preview_cue ? cue_of(sheet_rundown_cues(context_.show()), *saved.preview_cue) : nullptr;
    // A cue with live guests is not reopened; its saved picks are staged and its mark set instead.
    // The same path serves a Preview that held no cue, or one deleted meanwhile.
    if (cue && !cue->live_guests) {
        cues_.open_cue(cue->id);
    } else {
        staging_.stage_picks(saved.preview_picks);
        cues_.mark_preview_cue(saved.preview_cue);
    }
    // Comes last, so that whatever opening a cue did to Build's own cue and picks is overwritten
    // by the saved ones.
    cues_.restore_build_cue(saved.build_cue, saved.build_cue_picks);
}

// The restore reads the job, so it must come before the reset. Any reference to the job is dead
// once this returns, which is why the callers return at once.
void app::RundownSheetDesk::stop_rundown_sheet(const std::string& reason) {
    restore_preview_after_sheet(*sheet_job_);
    sheet_job_.reset();
    context_.say(fmt::format("The rundown sheet was stopped: {}.", reason));
}

// The dialog's answer is taken first, so a file chosen this frame can have its job started and
// stepped in the same frame.
void app::RundownSheetDesk::rundown_sheet_upkeep() {
    if (sheet_pick_) rundown_sheet_pick_upkeep();
    if (!sheet_job_) return;
    using Step = app::RundownSheetJob::Step;
    // The waits below are only checked when a frame runs, so frames are kept coming even when
    // nothing else asks for one.
    hooks_->request_repaint_after(50ms);
    auto& job = *sheet_job_;
    // Handled ahead of the connection, TAKE and streaming checks: by now OBS is no longer needed,
    // and any of those must not throw away pictures already taken.
    if (job.step == Step::Write) {
        rundown_sheet_written(job);
        return;
    }
    auto& port = obs_;
    if (!port.is_connected()) return stop_rundown_sheet("OBS is not connected");
    if (port.program_is_b() == job.a_was_program) return stop_rundown_sheet("a TAKE came");
    if (show_goes_out()) return stop_rundown_sheet("the show is being streamed or recorded");

    const auto* cues = sheet_rundown_cues(context_.show());
    switch (job.step) {
    case Step::Open: {
        // Preview is given back before the writing begins, so it does not wait for the PDF.
        if (job.cue_index >= job.cues.size()) {
            restore_preview_after_sheet(job);
            job.step = Step::Write;
            return;
        }
        const app::Cue* cue = cue_of(cues, job.cues[job.cue_index]);
        // Every cue passed adds exactly one entry to pictures, an empty one if it has no still.
        // That keeps pictures[i] belonging to cues[i]; any new way of skipping a cue must do the
        // same.
        if (!cue || cue->live_guests) {
            job.pictures.emplace_back();
            ++job.cue_index;
            return;
        }
        job.cue_on_air = cues_.program_cue() == cue->id;
        // Such a cue cannot be staged whole in Preview while the other is on air, so it gets an
        // empty entry and is counted for the closing message.
        if (!job.cue_on_air && cues_.cue_shares_on_air_part(cue->picks)) {
            job.pictures.emplace_back();
            ++job.cue_index;
            ++job.shared_count;
            return;
        }
        // The cue on air is left alone, as its shots are already showing on Program.
        if (!job.cue_on_air) cues_.open_cue(cue->id);
        job.step = Step::Settle;
        job.step_started = context_.now();
        job.waits = 0;
        return;
    }
    case Step::Settle: {
        ++job.waits;
        const app::SceneSide program_side = port.program_is_b();
        // True stands for side B. With B on Program, a cue in Preview is photographed on A and its
        // shots' item_a are expected; the cue on air is photographed on B with item_b.
        const app::SceneSide side = job.cue_on_air ? program_side : !program_side;
        const auto& staging = job.cue_on_air ? context_.show().program() : context_.show().preview();
        std::vector<std::pair<app::ShotId, app::ObsItemId>> expected;
        for (const auto& slot : staging.rows) {
            const app::Shot* shot = slot ? context_.show().shot_by_id(*slot) : nullptr;
            if (!shot || !pictured(*shot)) continue;
            if (const auto item = side ? shot->item_b : shot->item_a) expected.emplace_back(shot->id, *item);
        }
        // Waited for: the pictured shots OBS has not placed yet, but for those it never placed
        // in an earlier cue's whole wait.
        auto unplaced = context_.show().staged_shots_except(job.cue_on_air, job.never_placed, side);
        std::erase_if(unplaced, [&](const app::ShotId& id) { return !pictured(*context_.show().shot_by_id(id)); });
        // The first pass after opening has waits at 1 and is never ready, so at least one more
        // frame goes by before the staging is believed.
        bool ready = job.waits > 1 && unplaced.empty();
        // The 9:16 still must show this cue too: the side's portrait scene built to its plan.
        if (job.with_portrait && !pictures_.portrait_side_ready(side, job.wait_portrait_updates)) ready = false;
        // The time runs from the opening of the cue. Past the limit the still is taken anyway,
        // with whatever OBS shows by then.
        if (!ready && context_.now() - job.step_started <= settle_limit) return;
        // What ran the wait out is not waited for again in this sheet: neither a portrait update
        // that never ends nor a shot OBS never placed.
        if (!ready) {
            job.wait_portrait_updates = false;
            job.never_placed.insert(unplaced.begin(), unplaced.end());
        }
        // The number ties a still to its cue. If request 3 timed out and request 4 is pending, a
        // late frame numbered 3 is ignored instead of landing on the wrong cue.
        job.request += 1;
        job.photographed_b = side;
        port.capture_scene_frame(job.request, side, std::move(expected));
        job.step = Step::Still;
        job.step_started = context_.now();
        return;
    }
    case Step::Still:
        // A still that never comes costs the cue its picture, the 9:16 one too, but not the sheet.
        if (context_.now() - job.step_started > still_limit) {
            job.pictures.emplace_back();
            ++job.cue_index;
            job.step = Step::Open;
        }
        return;
    case Step::PortraitStill:
        take_portrait_still(job);
        return;
    // Never reached, since Write returns before the switch; it is here so the switch names the
    // step.
    case Step::Write:
        return;
    }
}

void app::RundownSheetDesk::take_scene_frame(obs::ui_event::SceneFrame& frame) {
    if (!sheet_job_) return;
    auto& job = *sheet_job_;
    // Drops frames that come after a timeout or belong to an earlier request or job step.
    if (job.step != app::RundownSheetJob::Step::Still || frame.request != job.request) return;
    app::SheetPictures pictures;
    // A frame without a picture still adds an entry, with no landscape still, and is counted as
    // missing at the end.
    if (frame.picture)
        pictures.landscape = app::SheetStill{std::move(frame.picture->jpeg), frame.picture->width, frame.picture->height};
    job.pictures.push_back(std::move(pictures));
    if (job.with_portrait) {
        // The landscape entry is already in place and cue_index stays on this cue;
        // take_portrait_still moves on when the 9:16 still is finished with.
        monitors_.start_portrait_still(job);
        return;
    }
    ++job.cue_index;
    job.step = app::RundownSheetJob::Step::Open;
}

void app::RundownSheetDesk::take_portrait_still(app::RundownSheetJob& job) {
    if (monitors_.portrait_still_step(job)) {
        ++job.cue_index;
        job.step = app::RundownSheetJob::Step::Open;
    }
}

// Runs on each frame of the Write step. The first call gathers the data and starts the writer's
// thread; later calls only look for its answer, so the frame never waits for the file.
void app::RundownSheetDesk::rundown_sheet_written(app::RundownSheetJob& job) {
    const auto title = cues_.show_title(show_files_.show_name());
    if (!job.written) {
        app::SheetData data;
        data.show_title = title.title;
        data.rundown = title.rundown;
        data.date = today_local();
        if (auto* handle = context_.obs_control().handle()) {
            data.canvas_width = handle->canvas_size().width;
            data.canvas_height = handle->canvas_size().height;
        }
        const auto* cues = sheet_rundown_cues(context_.show());
        for (std::size_t i = 0; i < job.cues.size(); ++i) {
            const app::Cue* cue = cue_of(cues, job.cues[i]);
            if (!cue) continue;
            app::SheetRow row;
            // The number is the cue's place now, not when the job began: a cue third at the start
            // is numbered 2 if the first was deleted meanwhile.
            row.number = static_cast<std::size_t>(cue - cues->data()) + 1;
            // "Cue 3" on the third cue says no more than its number and is left out; on the second
            // cue it is kept as a real name.
            const bool default_name = cue->name.empty() || cue->name == fmt::format("Cue {}", row.number);
            if (!default_name) row.name = cue->name;
            row.planned_secs = cue->planned_secs;
            row.notes = cue->notes;
            for (const auto& pick : app::cue_pick_list(context_.show(), staging_.groups(), *cue)) row.pictures.push_back(pick.label);
            auto lines = app::sheet_cue_rows(context_.show(), *cue);
            row.picture_rows = std::move(lines.pictures);
            row.sound_rows = std::move(lines.sounds);
            row.live_guests = cue->live_guests;
            // The bound matters for a sheet made without OBS, where pictures is empty.
            if (i < job.pictures.size()) row.still = job.pictures[i];
            data.rows.push_back(std::move(row));
        }
        if (!sheet_writer_) sheet_writer_ = app::pdf_sheet_writer();
        job.written = std::make_shared<Channel<app::SheetWriteResult>>();
        job.writer_ended = std::make_shared<std::atomic<bool>>(false);
        // The thread owns its data and shares the writer, the channel and the flag, so it touches
        // neither the desk nor the show model and the job may be dropped while it runs.
        std::thread([writer = sheet_writer_, data = std::move(data), path = job.path,
                     answer = Sender<app::SheetWriteResult>(job.written), ended = job.writer_ended] {
            try {
                answer.send(writer->write(data, path));
            } catch (const std::exception& e) {
                diagnostics::log(fmt::format("rundown sheet writer: {}", e.what()));
            }
            // Set after the answer is sent, and also when the writer threw and sent none, so the
            // job cannot wait forever.
            ended->store(true);
        }).detach();
        return;
    }
    // Must be read before the channel. Read afterwards, the thread could send and finish between
    // the two, and a written sheet would be reported as failed. In this order, ended with an empty
    // channel proves no answer came.
    const bool ended = job.writer_ended->load();
    auto answer = job.written->try_recv();
    if (!answer) {
        if (!ended) return;
        sheet_job_.reset();
        context_.set_status("The rundown sheet could not be written.", true);
        return;
    }
    if (!*answer) {
        const std::string text = answer->error();
        sheet_job_.reset();
        context_.set_status(text, true);
        return;
    }
    std::size_t missing = 0;
    const auto* cues = sheet_rundown_cues(context_.show());
    for (std::size_t i = 0; i < job.cues.size(); ++i) {
        const app::Cue* cue = cue_of(cues, job.cues[i]);
        // Cues with live guests are never photographed on purpose, so they are not missing: of
        // five cues, one with guests and one timed out, one is reported.
        if (cue && cue->live_guests) continue;
        if (i >= job.pictures.size() || !job.pictures[i].landscape) ++missing;
    }
    context_.say(app::sheet_saved_text(job.path.filename().string(), missing, !job.pictures.empty()));
    if (const auto dropped = (*answer)->dropped_characters) context_.say(app::sheet_dropped_text(dropped));
    // These cues have empty entries and so are already in the missing count; "of them" refers to
    // the message before.
    if (job.shared_count)
        context_.say(fmt::format("{} of them share part of what is on air with another cue, and couldn't be put in Preview "
                        "whole: make the sheet with nothing on air for theirs.",
                        job.shared_count));
    context_.remember_rundown_sheet(app::rundown_sheet_key(title), job.path.string());
    process::spawn({.argv = {"xdg-open", job.path.string()}, .quiet = true, .stdin_null = true});  // a failure is no matter
    // Last, because job refers to what this frees.
    sheet_job_.reset();
}

void app::RundownSheetDesk::draw_rundown_sheet_window() {
    if (!sheet_job_) return;
    auto& job = *sheet_job_;
    // True from the window means cancel. Preview is restored from the job before the job is
    // dropped.
    if (!app::ui::rundown_sheet_window(job.writing(), job.done(), job.cues.size())) return;
    restore_preview_after_sheet(job);
    sheet_job_.reset();
    context_.say("The rundown sheet was cancelled.");
}
