// Start Stream: the selected destinations planned by shape; the first landscape one gets OBS's
// own stream (its server and key handed to OBS's stream service), the first portrait one the
// companion plugin's portrait output once the stream is up, every further one a site output on
// those encoders. Keys are noted as secrets the moment they are read, so no text shows them.
#include "app/going_live/going_live_desk.h"
#include "app/controllers.h"
#include "app/desk_context.h"
#include "settings/app_settings.h"

#include "app/desk_hooks/destination_views.h"
#include "app/keyring_jobs.h"
#include "app/texts.h"
#include "base/text_lines.h"
#include "destinations/key_store.h"
#include "destinations/rules.h"
#include "diagnostics/stream_key_scrub.h"
#include "obs/obs_handle.h"

#include <fmt/format.h>

#include <algorithm>
#include <variant>

namespace app {

bool host_is_this_computer(std::string_view host) {
    return host == "localhost" || host == "127.0.0.1" || host == "::1" || host == "[::1]" || host.starts_with("127.");
}

// True while something besides OBS's main stream still depends on OBS. A site output counts only
// once it has started and as long as it has no error, so one still queued doesn't hold OBS.
bool GoingLive::keeps_obs_live() const {
    bool site_running = std::any_of(site_outputs.begin(), site_outputs.end(),
                                    [](const SiteOutput& s) { return s.started_at && !s.error; });
    return portrait_streaming || site_running || replay_buffer_running || destination_test.has_value();
}

}  // namespace app

// Returns the plan, or nothing with the reason written into failure. On success failure is left as
// it was.
std::optional<app::SitePlan> app::GoingLiveDesk::plan_site(const show::Destination& d, bool portrait,
                                                         const app::KeyReads& read, std::string& failure) {
    // A server made only of spaces counts as missing. This is checked before the key, which is why
    // start_stream needn't ask the keyring for such a destination.
    if (text_lines::trim(d.server).empty()) {
        failure = fmt::format("{}: {}", d.name,
                              portrait ? "no server yet, so no portrait stream." : "no server yet. Add it in Destinations.");
        return std::nullopt;
    }
    const auto name = destinations::key_name(d.id, portrait);
    auto unstored = live_.unstored_keys.find(name);
    // A key the keyring wasn't asked for (a destination selected while it answered) is none.
    auto asked = read.find(name);
    // Three outcomes have to stay apart: a key, no key, and a failed read. The last two lead to
    // different texts below.
    auto stored = asked != read.end() ? asked->second : korvane::Result<std::optional<std::string>>();
    // The keyring's key wins. The unstored one stands in both when the keyring has none and when
    // it couldn't be read, so a failed read is reported only if there is no such copy.
    std::optional<std::string> key;
    if (stored && *stored) key = **stored;
    else if (unstored != live_.unstored_keys.end()) key = unstored->second;
    if (!key) {
        if (stored)
            failure = fmt::format("{}: {}", d.name,
                                  portrait ? "no portrait stream key yet, so no portrait stream."
                                           : "no landscape stream key yet. Add it in Destinations.");
        else
            failure = fmt::format("{}: couldn't read its {} key ({}).", d.name, portrait ? "portrait" : "stream",
                                  stored.error());
        return std::nullopt;
    }
    diagnostics::note_stream_key(*key);
    app::SitePlan plan;
    plan.label = destinations::stream_label(d);
    plan.server = destinations::ingest_server(d);
    plan.key = destinations::key_with_extra(d, *key);
    // Noted a second time because the key with its extra part can be a different string from the
    // bare one noted above.
    diagnostics::note_stream_key(plan.key);
    plan.destination = d.id;
    plan.portrait_delay_s = destinations::portrait_delay_s(d);
    return plan;
}

// First half of the start: it turns away a press that can't go on, clears what an earlier stream
// left, and collects the key names. start_stream_with_keys does the rest, at once or when the
// keyring answers.
void app::GoingLiveDesk::start_stream() {
    if (live_.stream_waits_for_keys) {
        set_status(app::texts::stream_still_waits_for_keys, true);
        return;
    }
    if (hooks_->obs_view().outputs_wait()) {
        set_status(app::texts::outputs_wait_for_show_status, true);
        return;
    }
    if (live_.destination_test) end_destination_test("Test stopped: Start Stream.");
    // Must come before the new plans: start_stream_with_keys appends to the same list, and an
    // output left there would share its id with the new one.
    stop_site_outputs();
    merge_destination_keys();

    // The keys of the show's destinations are read off the frame: a keyring asking for its
    // password keeps the stream waiting, never the window. Nothing starts before it answers.
    std::vector<std::string> names;
    // Asks only for keys that will be used. A destination with landscape on and portrait off adds
    // one name, one with both shapes adds two.
    for (const auto& id : live_.show_destinations) {
        const auto* d = app::find_destination(settings().destinations, id);
        if (!d || text_lines::trim(d->server).empty()) continue;
        for (bool portrait : {false, true})
            if (portrait ? d->portrait : d->landscape) names.push_back(destinations::key_name(id, portrait));
    }
    // Still goes on with nothing to read: a missing server has to be reported, and with no
    // destination selected OBS starts its own stream.
    if (names.empty()) {
        start_stream_with_keys({});
        return;
    }
    // Set before the job is queued, so that the callback's reset comes after it; the other way
    // round, later presses could be refused for good.
    live_.stream_waits_for_keys = now();
    auto& keys = stream_keys();
    const bool in_keychain = settings().stream_keys_in_keychain;
    keyring().run([&keys, in_keychain, names] { return keys.read_keys(in_keychain, names); },
                  [this](const app::KeyReads& read) {
                      live_.stream_waits_for_keys.reset();
                      start_stream_with_keys(read);
                  });
}

// Works from the selection as it is now, not as it was at the press. A destination deselected
// during the wait is left out, and one added meanwhile has no answer in read.
void app::GoingLiveDesk::start_stream_with_keys(const app::KeyReads& read) {
    using Plan = std::variant<app::SitePlan, std::string>;  // the plan or its failure text
    // A failure keeps its place in the list instead of being skipped, so a broken first
    // destination is reported and the second doesn't silently take its role. With A in both
    // shapes, B landscape and C portrait, the lists are [A, B] and [A, C].
    auto plans_for = [&](bool portrait) {
        std::vector<Plan> plans;
        for (const auto& id : live_.show_destinations) {
            auto d = std::find_if(settings().destinations.begin(), settings().destinations.end(),
                                  [&](const show::Destination& x) { return x.id == id; });
            if (d == settings().destinations.end() || !(portrait ? d->portrait : d->landscape)) continue;
            std::string failure;
            if (auto plan = plan_site(*d, portrait, read, failure)) plans.emplace_back(std::move(*plan));
            else plans.emplace_back(std::move(failure));
        }
        return plans;
    };
    auto landscape = plans_for(false);
    auto portrait = plans_for(true);

    auto* handle = context_.obs_control().handle();
    // Stands before the first hand-over of a key. With both lists empty there is no key to give,
    // so an OBS elsewhere may still be started.
    if ((!landscape.empty() || !portrait.empty()) && !app::host_is_this_computer(app::obs_connect_host)) {
        set_status("Stream keys are only handed to an OBS on this computer.", true);
        return;
    }

    // Without a landscape destination OBS streams with the service it already has. A landscape
    // destination that failed ends the start here, before any output is queued.
    if (landscape.empty()) {
        if (handle) handle->start_streaming();
        else set_status("Not connected to OBS", true);
    } else if (auto* failure = std::get_if<std::string>(&landscape.front())) {
        set_status(*failure, true);
        return;
    } else {
        const auto& first = std::get<app::SitePlan>(landscape.front());
        if (handle) handle->set_stream_destination(first.server, first.key);
        live_.stream_service_swapped = true;
        context_.set_stream_key_in_obs(true);
    }
    live_.stream_requested_at = now();

    // Cleared first, since further() reads an empty value as no portrait stream in this start.
    live_.pending_portrait.reset();
    if (!portrait.empty()) {
        // Not fatal, unlike a landscape failure: the landscape side goes on, and the remaining
        // portrait destinations are turned away below.
        if (auto* failure = std::get_if<std::string>(&portrait.front())) {
            set_status(*failure, true);
        } else {
            const auto& first = std::get<app::SitePlan>(portrait.front());
            live_.pending_portrait = app::PendingPortrait{first.server, first.key, first.portrait_delay_s};
        }
    }

    auto further = [&](std::vector<Plan>& plans, bool tall) {
        // Starts at 1 because the first plan of each shape was dealt with above. A failure here
        // costs only its own destination.
        for (std::size_t i = 1; i < plans.size(); ++i) {
            if (auto* failure = std::get_if<std::string>(&plans[i])) {
                set_status(*failure, true);
                continue;
            }
            auto& plan = std::get<app::SitePlan>(plans[i]);
            if (tall && !live_.pending_portrait) {
                set_status(fmt::format("{}: no portrait stream to join.", plan.label), true);
                continue;
            }
            app::SiteOutput output;
            // The shape is part of the id, so one destination can have a wide and a tall output at
            // once. stop_site_outputs passes this same id to OBS.
            output.id = fmt::format("site-{}-{}", plan.destination.to_string(), tall ? "tall" : "wide");
            output.label = std::move(plan.label);
            output.server = std::move(plan.server);
            output.key = std::move(plan.key);
            output.portrait = tall;
            // Only queued here; no call in this method starts it.
            live_.site_outputs.push_back(std::move(output));
        }
    };
    further(landscape, false);
    further(portrait, true);
}

// Stops OBS's own stream and leaves the site outputs alone; those have stop_site_outputs.
void app::GoingLiveDesk::stop_stream() {
    if (auto* handle = context_.obs_control().handle()) handle->stop_streaming();
    else set_status("Not connected to OBS", true);
}

// The list is emptied before any call to OBS and even when OBS isn't connected. Only outputs that
// had started are told to stop, wide and tall ones through the same call.
void app::GoingLiveDesk::stop_site_outputs() {
    auto outputs = std::exchange(live_.site_outputs, {});
    auto* handle = context_.obs_control().handle();
    for (const auto& output : outputs)
        if (output.started_at && handle) handle->stop_portrait_output(output.id);
}
