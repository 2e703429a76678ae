// Korvane under Xvfb with no OBS connected: the set-up screen's connection card, the window
// title, and a stop from outside that closes the window the way its close button does.
#include "support/build_paths.h"
#include "korvane_window.h"
#include "process/child_process.h"
#include "support/obs_instance.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stb_image.h>
#include <sys/wait.h>

#include <thread>

using namespace test_support;
using namespace std::chrono_literals;
using gui_test::run;

namespace {

// How many pixels of the rectangle differ clearly from the theme's base colour #1e1e2e.
int marked_pixels(const unsigned char* pixels, int width, int x0, int y0, int w, int h) {
    int count = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const unsigned char* p = pixels + (y * width + x) * 3;
            if (std::abs(p[0] - 0x1e) + std::abs(p[1] - 0x1e) + std::abs(p[2] - 0x2e) > 60) ++count;
        }
    return count;
}

}  // namespace

TEST(ConnectionCard, ShowsWhileDisconnectedAndAStopClosesTheWindow) {
    Xvfb xvfb;
    TempDir home;
    auto pid = gui_test::start_korvane(xvfb, home, "1280x720");
    ASSERT_TRUE(pid) << pid.error();

    std::string info = gui_test::wait_for_window(gui_test::untitled_title, xvfb.display());
    ASSERT_NE(info.find("Width: 1280"), std::string::npos) << info;

    // The card sits in the middle of the window; the window's corners stay empty.
    std::string shot = test_support::built_program("connection-card.png");
    int card = 0, corner = 0;
    auto deadline = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < deadline) {
        run({"import", "-window", "root", "-crop", "1280x720+0+0", shot}, xvfb.display());
        int w = 0, h = 0, n = 0;
        if (unsigned char* pixels = stbi_load(shot.c_str(), &w, &h, &n, 3)) {
            if (w == 1280 && h == 720) {
                card = marked_pixels(pixels, w, 400, 280, 480, 160);
                corner = marked_pixels(pixels, w, 20, 20, 300, 160);
            }
            stbi_image_free(pixels);
            if (card > 500 && corner == 0) break;  // drawn (before the first frame it is black)
        }
        std::this_thread::sleep_for(500ms);
    }
    EXPECT_GT(card, 500) << "the card's texts and button, see " << shot;
    EXPECT_EQ(corner, 0) << "no top bar on the set-up screen";

    // SIGTERM with nothing unsaved: the window closes and the exit step runs.
    ::kill(*pid, SIGTERM);
    int status = 0;
    bool ended = false;
    deadline = std::chrono::steady_clock::now() + 15s;
    while (std::chrono::steady_clock::now() < deadline) {
        if (::waitpid(*pid, &status, WNOHANG) == *pid) {
            ended = true;
            break;
        }
        std::this_thread::sleep_for(100ms);
    }
    if (!ended) process::stop(*pid, SIGKILL, 5s);
    ASSERT_TRUE(ended) << "Korvane should close on SIGTERM";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}
