#pragma once
// What the App keeps about the open show's file: its record, the as-saved snapshots that say
// whether anything is unsaved, the parts of the document no live panel holds yet, and the
// recovery snapshot of interrupted work. All of it belongs to the main thread.
#include "app/show/content_check.h"
#include "app/show/generated_sweeper.h"
#include "app/show/media_gathering.h"
#include "app/show/recovery_snapshot.h"
#include "app/show/recovery_writer.h"
#include "app/status_line.h"
#include "show_format/show_list.h"
#include "show_records/tour.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

// A show's guest room: its name, base and the computer that made it.
struct ShowRoom {
    std::string room;
    std::optional<std::string> room_base;
    std::optional<std::string> room_machine;
};

struct ShowFileState {
    std::optional<show_format::ShowFormat> record;  // the open show's, without `content`
    SavedText content_snapshot;                     // the normalised show text as last saved or opened
    mutable ContentCheck content_check;             // whether the show differs from it, kept between edits
    std::optional<std::string> record_snapshot;     // the record text as last saved or opened
    bool arrangement_changed = false;               // set by editors whose changes the texts leave out
    std::optional<Clock::time_point> unsaved_checked_at;
    bool unsaved_answer = false;
    // The rows header's answer, asked every frame: made again when the show is marked changed or
    // saved, else at most once a second (for the writes that mark nothing).
    struct HeaderUnsaved {
        Clock::time_point marked;  // the show's last mark of a change, when answered
        std::uint64_t saved_generation = 0;
        Clock::time_point at;
        bool answer = false;
    };
    std::optional<HeaderUnsaved> header_unsaved;
    std::optional<std::pair<Clock::time_point, std::string>> last_save;  // and its local "%H:%M"
    std::uint64_t saved_shows_generation = 0;
    std::optional<std::string> save_as_prompt;  // the Save As name field; the dialog is open while set
    std::optional<std::string> save_as_refusal;  // why the dialog's last "Save show" wrote nothing
    bool show_form_open = false;
    bool cleaned = false;  // the last apply removed or copied shots: the file gets the tidied show
    bool original_kept = false;  // the last apply kept the file as it was beside it (UTC-stamped)

    // Parts of the document carried from the opened file to the next save.
    std::optional<show::Rgb> portrait_background;
    std::vector<show::Step> tour;
    bool tour_current_screens = false;
    // Back puts a step's show back: opening's clean-ups and the tour's restart stay out of it.
    bool restoring_tour_step = false;

    show_format::ShowSummaries show_summaries;
    std::vector<MissingMedia> missing_media;  // the open show's shots whose files aren't there
    // The same list as the pre-show checks last found it: looked for again while they are read,
    // where the list above stays as opening made it.
    std::vector<MissingMedia> files_missing_now;
    std::optional<Clock::time_point> files_looked_at;
    // What opening the show tidied in it, for the operator's check before going live.
    std::vector<std::string> check_notes;
    std::optional<Clock::time_point> check_noted_at;
    std::optional<ShowRoom> parked_room;      // another computer's room, waiting for the operator

    // The recovery snapshot.
    std::optional<RecoverySnapshot> pending_recovery;
    std::optional<std::string> recovery_age_text;
    bool recovery_held_back = false;
    bool recovery_tried = false;  // the first connection's restore ran
    bool show_came_back = false;  // it put the interrupted session's show back
    bool shots_follow_resync = false;  // applying leaves making the shots in OBS to the resync
    // The first connection restored the show of an interrupted run: what OBS still shows of it
    // is taken as Program and Preview.
    bool take_on_air_at_resync = false;
    RecoveryWriter recovery_writer;
    GeneratedSweeper generated_sweeper;  // the sweep after an open
    ContentCheck recovery_check;  // what the snapshot last handed to the writer was made from
    std::optional<Clock::time_point> last_recovery_check;
};

}  // namespace app
