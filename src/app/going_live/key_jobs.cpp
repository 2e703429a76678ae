// The desk's side of the keyring's work: the answers applied in the event pump, and the status
// line told once per wait when the keyring keeps a job waiting, and again when the wait is over.
#include "app/going_live/going_live_desk.h"

#include "app/keyring_jobs.h"
#include "app/desk_context.h"
#include "app/status_line.h"
#include "app/texts.h"
#include "platform/credentials.h"

#include <algorithm>

using namespace std::chrono_literals;

void app::GoingLiveDesk::keyring_answers() {
    auto* keyring = hooks_->keyring_if_made();
    if (!keyring) return;
    keyring->apply_answers();
    if (auto since = keyring->waiting_since(); since && live_.keyring_wait_told != since) {
        live_.keyring_wait_told = since;
        set_status(app::texts::keyring_waiting, true);
    } else if (!since && live_.keyring_wait_told && !keyring->pending()) {
        // The wait is over: the status line no longer says the keyring waits, unless what the
        // answers said has taken its place already.
        live_.keyring_wait_told.reset();
        const bool locked = std::any_of(live_.unread_keys.begin(), live_.unread_keys.end(), [](const auto& key) {
            return key.second == credentials::keyring_locked_text;
        });
        const auto* shown = app::shown_status(context_.status_line(), context_.now());
        if (shown && shown->text == app::texts::keyring_waiting)
            set_status(locked ? app::texts::keyring_stayed_locked : app::texts::keyring_answered, false);
    }
    // Nothing wakes the frame when the answer comes.
    if (keyring->pending()) hooks_->request_repaint_after(200ms);
}

void app::GoingLiveDesk::forget_key_cache() {
    live_.stream_key_cache.reset();
    if (live_.key_cache_filling) live_.key_cache_stale = true;
}
