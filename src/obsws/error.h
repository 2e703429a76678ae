#pragma once
// What went wrong talking to OBS. Callers that report to the operator use text(); code that
// decides by the failure looks at kind and code (a refused request keeps OBS's status code, a
// closed connection keeps the close code).
#include <cstddef>
#include <expected>
#include <string>

namespace obsws {

struct Error {
    enum class Kind {
        Transport,       // socket, resolve or WebSocket failure; message is the system's text
        Closed,          // OBS closed the connection; code is the WebSocket close code (0: none)
        Timeout,         // no answer within the time allowed for the step in `message`
        Status,          // OBS refused a request; code is obs-websocket's request status
        Decode,          // a message from OBS that isn't what the protocol says
        RpcMismatch,     // Identified with another protocol version than asked for
        ObsTooOld,       // OBS Studio older than the minimum
        WebSocketTooOld, // obs-websocket older than the minimum
        TooLarge,        // a request longer than obs-websocket takes, never sent
    };

    Kind kind = Kind::Transport;
    int code = 0;
    // Transport/Closed/Timeout/Decode: what happened; Status: OBS's comment (may be empty).
    std::string message;
    // Status, TooLarge: the request type that was refused.
    std::string request_type;
    // RpcMismatch: the versions asked for and offered. Too old: the version found and the
    // required major and minor version.
    int wanted_rpc = 0;
    int offered_rpc = 0;
    std::string version;
    int required_major = 0;
    int required_minor = 0;
    std::size_t bytes = 0;  // TooLarge: the request's length

    bool is_status(int status_code) const { return kind == Kind::Status && code == status_code; }
    // The client's description of the failure, e.g.
    // request "CreateInput" failed: 601 ResourceAlreadyExists: A source already exists by that input name.
    std::string text() const;

    static Error transport(std::string message);
    static Error closed(int code, std::string reason);
    static Error timeout(std::string what);
    static Error refused(std::string request_type, int code, std::string comment);
    static Error decode(std::string message);
    static Error too_large(std::string request_type, std::size_t bytes);
};

template <class T>
using Reply = std::expected<T, Error>;

inline std::unexpected<Error> failed(Error error) { return std::unexpected<Error>(std::move(error)); }

}  // namespace obsws
