/*
 * Points the connection at the port the fake server reports, and clears its request list only
 * after connecting has returned.
 */
#include "obsws/client.h"
#include "support/scripted_handle.h"

namespace test_support {

ConnectedHandle connect_scripted_handle(FakeObsServer& server, obs::ObsHandleOptions options) {
    obsws::ConnectOptions connect;
    connect.port = server.port();
    auto connected = connect_handle_to(connect, options);
    server.clear_requests();
    return connected;
}

}  // namespace test_support
