#pragma once
// Making many shots at once (a show opened): each scene job takes a chunk of shots and sends their
// inputs, both show-scene items and what a batch can carry of their settings passes (placements,
// and on a new input its opacity and mask) to OBS in one request batch, then runs the rest of the
// passes side by side. The input names are read once and kept current from OBS's input events;
// a shot the batch can't make in one go (a shared input, a second input, an input already there)
// is built alone.
#include "obs/obs_handle.h"
#include "obs/shots/inputs.h"
#include "obs/shots/obs_shot.h"

#include <vector>

namespace obs {

// Queues the shots' creation; the outcomes are those of create_shot, shot by shot.
void create_shots(ObsHandle& obs, std::vector<ObsShot> shots);

// Whether the batch makes the shot itself: an input of its own that OBS doesn't have yet, with no
// second input and nothing made before.
bool made_in_batch(const ObsShot& shot, const InputNames& existing);

}  // namespace obs
