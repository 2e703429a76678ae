#include "page_host/browser_command.h"

namespace page_host {

std::vector<std::string> browser_command(const BrowserLaunch& launch) {
    std::vector<std::string> argv{
        browser_program,
        "--app=" + launch.address,
        "--user-data-dir=" + launch.profile.string(),
        "--class=" + launch.window_class,
        "--window-size=" + std::to_string(launch.width) + "," + std::to_string(launch.height),
        "--window-position=" + std::to_string(launch.x) + "," + std::to_string(launch.y),
        "--ozone-platform=x11",
        // The whole of the page's own display, with no frame of the browser's.
        "--kiosk",
        "--no-first-run",
        "--no-default-browser-check",
        "--disable-extensions",
        "--disable-component-extensions-with-background-pages",
        "--disable-default-apps",
        "--disable-sync",
        "--disable-translate",
        "--password-store=basic",
        "--autoplay-policy=no-user-gesture-required",
        // A window out of sight keeps painting and running its timers.
        "--disable-renderer-backgrounding",
        "--disable-backgrounding-occluded-windows",
        "--disable-background-timer-throttling",
        "--disable-features=CalculateNativeWinOcclusion,Translate,MediaRouter",
        "--hide-scrollbars",
        // Events, scripts and the page's address reach it through DevTools on descriptors 3 and 4
        // (page_host/devtools.h): no port anyone else could reach.
        "--remote-debugging-pipe",
        "--force-device-scale-factor=1",
    };
    if (launch.loopback_only)
        argv.emplace_back("--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE localhost, EXCLUDE 127.0.0.1, EXCLUDE [::1]");
    // Run as root: no sandbox, and no bar across the page saying so (--test-type leaves it out).
    if (!launch.sandbox) {
        argv.emplace_back("--no-sandbox");
        argv.emplace_back("--test-type");
    }
    return argv;
}

}  // namespace page_host
