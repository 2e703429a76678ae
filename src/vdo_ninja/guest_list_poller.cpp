// The guest-list poller: one thread per watched room asks for the room's guests (and, when there
// are any, their picture sizes) every few seconds and reports each answer on its channel. It
// pauses while its shared record is inactive, and ends once nobody receives its reports.
#include "vdo_ninja/guest_api.h"

#include "diagnostics/log.h"

#include <fmt/format.h>

#include <thread>

namespace vdo_ninja {
namespace {

// The message to report, and whether the request itself failed. An HTTP error or an odd body
// leaves send_failed false, so only transport failures count towards the switch to IPv4.
struct PollOutcome {
    GuestListMsg message;
    bool send_failed = false;
};

PollOutcome ask_guest_list(http_client::Client& client, const std::string& url) {
    using guest_list_msg::Error;
    const auto failed = [](std::string text) {
        return GuestListMsg(Error{{GuestListError::Kind::Failed, std::move(text)}});
    };
    const auto reply = client.get(url, reply_body_limit);
    if (!reply) return {failed("request failed: " + reply.error().text), true};
    const auto host = site_host(own_service_in_use());
    if (reply->status < 200 || reply->status > 299)
        return {failed(fmt::format("{} returned HTTP {}", host, status_with_reason(reply->status)))};
    if (reply->unreadable) return {failed("couldn't read response: " + *reply->unreadable)};
    const auto body = trim_reply(reply->body);
    // The list is tried first; "failed" is not JSON, so it falls through to the next test. An
    // empty object is a valid list with no guests.
    if (auto entries = parse_guest_list(body)) return {guest_list_msg::List{std::move(*entries)}};
    if (is_failed_reply(body)) return {Error{{GuestListError::Kind::NoDirector, {}}}};
    return {failed("unexpected response format from " + host)};
}

void poll_guest_lists(std::shared_ptr<PollerShared> shared, Sender<GuestListMsg> sender, PollerOptions options) {
    auto client = options.clients(false);
    if (!client) {
        (void)sender.send(guest_list_msg::Error{{GuestListError::Kind::Failed, "couldn't initialize HTTP client"}});
        return;
    }
    // Counts failed sends since the last guest list. HTTP errors and "failed" replies in between
    // neither add to it nor reset it.
    int failures = 0;
    bool replaced = false;
    std::string refused_id;
    while (true) {
        std::string api_id;
        bool active = false;
        {
            // The lock covers only the copying, so a slow request never holds up the thread that
            // changes the record.
            std::lock_guard guard(shared->lock);
            api_id = shared->api_id;
            active = shared->active;
        }
        const auto url = active && !api_id.empty() && is_safe_id(api_id) ? guest_list_url(api_id) : std::nullopt;
        if (active && !api_id.empty() && !url && refused_id != api_id) {
            refused_id = api_id;  // logged once per id; nothing is sent for it
            diagnostics::log("guest list: the room's API id is not usable, so its guests are not asked for");
        }
        if (url) {
            auto outcome = ask_guest_list(*client, *url);
            if (outcome.send_failed) ++failures;
            const auto* list = std::get_if<guest_list_msg::List>(&outcome.message);
            if (list) failures = 0;
            // The third failed send brings the switch, which happens at most once and lasts as
            // long as this thread.
            if (!list && failures >= 3 && !replaced) {
                if (auto ipv4 = options.clients(true)) {
                    client = std::move(ipv4);
                    replaced = true;
                    diagnostics::log("guest list: three requests failed; asking over IPv4 only from now on");
                }
                // Cleared even when no IPv4 client could be made, so the next attempt waits for
                // three more failures.
                failures = 0;
            }
            // Worked out before the send, because `list` points into the message that is moved
            // away there.
            const bool ask_stats = list && !list->entries.empty();
            // The list goes out before the statistics are asked for, so a slow second request does
            // not delay it. A refused send ends the thread.
            if (!sender.send(std::move(outcome.message))) return;
            if (ask_stats) {
                // Dereferencing is sound because guest_list_url has already accepted this same API
                // id. A failed statistics request is dropped without a report and does not count
                // as a failure.
                const auto reply = client->get(*stats_url(api_id), reply_body_limit);
                if (reply && reply->status >= 200 && reply->status <= 299 && !reply->unreadable) {
                    auto sizes = parse_stats(reply->body);
                    if (!sizes.empty() && !sender.send(guest_list_msg::Stats{std::move(sizes)})) return;
                }
            }
        }
        // The pause follows the requests, so a cycle lasts the interval plus the time they took. A
        // paused poller sends nothing, so it notices a departed receiver only after it is active
        // again.
        std::this_thread::sleep_for(options.interval);
    }
}

}  // namespace

void spawn_guest_list_poller(std::shared_ptr<PollerShared> shared, Sender<GuestListMsg> sender,
                             PollerOptions options) {
    std::thread(poll_guest_lists, std::move(shared), std::move(sender), std::move(options)).detach();
}

}  // namespace vdo_ninja
