#pragma once
// The monitors in the window: the strip of Preview, 9:16 and Program panes, their feeds (made at
// first use, in the window's GL context), the extra monitor windows and OBS's projectors, and the
// bus meters' titles and levels. What it asks of the picture editors and the window beyond the
// desks it works with goes through MonitorHooks.
//
//     app::MonitorDesk monitors(context, show, staging, cues, ptz, audio, obs_connection, going_live,
//                               onboarding, show_file, std::move(monitor_hooks));
//     monitors.monitor_area(x0, y0, x1, y1);  // every frame the monitors show
//     monitors.draw_monitor_windows();        // every frame
#include "app/desk_hooks/monitor_port.h"
#include "app/monitors/bus_meters.h"
#include "app/monitors/monitor_feeds.h"
#include "app/ui/portrait_plan.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct ImDrawList;

namespace obs {
enum class VideoMixKind : std::uint8_t;
}
namespace window_shell {
class WindowHost;
}

namespace app {

class AudioPort;
class CuePort;
class DeskContext;
class ShowModel;
class GoingLivePort;
class ObsConnectionPort;
class OnboardingPort;
class PtzPort;
class ShowFilePort;
class StagingPort;
struct MonitorWindows;
struct PictureEditors;
struct PictureTile;
struct PortraitEdit;
struct RundownSheetJob;
struct ScreenRect;
namespace ui {
struct PortraitCanvas;
}

class MonitorHooks {
public:
    virtual ~MonitorHooks() = default;
    // The picture editors' state the panes show: the 9:16 monitor, Preview's shape, the PiP
    // picture and the portrait editor's pick; the 9:16 monitor opened or closed by its switch.
    virtual const PictureEditors& picture_editors() const = 0;
    virtual void set_portrait_monitor_open(bool open) = 0;
    // The PiP picture's editor over Preview's picture while a tour runs on its own screens, and
    // the portrait editor over the 9:16 monitor.
    virtual void tour_pip_editor(const ScreenRect& picture) = 0;
    virtual void monitor_portrait_editor(const ui::PortraitCanvas& canvas, PortraitEdit& edit) = 0;
    // Build's box editors over Preview's picture; `click_taken`: a layout area took the click.
    // The box editor over Preview's picture, its tools on the line under it.
    virtual void picture_editor_overlay(const ScreenRect& picture, const ScreenRect& tools, bool click_taken) = 0;
    // The tall picture of a mode as the 9:16 monitor paints it, and an edit made on it.
    virtual std::vector<PictureTile> tall_canvas_tiles(PictureMode mode) = 0;
    virtual void apply_portrait_edit(const PortraitEdit& edit) = 0;
    // Selects the row's shot: the staged one of a plain row (`staged`), else the row's own.
    virtual void select_shot_in_row(std::size_t row, bool staged) = 0;
    // What makes the monitor windows' native windows; none: they are drawn inside the main one.
    virtual window_shell::WindowHost* window_host() = 0;
};

class MonitorDesk : public MonitorPort {
public:
    MonitorDesk(DeskContext& context, ShowModel& show, StagingPort& staging, CuePort& cues, PtzPort& ptz, AudioPort& audio,
                ObsConnectionPort& obs_connection, GoingLivePort& going_live, OnboardingPort& onboarding,
                ShowFilePort& show_file, std::unique_ptr<MonitorHooks> hooks);
    ~MonitorDesk();

    // The monitors area (monitor_area.cpp): the strip of Preview, 9:16 and Program panes drawn in
    // a region (its right edge returned), each monitor's picture or status, and their feeds.
    float monitor_area(float x0, float y0, float x1, float y1);
    MonitorFeed monitor_feed(MonitorBus which);
    std::optional<void*> portrait_monitor(int index);
    // The feeds once made (none before the monitors first drew).
    const MonitorFeeds* monitors_if_made() const { return monitors_.get(); }
    // What OBS's events say of the feeds, the stream and the recording.
    void feed_answer(bool started);
    void note_stream_status(bool reconnecting, std::int64_t duration_ms);
    void note_recording_paused(bool paused);
    // Whose portrait the 9:16 monitor shows in Show (0 Preview, 1 Program); its "▯ Parts" window.
    void show_portrait_bus(int bus);
    void set_portrait_parts_open(bool open);
    // The speaker that plays Preview to the operator muted or not; the PTZ reframe let go. Both
    // wait for the feeds to be made.
    void mute_monitor_speaker(bool muted);
    void clear_ptz_reframe();
    // When a monitor's ring last had a new frame (none before any, or before the feeds are made).
    std::optional<MonitorFeeds::Clock::time_point> ring_frame_at(MonitorBus bus) const;
    // The rundown sheet's 9:16 still of a cue, taken from the portrait ring of the cue's side.
    void start_portrait_still(RundownSheetJob& job) override;
    bool portrait_still_step(RundownSheetJob& job) override;
    // What the monitors' state says to other desks (the feeds' state; before they are made, the
    // 9:16 monitor shows Preview with its parts window closed, and there is no speaker).
    int portrait_bus() const override;
    bool portrait_parts_open() const override;
    std::optional<std::array<float, 4>> portrait_pane_rect() const override;
    const ndi::MonitorAudio* monitor_speaker() const override;
    const ndi::NdiReceiver* audio_receiver(MonitorBus which) const override;
    // A discovery round of the NDI sources, and whether one is under way.
    void search_ndi_sources();
    bool searching_ndi_sources() const;
    // The monitors ask for their feeds again once OBS's video is no longer switching.
    void monitors_restart();
    // A new OBS: its feeds are asked for anew, into rings of this connection's own.
    void new_obs() { monitors().new_obs(); }

    // The monitor windows (monitor_windows_desk.cpp): the Monitors menu's controls, OBS's
    // projectors, the automatic pick of OBS's NDI outputs and every open window's frame; their
    // state once any was asked for (none before), and whether a pick of the monitors' NDI
    // sources waits for its discovery round.
    const MonitorWindows* monitor_windows_if_made() const { return monitor_windows_.get(); }
    bool monitor_source_pick_due() const;
    // Asks OBS for a projector window of that video mix, unless one was asked for within 2 s.
    void open_obs_projector(obs::VideoMixKind kind);
    void monitor_windows_controls();
    void start_ndi_monitoring();
    void monitor_windows_after_connect();
    // OBS's projector windows asked for in this run, opened again in an OBS Korvane started again.
    void reopen_projectors();
    // Asks for the monitors' NDI sources to be picked again, after a discovery round of its own.
    void request_monitor_source_pick();
    // The frame's step: once discovery is idle, a monitor without a source gets OBS's own NDI
    // output of its kind, else the first source named for it.
    void monitor_source_pick();
    void draw_monitor_windows();
    // One "{}  {} / {}" line per media shot staged in Program (or Preview) whose position and
    // length OBS reported.
    std::vector<std::string> media_progress_lines(bool program) const;

    // The Program and Preview bus titles and levels beside the bus meters (bus_meters.cpp):
    // levels from OBS's own NDI outputs, the plugin's scene peaks and the staged shots; the
    // balance of a bus (side 0 Program, 1 Preview).
    std::pair<std::string, std::string> monitor_bus_labels() const;
    MonitorBusLevels monitor_bus_levels();
    std::optional<std::pair<float, float>> bus_level(const std::vector<StagedSound>& staged, std::uint8_t side) const;
    // What the Audio Out cards show of each bus (0 Program, 1 Preview): a measured level, else an
    // estimate while shots with sound are staged on it, else no audio; and its balance.
    std::array<ui::AudioOutFacts::BusMeter, 2> bus_meters();

private:
    // The feeds and the windows' state, made at the first call (the feeds in the window's GL
    // context).
    MonitorFeeds& monitors();
    MonitorWindows& monitor_windows();
    shm_ring::RingReader* sheet_portrait_ring(const RundownSheetJob& job);
    // The layout areas over the Preview picture; a click on one selects its row. Whether one was.
    bool preview_layout_areas(ImDrawList* draw, const std::array<float, 4>& picture, float canvas_width,
                              float canvas_height, bool painted);

    DeskContext& context_;
    ShowModel& show_;
    StagingPort& staging_;
    CuePort& cues_;
    PtzPort& ptz_;
    AudioPort& audio_;
    ObsConnectionPort& obs_connection_;
    GoingLivePort& going_live_;
    OnboardingPort& onboarding_;
    ShowFilePort& show_file_;
    std::unique_ptr<MonitorHooks> hooks_;
    std::unique_ptr<MonitorFeeds> monitors_;  // made at first use, in the window's GL context
    // Last: their native windows go before anything they show.
    std::unique_ptr<MonitorWindows> monitor_windows_;  // made at first use
};

}  // namespace app
