#pragma once
// A blocking HTTP(S) client for the maker's web services: JSON posts with a fixed total time
// limit (connecting, sending and reading together), no redirects, certificates always checked
// against the system's store, the usual proxy variables honoured.
#include "result.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace http_client {

struct Reply {
    long status = 0;
    std::string body;
};

class Client {
public:
    // None when the HTTP library cannot give a handle.
    static std::optional<Client> create(std::chrono::milliseconds total_limit);

    // POSTs the body as "application/json"; an error for anything that kept a reply from coming.
    korvane::Result<Reply> post_json(const std::string& url, std::string_view body);

private:
    struct Handle;
    explicit Client(std::shared_ptr<Handle> handle) : handle_(std::move(handle)) {}
    std::shared_ptr<Handle> handle_;
};

}  // namespace http_client
