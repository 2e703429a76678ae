// The browser render check's own rules: which centre pixel counts as magenta, and where its
// test page is written.
#include "obs/render_probe.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

TEST(RenderProbe, CentrePixelWithin24OfMagentaPasses) {
    EXPECT_TRUE(obs::probe_pixel_is_magenta(240, 20, 250));
    EXPECT_TRUE(obs::probe_pixel_is_magenta(255, 0, 255));
    EXPECT_FALSE(obs::probe_pixel_is_magenta(220, 0, 255));
    EXPECT_FALSE(obs::probe_pixel_is_magenta(255, 25, 255));
    EXPECT_FALSE(obs::probe_pixel_is_magenta(255, 255, 255));
}

TEST(RenderProbe, TestPageIsWrittenPrivatelyAndNeverThroughALink) {
    test_support::TempDir temp;
    test_support::ScopedEnv env("XDG_RUNTIME_DIR", std::nullopt);
    env.set("TMPDIR", temp.path().string());
    auto page = obs::write_render_probe_page();
    ASSERT_TRUE(page) << page.error();
    EXPECT_EQ(page->filename(), "korvane-render-probe.html");
    EXPECT_EQ(fs::status(page->parent_path()).permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(*page).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    std::ifstream in(*page);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "<html><body style=\"margin:0;background:rgb(255,0,255)\"></body></html>");

    // A link planted at the page's name: the write is refused and the target untouched.
    fs::remove(*page);
    auto target = temp.path() / "precious";
    std::ofstream(target) << "keep me";
    fs::create_symlink(target, *page);
    EXPECT_FALSE(obs::write_render_probe_page());
    EXPECT_EQ(fs::file_size(target), 7u);
}
