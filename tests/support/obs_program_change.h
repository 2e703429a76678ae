#pragma once
// OBS's window ends a transition to a new Program by handing Preview the scene Program left, and
// only then names the new Program in its event. The transition's cursor reaches its end earlier,
// so on a loaded machine the hand-back can come after a Preview change made meanwhile and undo it.
// Asking for the scene already on Program starts a transition all the same, and its end puts
// that scene into Preview.
#include "support/obs_test_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace test_support {

// Waits for OBS's event naming `program` as its new Program: from then on, what Preview shows is
// the caller's own choice. `scene_events` is subscribed to scene events since before the change.
testing::AssertionResult program_change_told(ObsTestClient& scene_events, const std::string& program,
                                             std::chrono::milliseconds limit = std::chrono::seconds(30));

}  // namespace test_support
