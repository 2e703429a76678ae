// The guest service's requests: the room check, hanging up, admitting, and the threads that run
// them.
#include "vdo_ninja/guest_api.h"

#include "diagnostics/log.h"

#include <fmt/format.h>

#include <algorithm>
#include <thread>

namespace vdo_ninja {
namespace {

using Fetched = std::expected<http_client::GetReply, http_client::SendFailure>;

// Only the 2xx range counts: 204 passes, 199 and 301 do not, so a redirect that reaches this test
// as a reply is treated as a failure.
bool success_status(long status) { return status >= 200 && status <= 299; }

// The address of one action for a room; none (and a log line) when an id is not safe to send.
std::optional<std::string> api_url(const std::string& api_id, std::initializer_list<std::string_view> ids,
                                   std::string_view path) {
    // The log line gives only the length of a refused id, never its text. Callers have already
    // built `path` from these ids by now; refusing here throws that path away before anything is
    // sent.
    for (auto id : ids) {
        if (!is_safe_id(id)) {
            diagnostics::log(fmt::format("guest service: not sent: an id is not usable ({} bytes)", id.size()));
            return std::nullopt;
        }
    }
    // An empty API id is refused here too, because is_safe_id wants 1 to 64 characters.
    if (!is_safe_id(api_id)) {
        diagnostics::log("guest service: not sent: the room's API id is not usable");
        return std::nullopt;
    }
    // The path is appended as it stands, so it must begin with a slash and have its parts encoded
    // already. With API id "abc" and stream id "g1", hangup_url ends in "/abc/hangup/g1/null".
    return api_base() + "/" + path_segment(api_id) + std::string(path);
}

// One GET; when sending fails, once more from an IPv4-only client.
Fetched send_with_retry(const std::string& url, const ClientFactory& clients) {
    // Starting out as a failure lets a factory that makes no client fall through to the IPv4
    // attempt like a failed request.
    Fetched first = std::unexpected(http_client::SendFailure{"couldn't make an HTTP client"});
    if (auto client = clients(false)) first = client->get(url, reply_body_limit);
    // A reply with an HTTP error status still counts as sent and is not repeated. Only a failure
    // to send leads on, so a hang-up or forward that timed out goes out a second time, and one
    // call can last two request limits, 5 seconds with the default clients.
    if (first) return first;
    auto retry = clients(true);
    // Without a second client the first failure is what the caller gets to see.
    if (!retry) return first;
    return retry->get(url, reply_body_limit);
}

}  // namespace

ClientFactory default_client_factory() {
    // Each call makes a new client, so worker threads using this factory do not share a connection
    // object.
    return [](bool ipv4_only) { return http_client::Client::create(request_limit, ipv4_only); };
}

std::optional<std::string> guest_list_url(const std::string& api_id) {
    return api_url(api_id, {}, "/getGuestList/null/null");
}

std::optional<std::string> stats_url(const std::string& api_id) {
    return api_url(api_id, {}, "/requestStats/null/null");
}

std::optional<std::string> hangup_url(const std::string& api_id, const std::string& stream_id) {
    // The stream id takes the first place after the action and "null" fills the unused second one.
    // hang_up_all puts "null" in both places to address everyone.
    return api_url(api_id, {stream_id}, "/hangup/" + path_segment(stream_id) + "/null");
}

std::optional<std::string> forward_url(const std::string& api_id, const std::string& stream_id,
                                       const std::string& room) {
    // Both ids must be safe or there is no address at all. The guest comes first, then the room to
    // forward to.
    return api_url(api_id, {stream_id, room}, "/forward/" + path_segment(stream_id) + "/" + path_segment(room));
}

std::string status_with_reason(long status) {
    // Built once on first use and constant afterwards, so worker threads can look things up in it
    // without a lock.
    static const std::map<long, const char*> reasons = {
        {100, "Continue"}, {101, "Switching Protocols"}, {200, "OK"}, {201, "Created"}, {202, "Accepted"},
        {204, "No Content"}, {301, "Moved Permanently"}, {302, "Found"}, {303, "See Other"},
        {304, "Not Modified"}, {307, "Temporary Redirect"}, {308, "Permanent Redirect"}, {400, "Bad Request"},
        {401, "Unauthorized"}, {403, "Forbidden"}, {404, "Not Found"}, {405, "Method Not Allowed"},
        {408, "Request Timeout"}, {409, "Conflict"}, {410, "Gone"}, {413, "Payload Too Large"},
        {429, "Too Many Requests"}, {500, "Internal Server Error"}, {501, "Not Implemented"},
        {502, "Bad Gateway"}, {503, "Service Unavailable"}, {504, "Gateway Timeout"}};
    const auto it = reasons.find(status);
    return fmt::format("{} {}", status, it == reasons.end() ? "<unknown status code>" : it->second);
}

// Asks for the guest list only to learn whether a page answers. Any readable 2xx body other than
// "failed" counts as Answering, whether or not it parses as a list.
RoomAnswer guest_list_state(const std::string& api_id, const ClientFactory& clients) {
    const auto url = guest_list_url(api_id);
    if (!url) return RoomAnswer::Unreachable;
    const auto reply = send_with_retry(*url, clients);
    // The order matters: the reply may be touched only once it is known to exist, and the body
    // only once it is known to be readable.
    if (!reply || !success_status(reply->status) || reply->unreadable) return RoomAnswer::Unreachable;
    return is_failed_reply(trim_reply(reply->body)) ? RoomAnswer::NoDirector : RoomAnswer::Answering;
}

// Sends one hang-up for the whole room, then asks for the guest list again and again until the
// service answers "failed", which is taken as the sign that the room is empty. A room that does
// not answer at the start returns at once and is sent no hang-up.
HangUpOutcome hang_up_all(const std::string& api_id, milliseconds limit, const ClientFactory& clients) {
    using Kind = HangUpOutcome::Kind;
    switch (guest_list_state(api_id, clients)) {
        case RoomAnswer::NoDirector: return {Kind::NoDirector};
        case RoomAnswer::Unreachable: return {Kind::Unreachable};
        case RoomAnswer::Answering: break;
    }
    // The clock starts after the first check, so a slow check neither uses up the limit nor shows
    // in `elapsed`.
    const auto start = std::chrono::steady_clock::now();
    // The reply is ignored because the polling below decides the outcome. The request is not
    // repeated over IPv4 if it fails.
    if (auto url = api_url(api_id, {}, "/hangup/null/null"))
        if (auto client = clients(false)) (void)client->get(*url, reply_body_limit);
    while (true) {
        const auto elapsed = std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - start);
        // The limit is tested only here, so the call can outlast it by one pause and one check. At
        // 7900 ms of 8000 it still sleeps 400 ms and asks once more. A limit of zero returns
        // TimedOut right after the hang-up is sent.
        if (elapsed >= limit) return {Kind::TimedOut};
        std::this_thread::sleep_for(milliseconds(400));
        // Answering and Unreachable both keep the loop going, so a single lost request does not
        // end the wait.
        if (guest_list_state(api_id, clients) == RoomAnswer::NoDirector)
            return {Kind::Emptied,
                    std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - start)};
    }
}

// Gives a text for every outcome, so a caller can store one result per room without handling
// errors apart.
std::string hang_up_one_text(const std::string& api_id, const std::string& stream_id, const ClientFactory& clients) {
    const auto url = hangup_url(api_id, stream_id);
    if (!url) return "not sent: an id that can't be sent";
    const auto reply = send_with_retry(*url, clients);
    if (!reply) return reply.error().timed_out ? "no answer in time" : "not reached";
    if (!success_status(reply->status)) return fmt::format("HTTP {}", reply->status);
    if (reply->unreadable) return "an answer that could not be read";
    return hangup_reply_text(reply->body);
}

// The thread is detached and may outlive the caller, so it owns all it uses. Rooms are asked one
// after another and a single reply covers them all, which means one slow room delays the whole
// reply.
void spawn_hang_up_guest(std::vector<std::string> api_ids, std::string stream_id, Sender<HangUpReply> sender,
                         ClientFactory clients) {
    std::thread([api_ids = std::move(api_ids), stream_id = std::move(stream_id), sender = std::move(sender),
                 clients = std::move(clients)] {
        HangUpReply reply{stream_id, {}};
        // A failed room adds its text as well, which keeps texts[i] matched to api_ids[i].
        for (const auto& api_id : api_ids) reply.texts.push_back(hang_up_one_text(api_id, stream_id, clients));
        (void)sender.send(std::move(reply));
    }).detach();
}

// Any readable 2xx reply other than "failed" counts as admitted. The checks run from sending to
// status to body, so the text names the first stage that went wrong.
std::optional<std::string> admit_failure(const std::string& waiting_api_id, const std::string& stream_id,
                                         const std::string& room, const ClientFactory& clients) {
    const auto url = forward_url(waiting_api_id, stream_id, room);
    if (!url) return "the guest's or the room's id can't be sent to the guest service";
    const auto reply = send_with_retry(*url, clients);
    if (!reply) return "request failed: " + reply.error().text;
    if (!success_status(reply->status)) return "the guest service returned HTTP " + status_with_reason(reply->status);
    if (reply->unreadable) return "couldn't read the guest service's reply: " + *reply->unreadable;
    if (is_failed_reply(trim_reply(reply->body)))
        return "the guest service refused it: the Waiting Room's page isn't answering. Stop and start the guest "
               "room, then admit again.";
    return std::nullopt;
}

void spawn_admit_guest(std::string waiting_api_id, std::string stream_id, std::string room, std::string name,
                       Sender<AdmitResult> sender, ClientFactory clients) {
    // The strings are captured by copy, since the detached thread runs on after the parameters are
    // gone.
    std::thread([=, sender = std::move(sender), clients = std::move(clients)] {
        auto failure = admit_failure(waiting_api_id, stream_id, room, clients);
        (void)sender.send(AdmitResult{stream_id, name, std::move(failure)});
    }).detach();
}

void hang_up_page(const std::string& director_link, const std::string& page, const Sender<PageHangUp>& sender) {
    // This value stands when the link holds no API id, so a report goes out on that path too and
    // the receiver is not left waiting.
    HangUpOutcome outcome{HangUpOutcome::Kind::NoDirector};
    if (auto api_id = api_id_of_link(director_link)) outcome = hang_up_all(*api_id, milliseconds(8000));
    (void)sender.send(PageHangUp{page, outcome});
}

// Starts one thread per guest and gathers what arrives in time. Replies come in order of arrival,
// so match them by stream_id and not by position; a guest without a reply is simply absent.
std::vector<HangUpReply> hang_up_rooms(const std::vector<std::string>& api_ids,
                                       const std::vector<std::string>& stream_ids, milliseconds limit,
                                       const ClientFactory& clients) {
    std::vector<HangUpReply> replies;
    if (stream_ids.empty()) return replies;
    // One deadline for the whole gathering, fixed before the threads start: with a limit of 3
    // seconds, a first reply after 2 leaves 1 second for all the others.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Threads may still be sending after this function has returned, so the channel is held by
    // shared ownership and not on this stack.
    auto channel = std::make_shared<Channel<HangUpReply>>();
    for (const auto& stream_id : stream_ids)
        spawn_hang_up_guest(api_ids, stream_id, Sender<HangUpReply>(channel), clients);
    while (replies.size() < stream_ids.size()) {
        auto reply = channel->recv_until(deadline);
        if (!reply) break;
        replies.push_back(std::move(*reply));
    }
    return replies;
}

}  // namespace vdo_ninja
