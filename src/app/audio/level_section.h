#pragma once
// The Level section of a shot's properties: its fader in dB with "🎙 Check again" and
// "🎚 Set level", the bar of what its input sends now, the microphone check line and the
// levelling line.
#include "app/audio/shot_audio_status.h"
#include "app/desk_hooks/level_action.h"
#include "settings/meter_decay.h"

#include <optional>

namespace app {

// The fader's dB for a linear volume: −60 for nothing, capped at +3.52 (a gain of 1.5); a volume
// that is not a number shows 0 dB.
float level_fader_db(float volume);
// The volume for a fader position; −60 dB gives 0.001, never 0. None for a position that is not
// a finite number, so no such gain reaches OBS.
std::optional<float> level_fader_volume(float db);

namespace ui {
// Answers the new volume when the slider moved; `action` takes a click on either button.
std::optional<float> properties_level(const LevelSourceReading& reading, settings::MeterDecay style,
                                      const ShotAudioStatus* status, std::optional<LevelAction>& action, float volume);
// The check line: the first warning (and how many more), else the check headline in its tone,
// with everything in its hover text.
void mic_check_line(const ShotAudioStatus& status);
}  // namespace ui

}  // namespace app
