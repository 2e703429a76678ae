#pragma once
// What other desks ask of the show file desk: the open show's file and name, saving, opening and
// the Save As dialog, the show's media, the saved shows, OBS's video for a show and the recovery
// of an interrupted run.
#include "app/desk_hooks/obs_facts.h"
#include "app/desk_hooks/obs_outputs.h"
#include "app/desk_hooks/show_file_state.h"
#include "base/result.h"
#include "obs/ui_event.h"
#include "show_format/show_calendar.h"
#include "show_format/show_format.h"
#include "show_format/show_list.h"
#include "show_records/color.h"
#include "show_records/live/shot_id.h"
#include "show_records/project_file.h"
#include "show_records/tour.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct ShowForm;

class ShowFilePort {
public:
    virtual ~ShowFilePort() = default;

    // The open show's file, and its name (none before a show is opened or named).
    virtual const ShowFileState& show_file() const = 0;
    virtual const std::optional<std::string>& show_name() const = 0;
    // The show now open is called so and has this record (a new Untitled show, say).
    virtual void name_show(std::string name, show_format::ShowFormat record) = 0;
    // The show the file was is gone from the shows folder: the open show has no name or file.
    virtual void forget_show_name() = 0;

    // The Save As dialog: opened with an empty name; the name as typed; closed; a save that
    // wrote nothing keeps it open with the name and the reason.
    virtual void open_save_as() = 0;
    virtual void keep_save_as_name(std::string name) = 0;
    virtual void close_save_as() = 0;
    virtual void refuse_save_as(std::string name, std::optional<std::string> why) = 0;
    virtual void note_show_form_open(bool open) = 0;
    // The open show's shots whose files aren't there, looked for now (Check Media); the pre-show
    // checks' own list, looked for at most once a second while they are read.
    virtual void look_for_missing_media() = 0;
    virtual void forget_missing_media(const ShotId& restored) = 0;
    virtual bool look_for_files_missing_now() = 0;
    virtual void set_portrait_background(std::optional<show::Rgb> colour) = 0;
    // The tour's Back puts a step's show back: opening's clean-ups stay out of it meanwhile.
    virtual void begin_restoring_tour_step() = 0;
    virtual void end_restoring_tour_step(std::vector<show::Step> tour, bool tour_current_screens) = 0;
    // A show opened from the recovery snapshot reads OBS's on-air state at its next resync, once.
    virtual bool take_on_air_read_back() = 0;

    virtual bool save_show() = 0;
    virtual bool save_show_as(const std::string& name) = 0;
    virtual void new_show() = 0;
    virtual bool show_has_unsaved_changes() const = 0;
    // The same for the rows header each frame.
    virtual bool show_unsaved_for_header() = 0;
    virtual bool explain_unsaved_changes() = 0;
    // The live show's text kept as saved: it has no unsaved changes until an edit.
    virtual void keep_saved_show_text() = 0;
    virtual show_format::ShowFormat show_format_record(const std::string& name) const = 0;
    virtual show::ProjectFile project_file() const = 0;
    virtual std::optional<std::filesystem::path> show_media_folder() const = 0;
    virtual std::vector<show_format::SavedShow> saved_shows() = 0;
    // The Pre-show list's rows of these shows, and a saved show's summary, read once and kept.
    virtual std::vector<show_format::PreshowItem> listed_show_rows(const std::vector<show_format::SavedShow>& shows) = 0;
    virtual std::optional<show_format::ShowFormat> saved_show_summary(const std::filesystem::path& file) = 0;
    virtual void reset_show_schedule(bool save_mode) = 0;
    // `unsaved_answered`: "Unsaved changes" already let the open show's changes go.
    virtual void save_or_create_show(ShowForm form, bool unsaved_answered = false) = 0;

    virtual void open_show_checked(const std::filesystem::path& path) = 0;
    virtual korvane::Result<void> switch_obs_video(const show_format::ShowVideo& target,
                                                   std::optional<std::filesystem::path> show) = 0;
    // The operator's output size or frame rate for OBS ("🎞 OBS video" window).
    virtual void ask_obs_for_video(const VideoChoice& choice) = 0;
    // The outputs this run knows to be running on OBS's video.
    virtual std::vector<VideoOutput> running_outputs() const = 0;
    virtual void open_show_after_video_switch(const std::filesystem::path& show) = 0;
    virtual void show_video_followed(const VideoSettings& target) = 0;  // a switch without a show
    // However a switch ends: the monitors come back as they were before it.
    virtual void video_switch_ended(const PendingVideoSwitch& ended) = 0;
    virtual void apply_show_content(show::ProjectFile document, const std::optional<std::filesystem::path>& path) = 0;

    // The Recover choice of the start screen.
    virtual void recover_interrupted_session() = 0;
    // The OBS inputs of the show the first connection puts back, which the connection's clean-up
    // of an earlier run's shots leaves alone.
    virtual std::vector<std::string> shot_inputs_to_restore() const = 0;
};

}  // namespace app
