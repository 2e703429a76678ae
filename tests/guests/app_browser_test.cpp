// The app-mode browser of the room's pages, with a fake browser: a script that records its
// arguments and leaves a child with the same profile argument running, as a real browser's
// launcher does. The link never reaches a command line, and closing ends only the profile's
// own processes.
#include "vdo_ninja/app_browser.h"

#include "process/child_process.h"
#include "support/eventually.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace vdo_ninja;

namespace {

void write_executable(const fs::path& path, const std::string& body) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << body;
    fs::permissions(path, fs::perms::owner_all);
}

std::string read_all(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Records its arguments one a line, leaves a "window" process with the same profile argument
// and exits at once.
std::string fake_browser(const fs::path& record) {
    return "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record.string() +
           "'\nsh -c 'while :; do sleep 0.1; done' fake-window \"$2\" </dev/null >/dev/null 2>&1 &\nexit 0\n";
}

TEST(AppBrowser, FindsInstalledBrowsersByTheirNames) {
    test_support::TempDir dir;
    write_executable(dir / "bin/chromium", "#!/bin/sh\n");
    write_executable(dir / "bin/microsoft-edge-stable", "#!/bin/sh\n");
    fs::create_symlink(dir / "bin/chromium", dir / "bin/chromium-browser");
    write_executable(dir / "snap/brave-browser", "#!/bin/sh\n");
    test_support::ScopedEnv env("KORVANE_BROWSER_DIRS", (dir / "bin").string() + ":" + (dir / "snap").string());

    const auto found = installed_app_browsers();
    std::vector<std::string> names;
    for (const auto& [name, path] : found) names.push_back(name + " " + path.filename().string());
    // The symlink to the same program is listed once.
    EXPECT_EQ(names, (std::vector<std::string>{"Microsoft Edge microsoft-edge-stable", "Chromium chromium",
                                               "Brave brave-browser"}));
    EXPECT_EQ(resolve_app_browser(std::nullopt), dir / "bin/microsoft-edge-stable");
    EXPECT_EQ(resolve_app_browser(dir / "snap/brave-browser"), dir / "snap/brave-browser");
    EXPECT_EQ(resolve_app_browser(dir / "nothing"), dir / "bin/microsoft-edge-stable");

    const std::pair<const char*, const char*> display[] = {
        {"/usr/bin/google-chrome-stable", "Google Chrome"}, {"/x/msedge", "Microsoft Edge"},
        {"/x/brave", "Brave"},  {"/usr/bin/chromium-browser", "Chromium"},
        {"/x/Vivaldi", "Vivaldi"}, {"/", "Browser"}};
    for (const auto& [path, name] : display) EXPECT_EQ(browser_display_name(path), name) << path;
}

TEST(AppBrowser, TheLinkStaysOffTheCommandLineAndClosingEndsOnlyTheProfile) {
    test_support::TempDir dir;
    const fs::path record = dir / "args.txt";
    write_executable(dir / "bin/chromium", fake_browser(record));
    const fs::path profile = dir / "director-browser/director";
    const std::string link = "https://guests.test/?room=R&director=R&password=s3cret pass\"&api=abc123def456";

    // Another profile's process whose argument only starts like ours.
    process::SpawnOptions other;
    other.argv = {"/bin/sh", "-c", "while :; do sleep 0.1; done", "decoy",
                  "--user-data-dir=" + profile.string() + "-other"};
    other.quiet = true;
    const pid_t decoy = *process::spawn(other);

    auto launched = launch_app_browser(dir / "bin/chromium", link, profile);
    ASSERT_TRUE(launched) << launched.error();
    ASSERT_TRUE(test_support::eventually([&] { return fs::exists(record) && !read_all(record).empty(); }));
    ASSERT_TRUE(test_support::eventually([&] { return !browser_running_with_profile(profile).empty(); }));

    const std::string args = read_all(record);
    EXPECT_EQ(args.find("s3cret"), std::string::npos) << args;
    EXPECT_EQ(args.find("abc123def456"), std::string::npos) << args;
    const std::string page = (profile / "open.html").string();
    EXPECT_EQ(args, "--app=file://" + page + "\n--user-data-dir=" + profile.string() +
                        "\n--window-size=1000,720\n--no-first-run\n--no-default-browser-check\n"
                        "--hide-crash-restore-bubble\n--autoplay-policy=no-user-gesture-required\n" +
                        // As root Chromium runs only without its sandbox.
                        (::geteuid() == 0 ? "--no-sandbox\n--test-type\n" : ""));
    struct stat st {};
    ASSERT_EQ(::stat(page.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600);
    EXPECT_NE(read_all(page).find("password=s3cret pass&quot;&amp;api=abc123def456"), std::string::npos);

    // The launcher exited at once; its window lives on under the profile.
    AppBrowser browser{std::pair(profile, *launched), std::nullopt, "__korvane_director", {}};
    ASSERT_TRUE(test_support::eventually([&] { return !process::is_running(*launched); }));
    EXPECT_FALSE(app_browser_gone(browser, std::chrono::steady_clock::now()));

    EXPECT_EQ(close_app_browser(profile, *launched), 1u);
    EXPECT_TRUE(browser_running_with_profile(profile).empty());
    EXPECT_TRUE(process::is_running(decoy)) << "another profile's process is left alone";
    EXPECT_TRUE(app_browser_gone(browser, std::chrono::steady_clock::now() + 2s));
    process::stop(decoy, SIGKILL, 1s);
}

// Chromium rewrites its own title once started: /proc then gives its arguments as one, joined by
// spaces. Its window is still found, kept and closed by its profile.
TEST(AppBrowser, AWindowThatRewroteItsTitleIsFoundByItsProfile) {
    test_support::TempDir dir;
    const fs::path profile = dir / "director-browser/director";
    const auto titled = [](const std::string& title) {
        process::SpawnOptions options;
        options.argv = {"/bin/bash", "-c", "exec -a \"$0\" sleep 1000", title};
        options.quiet = true;
        return *process::spawn(options);
    };
    const pid_t window = titled("/usr/lib/chromium/chromium --app=file:///x --user-data-dir=" + profile.string() + " --no-first-run");
    const pid_t decoy = titled("/usr/lib/chromium/chromium --user-data-dir=" + profile.string() + "-other --no-first-run");
    ASSERT_TRUE(test_support::eventually([&] {
        return read_all("/proc/" + std::to_string(window) + "/cmdline").starts_with("/usr/lib/chromium/chromium --app") &&
               read_all("/proc/" + std::to_string(decoy) + "/cmdline").starts_with("/usr/lib/chromium/chromium --user");
    }));

    EXPECT_EQ(browser_running_with_profile(profile), std::vector<pid_t>{window});
    // Its launcher has ended; the window it left keeps the page.
    process::SpawnOptions quick;
    quick.argv = {"/bin/true"};
    quick.quiet = true;
    const pid_t launcher = *process::spawn(quick);
    ASSERT_TRUE(test_support::eventually([&] { return !process::is_running(launcher); }));
    AppBrowser browser{std::pair(profile, launcher), std::nullopt, "__korvane_director", {}};
    EXPECT_FALSE(app_browser_gone(browser, std::chrono::steady_clock::now()));

    EXPECT_EQ(close_app_browser(profile), 1u);
    EXPECT_TRUE(browser_running_with_profile(profile).empty());
    EXPECT_TRUE(process::is_running(decoy)) << "another profile's window is left alone";
    process::wait_for(window, 1s);
    process::stop(decoy, SIGKILL, 1s);
}

TEST(AppBrowser, ADirectorPageWindowIsGivenUpWhenGoneOrStaleForTwentySeconds) {
    const auto start = std::chrono::steady_clock::now();
    struct Case {
        const char* page;
        PageStaleness stale;
        std::chrono::seconds age;
        bool kept;
    };
    const Case cases[] = {
        {"__korvane_director", {true, false}, 21s, false},
        {"__korvane_director", {true, false}, 20s, true},    // not more than 20 s yet
        {"__korvane_director", {false, true}, 60s, true},    // the other page's list is stale
        {"__korvane_waiting_director", {false, true}, 21s, false},
        {"__korvane_waiting_director", {false, false}, 600s, true},
    };
    for (const auto& c : cases) {
        AppBrowser never_started{std::nullopt, std::nullopt, c.page, start};
        std::vector<std::string> closed;
        EXPECT_EQ(keep_director_browser(never_started, c.stale, closed, start + c.age), c.kept) << c.page << " " << c.age.count();
        EXPECT_EQ(closed, c.kept ? std::vector<std::string>{} : std::vector<std::string>{c.page});
    }

    // A browser whose last process has ended is given up whatever its list says.
    test_support::TempDir dir;
    const fs::path profile = dir / "director-browser/waiting";
    process::SpawnOptions quick;
    quick.argv = {"/bin/true", "--user-data-dir=" + profile.string()};
    quick.quiet = true;
    AppBrowser gone{std::pair(profile, *process::spawn(quick)), std::nullopt, "__korvane_waiting_director", start};
    std::vector<std::string> closed;
    ASSERT_TRUE(test_support::eventually([&] {
        return !keep_director_browser(gone, {}, closed, std::chrono::steady_clock::now() + 2s);
    }));
    EXPECT_EQ(closed, std::vector<std::string>{"__korvane_waiting_director"});
}

}  // namespace
