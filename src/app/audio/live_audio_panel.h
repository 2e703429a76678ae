#pragma once
// The "🔊 Live Audio Sources" body over the show: this frame's list drawn with its toggles, and
// what was clicked applied to the shots and sent to OBS. The App draws it in its window; the
// developer tool draws it alone.
#include "app/audio/audio_obs_port.h"
#include "app/audio/live_audio_sources.h"
#include "app/show/show_model.h"

namespace app::ui {

// Answers whether a Solo, Cue or Restore All was applied.
bool live_audio_sources_body(ShowModel& model, AudioObsPort& obs, LiveAudioHold& hold);

}  // namespace app::ui
