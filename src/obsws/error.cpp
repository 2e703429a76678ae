/*
 * Builds errors and puts them into words for the operator. The factories go through make(), which
 * sets kind, code and message; refused() and too_large() then add the fields that belong to their
 * kind. text() reads back just the fields its kind uses, with close codes and request statuses
 * named by protocol.cpp. The version kinds have no factory, so whoever makes such an error fills
 * in its version fields directly.
 */
#include "obsws/error.h"

#include "obsws/protocol.h"

#include <fmt/format.h>

namespace obsws {

std::string Error::text() const {
    switch (kind) {
        case Kind::Transport:
            return message;
        case Kind::Closed: {
            if (code == 0) return message.empty() ? "OBS closed the connection" : "OBS closed the connection: " + message;
            auto name = close_code_name(code);
            // The extra space goes in only with a name: code 1000 gives "(code 1000 Normal)", an
            // unlisted 3000 gives "(code 3000)".
            std::string text = fmt::format("OBS closed the connection (code {}{}{})", code, name.empty() ? "" : " ", name);
            if (!message.empty()) text += ": " + message;
            return text;
        }
        case Kind::Timeout:
            return fmt::format("OBS didn't answer in time ({})", message);
        case Kind::Status: {
            auto name = status_name(code);
            std::string text = fmt::format("request \"{}\" failed: {}{}{}", request_type, code, name.empty() ? "" : " ", name);
            if (!message.empty()) text += ": " + message;
            return text;
        }
        case Kind::Decode:
            return "unreadable message from OBS: " + message;
        case Kind::RpcMismatch:
            return fmt::format("obs-websocket negotiated protocol version {} instead of {}", offered_rpc, wanted_rpc);
        case Kind::ObsTooOld:
            return fmt::format("OBS Studio {} is older than {}.{}", version, required_major, required_minor);
        case Kind::WebSocketTooOld:
            return fmt::format("obs-websocket {} is older than {}.{}", version, required_major, required_minor);
        case Kind::TooLarge:
            // Sizes are in units of 1,000,000 bytes: 12,345,678 bytes read as 12.3 MB, while the
            // limit is an integer division and drops any fraction.
            return fmt::format("request \"{}\" wasn't sent: at {:.1f} MB it is longer than obs-websocket takes ({} MB)",
                               request_type, static_cast<double>(bytes) / 1e6, longest_message / 1'000'000);
    }
    // Each case above returns, so this serves a kind without a case: it still gives its bare
    // message.
    return message;
}

static Error make(Error::Kind kind, int code, std::string message) {
    Error e;
    e.kind = kind;
    e.code = code;
    e.message = std::move(message);
    return e;
}

Error Error::transport(std::string message) { return make(Kind::Transport, 0, std::move(message)); }
Error Error::closed(int code, std::string reason) { return make(Kind::Closed, code, std::move(reason)); }
Error Error::timeout(std::string what) { return make(Kind::Timeout, 0, std::move(what)); }
Error Error::refused(std::string request_type, int code, std::string comment) {
    Error e = make(Kind::Status, code, std::move(comment));
    e.request_type = std::move(request_type);
    return e;
}
Error Error::decode(std::string message) { return make(Kind::Decode, 0, std::move(message)); }
Error Error::too_large(std::string request_type, std::size_t bytes) {
    Error e = make(Kind::TooLarge, 0, {});
    e.request_type = std::move(request_type);
    e.bytes = bytes;
    return e;
}

}  // namespace obsws
