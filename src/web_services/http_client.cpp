/*
 * Wraps one reusable libcurl handle in blocking calls that return when the transfer ends or the
 * time limit strikes. Each call resets the handle, sets its options afresh, points a write
 * callback at a local body and copies the results out before returning. The first post_json takes
 * a body of any size, the second and get refuse an overlong one through perform_limited, and
 * browse cuts it short. Copies of a Client share the same handle, so they must not run requests at
 * the same time.
 */
#include "http_client.h"

#include "base/build_info.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace http_client {

struct Client::Handle {
    CURL* curl = nullptr;
    curl_slist* headers = nullptr;
    std::chrono::milliseconds limit{};
    bool ipv4_only = false;
    ~Handle() {
        if (headers) curl_slist_free_all(headers);
        if (curl) curl_easy_cleanup(curl);
    }
};

namespace {

std::size_t append_body(char* data, std::size_t size, std::size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

struct LimitedBody {
    std::string text;
    std::size_t limit = 0;
    bool overflowed = false;
};

// Stops the transfer (by taking fewer bytes than given) once the body passes its limit.
std::size_t append_limited(char* data, std::size_t size, std::size_t count, void* out) {
    auto& body = *static_cast<LimitedBody*>(out);
    // A chunk that would cross the limit is dropped whole: with a limit of 10 and 8 bytes held, 5
    // more stop the transfer, while 2 more fit exactly.
    if (body.text.size() + size * count > body.limit) {
        body.overflowed = true;
        return 0;
    }
    body.text.append(data, size * count);
    return size * count;
}

// Keeps the first `limit` bytes of the body and ends the transfer there.
std::size_t append_cut(char* data, std::size_t size, std::size_t count, void* out) {
    auto& body = *static_cast<LimitedBody*>(out);
    // Cannot wrap below zero, as the text never grows past the limit. With a limit of 10 and 8
    // bytes held, room is 2, so a chunk of 5 leaves its first 2 bytes and ends the transfer.
    const std::size_t room = body.limit - body.text.size();
    if (size * count > room) {
        body.text.append(data, room);
        body.overflowed = true;
        return 0;
    }
    body.text.append(data, size * count);
    return size * count;
}

void set_common_options(CURL* curl, const std::string& url, long limit_ms, const std::string& agent) {
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals for its timeouts, which doesn't suit requests running on
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, limit_ms);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, agent.c_str());
}

// Runs the transfer into a body of at most `body.limit` bytes and fills in the reply's status and
// body. A reply whose head arrived but whose body was too long or cut off is a reply that can't
// be read; no reply at all is a failure.
template <class R>
std::expected<R, SendFailure> perform_limited(CURL* curl, LimitedBody& body, R reply) {
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, append_limited);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    const CURLcode code = curl_easy_perform(curl);
    // Read before the error checks, because a nonzero status shows that a reply's head arrived
    // even though the transfer failed.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    if (code == CURLE_WRITE_ERROR && body.overflowed) {
        reply.unreadable = "the reply is longer than " + std::to_string(body.limit) + " bytes";
        return reply;
    }
    if (code != CURLE_OK) {
        // A connection lost in mid-body still gives the status, with the reason in unreadable. A
        // timeout is a failure even after the head, so the caller sees timed_out.
        if (reply.status != 0 && code != CURLE_OPERATION_TIMEDOUT) {
            reply.unreadable = curl_easy_strerror(code);
            return reply;
        }
        return std::unexpected(SendFailure{curl_easy_strerror(code), code == CURLE_OPERATION_TIMEDOUT});
    }
    reply.body = std::move(body.text);
    return reply;
}

}  // namespace

std::optional<Client> Client::create(std::chrono::milliseconds total_limit, bool ipv4_only) {
    static std::once_flag global_init;
    // Global set-up must happen once before handles are used, and clients may be created from
    // several threads.
    std::call_once(global_init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    auto handle = std::make_shared<Handle>();
    handle->curl = curl_easy_init();
    if (!handle->curl) return std::nullopt;
    handle->headers = curl_slist_append(nullptr, "Content-Type: application/json");
    if (!handle->headers) return std::nullopt;
    handle->limit = total_limit;
    handle->ipv4_only = ipv4_only;
    return Client(std::move(handle));
}

korvane::Result<Reply> Client::post_json(const std::string& url, std::string_view body) {
    CURL* curl = handle_->curl;
    // Clears the options of the previous call, including pointers to its locals, but keeps open
    // connections for reuse.
    curl_easy_reset(curl);
    Reply reply;
    std::string agent = std::string(build_info::product) + "/" + std::string(build_info::version);
    set_common_options(curl, url, static_cast<long>(handle_->limit.count()), agent);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, handle_->headers);
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // libcurl keeps only this pointer, not a copy, so the body must stay alive until the transfer
    // ends; the explicit size lets it hold zero bytes and need no terminator.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, append_body);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
    CURLcode code = curl_easy_perform(curl);
    // Only transport errors fail here: a 404 or 500 comes back as a Reply, and the caller judges
    // its status.
    if (code != CURLE_OK) return korvane::fail(curl_easy_strerror(code));
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    return reply;
}

std::expected<PostReply, SendFailure> Client::post_json(const std::string& url, std::string_view body,
                                                        const std::vector<std::string>& extra_headers,
                                                        std::size_t body_limit) {
    CURL* curl = handle_->curl;
    curl_easy_reset(curl);
    curl_slist* list = curl_slist_append(nullptr, "Content-Type: application/json");
    for (const auto& line : extra_headers) {
        if (!list) break;
        curl_slist* longer = curl_slist_append(list, line.c_str());
        // A failed append returns null and leaves the old list alone, so it has to be freed here
        // before list becomes null and ends the loop.
        if (!longer) curl_slist_free_all(list);
        list = longer;
    }
    // Owns the list until after the transfer, since libcurl reads it then without having copied
    // it.
    const std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(list, curl_slist_free_all);
    if (!headers) return std::unexpected(SendFailure{"the request's headers could not be made", false});
    std::string agent = std::string(build_info::product) + "/" + std::string(build_info::version);
    set_common_options(curl, url, static_cast<long>(handle_->limit.count()), agent);
    if (handle_->ipv4_only) curl_easy_setopt(curl, CURLOPT_IPRESOLVE, CURL_IPRESOLVE_V4);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    LimitedBody taken{{}, body_limit, false};
    auto reply = perform_limited(curl, taken, PostReply{});
    // The string belongs to the handle and is null when the reply had no such header, so it is
    // tested and copied at once.
    char* type = nullptr;
    if (reply && curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) reply->content_type = type;
    return reply;
}

std::expected<GetReply, SendFailure> Client::get(const std::string& url, std::size_t body_limit) {
    CURL* curl = handle_->curl;
    curl_easy_reset(curl);
    std::string agent = std::string(build_info::product) + "/" + std::string(build_info::version);
    set_common_options(curl, url, static_cast<long>(handle_->limit.count()), agent);
    if (handle_->ipv4_only) curl_easy_setopt(curl, CURLOPT_IPRESOLVE, CURL_IPRESOLVE_V4);
    LimitedBody body{{}, body_limit, false};
    return perform_limited(curl, body, GetReply{});
}

std::expected<BrowsedReply, SendFailure> Client::browse(const std::string& url, std::size_t body_limit,
                                                        const std::string& user_agent) {
    CURL* curl = handle_->curl;
    curl_easy_reset(curl);
    set_common_options(curl, url, static_cast<long>(handle_->limit.count()), user_agent);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    if (handle_->ipv4_only) curl_easy_setopt(curl, CURLOPT_IPRESOLVE, CURL_IPRESOLVE_V4);
    LimitedBody body{{}, body_limit, false};
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, append_cut);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    const CURLcode code = curl_easy_perform(curl);
    // A stop by append_cut is a success with a shortened body. Any other error fails the call,
    // even when part of the page had arrived.
    if (code != CURLE_OK && !(code == CURLE_WRITE_ERROR && body.overflowed))
        return std::unexpected(SendFailure{curl_easy_strerror(code), code == CURLE_OPERATION_TIMEDOUT});
    BrowsedReply reply;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    char* effective = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective) reply.final_url = effective;
    else reply.final_url = url;
    reply.body = std::move(body.text);
    return reply;
}

}  // namespace http_client
