#pragma once
// The open show's file: saving it (the record and document built from the live show, the one
// atomic writer, Save As, the show form's button), opening it (OBS's video switched to the
// show's first, the live show emptied, the content applied and tidied), whether anything is
// unsaved, and the recovery snapshot of interrupted work.
// The show's name, while a show is open, is the file's and lives here too. What only the rest
// of the window knows (the destinations, OBS's facts, the main windows, the tour, the keyring,
// the Library) it asks of ShowFileHooks.
//
//     app::ShowFileDesk files(context, show, hooks);
//     files.open_show_checked(path);
//     if (files.show_has_unsaved_changes()) files.save_show();
#include "app/desk_context.h"
#include "app/desk_hooks/obs_facts.h"
#include "app/desk_hooks/obs_outputs.h"
#include "app/desk_hooks/show_file_port.h"
#include "app/desk_hooks/show_file_state.h"
#include "base/result.h"
#include "settings/app_settings.h"
#include "show_format/show_format.h"
#include "show_format/show_calendar.h"
#include "show_format/show_list.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace credentials {
class CredentialStore;
}
namespace show {
struct ProjectFile;
struct Step;
}  // namespace show
namespace show_format {
struct ShowFileRead;
}

namespace app {

class CuePort;
class KeyringJobs;
class ShowFiles;
class StagingPort;
struct CopyRecord;
struct GoingLive;
struct MainWindows;
struct NormalisingRules;
struct ObsView;
struct ShowForm;
struct StatusCheck;
namespace ui {
struct ShowCreated;
}

// Whether OBS, as last read, runs exactly this video: unread or unsized settings never do.
bool obs_runs_video(const std::optional<VideoSettings>& obs, const show_format::ShowVideo& view);

class ShowFileHooks {
public:
    virtual ~ShowFileHooks() = default;
    // Going live's state: the show's destinations, saved with it, and the outputs running on
    // OBS's video, which a change of the video waits for.
    virtual const GoingLive& going_live() const = 0;
    virtual void take_show_destinations(std::vector<korvane::Uuid> destinations) = 0;
    // OBS as this run knows it: its outputs and connection, its video and cameras, and the
    // video change under way.
    virtual const ObsView& obs_view() const = 0;
    virtual const ObsFacts& obs_facts() const = 0;
    virtual void await_video_switch(PendingVideoSwitch asked) = 0;
    // An opened show has its screen captures counted again.
    virtual void recount_captures() = 0;
    // The main windows' state: the shows listed, the show form, the Start card, the dialogs;
    // what a show opened, saved or created opens and closes of them.
    virtual const MainWindows& windows() const = 0;
    virtual void relist_saved_shows() = 0;
    virtual void open_show_form(ShowForm form) = 0;
    virtual void ask_unsaved_first(ShowForm form) = 0;
    virtual void announce_show_created(ui::ShowCreated created) = 0;
    virtual void answer_start_screen() = 0;
    virtual void close_preshow() = 0;
    virtual void open_missing_media() = 0;
    // The Preview and Program monitors: hidden (whether they were shown), shown again.
    virtual bool hide_monitors() = 0;
    virtual void show_monitors() = 0;
    // The desks a show's opening resets: the cues of the closed show, the audio monitoring.
    virtual StagingPort& staging() = 0;
    virtual CuePort& cues() = 0;
    // The guided tour: an opened show's tour starts (any other ends the one running) and runs in
    // Show with its 9:16 monitor open; a save counts for the steps that wait for one.
    virtual void tour_follows_opened_show(const std::vector<show::Step>& tour) = 0;
    virtual void count_show_saved() = 0;
    virtual bool in_tutorial_run() const = 0;
    // This run started after a crash, or recovered from one.
    virtual bool after_crash() const = 0;
    // The keyring, off the frame, for the guest room's password.
    virtual KeyringJobs& keyring() = 0;
    virtual credentials::CredentialStore& credential_store() = 0;
    // The Library: the show folder's index read again after copies, and the open Trim tab's clip
    // following the show's media into the show's own folder.
    virtual void show_folder_index_changed() = 0;
    virtual void trim_follows_into(const std::filesystem::path& old_folder, const std::filesystem::path& new_folder,
                                   const std::filesystem::path& media_root) = 0;
    // The monitors' feeds stop for a video change and ask again once it has ended.
    virtual void monitors_restart() = 0;
    // The Pre-show list's selection follows the open show (after a save from the show form).
    virtual void select_listed_show() = 0;
    // The pre-show checks as they read now.
    virtual std::vector<StatusCheck> preshow_checks() const = 0;
    // The pages of scrolling words no show holds any more go.
    virtual void sweep_scroll_pages() = 0;
};

class ShowFileDesk : public ShowFilePort {
public:
    ShowFileDesk(DeskContext& context, ShowModel& show, ShowFileHooks& hooks);
    ~ShowFileDesk();

    // The open show's file, and its name (none before a show is opened or named).
    const ShowFileState& show_file() const override { return file_; }
    const std::optional<std::string>& show_name() const override { return show_name_; }
    // The show now open is called so and has this record (a new Untitled show, say).
    void name_show(std::string name, show_format::ShowFormat record) override;
    // The show the file was is gone from the shows folder: the open show has no name or file.
    void forget_show_name() override;

    // ---- what the show's windows ask of it -----------------------------------------------------
    // The Save As dialog: opened with an empty name; the name as typed; closed; a save that
    // wrote nothing keeps it open with the name and the reason.
    void open_save_as() override;
    void keep_save_as_name(std::string name) override;
    void close_save_as() override;
    void refuse_save_as(std::string name, std::optional<std::string> why) override;
    void note_show_form_open(bool open) override;
    // The open show's shots whose files aren't there, looked for now (Check Media); the pre-show
    // checks' own list, looked for at most once a second while they are read.
    void look_for_missing_media() override;
    void forget_missing_media(const ShotId& restored) override;
    bool look_for_files_missing_now() override;
    void set_portrait_background(std::optional<show::Rgb> colour) override;
    // The tour's Back puts a step's show back: opening's clean-ups stay out of it meanwhile, and
    // the tour's steps and screens are kept as they were.
    void begin_restoring_tour_step() override;
    void end_restoring_tour_step(std::vector<show::Step> tour, bool tour_current_screens) override;
    // A show opened from the recovery snapshot reads OBS's on-air state at its next resync, once.
    bool take_on_air_read_back() override;
    // What opening the show tidied, a second after it opened: one text, taken once (none before
    // then or when there is nothing to say).
    std::optional<std::string> take_check_notes();

    // ---- saving ----------------------------------------------------------------------------
    bool save_show() override;
    bool save_show_as(const std::string& name) override;
    void new_show() override;
    korvane::Result<void> write_show(const std::filesystem::path& path, show_format::ShowFormat record);
    bool show_has_unsaved_changes() const override;
    // The same for the rows header each frame; every decision asks the one above.
    bool show_unsaved_for_header() override;
    bool explain_unsaved_changes() override;
    std::optional<std::string> normalised_show_json() const;
    std::string normalised_show_json(const show::ProjectFile& document) const;
    NormalisingRules normalising_rules() const;
    // The saved or opened show's text made from the live show, which so has no unsaved changes
    // until an edit: the next frame need not write it again to tell. Saving gives the document
    // it has just written, which is the live show's.
    void keep_saved_show_text() override;
    void keep_saved_show_text(show::ProjectFile document);
    std::optional<std::string> show_format_json() const;
    show_format::ShowFormat show_format_record(const std::string& name) const override;
    show::ProjectFile project_file() const override;
    std::optional<std::filesystem::path> show_media_folder() const override;
    std::vector<show_format::SavedShow> saved_shows() override;
    // The Pre-show list's rows of these shows, and a saved show's summary, read once and kept.
    std::vector<show_format::PreshowItem> listed_show_rows(const std::vector<show_format::SavedShow>& shows) override;
    std::optional<show_format::ShowFormat> saved_show_summary(const std::filesystem::path& file) override;
    void reset_show_schedule(bool save_mode) override;
    // `unsaved_answered`: "Unsaved changes" already let the open show's changes go.
    void save_or_create_show(ShowForm form, bool unsaved_answered = false) override;
    // Media copied into the show's own folder (save, rename).
    void copy_media_into_show_folder(const std::filesystem::path& old_folder,
                                     const std::filesystem::path& new_folder);

    // ---- opening ---------------------------------------------------------------------------
    void open_show_checked(const std::filesystem::path& path) override;
    korvane::Result<void> switch_obs_video(const show_format::ShowVideo& target,
                                           std::optional<std::filesystem::path> show) override;
    // The operator's output size or frame rate for OBS ("🎞 OBS video" window).
    void ask_obs_for_video(const VideoChoice& choice) override;
    // The outputs this run knows to be running on OBS's video (OBS's own list decides when the
    // change is asked for).
    std::vector<VideoOutput> running_outputs() const override;
    // `read`, when given, is the file as read a moment ago, so it isn't read again.
    void open_show(const std::filesystem::path& path, show_format::ShowFileRead* read = nullptr);
    void open_show_after_video_switch(const std::filesystem::path& show) override;
    void show_video_followed(const VideoSettings& target) override;  // a switch without a show
    // However a switch ends: the monitors come back as they were before it.
    void video_switch_ended(const PendingVideoSwitch& ended) override;
    void clear_show();
    void apply_show_content(show::ProjectFile document, const std::optional<std::filesystem::path>& path) override;
    void write_back_cleaned_show(const std::filesystem::path& path);
    // Generated files (trims, composites) no show refers to any more leave the cache folders,
    // swept on a worker.
    void sweep_generated_files(const std::optional<std::filesystem::path>& opened);
    void settle_generated_sweep() { file_.generated_sweeper.settle(); }  // the worker's sweep done
    void run_show_checks_after_open(const std::string& name);
    // A guest room another computer made, adopted or forgotten at the operator's word.
    void adopt_show_room(const ShowRoom& room);
    void forget_other_computers_room();
    void answer_parked_room(bool use_it_here);
    void choose_show_room(const ShowRoom& room);

    // ---- the recovery snapshot ---------------------------------------------------------------
    void load_recovery_snapshot();
    // The frame's: every 5 s at most, when the show changed, written on a worker.
    void write_recovery_snapshot();
    void write_recovery_snapshot_now();  // the exit step's last write, written before it returns
    void delete_recovery_snapshot();     // once no write of it is under way
    void settle_recovery_snapshot() { file_.recovery_writer.settle(); }  // the worker's write done
    // Written on the worker, or `at_once` before it returns.
    void keep_recovery_snapshot(bool at_once);
    // The Recover choice of the start screen.
    void recover_interrupted_session() override;
    // The snapshot's show put back: its name when its show file was read; the failure's text.
    korvane::Result<std::optional<std::string>> put_back_recovery(RecoverySnapshot snapshot);
    std::string reopen_last_show_at_first_connection();
    std::string recover_at_first_connection();  // the text the connection's status line gains
    // The OBS inputs of the show the first connection puts back, which the connection's clean-up
    // of an earlier run's shots leaves alone.
    std::vector<std::string> shot_inputs_to_restore() const override;

private:
    const settings::AppSettings& settings() const { return context_.settings(); }
    ShowModel& show() { return show_; }
    const ShowModel& show() const { return show_; }
    Clock::time_point now() const { return context_.now(); }
    void set_status(std::string text, bool is_error) { context_.set_status(std::move(text), is_error); }
    void say(std::string text) { context_.say(std::move(text)); }
    void save_settings() { context_.save_settings(); }
    // Warnings of the copies' names go to the status line and the Library reads the index again.
    void carry_show_media_names(const std::vector<CopyRecord>& copies, const std::filesystem::path& old_folder,
                                const std::filesystem::path& new_folder);

    DeskContext& context_;
    ShowModel& show_;
    ShowFileHooks& hooks_;
    std::optional<std::string> show_name_;
    ShowFileState file_;
};

// The close dialog's and the exit step's view of the show's file, answered by the desk.
std::unique_ptr<ShowFiles> show_files_of(ShowFileDesk& desk);

}  // namespace app
