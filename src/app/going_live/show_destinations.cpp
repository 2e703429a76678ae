// The destinations selected for the show: the selection in the order it was made, mirrored into
// the settings outside a tutorial run; the site entries Preflight lists; and removing a
// destination for good, which waits until the keyring has let go of its keys.
#include "app/going_live/going_live_desk.h"
#include "settings/app_settings.h"

#include "app/desk_context.h"
#include "app/desk_hooks/destination_views.h"
#include "app/keyring_jobs.h"
#include "destinations/key_store.h"
#include "diagnostics/log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>

// An unset variable and an empty one both count as no tutorial. The environment is read again on
// each call, so nothing here caches the answer.
bool app::GoingLiveDesk::in_tutorial_run() const {
    const char* folder = std::getenv("KORVANE_TUTORIAL");
    return folder && *folder;
}

// Replaces the whole selection without mirroring it into the settings; set_in_show is the one that
// does that.
void app::GoingLiveDesk::take_show_destinations(std::vector<korvane::Uuid> destinations) {
    live_.show_destinations = std::move(destinations);
}

// Erasing before appending keeps each id in the list at most once and makes the latest choice the
// last. With [A, B, C], selecting A again gives [B, C, A], and deselecting B gives [A, C]. Order
// matters, because Start Stream treats the first destination of each shape differently from the
// rest.
void app::GoingLiveDesk::set_in_show(const korvane::Uuid& id, bool selected) {
    std::erase(live_.show_destinations, id);
    if (selected) live_.show_destinations.push_back(id);
    // A tutorial run leaves the operator's own choice alone.
    if (in_tutorial_run()) return;
    context_.set_last_destinations(live_.show_destinations);
}

// With YouTube destinations A and B as the only records and A selected, selected is [A] and others
// is [B, Twitch, Facebook, Kick].
app::SiteEntries app::GoingLiveDesk::site_entries() const {
    app::SiteEntries entries;
    const auto& list = settings().destinations;
    // Walks the selection and not the settings, so the operator's order survives; an id whose
    // record is gone is passed over.
    for (const auto& id : live_.show_destinations)
        if (app::find_destination(list, id)) entries.selected.emplace_back(id);
    auto selected = [&](const korvane::Uuid& id) {
        return std::find(live_.show_destinations.begin(), live_.show_destinations.end(), id) !=
               live_.show_destinations.end();
    };
    for (auto platform : {show::StreamPlatform::YouTube, show::StreamPlatform::Twitch, show::StreamPlatform::Facebook,
                          show::StreamPlatform::Kick, show::StreamPlatform::Custom}) {
        const bool any = std::any_of(list.begin(), list.end(), [&](const show::Destination& d) { return d.platform == platform; });
        // A platform without a single record is offered as a bare platform entry. Custom gets no
        // such entry, and a platform whose records are all selected adds nothing.
        if (!any && platform != show::StreamPlatform::Custom) entries.others.emplace_back(platform);
        for (const auto& d : list)
            if (d.platform == platform && !selected(d.id)) entries.others.emplace_back(d.id);
    }
    return entries;
}

// Clears the record and what live_ holds about the id: the selection, its ready mark and the open
// page. It doesn't save, so callers follow it with save_settings, once even after several drops.
void app::GoingLiveDesk::drop_destination(const korvane::Uuid& id) {
    context_.drop_destination(id);
    set_in_show(id, false);
    live_.ready_destinations.erase(id);
    if (live_.selected_destination == id) live_.selected_destination.reset();
}

// True means the removal is under way, not that it is done; false means no record has this id. The
// record itself goes only in the callback, once the keys are deleted.
bool app::GoingLiveDesk::remove_destination_for_good(const korvane::Uuid& id) {
    const auto* d = app::find_destination(settings().destinations, id);
    if (!d) return false;
    // A destination can have a landscape key and a portrait key, each under its own name, so both
    // unsaved copies are dropped.
    for (bool portrait : {false, true}) live_.unstored_keys.erase(destinations::key_name(id, portrait));
    live_.remove_confirm.reset();
    live_.key_edit.reset();
    live_.revealed_key.reset();
    forget_site_icon(id);
    // The set allows one keyring job per destination. A second request while the first is waiting
    // finds the id already there and reports success without queueing another.
    if (!live_.keys_being_removed.insert(id).second) return true;
    auto& keys = stream_keys();
    // The id is captured by value, since the caller's reference may be gone by the time the
    // keyring answers.
    keyring().run([&keys, id] { return keys.forget_keys(id); },
                  [this, id](const korvane::Result<void>& forgotten) {
                      live_.keys_being_removed.erase(id);
                      forget_key_cache();
                      // Looked up afresh: the settings may have changed while the keyring worked,
                      // so the pointer from before the wait can't be used.
                      const auto* d = app::find_destination(settings().destinations, id);
                      if (!d) return;
                      if (forgotten) {
                          drop_destination(id);
                          save_settings();
                          return;
                      }
                      // The record stays, so its keys are never left in the keyring with nothing to
                      // reach them.
                      const std::string name = d->name;
                      // Noted as awaiting removal, then taken out of the show as drop_destination
                      // would do, but without dropping the record.
                      context_.note_destination_removal(id);
                      set_in_show(id, false);
                      live_.ready_destinations.erase(id);
                      if (live_.selected_destination == id) live_.selected_destination.reset();
                      save_settings();
                      set_status(fmt::format("Couldn't remove its keys: {}. {} stays until the keyring deletes them; "
                                             "Korvane tries again the next time it reads the keys.",
                                             forgotten.error(), name),
                                 true);
                  });
    return true;
}

// Takes the answers of repeated attempts at deleting keys. Each removal stands alone: a failure is
// logged and its record kept, while the others go through.
void app::GoingLiveDesk::key_removals_answered(const std::vector<std::pair<korvane::Uuid, korvane::Result<void>>>& removals) {
    bool changed = false;
    for (const auto& [id, forgotten] : removals) {
        const auto* d = app::find_destination(settings().destinations, id);
        if (!d) continue;
        if (!forgotten) {
            diagnostics::log(fmt::format("The keys of a removed destination still can't be deleted: {}", forgotten.error()));
            continue;
        }
        // Copied first, because d points into the record that the next call drops.
        const std::string name = d->name;
        drop_destination(id);
        changed = true;
        say(fmt::format("{} is removed: the keyring has deleted its keys.", name));
    }
    // One save covers the whole batch, and none happens if no record was dropped.
    if (changed) save_settings();
}
