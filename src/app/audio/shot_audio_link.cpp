// A shot's audio status: the check, warnings and levelling its Level section shows,
// read from the checks, the Set level runs, the meters and the bus trims.
#include "app/audio/audio_desk.h"
#include "app/audio/level_section.h"
#include "app/desk_context.h"

#include "app/desk_hooks/file_loudness.h"

std::optional<app::ShotAudioStatus> app::AudioDesk::shot_audio_status(std::size_t layer, std::size_t shot) const {
    // The layer is tested first, since the second test already indexes with it.
    if (layer >= model_->layers.size() || shot >= model_->layers[layer].shots.size()) return std::nullopt;
    return shot_audio_status_of(model_->layers[layer].shots[shot]);
}

// Collects pointers to the desk's own records instead of copies, so the facts are good for this
// one call and must not be kept.
std::optional<app::ShotAudioStatus> app::AudioDesk::shot_audio_status_of(const app::Shot& shot) const {
    app::ShotAudioFacts facts;
    facts.checks = &mic_checks_;
    facts.runs = set_levels_.get();
    facts.last_loud = &levels_.last_loud;
    facts.program_out_db = model_->program_level_db();
    facts.preview_out_db = model_->preview_level_db();
    // With no loudness hook the file facts keep their defaults; the status code tests each of
    // those pointers before using it.
    if (const auto* loudness = hooks_->file_loudness()) {
        facts.file_heard = &loudness->heard();
        facts.file_failures = &loudness->failures();
        facts.file_asked = &loudness->asked();
        facts.file_silent = &loudness->silent();
    }
    facts.now = context_->now();
    return app::shot_audio_status(shot, facts);
}

std::optional<float> app::AudioDesk::shot_level_section(const app::Shot& shot, const app::LevelSourceReading& reading,
                                                        ::settings::MeterDecay style,
                                                        std::optional<app::LevelAction>& action) {
    // The status lives on this stack frame and is lent to the section for the call. A shot with
    // nothing to report passes null. `action` is filled through the reference, apart from the
    // returned value.
    const auto status = shot_audio_status_of(shot);
    return app::ui::properties_level(reading, style, status ? &*status : nullptr, action, shot.volume);
}
