#include "page_host/page_host.h"

#include "page_host/browser_command.h"
#include "page_host/devtools.h"
#include "page_host/page_address.h"
#include "process/child_process.h"
#include "process/process_group.h"

#include <fmt/format.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <thread>
#include <utility>

namespace page_host {
namespace fs = std::filesystem;
namespace {

// A private folder: made when missing, and only ever the owner's.
korvane::Result<void> private_folder(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) return korvane::fail("can't make " + folder.string() + ": " + error.message());
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
    if (error) return korvane::fail("can't make " + folder.string() + " private: " + error.message());
    return {};
}

constexpr const char* folder_prefix = "page";
constexpr const char* class_prefix = "korvane-page";

bool process_exists(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// Made by a Korvane that is gone (killed, or crashed) and so never removed it.
bool left_behind(const std::string& name, const std::string& prefix) {
    auto maker = maker_of(name, prefix);
    return maker && *maker != ::getpid() && !process_exists(*maker);
}

// The browser's own folders: what it would write into the user's settings, caches and temporary
// folder (crash dumps, singleton sockets) stays with the page and goes with it.
korvane::Result<void> page_environment(const fs::path& folder, const fs::path& temp, process::SpawnOptions& options) {
    const std::pair<const char*, fs::path> folders[] = {{"XDG_CONFIG_HOME", folder / "config"},
                                                        {"XDG_CACHE_HOME", folder / "cache"},
                                                        {"BREAKPAD_DUMP_LOCATION", folder / "crash-dumps"},
                                                        {"TMPDIR", temp}};
    for (const auto& [variable, path] : folders) {
        if (auto made = private_folder(path); !made) return made;
        options.env[variable] = path.string();
    }
    options.env["HOME"] = folder.string();
    return {};
}

// The pages' temporary folders go in the machine's: their names are the pages' own.
fs::path temp_root() {
    std::error_code error;
    auto root = fs::temp_directory_path(error);
    return error ? fs::path("/tmp") : root;
}

}  // namespace

std::optional<pid_t> maker_of(const std::string& name, const std::string& prefix) {
    if (!name.starts_with(prefix + "-")) return std::nullopt;
    const char* begin = name.data() + prefix.size() + 1;
    const char* end = name.data() + name.size();
    pid_t pid = 0;
    auto [at, error] = std::from_chars(begin, end, pid);
    if (error != std::errc{} || at == begin || at == end || *at != '-' || pid <= 0) return std::nullopt;
    return pid;
}

PageHost::PageHost(std::optional<fs::path> profiles, std::chrono::milliseconds window_wait)
    : profiles_(std::move(profiles)), window_wait_(window_wait) {
    sweep_left_behind();
}

void PageHost::sweep_left_behind() const {
    if (!profiles_) return;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(*profiles_, error)) {
        std::error_code ignored;
        if (left_behind(entry.path().filename().string(), folder_prefix)) fs::remove_all(entry.path(), ignored);
    }
    // In the machine's temporary folder, only this user's.
    for (const auto& entry : fs::directory_iterator(temp_root(), error)) {
        struct stat owner {};
        std::error_code ignored;
        if (left_behind(entry.path().filename().string(), class_prefix) &&
            ::lstat(entry.path().c_str(), &owner) == 0 && owner.st_uid == ::geteuid())
            fs::remove_all(entry.path(), ignored);
    }
    remove_page_sinks_if([](const std::string& name) { return left_behind(name, class_prefix); });
}

PageHost::~PageHost() { close_all(); }

korvane::Result<PageHost::Page> PageHost::launch(const PageWanted& wanted, std::uint64_t number,
                                                 std::optional<PageSink> sink, std::optional<PageDisplay> display) {
    const bool root = running_as_root();
    // What is handed on is the caller's no more: it goes with the page, or here when none starts.
    auto given_up = [&sink, &display](std::string why) {
        if (sink) remove_page_sink(*sink);
        if (display) stop_page_display(*display);
        return korvane::fail(std::move(why));
    };
    if (auto refusal = page_address_refusal(wanted.address, root)) return given_up(*refusal);
    if (!profiles_) return given_up("no data folder for the web pages' browser profiles");
    if (auto made = private_folder(*profiles_); !made) return given_up(made.error());
    Page page;
    page.wanted = wanted;
    page.profile = *profiles_ / fmt::format("{}-{}-{}", folder_prefix, ::getpid(), number);
    std::error_code ignored;
    fs::remove_all(page.profile, ignored);
    if (auto made = private_folder(page.profile); !made) return given_up(made.error());

    // A display kept from the page's last browser keeps its number, so OBS's capture of it holds.
    if (display && display_runs(*display)) {
        page.display = *std::exchange(display, std::nullopt);
    } else {
        if (display) stop_page_display(*display);
        display.reset();
        auto started = start_page_display(wanted.width, wanted.height);
        if (!started) {
            end(page);
            return given_up(started.error());
        }
        page.display = *started;
    }

    BrowserLaunch browser;
    browser.address = wanted.address;
    browser.window_class = fmt::format("{}-{}-{}", class_prefix, ::getpid(), number);
    browser.width = wanted.width;
    browser.height = wanted.height;
    browser.profile = page.profile;
    browser.sandbox = !root;  // Chromium's sandbox refuses to run as root
    process::SpawnOptions options;
    options.argv = browser_command(browser);
    page.temp = temp_root() / browser.window_class;
    if (auto made = page_environment(page.profile, page.temp, options); !made) {
        end(page);
        return given_up(made.error());
    }
    // The page's sound into a sink of its own (kept across a restart, so OBS's capture of it
    // holds); without a sound server the page still shows.
    std::optional<std::string> no_sound;
    if (!sink) {
        auto made = make_page_sink(browser.window_class);
        if (made) sink = *made;
        else no_sound = made.error();
    }
    if (sink) {
        page.sink = sink;
        options.env["PULSE_SINK"] = sink->name;
        if (!sink->server.empty()) options.env["PULSE_SERVER"] = sink->server;
    }
    options.env["DISPLAY"] = page.display.name;
    options.parent_death_signal = SIGTERM;
    options.quiet = true;
    options.stdin_null = true;
    auto pid = process::spawn(options);
    if (!pid) {
        end(page);
        return korvane::fail("can't start the browser (" + std::string(browser_program) + "): " + pid.error());
    }
    page.pid = *pid;

    auto until = std::chrono::steady_clock::now() + window_wait_;
    while (true) {
        if (auto window = find_page_window(page.display.name, browser.window_class)) {
            page.window.display = page.display.name;
            page.window.id = *window;
            page.window.window_class = browser.window_class;
            if (page.sink) page.window.sound = page.sink->monitor();
            page.window.no_sound = no_sound;
            return page;
        }
        if (!process::is_running(page.pid)) {
            end(page);
            return korvane::fail("the browser ended before it showed the page");
        }
        if (std::chrono::steady_clock::now() >= until) {
            end(page);
            return korvane::fail("the browser showed no window for the page");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

void PageHost::end(Page& page) {
    if (page.pid > 0) {
        // The browser's helpers (zygote, renderers, GPU) share its process group; they are gone
        // before its profile folder is removed.
        process::stop_group(page.pid, SIGTERM, std::chrono::seconds(3));
        page.pid = -1;
    }
    stop_page_display(page.display);
    if (page.sink) remove_page_sink(*page.sink);
    page.sink.reset();
    std::error_code ignored;
    if (!page.profile.empty()) fs::remove_all(page.profile, ignored);
    if (!page.temp.empty()) fs::remove_all(page.temp, ignored);
}

korvane::Result<PageWindow> PageHost::open(const PageWanted& wanted) {
    std::lock_guard lock(mutex_);
    std::optional<PageSink> sink;
    std::optional<PageDisplay> display;
    if (auto it = pages_.find(wanted.key); it != pages_.end()) {
        auto& page = it->second;
        if (auto refusal = page_address_refusal(wanted.address, running_as_root())) {
            // The page it showed must not stay on air in its place.
            end(page);
            pages_.erase(it);
            return korvane::fail(*refusal);
        }
        const bool same_size = page.wanted.width == wanted.width && page.wanted.height == wanted.height;
        if (same_size && process::is_running(page.pid)) {
            page.wanted.label = wanted.label;
            if (page.wanted.address != wanted.address) {
                if (navigate_page(page.profile, wanted.address)) {
                    page.wanted.address = wanted.address;
                    return page.window;
                }
            } else if (!wanted.reload || reload_page(page.profile)) {
                return page.window;
            }
        }
        // A browser of its own again; the page's sink (and, at its size, its display) goes on to
        // it, so OBS's capture of it holds.
        sink = std::exchange(page.sink, std::nullopt);
        if (same_size) display = std::exchange(page.display, PageDisplay{});
        end(page);
        pages_.erase(it);
    }
    auto page = launch(wanted, ++launches_, std::move(sink), std::move(display));
    if (!page) return korvane::fail(page.error());
    auto window = page->window;
    pages_.emplace(wanted.key, std::move(*page));
    return window;
}

korvane::Result<void> PageHost::go_to(const std::string& key, const std::string& address) {
    std::lock_guard lock(mutex_);
    auto it = pages_.find(key);
    if (it == pages_.end()) return korvane::fail("no page runs for it");
    auto& page = it->second;
    if (auto refusal = page_address_refusal(address, running_as_root())) {
        end(page);
        pages_.erase(it);
        return korvane::fail(*refusal);
    }
    auto went = navigate_page(page.profile, address);
    if (!went) return korvane::fail(went.error());
    page.wanted.address = address;
    return {};
}

korvane::Result<void> PageHost::run_until_true(const std::string& key, const std::string& script,
                                               std::chrono::milliseconds limit) {
    fs::path profile;
    {
        std::lock_guard lock(mutex_);
        auto it = pages_.find(key);
        if (it == pages_.end()) return korvane::fail("no page runs for it");
        profile = it->second.profile;
    }
    const auto until = std::chrono::steady_clock::now() + limit;
    std::string last = "the page did not take the script in time";
    while (std::chrono::steady_clock::now() < until) {
        auto said = page_says_true(profile, script);
        if (said && *said) return {};
        if (!said) last = said.error();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return korvane::fail(last);
}

void PageHost::close(const std::string& key) {
    std::lock_guard lock(mutex_);
    auto it = pages_.find(key);
    if (it == pages_.end()) return;
    end(it->second);
    pages_.erase(it);
}

void PageHost::close_all() {
    std::lock_guard lock(mutex_);
    for (auto& [key, page] : pages_) end(page);
    pages_.clear();
}

PageCheck PageHost::check() {
    std::lock_guard lock(mutex_);
    PageCheck out;
    const auto now = std::chrono::steady_clock::now();
    for (auto it = pages_.begin(); it != pages_.end();) {
        auto& page = it->second;
        if (process::is_running(page.pid)) {
            ++it;
            continue;
        }
        const auto label = page.wanted.label;
        std::erase_if(page.restarts, [now](auto at) { return now - at >= std::chrono::minutes(1); });
        const bool again = page.restarts.size() < restarts_per_minute;
        auto sink = again ? std::exchange(page.sink, std::nullopt) : std::nullopt;
        auto display = again ? std::optional(std::exchange(page.display, PageDisplay{})) : std::nullopt;
        end(page);
        if (again) {
            auto fresh = launch(page.wanted, ++launches_, std::move(sink), std::move(display));
            if (fresh) {
                fresh->restarts = std::move(page.restarts);
                fresh->restarts.push_back(now);
                out.status.push_back(fmt::format("Web page '{}' stopped by itself and was started again.", label));
                out.restarted.emplace_back(it->first, fresh->window);
                page = std::move(*fresh);
                ++it;
                continue;
            }
            out.status.push_back(fmt::format("Web page '{}' stopped by itself and could not be started again: {}",
                                             label, fresh.error()));
        } else {
            out.status.push_back(fmt::format(
                "Web page '{}' stopped by itself {} times within a minute and was not started again.", label,
                page.restarts.size() + 1));
        }
        out.gone.push_back(it->first);
        it = pages_.erase(it);
    }
    return out;
}

std::vector<std::string> PageHost::send_event(const std::string& name, const std::string& detail_json) {
    std::vector<std::pair<std::string, fs::path>> targets;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [key, page] : pages_) targets.emplace_back(page.wanted.label, page.profile);
    }
    std::vector<std::string> failures;
    const auto script = page_event_script(name, detail_json);
    for (const auto& [label, profile] : targets)
        if (auto ran = run_in_page(profile, script); !ran)
            failures.push_back(fmt::format("web page '{}' missed \"{}\": {}", label, name, ran.error()));
    return failures;
}

bool PageHost::has_pages() const {
    std::lock_guard lock(mutex_);
    return !pages_.empty();
}

bool PageHost::has_page(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return pages_.contains(key);
}

std::vector<pid_t> PageHost::process_ids() const {
    std::lock_guard lock(mutex_);
    std::vector<pid_t> out;
    for (const auto& [key, page] : pages_) out.push_back(page.pid);
    return out;
}

}  // namespace page_host
