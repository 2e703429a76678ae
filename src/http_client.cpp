/*
 * Sends JSON posts through one libcurl easy handle kept for a client's whole life. `create`
 * prepares the handle, the header list and the limit once; `post_json` sets the options afresh and
 * blocks until the reply is in. Copies of a `Client` share the handle, so two posts must not
 * overlap even on different copies.
 */
#include "http_client.h"

#include "build_info.h"

#include <curl/curl.h>

#include <mutex>

namespace http_client {

struct Client::Handle {
    CURL* curl = nullptr;
    curl_slist* headers = nullptr;
    std::chrono::milliseconds limit{};
    // Also runs when `create` gives up halfway, hence the null checks.
    ~Handle() {
        if (headers) curl_slist_free_all(headers);
        if (curl) curl_easy_cleanup(curl);
    }
};

namespace {

std::size_t append_body(char* data, std::size_t size, std::size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    // Any other count makes libcurl abort the transfer.
    return size * count;
}

}  // namespace

std::optional<Client> Client::create(std::chrono::milliseconds total_limit) {
    static std::once_flag global_init;
    std::call_once(global_init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    auto handle = std::make_shared<Handle>();
    handle->curl = curl_easy_init();
    if (!handle->curl) return std::nullopt;
    handle->headers = curl_slist_append(nullptr, "Content-Type: application/json");
    if (!handle->headers) return std::nullopt;
    handle->limit = total_limit;
    return Client(std::move(handle));
}

korvane::Result<Reply> Client::post_json(const std::string& url, std::string_view body) {
    CURL* curl = handle_->curl;
    // Clears the options but keeps open connections for reuse.
    curl_easy_reset(curl);
    Reply reply;
    std::string agent = std::string(build_info::product) + "/" + std::string(build_info::version);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(handle_->limit.count()));
    curl_easy_setopt(curl, CURLOPT_USERAGENT, agent.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, handle_->headers);
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // libcurl does not copy the body, so it must outlive the transfer; the size is given because a
    // view need not end in a zero.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, append_body);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
    CURLcode code = curl_easy_perform(curl);
    // An HTTP error status such as 404 is still a reply.
    if (code != CURLE_OK) return korvane::fail(curl_easy_strerror(code));
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    return reply;
}

}  // namespace http_client
