// obs resync SHOWFILE [--obs PATH] [--program NAME]... [--preview NAME]...: connects as the
// application does (launching Korvane's OBS when it isn't running), then puts the show's shots
// back in OBS as the resync after every connection does, and prints each UiEvent until it is done.
#include "command.h"
#include "obs_command.h"
#include "show_document_arg.h"

#include "app/show/obs_port_adapter.h"
#include "app/show/obs_shot_form.h"
#include "app/show/show_content.h"
#include "app/show/show_model.h"
#include "obs/connection_task.h"
#include "obs/private_obs_local.h"
#include "obs/resync.h"
#include "private_obs/installed.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

// Builds the list of shots OBS should hold from the show file, connects with their input names,
// and hands the list over once Connected arrives. The command line names are matched against the
// shots while the list is built, which gives the id sets for Program and Preview. From then on
// everything comes through the event channel, drained every 50 ms. LevelsRestored ends the run
// with 0; Disconnected or the time limit ends it with 1, and wrong arguments with 2.
ObsSubcommand resync_command(
    "resync",
    "obs resync SHOWFILE [--obs PATH] [--program NAME]... [--preview NAME]...  connect, then put the show's shots "
    "back as after a reconnection, print each UiEvent",
    [](const ObsDevOptions& o) -> int {
        std::optional<std::string> system_obs, file;
        std::set<std::string> program_names, preview_names;
        const auto& args = o.rest;
        for (std::size_t i = 0; i < args.size(); ++i) {
            // A flag counts as one only when another argument follows it; the ++i in its branch
            // then steps past that value, so the value is never read as SHOWFILE.
            bool has_value = i + 1 < args.size();
            if (args[i] == "--obs" && has_value) system_obs = args[++i];
            else if (args[i] == "--program" && has_value) program_names.insert(args[++i]);
            else if (args[i] == "--preview" && has_value) preview_names.insert(args[++i]);
            else if (!file) file = args[i];
            else return std::fprintf(stderr, "obs resync: unknown argument '%s'\n", args[i].c_str()), 2;
        }
        if (!file) return std::fprintf(stderr, "usage: korvane-dev obs resync SHOWFILE [--obs PATH]\n"), 2;
        auto document = read_show_document_arg(*file);
        if (!document) return 1;

        auto [handle, channel] = obs::ObsHandle::create();
        app::ObsShotPort port(*handle);
        app::ShowServices services;
        // Locals are destroyed in reverse order, so the model goes before the services, the port
        // and the handle it was built on.
        app::ShowModel model(port, services);
        // Only the layers are taken from the opened project; the rest of its content plays no part
        // in this run.
        model.set_layers(app::open_project_file(*document, std::nullopt).content.layers);
        std::vector<obs::ObsShot> shots;
        std::set<obs::ShotId> program, preview;
        obs::ConnectRequest request{o.connect.host, o.connect.port, o.connect.password, {}};
        for (const auto& layer : model.layers) {
            for (const auto& shot : layer.shots) {
                auto ready = app::to_obs_shot(model.shot_for_obs(shot));
                // Names must match exactly, and every shot with the name is taken: with two shots
                // called Cam, --program Cam puts two ids on Program. A name no shot has adds
                // nothing, which shows only in the counts printed below.
                if (program_names.contains(shot.name)) program.insert(ready.id);
                if (preview_names.contains(shot.name)) preview.insert(ready.id);
                // The list has to be complete before connect(), because the connection removes
                // shot inputs that the request doesn't name.
                request.show_input_names.push_back(ready.input_name);
                if (!ready.second_input_name.empty()) request.show_input_names.push_back(ready.second_input_name);
                // Moved last, since the id and input names are read from it above.
                shots.push_back(std::move(ready));
            }
        }
        std::printf("%zu shot(s), %zu on Program, %zu in Preview\n", shots.size(), program.size(), preview.size());

        obs::connect(*handle, request, obs::private_obs_local(private_obs::system_obs_path(system_obs)));
        bool resync_started = false;
        // The limit runs from the call to connect(), so it includes the time OBS takes to start.
        auto until = std::chrono::steady_clock::now() + std::chrono::minutes(5);
        while (std::chrono::steady_clock::now() < until) {
            for (auto& event : channel->drain()) {
                if (auto text = std::get_if<obs::ui_event::Status>(&event)) {
                    std::printf("Status: %s\n", text->text.c_str());
                } else if (auto error = std::get_if<obs::ui_event::Error>(&event)) {
                    std::printf("Error: %s\n", error->text.c_str());
                } else if (auto gone = std::get_if<obs::ui_event::Disconnected>(&event)) {
                    std::printf("Disconnected: %s\n", gone->reason.c_str());
                    return 1;
                } else if (!std::holds_alternative<obs::ui_event::InputMeters>(event) &&
                           !std::holds_alternative<obs::ui_event::PluginAudioLevels>(event)) {
                    std::printf("%s\n", obs::ui_event_name(event));
                }
                // The flag keeps a second Connected in the same run from starting another resync.
                if (std::holds_alternative<obs::ui_event::Connected>(event) && !resync_started) {
                    resync_started = true;
                    obs::resync_after_connect(*handle, shots, program, preview, handle->launching_obs()->load());
                }
                if (std::holds_alternative<obs::ui_event::LevelsRestored>(event)) return 0;
            }
            // Flushed each round so the lines appear at once when the output goes to a pipe or
            // file.
            std::fflush(stdout);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        std::fprintf(stderr, "obs resync: no answer within five minutes\n");
        return 1;
    });

}  // namespace
