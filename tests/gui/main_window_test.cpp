// The real main window under Xvfb: size from KORVANE_WINDOW_SIZE, title, first log line, theme.
#include "support/build_paths.h"
#include "korvane_window.h"
#include "process/child_process.h"
#include "support/obs_instance.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stb_image.h>

#include <array>
#include <regex>
#include <thread>

using namespace test_support;
using namespace std::chrono_literals;

using gui_test::run;

TEST(MainWindow, OpensAtTheRequestedSizeWithTheDarkTheme) {
    Xvfb xvfb;
    TempDir home;
    auto pid = gui_test::start_korvane(xvfb, home, " 1280 X 720 ");
    ASSERT_TRUE(pid) << pid.error();

    std::string info = gui_test::wait_for_window(gui_test::untitled_title, xvfb.display());
    EXPECT_NE(info.find("Width: 1280"), std::string::npos) << info;
    EXPECT_NE(info.find("Height: 720"), std::string::npos) << info;

    // The first frames can take a while on a loaded machine (software GL, font atlas): take
    // screenshots until the theme's colour shows, far from any text: Mocha base #1e1e2e.
    std::string shot = test_support::built_program("main-window.png");
    std::array<int, 3> pixel{};
    auto deadline = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < deadline) {
        run({"import", "-window", "root", "-crop", "1280x720+0+0", shot}, xvfb.display());
        int w = 0, h = 0, n = 0;
        if (unsigned char* pixels = stbi_load(shot.c_str(), &w, &h, &n, 3)) {
            const unsigned char* p = pixels + (600 * w + 1000) * 3;
            pixel = {p[0], p[1], p[2]};
            stbi_image_free(pixels);
            if (pixel != std::array<int, 3>{0, 0, 0}) break;
        }
        std::this_thread::sleep_for(500ms);
    }
    EXPECT_NEAR(pixel[0], 0x1e, 2);
    EXPECT_NEAR(pixel[1], 0x1e, 2);
    EXPECT_NEAR(pixel[2], 0x2e, 2);

    process::stop(*pid, SIGTERM, 5s);
    std::string log = read_file(home / "logs/app.log");
    EXPECT_TRUE(std::regex_search(log, std::regex(R"(^\[[^\]]+\] --- session start: korvane v1\.1\.17 ---\n)"))) << log;
}
