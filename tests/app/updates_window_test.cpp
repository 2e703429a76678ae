// The Check for Updates window over an offered release: its refusals, the installation's
// progress from a release server on 127.0.0.1 into a temporary PREFIX, and "Restart and update"
// leaving the update to the exit step.
#include "app/onboarding/updates_window.h"
#include "headless.h"
#include "self_update/download.h"
#include "support/http_serving.h"
#include "support/eventually.h"
#include "support/temp_dir.h"
#include "support/update_test_trust.h"
#include "support/zip_fixtures.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <imgui.h>

#include <thread>

namespace fs = std::filesystem;

namespace {

// Holds what must outlive a single frame: checks carries the offer, the probe's answer and the
// installation's state from one frame to the next, while drawn is only the latest frame.
struct WindowRig {
    app_test::Headless context;
    app::UpdateChecks checks;
    app::ui::Recorder drawn;
    bool restart = false;
    // One frame of the window, pressing what is named.
    void frame(std::set<std::string> press = {}, bool busy = false) {
        // Emptied before each frame, so a look-up can't match something an earlier frame drew.
        // Fetch items again after each frame instead of keeping their pointers.
        drawn = {};
        drawn.press = std::move(press);
        app::ui::set_recorder(&drawn);
        ImGui::NewFrame();
        // The call stands left of the ||, so the window is drawn even when restart is already
        // true, and one accepted press stays noted over later frames.
        restart = app::show_updates_window(checks, busy, "korvane.app") || restart;
        ImGui::Render();
        app::ui::set_recorder(nullptr);
    }
    const app::ui::DrawnItem* button(const std::string& label) const { return drawn.find(label, "button"); }
};

// The default checksum has the 64 hex digits of a SHA-256 but belongs to no real file; it serves
// where nothing is downloaded. Passing std::nullopt makes a release without a checksum.
self_update::Available release(std::optional<std::string> sha = std::string(64, 'a')) {
    return {"1.2.0", "https://downloads.example/Korvane-1.2.0.zip", "Faster", std::move(sha), std::nullopt};
}

}  // namespace

TEST(UpdatesWindow, TheUpdateButtonSaysWhyItCannotRun) {
    WindowRig rig;
    rig.checks.window = self_update::UpdateCheck(release());
    // The test program itself is no installed copy: the real probe says so.
    rig.frame();
    ASSERT_NE(rig.button("⬆ Update to 1.2.0"), nullptr);
    EXPECT_FALSE(rig.button("⬆ Update to 1.2.0")->enabled);
    EXPECT_EQ(rig.button("⬆ Update to 1.2.0")->hover, "This copy of Korvane isn't an installed app (a development build).");
    EXPECT_NE(rig.button("⬇ Download page…"), nullptr);

    // Put in place of the probe's answer, so the busy flag is the reason left for refusing.
    rig.checks.install_place = korvane::Result<fs::path>(fs::path("/opt/k"));
    rig.frame({}, true);
    EXPECT_EQ(rig.button("⬆ Update to 1.2.0")->hover, "Not while streaming or recording: updating closes Korvane.");
    // A failed try while a stream runs: the reason stands above the button, not only in its hover.
    rig.checks.install = app::self_install::Failed{"the download stopped"};
    rig.frame({}, true);
    EXPECT_TRUE(rig.drawn.has("Not while streaming or recording: updating closes Korvane."));
    EXPECT_TRUE(rig.drawn.has("⚠ the download stopped"));
    // Back to Idle, so that an installation started by the press below would show as another
    // state.
    rig.checks.install = app::self_install::Idle{};
    rig.checks.window = self_update::UpdateCheck(release(std::nullopt));
    rig.frame({"⬆ Update to 1.2.0"});
    EXPECT_FALSE(rig.button("⬆ Update to 1.2.0")->enabled);
    EXPECT_TRUE(std::holds_alternative<app::self_install::Idle>(rig.checks.install));

    // 1'572'864 bytes are 1.5 × 1,048,576, shown rounded as 2. A total of 0 reads like an unknown
    // total: the "of" part is left out.
    EXPECT_EQ(app::download_bar_text(1'572'864, 3'145'728), "Downloading 2 of 3 MB");
    EXPECT_EQ(app::download_bar_text(1'572'864, 0), "Downloading 2 MB");
    EXPECT_EQ(app::download_bar_text(0, std::nullopt), "Downloading 0 MB");
}

TEST(UpdatesWindow, UpdateDownloadsChecksAndStagesThenRestartLeavesItToTheExit) {
    test_support::IsolatedHome home;
    test_support::TempDir archive_dir;
    test_support::write_zip(archive_dir.path() / "r.zip", {{"bin/korvane", "#!/bin/sh\n", 0100755}});
    // The served bytes and the checksum come from the same file, so the download matches what the
    // release promises.
    const std::string body = test_support::read_file(archive_dir.path() / "r.zip");
    const std::string sha = *self_update::file_sha256(archive_dir.path() / "r.zip");
    httplib::Server server;
    server.Get("/Korvane-1.2.0.zip", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(body, "application/zip");
    });
    // Binding gives the port before the server thread starts, so the URL below can be built
    // without waiting.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread = test_support::serve_in_background(server);

    test_support::TempDir prefix;
    // An installed copy as the update finds it: a folder per version and a relative link, current,
    // naming the one in use.
    test_support::write_file(prefix.path() / "versions/1.1.17/bin/korvane", "old");
    fs::create_directory_symlink("versions/1.1.17", prefix.path() / "current");
    WindowRig rig;
    rig.checks.trust = test_support::update_test_trust();
    // Stands in for the real probe, which would refuse the test program as no installed copy.
    rig.checks.probe_install_place = [&] { return korvane::Result<fs::path>(prefix.path()); };
    auto offered = release(sha);
    offered.url = "http://127.0.0.1:" + std::to_string(port) + "/Korvane-1.2.0.zip";
    // The signature is made over this archive's checksum and goes with the test trust set above;
    // change one and the others must follow.
    offered.signature = test_support::update_test_signature(sha);
    rig.checks.window = self_update::UpdateCheck(offered);

    // The first frame runs the probe and keeps its answer. The checks after it go in two steps: an
    // answer exists, then the answer is a path and not an error.
    rig.frame();
    ASSERT_TRUE(rig.checks.install_place.has_value());
    ASSERT_TRUE(rig.checks.install_place->has_value()) << rig.checks.install_place->error();
    ASSERT_TRUE(rig.button("⬆ Update to 1.2.0")->enabled) << rig.button("⬆ Update to 1.2.0")->hover;
    rig.frame({"⬆ Update to 1.2.0"});
    EXPECT_FALSE(std::holds_alternative<app::self_install::Idle>(rig.checks.install));
    // Each try draws a new frame, since the text looked for can only appear in a frame drawn after
    // the state has changed.
    ASSERT_TRUE(test_support::eventually([&] {
        rig.frame();
        return rig.drawn.has("✓ 1.2.0 is ready.");
    })) << "the installation never reached Ready";
    // The new version already lies beside the old one before any restart is asked for.
    EXPECT_TRUE(fs::exists(prefix.path() / "versions/1.2.0/bin/korvane"));

    // The same press twice, busy and then not, shows that the busy flag alone holds it back and
    // that a refused press leaves the update ready.
    rig.frame({"Restart and update"}, true);
    EXPECT_FALSE(rig.restart) << "not while streaming or recording";
    rig.frame({"Restart and update"});
    EXPECT_TRUE(rig.restart);
    rig.frame();
    EXPECT_TRUE(rig.drawn.has("The update installs when Korvane closes."));
    const auto* scheduled = std::get_if<app::self_install::Scheduled>(&rig.checks.install);
    ASSERT_NE(scheduled, nullptr);
    // After the press the state only names the staged folder, and current still points to 1.1.17.
    EXPECT_EQ(scheduled->staged.staged, prefix.path() / "versions/1.2.0");
    EXPECT_EQ(fs::read_symlink(prefix.path() / "current"), "versions/1.1.17") << "the exit step flips it";
    // Stop comes before join: the thread is serving until the server is told to stop, so joining
    // first would wait forever.
    server.stop();
    thread.join();
}
