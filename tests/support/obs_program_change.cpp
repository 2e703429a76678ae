/*
 * Takes scene events one at a time against a single deadline and turns the result into a gtest
 * assertion, whose failure text lists the scenes named instead.
 */
#include "support/obs_program_change.h"

namespace test_support {

testing::AssertionResult program_change_told(ObsTestClient& scene_events, const std::string& program,
                                             std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    std::string told;
    for (auto now = std::chrono::steady_clock::now(); now < until; now = std::chrono::steady_clock::now()) {
        // Each wait gets only what is left of the limit, so a run of other scenes' events can't
        // stretch it.
        const auto changed =
            scene_events.wait_event("CurrentProgramSceneChanged", std::chrono::duration_cast<std::chrono::milliseconds>(until - now));
        if (!changed) break;
        const auto scene = (*changed)["eventData"].value("sceneName", "");
        if (scene == program) return testing::AssertionSuccess();
        // Every name brings its own leading space: A and then B read "it named only A B".
        told += " " + scene;
    }
    return testing::AssertionFailure() << "OBS never said its Program became " << program
                                       << (told.empty() ? "" : "; it named only" + told);
}

}  // namespace test_support
