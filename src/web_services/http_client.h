#pragma once
// A blocking HTTP(S) client for web services: JSON posts and plain GETs with a fixed total time
// limit (connecting, sending and reading together), no redirects, certificates always checked
// against the system's store, the usual proxy variables honoured.
#include "base/result.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace http_client {

struct Reply {
    long status = 0;
    std::string body;
};

// Why a GET brought no reply.
struct SendFailure {
    std::string text;
    bool timed_out = false;
};

// A GET's reply; `unreadable` says why its body could not be taken (too large, cut off).
struct GetReply {
    long status = 0;
    std::string body;
    std::optional<std::string> unreadable;
};

// A page or picture fetched as a browser would: its status, its body cut after the limit, and
// the address it finally came from after redirects.
struct BrowsedReply {
    long status = 0;
    std::string body;
    std::string final_url;
};

// A POST's reply: its status, its body, and its "Content-Type" header as sent (empty without
// one); `unreadable` says why the body could not be taken (too large, cut off).
struct PostReply {
    long status = 0;
    std::string body;
    std::string content_type;
    std::optional<std::string> unreadable;
};

class Client {
public:
    // None when the HTTP library cannot give a handle. An IPv4-only client connects from the
    // IPv4 unspecified address, for networks whose IPv6 routes are broken.
    static std::optional<Client> create(std::chrono::milliseconds total_limit, bool ipv4_only = false);

    // POSTs the body as "application/json"; an error for anything that kept a reply from coming.
    korvane::Result<Reply> post_json(const std::string& url, std::string_view body);
    // POSTs the body as "application/json" with the extra header lines given ("Name: value");
    // a body longer than `body_limit` bytes is not kept. The header lines are never logged.
    std::expected<PostReply, SendFailure> post_json(const std::string& url, std::string_view body,
                                                    const std::vector<std::string>& extra_headers,
                                                    std::size_t body_limit);
    // GETs the address; a body longer than `body_limit` bytes is not kept.
    std::expected<GetReply, SendFailure> get(const std::string& url, std::size_t body_limit);
    // GETs the address with that User-Agent, following redirects (to http and https only, at
    // most 10); a longer body is cut after `body_limit` bytes rather than refused.
    std::expected<BrowsedReply, SendFailure> browse(const std::string& url, std::size_t body_limit,
                                                    const std::string& user_agent);

private:
    struct Handle;
    explicit Client(std::shared_ptr<Handle> handle) : handle_(std::move(handle)) {}
    std::shared_ptr<Handle> handle_;
};

}  // namespace http_client
