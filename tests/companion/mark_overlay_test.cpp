// The Korvane mark kept on the show scenes of Debian's real OBS with the companion plugin: one
// filter per scene, its picture updated in place, and gone when no picture is chosen.
#include "obs/mark_overlay.h"
#include "obs/ui_event.h"
#include "support/build_paths.h"
#include "support/connected_handle.h"
#include "support/obs_instance.h"
#include "support/obs_test_client.h"

#include <gtest/gtest.h>

#include <algorithm>

using json = nlohmann::json;

namespace {

// Drives obs::sync_mark_overlay through a connected handle and checks the outcome from two sides:
// the MarkResult event that comes back, and the filter list a separate client reads from OBS. Each
// sync is followed by one mark_result call, which gives nullopt when no such event was collected,
// so the tests assert on the optional before reading it. The steps of the first test build on each
// other (add, repeat, remove, remove again), while the second checks mark_picture_problem alone.
std::optional<obs::ui_event::MarkResult> mark_result(test_support::ConnectedHandle& connected) {
    auto is_result = [](const obs::UiEvent& event) { return std::holds_alternative<obs::ui_event::MarkResult>(event); };
    auto events = connected.collect_until([&](const std::vector<obs::UiEvent>& seen) {
        return std::any_of(seen.begin(), seen.end(), is_result);
    });
    // The first MarkResult wins and the rest of the batch is dropped, so read the answer to one
    // sync before sending the next.
    for (auto& event : events)
        if (auto* done = std::get_if<obs::ui_event::MarkResult>(&event)) return *done;
    return std::nullopt;
}

// Keeps every match instead of stopping at the first, so a doubled filter shows as size 2 and a
// removed one as an empty vector.
std::vector<json> mark_filters(test_support::ObsTestClient& inspect, const char* scene) {
    std::vector<json> found;
    const json listed = inspect.call("GetSourceFilterList", {{"sourceName", scene}});
    for (const auto& filter : listed["filters"])
        if (filter["filterName"] == "Korvane mark") found.push_back(filter);
    return found;
}

}  // namespace

TEST(MarkOverlayInObs, OneFilterPerShowSceneFollowsThePictureAndGoesWithIt) {
    auto& instance = test_support::ObsInstance::shared_with_companion();
    test_support::ObsTestClient inspect(instance.port(), instance.password());
    auto connected = test_support::connect_handle(instance, inspect);
    const std::string first = test_support::test_data_dir() + "/companion/fixtures/mark-400x100.png";

    // The last argument comes back as the result's retake: true here, false in the repeat below.
    obs::sync_mark_overlay(*connected.handle, first, true);
    auto added = mark_result(connected);
    ASSERT_TRUE(added);
    // The text is streamed only when the check fails, which is just when error holds one.
    EXPECT_EQ(added->error, std::nullopt) << *added->error;
    EXPECT_TRUE(added->retake);
    for (const char* scene : {"Korvane A", "Korvane B"}) {
        auto filters = mark_filters(inspect, scene);
        // Asserted, because filters[0] below needs an element.
        ASSERT_EQ(filters.size(), 1u) << scene;
        EXPECT_EQ(filters[0]["filterKind"], "korvane_mark");
        EXPECT_EQ(filters[0]["filterSettings"]["file"], first);
    }

    // Asked again: the same one filter, not a second.
    obs::sync_mark_overlay(*connected.handle, first, false);
    auto again = mark_result(connected);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->error, std::nullopt);
    EXPECT_FALSE(again->retake);
    EXPECT_EQ(mark_filters(inspect, "Korvane A").size(), 1u);

    obs::sync_mark_overlay(*connected.handle, std::nullopt, false);
    auto removed = mark_result(connected);
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->error, std::nullopt);
    for (const char* scene : {"Korvane A", "Korvane B"}) EXPECT_TRUE(mark_filters(inspect, scene).empty()) << scene;
    // Nothing to remove is no failure either.
    obs::sync_mark_overlay(*connected.handle, std::nullopt, false);
    auto none = mark_result(connected);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->error, std::nullopt);
}

TEST(MarkPicture, OnlyAnAbsolutePathToAFileIsSent) {
    const std::string fixture = test_support::test_data_dir() + "/companion/fixtures/mark-400x100.png";
    EXPECT_EQ(obs::mark_picture_problem(fixture), std::nullopt);
    EXPECT_EQ(obs::mark_picture_problem("mark.png"),
              "The Korvane mark picture “mark.png” was not sent to OBS: it is not an absolute path.");
    EXPECT_EQ(obs::mark_picture_problem("/nonexistent/mark.png"),
              "The Korvane mark picture “/nonexistent/mark.png” was not sent to OBS: there is no file there.");
    // A directory is there and its path is absolute, so only the kind of file is left to refuse.
    EXPECT_EQ(obs::mark_picture_problem(test_support::test_data_dir()),
              "The Korvane mark picture “" + test_support::test_data_dir() +
                  "” was not sent to OBS: it is not a regular file.");
}
