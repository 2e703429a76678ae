#pragma once
// A removed input leaves every scene at once. OBS itself drops a removed input's scene items
// only when it next draws their scene, so a scene that is not drawn (the Preview scene of a
// hidden OBS, a holding scene) keeps the input alive: still listed, its picture file held and
// its name taken, for as long as that scene stays undrawn.
#include <obs.h>

namespace removed_inputs {

// Follows OBS's "source_remove" signal from module load to unload.
void watch();
void unwatch();

// The signal's handler: the removed input's items are taken out of every scene and group.
void on_source_remove(void* param, calldata_t* data);

}  // namespace removed_inputs
