// The permission rows and their buttons, the "Allow all…" queue, the answer read from the device
// nodes' permissions, and the local-network check against an NDI runtime that behaves like the real one.
#include "app/ui/open_link.h"
#include "app/onboarding/permissions.h"
#include "ndi/network_check.h"
#include "support/temp_dir.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

using app::AccessStatus;
using app::LocalNetworkState;
using app::PermissionButton;
namespace cs = app::check_state;

// Puts icon, title and detail into one string, so a single comparison covers all three. An empty
// detail still leaves the separator behind, which is why the allowed camera reads "✓ Camera: "
// with a space at its end.
std::string permission_row_text(const app::StatusCheck& row) {
    return std::string(app::check_icon(row.state)) + " " + row.title + ": " + app::check_detail(row.state);
}

}  // namespace

TEST(Permissions, RowsByAnswerAndState) {
    EXPECT_EQ(permission_row_text(app::media_permission_row(app::AccessKind::Camera, AccessStatus::Allowed)), "✓ Camera: ");
    EXPECT_EQ(permission_row_text(app::media_permission_row(app::AccessKind::Microphone, AccessStatus::Restricted)),
              "⚠ Microphone: Blocked on this computer — set by whoever manages it.");
    EXPECT_TRUE(app::check_detail(app::media_permission_row(app::AccessKind::Camera, AccessStatus::Denied).state)
                    .starts_with("Turned off — "));
    // The index is the place of the alternative in the state's type: 0 for a running check, 1 for
    // a passed one, 4 for neutral. Reordering the alternatives breaks these lines even where the
    // texts stay right.
    EXPECT_EQ(app::media_permission_row(app::AccessKind::Camera, std::nullopt).state.index(), 4u) << "no camera: neutral";
    EXPECT_EQ(app::local_network_row(LocalNetworkState::Testing).state.index(), 0u);
    EXPECT_EQ(app::local_network_row(LocalNetworkState::Reachable).state.index(), 1u);
    EXPECT_TRUE(app::check_detail(app::local_network_row(LocalNetworkState::Unreachable).state)
                    .starts_with("Not working — Korvane's NDI can't see its own test feed."));
    // Without an NDI runtime nothing was tested: the row says why, and is no warning.
    const auto no_runtime = app::local_network_row(LocalNetworkState::Unreachable, false);
    EXPECT_EQ(no_runtime.state.index(), 4u);
    EXPECT_TRUE(app::check_detail(no_runtime.state).starts_with("Not checked — this computer has no NDI runtime"));

    // The first argument is looked at first: while it is false the answer is Unasked, whatever the
    // other two say. A true second argument then gives Testing even over an earlier result of
    // true, and so does a result that hasn't come yet. Only the last two calls get as far as the
    // result itself.
    EXPECT_EQ(app::local_network_state(false, true, true), LocalNetworkState::Unasked);
    EXPECT_EQ(app::local_network_state(true, true, true), LocalNetworkState::Testing);
    EXPECT_EQ(app::local_network_state(true, false, std::nullopt), LocalNetworkState::Testing);
    EXPECT_EQ(app::local_network_state(true, false, true), LocalNetworkState::Reachable);
    EXPECT_EQ(app::local_network_state(true, false, false), LocalNetworkState::Unreachable);
}

// The title picks which answer counts. The media rows run with the network at Unasked, which would
// put "Allow…" on the network's row, so a Camera row that is already allowed shows that the
// network's answer isn't mixed in. "Disk space" has two askable answers beside it and still gets
// no button.
TEST(Permissions, ButtonsByRowTitle) {
    struct Case {
        const char* title;
        LocalNetworkState network;
        std::optional<AccessStatus> media;
        std::optional<std::string> label;
    } cases[] = {
        {"Camera", LocalNetworkState::Unasked, AccessStatus::NotAsked, "Allow…"},
        {"Microphone", LocalNetworkState::Unasked, AccessStatus::Denied, "Open Settings"},
        {"Camera", LocalNetworkState::Unasked, AccessStatus::Allowed, std::nullopt},
        {"Microphone", LocalNetworkState::Unasked, AccessStatus::Restricted, std::nullopt},
        {"Local network", LocalNetworkState::Unasked, std::nullopt, "Allow…"},
        {"Local network", LocalNetworkState::Unreachable, std::nullopt, "Check again"},
        {"Local network", LocalNetworkState::Testing, std::nullopt, std::nullopt},
        {"Local network", LocalNetworkState::Reachable, std::nullopt, std::nullopt},
        {"Disk space", LocalNetworkState::Unasked, AccessStatus::NotAsked, std::nullopt},
    };
    for (const auto& c : cases) {
        auto action = app::permission_action(c.title, c.network, c.media);
        // Both sides are optionals, so a button that shouldn't be there, a missing one and a wrong
        // label all fail in the same comparison.
        EXPECT_EQ(action ? std::optional(action->label) : std::nullopt, c.label) << c.title;
    }
    // The camera's and microphone's buttons share their labels, so the label can't tell which
    // device a button acts on; the kind has to follow the title.
    EXPECT_EQ(app::permission_action("Microphone", LocalNetworkState::Unasked, AccessStatus::Denied)->kind,
              app::AccessKind::Microphone);
    EXPECT_EQ(app::permission_purpose("Local network"), "Carries the teleprompter and Preview's sound, as NDI.");
}

TEST(Permissions, AllowAllQueuesOnlyTheAskingButtonsInRowOrder) {
    std::vector<app::StatusCheck> rows = {{"Camera", cs::Warning{"x"}}, {"Microphone", cs::Warning{"y"}},
                                          {"Local network", cs::Warning{"z"}}};
    // Three warning rows give two asks: the camera is NotAsked and the network Unasked, while the
    // denied microphone's button would be "Open Settings", which asks nothing.
    auto asks = app::allow_all_asks(rows, LocalNetworkState::Unasked, AccessStatus::NotAsked, AccessStatus::Denied);
    ASSERT_EQ(asks.size(), 2u) << "a denied microphone is not asked again";
    EXPECT_EQ(asks[0].button, PermissionButton::AskMedia);
    EXPECT_EQ(asks[0].kind, app::AccessKind::Camera);
    EXPECT_EQ(asks[1].button, PermissionButton::AskNetwork);
    // An unreachable network does have a button, "Check again", but that one repeats a test and
    // asks for nothing, so the queue stays empty.
    EXPECT_TRUE(app::allow_all_asks(rows, LocalNetworkState::Unreachable, AccessStatus::Allowed, AccessStatus::Allowed)
                    .empty());
}

TEST(Permissions, TheAnswerComesFromTheDevicesAccessChecks) {
    // Each number is the result of one device's access check: 0 for granted, otherwise the errno.
    // No numbers means no device, which is a different answer from a refused one.
    EXPECT_EQ(app::media_access::status_from_access({}), std::nullopt);
    EXPECT_EQ(app::media_access::status_from_access({EACCES, 0}), AccessStatus::Allowed) << "one device is enough";
    EXPECT_EQ(app::media_access::status_from_access({EBUSY}), AccessStatus::Allowed) << "in use by OBS, still allowed";
    EXPECT_EQ(app::media_access::status_from_access({EACCES, EACCES}), AccessStatus::Denied);
    // EPERM and EACCES are kept apart: the first reads as blocked by whoever manages the computer,
    // the second as turned off.
    EXPECT_EQ(app::media_access::status_from_access({EPERM}), AccessStatus::Restricted);
}

// Opening a camera's node wakes it from its power saving: the check looks at the nodes' permissions
// and never opens one (inotify sees every open in the folder).
TEST(Permissions, TheCameraCheckNeverOpensADeviceNode) {
    test_support::TempDir devices;
    // Each stream is a temporary that closes within its own statement. The files are therefore
    // written and closed before the watch is added below, and creating them leaves no open events
    // in the queue.
    for (const char* name : {"video0", "video1", "audio0"}) std::ofstream(devices.path() / name) << "node";
    std::filesystem::permissions(devices.path() / "video1", std::filesystem::perms::none);
    // Without IN_NONBLOCK the read loop below would wait forever once the queue is empty; with it,
    // read returns -1 and the loop ends.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, devices.path().c_str(), IN_OPEN), 0);

    auto checks = app::media_access::camera_access(devices.path());
    // Sorting makes the test independent of the order in which the folder is listed: errno values
    // are positive, so the usable node's 0 comes first and the refused node's EACCES last.
    std::sort(checks.begin(), checks.end());
    ASSERT_EQ(checks.size(), 2u) << "only the video nodes count";
    EXPECT_EQ(checks.front(), 0);
    // Root passes access checks whatever the mode bits say, so the refusal can only be expected of
    // other users.
    if (geteuid() != 0) EXPECT_EQ(checks.back(), EACCES) << "a node this user may not use";

    // Listing the folder opens the folder itself; no node may be opened.
    alignas(inotify_event) char events[4096];
    std::vector<std::string> opened;
    // One read can return several events, and more may be waiting after it, so reading goes on
    // until nothing is left.
    for (auto got = read(watch, events, sizeof events); got > 0; got = read(watch, events, sizeof events))
        for (char* at = events; at < events + got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            // Listing the folder is reported with IN_ISDIR and is left out. An event with no name
            // has a len of 0 and is noted as "?", so it still fails the test.
            if (!(event->mask & IN_ISDIR)) opened.emplace_back(event->len ? event->name : "?");
            // The name after each header varies in length and len includes its padding, so the
            // next event starts at header plus len.
            at += sizeof(inotify_event) + event->len;
        }
    close(watch);
    EXPECT_TRUE(opened.empty()) << "opened: " << testing::PrintToString(opened);
    EXPECT_TRUE(app::media_access::camera_access(devices.path() / "missing").empty());
}

namespace {

// An NDI runtime that sends for real only to its own finder: the announced source shows up
// under a machine name after a number of searches, each search taking two seconds.
class LoopbackRuntime : public ndi::Runtime {
public:
    LoopbackRuntime(std::string machine, int searches_until_seen, bool can_send = true)
        : machine_(std::move(machine)), until_(searches_until_seen), can_send_(can_send) {}
    std::vector<ndi::NdiSource> find_sources(std::chrono::milliseconds duration) override {
        // Time moves only here, by the length of the search asked for, so a check lasting 30 s
        // finishes without any real waiting.
        clock += duration;
        ++searches;
        // This unrelated source is there from the first search on, so a check content with just
        // any source would succeed too early and fail the counts below.
        std::vector<ndi::NdiSource> seen = {{"OTHER (OBS Preview)", ""}};
        // The search is counted before this comparison, so a value of 3 shows the source in the
        // third search, and only if it was announced before.
        if (announced_ && searches >= until_) seen.push_back({machine_ + " (" + announced_name + ")", ""});
        return seen;
    }
    std::expected<std::unique_ptr<ndi::VideoLink>, std::string> open_video(const ndi::NdiSource&) override {
        return std::unexpected(std::string("no video here"));
    }
    std::expected<std::shared_ptr<void>, std::string> announce(const std::string& name) override {
        if (!can_send_) return std::unexpected(std::string("sender failed"));
        announced_ = true;
        announced_name = name;
        return std::make_shared<int>(0);
    }
    std::chrono::steady_clock::time_point clock{};
    int searches = 0;
    std::string announced_name;

private:
    std::string machine_;
    int until_;
    bool can_send_;
    bool announced_ = false;
};

bool check(LoopbackRuntime& runtime) {
    // The clock is read through the reference at each call, so the check sees the time its own
    // searches have used up.
    return ndi::run_network_check(&runtime, [&] { return runtime.clock; });
}

}  // namespace

TEST(NetworkCheck, SeesTheTestFeedWhicheverMachineNamesIt) {
    LoopbackRuntime soon("STUDIO-PC.local.", 3);
    EXPECT_TRUE(check(soon));
    EXPECT_EQ(soon.announced_name, "Korvane network check");
    EXPECT_EQ(soon.searches, 3);

    // The machine NDI names needn't be this system's host name, and another computer's check seen
    // at the same time proves discovery works as well.
    LoopbackRuntime elsewhere("OTHER-PC", 1);
    EXPECT_TRUE(check(elsewhere));
    EXPECT_EQ(elsewhere.searches, 1);

    // At two seconds a search, 15 searches use up the 30 s, so a source that would appear in the
    // 16th comes too late.
    LoopbackRuntime late("STUDIO-PC", 16);
    EXPECT_FALSE(check(late));
    EXPECT_EQ(late.searches, 15) << "searches until 30 s have passed";

    LoopbackRuntime no_sender("STUDIO-PC", 1, false);
    EXPECT_FALSE(check(no_sender));
    EXPECT_EQ(no_sender.searches, 0) << "answers at once when it can't send";
    EXPECT_FALSE(ndi::run_network_check(nullptr, [] { return std::chrono::steady_clock::now(); }));
}

TEST(NetworkCheck, WithoutARuntimeTheThreadAnswersFalse) {
    auto channel = std::make_shared<Channel<bool>>();
    // The answer is read right after this call with no waiting, so false has to be in the channel
    // by the time it returns.
    ndi::network_check(Sender<bool>(channel));
    EXPECT_EQ(channel->try_recv(), std::optional(false));
}

// The App stops its checks when it ends: a stopped check searches no more and answers nothing.
TEST(NetworkCheck, AStoppedCheckSearchesNoMoreAndAnswersNothing) {
    std::stop_source stopped;
    // The stop is requested before either check starts, so both get a token that is already
    // stopped.
    stopped.request_stop();
    LoopbackRuntime soon("STUDIO-PC", 3);
    EXPECT_FALSE(ndi::run_network_check(&soon, [&] { return soon.clock; }, stopped.get_token()));
    EXPECT_EQ(soon.searches, 0);

    auto channel = std::make_shared<Channel<bool>>();
    ndi::network_check(Sender<bool>(channel), stopped.get_token());
    // An empty channel is what tells a stopped check from a failed one, which would have sent
    // false.
    EXPECT_EQ(channel->try_recv(), std::nullopt);
}

TEST(NetworkCheck, HostNamesCompareAsNdiWritesThem) {
    // Capitals, the closing dot and both ".local" endings go, so the different spellings of one
    // computer compare equal.
    EXPECT_EQ(ndi::normalised_host("Studio.LOCAL.local."), "studio");
    EXPECT_TRUE(ndi::source_on_host({"STUDIO (Korvane network check)", ""}, "studio.local"));
    // With nothing before the bracket there is no machine name, and an empty name must not match a
    // host.
    EXPECT_FALSE(ndi::source_on_host({" (Korvane network check)", ""}, "studio"));
}

TEST(OpenLink, OnlyHttpsLinksAreHandedOn) {
    EXPECT_FALSE(app::open_https_link("http://obsproject.com/download"));
    EXPECT_FALSE(app::open_https_link("file:///etc/passwd"));
    // This link and the next have the right scheme and are still refused: one names no host, the
    // other contains a space.
    EXPECT_FALSE(app::open_https_link("https://"));
    EXPECT_FALSE(app::open_https_link("https://x.org/a b"));
}
