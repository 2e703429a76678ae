// scenario FILE [--portrait-plan preview|program] [--obs [--host H] [--port P] [--password PW]]: a
// scripted show staged and taken step by step against the staging desk, with the recording OBS
// stand-in (OBS's calls and requests printed after each step) or with a real OBS (its show scenes
// printed after each step); status lines and the stagings follow every step. --portrait-plan
// prints, after the last step, the 9:16 picture's plan of that side, one entry a line. The steps
// {"overlay_click": [X, Y]} and {"key": "Escape"} replay a click and the key on the box editor
// over Build's Preview ("preview_width" points wide, 960 unless the script says) and print
// Build's selection after each.
#include "command.h"
#include "obs/obs_runtime.h"
#include "obs_command.h"
#include "obsws/client.h"
#include "settings/app_settings.h"
#include "show_document_arg.h"

#include "app/audio/audio_desk.h"
#include "app/audio/audio_scenario.h"
#include "app/audio/audio_scenario_obs.h"
#include "app/audio/recording_audio_obs.h"
#include "app/build/build_desk.h"
#include "app/build/held_settings_hooks.h"
#include "app/cues/cue_desk.h"
#include "app/library/saved_file_rescan.h"
#include "app/obs_connection/obs_report_texts.h"
#include "app/ui/portrait_tiles.h"
#include "app/ptz/camera_move_hooks.h"
#include "app/ptz/camera_moves_on_obs.h"
#include "app/ptz/recording_camera_moves_obs.h"
#include "app/show/slide_shows_on_air.h"
#include "app/staging/scenario_obs.h"
#include "app/staging/staging_obs_link.h"
#include "obs/obs_handle.h"

#include "app/harness/overlay_scenario.h"
#include "app/show/show_content.h"
#include "app/show/show_model.h"
#include "app/desk_hooks/recording_staging_obs.h"
#include "app/staging/scenario.h"
#include "app/staging/silent_shot_obs.h"
#include "app/staging/staging_desk.h"
#include "input_file.h"
#include "json/json.h"
#include "ptz/ptz_thread.h"
#include "show_layout_services.h"
#include "show_records/project_file.h"

#include <fmt/format.h>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_future.hpp>

#include <cstdio>
#include <functional>
#include <filesystem>
#include <string>

namespace {

// The shots' own OBS work is not part of a scenario; what the TAKE asks of it is printed.
class NoShotObs : public app::SilentShotObs {
public:
    // Asks at each call which scene is on Program. While it is unset, program_is_b answers false,
    // so Korvane A counts as Program.
    std::function<bool()> program_b;
    bool is_connected() const override { return true; }
    bool program_is_b() const override { return program_b && program_b(); }
    void apply_shot_look(const app::Shot& shot, std::vector<app::SceneSide> sides, std::optional<show::Placement>,
                         bool) override {
        // A side that converts to true is Korvane B, so the sides A and B together print as "in
        // Korvane A Korvane B". This line goes straight to the output and not through note().
        std::string scenes;
        for (auto side : sides) scenes += side ? " Korvane B" : " Korvane A";
        std::printf("  obs: look of %s in%s (zoom A %g, B %g)\n", shot.input_name.c_str(), scenes.c_str(),
                    static_cast<double>(shot.zoom[0]), static_cast<double>(shot.zoom[1]));
    }
    void remove_shot(std::string input, std::optional<app::ObsItemId>, std::optional<app::ObsItemId>,
                     std::optional<app::SecondInput>) override {
        note("remove_shot " + input);
    }
    void create_shot(const app::Shot& shot, std::optional<app::CreateOption>) override {
        note("create_shot " + shot.input_name);
    }
    void set_item_transforms(const app::ShotId&, app::ObsItemId item_a) override {
        note(fmt::format("set_item_transforms item {} (Korvane A)", item_a));
    }
    // With the stand-in OBS the calls join its own, in order; else they are printed at once.
    std::vector<std::string>* calls = nullptr;
    void note(std::string call) {
        if (calls)
            calls->push_back(std::move(call));
        else
            std::printf("  obs: %s\n", call.c_str());
    }
};

class PrintingHooks : public app::CameraMoveHooks {
public:
    // Status and log lines share one list, so they keep the order in which they came. The run
    // empties it through take_statuses.
    std::vector<std::string> statuses;
    void set_status(const std::string& text, bool error) override { statuses.push_back(error ? "(error) " + text : text); }
    void log(const std::string& text) override { statuses.push_back("log: " + text); }
};

// Build in the script: Build mode while the script says so, its status lines with the others.
class PrintingBuildHooks : public app::HeldSettingsBuildHooks {
public:
    // Both pointers are borrowed and are used without a null test. They have to be set before a
    // desk calls these hooks, which run_with does before it makes the BuildDesk.
    PrintingHooks* lines = nullptr;
    app::ScenarioCueHooks* cue_hooks = nullptr;
    app::SideTab tab = app::SideTab::Library;
    void set_status(const std::string& text) override { lines->set_status(text, false); }
    app::AppMode mode() const override { return cue_hooks->current; }
    app::SideTab side_tab() const override { return tab; }
    void set_side_tab(app::SideTab to) override { tab = to; }
    // What Build asks of OBS and the App, among OBS's calls.
    std::function<void(std::string)> note = [](std::string) {};
    // These requests are only written down as text. Nothing is refreshed, opened or probed, so a
    // script shows what Build asked for and gets no answer from it.
    void refresh_obs_lists() override { note("refresh_obs_lists"); }
    void open_input_properties(const std::string& input) override { note("open_input_properties " + input); }
    void open_input_filters(const std::string& input) override { note("open_input_filters " + input); }
    void probe_window_capture() override { note("probe_window_capture"); }
    void list_displays() override { note("list_displays"); }
    void refresh_device_list(obs::InputRole role) override {
        note(fmt::format("refresh_device_lists {}", obs::role_name(role)));
    }
    void remember_camera_mic(const std::string& camera, const std::optional<std::string>& microphone) override {
        note(fmt::format("remember camera mic {} -> {}", camera, microphone.value_or("none")));
    }
    void check_shot_microphone(const app::Shot& shot) override { note("check microphone " + shot.name); }
    void set_mono(const std::string& input, bool on) override { note(fmt::format("set_mono {} {}", input, on)); }
};

// The open show's media folder: "media_folder" with the show's name ("show": with "rows" the
// name itself, else the show file's name); none without a media folder.
std::optional<std::filesystem::path> scenario_media_folder(const nlohmann::json& script) {
    // A missing key becomes a null value, which is not a string, and so ends as none. value()
    // needs a JSON object, which scenario() has made sure of before the run.
    const auto root = script.value("media_folder", nlohmann::json());
    if (!root.is_string()) return std::nullopt;
    std::optional<std::filesystem::path> show;
    if (auto name = script.value("show", nlohmann::json()); name.is_string()) show = name.get<std::string>();
    return show::ProjectFile::media_folder_in(root.get<std::string>(), show);
}

// The show of the script: a show file beside it ("show") or rows of its own ("rows"), and its groups.
bool load_show(const std::string& file, const nlohmann::json& script, app::ShowModel& model) {
    // When both keys are present "rows" wins, and "show" is then no file to open but only the name
    // used for the media folder.
    if (script.contains("show") && !script.contains("rows")) {
        if (!script["show"].is_string()) {
            std::fprintf(stderr, "%s: \"show\" names a show file beside it\n", file.c_str());
            return false;
        }
        // The path is taken from the script's own folder and not from the working directory, so a
        // script and its show can be moved together. An absolute path in "show" replaces that
        // folder.
        const auto path = std::filesystem::path(file).parent_path() / script["show"].get<std::string>();
        auto document = read_show_document_arg(path.string());
        if (!document) return false;
        auto opened = app::open_project_file(*document, std::nullopt);
        model.set_layers(std::move(opened.content.layers));
        model.set_layout_groups(std::move(opened.content.layout_groups));
        model.set_rundowns(std::move(opened.content.rundowns));
    } else {
        // A script with neither key also comes here, and scenario_rows then gets a null value. Its
        // error is printed with the script's file name.
        auto rows = app::scenario_rows(script.value("rows", nlohmann::json()));
        if (!rows) {
            std::fprintf(stderr, "%s: %s\n", file.c_str(), rows.error().c_str());
            return false;
        }
        model.set_layers(std::move(*rows));
    }
    // Groups and rundowns are added once the rows are in the model, for both kinds of show. A
    // missing key counts as an empty array. With a show file they come after the file's own groups
    // and rundowns have been set.
    if (auto groups = app::add_scenario_groups(model, script.value("groups", nlohmann::json::array())); !groups) {
        std::fprintf(stderr, "%s: %s\n", file.c_str(), groups.error().c_str());
        return false;
    }
    if (auto rundowns = app::add_scenario_rundowns(model, script.value("rundowns", nlohmann::json::array())); !rundowns) {
        std::fprintf(stderr, "%s: %s\n", file.c_str(), rundowns.error().c_str());
        return false;
    }
    return true;
}

// An item that a shot does not have is printed as 0, so a 0 in this list means that the shot has
// no item in that scene.
void print_items(const app::ShowModel& model) {
    for (const auto& layer : model.layers)
        for (const auto& shot : layer.shots)
            std::printf("shot %s: items %lld (Korvane A), %lld (Korvane B)\n", shot.name.c_str(),
                        static_cast<long long>(shot.item_a.value_or(0)), static_cast<long long>(shot.item_b.value_or(0)));
}

// Runs the script with the desk on `port`; `prepare` gives the shots their items first.
// The PTZ commands of a step as printed.
std::string ptz_command_text(const ptz::PtzCommand& command) {
    // Aim and lens commands are told apart by type, and whatever is neither is printed as a watch.
    // A lens command with a focus value prints the number, one without it prints "auto".
    if (auto* aim = std::get_if<ptz::command::Aim>(&command)) return fmt::format("ptz: aim {},{}", aim->pan, aim->tilt);
    if (auto* lens = std::get_if<ptz::command::Lens>(&command))
        return lens->focus ? fmt::format("ptz: lens {}", *lens->focus) : std::string("ptz: lens auto");
    return "ptz: watch";
}

// The 9:16 plan as "plan preview|program 1080x1920", then "input<TAB>x,y,w,h<TAB>window" lines.
// No pictures are taken here: every input stands as a 16:9 still.
void print_portrait_plan(const app::ShowModel& model, const app::GroupStagingState& groups, app::PictureMode mode) {
    // Both the shot's input and its background input get a still, and empty names are skipped. The
    // picture is 16 by 9 pixels of four bytes, 576 zero bytes: only its shape matters for the
    // plan, not its content.
    app::InputStills stills;
    for (const auto& layer : model.layers)
        for (const auto& shot : layer.shots)
            for (const auto* input : {&shot.input_name, &shot.background_input_name})
                if (!input->empty()) stills.set(*input, obs::StillPicture{16, 9, std::vector<std::uint8_t>(16 * 9 * 4)});
    app::TileSources sources;
    sources.stills = &stills;
    sources.source_sizes = &model.known_source_sizes();
    // The work goes from the inside out: the model and the groups give the tiles of the chosen
    // side, plan_tiles plans those, and the last call turns them into the portrait entries.
    const auto plan = app::portrait_plan_from_tiles(app::plan_tiles(app::picture_tiles(model, groups, sources, mode)),
                                                    {}, std::nullopt);
    std::printf("plan %s 1080x1920\n", mode == app::PictureMode::Program ? "program" : "preview");
    for (const auto& entry : plan) {
        // Rectangles are printed with {:g}, which drops trailing zeros, so 1080.0 is written as
        // 1080 and 607.5 stays as it is.
        const auto& r = entry.frame_rect;
        const auto& w = entry.visible_part;
        std::printf("%s\t%s\t%s\n", entry.source.c_str(), fmt::format("{:g},{:g},{:g},{:g}", r[0], r[1], r[2], r[3]).c_str(),
                    fmt::format("{:g},{:g},{:g},{:g}", w[0], w[1], w[2], w[3]).c_str());
    }
}

// What the audio desk of a run goes through, and what OBS holds of the show's sound (none: nothing).
struct ScenarioAudio {
    // Has to be set, because run_with dereferences it at once. The lines function may stay empty,
    // and the context then gets no audio lines.
    app::AudioObsPort* port = nullptr;
    std::function<std::vector<std::string>(const app::ShowModel&)> lines;
};

// Both kinds of run come through here and differ only in the ports and callbacks they pass. The
// objects below refer to one another, so the order of declaration counts: each is made after those
// it needs and destroyed before them.
int run_with(const std::string& file, const nlohmann::json& script, app::StagingObsPort& port, NoShotObs& shot_obs,
             app::CameraMovesObs& camera_obs, ScenarioAudio audio_obs, obs::UiEventChannel& events,
             const std::function<bool(app::ShowModel&)>& prepare, std::function<void()> run_obs,
             std::function<std::vector<std::string>()> obs_lines, std::optional<app::PictureMode> plan) {
    // The model needs the services at construction, but the services' build pointer can only be
    // filled in further down, once the BuildDesk exists.
    ShowLayoutServices services;
    app::ShowModel model(shot_obs, services);
    PrintingHooks hooks;
    // The script's time, starting at zero. The desks read it through lambdas that refer to this
    // variable, and the context holds its address, so a change made there is seen by all of them
    // at once and no real time has to pass.
    app::StagingClock::time_point clock{};
    app::StagingDesk desk(model, port, hooks, [&] { return clock; });
    app::ScenarioCueHooks cue_hooks;
    app::CueDesk cues(model, desk, port, cue_hooks);
    // The desk needs the hooks to be made and the cues need the desk, so this pointer is set
    // afterwards. camera_moves is filled in the same way below.
    hooks.cues = &cues;
    // The order matters: the rows have to be loaded before prepare can give the shots their items,
    // and print_items shows those items only after that. A failure in loading or preparing ends
    // the run with code 1 before any step.
    if (!load_show(file, script, model)) return 1;
    if (script.contains("transition")) app::set_scenario_transition(desk, script["transition"]);
    if (!prepare(model)) return 1;
    print_items(model);

    // The cameras answer in the step that commands them: the thread's work runs in line.
    auto reports = std::make_shared<Channel<ptz::PtzEvent>>();
    // The worker's events go into the reports channel that CameraMoves gets below. The wait
    // function is empty, so a pause the worker asks for takes no time.
    ptz::PtzWorker worker(
        ptz::system_cameras(), [&](ptz::PtzEvent e) { reports->send(std::move(e)); }, [](std::chrono::milliseconds) {});
    std::vector<std::string> ptz_lines;
    // The command is noted as text first and then run as a batch of one, on the thread that sent
    // it.
    ptz::PtzCommands commands([&](ptz::PtzCommand command) {
        ptz_lines.push_back(ptz_command_text(command));
        worker.run_batch({command});
    });
    // Read once and copied into the callback, so the on-air state stays the same for all steps of
    // the script.
    const bool on_air = script.value("program_on_air", false);
    app::CameraMoves moves(model, desk, camera_obs, ptz::PtzHandle{commands, reports}, [&] { return clock; },
                           [on_air] { return on_air; }, [] { return false; });
    hooks.camera_moves = &moves;
    app::AudioDesk audio(model, desk, *audio_obs.port, [&] { return clock; });
    PrintingBuildHooks build_hooks;
    build_hooks.lines = &hooks;
    build_hooks.note = [&shot_obs](std::string call) { shot_obs.note(std::move(call)); };
    build_hooks.cue_hooks = &cue_hooks;
    app::BuildDesk build(model, desk, build_hooks, &audio);

    app::SlideTimers slides;
    app::ScenarioContext context;
    context.slides = &slides;
    context.staging_obs = &port;
    context.audio = &audio;
    context.build = &build;
    services.build = &build;
    if (audio_obs.lines) context.audio_lines = [&] { return audio_obs.lines(model); };
    context.model = &model;
    context.desk = &desk;
    context.cues = &cues;
    context.cue_hooks = &cue_hooks;
    context.events = &events;
    context.clock = &clock;
    context.run_obs = std::move(run_obs);
    context.camera_moves = &moves;
    // The "rows" are read a second time here, after the model has its shots, for the fade-outs. A
    // bad entry ends the run before the first step.
    if (auto fade_outs = app::scenario_fade_outs(model, script.value("rows", nlohmann::json())))
        context.fade_outs = std::move(*fade_outs);
    else
        return std::fprintf(stderr, "%s: %s\n", file.c_str(), fade_outs.error().c_str()), 1;
    // The exchange hands out the collected lines and leaves an empty list, so a line is reported
    // once and not again with a later step.
    context.take_statuses = [&] { return std::exchange(hooks.statuses, {}); };
    // The PTZ lines are appended after the OBS lines, so their place in the output does not tell
    // whether a camera command came before or after an OBS call of the same step.
    context.take_calls = [&, obs_lines = std::move(obs_lines)] {
        auto lines = obs_lines();
        for (auto& line : std::exchange(ptz_lines, {})) lines.push_back(std::move(line));
        return lines;
    };
    const auto media_folder = scenario_media_folder(script);
    // Kept for the whole run and not made anew for each event, so a report can depend on the ones
    // before it.
    app::ReportMemory report_memory;
    context.other_events = [&](obs::UiEvent& event) {
        if (auto* error = std::get_if<obs::ui_event::Error>(&event)) hooks.set_status("OBS error: " + error->text, true);
        if (auto* log = std::get_if<obs::ui_event::Log>(&event)) hooks.log(log->text);
        // Error and log events have been turned into lines by now. Only an event about a saved
        // output file goes on to the report text and the library rescan.
        if (!app::saved_output_file(event)) return;
        if (auto said = app::report_text(event, report_memory)) hooks.set_status(said->text, said->is_error);
        if (app::saved_file_rescans(event, media_folder))
            hooks.log(fmt::format("library rescan of {}", media_folder->string()));
    };
    // The box editor over a Preview picture of the script's width ("preview_width", 960 points).
    std::unique_ptr<app::ui::OverlayScenario> overlay;
    context.overlay_step = [&](const std::string& name, const nlohmann::json& value, std::vector<std::string>& lines)
        -> korvane::Result<bool> {
        // False means that the step is not one for the box editor, while a failure means that it
        // is one but cannot be run.
        if (name != "overlay_click" && name != "key" && name != "focus_text_field") return false;
        // Made at the first such step and kept for the later ones, so a key can act on what an
        // earlier click did. A wrong "preview_width" is therefore noticed only in scripts that use
        // these steps.
        if (!overlay) {
            const auto width = script.value("preview_width", 960.0f);
            // Both ends are allowed: 64 and 4096 pass, 63 and 4097 do not.
            if (!(width >= 64 && width <= 4096)) return korvane::fail("\"preview_width\" is 64 to 4096 points");
            overlay = std::make_unique<app::ui::OverlayScenario>(model, desk.groups(), &build, width);
        }
        return overlay->step(name, value, lines);
    };
    auto ran = app::run_scenario(context, script, [](const std::string& line) { std::printf("%s\n", line.c_str()); });
    if (!ran) std::fprintf(stderr, "%s: %s\n", file.c_str(), ran.error().c_str());
    // The plan shows the state after the last step, so it is left out when a step failed.
    if (ran && plan) print_portrait_plan(model, desk.groups(), *plan);
    return ran ? 0 : 1;
}

int with_stand_in(const std::string& file, const nlohmann::json& script, std::optional<app::PictureMode> plan) {
    auto channel = std::make_shared<obs::UiEventChannel>();
    app::RecordingStagingObs obs{obs::UiEventSender(channel)};
    NoShotObs shot_obs;
    shot_obs.program_b = [&] { return obs.program_b; };
    shot_obs.calls = &obs.calls;
    // These counters remember how much of each list has been handed out. With 5 calls recorded and
    // 3 seen, the next step gets calls[3] and calls[4]. The lists themselves have to keep growing:
    // clearing one would leave its counter too high and hide new entries.
    std::size_t calls_seen = 0;
    std::size_t requests_seen = 0;
    std::size_t log_seen = 0;
    auto lines = [&] {
        std::vector<std::string> out;
        // Within a step the calls come first, then the requests, indented, then the log, whatever
        // their real order across the three lists.
        for (; calls_seen < obs.calls.size(); ++calls_seen) out.push_back(obs.calls[calls_seen]);
        for (; requests_seen < obs.requests.size(); ++requests_seen) out.push_back("  " + obs.requests[requests_seen]);
        for (; log_seen < obs.log.size(); ++log_seen) out.push_back("log: " + obs.log[log_seen]);
        return out;
    };
    // The stand-in OBS holds every shot's items in both show scenes, hidden below the divider.
    auto prepare = [&](app::ShowModel& model) {
        obs.hold_items_of(model);
        return true;
    };
    app::RecordingCameraMovesObs camera_obs(obs);
    app::RecordingAudioObs audio_obs{obs::UiEventSender(channel)};
    std::size_t audio_seen = 0;
    // Adds the audio calls behind the others, with a counter of its own, since they are recorded
    // by a separate object.
    auto all_lines = [&] {
        auto out = lines();
        for (; audio_seen < audio_obs.calls.size(); ++audio_seen) out.push_back(audio_obs.calls[audio_seen]);
        return out;
    };
    const int code = run_with(file, script, obs, shot_obs, camera_obs, {&audio_obs, {}}, *channel, prepare,
                              [&] { obs.run_queue(); }, all_lines, plan);
    // Printed after a failed run as well, so the last state of both scenes can be seen. The scene
    // whose side equals program_b is marked as Program, the other as Preview.
    for (int side = 0; side < 2; ++side) {
        std::printf("%s shows:", app::RecordingStagingObs::scene_name(side == 1));
        for (auto id : obs.shown(side == 1)) std::printf(" %lld", static_cast<long long>(id));
        std::printf("%s\n", (side == 1) == obs.program_b ? "  (Program)" : "  (Preview)");
    }
    return code;
}

int with_real_obs(const std::string& file, const nlohmann::json& script, const ObsDevOptions& options,
                  std::optional<app::PictureMode> plan) {
    auto [handle, channel] = obs::ObsHandle::create();
    // The connection runs as a coroutine on the runtime's executor while this thread blocks in
    // get() until it is made or has failed.
    auto client = boost::asio::co_spawn(handle->runtime().executor(), obsws::Client::connect(handle->runtime().executor(), options.connect),
                                        boost::asio::use_future)
                      .get();
    if (!client) {
        std::fprintf(stderr, "Connect failed: %s\n", client.error().text().c_str());
        return 1;
    }
    // The client has to be in the slot before the ports built on this handle are put to use.
    handle->client_slot()->set(*client);
    auto port = app::staging_obs_on_handle(*handle);
    NoShotObs shot_obs;
    // The callbacks hold the bare pointer. That is sound because run_with returns, and with it the
    // last use of them, before the handle goes out of scope.
    shot_obs.program_b = [h = handle.get()] { return h->program_is_b(); };
    auto prepare = [&](app::ShowModel& model) {
        auto ready = app::prepare_scenario_obs(*handle, model, script.value("transition", nlohmann::json()));
        if (!ready) std::fprintf(stderr, "%s\n", ready.error().c_str());
        return ready.has_value();
    };
    // Waits until OBS has done its scene jobs, so that the scenes are read afterwards and not
    // halfway. After 60 seconds a message is printed and the script goes on; it does not count as
    // a failure.
    auto run_obs = [h = handle.get()] {
        if (!app::wait_for_scene_jobs(*h, std::chrono::seconds(60))) std::printf("OBS did not finish its scene jobs in 60 s\n");
    };
    auto lines = [h = handle.get()] { return app::scenario_scene_lines(*h); };
    auto camera_obs = app::camera_moves_on_handle(*handle);
    auto audio_port = app::audio_obs_on_handle(*handle);
    // The inputs are taken from the model at each call, so the lines follow changes that the steps
    // make to the show.
    auto audio_lines = [h = handle.get()](const app::ShowModel& model) {
        return app::scenario_audio_obs_lines(*h, app::show_audio_inputs(model));
    };
    return run_with(file, script, *port, shot_obs, *camera_obs, {audio_port.get(), audio_lines}, *channel, prepare,
                    run_obs, lines, plan);
}

int scenario(const std::vector<std::string>& args) {
    if (args.empty()) return 2;
    auto text = read_input_text(args[0]);
    if (!text) {
        std::fprintf(stderr, "%s\n", text.error().c_str());
        return 1;
    }
    auto script = json::parse(*text);
    if (!script || !script->is_object()) {
        // Two failures share this message: text that is no JSON gives the parser's error, while
        // valid JSON of another kind, such as an array, gives the hint about the object.
        std::fprintf(stderr, "%s: %s\n", args[0].c_str(),
                     script ? "a scenario is a JSON object with \"rows\" and \"steps\"" : script.error().c_str());
        return 1;
    }
    std::vector<std::string> rest(args.begin() + 1, args.end());
    std::optional<app::PictureMode> plan;
    // Recognised only directly after the file, so it has to come before --obs. Placed later, it
    // ends up among the options for the OBS connection.
    if (rest.size() >= 1 && rest[0] == "--portrait-plan") {
        if (rest.size() < 2) return 2;
        if (rest[1] == "preview") plan = app::PictureMode::Preview;
        else if (rest[1] == "program") plan = app::PictureMode::Program;
        else return 2;
        rest.erase(rest.begin(), rest.begin() + 2);
    }
    if (rest.empty()) return with_stand_in(args[0], *script, plan);
    if (rest[0] != "--obs") return 2;
    ObsDevOptions options;
    if (!parse_obs_dev_options({rest.begin() + 1, rest.end()}, options)) return 2;
    // Arguments that the OBS option parser left over are refused as wrong usage before any
    // connection is tried.
    if (!options.rest.empty()) return 2;
    return with_real_obs(args[0], *script, options, plan);
}

DevCommand scenario_command("scenario",
                            "scenario FILE [--portrait-plan preview|program] [--obs [--host H] [--port P] [--password PW]]\n"
                            "                              a scripted show staged and taken against the OBS stand-in, or\n"
                            "                              a real OBS with --obs; --portrait-plan prints that side's 9:16\n"
                            "                              plan after the last step",
                            scenario);

}  // namespace
