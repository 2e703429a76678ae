// The exit step: runs once after the main window has closed. Every outside call is best effort
// and each wait is bounded, so the step ends in at most about 8.5 seconds.
#include "app/app.h"

#include "diagnostics/log.h"

using namespace std::chrono_literals;

void App::on_exit() {
    auto& guests = *services_.guest_room;
    auto& obs = *services_.obs;

    // 1–2. The saved guests and seats go; the director pages' browsers end.
    guests.clear_saved_guests();
    guests.close_director_browsers();

    // 3. Live guests out of OBS, once however many places are filled.
    if (guests.has_live_guest_places()) obs.release_live_guest_sources(1500ms);

    // 4. Guests taken off, when the operator chose to close or nothing is live.
    bool connected = obs.is_connected();
    bool live = obs_.streaming || obs_.recording || obs_.portrait_live;
    if (connected && (close_.confirmed || !live)) {
        guests.hang_up_for_exit(3000ms);
        std::vector<std::string> hidden = {"__korvane_director", "__korvane_waiting_director"};
        for (auto& name : guests.hidden_input_names()) hidden.push_back(name);
        obs.remove_inputs_blocking(hidden, 2500ms);
        std::vector<std::string> audio_files;  // the audio layers' sound-file shots (none without a show model)
        if (!audio_files.empty()) obs.stop_media_inputs_blocking(audio_files, 1500ms);
    }

    // 5. The private OBS quits unless something is still going out. A 9:16 stream counts: it
    // is a live output as much as the main stream is.
    if (settings_.private_obs && connected && !live) {
        diagnostics::log("exit: asking Korvane's OBS to quit");
        services_.private_obs->quit();
    } else if (settings_.private_obs && connected) {
        diagnostics::log("exit: OBS keeps running: it is streaming or recording");
    }

    // 6. The recovery snapshot: gone when nothing is left unsaved, else written once more.
    if (close_.confirmed || !has_unsaved_changes()) services_.show_files->delete_recovery_snapshot();
    else services_.show_files->write_recovery_snapshot();
}
