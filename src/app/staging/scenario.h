#pragma once
// Scripted staging and TAKE: a show described in JSON and a list of steps (stage, unstage,
// take, take rows, the prompt's buttons, advance the clock, feed an OBS event, run OBS's queue)
// run against the staging desk. The developer tool and the end-to-end tests use it; after each
// step it reports the OBS calls made, the status lines and the stagings.
//
//     {"rows": [{"name": "Camera", "shots": ["Wide", "Close"]},
//               {"name": "Titles", "group": "Show Title", "shots": [{"name": "Name", "kind": "Title"}]}],
//      "transition": {"name": "Fade", "duration_ms": 300},
//      "steps": [{"stage": [0, 1]}, {"take": true}, {"advance_ms": 450}, {"event": {"TakeDone": null}}]}
#include "app/desk_hooks/audio_port.h"
#include "app/desk_hooks/camera_moves_port.h"
#include "app/desk_hooks/cue_hooks_interface.h"
#include "app/desk_hooks/cue_port.h"
#include "app/desk_hooks/iso_plan.h"
#include "app/ui/portrait_refresh.h"
#include "app/show/show_model.h"
#include "app/staging/staging_desk.h"
#include "base/result.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace app {

class BuildPort;
struct SlideTimers;

// The rows of a scripted show: "name", "priority", "group", "role" ("Host", "Guest 1"…,
// "ScreenShare"), "number" (its custom part number), "audio", "badge", "auto_advance", and
// "shots" (names, or objects with "name", "kind" as the show file names kinds, "source", "wants"
// for a placeholder, "mic_input", "volume", "mic" (a camera's paired microphone device),
// "presets": [[pan, tilt], …] (a camera's presets 1-4), "slides": [file, …] with "slide_secs"
// and "loops" (a slide show's slides), "placement" in the show file's form:
// "Fullscreen", {"Corner": {…}}, {"Custom": {…}}, "auto_hide_secs" (a lower third's hide time),
// "auto_advance_secs" (an image's time on an auto-advance row), "looping", "fade_out_secs" (a
// song's fade when a TAKE takes it off, scenario_fade_outs)); an auto-advance row
// may have "advance_on_air" (it steps on Program) and "advance_wraps".
korvane::Result<std::vector<Layer>> scenario_rows(const nlohmann::json& rows);
// Layout groups of a scripted show: "name", "preset", "row", "parts": [{"part": "Host" |
// "Guest 2" | "Custom"…, "shot": [row, index]}], "pinned": bool.
korvane::Result<void> add_scenario_groups(ShowModel& model, const nlohmann::json& groups);
// Rundowns of a scripted show, after its groups: [{"name": "Rundown 1", "cues": [{"name":
// "Intro", "picks": [{"group": "Main + PiP"}, {"shot": [1, 0]}], "runs": [{"shot": [2, 0], "to":
// "Talk", "fade_secs": 3}], "live_guests": false}]}]; a run's "to" names a cue of its rundown.
korvane::Result<void> add_scenario_rundowns(ShowModel& model, const nlohmann::json& rundowns);
// Songs of the script's rows with "fade_out_secs": a TAKE that would take one off Program keeps
// it on air through the TAKE and fades it out over that time, as a cue's song run does.
korvane::Result<std::map<ShotId, float>> scenario_fade_outs(const ShowModel& model, const nlohmann::json& rows);
// The transition OBS reports: "name", "fixed", "duration_ms".
void set_scenario_transition(StagingDesk& desk, const nlohmann::json& transition);

// The rest of the application as a script sees it: Show mode until a step switches it.
class ScenarioCueHooks : public CueHooks {
public:
    AppMode current = AppMode::Show;
    AppMode mode() const override { return current; }
};

// The separate-file plan of a script with "separate_files" at its top: whether OBS records
// (the "record" step), and the plan's sends as lines since the last report.
struct ScenarioIso {
    IsoPlanState plan;
    bool separate_files = false;
    bool recording = false;
    std::vector<std::string> lines;
};

// The portrait picture of a script: wanted while the "portrait" step has it on (as with the 9:16
// monitor open), refreshed every frame as the App refreshes it; the stand-in OBS builds each
// plan sent at once. Its sends as lines since the last report.
struct ScenarioPortrait {
    PortraitRefresh refresh;
    bool wanted = false;
    bool built = false;
    std::vector<std::string> lines;
};

// The plan's entries as lines: "SOURCE at X,Y WxH shows L,T,R,B" (frame pixels, source fractions).
std::vector<std::string> portrait_plan_lines(const PortraitPlan& plan);

// Frames run while time passes ("advance_ms"): one every 33 ms.
inline constexpr std::chrono::milliseconds scenario_frame_every{33};

// What a step needs around the desk.
struct ScenarioContext {
    ShowModel* model = nullptr;
    StagingDesk* desk = nullptr;
    CuePort* cues = nullptr;  // none: the script has no cue steps
    ScenarioCueHooks* cue_hooks = nullptr;
    obs::UiEventChannel* events = nullptr;
    StagingClock::time_point* clock = nullptr;
    // Lets OBS work off its queue (the stand-in runs its jobs; a real OBS is waited for).
    std::function<void()> run_obs;
    // Status lines and OBS calls made since the last step, taken by the report.
    std::function<std::vector<std::string>()> take_statuses;
    std::function<std::vector<std::string>()> take_calls;
    // Other events than the desk's, as the rest of the frame would take them.
    std::function<void(obs::UiEvent&)> other_events;
    // The PTZ cameras' side, when the scenario has one: its events, and its upkeep each frame.
    CameraMovesPort* camera_moves = nullptr;
    // The audio desk, when the scenario has one: its steps, its frame after every step and its
    // lines; `audio_lines` adds what OBS holds of the show's sound.
    AudioPort* audio = nullptr;
    std::function<std::vector<std::string>()> audio_lines;
    // Build, when the scenario has it: the rows panel's requests, ADD and selecting (build_scenario.h).
    BuildPort* build = nullptr;
    // The slide shows' timers and the port the transport keys send to, when the scenario has
    // them: the transport and zoom steps (transport_scenario.h), the slides timed every step.
    SlideTimers* slides = nullptr;
    StagingObsPort* staging_obs = nullptr;
    std::vector<std::string> slide_lines;  // the slide changes since the last report
    std::optional<ScenarioIso> iso;
    std::optional<ScenarioPortrait> portrait;  // from the first "portrait" step on
    // The script's start, t=0 of the times printed with the lines of frames that ran while time
    // passed, and those lines ("[t=5.000] …").
    std::optional<StagingClock::time_point> started;
    std::vector<std::string> timed_calls, timed_statuses;
    bool print_times = false;  // the script's "times": true
    std::map<ShotId, float> fade_outs;  // scenario_fade_outs
    // The box editor over Preview, when the scenario has it (ui/overlay_scenario.h): its steps
    // ({"overlay_click": [x, y]}, {"key": "Escape"}, {"focus_text_field": true}), false for
    // another step, and the lines they leave for the report.
    std::function<korvane::Result<bool>(const std::string& name, const nlohmann::json& value,
                                        std::vector<std::string>& lines)>
        overlay_step;
    std::vector<std::string> overlay_lines;
};

// Runs one step and then a frame's upkeep (OBS queue, event pump, due Preview clears). Steps:
// {"stage": [row, index]}, {"unstage": row | [rows]}, {"stage_group": name}, {"delete_group": name},
// {"detach_row": row} (its layout groups leave Preview and the show), {"take": true}, {"take_rows": [rows]},
// {"take_without_them": true}, {"cancel_prompt": true}, {"push": true}, {"advance_ms": n},
// {"event": {"TakeDone": null | [rows]}}, {"event": {"Error": text}},
// {"event": {"RecordingStopped": path}}, {"event": {"ReplaySaved": path}},
// {"event": {"MediaEnded": input | [row, index]}}, {"record": true | false} (OBS records; with
// "separate_files": true at the top of the script the separate-file plan runs every frame),
// {"portrait": true | false} (the portrait picture wanted, as with the 9:16 monitor open: each
// side's plan is sent when it changes, the portrait scenes removed once it is off),
// {"event": {"ShotCreated": {"shot": [row, index], "item_a": n, "item_b": n}}},
// {"event": {"ShotRefused": {"shot": [row, index], "reason": text}}}, {"frame": true},
// {"clear_row": row}, {"standby": true}, {"play_song": [row, index]},
// {"fade_hold": {"shot": [row, index], "seconds": s}} (a song the next TAKE fades out),
// {"program_level_db": dB}, {"preview_level_db": dB} (the bus faders),
// {"open_cue": name}, {"open_cue_and_select": name}, {"swap": true}, {"new_cue_from_preview": true},
// {"new_rundown": true}, {"mode": "Build" | "Show"}, {"restage_group": name}, {"undo": true} (Edit
// › Undo in Build),
// {"ptz_placeholder": [row, index, slot]} (the camera shot's placeholder in Preview),
// {"light_sweep_ready": true} (OBS loaded the light sweep long enough ago for a covered TAKE),
// {"motion_still": [row, index, "same" | "moved"]} (a settle still of the camera shot's input);
// the audio steps of audio_scenario.h; the transport and zoom steps of transport_scenario.h;
// with "hold_obs": true OBS does not work off its queue after the step.
korvane::Result<void> run_scenario_step(ScenarioContext& context, const nlohmann::json& step);
// The stagings, one line per row: "row 0 Camera  program Wide  preview Close".
std::vector<std::string> staging_lines(const ShowModel& model);
// The cue markers: "cues: preview=Intro program=- build=- next=-".
std::string cue_line(const CuePort& cues);
// The cue open in Build with its picks: "build cue "Talk": Host 1 · Guest 0"; none without one.
std::optional<std::string> build_cue_line(const CuePort& cues, const ShowModel& model, const GroupStagingState& groups);
// Runs every step of `script["steps"]`, printing the step, its OBS calls, its status lines and
// the stagings after it. "advance_ms" runs a frame every 33 ms of the time that passes; with
// "times": true at the top, the lines of those frames carry their time ("obs: [t=5.016] …").
// Stops at the first step that cannot run.
korvane::Result<void> run_scenario(ScenarioContext& context, const nlohmann::json& script,
                                   const std::function<void(const std::string&)>& print);

}  // namespace app
