#pragma once
// The rundown sheet in progress: the job the frame runs cue by cue (each cue opened in Preview
// and a still of the show scene taken), and the writer it hands the finished sheet's data to.
//
//     sheets.start_rundown_sheet(path);   // the job is filled and the rundown sheet desk runs it
//     const app::RundownSheetJob* job = sheets.rundown_sheet_job();
#include "app/show/rundown.h"
#include "show_records/live/shot_id.h"
#include "base/channel.h"
#include "base/result.h"
#include "rundown_sheet/sheet_types.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace app {

// A still of a show scene: the JPEG bytes as OBS made them, and the picture's size.
struct SheetStill {
    std::vector<std::uint8_t> jpeg;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// One cue's pictures: the landscape still and, when taken, the 9:16 one.
struct SheetPictures {
    std::optional<SheetStill> landscape;
    std::optional<SheetStill> portrait;
};

// One row of the sheet.
struct SheetRow {
    std::size_t number = 0;  // 1-based position in the rundown
    std::string name;        // empty when the cue only has its default name
    std::optional<std::uint32_t> planned_secs;
    std::string notes;
    std::vector<std::string> pictures;  // what the cue puts up, as the cue list words it
    std::vector<rundown_sheet::SheetRow> picture_rows;  // "Video" · the shot, one per picture row
    std::vector<rundown_sheet::SheetRow> sound_rows;    // "Sound" · the shot, one per sound
    bool live_guests = false;
    SheetPictures still;
};

// What a sheet shows, handed to the writer.
struct SheetData {
    std::string show_title;
    std::string rundown;
    std::string date;  // today, local time
    float canvas_width = 1920.0f;
    float canvas_height = 1080.0f;
    std::vector<SheetRow> rows;
};

// The writer's answer: the file was written, with how many characters no face could print (left
// off the sheet), or the text to show.
struct SheetWritten {
    std::size_t dropped_characters = 0;
};
using SheetWriteResult = korvane::Result<SheetWritten>;

// Turns sheet data into a file; it runs on a thread of its own and must write `path` whole or
// not at all.
class SheetWriter {
public:
    virtual ~SheetWriter() = default;
    virtual SheetWriteResult write(const SheetData& data, const std::filesystem::path& path) = 0;
};

// The writer of this build: the sheet laid out and saved as a PDF beside the target, then renamed
// over it.
std::shared_ptr<SheetWriter> pdf_sheet_writer();
// The sheet's input for the data of one sheet.
rundown_sheet::SheetInput sheet_input(const SheetData& data);

struct RundownSheetJob {
    enum class Step : std::uint8_t { Open, Settle, Still, PortraitStill, Write };

    std::filesystem::path path;
    std::vector<ShotId> cues;            // the rundown's cues at the start, in order
    std::vector<SheetPictures> pictures;  // one entry per cue handled so far
    // What Preview held at the start, given back afterwards.
    struct SavedPreview {
        std::optional<std::vector<CuePick>> build_cue_picks;
        std::optional<ShotId> build_cue;
        std::optional<ShotId> preview_cue;
        std::vector<CuePick> preview_picks;
    } saved_preview;
    std::chrono::steady_clock::time_point step_started{};
    std::size_t cue_index = 0;
    std::uint64_t request = 0;  // the number of the still asked for the cue being handled
    std::uint32_t waits = 0;     // frames waited in the current step
    std::size_t shared_count = 0;  // cues left without a still: they share a part that is on air
    bool a_was_program = true;
    bool cue_on_air = false;
    bool without_pictures = false;  // OBS was not connected at the start
    // The 9:16 stills: taken from the photographed scene's portrait ring, the third new frame
    // after the landscape still (the first two may still show the cue before).
    bool with_portrait = false;          // cleared when the ring gives nothing
    bool wait_portrait_updates = true;   // cleared after one settle timeout
    std::set<ShotId> never_placed;       // shots a settle timeout gave up on
    bool photographed_b = false;         // the scene side the current cue is photographed on
    std::uint64_t last_ring_frame = 0;
    std::uint32_t ring_frames = 0;
    Step step = Step::Open;
    // Set once the writer runs: its one answer comes here.
    std::shared_ptr<Channel<SheetWriteResult>> written;
    std::shared_ptr<std::atomic<bool>> writer_ended;  // the writer thread ended, answered or not

    // Cues done, for the progress window.
    std::size_t done() const { return pictures.size(); }
    bool writing() const { return step == Step::Write; }
};

}  // namespace app
