// The NDI Multiview and the Teleprompter in the running App (drawn inside the main window here):
// tiles added, picked, removed and added in one frame; the Teleprompter broadcast on an
// in-process NDI runtime, shown in a Multiview tile until it stops; no runtime, and both
// say so.
#include "app/monitors/monitor_desk.h"
#include "app/monitors/monitor_feeds.h"
#include "app/monitors/monitor_windows.h"
#include "support/app_on_fake_obs.h"
#include "support/eventually.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <thread>

namespace {

using namespace std::chrono_literals;

// A network of the senders of this process: each sends its last picture to its receivers.
struct OwnSenders : ndi::Runtime {
    // Runtime, links and senders each hold this through a shared_ptr, so a link or sender that
    // outlives the runtime still has a valid lock and map.
    struct Network {
        std::mutex lock;
        // A name is here from its sender's first picture until that sender is destroyed; opening a
        // sender alone adds nothing.
        std::map<std::string, ndi::Picture> last;  // by listed name
    };
    std::shared_ptr<Network> network = std::make_shared<Network>();
    std::vector<ndi::NdiSource> find_sources(std::chrono::milliseconds) override {
        // The camera is listed without any sender and comes first; the map's names follow in
        // sorted order. With one sender, the camera is index 0 and the sender index 1.
        std::vector<ndi::NdiSource> sources{{"STUDIO (Camera 2)", ""}};
        std::lock_guard hold(network->lock);
        for (const auto& [name, picture] : network->last) sources.push_back({name, ""});
        return sources;
    }
    struct Link : ndi::VideoLink {
        std::shared_ptr<Network> network;
        std::string name;
        std::optional<ndi::Picture> capture(std::chrono::milliseconds wait) override {
            // The sleep paces a receiver that polls in a loop, and comes before the lock so that a
            // waiting receiver doesn't hold up the senders.
            std::this_thread::sleep_for(std::min(wait, std::chrono::milliseconds(20)));
            // 4 × 2 pixels of 4 bytes make the 32 bytes; the size also tells this picture apart
            // from a broadcast one.
            if (name == "STUDIO (Camera 2)") return ndi::Picture{4, 2, std::vector<std::uint8_t>(32, 90)};
            std::lock_guard hold(network->lock);
            auto found = network->last.find(name);
            // Nothing sent yet and sender gone look the same here. The link stays usable and
            // delivers again once that name sends.
            if (found == network->last.end()) return std::nullopt;
            return found->second;
        }
    };
    // Opening succeeds for any name, listed or not; a missing source only shows as an empty
    // capture.
    std::expected<std::unique_ptr<ndi::VideoLink>, std::string> open_video(const ndi::NdiSource& source) override {
        auto link = std::make_unique<Link>();
        link->network = network;
        link->name = source.name;
        return link;
    }
    struct Sender : ndi::VideoSender {
        std::shared_ptr<Network> network;
        std::string name;
        ~Sender() override {
            std::lock_guard hold(network->lock);
            network->last.erase(name);
        }
        // The pixels are copied, so the caller's buffer need only last for the call. Rows are read
        // as tightly packed: 1080 × 1920 × 4 is 8,294,400 bytes.
        void send_bgra(std::uint32_t w, std::uint32_t h, const std::uint8_t* bgra, int) override {
            std::lock_guard hold(network->lock);
            network->last[name] = ndi::Picture{w, h, std::vector<std::uint8_t>(bgra, bgra + std::size_t(w) * h * 4)};
        }
    };
    std::expected<std::unique_ptr<ndi::VideoSender>, std::string> open_sender(const std::string& name) override {
        auto sender = std::make_unique<Sender>();
        sender->network = network;
        // The listed name differs from the one asked for: "Korvane Teleprompter" is found as
        // "STUDIO (Korvane Teleprompter)".
        sender->name = "STUDIO (" + name + ")";
        return sender;
    }
    bool announced(const std::string& name) {
        std::lock_guard hold(network->lock);
        return network->last.contains(name);
    }
};

}  // namespace

struct NdiWindowsTest : ::testing::Test {
    test_support::AppOnFakeObs rig;
    // Runs before the rig is destroyed, and keeps one test's runtime from reaching the next.
    void TearDown() override { ndi::install_runtime_for_tests(nullptr); }
    // Takes two frames, one to press the menu and one to press its entry. The mouse then goes to
    // ImGui's "no mouse" position, so later frames hover nothing.
    void in_menu(const std::string& label) {
        ImGui::GetIO().MousePos = ImVec2(120, 8);
        rig.ui.frame(rig.a(), {"Monitors"});
        rig.ui.frame(rig.a(), {label});
        ImGui::GetIO().MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
    }
    // Call this only once in_menu has opened a window: the pointer is dereferenced as it comes.
    const app::MonitorWindows& windows() { return *rig.a().monitor_desk().monitor_windows_if_made(); }
    // False means the search was still running after ten seconds. No frame is drawn while waiting.
    bool searched() {
        rig.a().monitor_desk().search_ndi_sources();
        return test_support::eventually([&] { return !rig.a().monitor_desk().searching_ndi_sources(); }, 10s);
    }
};

TEST_F(NdiWindowsTest, TheTeleprompterBroadcastShowsInAMultiviewTileUntilItStops) {
    auto runtime = std::make_shared<OwnSenders>();
    ndi::install_runtime_for_tests(runtime);
    rig.start({});
    in_menu("📢 Teleprompter");
    ASSERT_TRUE(windows().teleprompter_open);
    rig.ui.drawn.type["Script:"] = "Good evening";
    rig.frame();
    EXPECT_EQ(windows().prompter_state->text, "Good evening");
    EXPECT_TRUE(rig.ui.drawn.has("📡 Start Broadcasting"));
    rig.ui.frame(rig.a(), {"📡 Start Broadcasting"});
    ASSERT_TRUE(windows().prompter_output);
    // The output exists as soon as the button is pressed, but the name is announced only with the
    // first picture, hence the wait.
    ASSERT_TRUE(test_support::eventually([&] { return runtime->announced("STUDIO (Korvane Teleprompter)"); }, 10s));
    rig.frame();
    EXPECT_TRUE(rig.ui.drawn.has("⏹ Stop Broadcasting"));
    EXPECT_TRUE(rig.ui.drawn.has(
        "Broadcasting as \"Korvane Teleprompter\" — view it in NDI Multiview or any NDI receiver app on the same network."));

    // The NDI Multiview: two tiles, the second on the Teleprompter.
    in_menu("📡 NDI Multiview");
    ASSERT_TRUE(windows().ndi_multiview_open);
    // The search has to follow the announcement, or the list would hold the camera alone and index
    // 1 below would pick nothing.
    ASSERT_TRUE(searched());
    rig.ui.frame(rig.a(), {"+ Add Tile"});
    rig.ui.frame(rig.a(), {"+ Add Tile"});
    ASSERT_EQ(windows().multiview_tiles.size(), 2u);
    rig.ui.drawn.enter["ndi_multiview_tile_0"] = 0;  // STUDIO (Camera 2)
    rig.ui.drawn.enter["ndi_multiview_tile_1"] = 1;  // the Teleprompter
    rig.frame();
    ASSERT_TRUE(windows().multiview_tiles[1].source);
    EXPECT_EQ(windows().multiview_tiles[1].source->name, "STUDIO (Korvane Teleprompter)");
    // The picture arrives over several frames. Its portrait 1080 × 1920 shows that it is the
    // Teleprompter's and not the camera's 4 × 2.
    ASSERT_TRUE(rig.ui.frames_until(rig.a(), [&] { return windows().multiview_tiles[1].picture.texture.has_value(); }, 10s));
    EXPECT_EQ(windows().multiview_tiles[1].picture.width, 1080u);
    EXPECT_EQ(windows().multiview_tiles[1].picture.height, 1920u);

    // "✕" on the first and "+ Add Tile" in one frame: the removal first, the new tile last.
    rig.ui.frame(rig.a(), {"✕##ndi_multiview_tile_0", "+ Add Tile"});
    ASSERT_EQ(windows().multiview_tiles.size(), 2u);
    ASSERT_TRUE(windows().multiview_tiles[0].source);
    EXPECT_EQ(windows().multiview_tiles[0].source->name, "STUDIO (Korvane Teleprompter)");
    // The tile keeps its texture when it moves from index 1 to 0; no further frame is drawn to
    // fetch it again.
    EXPECT_TRUE(windows().multiview_tiles[0].picture.texture);
    EXPECT_FALSE(windows().multiview_tiles[1].source);

    // Stopping the broadcast takes the source off the network.
    rig.ui.frame(rig.a(), {"⏹ Stop Broadcasting"});
    EXPECT_FALSE(windows().prompter_output);
    // Checked without waiting: the sender must be destroyed by the end of the frame that pressed
    // Stop, since its destructor removes the name.
    EXPECT_FALSE(runtime->announced("STUDIO (Korvane Teleprompter)"));
    rig.frame();
    EXPECT_TRUE(rig.ui.drawn.has("📡 Start Broadcasting"));
    EXPECT_EQ(windows().prompter_state->text, "Good evening") << "the script stays";
}

TEST_F(NdiWindowsTest, TheOrientationWaitsForTheBroadcastToStop) {
    ndi::install_runtime_for_tests(std::make_shared<OwnSenders>());
    rig.start({});
    in_menu("📢 Teleprompter");
    rig.ui.frame(rig.a(), {"Landscape"});
    EXPECT_TRUE(windows().prompter_state->landscape);
    rig.ui.frame(rig.a(), {"📡 Start Broadcasting"});
    // The same press works further down once the broadcast has stopped, so it is the broadcast
    // that holds the orientation here.
    rig.ui.frame(rig.a(), {"Portrait"});
    EXPECT_TRUE(windows().prompter_state->landscape) << "not while broadcasting";
    rig.ui.frame(rig.a(), {"⏸ Pause"});
    EXPECT_FALSE(windows().prompter_state->scrolling);
    rig.frame();
    EXPECT_TRUE(rig.ui.drawn.has("▶ Play"));
    rig.ui.frame(rig.a(), {"⏹ Stop Broadcasting"});
    rig.ui.frame(rig.a(), {"Portrait"});
    EXPECT_FALSE(windows().prompter_state->landscape);
}

TEST_F(NdiWindowsTest, WithoutARuntimeBothWindowsSaySo) {
    ndi::install_runtime_for_tests(nullptr);
    rig.start({});
    in_menu("📡 NDI Multiview");
    in_menu("📢 Teleprompter");
    rig.frame();
    std::size_t said = 0;
    // Keeps the whole label, prefix included, so the last line expects "Can't broadcast: NDI
    // unavailable: " and then the reason.
    std::string why;
    for (const auto& item : rig.ui.drawn.items)
        if (item.label.starts_with("NDI unavailable: ")) ++said, why = item.label;
    EXPECT_EQ(said, 2u);
    // Its broadcast isn't started, and the window says it can't, and why.
    rig.ui.frame(rig.a(), {"📡 Start Broadcasting"});
    EXPECT_FALSE(windows().prompter_output);
    // The refusal is looked for in a new frame, after the one that took the press.
    rig.frame();
    EXPECT_FALSE(rig.ui.drawn.has("⏹ Stop Broadcasting"));
    EXPECT_TRUE(rig.ui.drawn.has("Can't broadcast: " + why));
}
