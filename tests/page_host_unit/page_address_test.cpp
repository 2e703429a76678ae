// Which pages the page host loads as root, and the browser's command line.
#include "page_host/browser_command.h"
#include "page_host/page_address.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(PageAddress, AsRootOnlyPagesOnThisComputerLoad) {
    struct Case {
        const char* address;
        bool loads;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080/page.html", true},
        {"https://127.0.0.1/", true},
        {"http://127.1.2.3/x", true},
        {"http://localhost/x", true},
        {"HTTP://LOCALHOST:9/x", true},
        {"http://[::1]:8080/", true},
        {"file:///root/.local/share/korvane/scroll/page.html", true},
        {"about:blank", true},
        {"https://example.com/", false},
        {"http://127.0.0.1.example.com/", false},
        {"http://example.com@evil/", false},
        {"http://user@127.0.0.1/", true},
        {"http://127.0.0.1@example.com/", false},
        {"https://localhost.example.com/", false},
        {"ftp://127.0.0.1/", false},
        {"javascript:alert(1)", false},
    };
    for (const auto& c : cases) {
        // An empty result means the page may load; otherwise the optional holds the message, whose
        // wording is checked below.
        auto refusal = page_host::page_address_refusal(c.address, true);
        EXPECT_EQ(!refusal.has_value(), c.loads) << c.address;
        if (refusal) EXPECT_NE(refusal->find("loads only pages on this computer (127.0.0.1)"), std::string::npos);
        // Without root, even the ftp and javascript rows must pass, so the restriction hangs on
        // the second argument alone.
        EXPECT_FALSE(page_host::page_address_refusal(c.address, false).has_value()) << c.address;
    }
}

TEST(BrowserCommand, KeepsTheSandboxUnlessToldAndNeverSlowsAPageOutOfSight) {
    page_host::BrowserLaunch launch;
    launch.address = "http://127.0.0.1:1/p.html";
    launch.window_class = "korvane-page-1-1";
    launch.width = 1280;
    launch.height = 720;
    // y stays at its default, which is why --window-position=1344,0 is expected below.
    launch.x = 1344;
    launch.profile = "/tmp/profile";
    auto has = [](const std::vector<std::string>& argv, const std::string& arg) {
        return std::ranges::find(argv, arg) != argv.end();
    };
    auto argv = page_host::browser_command(launch);
    EXPECT_EQ(argv.front(), "chromium");
    for (const char* arg : {"--app=http://127.0.0.1:1/p.html", "--user-data-dir=/tmp/profile", "--class=korvane-page-1-1",
                            "--window-size=1280,720", "--window-position=1344,0", "--no-first-run",
                            "--disable-extensions", "--disable-renderer-backgrounding",
                            "--disable-backgrounding-occluded-windows"})
        EXPECT_TRUE(has(argv, arg)) << arg;
    // The launch has not touched sandbox up to here, so this pins the default; the next check
    // changes that one field and nothing else.
    EXPECT_FALSE(has(argv, "--no-sandbox"));
    launch.sandbox = false;
    EXPECT_TRUE(has(page_host::browser_command(launch), "--no-sandbox"));
}

TEST(BrowserCommand, OpensNoPortAndNoAddressOfThePagesOwnAndHoldsARootBrowserToLoopback) {
    page_host::BrowserLaunch launch;
    launch.profile = "/tmp/profile";
    auto argv = page_host::browser_command(launch);
    // DevTools over the pipe alone: no port another local user could reach.
    EXPECT_NE(std::ranges::find(argv, "--remote-debugging-pipe"), argv.end());
    // Compared by prefix because the switch carries its port as a value, which an exact match
    // would miss.
    for (const auto& arg : argv) EXPECT_FALSE(arg.starts_with("--remote-debugging-port")) << arg;
    // The window opens blank; the page's address (a guest room's key in it) comes over the pipe.
    EXPECT_NE(std::ranges::find(argv, "--app=about:blank"), argv.end());
    // Counts the rules whatever their value, so the default launch is shown to carry none at all.
    auto rules = [](const std::vector<std::string>& line) {
        return std::ranges::count_if(line, [](const std::string& arg) { return arg.starts_with("--host-resolver-rules="); });
    };
    EXPECT_EQ(rules(argv), 0);
    launch.loopback_only = true;
    argv = page_host::browser_command(launch);
    // The whole rule is one argument, spaces included. It makes every host name fail to resolve
    // except the three excluded ones.
    EXPECT_NE(std::ranges::find(argv, "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE localhost, EXCLUDE 127.0.0.1, "
                                      "EXCLUDE [::1]"),
              argv.end());
}

}  // namespace
