#pragma once
// Rundown sheets in the window: the two sheet items of a menu, the save dialog beside the frame,
// and the job the frame runs one step at a time: each cue of the rundown opened into Preview (the
// cue on air photographed on Program), a still of the show scene asked of OBS, and at the end
// Preview given back and the sheet's data handed to the writer on a thread of its own.
//
//     app::RundownSheetDesk sheets(context, staging, cues, staging_obs, show_files, obs_connection,
//                                  going_live, pictures, monitors, std::move(sheet_hooks));
//     sheets.start_rundown_sheet(path);
//     sheets.rundown_sheet_upkeep();  // every frame
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace obs::ui_event {
struct SceneFrame;
}
namespace shm_ring {
class RingReader;
}

namespace app {

class CueDesk;
class DeskContext;
class GoingLivePort;
class MonitorPort;
class ObsConnectionPort;
class PicturePort;
class ShowFilePort;
class StagingPort;
class StagingObsPort;
class SheetWriter;
struct FolderPick;
struct RundownSheetJob;

class RundownSheetHooks {
public:
    virtual ~RundownSheetHooks() = default;
    // The next frame comes at most this long from now.
    virtual void request_repaint_after(std::chrono::milliseconds delay) = 0;
};

class RundownSheetDesk {
public:
    RundownSheetDesk(DeskContext& context, StagingPort& staging, CueDesk& cues, StagingObsPort& obs,
                     ShowFilePort& show_files, ObsConnectionPort& obs_connection, GoingLivePort& going_live,
                     PicturePort& pictures, MonitorPort& monitors, std::unique_ptr<RundownSheetHooks> hooks);
    ~RundownSheetDesk();

    // Where the last sheet of the rundown in view was saved.
    std::optional<std::filesystem::path> rundown_sheet_path() const;
    // "Make rundown sheet (PDF)…" and "Open rundown sheet", in the open menu.
    void rundown_sheet_menu_items();
    // A sheet started into a chosen file, the save dialog skipped.
    void start_rundown_sheet(const std::filesystem::path& path);
    bool rundown_sheet_running() const { return sheet_job_ != nullptr; }
    const RundownSheetJob* rundown_sheet_job() const { return sheet_job_.get(); }
    // The writer the finished sheet is handed to (the PDF writer unless set).
    void set_sheet_writer(std::shared_ptr<SheetWriter> writer) { sheet_writer_ = std::move(writer); }
    // The frame's step of the job and of the save dialog's answer.
    void rundown_sheet_upkeep();
    // The progress window while a sheet is made.
    void draw_rundown_sheet_window();
    // The still OBS sent for the cue being photographed.
    void take_scene_frame(obs::ui_event::SceneFrame& frame);

private:
    void ask_where_rundown_sheet_goes();
    void rundown_sheet_pick_upkeep();
    // What Preview gets back afterwards.
    void restore_preview_after_sheet(const RundownSheetJob& job);
    void stop_rundown_sheet(const std::string& reason);
    void rundown_sheet_written(RundownSheetJob& job);
    bool sheet_takes_portrait_stills() const;
    void take_portrait_still(RundownSheetJob& job);
    // The show is being streamed or recorded, the 9:16 stream among it.
    bool show_goes_out() const;

    DeskContext& context_;
    StagingPort& staging_;
    CueDesk& cues_;
    StagingObsPort& obs_;
    ShowFilePort& show_files_;
    ObsConnectionPort& obs_connection_;
    GoingLivePort& going_live_;
    PicturePort& pictures_;
    MonitorPort& monitors_;
    std::unique_ptr<RundownSheetHooks> hooks_;
    std::shared_ptr<RundownSheetJob> sheet_job_;  // while a rundown sheet is made
    std::shared_ptr<SheetWriter> sheet_writer_;   // made at first use
    std::shared_ptr<FolderPick> sheet_pick_;      // while the sheet's save dialog is open
};

}  // namespace app
