/*
 * Turns a failed connection into advice the operator can follow. Kinds of error with a known
 * remedy get a text of their own, filled with the versions the error carries; the rest fall
 * through to the error's own description.
 */
#include "obs/connect_error_text.h"

#include "obsws/protocol.h"

#include <fmt/format.h>

namespace obs {

std::string connect_error_text(const obsws::Error& error) {
    using Kind = obsws::Error::Kind;
    switch (error.kind) {
        case Kind::Closed:
            // A close for another reason, such as a server shutting down, leaves the switch and
            // gets the general text, since asking for the password would mislead.
            if (error.code == obsws::close_code::authentication_failed)
                return "OBS rejected the WebSocket password. In OBS, open Tools → WebSocket Server Settings → Show "
                       "Connect Info, and enter that password in the connection details below.";
            break;
        case Kind::ObsTooOld:
            return fmt::format("This OBS Studio is too old ({}) — please update OBS Studio to {}.{} or newer and reconnect.",
                               error.version, error.required_major, error.required_minor);
        // Here the version numbers are those of obs-websocket, not of OBS Studio, so the text
        // names which one is meant.
        case Kind::WebSocketTooOld:
            return fmt::format(
                "The obs-websocket plugin bundled with this OBS is too old ({}) — please update OBS Studio "
                "(obs-websocket {}.{} or newer required) and reconnect.",
                error.version, error.required_major, error.required_minor);
        case Kind::RpcMismatch:
            return fmt::format(
                "OBS and this app negotiated incompatible websocket protocol versions (app wants v{}, OBS offered v{}) — "
                "please update OBS Studio and this app to matching versions.",
                error.wanted_rpc, error.offered_rpc);
        default:
            break;
    }
    return error.text();
}

}  // namespace obs
