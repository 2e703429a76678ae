#pragma once
// An ObsHandle connected to a scripted obs-websocket server (FakeObsServer), for tests of the OBS
// command layer that need what a real OBS can't be made to do on demand.
#include "obs/obs_handle.h"
#include "support/connected_handle.h"
#include "support/fake_obs_server.h"

namespace test_support {

// Connects a new handle to the server (throws when it can't) and forgets the requests the
// connection made, so a test sees only its own.
ConnectedHandle connect_scripted_handle(FakeObsServer& server, obs::ObsHandleOptions options = {});

}  // namespace test_support
