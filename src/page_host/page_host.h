#pragma once
// Korvane's own web pages where OBS has no browser source: one browser process per page on a
// display of its own, each with its own profile folder under one private (0700) folder, found again by its window
// class, ended by its process id (its whole process group) when the page closes, and started
// again each time it ends by itself, up to a few times a minute. Everything the browser writes
// (its settings, caches, temporary files, crash dumps) goes in the page's own folder; the folders
// and sinks of a Korvane that was killed are swept when the next one starts. Thread-safe;
// blocking (it starts and stops processes).
#include "base/result.h"
#include "page_host/devtools.h"
#include "page_host/page_display.h"
#include "page_host/page_sound.h"
#include "page_host/page_user.h"
#include "page_host/page_windows.h"
#include "process/child_process.h"

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace page_host {

struct PageWanted {
    std::string key;    // the capture input's name: one page per input
    std::string label;  // the shot's name, as status lines say it
    std::string address;
    std::uint32_t width = 1280;
    std::uint32_t height = 720;
    bool reload = false;  // a page already on that address loads again, without its cache
};

// One look at the pages: what to say, and the pages started again (with their new windows).
struct PageCheck {
    std::vector<std::string> status;
    std::vector<std::pair<std::string, PageWindow>> restarted;
    std::vector<std::string> gone;  // could not be started again, or ended too often: closed
};

// How often a page that keeps ending is started again before it is given up.
inline constexpr std::size_t restarts_per_minute = 4;

// The process that made a page's folder or sink ("<prefix>-<pid>-<n>"), none for another name.
std::optional<pid_t> maker_of(const std::string& name, const std::string& prefix);

class PageHost {
public:
    // `profiles`: the private folder the pages' profiles go in (none: no page can open).
    // `user`: the system user the pages run as when Korvane runs as root.
    explicit PageHost(std::optional<std::filesystem::path> profiles,
                      std::chrono::milliseconds window_wait = std::chrono::seconds(20),
                      const char* user = page_user_name);
    ~PageHost();  // ends every page
    PageHost(const PageHost&) = delete;
    PageHost& operator=(const PageHost&) = delete;

    // Starts the page and waits for its window. A page of that key still running at that size
    // is kept: it goes to a new address in place (a reload when asked); a page at another size
    // gets a browser of its own again, keeping its sink. An address refused ends the page it had.
    korvane::Result<PageWindow> open(const PageWanted& wanted);
    // Sends the running page of that key to the address (an address refused ends the page).
    korvane::Result<void> go_to(const std::string& key, const std::string& address);
    // Runs the script in the page of that key until its value is true, for up to `limit`.
    korvane::Result<void> run_until_true(const std::string& key, const std::string& script,
                                         std::chrono::milliseconds limit);
    // The page of `from` goes on under `to`, with its browser, display and sink (one under `to`
    // already is ended first); nothing when `from` has none.
    void rename(const std::string& from, const std::string& to);
    // Ends the page of that key (nothing when there is none).
    void close(const std::string& key);
    void close_all();
    // Looks for pages that ended by themselves: each is started again on its own display and sink,
    // unless it ended `restarts_per_minute` times within the last minute.
    PageCheck check();

    // Hands every page the event, as OBS's browser source hands its pages one; answers a line
    // per page that could not be reached.
    std::vector<std::string> send_event(const std::string& name, const std::string& detail_json);

    bool has_pages() const;
    // The pages run as a user of their own (Korvane runs as root, and that user is there).
    bool own_user() const { return user_.has_value(); }
    bool has_page(const std::string& key) const;
    std::vector<pid_t> process_ids() const;

private:
    struct Page {
        PageWanted wanted;
        pid_t pid = -1;
        PageWindow window;
        std::filesystem::path profile;  // the page's own folder: its browser's profile, HOME, copies of its files
        // Its temporary folder: the browser's singleton socket must have a short path (a socket's
        // path holds 107 bytes at most).
        std::filesystem::path temp;
        std::shared_ptr<DevTools> devtools;
        std::uint64_t copies = 0;  // copies of its files made so far
        PageDisplay display;
        std::optional<PageSink> sink;
        std::vector<std::chrono::steady_clock::time_point> restarts;  // within the last minute
    };
    // A sink or display handed on goes with the page, or is ended here when none starts.
    korvane::Result<Page> launch(const PageWanted& wanted, std::uint64_t number, std::optional<PageSink> sink = {},
                                 std::optional<PageDisplay> display = {});
    // How a start of a page's browser went: its window shown, or why not.
    struct BrowserStart {
        bool shown = false;
        bool ended = false;  // by itself, before its window showed
        std::string why{};
    };
    // Starts the page's browser on a pipe of the page's own and waits for its window.
    BrowserStart start_browser(Page& page, process::SpawnOptions& options, const std::string& window_class) const;
    void sweep_left_behind() const;
    static void end(Page& page);
    // Sends the page to the address: a file goes as a copy of its own, made whole first.
    korvane::Result<void> show(Page& page, const std::string& address);
    // Loads the page's address again, without its cache (a file is copied again).
    korvane::Result<void> load_again(Page& page);
    // Its pages may only reach this computer: root, without a user of their own for them.
    bool held_to_loopback() const;

    std::optional<std::filesystem::path> profiles_;
    // Run as root: the pages' own user, their folder, and the sound server's socket for them.
    std::optional<PageUser> user_;
    std::optional<std::filesystem::path> user_home_;
    std::optional<SoundDoor> sound_door_;
    std::chrono::milliseconds window_wait_;
    mutable std::mutex mutex_;
    std::map<std::string, Page> pages_;
    std::uint64_t launches_ = 0;
    unsigned next_display_ = 0;  // where the next display's number is looked for (see page_display.h)
};

}  // namespace page_host
