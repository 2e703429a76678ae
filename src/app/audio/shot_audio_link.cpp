// A shot's audio status in the App: the check, warnings and levelling its Level section shows,
// read from the checks, the Set level runs, the meters and the bus trims.
#include "app/app.h"

#include "app/audio/file_loudness.h"

std::optional<app::ShotAudioStatus> App::shot_audio_status(std::size_t layer, std::size_t shot) const {
    if (layer >= show_->layers.size() || shot >= show_->layers[layer].shots.size()) return std::nullopt;
    return shot_audio_status_of(show_->layers[layer].shots[shot]);
}

std::optional<app::ShotAudioStatus> App::shot_audio_status_of(const app::Shot& shot) const {
    app::ShotAudioFacts facts;
    facts.checks = &mic_checks_;
    facts.runs = set_levels_.get();
    facts.last_loud = &levels_.last_loud;
    facts.program_out_db = show_->program_level_db;
    facts.preview_out_db = show_->preview_level_db;
    if (loudness_) {
        facts.file_heard = &loudness_->heard();
        facts.file_failures = &loudness_->failures();
        facts.file_asked = &loudness_->asked();
        facts.file_silent = &loudness_->silent();
    }
    facts.now = now();
    return app::shot_audio_status(shot, facts);
}
