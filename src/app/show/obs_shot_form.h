#pragma once
// The OBS command layer's copy of a show shot: what the shot jobs read. Made from the OBS-ready
// form (ShowModel::shot_for_obs), never from the shot in its row.
#include "obs/shots/obs_shot.h"
#include "show_records/live/layers.h"

namespace app {

obs::ShotId obs_shot_id(const ShotId& id);
ShotId show_shot_id(const obs::ShotId& id);

// Every field the OBS layer reads, copied; a lower third carries its rendered band picture as
// its source, and both show scenes take the shot's one zoom.
obs::ObsShot to_obs_shot(const Shot& ready);

}  // namespace app
