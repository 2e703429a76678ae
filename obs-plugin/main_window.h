#pragma once
// OBS's main window: with KORVANE_HIDE_MAIN_WINDOW=1 it is see-through while OBS loads and
// hidden once OBS has finished loading; the vendor request "main_window" shows or hides it later.
// Also follows OBS's exit event for the clean-ups that must happen before OBS's teardown (saves
// still held among them).
#include <obs-frontend-api.h>
#include <obs.h>

#include <atomic>

namespace main_window {

extern std::atomic<bool> CALLBACK_REGISTERED;
extern std::atomic<bool> WANT_HIDDEN;
extern std::atomic<bool> SEE_THROUGH;
extern std::atomic<bool> LOADED;

// Once, from post-load after the vendor registration.
void init();
void on_frontend_event(obs_frontend_event event, void* priv);
void deferred_hide_on_ui_thread(void* unused);
void handle_main_window(obs_data_t* request, obs_data_t* reply, void* priv);

#ifdef KORVANE_PLUGIN_TESTING
void reset_for_tests();
#endif

}  // namespace main_window
