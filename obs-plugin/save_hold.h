#pragma once
// OBS's frontend saves its whole scene collection after every input or item made or removed, so
// a run of many (a show's shots made or removed) writes an ever longer file again and again. The
// vendor request "hold_saves" holds those saves as a lease: each request renews it for the
// seconds it asks, and "release_saves" or the lease running out ends it, when OBS saves once; OBS's
// exit and the plugin's unload drop it. A caller that dies mid-run never leaves OBS unsaved for
// long.
#include <obs.h>

namespace save_hold {

// "hold_saves" {"seconds": 1..60}: {"ok": true, "seconds": n} once OBS's saves are held and OBS's
// UI thread has caught up with what came before (a second at the most: OBS removing a thousand
// inputs keeps it busy for minutes).
void handle_hold_saves(obs_data_t* request, obs_data_t* reply, void* priv);
// "release_saves": {"ok": true, "was_held": bool}; OBS saves once when it was held.
void handle_release_saves(obs_data_t* request, obs_data_t* reply, void* priv);

// OBS exits (on the UI thread): a lease still held is dropped, unsaved, as OBS has cleared its
// scenes by then.
void end_at_exit();
// The plugin's unload: the lease is forgotten and its watch stops.
void shutdown();

}  // namespace save_hold
