// The open show's checks from the App's own state, and what opening a show says of them.
#include "app/app.h"
#include "app/show_files/show_file_desk.h"
#include "app/guests/guest_desk.h"

#include "app/audio/file_loudness.h"
#include "app/guests/guest_list_watch.h"
#include "app/guests/room_life.h"
#include "app/not_available.h"
#include "app/onboarding/preshow_checks.h"
#include "diagnostics/log.h"

#include <fmt/format.h>

std::vector<app::StatusCheck> App::preshow_checks() const {
    app::PreshowFacts facts;
    facts.missing_media = show_file_desk().show_file().files_missing_now;
    // File sounds measured so far (the Preflight window starts their measuring while it shows).
    if (loudness_) facts.heard_lufs = loudness_->heard();
    if (show_file_desk().show_file().record) facts.format = &*show_file_desk().show_file().record;
    facts.room = settings_.vdo_ninja_room;
    // The show room's guest list answers only while its director page runs in OBS.
    const bool room_set = settings_.vdo_ninja_room && !settings_.vdo_ninja_room->empty();
    const auto* room_life = guest_desk().room_life_made();
    const bool pages_started = room_life && room_life->started_at;
    const bool director_id = settings_.vdo_ninja_api_id && !settings_.vdo_ninja_api_id->empty();
    if (const auto* guest_lists = guest_desk().guest_lists())
        facts.director = app::room_poll_state(room_set && pages_started && director_id, guest_lists->room.started_at,
                                              guest_lists->room.health.last_answer, now());
    return app::preshow_rows(*show_, facts);
}

void App::look_for_show_files() {
    // A look is a file-system call per file shot: often enough to follow a file renamed away
    // while the window is read, not every frame.
    constexpr auto look_period = std::chrono::seconds(1);
    const auto& looked = show_file_desk().show_file().files_looked_at;
    if (looked && now() - *looked < look_period) return;
    show_file_desk().show_file().files_missing_now = app::MissingMedia::collect(show_->layers);
    if (!loudness_) loudness_ = std::make_shared<app::FileLoudness>();
    loudness_->want(app::file_sounds(*show_), settings_.ffmpeg_path);
    show_file_desk().show_file().files_looked_at = now();
}
