#pragma once
// Korvane's own OBS in a test draws 10 frames a second instead of OBS's 30. Korvane keeps every
// video setting of its OBS profile that an operator chose, so this is a profile an operator could
// have. With the software renderer, OBS drawing frames is most of the processor time these tests
// take, and none of them depends on the frame rate. Declare it after the home it writes into.
namespace test_support {

struct PrivateObsAtTenFrames {
    PrivateObsAtTenFrames();
};

}  // namespace test_support
