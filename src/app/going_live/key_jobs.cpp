// The desk's side of the keyring's work: the answers applied in the event pump, and the status
// line told once per wait when the keyring keeps a job waiting.
#include "app/going_live/going_live_desk.h"

#include "app/keyring_jobs.h"
#include "app/texts.h"

using namespace std::chrono_literals;

void app::GoingLiveDesk::keyring_answers() {
    auto* keyring = hooks_->keyring_if_made();
    if (!keyring) return;
    keyring->apply_answers();
    if (auto since = keyring->waiting_since(); since && live_.keyring_wait_told != since) {
        live_.keyring_wait_told = since;
        set_status(app::texts::keyring_waiting, true);
    }
    // Nothing wakes the frame when the answer comes.
    if (keyring->pending()) hooks_->request_repaint_after(200ms);
}

void app::GoingLiveDesk::forget_key_cache() {
    live_.stream_key_cache.reset();
    if (live_.key_cache_filling) live_.key_cache_stale = true;
}
